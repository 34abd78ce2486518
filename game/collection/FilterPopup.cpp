// The filter popup and its toggles.
//   Kinds        RestrictionKind, Filters
//   Toggles      FilterToggle: set-up, saved selection, switching on and off
//   Popup        opening (team and skill toggles), selection rules, mode switch, confirming, leaving
#include "collection/FilterPopup.h"

#include <algorithm>

#include "cards/CharacterManager.h"
#include "collection/CardRestrictions.h"
#include "core/base/VuLogger.h"
#include "platform/device/Haptics.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

using Hexling::Core::VuLogger;
namespace UT = UiTools;

// Tells the concrete type by trying each cast in turn. A null pointer fails every cast and so ends
// as None, as does a restriction of another type.
FilterToggle::Kind RestrictionKind(const CardRestriction* restriction) {
    if (dynamic_cast<const TeamRestriction*>(restriction)) return FilterToggle::Kind::Team;
    if (dynamic_cast<const RarityRestriction*>(restriction)) return FilterToggle::Kind::Rarity;
    if (dynamic_cast<const FusionLevelRestriction*>(restriction)) return FilterToggle::Kind::FusionLevel;
    if (dynamic_cast<const CardDelayRestriction*>(restriction)) return FilterToggle::Kind::Delay;
    if (dynamic_cast<const SkillRestriction*>(restriction)) return FilterToggle::Kind::Skill;
    return FilterToggle::Kind::None;
}

// The first restriction speaks for the whole list, since a toggle makes restrictions of a single
// kind. An empty or absent list gives None.
FilterToggle::Kind Filters::GetRestrictionType() const {
    return restrictions && !restrictions->empty() ? RestrictionKind(restrictions->front().get()) : FilterToggle::Kind::None;
}

void Filters::SwitchToggle(bool on) {
    if (auto* t = toggle.Get()) t->SwitchOn(on);
}

// ---- toggles ----

FilterPopup* FilterToggle::popup() const { return dynamic_cast<FilterPopup*>(m_popup.Get()); }

void FilterToggle::SetupRestrictionsOnToggleEnabled(CardTeam teamValue, const std::vector<Skills>& skills) {
    team = teamValue;
    skill = skills;
}

// The first field that is set decides, so a toggle should carry one criterion only. Unset means
// None, none, a negative number or an empty list; a fusion level or delay of 0 is therefore a real
// choice.
FilterToggle::Kind FilterToggle::GetRestrictionType() const {
    if (team != CardTeam::None) return Kind::Team;
    if (rarity != Rarity::none) return Kind::Rarity;
    if (fuseLevel >= 0) return Kind::FusionLevel;
    if (delay >= 0) return Kind::Delay;
    if (!skill.empty()) return Kind::Skill;
    return Kind::None;
}

Skills FilterToggle::GetBaseSkillRestriction() const { return skill.empty() ? Skills::none : CharacterManager::GetBaseSkill(skill.front()); }

// Has to run before SavedFilter, which needs the owner and the id. The id is the toggle's position
// in the popup's list and the key under which its selection is kept in filters.
void FilterToggle::Initialize(FilterPopup& owner, int index) {
    m_popup = Engine::Ref<Pemble::Unity::UI::VuUIEntityInstance>(&owner);
    id = index;
    // Dropping old subscriptions first keeps a repeated call from running UpdateFilterList twice
    // per change.
    m_subscriptions.clear();
    if (auto* t = toggle.Get()) {
        t->SetIsOnWithoutNotify(false);
        const Engine::Ref<FilterToggle> self(this);
        m_subscriptions.push_back(t->onValueChanged.Connect([self](bool) {
            if (auto* filter = self.Get()) filter->UpdateFilterList();
        }));
    }
}

void FilterToggle::SwitchOn(bool on) {
    // Setting a state the toggle already has is skipped, so a value change is raised only for a
    // real switch.
    if (auto* t = toggle.Get(); t && t->isOn() != on) t->SetIsOn(on);
}

