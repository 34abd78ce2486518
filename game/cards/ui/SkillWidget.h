#pragma once
// The widgets that show one skill:
//   SkillWidget               a card skill: icon in its hexagon, title, description and long
//                             description with intensity, cooldown and team filled in, the
//                             intensity or cooldown number, the silenced marker and cooldown
//                             fill in battle, green preview colours, and the glossary button
//   TeamSkillWidget           the badge of a team skill a card contributes
//   TeamSkillLayoutElement    a layout element whose preferred width follows its height
// Every call sets what it touches anew (widgets are pooled with their card); a missing
// sprite keeps the element's current one. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cards/CardEnums.h"
#include "cards/SkillData.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace Zeph {
class CardInstance;
}

class SkillWidget : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    static constexpr const char* SKILL_INFO_POPUP = "ui_skill_info_popup";
    static constexpr Engine::Color PREVIEW_GREEN{0.42f, 1.0f, 0.36f, 1.0f};

    Engine::Ref<Engine::UI::Image> skillIcon;
    Engine::Ref<Engine::UI::Image> hexagonImage;
    Engine::Ref<Engine::SceneObject> cooldownBorderObj;
    Engine::Ref<Engine::SceneObject> regularBorderObj;
    Engine::Ref<Engine::UI::Image> cooldownFillImage;
    std::shared_ptr<Engine::Sprite> allBorderImage, teamBorder, selfBorder, originalBorder;
    Engine::Ref<Engine::UI::Text> titleLabel, descriptionLabel, longDescriptionLabel;
    Engine::Ref<Engine::UI::Text> intensityOrCooldownLabel;
    Engine::Ref<Engine::UI::Text> cooldownLabel;
    Engine::Ref<Engine::UI::Text> inCombatCooldownLabel;
    Engine::Ref<Engine::SceneObject> silencedObj;
    Engine::Ref<Engine::UI::Button> button;               // optional: a tap opens the glossary
    int baseCooldown = 0;
    int currentCooldown = 0;

    const Zeph::CardSkill& CardSkill() const { return m_cardSkill; }
    void SetCardSkill(const Zeph::CardSkill& skill) { m_cardSkill = skill; }

    void Initialize(const Zeph::CardSkill& cardSkill, bool isTeamAttack);   // texts, numbers, icon and border
    void BetterIntensitySkill(int previewIntensity, int originalIntensity);   // green when the preview is higher
    void BetterCooldown(int previewCooldown, int cooldown);                   // green when the preview is shorter
    void SkillUpgradeColor();                                                 // green
    void SpawnSkillInfoPopup();                                               // the glossary, once
    void RefreshSilenceStatus(bool isSilenced);
    void RefreshInCombatLabel(int cooldown, bool endOfTurn, bool isSummoningSicknessOver);
    // Fills one widget per skill slot with the new card's skills and colours what improves.
    static void PresentSkillChanges(const std::vector<SkillWidget*>& widgets, const Zeph::CardInstance& originalCard,
                                    const Zeph::CardInstance& newCard);

protected:
    void Awake() override;

private:
    void ColourTexts(const Engine::Color& colour);
    Engine::Subscription m_press;
    Zeph::CardSkill m_cardSkill;
    std::optional<int> m_inCombatLabelValue;   // the number the in-combat label reads, once written
};

class TeamSkillWidget : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Image> skillIcon;
    Engine::Ref<Engine::UI::Image> hexagonImage;
    std::shared_ptr<Engine::Sprite> allHexSprite, originalHex;
    Engine::Ref<Engine::UI::Text> skillFullNameLabel;
    std::vector<int> skillIntensityThreshold;            // authored, not read
    std::vector<Engine::Color> intensityColors;          // authored, not read
    std::unordered_map<std::string, std::string> replacements;
    std::unordered_map<std::string, double> numbers;

    const Zeph::CardSkill& CardSkill() const { return m_cardSkill; }
    void Initialize(const Zeph::CardSkill& cardSkill, Zeph::Rarity cardRarity);   // the rarity is not used
    void ClearEntries();                                  // forgets the replacements and numbers of earlier skills

private:
    Zeph::CardSkill m_cardSkill;
};

class TeamSkillLayoutElement : public Hexling::Unity::VuBaseMonoBehaviour, public Engine::UI::ILayoutElement {
public:
    float aspectRatio = 1.0f;                             // width / height
    float normalizedSpacing = 0.0f;                       // set by the owner
    Engine::Ref<Engine::RectTransform> rectTransform;     // cached when the component wakes

    void Reset();                                         // the editor's reset: the aspect of the rectangle
    void CalculateLayoutInputHorizontal() override { Calculate(); }
    void CalculateLayoutInputVertical() override { Calculate(); }
    float minWidth() const override { return m_minWidth; }
    float preferredWidth() const override { return m_preferredWidth; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return m_minHeight; }
    float preferredHeight() const override { return m_preferredHeight; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 1; }
    void setMinWidth(float v) { m_minWidth = v; }
    void setMinHeight(float v) { m_minHeight = v; }
    void setPreferredWidth(float v) { m_preferredWidth = v; }
    void setPreferredHeight(float v) { m_preferredHeight = v; }

protected:
    void Awake() override;

private:
    void Calculate();
    float m_minWidth = -1, m_minHeight = -1, m_preferredWidth = -1, m_preferredHeight = -1;
};
