/*
 * Turns a chosen mission into a ready battle setup, and a finished battle into progress, rewards
 * and statistics. The setup is filled from the static records, the profile and the managers, and
 * its last step captures the reward bonuses that the settlement later applies. Settling a win
 * first writes it to the profile's completion lists, then works out the rewards from those same
 * lists, and only then runs the shared end. The class keeps no state of its own: what lasts sits
 * in the profile and in the setup passed in.
 */
#include "campaign/CampaignBattle.h"

#include <algorithm>

#include "campaign/CampaignManager.h"
#include "cards/CharacterManager.h"
#include "cards/DeckInstance.h"
#include "cards/ParagonInstance.h"
#include "core/events/VuEvents.h"
#include "profile/PlayerInfo.h"
#include "rules/stats/RaiseStat.h"

namespace Zeph {

using Hexling::Core::VuEvents;
using Pemble::Core::RaiseStat;

namespace {

bool Holds(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Zero-based place of the id, or -1 when the list lacks it: "b" in {a, b, c} gives 1. A caller
// that needs a usable index has to deal with the -1 itself.
int PositionOf(const std::vector<std::string>& list, const std::string& id) {
    const auto it = std::find(list.begin(), list.end(), id);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void DispatchWithId(const char* name, const std::string& id) {
    VuEvents::DispatchEventWithNamedParameters(name, std::string("id"), id);
}

}  // namespace

// Null when the profile or the catalogue is not there. A stored level below 1 is raised to 1, so a
// paragon without progress still enters at level 1.
std::shared_ptr<ParagonInstance> CampaignBattle::PlayerParagon() {
    const auto profile = PlayerInfo::Get();
    const auto catalogue = CharacterManager::GetAsIs();
    if (!catalogue || !profile) return nullptr;
    const std::string paragon = profile->paragonInUse();
    return std::make_shared<ParagonInstance>(PlayerTeam::HomeTeam, catalogue->GetParagonData(paragon),
                                             std::max(1, profile->GetParagonLevel(paragon)), profile->GetParagonEquippedSkinID(paragon));
}

// The manager answers null for an empty or unknown deck ID, and that null is what leads on to the
// deck in use. That deck is copied, so the battle holds its own instance and not the profile's.
// The result is never null.
std::shared_ptr<DeckInstance> CampaignBattle::PlayerDeckForMission(const MissionData& mission) {
    std::shared_ptr<DeckInstance> deck;
    if (const auto manager = CampaignManager::Get()) deck = manager->ConstructPredefinedPlayerDeckInstance(mission.playerDeckID, PlayerTeam::HomeTeam);
    const auto profile = PlayerInfo::Get();
    if (!deck && profile) {
        if (const auto* inUse = profile->GetCurrentDeck()) deck = std::make_shared<DeckInstance>(*inUse);
    }
    return deck ? deck : std::make_shared<DeckInstance>();
}

const CampaignData* CampaignBattle::GetCampaignForMissionFromStory(const StoryData* story, const MissionData* mission) {
    const auto manager = CampaignManager::Get();
    if (!story || !mission || !manager) return nullptr;
    for (const auto& id : story->campaignID) {
        const auto* campaign = manager->GetCampaignData(id);
        // A campaign ID without a record is passed over, so one gap in the data does not hide the
        // campaigns after it.
        if (campaign && Holds(campaign->missionID, mission->id)) return campaign;
    }
    return nullptr;
}

// A result of 0 can mean the first mission or no campaign at all; a caller that must tell them
// apart has to ask GetCampaignForMissionFromStory.
int CampaignBattle::GetMissionIndexFromStory(const StoryData* story, const MissionData* mission) {
    const auto* campaign = GetCampaignForMissionFromStory(story, mission);
    return campaign ? std::max(0, PositionOf(campaign->missionID, mission->id)) : 0;
}

CampaignCombatInfo CampaignBattle::FromPVE(const MapData* map, const StoryData& story, const CampaignData& campaign,
                                           const MissionData& mission) {
    auto opponentDeck = std::make_shared<DeckInstance>();
    AIType aiType = AIType::Standard;
    if (const auto manager = CampaignManager::Get()) {
        // The story deck is picked by zero-based places: the third mission of the story's second
        // campaign asks for 1 and 2. A record outside its list would ask for -1, hence the rule
        // that the mission belongs to the campaign.
        const int campaignIndex = PositionOf(story.campaignID, campaign.id);
        const int missionIndex = PositionOf(campaign.missionID, mission.id);
        *opponentDeck = manager->ConstructStoryDeckInstance(mission.opponentDeckID, PlayerTeam::AwayTeam, campaignIndex, missionIndex);
        if (const auto* deck = manager->GetStoryDeckData(mission.opponentDeckID)) aiType = deck->aiType;
    }
    return FromPVE(map, story, campaign, mission, std::move(opponentDeck), aiType);
}

CampaignCombatInfo CampaignBattle::FromPVE(const MapData* map, const StoryData& story, const CampaignData& campaign,
                                           const MissionData& mission, std::shared_ptr<DeckInstance> opponentDeck, AIType aiType) {
    CampaignCombatInfo info;
    // The setup keeps plain pointers to the caller's records, so those records must outlive it.
    info.map = map;
    info.story = &story;
    info.campaign = &campaign;
    info.mission = &mission;
    info.combatType = CombatType::PVE;
    info.opponentAIType = aiType;
    info.startingTeam = mission.startingTeam;
    // Read before the battle, while the list shows earlier wins only; once RecordMissionWin has
    // run, a first win would look like a replay too.
    info.isReplay = mission.isComplete();
    info.combatLoadStartTime = Hexling::Core::DateTime::Now();
    info.playerDeck = PlayerDeckForMission(mission);
    info.playerParagonInstance = PlayerParagon();
    info.opponentDeck = opponentDeck ? std::move(opponentDeck) : std::make_shared<DeckInstance>();
    if (const auto catalogue = CharacterManager::GetAsIs()) {
        info.opponentParagonInstance = std::make_shared<ParagonInstance>(PlayerTeam::AwayTeam, catalogue->GetParagonData(story.paragonID),
                                                                         std::max(1, mission.paragonLevel), 0);
    }
    // GetNextSuggestedStoryEntry later starts from this entry, so it is written when the battle is
    // prepared, whether it is then won or lost.
    if (const auto profile = PlayerInfo::Get()) profile->SetLastMissionPlayed(mission.id);
    info.ConstructModifiers();
    return info;
}

// Unlike the other overloads, this one takes the AI from the caller even if the story deck names
// another, and leaves the profile's last played mission as it was.
CampaignCombatInfo CampaignBattle::FromPVE(const MissionData& mission, const StoryData* story, std::shared_ptr<const ParagonData> opponentParagon,
                                           AIType aiType) {
    CampaignCombatInfo info;
    info.story = story;
    info.campaign = GetCampaignForMissionFromStory(story, &mission);
    info.mission = &mission;
    info.combatType = CombatType::PVE;
    info.opponentAIType = aiType;
    info.startingTeam = mission.startingTeam;
    info.isReplay = mission.isComplete();
    info.combatLoadStartTime = Hexling::Core::DateTime::Now();
    info.playerDeck = PlayerDeckForMission(mission);
    info.playerParagonInstance = PlayerParagon();
    info.opponentDeck = std::make_shared<DeckInstance>();
    // The difficulty's number takes the place of the campaign index, which fits stories that list
    // their campaigns in difficulty order: a gold mission has the value 2 and asks for the third
    // campaign's cards.
    if (const auto manager = CampaignManager::Get())
        *info.opponentDeck = manager->ConstructStoryDeckInstance(mission.opponentDeckID, PlayerTeam::AwayTeam, static_cast<int>(mission.difficulty),
                                                                 GetMissionIndexFromStory(story, &mission));
    info.opponentParagonInstance = std::make_shared<ParagonInstance>(PlayerTeam::AwayTeam, std::move(opponentParagon), std::max(1, mission.paragonLevel), 0);
    info.ConstructModifiers();
    return info;
}

// Works outwards from mission to campaign, story and map. Each level is judged by the profile list
// that the level below has just extended, and the first level that is not newly finished ends the
// method with what was earned so far. Without a mission or profile the record stays empty.
CampaignBattle::WinRecord CampaignBattle::RecordMissionWin(const CampaignCombatInfo& info) {
    WinRecord record;
    const auto profile = PlayerInfo::Get();
    const auto manager = CampaignManager::Get();
    const auto* mission = info.mission;
    if (!mission || !profile) return record;
    if (Holds(profile->missionsCompleted, mission->id)) {
        record.wasReplay = true;
        // A campaign without missions has no rotation to advance.
        if (info.story && info.campaign && !info.campaign->missionID.empty()) {
            int& rotation = profile->campaignReplayIndex[info.story->id];
            // With three missions the stored value goes from 1 to 2 and from 2 back to 0, so it
            // stays a valid index into the mission list.
            rotation = (rotation + 1) % static_cast<int>(info.campaign->missionID.size());
        }
        DispatchWithId("replayedMissionCompleted", mission->id);
        DispatchWithId("missionCompletedOrReplayed", mission->id);
        return record;
    }
    // Added before the events go out, so a listener that reads the profile already finds the
    // mission complete, and before the campaign test below, which has to count this win.
    profile->missionsCompleted.push_back(mission->id);
    // Cloned because FinishGame scales these quantities in place, while the static record must
    // keep the authored ones.
    for (const auto& reward : mission->rewards) record.missionRewards.push_back(reward.Clone());
    DispatchWithId("missionCompleted", mission->id);
    DispatchWithId("missionCompletedOrReplayed", mission->id);
    if (!info.campaign) return record;
    const auto& missions = info.campaign->missionID;
    const bool campaignDone = std::all_of(missions.begin(), missions.end(), [&](const std::string& m) { return Holds(profile->missionsCompleted, m); });
    // Stands ahead of the campaign test because this win can be the map's last one of its
    // difficulty while the campaign itself is still open.
    if (manager && profile->IsContentUnlocked("QuestsPopup", true)) manager->CheckTypeOfStarsInMapCompleted(mission->difficulty);
    if (!campaignDone || Holds(profile->completedCampaigns, info.campaign->id)) return record;
    profile->completedCampaigns.push_back(info.campaign->id);
    record.campaignRewards = info.campaign->rewards;
    DispatchWithId("campaignCompleted", info.campaign->id);
    if (!info.story) return record;
    const auto& campaigns = info.story->campaignID;
    const bool storyDone = std::all_of(campaigns.begin(), campaigns.end(), [&](const std::string& c) { return Holds(profile->completedCampaigns, c); });
    if (!storyDone || Holds(profile->storiesCompleted, info.story->id)) return record;
    DispatchWithId("storyCompleted", info.story->id);
    // The manager finds the map by the story, so a setup without a map can still complete one. The
    // setup's own map serves only when there is no manager.
    const auto* map = manager ? manager->GetMapWithStoryId(info.story->id) : info.map;
    profile->storiesCompleted.push_back(info.story->id);
    if (!map) return record;
    const bool mapDone = std::all_of(map->storyID.begin(), map->storyID.end(), [&](const std::string& s) { return Holds(profile->storiesCompleted, s); });
    if (mapDone && !Holds(profile->mapsCompleted, map->id)) {
        profile->mapsCompleted.push_back(map->id);
        DispatchWithId("mapCompleted", map->id);
    }
    return record;
}

// The win is recorded before GetRewards is called, because that method reads the completed
// missions. In a campaign of three with two done, the third win is already listed by then, so the
// campaign's rewards join the granted ones.
BattleSettlement CampaignBattle::FinishGame(CampaignCombatInfo& info, const FinishedBattle& battle) {
    BattleSettlement settlement;
    settlement.won = battle.won();
    if (settlement.won) {
        const auto record = RecordMissionWin(info);
        if (!record.wasReplay && info.mission) {
            // The shown lists keep mission and campaign rewards apart, while the granted list
            // joins them. Each is built from the static records and scaled just once, so both show
            // the same quantities.
            settlement.missionShown = record.missionRewards;
            info.ModifyRewards(settlement.missionShown);
            settlement.campaignShown = record.campaignRewards;
            settlement.granted = info.GetRewards();
        }
    }
    const bool won = settlement.won;
    BattleEnd::Settle(info, battle, settlement, [&] {
        RaiseStat(won ? "WonPVE" : "LostPVE");
        RaiseStat(won ? "WonStreakPVE" : "LostStreakPVE");
        // The paragon's ID ends the statistic's name, which gives each paragon its own win and
        // loss count.
        RaiseStat((won ? "WonPVEWithParagon_" : "LostPVEWithParagon_") + battle.homeParagonID);
    });
    return settlement;
}

}  // namespace Zeph