// Takes over restrictions that were active when the popup opened. It reuses the saved objects
// instead of making equal ones, because the popup compares restrictions by pointer and would
// otherwise list the same choice twice.
void FilterToggle::SavedFilter(const CardRestrictions& saved) {
    auto* owner = popup();
    if (owner == nullptr) return;
    const auto find = [&](auto matches) -> std::shared_ptr<const CardRestriction> {
        for (const auto& r : saved)
            if (r && matches(r.get())) return r;
        return nullptr;
    };
    // Matches are collected first and handed over afterwards, since saved is the popup's own list
    // and AddRestrictions may change that list.
    std::vector<std::shared_ptr<const CardRestriction>> found;
    switch (GetRestrictionType()) {
        case Kind::Team:
            if (auto r = find([this](const CardRestriction* c) { auto* t = dynamic_cast<const TeamRestriction*>(c); return t && t->team == team; })) found.push_back(r);
            break;
        case Kind::Rarity:
            if (auto r = find([this](const CardRestriction* c) { auto* t = dynamic_cast<const RarityRestriction*>(c); return t && t->rarity == rarity; })) found.push_back(r);
            break;
        case Kind::FusionLevel:
            if (auto r = find([this](const CardRestriction* c) { auto* t = dynamic_cast<const FusionLevelRestriction*>(c); return t && t->fusionLevel == fuseLevel; })) found.push_back(r);
            break;
        case Kind::Delay:
            if (auto r = find([this](const CardRestriction* c) { auto* t = dynamic_cast<const CardDelayRestriction*>(c); return t && t->restriction.delay == delay; })) found.push_back(r);
            break;
        case Kind::Skill:
            // A skill toggle can stand for several skills, so it may pick up more than one saved
            // restriction; the other kinds take at most one.
            for (const Skills s : skill)
                if (auto r = find([s](const CardRestriction* c) { auto* t = dynamic_cast<const SkillRestriction*>(c); return t && t->skill == s; })) found.push_back(r);
            break;
        case Kind::None: break;
    }
    for (const auto& r : found) {
        restriction.push_back(r);
        owner->AddRestrictions(r, *this, true);
    }
    // Switched on last: the value change runs UpdateFilterList, which finds restriction already
    // filled and makes no new ones.
    if (!found.empty()) SwitchOn(true);
}

void FilterToggle::UpdateFilterList() {
    auto* owner = popup();
    auto* t = toggle.Get();
    if (owner == nullptr || t == nullptr) return;
    if (t->isOn()) {
        // Already filled means that SavedFilter has put the restrictions in place and this is only
        // the switch catching up.
        if (!restriction.empty()) return;
        std::shared_ptr<const CardRestriction> made;
        switch (GetRestrictionType()) {
            case Kind::Team: made = std::make_shared<TeamRestriction>(team); break;
            case Kind::Rarity: made = std::make_shared<RarityRestriction>(rarity); break;
            case Kind::FusionLevel: made = std::make_shared<FusionLevelRestriction>(fuseLevel); break;
            case Kind::Delay: made = std::make_shared<CardDelayRestriction>(delay); break;
            case Kind::Skill:
                for (const Skills s : skill) {
                    if (s == Skills::none) continue;
                    auto r = std::make_shared<SkillRestriction>(s);
                    restriction.push_back(r);
                    // The toggle keeps a restriction for each of its skills, but only the one for
                    // a base skill is flagged as base. AddRestrictions ignores the others, so a
                    // whole group counts as one choice.
                    owner->AddRestrictions(r, *this, CharacterManager::GetBaseSkill(s) == s);
                }
                return;
            case Kind::None: return;
        }
        restriction.push_back(made);
        owner->AddRestrictions(made, *this, true);
        return;
    }
    // Reached when the toggle was switched off, by the player or by the popup through
    // RemoveByType.
    RemoveRestrictions();
}

