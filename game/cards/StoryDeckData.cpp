/*
 * Translates between campaign and mission indexes and the two-character codes that key a story
 * deck's card lists, and looks up a mission's cards by that code.
 */
#include "cards/StoryDeckData.h"

namespace Zeph {

std::string StoryDeckData::MissionCode(int campaignIndex, int missionIndex) {
    if (campaignIndex < 0 || campaignIndex >= static_cast<int>(CAMPAIGN_DIFFICULTY_CODES.size())) return {};
    std::string code;
    code += CAMPAIGN_DIFFICULTY_CODES[static_cast<std::size_t>(campaignIndex)];
    // The mission takes one character, a digit for indexes 0 to 8.
    code += static_cast<char>('1' + missionIndex);
    return code;
}

std::optional<std::span<const SimplifiedCardInfo>> StoryDeckData::GetCardsForMission(int campaignIndex,
                                                                                       int missionIndex) const {
    auto it = cardLookup.find(MissionCode(campaignIndex, missionIndex));
    if (it == cardLookup.end()) return std::nullopt;
    // A view into cardLookup, not a copy: it must not outlive the stored list or a change to it.
    return std::span<const SimplifiedCardInfo>(it->second);
}

std::pair<int, int> StoryDeckData::ParseCampaignMissionID(std::string_view code) {
    if (code.empty()) return {-1, -1};
    const auto at = CAMPAIGN_DIFFICULTY_CODES.find(code[0]);
    const int campaign = at == std::string_view::npos ? -1 : static_cast<int>(at);
    // "G1" gives (2, 0) and "G" alone (2, -1); an unknown letter still has its mission read.
    const int mission = code.size() > 1 ? code[1] - '1' : -1;
    return {campaign, mission};
}

}  // namespace Zeph
