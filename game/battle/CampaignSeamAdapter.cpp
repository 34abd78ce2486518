/*
 * Translates between the combat record that CampaignManager holds, whose mission, story and map
 * are pointers into campaign data, and the view the main scene gets, which carries their ids. The
 * manager's record stays the one current setup. Reading through combatInfo() first carries the
 * in-combat flag back from the last view, then may replace an empty or used record, then builds a
 * fresh view. Writing through SetCombatInfo() takes the whole record FromPVE kept when the
 * opponent decks match, and otherwise looks the ids up again. Setups are told apart by their
 * opponent deck pointer.
 */
#include "battle/CampaignSeamAdapter.h"

#include <algorithm>

#include "battle/BattleSetup.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignManager.h"
#include "campaign/quests/QuestInstance.h"
#include "campaign/quests/QuestsManager.h"
#include "cards/CharacterManager.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "frontend/mainscene/MainScene.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

namespace {

// Any one of the three is enough, so a battle without a mission still counts as a setup.
bool HasSetup(const CampaignCombatInfo& record) { return record.opponentDeck != nullptr || record.mission != nullptr || record.opponent.has_value(); }

// The mission a finished story is replayed with: its last campaign's mission at the story's rotation.
const MissionData* ReplayMission(const CampaignManager& manager, const StoryData& story) {
    // back() needs a non-empty list, so a story without campaigns ends here.
    if (story.campaignID.empty()) return nullptr;
    const auto* campaign = manager.GetCampaignData(story.campaignID.back());
    if (!campaign || campaign->missionID.empty()) return nullptr;
    const auto profile = PlayerInfo::Get();
    int rotation = 0;
    if (profile) {
        const auto it = profile->campaignReplayIndex.find(story.id);
        if (it != profile->campaignReplayIndex.end()) rotation = it->second;
    }
    const int count = static_cast<int>(campaign->missionID.size());
    // Brings any stored index into 0..count-1, negative ones too: with 3 missions, 7 becomes 1,
    // and -1 becomes -1, then 2. The empty check above keeps count from being zero.
    rotation = ((rotation % count) + count) % count;
    return manager.GetMissionData(campaign->missionID[static_cast<std::size_t>(rotation)]);
}

}  // namespace

CampaignSeamAdapter::CampaignSeamAdapter() {
    m_token = FrontendSeams::campaign().Install(*this);
    Hexling::Core::VuEvents::RegisterEventListener(MainScene::EVENT_MAIN_SCENE_LOADED, *this, [this] { MarkCurrentSetupUsed(); });
}

// The listener's callback captures this, so it must be removed before the object is gone.
CampaignSeamAdapter::~CampaignSeamAdapter() { Hexling::Core::VuEvents::RemoveListener(*this); }

FrontendBattleSetup CampaignSeamAdapter::ViewOf(const CampaignCombatInfo& record) {
    FrontendBattleSetup view;
    view.combat = record;
    if (record.mission) view.missionID = record.mission->id;
    if (record.story) view.storyID = record.story->id;
    if (record.map) {
        // A record without a map falls back to the map that contains its story; if neither is
        // known, mapID stays empty.
        view.mapID = record.map->id;
    } else if (record.story) {
        if (const auto manager = CampaignManager::Get())
            if (const auto* map = manager->GetMapWithStoryId(record.story->id)) view.mapID = map->id;
    }
    view.isChallenge = record.isChallenge;
    view.inCombat = record.isInCombat;
    return view;
}

void CampaignSeamAdapter::MarkCurrentSetupUsed() {
    const auto manager = CampaignManager::Get();
    // A battle still in progress must not be marked, or it would count as used before it is over.
    if (!manager || manager->combatInfo.isInCombat) return;
    m_usedOpponentDeck = manager->combatInfo.opponentDeck;
}

bool CampaignSeamAdapter::IsUsed(const CampaignCombatInfo& record) const {
    // The weak pointer yields null once the deck is gone, so neither a destroyed deck nor a record
    // without a deck matches as used.
    const auto used = m_usedOpponentDeck.lock();
    return used && used == record.opponentDeck;
}

FrontendBattleSetup* CampaignSeamAdapter::combatInfo() {
    const auto manager = CampaignManager::Get();
    if (!manager) return nullptr;
    auto& record = manager->combatInfo;
    // The main scene marks the setup it opens as in combat through the view it was given.
    if (m_viewGiven && m_view.inCombat != m_viewInCombat && record.opponentDeck == m_view.combat.opponentDeck) record.isInCombat = m_view.inCombat;
    // Runs after the flag is carried back, since a record in combat must not be replaced.
    // SetUpNextCampaignBattle assigns into the same record, so the reference sees the new setup
    // below.
    if (!record.isInCombat && (!HasSetup(record) || IsUsed(record))) SetUpNextCampaignBattle();
    // Lowered before the early return, so that a view from an earlier call is not read back when
    // there is no setup now.
    m_viewGiven = false;
    if (!HasSetup(record)) return nullptr;
    m_view = ViewOf(record);
    m_viewGiven = true;
    m_viewInCombat = m_view.inCombat;
    return &m_view;
}