void FilterToggle::RemoveRestrictions() {
    auto* owner = popup();
    bool first = true;
    // Only the first removal is flagged as base, so a toggle with three skill restrictions lowers
    // the popup's skill count by one, not three. The local copy keeps each restriction alive until
    // it is erased, and the list is emptied even if the popup is gone.
    while (!restriction.empty()) {
        const auto r = restriction.front();
        if (owner) owner->RemoveRestrictions(r, *this, first);
        first = false;
        restriction.erase(restriction.begin());
    }
}

// ---- the popup ----

void FilterPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    if (const auto* value = arguments.Get(ARG_SOURCE))
        if (const auto* ref = value->As<Engine::Ref<Engine::Component>>()) {
            // The owner is kept as a Ref beside the plain interface pointer, as only the Ref can
            // tell later whether the source still exists.
            m_sourceOwner = *ref;
            filterSource = dynamic_cast<IFilterableCardSource*>(ref->Get());
        }
    if (filterSource == nullptr) {
        VuLogger::LogError("[FilterPopup] Opened without a card source; closing");
        // The popup is not closed here in the middle of its set-up; LateInitialize sees the flag
        // and despawns it.
        m_closeWhenShown = true;
        return;
    }
    // Kept as an optional, so that leaving can hand back "no restrictions" as such and not as an
    // empty list. The popup itself edits a separate copy in restrictions.
    m_openedWith = filterSource->restrictions();
    m_openedMode = filterSource->cardFilterMode();
    m_mode = m_openedMode;
    restrictions = m_openedWith.value_or(CardRestrictions{});
    UT::SetActive(modeOnRoot, m_mode == CardFilterMode::OR);
    UT::SetActive(modeOffRoot, m_mode == CardFilterMode::AND);
    const Engine::Ref<FilterPopup> self(this);
    if (auto* t = modeToggle.Get()) {
        // Set silently, because EnableAndFilter clears all selections and would wipe the
        // restrictions just taken from the source.
        t->SetIsOnWithoutNotify(m_mode == CardFilterMode::OR);
        m_subscriptions.push_back(t->onValueChanged.Connect([self](bool on) {
            if (auto* popup = self.Get()) popup->EnableAndFilter(on);
        }));
    }
    if (auto* b = acceptButton.Get())
        m_subscriptions.push_back(b->onClick.Connect([self] {
            if (auto* popup = self.Get()) popup->AcceptRestrictions();
        }));

    auto catalogue = CharacterManager::Get();
    if (!catalogue) return;
    // Returns null when the template or parent is missing. A copy without a FilterToggle is
    // destroyed at once so that no dead object stays behind; a good one joins toggles, which the
    // last loop sets up.
    const auto make = [this](const std::shared_ptr<Engine::Prototype>& prefab, Engine::Transform* parent) -> FilterToggle* {
        if (!prefab || parent == nullptr) return nullptr;
        auto* object = prefab->Instantiate(parent->sceneObject());
        auto* filter = object ? object->GetComponent<FilterToggle>() : nullptr;
        if (filter == nullptr) {
            if (object) Engine::Object::Destroy(object);
            return nullptr;
        }
        object->SetParent(parent->sceneObject(), false);
        toggles.emplace_back(filter);
        return filter;
    };
    std::vector<std::pair<int, CardTeam>> teams;
    // Probes the values 1 to 63 and keeps those with visible team data; a team numbered 64 or
    // higher would get no toggle.
    for (int value = 1; value < 64; ++value) {
        const auto* data = catalogue->GetTeamData(static_cast<CardTeam>(value));
        if (data && !data->isHidden) teams.emplace_back(data->order, static_cast<CardTeam>(value));
    }
    // Teams of equal order keep their numeric sequence: teams 1, 5 and 7 with orders 2, 1 and 2
    // appear as 5, 1, 7.
    std::stable_sort(teams.begin(), teams.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, team] : teams)
        if (auto* filter = make(teamFilterPrefab, teamContent.Get())) {
            filter->SetupRestrictionsOnToggleEnabled(team, {});
            UT::SetSprite(filter->icon, UT::LoadSprite(catalogue->GetTeamData(team)->teamIconPathLowQuality));
        }
    // Skills that are counterparts of each other share one toggle. If A comes first and has the
    // counterparts B and C, it gets the group A, B, C; B and C are noted in grouped and skipped
    // when their own turn comes.
    std::vector<Skills> grouped;
    for (const auto& data : catalogue->GetSkillDatas()) {
        if (!data) continue;
        const Skills id = data->id;
        std::vector<Skills> group{id};
        const auto counterparts = CharacterManager::GetSkillCounterparts(id);
        const bool alreadyGrouped = std::find(grouped.begin(), grouped.end(), id) != grouped.end();
        if (!counterparts.empty() && !alreadyGrouped)
            for (const Skills c : counterparts) {
                group.push_back(c);
                grouped.push_back(c);
            }
        if (alreadyGrouped) continue;
        if (auto* filter = make(skillFilterPrefab, skillContent.Get())) filter->SetupRestrictionsOnToggleEnabled(CardTeam::None, group);
    }
    // Runs after all toggles exist, so that each index is final before it becomes an id.
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        auto* filter = toggles[i].Get();
        if (filter == nullptr) continue;
        filter->Initialize(*this, static_cast<int>(i));
        if (filter->GetRestrictionType() == FilterToggle::Kind::Skill)
            for (const Skills s : filter->skill)
                if (auto data = catalogue->GetSkillData(s)) UT::SetSprite(filter->icon, UT::LoadSprite(data->icon));
        // Comes after Initialize, which switches the toggle off and gives it the owner that
        // SavedFilter reports to.
        filter->SavedFilter(restrictions);
    }
}

