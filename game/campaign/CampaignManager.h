#pragma once
// CampaignManager: the campaign service. It loads the maps, stories, campaigns, missions,
// levels and difficulty art, the story decks and the predefined player decks; answers
// lookups; keeps the setup of the current battle; builds the opponent deck of a mission;
// suggests the story to play next; turns experience into player levels with their rewards
// and popups; raises the map difficulty-completion statistics; and maps deck-power
// differences to a difficulty label and colour.
//
// A plain module with one instance for the whole run; it owns no save keys (progress and the
// player level live in the profile). Loading reads every file once and always succeeds: a
// missing file leaves its table empty, a record whose id repeats is logged and the first one
// kept. Main thread only. Trap: lookups hand out pointers into the tables, valid until the
// next load.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "campaign/CampaignCombatInfo.h"
#include "campaign/CampaignData.h"
#include "cards/CharacterManager.h"
#include "cards/StoryDeckData.h"
#include "core/base/HashedString.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "engine/frame/Routine.h"

namespace Hexling::Core {
class EventParamsInfo;
}

namespace Zeph {

class DeckInstance;

class CampaignManager : public Hexling::Core::VuNonBehaviourSingletonModule<CampaignManager>,
                        public Hexling::Core::IEventListener {
public:
    static constexpr const char* CAMPAIGN_DATA_PATH = "StaticData/CampaignData";
    static constexpr const char* MISSION_DATA_PATH = "StaticData/MissionData";
    static constexpr const char* STORY_DECKS_PATH = "StaticData/StoryDecks";
    static constexpr const char* STORY_DATA_PATH = "StaticData/StoryData";
    static constexpr const char* MAP_DATA_PATH = "StaticData/MapData";
    static constexpr const char* LEVEL_DATAS_PATH = "StaticData/LevelDatas";
    static constexpr const char* DIFFICULTY_DATA_PATH = "StaticData/DifficultyData";
    static constexpr const char* PLAYER_DECKS_PATH = "StaticData/PlayerDecks";
    static constexpr const char* EVENT_PLAYER_LEVEL_UP = "playerLevelUp";
    static constexpr const char* PARAM_NEW_LEVEL = "newLevel";
    static constexpr const char* PARAM_LEVEL_UP_REWARD = "levelUpReward";
    static constexpr const char* EVENT_CHANGE_TIME_SCALE = "changeTimeScale";
    static constexpr const char* PARAM_TIME_SCALE = "timeScale";
    static constexpr const char* EVENT_YIELD_COMBAT_ON_START_SIGNAL = "yieldCombatOnStartSignal";
    static constexpr const char* LEVEL_PROMOTION_POPUP = "ui_level_promotion_popup";
    static constexpr int LEVEL_UP_POPUP_PRIORITY = 202;
    static constexpr std::int32_t NO_MORE_LEVELS = 2147483647;

    using JsonSource = CharacterManager::JsonSource;

    CampaignManager();
    ~CampaignManager() override;

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;  // one step; always succeeds
    void LoadAll(const JsonSource& source);   // reads every table through the source, replacing what was loaded

    // ---- lookups (an id naming no record gives null) ----
    const MapData* GetMapData(const std::string& id) const;
    const StoryData* GetStoryData(const std::string& id) const;
    const CampaignData* GetCampaignData(const std::string& id) const;
    const MissionData* GetMissionData(const std::string& id) const;
    const StoryDeckData* GetStoryDeckData(const std::string& deckID) const;
    const PredefinedPlayerDeckData* GetPredefinedPlayerDeckData(const std::string& deckID) const;
    const LevelData* GetLevelData(int level) const;
    const DifficultyData* GetDifficultyData(Difficulty diff) const;
    const std::vector<std::shared_ptr<MapData>>& GetMapDataList() const { return orderedMaps; }
    std::vector<const StoryData*> GetAllStoryData() const;
    std::vector<CampaignInstance>& GetAllCampaignInstance() { return campaignList; }
    const MapData* GetMapWithStoryId(const std::string& id) const;    // first map, file order, listing the story
    std::vector<std::string> missionIDs() const;
    std::vector<const MapData*> GetIncompleteMaps() const;
    std::vector<const MapData*> GetVisibleMapData() const;             // hidden maps only with the developer toggle
    // The map, story and campaign that list a mission; none when no campaign does.
    struct MissionPlace {
        const MapData* map = nullptr;
        const StoryData* story = nullptr;
        const CampaignData* campaign = nullptr;
        int campaignIndex = -1;   // the campaign's position in its story
        int missionIndex = -1;    // the mission's position in its campaign
    };
    std::optional<MissionPlace> FindMissionPlace(const std::string& missionID) const;

    // ---- the current battle setup ----
    const std::shared_ptr<DeckInstance>& opponentDeck() const { return combatInfo.opponentDeck; }
    const MissionData* currentMission() const { return combatInfo.mission; }
    const CampaignData* currentCampaign() const { return combatInfo.campaign; }
    CombatType combatType() const { return combatInfo.combatType; }
    const std::shared_ptr<ParagonInstance>& GetOpponentParagon() const { return combatInfo.opponentParagonInstance; }

    // ---- decks ----
    DeckInstance ConstructStoryDeckInstance(const std::string& deckID, PlayerTeam playerTeam, int campaignIndex, int missionIndex) const;
    std::shared_ptr<DeckInstance> ConstructPredefinedPlayerDeckInstance(const std::optional<std::string>& fixedDeckID,
                                                                        PlayerTeam playerTeam) const;

    // ---- suggestions ----
    const StoryData* GetNextSuggestedStoryEntry() const;
    const StoryData* GetStoryWithLeastCompletedMissions(const MapData* specificMap, std::optional<Difficulty> specificDifficulty) const;

    // ---- player level ----
    std::int32_t GetExpNeeded(int index) const;   // experience from level index to index + 1; NO_MORE_LEVELS past the table
    void CheckLevelUp();                          // at most one level per call
    void WaitToLevelUp(std::int32_t expNeeded);

    // ---- statistics and difficulty labels ----
    void CheckTypeOfStarsInMapCompleted(Difficulty type);   // for the map of combatInfo
    DeckPowerDifferenceDifficulty GetDeckPowerDifferenceDifficulty(int myDeckPower, int otherDeckPower) const;
    std::string GetCampaignDifficultyLoc(DeckPowerDifferenceDifficulty difficulty) const;   // localised; empty when unknown
    CardColor GetDifficultyColor(DeckPowerDifferenceDifficulty difficulty) const;           // all zeros when unknown

    // ---- event and developer handlers ----
    void OnChangeTimeScale(const Hexling::Core::EventParamsInfo& epi);   // a missing "timeScale" keeps the scale
    void DebugForceCompleteEverything();

    // ---- fields ----
    std::map<std::string, std::shared_ptr<CampaignData>> campaignDatas;
    std::map<std::string, std::shared_ptr<StoryData>> storyDatas;
    std::map<std::string, std::shared_ptr<MapData>> mapDatas;
    std::vector<std::shared_ptr<MapData>> orderedMaps;
    std::map<std::string, std::shared_ptr<MissionData>> missionDatas;
    std::unordered_map<Hexling::Core::HashedString, StoryDeckData> storyDecks;
    std::unordered_map<Hexling::Core::HashedString, PredefinedPlayerDeckData> predefinedPlayerDeckDatas;
    std::map<std::int32_t, LevelData> levelDatas;
    std::map<Difficulty, DifficultyData> difficultyDatas;
    std::vector<CampaignInstance> campaignList;
    CampaignCombatInfo combatInfo;
    bool shouldWaitForCombatStartSignal = false;
    bool debugShowHiddenMaps = false;

private:
    class ProfileAdapter;
    void RegisterListeners();
    std::unique_ptr<ProfileAdapter> m_profileAdapter;
    std::vector<std::string> m_missionOrder;   // file order of the mission file
};

}  // namespace Zeph
