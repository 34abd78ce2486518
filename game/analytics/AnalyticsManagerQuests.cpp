// AnalyticsManager, quest events: a finished quest line and a finished subquest,
// each with the rewards its definition grants.

#include "analytics/AnalyticsManager.h"
#include "campaign/quests/QuestData.h"
#include "campaign/quests/QuestInstance.h"
#include "core/events/VuEvents.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;

namespace {
// Accepts a quest held by a shared pointer, const or not; a payload of another type gives null and
// the handlers then send nothing. The pointer is valid only while the event info holds the quest.
const QuestInstance* QuestOf(const EventParamsInfo& info) {
    const auto* value = info.Get(QuestInstance::PARAM_QUEST_INSTANCE);
    if (!value || value->IsNull()) return nullptr;
    if (const auto* shared = value->As<std::shared_ptr<QuestInstance>>()) return shared->get();
    if (const auto* sharedConst = value->As<std::shared_ptr<const QuestInstance>>()) return sharedConst->get();
    return nullptr;
}
} // namespace

void AnalyticsManager::OnQuestCompleted(const EventParamsInfo& info) {
    const auto* quest = QuestOf(info);
    if (!quest) return;
    Params p = Params::object();
    p["quest_id"] = quest->id;
    Send("questCompleted", std::move(p));
    // The completion is sent first and does not depend on the definition; without one only the
    // reward report is left out.
    if (const auto definition = quest->data()) OnEconomyReward("Quest reward", definition->rewards);
}

void AnalyticsManager::OnSubquestCompleted(const EventParamsInfo& info) {
    const auto* quest = QuestOf(info);
    if (!quest) return;
    // A missing index reads as 0, the first subquest.
    const int index = info.GetParameter<int>(QuestInstance::PARAM_INDEX, 0);
    Params p = Params::object();
    p["quest_id"] = quest->id;
    p["subquest_id"] = std::to_string(index);
    Send("subquestCompleted", std::move(p));
    const auto definition = quest->data();
    // The index comes from the event, so it is checked before use. With 3 subquests, 0 to 2 report
    // a reward, while -1 or 3 send just the completion event.
    if (definition && index >= 0 && static_cast<std::size_t>(index) < definition->subquests.size())
        OnEconomyReward("Subquest reward", definition->subquests[static_cast<std::size_t>(index)].rewards);
}

void AnalyticsManager::RegisterQuestEvents() {
    // The info is taken by value, so the quest it holds stays alive while the handler runs.
    VuEvents::RegisterEventListener(QuestInstance::EVENT_QUEST_COMPLETED, *this, [this](EventParamsInfo info) { OnQuestCompleted(info); });
    VuEvents::RegisterEventListener(QuestInstance::EVENT_SUBQUEST_COMPLETED, *this, [this](EventParamsInfo info) { OnSubquestCompleted(info); });
}

} // namespace Zeph