void FilterPopup::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    // Done before the source is put back, so that no toggle or button can call into the popup
    // while it closes.
    m_subscriptions.clear();
    // Left without confirming: the source gets back what it had when the popup opened.
    if (!m_accepted && m_sourceOwner.Get() && filterSource && m_mode != m_openedMode) {
        filterSource->setCardFilterMode(m_openedMode);
        filterSource->setRestrictions(m_openedWith);
        filterSource->FilterCards(FilterCardList(filterSource->availableCards(), m_openedWith.value_or(CardRestrictions{}), m_openedMode));
    }
}

void FilterPopup::SetSkillTogglesInteractable(bool interactable) {
    for (const auto& ref : toggles) {
        auto* filter = ref.Get();
        // Selected toggles are left alone, so at the limit the player can still switch one off to
        // make room.
        if (filter == nullptr || filter->GetRestrictionType() != FilterToggle::Kind::Skill || filters.contains(filter->id)) continue;
        if (auto* t = filter->toggle.Get()) t->SetInteractable(interactable);
    }
}

void FilterPopup::AddRestrictions(const std::shared_ptr<const CardRestriction>& restriction, FilterToggle& toggle, bool isBase) {
    // One entry per toggle: the first base restriction registers it, and further ones from the
    // same toggle are ignored.
    if (filters.contains(toggle.id) || !isBase || !restriction) return;
    const bool present = std::find(restrictions.begin(), restrictions.end(), restriction) != restrictions.end();
    const bool isSkill = RestrictionKind(restriction.get()) == FilterToggle::Kind::Skill;
    if (m_mode == CardFilterMode::AND && !present) {
        // In AND mode a second team, rarity, fusion level or delay replaces the first, while
        // skills add up and are counted. The older choice is dropped before the new toggle enters
        // filters, or RemoveByType could find and switch off the new one.
        if (!isSkill) CheckForDuplicateAndRestriction(restriction);
        else ++skillRestrictionCount;
    }
    // The count already includes this skill, hence "<=". If the maximum were 3, the third skill
    // gives 3 <= 3 and is accepted, and the check below then locks the remaining skill toggles.
    if (skillRestrictionCount <= MAX_AND_SKILLS || !isSkill) {
        if (std::find(restrictions.begin(), restrictions.end(), restriction) == restrictions.end()) restrictions.push_back(restriction);
        filters[toggle.id] = Filters{&toggle.GetRestrictions(), Engine::Ref<FilterToggle>(&toggle)};
    }
    if (skillRestrictionCount >= MAX_AND_SKILLS) SetSkillTogglesInteractable(false);
}

