/*
 * Ties a daily quest to its day: the definition comes from the daily list, and progress passes to
 * the base class only after the checks here.
 */
#include "campaign/quests/DailyQuestInstance.h"

#include "campaign/quests/QuestsManager.h"


std::shared_ptr<const QuestData> DailyQuestInstance::data() const {
    if (!m_data) {
        // A failed lookup is not remembered, so the next call tries again.
        if (const auto manager = QuestsManager::Get()) m_data = manager->GetDailyQuestData(id);
    }
    return m_data;
}

bool DailyQuestInstance::IsForToday() const {
    return lastDateUsed != Hexling::Core::DateTime::MinValue() && lastDateUsed.Date() == Hexling::Core::DateTime::Today().Date();
}

void DailyQuestInstance::OnSubquestSatisfied(int subquestIndex, Listener& listener, bool isSatisfied) {
    const auto manager = QuestsManager::Get();
    if (!manager || manager->heldDailyQuestInstance().get() != this || !IsForToday()) return;
    QuestInstance::OnSubquestSatisfied(subquestIndex, listener, isSatisfied);
}

