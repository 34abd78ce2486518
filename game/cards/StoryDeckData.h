#pragma once
// Deck records read by the campaign manager: the computer opponents' story decks
// ("StaticData/StoryDecks") and the predefined player decks ("StaticData/PlayerDecks").

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cards/EnumText.h"
#include "cards/SimplifiedCardInfo.h"
#include "core/json/JsonRecord.h"

namespace Zeph {

enum class AIType : int { Standard = 0, Iterative = 1, Random = 2 };

class StoryDeckData {
public:
    // Campaign index 0 to 4 maps to one character of this text.
    static constexpr std::string_view CAMPAIGN_DIFFICULTY_CODES = "BSGOP";

    std::string id;
    bool isOrderFixed = false;  // played in stored order, not shuffled
    AIType aiType = AIType::Standard;
    std::map<std::string, std::vector<SimplifiedCardInfo>> cardLookup;  // mission code -> cards

    // The cards stored under the mission's code, or none.
    std::optional<std::span<const SimplifiedCardInfo>> GetCardsForMission(int campaignIndex, int missionIndex) const;
    // "G1" for campaign 2, mission 0; empty when the campaign index lies outside the codes.
    static std::string MissionCode(int campaignIndex, int missionIndex);
    // (campaign index or -1, mission index) of a mission code.
    static std::pair<int, int> ParseCampaignMissionID(std::string_view code);
};

struct PredefinedPlayerDeckData {
    std::string id;
    bool isOrderFixed = false;
    std::vector<SimplifiedCardInfo> cards;
};

ZEPH_JSON_ENUM(AIType, Standard, Iterative, Random)
ZEPH_JSON_RECORD(StoryDeckData, id, isOrderFixed, aiType, cardLookup)
ZEPH_JSON_RECORD(PredefinedPlayerDeckData, id, isOrderFixed, cards)

}  // namespace Zeph
