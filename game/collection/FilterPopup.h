#pragma once
// The filter popup ("ui_filter_popup"): narrows a filterable card source (the builder's or the
// retire screen's collection) to the cards of chosen teams and skills, combined by OR or AND.
// It works on a copy of the source's predicates: confirming hands the source its own copy and
// the cards to show; leaving by back puts the source's mode, predicates and shown cards back as
// they were when it opened. In AND mode at most one team and three skills are selected.
// Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "cards/CardEnums.h"
#include "cards/SkillData.h"
#include "collection/CardCarousel.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/resources/Prototype.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class FilterPopup;

class FilterToggle final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    enum class Kind { Team, Rarity, FusionLevel, Delay, Skill, None };

    CardTeam team = CardTeam::None;
    Rarity rarity = Rarity::none;
    int fuseLevel = -1;
    int delay = -1;
    std::vector<Skills> skill;                        // the toggle's skill, then its counterparts
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::UI::Toggle> toggle;
    int id = -1;
    CardRestrictions restriction;                     // what this toggle made while it is on

    void SetupRestrictionsOnToggleEnabled(CardTeam team, const std::vector<Skills>& skills);
    void Initialize(FilterPopup& popup, int id);
    void SavedFilter(const CardRestrictions& restrictions);
    void UpdateFilterList();
    void RemoveRestrictions();
    Kind GetRestrictionType() const;
    int GetId() const { return id; }
    const CardRestrictions& GetRestrictions() const { return restriction; }
    Skills GetBaseSkillRestriction() const;
    FilterPopup* popup() const;
    void SwitchOn(bool on);                           // without running the value-changed handler twice

private:
    bool m_closeWhenShown = false;
    Engine::Ref<Pemble::Unity::UI::VuUIEntityInstance> m_popup;
    std::vector<Engine::Subscription> m_subscriptions;
};

// One selected toggle: its predicates (shared with the toggle) and the toggle.
struct Filters {
    const CardRestrictions* restrictions = nullptr;
    Engine::Ref<FilterToggle> toggle;
    FilterToggle::Kind GetRestrictionType() const;
    bool MatchesType(FilterToggle::Kind kind) const { return GetRestrictionType() == kind; }
    void SwitchToggle(bool on);
    const CardRestrictions* GetRestriction() const { return restrictions; }
};

class FilterPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_filter_popup";
    static constexpr const char* ARG_SOURCE = "source";
    static constexpr int MAX_AND_SKILLS = 3;

    // Authored with the template.
    std::shared_ptr<Engine::Prototype> teamFilterPrefab, skillFilterPrefab;
    Engine::Ref<Engine::Transform> teamContent, skillContent;
    Engine::Ref<Engine::UI::Toggle> modeToggle;       // on: OR, off: AND
    Engine::Ref<Engine::SceneObject> modeOnRoot, modeOffRoot;
    Engine::Ref<Engine::UI::Button> acceptButton;

    // State.
    IFilterableCardSource* filterSource = nullptr;
    std::vector<Engine::Ref<FilterToggle>> toggles;
    CardRestrictions restrictions;
    std::map<int, Filters> filters;
    int skillRestrictionCount = 0;

    void BeginInitialize() override;
    void LateInitialize() override;                   // closes a popup opened without what it shows
    void LateTerminate() override;

    void AddRestrictions(const std::shared_ptr<const CardRestriction>& restriction, FilterToggle& toggle, bool isBase);
    void RemoveRestrictions(const std::shared_ptr<const CardRestriction>& restriction, FilterToggle& toggle, bool isBase);
    void RemoveByType(FilterToggle::Kind kind);
    void CheckForDuplicateAndRestriction(const std::shared_ptr<const CardRestriction>& restriction);
    void ClearAllSelections();
    void EnableAndFilter(bool enabled);
    void AcceptRestrictions();
    CardFilterMode mode() const { return m_mode; }

private:
    bool m_closeWhenShown = false;
    void SetSkillTogglesInteractable(bool interactable);
    CardFilterMode m_mode = CardFilterMode::OR;
    bool m_accepted = false;
    std::optional<CardRestrictions> m_openedWith;     // the source's predicates when the popup opened
    CardFilterMode m_openedMode = CardFilterMode::OR;
    Engine::Ref<Engine::Component> m_sourceOwner;     // the source's component, so a destroyed source is never used
    std::vector<Engine::Subscription> m_subscriptions;
};

FilterToggle::Kind RestrictionKind(const CardRestriction* restriction);

}  // namespace Zeph
