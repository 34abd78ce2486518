#pragma once
// DailyQuestInstance: today's daily quest. Progress counts only while it is the quests
// manager's current daily quest and its day is today's local date; candidates of the draw
// and yesterday's quest after midnight record nothing.
#include "campaign/quests/QuestInstance.h"


class DailyQuestInstance : public QuestInstance {
public:
    using QuestInstance::QuestInstance;

    std::shared_ptr<const QuestData> data() const override;   // looked up among the daily quests
    void OnSubquestSatisfied(int subquestIndex, Listener& listener, bool isSatisfied) override;
    bool IsForToday() const;                                  // lastDateUsed falls on today's local date

    Hexling::Core::DateTime lastDateUsed;                     // saved
};

ZEPH_JSON_RECORD_DERIVED(DailyQuestInstance, QuestInstance, lastDateUsed)

