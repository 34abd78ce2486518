#pragma once
// The campaign's static records as read from "StaticData/MapData", "StoryData", "CampaignData",
// "MissionData", "LevelDatas" and "DifficultyData": a map holds stories, a story holds its
// campaigns in difficulty order, a campaign holds its missions in play order. The records are
// immutable once loaded; progress lives in the profile's lists, and every derived property
// below is recomputed on each read from those lists (never cached). Campaign content locks
// are tested without the universal unlock key. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonRecord.h"
#include "persistence/economy/VuReward.h"
#include "cards/CardEnums.h"

namespace Zeph {

enum class Difficulty : int { bronze = 0, silver = 1, gold = 2, onyx = 3, platinum = 4 };
enum class DeckPowerDifferenceDifficulty : int { easy = 0, medium = 1, hard = 2, impossible = 3 };
ZEPH_JSON_ENUM(Difficulty, bronze, silver, gold, onyx, platinum)
ZEPH_JSON_ENUM(DeckPowerDifferenceDifficulty, easy, medium, hard, impossible)

bool IsDifficultyMember(int value);   // one of the five members

using RewardList = std::vector<Hexling::Core::VuReward>;
// A content-lock list: none means "no locks at all"; the default is an empty list.
using ContentLocks = std::optional<std::vector<std::string>>;

struct MissionData;
struct CampaignData;

struct MapData {
    std::string id;
    bool isVisible = false;
    std::string titleLoc;
    std::string descLoc;
    std::string background;                 // art path "Art/Backgrounds/" + background
    std::string lockedLocalizationKey;
    ContentLocks contentLocks = std::vector<std::string>{};
    std::vector<std::string> storyID;       // display order
    std::vector<std::string> shopItemPromotions;

    bool isComplete() const;                // every story complete (an empty list is complete)
    bool isUnlocked() const;                // complete, no lock list, or every lock open
};

struct StoryData {
    std::string id;
    std::string titleLoc;
    std::string descLoc;                    // shown on a locked story row
    std::string paragonID;                  // the opponent paragon of every mission
    std::vector<std::string> campaignID;    // difficulty order
    std::string requirementID;              // a mission that must be complete first; empty for none
    ContentLocks contentLocks = std::vector<std::string>{};

    bool isComplete() const;
    int campaignsCompleted() const;
    const CampaignData* GetCurrentCampaign() const;   // null past the last
    const MissionData* GetCurrentMission() const;
    int missionsCompleted() const;                    // summed over the campaigns that exist
    bool canReplayStory() const;                      // only the completed tutorial story
    bool isUnlocked() const;
};

struct CampaignData {
    std::string id;
    std::string titleLoc;
    std::string descLoc;
    std::vector<std::string> missionID;     // play order
    RewardList rewards;                     // granted once, with the first win of the last mission
    ContentLocks contentLocks = std::vector<std::string>{};

    bool isComplete() const;
    int missionsCompleted() const;
    const MissionData* GetCurrentMission() const;     // null past the last
    bool isUnlocked() const;
};

struct MissionData {
    std::string id;
    std::string opponentDeckID;
    std::string playerDeckID;                         // a predefined player deck; empty for the player's own
    std::optional<PlayerTeam> startingTeam;           // none: drawn at random
    int paragonLevel = 1;
    Difficulty difficulty = Difficulty::bronze;
    RewardList rewards;                               // granted on the first win
    std::string restartSequenceOnReplay;              // non-empty marks a tutorial mission
    int energyCost = 0;

    bool isComplete() const;
};

struct LevelData {
    int level = 0;
    int experienceNeeded = 0;                         // collected at the level below
    RewardList rewards;
};

struct DifficultyData {
    Difficulty id = Difficulty::bronze;
    std::string spriteName;
    std::string atlasName;
};

// Small progress records; nothing in the game fills the campaign manager's list of them.
struct CampaignInstance {
    explicit CampaignInstance(CampaignData record) : data(std::move(record)) {}
    CampaignData data;
    bool hasAwarded = false;
};

struct MissionInstance {
    explicit MissionInstance(MissionData record) : data(std::move(record)) {}
    MissionData data;
    bool isCompleted = false;
};

ZEPH_JSON_RECORD(MapData, id, isVisible, titleLoc, descLoc, background, lockedLocalizationKey, contentLocks, storyID,
                 shopItemPromotions)
ZEPH_JSON_RECORD(StoryData, id, titleLoc, descLoc, paragonID, campaignID, requirementID, contentLocks)
ZEPH_JSON_RECORD(CampaignData, id, titleLoc, descLoc, missionID, rewards, contentLocks)
ZEPH_JSON_RECORD(MissionData, id, opponentDeckID, playerDeckID, startingTeam, paragonLevel, difficulty, rewards,
                 restartSequenceOnReplay, energyCost)
ZEPH_JSON_RECORD(LevelData, level, experienceNeeded, rewards)
ZEPH_JSON_RECORD(DifficultyData, id, spriteName, atlasName)

}  // namespace Zeph
