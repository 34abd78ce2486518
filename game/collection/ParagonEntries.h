#pragma once
// The paragon screens' list rows beside the portraits: a skin tab of the paragon screen (each
// skin has an active and an inactive tab) and a card team's proficiency entry, with its level
// bars, texts and the team skills of the next proficiency level, which expands and collapses.
// The proficiency entry serves the paragon screen and the paragon battle popup. Both are
// initialized again whenever their screen refreshes and reuse what they made before. Icons load
// with a stamp, so only the latest request is shown. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "cards/CardData.h"
#include "cards/ParagonData.h"
#include "cards/ui/SkillWidget.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/resources/Prototype.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/LayoutElement.h"
#include "ui/widgets/VuInputWidgets.h"

namespace Zeph {

// Fades an image to white at the target alpha over the given seconds, one step per frame.
Engine::Routine FadeImageTo(Engine::Ref<Engine::UI::Image> image, float alpha, float seconds);
float ParagonFadeInTime();                               // "paragonFadeInTime", 0 when missing
// The fill of the bar in progress: the share of its level's experience span reached, 0..1; a
// level whose span is empty (or inverted) shows its bar full.
float ProficiencyBarFill(int experience, int levelFloor, int levelRequired);

class ParagonSkinSelectEntry final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    enum State : int { None = 0, Owned = 1, Selected = 2 };

    // Authored with the template.
    Engine::Ref<Engine::UI::Image> skinIconImage, frameImage;
    Engine::Ref<Engine::SceneObject> lockObject;
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    std::shared_ptr<Engine::Sprite> normalFrameSprite, selectedFrameSprite;
    Engine::Ref<Engine::UI::Button> button;              // bound to Click

    unsigned lastCallbackGUID = 0;

    void Initialize(const ParagonView& paragonView);    // drops the click handlers, loads the skin's icon
    void AddOnClicked(std::function<void()> handler);
    void RemoveAllOnClicked() { m_onClicked.clear(); }
    void Click();
    void SetState(int state);
    int state() const { return m_state; }
    void FadeInParagonTab(std::shared_ptr<Engine::Sprite> sprite);
    Engine::Routine FadeTo(Engine::Ref<Engine::UI::Image> image, float alpha, float seconds) { return FadeImageTo(image, alpha, seconds); }

protected:
    void Awake() override;

private:
    std::vector<std::function<void()>> m_onClicked;
    int m_state = None;
    Engine::Subscription m_click;
};

class ParagonTeamProficiencyEntry final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    using ExpansionHandler = std::function<void(bool isExpanded, ParagonTeamProficiencyEntry& entry)>;

    // Authored with the template.
    Engine::Ref<Engine::UI::Image> teamIconImage;
    Engine::Ref<Engine::UI::Text> teamProficiencyProgressLabel, teamProficiencyBonusLabel;
    Engine::Ref<Engine::UI::LayoutElement> rootLayoutElement;
    Engine::Ref<Engine::RectTransform> fullyExpandedTransform;
    float expandLerpDuration = 0.3f;
    Engine::Ref<Engine::Transform> proficiencyBarContainer, teamSkillsContainer;
    std::shared_ptr<Engine::Prototype> proficiencyBarPrefab, teamSkillPrefab;
    Engine::Color barFillCompleteColor{0.42f, 1.0f, 0.36f, 1.0f}, barFillInProgressColor{1.0f, 0.85f, 0.35f, 1.0f};
    Engine::Ref<Engine::SceneObject> gradient;
    Engine::Ref<Engine::UI::CanvasGroup> teamSkillsCanvasGroup;
    Engine::Ref<Engine::UI::Button> expandButton;        // expands a collapsed entry, collapses an expanded one

    // State.
    ExpansionHandler onExpansionChanged;
    int paragonLevel = 0;
    std::shared_ptr<ParagonView> paragonView;
    const TeamData* teamData = nullptr;
    CardTeam team = CardTeam::None;
    int proficiencyLevel = 0, proficiencyExp = 0, proficiencyRequiredExp = 0, proficiencyMaxLevel = 0, proficiencyPrevLevel = 0;
    float initialLayoutHeight = 0.0f;
    std::vector<Engine::Ref<FillableImageWidget>> proficiencyLevelBarEntries;
    std::vector<Engine::Ref<TeamSkillWidget>> teamSkillWidgets;
    bool isPopup = false;
    bool isExpanded() const { return m_expanded; }

    void Initialize(std::shared_ptr<ParagonView> view, int level, CardTeam cardTeam, bool popup);
    void ExpandEntry();
    void CollapseEntry();
    void NewRepSegments();                               // borders the bars the paragon's new level opened

protected:
    void Awake() override;
    void Start() override;

private:
    void RefreshIcons();
    void RefreshText();
    void RefreshExperienceBars();
    void RefreshTeamSkillEntries();
    void HideAllBarEntries();
    void HideAllTeamSkillEntries();
    Engine::Routine LerpHeight(float height, float seconds, float alpha);
    bool m_expanded = false;
    bool m_started = false;
    Engine::RoutineHandle m_lerp;
    Engine::Subscription m_click;
};

using ProficiencyEntries = std::vector<Engine::Ref<ParagonTeamProficiencyEntry>>;

// What both paragon screens do when an entry expands: every other entry shown collapses, then,
// after 0.25 s, a layout rebuild and a frame, the list scrolls so the expanded entry takes the
// first entry's place, stopping at the list's end.
void CollapseOtherEntries(const ProficiencyEntries& entries, const ParagonTeamProficiencyEntry& expanded);
Engine::Routine MoveEntryToTop(Engine::Ref<Engine::UI::ScrollRect> scroll, ProficiencyEntries entries, Engine::Ref<ParagonTeamProficiencyEntry> entry,
                               float duration);

}  // namespace Zeph