void FilterPopup::RemoveRestrictions(const std::shared_ptr<const CardRestriction>& restriction, FilterToggle& toggle, bool isBase) {
    filters.erase(toggle.id);
    std::erase(restrictions, restriction);
    // In OR mode skills are never counted, so the test for more than zero keeps their removal from
    // driving the count negative.
    if (restriction && RestrictionKind(restriction.get()) == FilterToggle::Kind::Skill && isBase && skillRestrictionCount > 0) --skillRestrictionCount;
    if (skillRestrictionCount <= MAX_AND_SKILLS - 1) SetSkillTogglesInteractable(true);
}

void FilterPopup::RemoveByType(FilterToggle::Kind kind) {
    for (auto& [id, filter] : filters)
        if (filter.MatchesType(kind)) {
            filter.SwitchToggle(false);   // its value change removes its predicates
            // Leaving at once is required: switching the toggle off erases its entry from filters,
            // which invalidates the loop's position and the reference to filter.
            return;
        }
}

void FilterPopup::CheckForDuplicateAndRestriction(const std::shared_ptr<const CardRestriction>& restriction) {
    const auto kind = RestrictionKind(restriction.get());
    if (kind != FilterToggle::Kind::Skill) RemoveByType(kind);
}

void FilterPopup::ClearAllSelections() {
    for (const auto& ref : toggles)
        if (auto* filter = ref.Get()) {
            // The restrictions are removed by hand and the switch is then set silently, so that
            // UpdateFilterList does not run a second time for the same toggle.
            filter->RemoveRestrictions();
            if (auto* t = filter->toggle.Get()) t->SetIsOnWithoutNotify(false);
        }
    filters.clear();
    restrictions.clear();
    if (filterSource) {
        // Unlike single toggles, which change only the popup's list until confirmed, clearing
        // reaches the source immediately and shows all its available cards.
        filterSource->setRestrictions(CardRestrictions{});
        filterSource->FilterCards(filterSource->availableCards());
    }
}

// True selects OR and false selects AND. Switching modes starts from nothing, since a selection
// valid in OR, such as two teams, would break the one-per-kind rule of AND.
void FilterPopup::EnableAndFilter(bool enabled) {
    UT::SetActive(modeOnRoot, enabled);
    UT::SetActive(modeOffRoot, !enabled);
    m_mode = enabled ? CardFilterMode::OR : CardFilterMode::AND;
    // The source learns the new mode before ClearAllSelections makes it filter again.
    if (filterSource) filterSource->setCardFilterMode(m_mode);
    ClearAllSelections();
    // Reset after clearing, as the removals change the count themselves. With filters empty, the
    // next call then unlocks every skill toggle.
    skillRestrictionCount = 0;
    SetSkillTogglesInteractable(true);
    Haptics::SelectionChanged();
}

void FilterPopup::AcceptRestrictions() {
    // filterSource is a plain pointer, so the owner's Ref is checked before it is used.
    if (filterSource == nullptr || m_sourceOwner.Get() == nullptr) return;
    filterSource->FilterCards(FilterCardList(filterSource->availableCards(), restrictions, m_mode));
    // The source keeps its own copy: toggles changed later never reach it unconfirmed.
    filterSource->setRestrictions(CardRestrictions(restrictions));
    // Must be set before the back action, because LateTerminate restores the source's former
    // filter when the popup closes unconfirmed.
    m_accepted = true;
    InvokeBackAction();
}

void FilterPopup::LateInitialize() {
    VuUIEntityInstance::LateInitialize();
    // Carries out the closing that BeginInitialize asked for when it found no card source.
    if (m_closeWhenShown) Despawn();
}

}  // namespace Zeph
