// Sections: construction and disposal; initialisation and activation; progress; rewards;
// rules.
#include "campaign/quests/QuestInstance.h"

#include <algorithm>

#include "campaign/CampaignRewards.h"
#include "campaign/quests/QuestsManager.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "rules/time/VuTimeRestrictionGroup.h"


using Zeph::CampaignRewards;
using Hexling::Core::DateTime;
using Hexling::Core::EventParam;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Pemble::Core::VuActionListener;

namespace {
constexpr const char* kCategory = "Quests";

bool Contains(const std::vector<std::int32_t>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Gates the debug lines and also the forced unlock, so a forceVisibleAndAvailable flag has no
// effect in production builds.
bool IsDeveloperBuild() { return !Hexling::Core::HexlingConstants::isProductionBuild; }

// Debug lines are dropped in production builds.
template <class... Args>
void LogDebug(const char* pattern, const Args&... args) {
    if (IsDeveloperBuild()) VuLogger::LogFormat(kCategory, pattern, args...);
}

// Counts the notifications running into an instance, so listeners released meanwhile are
// freed only after the outermost one returns.
class NotificationScope {
public:
    explicit NotificationScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~NotificationScope() { --m_depth; }
    // A copy would lower the depth a second time without having raised it, and listeners could
    // then be freed while still running.
    NotificationScope(const NotificationScope&) = delete;
    NotificationScope& operator=(const NotificationScope&) = delete;

private:
    // Refers to the instance's own counter, so the instance must outlive the scope.
    int& m_depth;
};
}  // namespace

// ---- construction and disposal ----------------------------------------------------------

QuestInstance::QuestInstance() = default;

// Takes the id from the definition, because later lookups and log lines go by id. A null
// definition leaves the id as it was, and data() then searches for it.
QuestInstance::QuestInstance(std::shared_ptr<const QuestData> definition) : m_data(std::move(definition)) {
    if (m_data) id = m_data->id;
}

// Goes through the live slots and the retired ones. Slots can be null, since a condition already
// recorded gets an empty slot and an inactive subquest has not filled its own.
QuestInstance::~QuestInstance() {
    VuEvents::RemoveListener(*this);
    for (auto& list : m_subquestListeners) {
        for (auto& slot : list) {
            if (slot) slot->Dispose();
        }
    }
    for (auto* list : {&m_visibilityListeners, &m_availabilityListeners}) {
        for (auto& slot : *list) {
            if (slot) slot->Dispose();
        }
    }
    for (auto& slot : m_retired) {
        if (slot && !slot->isDisposed()) slot->Dispose();
    }
}

// Stops a listener without destroying it, because the call may come from inside that listener's
// own callback. The move leaves the slot null, so retiring it again does nothing.
void QuestInstance::Retire(ListenerSlot& slot) {
    if (!slot) return;
    slot->Dispose();
    m_retired.push_back(std::move(slot));
}

void QuestInstance::FreeRetired() {
    // When a listener callback completes the quest, the depth is at least 1 here and the retired
    // listeners stay. A later Initialize, Dispose or ResetProgress at depth 0 frees them, or else
    // the destructor does.
    if (m_notifying == 0) m_retired.clear();
}

// Ends listening but keeps the recorded progress and rewards. The emptied subquest list makes
// later ActivateSubquests calls return at once. The initialized flag stays set, so Initialize does
// nothing afterwards unless ResetProgress has run.
void QuestInstance::Dispose() {
    for (auto& list : m_subquestListeners) {
        for (auto& slot : list) Retire(slot);
    }
    for (auto& slot : m_visibilityListeners) Retire(slot);
    for (auto& slot : m_availabilityListeners) Retire(slot);
    m_subquestListeners.clear();
    m_visibilityListeners.clear();
    m_availabilityListeners.clear();
    VuEvents::RemoveListener(*this);
    FreeRetired();
}

std::shared_ptr<const QuestData> QuestInstance::data() const {
    if (!m_data) {
        // Only a successful lookup is kept; while the manager or the definition is absent, each
        // call searches again.
        if (const auto manager = QuestsManager::Get()) m_data = manager->GetQuestData(id);
    }
    return m_data;
}

void QuestInstance::setData(std::shared_ptr<const QuestData> definition) { m_data = std::move(definition); }

// Null means either that the quest names no group or that the named one was not found. A caller
// that must tell these apart has to check the group id itself, as isAvailable does.
Hexling::Core::Time::VuTimeRestrictionGroup* QuestInstance::timeRestrictionGroup() const {
    const auto definition = data();
    if (!definition || definition->timeRestrictionGroupID.empty()) return nullptr;
    const auto manager = QuestsManager::Get();
    return manager ? manager->FindTimeRestrictionGroup(definition->timeRestrictionGroupID) : nullptr;
}

// ---- initialisation and activation ------------------------------------------------------

void QuestInstance::Initialize() {
    // A prerequisite check inside the set-up can lead back here; the running set-up finishes it.
    if (m_isInitialized || m_isInitializing) return;
    const auto definition = data();
    // Leaves the instance uninitialized, so a later call can try again once the definition can be
    // found.
    if (!definition) return;
    // Clears the flag on the way out even if the set-up throws, since a flag left set would block
    // later set-ups.
    struct InitializingScope {
        bool& flag;
        explicit InitializingScope(bool& f) : flag(f) { flag = true; }
        ~InitializingScope() { flag = false; }
    } initializing(m_isInitializing);
    // Has to run before the scope below raises the depth, otherwise it would free nothing.
    FreeRetired();
    // A condition that already holds can complete the quest during set-up and retire its
    // listeners; the raised depth keeps them alive for the raw pointers used below.
    NotificationScope scope(m_notifying);
    const auto& subquests = definition->subquests;
    while (completedSubquestsParts.size() < subquests.size()) completedSubquestsParts.emplace_back();
    m_subquestListeners.clear();
    for (const auto& subquest : subquests) {
        // Makes one null slot per condition. ActivateSubquests fills them later, when the quest is
        // available and the subquest's requirements are met.
        m_subquestListeners.emplace_back(subquest.actionListenerInits.size());
        // Adds at most one entry per pass, so saved flags are kept and the list ends at full
        // length: with 2 saved flags and 5 subquests, three passes add false.
        if (seenSubquests.size() < subquests.size()) seenSubquests.push_back(false);
    }

    m_visibilityListeners.clear();
    for (std::size_t k = 0; k < definition->visibleIfActionsCompleted.size(); ++k) {
        if (Contains(completedVisibilityConditions, static_cast<int>(k))) {
            // The empty slot keeps slot k in line with condition k. ConditionListRule takes the
            // recorded index as met and needs no listener for it.
            m_visibilityListeners.emplace_back();
            continue;
        }
        auto listener = std::make_unique<VuActionListener>(definition->visibleIfActionsCompleted[k]);
        auto* raw = listener.get();
        // Stored before the check below, because OnVisibilityConditionChanged finds the
        // condition's index by the listener's address in this list.
        m_visibilityListeners.push_back(std::move(listener));
        if (raw->isSatisfied()) {
            OnVisibilityConditionChanged(*raw, true);
        } else {
            raw->AddActionListenerSatisfied([this](VuActionListener& l, bool satisfied) { OnVisibilityConditionChanged(l, satisfied); });
        }
    }

    m_availabilityListeners.clear();
    for (std::size_t k = 0; k < definition->availableIfActionsCompleted.size(); ++k) {
        if (Contains(completedAvailabilityConditions, static_cast<int>(k))) {
            m_availabilityListeners.emplace_back();
            continue;
        }
        auto listener = std::make_unique<VuActionListener>(definition->availableIfActionsCompleted[k]);
        auto* raw = listener.get();
        // Tries activation whenever the condition reports a change. It does not depend on the
        // index being recorded first, since ConditionListRule also asks the live listener.
        raw->AddActionListenerSatisfied([this](VuActionListener&, bool) {
            NotificationScope inner(m_notifying);
            ActivateSubquests();
        });
        m_availabilityListeners.push_back(std::move(listener));
        if (raw->isSatisfied()) {
            OnAvailabilityConditionChanged(*raw, true);
        } else {
            raw->AddActionListenerSatisfied([this](VuActionListener& l, bool satisfied) { OnAvailabilityConditionChanged(l, satisfied); });
        }
    }

    // Comes after the availability listeners are built, because isAvailable reads them to decide
    // whether subquests may start.
    ActivateSubquests();
    // A subquest completed in any quest may be what a subquest here requires, so activation is
    // tried again.
    VuEvents::RegisterEventListener(EVENT_SUBQUEST_COMPLETED, *this, Hexling::Core::EventWithoutMessage([this] {
                                        NotificationScope inner(m_notifying);
                                        ActivateSubquests();
                                    }));
    VuEvents::RegisterEventListener(EVENT_FORCE_UNLOCK_ALL, *this, Hexling::Core::EventWithoutMessage([this] { ForceUnlock(); }));
    // Set last, so the quest stays off the quest screen until its set-up has finished.
    m_isInitialized = true;
}

// Records a condition the first time it holds and never takes it back, so visibility conditions
// stay met after they turn false again. If conditions 0 and 2 have held, the list contains 0 and
// 2.
void QuestInstance::OnVisibilityConditionChanged(Listener& listener, bool satisfied) {
    const auto definition = data();
    for (std::size_t k = 0; k < m_visibilityListeners.size(); ++k) {
        if (m_visibilityListeners[k].get() != &listener) continue;
        if (satisfied && definition && k < definition->visibleIfActionsCompleted.size() &&
            !Contains(completedVisibilityConditions, static_cast<int>(k)))
            completedVisibilityConditions.push_back(static_cast<int>(k));
        return;
    }
}

void QuestInstance::OnAvailabilityConditionChanged(Listener& listener, bool satisfied) {
    const auto definition = data();
    for (std::size_t k = 0; k < m_availabilityListeners.size(); ++k) {
        if (m_availabilityListeners[k].get() != &listener) continue;
        if (satisfied && definition && k < definition->availableIfActionsCompleted.size() &&
            !Contains(completedAvailabilityConditions, static_cast<int>(k)))
            completedAvailabilityConditions.push_back(static_cast<int>(k));
        // Leaves only the loop, unlike the visibility handler, because the unlock time below still
        // has to be checked.
        break;
    }
    // MinValue stands for not yet unlocked, so the time is stamped once and later changes leave it
    // alone.
    if (unlockTime == DateTime::MinValue() && isAvailable()) unlockTime = DateTime::Now();
}

// Only sets the flag; the listeners are created the next time ActivateSubquests runs.
void QuestInstance::ForceUnlock() {
    if (IsDeveloperBuild() && !isCompleted()) forceVisibleAndAvailable = true;
}

// Can be called repeatedly: it fills only empty slots of unrecorded conditions in unfinished
// subquests whose requirements are met. An empty listener list means the instance is not set up or
// has been disposed.
void QuestInstance::ActivateSubquests() {
    const auto definition = data();
    if (!definition || m_subquestListeners.empty() || !isAvailable()) return;
    NotificationScope scope(m_notifying);
    for (std::size_t i = 0; i < definition->subquests.size() && i < m_subquestListeners.size(); ++i) {
        const int index = static_cast<int>(i);
        if (IsSubquestCompleted(index) || !AreSubquestRequirementsMet(index)) continue;
        const auto& inits = definition->subquests[i].actionListenerInits;
        for (std::size_t c = 0; c < inits.size(); ++c) {
            // The quest may have completed (and released its listeners) inside an earlier callback.
            if (i >= m_subquestListeners.size() || c >= m_subquestListeners[i].size()) break;
            if (m_subquestListeners[i][c] || IsSubquestCompleted(index, static_cast<int>(c))) continue;
            auto listener = std::make_unique<VuActionListener>(inits[c]);
            auto* raw = listener.get();
            // Stored before the check, since OnSubquestSatisfied identifies the condition by its
            // listener's address. That call may also dispose the quest, and the raised depth then
            // keeps the listener from being destroyed under it.
            m_subquestListeners[i][c] = std::move(listener);
            if (raw->isSatisfied()) {
                OnSubquestSatisfied(index, *raw, true);
            } else {
                raw->AddActionListenerSatisfied([this, index](VuActionListener& l, bool state) {
                    NotificationScope inner(m_notifying);
                    OnSubquestSatisfied(index, l, state);
                });
            }
        }
    }
    // Quests without availability conditions get their unlock time here, as
    // OnAvailabilityConditionChanged does not run for them.
    if (unlockTime == DateTime::MinValue()) {
        LogDebug("Quest instance is unlocked but doesn't have an unlocked time, correcting...");
        unlockTime = DateTime::Now();
    }
}

// ---- progress ---------------------------------------------------------------------------

void QuestInstance::OnSubquestSatisfied(int i, Listener& listener, bool) {
    const auto definition = data();
    if (!definition) return;
    // Both states are read before the new part is recorded, so the code below can tell the moment
    // of completion from a report that arrives afterwards.
    const bool questWasComplete = isCompleted();
    const bool subquestWasComplete = IsSubquestCompleted(i);
    // The listener list is checked as well as the definition, because it is empty once the quest
    // has been disposed.
    if (i < 0 || i >= static_cast<int>(definition->subquests.size()) || i >= static_cast<int>(m_subquestListeners.size())) return;
    auto& slots = m_subquestListeners[static_cast<std::size_t>(i)];
    const auto it = std::find_if(slots.begin(), slots.end(), [&listener](const ListenerSlot& slot) { return slot.get() == &listener; });
    if (it == slots.end()) return;
    const int c = static_cast<int>(it - slots.begin());
    auto& parts = completedSubquestsParts[static_cast<std::size_t>(i)];
    // A condition that reports again adds no second entry and triggers no second reward.
    if (Contains(parts, c)) return;
    parts.push_back(c);
    LogDebug("Completed part {0} of subquest {1} in quest line {2}", c, i, id);
    // With AND and three conditions, the first two reports stop here and the third goes on. With
    // OR the first goes on, and later ones are recorded as parts but stop here.
    if (subquestWasComplete || !IsSubquestCompleted(i)) return;

    completedSubquests.push_back(i);
    LogDebug("Subquest {0} of quest \"{1}\" has been completed", i, id);
    const auto self = weak_from_this().lock();   // events carry the shared instance; none for a loose one
    VuEvents::DispatchEventWithNamedParameters(EVENT_SUBQUEST_COMPLETED, std::string(PARAM_QUEST_INSTANCE), self,
                                               std::string(PARAM_INDEX), i);
    // The reference stays valid through the grants and Dispose, because the local definition
    // pointer keeps the record alive.
    const auto& subquest = definition->subquests[static_cast<std::size_t>(i)];
    rewardsGivenForSubquest[i] = GrantRewards(subquest.rewards);

    if (isCompleted() && !questWasComplete) {
        LogDebug("The quest \"{0}\" has been completed", id);
        VuEvents::DispatchEventWithNamedParameters(EVENT_QUEST_COMPLETED, std::string(PARAM_QUEST_INSTANCE), self);
        Claim();
        // Follows Claim and ends the quest's listening. This method still runs inside a
        // notification, so the listener that called it is retired and not destroyed.
        Dispose();
    }
    // Comes last, when the subquest's rewards, and the quest's if it is finished, have been
    // granted and recorded.
    if (const auto manager = QuestsManager::Get()) manager->PresentUnacknowledgedQuestRewards();
}

// Clears progress, recorded rewards and the claim, so the quest can be played and paid again. The
// next Initialize rebuilds the lists. The unlock time is kept.
void QuestInstance::ResetProgress() {
    completedSubquests.clear();
    completedSubquestsParts.clear();
    completedVisibilityConditions.clear();
    completedAvailabilityConditions.clear();
    rewardsGivenForSubquest.clear();
    seenSubquests.clear();
    isClaimed = false;
    m_isInitialized = false;
    for (auto& slot : m_visibilityListeners) Retire(slot);
    for (auto& slot : m_availabilityListeners) Retire(slot);
    for (auto& list : m_subquestListeners) {
        for (auto& slot : list) Retire(slot);
    }
    m_visibilityListeners.clear();
    m_availabilityListeners.clear();
    m_subquestListeners.clear();
    FreeRetired();
}

// ---- rewards ----------------------------------------------------------------------------

// Grants in order with the reason "Quest"; records every grant but gachapon pulls, and the
// rewards of every pull (each pull leaves a new list behind in the reward manager).
QuestRewardList QuestInstance::GrantRewards(const QuestRewardList& rewards) {
    QuestRewardList granted;
    for (const auto& reward : rewards) {
        const auto before = CampaignRewards::lastGachaponPull();
        // The definition is shared and read-only, so the reason is written to a clone.
        auto copy = reward.Clone();
        copy.SetMetaData("reason", "Quest");
        CampaignRewards::Award(copy);
        // A pull is recorded through its contents: a currency reward followed by a pull that
        // yields three cards leaves four entries.
        if (copy.Category != "GachaponPull") granted.push_back(copy);
        const auto after = CampaignRewards::lastGachaponPull();
        // Compares the lists by identity, so a pull with the same contents as the last one still
        // counts as new. Holding the old record also keeps its address from being reused.
        if (after && after != before) granted.insert(granted.end(), after->begin(), after->end());
    }
    return granted;
}

void QuestInstance::Claim() {
    if (isClaimed) return;
    const auto definition = data();
    // Key -1 holds the rewards of the quest as a whole, beside the subquest indexes that start at
    // 0. Without a definition an empty list is recorded and the quest still counts as claimed.
    rewardsGivenForSubquest[-1] = definition ? GrantRewards(definition->rewards) : QuestRewardList{};
    isClaimed = true;
}

// ---- rules ------------------------------------------------------------------------------

bool QuestInstance::IsSubquestCompleted(int i, int c) const {
    if (i < 0 || i >= static_cast<int>(completedSubquestsParts.size())) return false;
    return Contains(completedSubquestsParts[static_cast<std::size_t>(i)], c);
}

bool QuestInstance::IsSubquestCompleted(int i) const {
    const auto definition = data();
    if (!definition || i < 0 || i >= static_cast<int>(definition->subquests.size())) return false;
    // A recorded subquest stays complete even if its conditions in the definition no longer match
    // the recorded parts.
    if (Contains(completedSubquests, i)) return true;
    const auto& subquest = definition->subquests[static_cast<std::size_t>(i)];
    // AND starts true and OR starts false, so a subquest without conditions is complete under AND
    // and incomplete under OR. With three AND conditions and parts 0 and 2 recorded, condition 1
    // turns the result false.
    bool result = subquest.completionLogic != QuestData::Logic::OR;
    for (std::size_t c = 0; c < subquest.actionListenerInits.size(); ++c) {
        const bool done = IsSubquestCompleted(i, static_cast<int>(c));
        if (subquest.completionLogic == QuestData::Logic::AND) result = result && done;
        else if (subquest.completionLogic == QuestData::Logic::OR) result = result || done;
    }
    return result;
}

// Needs all the listed subquests of other quests; an empty list is met. A missing manager or an
// unknown quest counts as unmet, so the subquest stays inactive.
bool QuestInstance::AreSubquestRequirementsMet(int i) const {
    const auto definition = data();
    if (!definition || i < 0 || i >= static_cast<int>(definition->subquests.size())) return false;
    const auto manager = QuestsManager::Get();
    for (const auto& pair : definition->subquests[static_cast<std::size_t>(i)].requiredQuestIDs) {
        const auto other = manager ? manager->GetQuestInstanceFromAnySource(pair.questID.ToString()) : nullptr;
        if (!other || !other->IsSubquestCompleted(pair.subquestIndex)) return false;
    }
    return true;
}

int QuestInstance::totalSubquestsCompleted() const {
    const auto definition = data();
    if (!definition) return 0;
    int total = 0;
    for (std::size_t i = 0; i < definition->subquests.size(); ++i) total += IsSubquestCompleted(static_cast<int>(i)) ? 1 : 0;
    return total;
}

bool QuestInstance::isCompleted() const {
    const auto definition = data();
    const std::size_t count = definition ? definition->subquests.size() : 0;
    // A quest without a definition or without subquests counts as completed, since 0 is at least
    // 0. It is therefore neither visible nor available.
    return totalSubquestsCompleted() >= static_cast<int>(count);
}

// An empty list places no restriction. With two ids and the single index 2, the first quest needs
// only its subquest 2 and the second must be complete. Ids that cannot be resolved count as
// unsatisfied.
bool QuestInstance::QuestListRule(const std::vector<Hexling::Core::HashedString>& ids,
                                  const std::vector<Hexling::Core::VuNullable<std::int32_t>>& indexes,
                                  QuestData::Logic logic) const {
    if (ids.empty()) return true;
    if (logic != QuestData::Logic::AND && logic != QuestData::Logic::OR) return true;
    const auto manager = QuestsManager::Get();
    for (std::size_t k = 0; k < ids.size(); ++k) {
        bool satisfied = false;
        if (manager) {
            const auto definition = manager->GetQuestData(ids[k].ToString());
            const auto instance = definition ? manager->GetQuestInstance(definition.get()) : nullptr;
            if (instance) {
                // A shorter index list than the id list leaves the remaining ids needing the whole quest.
                const bool hasIndex = k < indexes.size() && indexes[k].hasValue;
                satisfied = hasIndex ? instance->IsSubquestCompleted(indexes[k].value) : instance->isCompleted();
            }
        }
        if (logic == QuestData::Logic::AND && !satisfied) return false;
        if (logic == QuestData::Logic::OR && satisfied) return true;
    }
    // Reaching the end means that no id failed under AND, or that none was satisfied under OR.
    return logic == QuestData::Logic::AND;
}

bool QuestInstance::ConditionListRule(const std::vector<ListenerSlot>& listeners, const std::vector<std::int32_t>& recorded,
                                      QuestData::Logic logic) {
    if (listeners.empty()) return true;
    bool result = logic != QuestData::Logic::OR;
    for (std::size_t k = 0; k < listeners.size(); ++k) {
        // A condition holds if it was ever recorded or if its listener is satisfied now. With
        // condition 0 recorded and condition 1 unmet, AND gives false and OR gives true.
        const bool holds = Contains(recorded, static_cast<int>(k)) || (listeners[k] && listeners[k]->isSatisfied());
        if (logic == QuestData::Logic::AND) result = result && holds;
        else if (logic == QuestData::Logic::OR) result = result || holds;
    }
    return result;
}

bool QuestInstance::isVisibleInQuestScreen() const {
    if (!m_isInitialized || isCompleted()) return false;
    if (IsDeveloperBuild() && forceVisibleAndAvailable) return true;
    const auto definition = data();
    if (!definition) return false;
    // The logic applies inside each list, but the two lists are joined by AND: under OR, one
    // listed quest and one condition are both needed unless a list is empty.
    return QuestListRule(definition->visibleIfQuestsCompleted, definition->visibleIfSubQuestsCompletedIndexes, definition->visibilityLogic) &&
           ConditionListRule(m_visibilityListeners, completedVisibilityConditions, definition->visibilityLogic);
}

bool QuestInstance::isAvailable() const {
    if (isCompleted()) return false;
    if (IsDeveloperBuild() && forceVisibleAndAvailable) return true;
    const auto definition = data();
    if (!definition) return false;
    if (!definition->timeRestrictionGroupID.empty()) {
        auto* group = timeRestrictionGroup();
        // A named group that cannot be found makes the quest unavailable. The time is checked on
        // each call, so availability can end again when the period does.
        if (!group || !group->IsValid(group->currentTime())) return false;
    }
    return QuestListRule(definition->availabileIfQuestsCompleted, definition->availableIfSubQuestsCompletedIndexes,
                         definition->availabilityLogic) &&
           ConditionListRule(m_availabilityListeners, completedAvailabilityConditions, definition->availabilityLogic);
}

// Looks only as far as the seen flags reach, which Initialize extends to the subquest count.
bool QuestInstance::HasNewSubQuestsAvailable() const {
    for (std::size_t i = 0; i < seenSubquests.size(); ++i) {
        const int index = static_cast<int>(i);
        if (AreSubquestRequirementsMet(index) && !IsSubquestCompleted(index) && !seenSubquests[i]) return true;
    }
    return false;
}

// The pointer is good until Dispose, ResetProgress or a new set-up clears the lists, and its slots
// may be null. An index out of range, or a disposed quest, gives null.
const std::vector<QuestInstance::ListenerSlot>* QuestInstance::GetActionListenersForSubquest(int i) const {
    if (i < 0 || i >= static_cast<int>(m_subquestListeners.size())) return nullptr;
    return &m_subquestListeners[static_cast<std::size_t>(i)];
}

// Index -1 returns what Claim granted for the whole quest. Null means nothing was recorded yet,
// while an empty list means the grant contained no rewards.
const QuestRewardList* QuestInstance::GetRewardsEarnedFromSubquest(int i) const {
    const auto it = rewardsGivenForSubquest.find(i);
    return it == rewardsGivenForSubquest.end() ? nullptr : &it->second;
}

