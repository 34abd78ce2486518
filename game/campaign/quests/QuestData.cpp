/*
 * Lets a subquest answer with its quest's title and icon, and builds subquest ids.
 */
#include "campaign/quests/QuestData.h"


std::optional<std::string> QuestData::SubQuestData::titleLocalizationKey() const {
    const auto quest = parent.Target();
    if (!quest) return std::nullopt;
    return quest->titleLocalizationKey;
}

std::optional<std::string> QuestData::SubQuestData::icon() const {
    const auto quest = parent.Target();
    if (!quest) return std::nullopt;
    return quest->icon;
}

// Quest "intro" with index 2 gives "intro-2"; the index is the zero-based position in the subquest
// list.
std::string QuestData::SubQuestID(const std::string& questID, int subquestIndex) {
    return questID + "-" + std::to_string(subquestIndex);
}

std::string QuestData::CreateSubQuestID(std::size_t subquestIndex) const {
    return SubQuestID(id, static_cast<int>(subquestIndex));
}