// Takes the suggested story, or else the one with the fewest completed missions, and its current
// mission or else its replay mission. On failure the manager's record is left as it was.
bool CampaignSeamAdapter::SetUpNextCampaignBattle() {
    const auto manager = CampaignManager::Get();
    if (!manager) return false;
    const StoryData* story = manager->GetNextSuggestedStoryEntry();
    if (!story) story = manager->GetStoryWithLeastCompletedMissions(nullptr, std::nullopt);
    if (!story) return false;
    const MissionData* mission = story->GetCurrentMission();
    if (!mission) mission = ReplayMission(*manager, *story);
    const auto place = mission ? manager->FindMissionPlace(mission->id) : std::nullopt;
    if (!place || !place->story || !place->campaign) {
        Hexling::Core::VuLogger::LogWarning("Combat", "[CampaignSeamAdapter] The campaign suggests no mission to play next");
        return false;
    }
    manager->combatInfo = CampaignBattle::FromPVE(place->map, *place->story, *place->campaign, *mission);
    return true;
}

void CampaignSeamAdapter::SetCombatInfo(const FrontendBattleSetup& setup) {
    const auto manager = CampaignManager::Get();
    if (!manager) return;
    // The view has dropped the campaign pointer and other record fields, so the kept record is
    // preferred. It is used up here: a second write of the same view is rebuilt from ids. The
    // in-combat flag comes from the caller, who may have changed it.
    if (m_built && m_built->opponentDeck == setup.combat.opponentDeck) {
        manager->combatInfo = *m_built;
        manager->combatInfo.isInCombat = setup.inCombat;
        m_built.reset();
        return;
    }
    CampaignCombatInfo record;
    // Assigns only the CombatInfo part; the campaign fields are filled in one by one below, with
    // null for an id that is absent.
    static_cast<CombatInfo&>(record) = setup.combat;
    record.mission = setup.missionID ? manager->GetMissionData(*setup.missionID) : nullptr;
    record.story = setup.storyID ? manager->GetStoryData(*setup.storyID) : nullptr;
    record.map = setup.mapID.empty() ? nullptr : manager->GetMapData(setup.mapID);
    record.campaign = CampaignBattle::GetCampaignForMissionFromStory(record.story, record.mission);
    record.isReplay = record.mission && record.mission->isComplete();
    record.isChallenge = setup.isChallenge;
    record.isInCombat = setup.inCombat;
    record.combatLoadStartTime = Hexling::Core::DateTime::Now();
    manager->combatInfo = std::move(record);
}

std::optional<FrontendMission> CampaignSeamAdapter::GetMissionData(const std::string& id) const {
    const auto manager = CampaignManager::Get();
    const auto* mission = manager ? manager->GetMissionData(id) : nullptr;
    if (!mission) return std::nullopt;
    FrontendMission view;
    view.id = mission->id;
    view.energyCost = mission->energyCost;
    // Evaluated now: the view is a snapshot and does not follow later progress.
    view.isComplete = mission->isComplete();
    view.restartSequenceOnReplay = mission->restartSequenceOnReplay;
    return view;
}

std::optional<FrontendStory> CampaignSeamAdapter::GetStoryData(const std::string& id) const {
    const auto manager = CampaignManager::Get();
    const auto* story = manager ? manager->GetStoryData(id) : nullptr;
    if (!story) return std::nullopt;
    return FrontendStory{story->id, story->paragonID};
}

std::optional<FrontendBattleSetup> CampaignSeamAdapter::FromPVE(const FrontendMission& mission, const std::optional<FrontendStory>& story,
                                                                const std::string& opponentParagon) {
    const auto manager = CampaignManager::Get();
    const auto catalogue = CharacterManager::GetAsIs();
    const auto* missionData = manager ? manager->GetMissionData(mission.id) : nullptr;
    const auto* storyData = manager && story ? manager->GetStoryData(story->id) : nullptr;
    if (!missionData || !catalogue) return std::nullopt;
    // Only kept here, not made current; that takes a SetCombatInfo call with the returned view.
    // One record is held at a time, so a later call replaces it. A null story is passed on, while
    // a missing mission has already returned.
    m_built = CampaignBattle::FromPVE(*missionData, storyData, catalogue->GetParagonData(opponentParagon), AIType::Iterative);
    return ViewOf(*m_built);
}

void CampaignSeamAdapter::PresentUnacknowledgedQuestRewards() {
    if (const auto quests = QuestsManager::Get()) quests->PresentUnacknowledgedQuestRewards();
}

bool CampaignSeamAdapter::HasQuestWithNewSubQuests() const {
    const auto quests = QuestsManager::GetAsIs();
    if (!quests) return false;
    const auto instances = quests->allQuestInstances();
    // Null entries are skipped, and an empty list gives false.
    return std::any_of(instances.begin(), instances.end(), [](const auto& quest) { return quest && quest->HasNewSubQuestsAvailable(); });
}

}  // namespace Zeph
