#pragma once
// QuestInstance: the player's progress on one quest. It records which conditions, subquests,
// visibility and availability conditions have held (latched: a record stays until
// ResetProgress), keeps one live condition listener per condition it still waits for, grants
// a subquest's rewards the moment it completes and the quest's own rewards with the last one.
//
// Owned by the quests manager (shared, so events can carry it). Main thread only: condition
// listeners call back synchronously, so a condition that already holds completes its subquest
// inside Initialize or ActivateSubquests. Listeners that are released while one of them is
// notifying (the quest completing inside a listener's own callback) are disposed at once but
// freed only after the notification is over.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/quests/QuestData.h"
#include "core/base/DateTime.h"
#include "core/events/IEventListener.h"
#include "core/json/JsonRecord.h"

namespace Hexling::Core::Time {
class VuTimeRestrictionGroup;
}


class QuestInstance : public Hexling::Core::IEventListener, public std::enable_shared_from_this<QuestInstance> {
public:
    using Listener = Pemble::Core::VuActionListener;
    using ListenerSlot = std::unique_ptr<Listener>;

    static constexpr const char* EVENT_SUBQUEST_COMPLETED = "subquestCompleted";
    static constexpr const char* EVENT_QUEST_COMPLETED = "questCompleted";
    static constexpr const char* EVENT_FORCE_UNLOCK_ALL = "forceUnlockAllQuestInstance";
    static constexpr const char* PARAM_QUEST_INSTANCE = "questInstance";
    static constexpr const char* PARAM_INDEX = "index";

    QuestInstance();                                                     // for reading a save
    explicit QuestInstance(std::shared_ptr<const QuestData> definition); // copies the definition's id
    ~QuestInstance() override;
    QuestInstance(const QuestInstance&) = delete;
    QuestInstance& operator=(const QuestInstance&) = delete;

    virtual void Dispose();                                              // drops listeners and bus registrations; keeps progress
    virtual std::shared_ptr<const QuestData> data() const;               // cached, else looked up among the main quests
    virtual void setData(std::shared_ptr<const QuestData> definition);
    virtual void OnSubquestSatisfied(int subquestIndex, Listener& listener, bool isSatisfied);

    void Initialize();                 // sets up the listeners once; may complete subquests at once
    void ActivateSubquests();          // creates listeners of every subquest whose requirements are met
    void ResetProgress();              // forgets every record and listener
    void Claim();                      // grants the quest's own rewards once

    bool IsSubquestCompleted(int i) const;
    bool IsSubquestCompleted(int i, int c) const;
    bool AreSubquestRequirementsMet(int i) const;
    int totalSubquestsCompleted() const;
    bool isCompleted() const;
    bool isVisibleInQuestScreen() const;
    bool isAvailable() const;
    bool HasNewSubQuestsAvailable() const;
    bool isInitialized() const { return m_isInitialized; }

    const std::vector<ListenerSlot>* GetActionListenersForSubquest(int i) const;   // none outside the list
    const QuestRewardList* GetRewardsEarnedFromSubquest(int i) const;              // none when nothing was recorded
    const QuestRewardList* rewardsEarnedFromQuestLine() const { return GetRewardsEarnedFromSubquest(-1); }
    void ClearRewardsEarnedFromSubquest(int i) { rewardsGivenForSubquest.erase(i); }
    Hexling::Core::Time::VuTimeRestrictionGroup* timeRestrictionGroup() const;

    // ---- saved ----
    std::string id;
    Hexling::Core::DateTime unlockTime;
    std::vector<std::int32_t> completedSubquests;
    std::vector<std::vector<std::int32_t>> completedSubquestsParts;
    std::vector<std::int32_t> completedVisibilityConditions;
    std::vector<std::int32_t> completedAvailabilityConditions;
    std::map<std::int32_t, QuestRewardList> rewardsGivenForSubquest;
    bool isClaimed = false;
    std::vector<bool> seenSubquests;
    Hexling::Core::DateTime lastKnownExpiration;

    // ---- not saved ----
    bool forceVisibleAndAvailable = false;   // developer builds only

protected:
    mutable std::shared_ptr<const QuestData> m_data;

private:
    void OnVisibilityConditionChanged(Listener& listener, bool satisfied);
    void OnAvailabilityConditionChanged(Listener& listener, bool satisfied);
    void ForceUnlock();
    void Retire(ListenerSlot& slot);       // disposes now, frees after the running notification
    void FreeRetired();
    QuestRewardList GrantRewards(const QuestRewardList& rewards);
    bool QuestListRule(const std::vector<Hexling::Core::HashedString>& ids,
                       const std::vector<Hexling::Core::VuNullable<std::int32_t>>& indexes, QuestData::Logic logic) const;
    static bool ConditionListRule(const std::vector<ListenerSlot>& listeners, const std::vector<std::int32_t>& recorded,
                                  QuestData::Logic logic);

    std::vector<std::vector<ListenerSlot>> m_subquestListeners;
    std::vector<ListenerSlot> m_visibilityListeners;
    std::vector<ListenerSlot> m_availabilityListeners;
    std::vector<ListenerSlot> m_retired;
    int m_notifying = 0;                   // depth of listener notifications running into this instance
    bool m_isInitialized = false;
    bool m_isInitializing = false;
};

ZEPH_JSON_RECORD(QuestInstance, id, unlockTime, completedSubquests, completedSubquestsParts, completedVisibilityConditions,
                 completedAvailabilityConditions, rewardsGivenForSubquest, isClaimed, seenSubquests, lastKnownExpiration)

