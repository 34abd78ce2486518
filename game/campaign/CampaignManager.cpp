// Sections: loading; lookups; decks; suggestions; player level; statistics and labels;
// handlers; the profile's seam.
#include "campaign/CampaignManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "campaign/CampaignBattle.h"
#include "campaign/CampaignRewards.h"
#include "campaign/quests/QuestsManager.h"
#include "cards/CardInstance.h"
#include "cards/DeckInstance.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/VuEvents.h"
#include "core/json/JsonCodec.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/frame/Time.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"
#include "rules/stats/RaiseStat.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/localization/VuLocalizationManager.h"

ZEPH_REGISTER_TYPE(Zeph::CampaignManager, "Zeph.CampaignManager",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::HashedString;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
namespace Json = Hexling::Core::Json;

namespace {
constexpr const char* kCategory = "Campaign";

bool Holds(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Turns a failed read into a log line and false, so one bad record costs only itself and the rest
// of its table still loads. `out` may be half filled after a failure, and the callers drop it.
template <class T>
bool ReadRecord(const nlohmann::ordered_json& node, T& out, const char* path, const std::string& where) {
    try {
        Json::Read(node, out);
        return true;
    } catch (const std::exception& failure) {
        VuLogger::LogErrorFormat(kCategory, "[CampaignManager] Skipping the record {0} of \"{1}\": {2}", where, path,
                                 std::string(failure.what()));
        return false;
    }
}

// An object file keyed by identifier: each member becomes one record, in file order.
template <class T, class Insert>
void ReadKeyed(const CampaignManager::JsonSource& source, const char* path, Insert insert) {
    // A source that yields no document leaves the table empty without a message from here; only a
    // document of the wrong shape is logged.
    const auto document = source(path);
    if (!document) return;
    if (!document->is_object()) {
        VuLogger::LogErrorFormat(kCategory, "[CampaignManager] \"{0}\" is not a JSON object; its table stays empty", path);
        return;
    }
    for (auto it = document->begin(); it != document->end(); ++it) {
        // A fresh record for each member, so fields that the JSON leaves out cannot carry over
        // from the one before.
        T record;
        if (ReadRecord(it.value(), record, path, "\"" + it.key() + "\"")) insert(it.key(), std::move(record));
    }
}

// A list file: each element becomes one record, in file order.
template <class T, class Insert>
void ReadList(const CampaignManager::JsonSource& source, const char* path, Insert insert) {
    const auto document = source(path);
    if (!document) return;
    if (!document->is_array()) {
        VuLogger::LogErrorFormat(kCategory, "[CampaignManager] \"{0}\" is not a JSON array; its table stays empty", path);
        return;
    }
    for (std::size_t i = 0; i < document->size(); ++i) {
        T record;
        // The message names the element by its zero-based position, since a list element has no
        // key and its id may be what failed to read.
        if (ReadRecord((*document)[i], record, path, "at " + std::to_string(i))) insert(std::move(record));
    }
}

void LogDuplicate(const char* path, const std::string& id) {
    VuLogger::LogErrorFormat(kCategory, "[CampaignManager] \"{0}\" holds the id \"{1}\" more than once; the first one is kept",
                             path, id);
}
}  // namespace

// ---- the profile's seam -----------------------------------------------------------------

class CampaignManager::ProfileAdapter : public IProfileCampaign {
public:
    // Installs itself as the profile's campaign side and holds the token as long as it lives. The
    // methods reach the manager through a plain reference, so the adapter must not outlive it; the
    // manager creates and owns it.
    explicit ProfileAdapter(CampaignManager& owner) : m_owner(owner) { m_token = ProfileSeams::campaign().Install(*this); }
    bool MissionExists(const std::string& missionID) const override { return m_owner.GetMissionData(missionID) != nullptr; }
    void CheckForLevelUp() override { m_owner.CheckLevelUp(); }
    double ExperienceNeededForLevel(int level) const override { return m_owner.GetExpNeeded(level); }
    std::optional<std::vector<std::string>> FindMissionPlace(const std::string& missionID) const override {
        const auto place = m_owner.FindMissionPlace(missionID);
        if (!place) return std::nullopt;
        // The order is fixed: map, story, campaign. A story that no map lists gives an empty first
        // entry, so the result still has three.
        return std::vector<std::string>{place->map ? place->map->id : std::string(), place->story->id, place->campaign->id};
    }
    std::vector<std::string> MissionIDs() const override { return m_owner.missionIDs(); }
    std::vector<Hexling::Core::VuReward> MissionRewards(const std::string& missionID) const override {
        const auto* mission = m_owner.GetMissionData(missionID);
        return mission ? mission->rewards : std::vector<Hexling::Core::VuReward>{};
    }
    std::vector<Hexling::Core::VuReward> LevelRewards(int level) const override {
        const auto* data = m_owner.GetLevelData(level);
        return data ? data->rewards : std::vector<Hexling::Core::VuReward>{};
    }
    std::optional<std::string> StoryParagonID(const std::string& storyID) const override {
        const auto* story = m_owner.GetStoryData(storyID);
        return story ? std::optional<std::string>(story->paragonID) : std::nullopt;
    }
    // Null only for an unknown mission. An unknown story goes on as null, and the setup then has
    // no campaign and uses mission place 0. The object behind the returned base pointer is a full
    // CampaignCombatInfo.
    std::shared_ptr<CombatInfo> FromPVE(const std::string& missionID, const std::string& storyID,
                                        const std::string& opponentParagonID) const override {
        const auto* mission = m_owner.GetMissionData(missionID);
        if (!mission) return nullptr;
        const auto catalogue = CharacterManager::GetAsIs();
        return std::make_shared<CampaignCombatInfo>(CampaignBattle::FromPVE(
            *mission, m_owner.GetStoryData(storyID), catalogue ? catalogue->GetParagonData(opponentParagonID) : nullptr, AIType::Iterative));
    }
    bool AreQuestsLoaded() const override {
        const auto quests = ::QuestsManager::Get();
        return quests && quests->isLoaded();
    }
    std::vector<QuestRewardsProgress> QuestProgress() const override {
        std::vector<QuestRewardsProgress> progress;
        const auto quests = ::QuestsManager::Get();
        if (!quests) return progress;
        // A copy of the list, so the event and daily quests added below do not end up in the quest
        // manager's own.
        auto instances = quests->allQuestInstances();
        for (const auto& [key, instance] : quests->eventQuestInstances) instances.push_back(instance);
        if (auto daily = quests->heldDailyQuestInstance()) instances.push_back(daily);
        for (const auto& instance : instances) {
            const auto definition = instance ? instance->data() : nullptr;
            // An instance without a definition has no rewards to report and is left out, so the
            // result can be shorter than the list of instances.
            if (!definition) continue;
            QuestRewardsProgress one;
            one.claimed = instance->isClaimed;
            one.completed = instance->isCompleted();
            one.rewards = definition->rewards;
            // Completion comes from the instance and rewards from the definition; the shared index
            // is what pairs them, so both must keep the same subquest order.
            for (std::size_t i = 0; i < definition->subquests.size(); ++i)
                one.subquests.emplace_back(instance->IsSubquestCompleted(static_cast<int>(i)), definition->subquests[i].rewards);
            progress.push_back(std::move(one));
        }
        return progress;
    }

private:
    CampaignManager& m_owner;
    Engine::Subscription m_token;
};

// ---- loading ----------------------------------------------------------------------------

CampaignManager::CampaignManager() : m_profileAdapter(std::make_unique<ProfileAdapter>(*this)) {}

// The registered handlers capture `this`, so they have to be gone before the manager is.
CampaignManager::~CampaignManager() { VuEvents::RemoveListener(*this); }

// Loads everything in one go without suspending. Success is reported even when files or records
// were skipped, because LoadAll logs such problems and returns nothing.
Engine::Routine CampaignManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    LoadAll(CharacterManager::AssetLoaderSource());
    context.isSuccessful = true;
    co_return;
}

// Rebuilds all tables from the source and can be called again. Clearing them ends the records, so
// pointers handed out by the lookups must not be kept across a load. After that each file fills
// its own table; none of the readers looks into another table, so references between records are
// resolved only when they are used.
void CampaignManager::LoadAll(const JsonSource& source) {
    storyDecks.clear();
    predefinedPlayerDeckDatas.clear();
    campaignDatas.clear();
    missionDatas.clear();
    storyDatas.clear();
    mapDatas.clear();
    orderedMaps.clear();
    levelDatas.clear();
    difficultyDatas.clear();
    m_missionOrder.clear();
    // The setup holds plain pointers to map, story, campaign and mission records, which the
    // clearing above has just released.
    combatInfo = CampaignCombatInfo{};

    ReadList<StoryDeckData>(source, STORY_DECKS_PATH, [this](StoryDeckData deck) {
        const HashedString key(deck.id);
        // emplace leaves an existing entry alone and reports it through `second`, which is how the
        // first of two equal ids wins.
        if (!storyDecks.emplace(key, deck).second) LogDuplicate(STORY_DECKS_PATH, deck.id);
    });
    ReadList<PredefinedPlayerDeckData>(source, PLAYER_DECKS_PATH, [this](PredefinedPlayerDeckData deck) {
        const HashedString key(deck.id);
        if (!predefinedPlayerDeckDatas.emplace(key, deck).second) LogDuplicate(PLAYER_DECKS_PATH, deck.id);
    });
    ReadKeyed<CampaignData>(source, CAMPAIGN_DATA_PATH, [this](const std::string& key, CampaignData record) {
        // A record without an id takes its key. Lookups use the key while the profile's lists
        // receive the record's id, so where both are given they should agree.
        if (record.id.empty()) record.id = key;
        campaignDatas.emplace(key, std::make_shared<CampaignData>(std::move(record)));
    });
    ReadKeyed<MissionData>(source, MISSION_DATA_PATH, [this](const std::string& key, MissionData record) {
        if (record.id.empty()) record.id = key;
        // Only a mission that really entered the table joins the order list, which keeps the two
        // in step and the list free of repeats.
        if (missionDatas.emplace(key, std::make_shared<MissionData>(std::move(record))).second) m_missionOrder.push_back(key);
    });
    ReadKeyed<StoryData>(source, STORY_DATA_PATH, [this](const std::string& key, StoryData record) {
        if (record.id.empty()) record.id = key;
        storyDatas.emplace(key, std::make_shared<StoryData>(std::move(record)));
    });
    ReadList<MapData>(source, MAP_DATA_PATH, [this](MapData record) {
        auto map = std::make_shared<MapData>(std::move(record));
        // A duplicate returns before it reaches orderedMaps, so both containers hold the same map
        // objects. The file order kept there decides which map is found first and how ties between
        // suggested stories fall.
        if (!mapDatas.emplace(map->id, map).second) {
            LogDuplicate(MAP_DATA_PATH, map->id);
            return;
        }
        orderedMaps.push_back(map);
    });
    ReadKeyed<LevelData>(source, LEVEL_DATAS_PATH, [this](const std::string& key, LevelData record) {
        int level = record.level;
        try {
            // The key decides the level, not the record's own field: key "12" files the record
            // under 12. Text that does not start with a number, or a number too large for int,
            // throws and falls back to the record's level.
            level = std::stoi(key);
        } catch (const std::exception&) {
            VuLogger::LogErrorFormat(kCategory, "[CampaignManager] The level key \"{0}\" is not a number; the record's level {1} is used",
                                     key, record.level);
        }
        if (!levelDatas.emplace(level, std::move(record)).second) LogDuplicate(LEVEL_DATAS_PATH, key);
    });
    ReadList<DifficultyData>(source, DIFFICULTY_DATA_PATH, [this](DifficultyData record) {
        // Kept aside because the record is moved into the table before the duplicate message needs
        // its id.
        const auto id = record.id;
        if (!difficultyDatas.emplace(id, std::move(record)).second) LogDuplicate(DIFFICULTY_DATA_PATH, std::to_string(static_cast<int>(id)));
    });
    RegisterListeners();
}

void CampaignManager::RegisterListeners() {
    // Removes earlier registrations first, so a repeated load does not leave each handler
    // registered twice.
    VuEvents::RemoveListener(*this);
    VuEvents::RegisterEventListener(EVENT_CHANGE_TIME_SCALE, *this,
                                    Hexling::Core::EventWithMessage([this](EventParamsInfo info) { OnChangeTimeScale(info); }));
    VuEvents::RegisterEventListener(EVENT_YIELD_COMBAT_ON_START_SIGNAL, *this,
                                    Hexling::Core::EventWithoutMessage([this] { shouldWaitForCombatStartSignal = true; }));
}

// ---- lookups ----------------------------------------------------------------------------

namespace {
// Null for an unknown id, otherwise a borrowed pointer: the table keeps ownership, and the pointer
// is good until the next LoadAll.
template <class Map>
auto Find(const Map& map, const std::string& id) -> decltype(map.begin()->second.get()) {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.get();
}
}  // namespace

const MapData* CampaignManager::GetMapData(const std::string& id) const { return Find(mapDatas, id); }
const StoryData* CampaignManager::GetStoryData(const std::string& id) const { return Find(storyDatas, id); }
const CampaignData* CampaignManager::GetCampaignData(const std::string& id) const { return Find(campaignDatas, id); }
const MissionData* CampaignManager::GetMissionData(const std::string& id) const { return Find(missionDatas, id); }

// Decks are stored under the hash of their id, so the text is hashed again for the search. The
// result points into the table itself.
const StoryDeckData* CampaignManager::GetStoryDeckData(const std::string& deckID) const {
    const auto it = storyDecks.find(HashedString(deckID));
    return it == storyDecks.end() ? nullptr : &it->second;
}

const PredefinedPlayerDeckData* CampaignManager::GetPredefinedPlayerDeckData(const std::string& deckID) const {
    const auto it = predefinedPlayerDeckDatas.find(HashedString(deckID));
    return it == predefinedPlayerDeckDatas.end() ? nullptr : &it->second;
}

const LevelData* CampaignManager::GetLevelData(int level) const {
    const auto it = levelDatas.find(level);
    return it == levelDatas.end() ? nullptr : &it->second;
}

const DifficultyData* CampaignManager::GetDifficultyData(Difficulty diff) const {
    const auto it = difficultyDatas.find(diff);
    return it == difficultyDatas.end() ? nullptr : &it->second;
}

// The order is that of the table; unlike maps and missions, stories have no separate record of
// their file order.
std::vector<const StoryData*> CampaignManager::GetAllStoryData() const {
    std::vector<const StoryData*> all;
    for (const auto& [id, story] : storyDatas) all.push_back(story.get());
    return all;
}

// The first map in file order wins if several list the story.
const MapData* CampaignManager::GetMapWithStoryId(const std::string& id) const {
    for (const auto& map : orderedMaps) {
        if (Holds(map->storyID, id)) return map.get();
    }
    return nullptr;
}

std::vector<std::string> CampaignManager::missionIDs() const { return m_missionOrder; }

// Locked and hidden maps are included; only completion is tested.
std::vector<const MapData*> CampaignManager::GetIncompleteMaps() const {
    std::vector<const MapData*> maps;
    for (const auto& map : orderedMaps) {
        if (!map->isComplete()) maps.push_back(map.get());
    }
    return maps;
}

std::vector<const MapData*> CampaignManager::GetVisibleMapData() const {
    // The debug switch has no effect in a production build, where only maps marked visible are
    // returned.
    const bool showHidden = debugShowHiddenMaps && !Hexling::Core::HexlingConstants::isProductionBuild;
    std::vector<const MapData*> maps;
    for (const auto& map : orderedMaps) {
        if (map && (map->isVisible || showHidden)) maps.push_back(map.get());
    }
    return maps;
}

// Stops at the first campaign that lists the mission, going through the stories in table order.
// Both indexes count from zero, so the third mission of a story's second campaign gives 1 and 2.
// The map is null when none lists the story, while story and campaign are set in every result.
std::optional<CampaignManager::MissionPlace> CampaignManager::FindMissionPlace(const std::string& missionID) const {
    for (const auto& [storyId, story] : storyDatas) {
        for (std::size_t c = 0; c < story->campaignID.size(); ++c) {
            const auto* campaign = GetCampaignData(story->campaignID[c]);
            if (!campaign) continue;
            const auto it = std::find(campaign->missionID.begin(), campaign->missionID.end(), missionID);
            if (it == campaign->missionID.end()) continue;
            return MissionPlace{GetMapWithStoryId(story->id), story.get(), campaign, static_cast<int>(c),
                                static_cast<int>(it - campaign->missionID.begin())};
        }
    }
    return std::nullopt;
}

// ---- decks ------------------------------------------------------------------------------

DeckInstance CampaignManager::ConstructStoryDeckInstance(const std::string& deckID, PlayerTeam playerTeam, int campaignIndex,
                                                          int missionIndex) const {
    DeckInstance deck;
    // Set before anything can fail, so even an empty deck tells which one was asked for.
    deck.id = deckID;
    const auto* storyDeck = GetStoryDeckData(deckID);
    if (!storyDeck) {
        VuLogger::LogErrorFormat(kCategory, "[CampaignManager] No story deck \"{0}\"; the opponent deck is empty", deckID);
        return deck;
    }
    deck.isOrderFixed = storyDeck->isOrderFixed;
    // The two indexes choose the card list within the deck, and a pair without a list ends in an
    // empty deck and a log line.
    const auto cards = storyDeck->GetCardsForMission(campaignIndex, missionIndex);
    if (!cards) {
        VuLogger::LogErrorFormat(kCategory, "[CampaignManager] The story deck \"{0}\" has no cards for \"{1}\"; the opponent deck is empty",
                                 deckID, StoryDeckData::MissionCode(campaignIndex, missionIndex));
        return deck;
    }
    for (const auto& reference : *cards) {
        // References that yield no card are dropped, so the deck can be smaller than its list.
        if (auto card = reference.Deserialize(playerTeam)) deck.cards.push_back(std::move(card));
    }
    return deck;
}

// Null means "use another deck" and is not logged, because an empty ID is the usual case for
// missions played with the player's own deck. PlayerDeckForMission relies on that null for its
// fallback.
std::shared_ptr<DeckInstance> CampaignManager::ConstructPredefinedPlayerDeckInstance(const std::optional<std::string>& fixedDeckID,
                                                                                     PlayerTeam playerTeam) const {
    if (!fixedDeckID || fixedDeckID->empty()) return nullptr;
    const auto* record = GetPredefinedPlayerDeckData(*fixedDeckID);
    if (!record) return nullptr;
    return std::make_shared<DeckInstance>(*record, playerTeam);
}

// ---- suggestions ------------------------------------------------------------------------

const StoryData* CampaignManager::GetNextSuggestedStoryEntry() const {
    // Suggests in stages: the tutorial story first, then a choice based on what was last played.
    // Each "last" pointer is null when the profile has no entry or the entry no longer matches a
    // record.
    const auto profile = PlayerInfo::Get();
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    const StoryData* tutorial = nullptr;
    if (tuning) {
        if (const auto id = tuning->GetString("tutorialStory")) tutorial = GetStoryData(*id);
    }
    const auto lookup = [](const std::optional<std::string>& id, auto getter) { return id ? getter(*id) : nullptr; };
    const MapData* lastMap = profile ? lookup(profile->lastMapPlayed, [this](const std::string& id) { return GetMapData(id); }) : nullptr;
    const StoryData* lastStory = profile ? lookup(profile->lastStoryPlayed, [this](const std::string& id) { return GetStoryData(id); }) : nullptr;
    const CampaignData* lastCampaign =
        profile ? lookup(profile->lastCampaignPlayed, [this](const std::string& id) { return GetCampaignData(id); }) : nullptr;
    const MissionData* lastMission =
        profile ? lookup(profile->lastMissionPlayed, [this](const std::string& id) { return GetMissionData(id); }) : nullptr;

    bool replaying = false;
    if (lastStory && lastCampaign && profile) {
        const auto it = profile->campaignReplayIndex.find(lastStory->id);
        // The size is made an int before the subtraction, so an empty campaign gives the limit -1
        // and no index passes. With three missions the indexes 0 to 2 do.
        replaying = it != profile->campaignReplayIndex.end() && it->second >= 0 &&
                    it->second <= static_cast<int>(lastCampaign->missionID.size()) - 1;
    }
    // Tested before the last played records are required, so a new player without any history is
    // still led to the tutorial.
    if (tutorial && (!tutorial->isComplete() || replaying)) return tutorial;
    if (!lastMap || !lastStory || !lastCampaign || !lastMission) return nullptr;

    if (lastCampaign->isComplete()) {
        if (lastMap->isComplete()) {
            // Starts at the last mission's difficulty and steps down: after gold it tries gold,
            // silver and bronze. If none of them has an open story, the call after the loop
            // accepts any difficulty.
            for (int d = static_cast<int>(lastMission->difficulty); d >= static_cast<int>(Difficulty::bronze); --d) {
                if (!IsDifficultyMember(d)) continue;
                if (const auto* story = GetStoryWithLeastCompletedMissions(nullptr, static_cast<Difficulty>(d))) return story;
            }
            return GetStoryWithLeastCompletedMissions(nullptr, std::nullopt);
        }
        // While the map has unfinished stories the search stays in it. It can still come back
        // empty, for instance when the map is hidden or locked, and then all maps are searched.
        if (const auto* story = GetStoryWithLeastCompletedMissions(lastMap, std::nullopt)) return story;
        return GetStoryWithLeastCompletedMissions(nullptr, std::nullopt);
    }
    // After exactly one win in an unfinished campaign, with a bronze mission played last, the
    // least advanced story is suggested; at any other count or difficulty the player carries on
    // with the last story.
    if (lastCampaign->missionsCompleted() == 1 && lastMission->difficulty == Difficulty::bronze)
        return GetStoryWithLeastCompletedMissions(nullptr, std::nullopt);
    return lastStory;
}

// Considers unfinished stories of visible, unlocked maps that have a current mission. Null
// arguments lift the map and difficulty limits. The map is compared by address, so it has to come
// from this manager's tables.
const StoryData* CampaignManager::GetStoryWithLeastCompletedMissions(const MapData* specificMap,
                                                                     std::optional<Difficulty> specificDifficulty) const {
    const StoryData* candidate = nullptr;
    for (const auto& map : orderedMaps) {
        if (specificMap && specificMap != map.get()) continue;
        if (!map->isVisible || !map->isUnlocked()) continue;
        for (const auto& storyId : map->storyID) {
            const auto* story = GetStoryData(storyId);
            if (!story || story->isComplete()) continue;
            // Strictly fewer is needed to replace the candidate, so the earlier story in map order
            // keeps a tie: completed counts of 4, 2 and 2 choose the second story.
            if (candidate && !(story->missionsCompleted() < candidate->missionsCompleted())) continue;
            const auto* mission = story->GetCurrentMission();
            if (!mission) continue;
            // It is the story's next mission that has to match the difficulty, not the missions
            // already won.
            if (specificDifficulty && mission->difficulty != *specificDifficulty) continue;
            candidate = story;
        }
    }
    return candidate;
}

// ---- player level -----------------------------------------------------------------------

std::int32_t CampaignManager::GetExpNeeded(int index) const {
    // The record of the next level decides; past the table no experience is enough. (Every
    // record of the table is reachable, the last one included.)
    if (const auto* next = GetLevelData(index + 1)) return next->experienceNeeded;
    // A marker and not an amount; CheckLevelUp compares against it before it looks at the
    // experience.
    return NO_MORE_LEVELS;
}

// Raises at most one level per call. At level 4 the record of level 5 is asked; if that needs 300,
// a player with 320 experience goes up.
void CampaignManager::CheckLevelUp() {
    const auto profile = PlayerInfo::Get();
    if (!profile) return;
    const std::int32_t needed = GetExpNeeded(profile->playerLevel());
    if (needed == NO_MORE_LEVELS) return;
    if (profile->Experience() >= needed) WaitToLevelUp(needed);
}

void CampaignManager::WaitToLevelUp(std::int32_t expNeeded) {
    const auto profile = PlayerInfo::Get();
    if (!profile) return;
    // A promotion popup still in the queue blocks the next level. Nothing has been changed at this
    // point, so the experience stays and a later check can use it.
    for (const auto& queued : profile->delayedPopupQueue) {
        if (queued.prototypeID == LEVEL_PROMOTION_POPUP) return;
    }
    RewardList rewards;
    // Read while the profile still has the old level; after SetPlayerLevel the same "+ 1" would
    // fetch the rewards of one level too far.
    if (const auto* level = GetLevelData(profile->playerLevel() + 1)) rewards = level->rewards;
    profile->SetPlayerLevel(profile->playerLevel() + 1);

    // The last pull is set aside before the level's rewards are awarded and handed back after
    // their popup is queued. No return may be added between the two calls, or it would not be put
    // back.
    auto saved = CampaignRewards::TakeLastPull();
    for (const auto& reward : rewards) {
        // The reason is written on a clone, so the list passed to the event and the popup goes
        // without it.
        auto copy = reward.Clone();
        copy.SetMetaData("reason", "LevelUp");
        CampaignRewards::Award(copy);
    }
    // Sent after the level is raised and the rewards are awarded, so listeners get the new level
    // and a profile that already has it.
    VuEvents::DispatchEventWithNamedParameters(EVENT_PLAYER_LEVEL_UP, std::string(PARAM_NEW_LEVEL), profile->playerLevel(),
                                               std::string(PARAM_LEVEL_UP_REWARD), rewards);

    DelayedMainMenuPopupInfo promotion;
    promotion.priority = LEVEL_UP_POPUP_PRIORITY;
    promotion.prototypeID = LEVEL_PROMOTION_POPUP;
    promotion.arguments["levelup"] = "true";
    // This entry is what the search at the top of the method finds, so it also holds back a
    // further level until it leaves the queue.
    profile->delayedPopupQueue.Enqueue(promotion);
    // A level without rewards gets the promotion popup only. Otherwise both popups share one
    // priority, with the promotion queued first.
    if (!rewards.empty()) {
        CampaignRewards::PopupRequest request;
        request.priority = LEVEL_UP_POPUP_PRIORITY;
        request.rewards = rewards;
        request.headerKey = "ui_level_up";
        request.delayWalletDisplay = true;
        CampaignRewards::QueueRewardsPopup(request);
    }
    CampaignRewards::RestoreLastPull(std::move(saved));
    // Takes only the level's cost, as a negative amount: 320 experience less 300 leaves 20 towards
    // the next level. If this change were to bring on another level check, the queued popup would
    // already stop it.
    if (profile->SecureWallet) profile->SecureWallet->ImposeAddNegativeCurrency(CurrencyType::Experience, -static_cast<double>(expNeeded));
}

// ---- statistics and labels --------------------------------------------------------------

void CampaignManager::CheckTypeOfStarsInMapCompleted(Difficulty type) {
    const auto profile = PlayerInfo::Get();
    // The map comes from the manager's current setup and not from an argument, so combatInfo must
    // still describe the battle being settled. A battle without a map counts nothing.
    const auto* map = combatInfo.map;
    if (!profile || !map) return;
    for (const auto& storyId : map->storyID) {
        const auto* story = GetStoryData(storyId);
        if (!story) continue;
        for (const auto& campaignId : story->campaignID) {
            const auto* campaign = GetCampaignData(campaignId);
            if (!campaign) continue;
            for (const auto& missionId : campaign->missionID) {
                const auto* mission = GetMissionData(missionId);
                // One open mission of this difficulty anywhere in the map ends the check.
                // RecordMissionWin adds the new win to the profile before it calls, so that win
                // counts as done here.
                if (mission && mission->difficulty == type && !Holds(profile->missionsCompleted, missionId)) return;
            }
        }
    }
    const char* stat = nullptr;
    switch (type) {
    case Difficulty::bronze: stat = "AllBronzeInMapCompleted"; break;
    case Difficulty::silver: stat = "AllSilverInMapCompleted"; break;
    case Difficulty::gold: stat = "AllGoldInMapCompleted"; break;
    // Onyx and platinum have no statistic, so they end here.
    default: return;
    }
    Pemble::Core::RaiseStat(stat);
}

DeckPowerDifferenceDifficulty CampaignManager::GetDeckPowerDifferenceDifficulty(int myDeckPower, int otherDeckPower) const {
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    const auto scale = tuning ? tuning->GetList<int>("deckPowerDifferenceScale") : std::nullopt;
    // Positive when the opponent's deck is the stronger one, negative when the player's is.
    const int difference = otherDeckPower - myDeckPower;
    if (scale) {
        for (std::size_t i = 0; i < scale->size(); ++i) {
            // The first limit not exceeded decides, and its position is the result, so the list
            // has to rise. With limits 5, 10 and 20, decks of 100 and 108 differ by 8 and give
            // position 1, medium; a difference of 25 passes them all and is impossible, as is any
            // difference without a scale.
            if (difference <= (*scale)[i]) return static_cast<DeckPowerDifferenceDifficulty>(i);
        }
    }
    return DeckPowerDifferenceDifficulty::impossible;
}

std::string CampaignManager::GetCampaignDifficultyLoc(DeckPowerDifferenceDifficulty difficulty) const {
    const char* key = nullptr;
    switch (difficulty) {
    case DeckPowerDifferenceDifficulty::easy: key = "campaign_difficulty_easy"; break;
    case DeckPowerDifferenceDifficulty::medium: key = "campaign_difficulty_medium"; break;
    case DeckPowerDifferenceDifficulty::hard: key = "campaign_difficulty_hard"; break;
    case DeckPowerDifferenceDifficulty::impossible: key = "campaign_difficulty_impossible"; break;
    default: return {};
    }
    const auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    // Without a localizer the key itself is returned, so the label is not blank; only a value
    // outside the enum gives an empty text.
    return localizer ? localizer->Translate(key) : std::string(key);
}

CardColor CampaignManager::GetDifficultyColor(DeckPowerDifferenceDifficulty difficulty) const {
    switch (difficulty) {
    // The parsed colour is dereferenced unchecked, so these literals must stay in a form that
    // FromHtml accepts.
    case DeckPowerDifferenceDifficulty::easy: return *CardColor::FromHtml("#00FF00");
    case DeckPowerDifferenceDifficulty::medium: return *CardColor::FromHtml("#00FFFF");
    case DeckPowerDifferenceDifficulty::hard: return *CardColor::FromHtml("#FFAD40");
    case DeckPowerDifferenceDifficulty::impossible: return CardColor{1.0f, 0.0f, 0.0f, 1.0f};
    default: return CardColor{0.0f, 0.0f, 0.0f, 0.0f};
    }
}

// ---- handlers ---------------------------------------------------------------------------

void CampaignManager::OnChangeTimeScale(const EventParamsInfo& epi) {
    // A clip that forgets the parameter must not freeze the game at time scale 0.
    const float scale = epi.GetParameter<float>(PARAM_TIME_SCALE, std::nanf(""));
    // A missing parameter arrives as NaN and is caught here together with infinite and negative
    // values. Zero passes, so an event can still stop time on purpose.
    if (!std::isfinite(scale) || scale < 0) {
        VuLogger::LogWarningFormat(kCategory, "[CampaignManager] \"{0}\" without a usable \"{1}\"; the time scale stays {2}",
                                   std::string(EVENT_CHANGE_TIME_SCALE), std::string(PARAM_TIME_SCALE), Engine::Time::timeScale());
        return;
    }
    Engine::Time::SetTimeScale(scale);
}

// Fills the profile's four completion lists directly: no events, no rewards and no statistics,
// unlike a win that goes through RecordMissionWin.
void CampaignManager::DebugForceCompleteEverything() {
    const auto profile = PlayerInfo::Get();
    if (!profile) return;
    for (const auto& [mapId, map] : mapDatas) {
        // A map already listed is skipped with all its contents, so gaps further down in a
        // finished map are not filled. The same holds for listed stories and campaigns below.
        if (!map->isUnlocked() || !map->isVisible || Holds(profile->mapsCompleted, mapId)) continue;
        profile->mapsCompleted.push_back(mapId);
        for (const auto& storyId : map->storyID) {
            const auto* story = GetStoryData(storyId);
            if (!story || Holds(profile->storiesCompleted, storyId)) continue;
            profile->storiesCompleted.push_back(storyId);
            for (const auto& campaignId : story->campaignID) {
                const auto* campaign = GetCampaignData(campaignId);
                if (!campaign || Holds(profile->completedCampaigns, campaignId)) continue;
                profile->completedCampaigns.push_back(campaignId);
                for (const auto& missionId : campaign->missionID) {
                    // Missions can be complete before their campaign is, so each is tested to keep
                    // the list free of repeats.
                    if (!Holds(profile->missionsCompleted, missionId)) profile->missionsCompleted.push_back(missionId);
                }
            }
        }
    }
}

}  // namespace Zeph
