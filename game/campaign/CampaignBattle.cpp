#include "campaign/CampaignBattle.h"

#include <algorithm>

#include "campaign/CampaignManager.h"
#include "campaign/CampaignRewards.h"
#include "cards/CharacterManager.h"
#include "cards/DeckInstance.h"
#include "cards/ParagonInstance.h"
#include "core/events/VuEvents.h"
#include "profile/PlayerInfo.h"
#include "rules/stats/RaiseStat.h"
#include "rules/stats/VuStatManager.h"

namespace Zeph {

using Hexling::Core::VuEvents;
using Pemble::Core::RaiseStat;

namespace {

bool Holds(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

int PositionOf(const std::vector<std::string>& list, const std::string& id) {
    const auto it = std::find(list.begin(), list.end(), id);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void DispatchWithId(const char* name, const std::string& id) {
    VuEvents::DispatchEventWithNamedParameters(name, std::string("id"), id);
}

// The player's side of a campaign battle: the mission's predefined deck when it has one (set
// already), else the deck in use (an empty deck without one), and the paragon in use.
void CompletePlayerSide(CampaignCombatInfo& info) {
    const auto profile = PlayerInfo::Get();
    const auto catalogue = CharacterManager::GetAsIs();
    if (!info.playerDeck && profile) {
        if (const auto* deck = profile->GetCurrentDeck()) info.playerDeck = std::make_shared<DeckInstance>(*deck);
    }
    if (!info.playerDeck) info.playerDeck = std::make_shared<DeckInstance>();
    if (catalogue && profile) {
        const std::string paragon = profile->paragonInUse();
        info.playerParagonInstance = std::make_shared<ParagonInstance>(PlayerTeam::HomeTeam, catalogue->GetParagonData(paragon),
                                                                       std::max(1, profile->GetParagonLevel(paragon)),
                                                                       profile->GetParagonEquippedSkinID(paragon));
    }
}

}  // namespace

CampaignCombatInfo CampaignBattle::FromPVE(const MapData* map, const StoryData& story, const CampaignData& campaign,
                                           const MissionData& mission) {
    CampaignCombatInfo info;
    info.map = map;
    info.story = &story;
    info.campaign = &campaign;
    info.mission = &mission;
    info.combatType = CombatType::PVE;
    info.startingTeam = mission.startingTeam;
    info.isReplay = mission.isComplete();
    const auto manager = CampaignManager::Get();
    const auto profile = PlayerInfo::Get();
    const auto catalogue = CharacterManager::GetAsIs();
    if (manager) {
        const int campaignIndex = PositionOf(story.campaignID, campaign.id);
        const int missionIndex = PositionOf(campaign.missionID, mission.id);
        info.opponentDeck = std::make_shared<DeckInstance>(
            manager->ConstructStoryDeckInstance(mission.opponentDeckID, PlayerTeam::AwayTeam, campaignIndex, missionIndex));
        if (const auto* deck = manager->GetStoryDeckData(mission.opponentDeckID)) info.opponentAIType = deck->aiType;
        info.playerDeck = manager->ConstructPredefinedPlayerDeckInstance(mission.playerDeckID, PlayerTeam::HomeTeam);
    }
    CompletePlayerSide(info);
    if (catalogue) {
        info.opponentParagonInstance = std::make_shared<ParagonInstance>(PlayerTeam::AwayTeam, catalogue->GetParagonData(story.paragonID),
                                                                         std::max(1, mission.paragonLevel), 0);
    }
    if (profile) profile->SetLastMissionPlayed(mission.id);
    info.ConstructModifiers();
    return info;
}

CampaignCombatInfo CampaignBattle::FromPVE(const MissionData& mission, const StoryData* story, std::shared_ptr<const ParagonData> opponentParagon,
                                           AIType aiType) {
    CampaignCombatInfo info;
    info.story = story;
    info.mission = &mission;
    info.combatType = CombatType::PVE;
    info.opponentAIType = aiType;
    info.startingTeam = mission.startingTeam;
    info.isReplay = mission.isComplete();
    const auto manager = CampaignManager::Get();
    int missionIndex = 0;
    if (manager && story) {
        for (const auto& campaignID : story->campaignID) {
            const auto* campaign = manager->GetCampaignData(campaignID);
            if (campaign && Holds(campaign->missionID, mission.id)) {
                info.campaign = campaign;
                missionIndex = PositionOf(campaign->missionID, mission.id);
                break;
            }
        }
    }
    if (manager) {
        info.opponentDeck = std::make_shared<DeckInstance>(manager->ConstructStoryDeckInstance(
            mission.opponentDeckID, PlayerTeam::AwayTeam, static_cast<int>(mission.difficulty), missionIndex));
        info.playerDeck = manager->ConstructPredefinedPlayerDeckInstance(mission.playerDeckID, PlayerTeam::HomeTeam);
    }
    CompletePlayerSide(info);
    info.opponentParagonInstance =
        std::make_shared<ParagonInstance>(PlayerTeam::AwayTeam, std::move(opponentParagon), std::max(1, mission.paragonLevel), 0);
    info.ConstructModifiers();
    return info;
}

std::vector<Hexling::Core::VuReward> CampaignBattle::FinishGame(const CampaignCombatInfo& info, CombatPhase finalPhase) {
    std::vector<Hexling::Core::VuReward> granted;
    const auto profile = PlayerInfo::Get();
    const auto manager = CampaignManager::Get();
    const bool won = finalPhase == CombatPhase::HomeTeamWon;
    const auto* mission = info.mission;
    const bool wasComplete = mission && profile && Holds(profile->missionsCompleted, mission->id);

    if (won && mission && profile) {
        if (wasComplete) {
            if (info.story && info.campaign && !info.campaign->missionID.empty()) {
                int& rotation = profile->campaignReplayIndex[info.story->id];
                rotation = (rotation + 1) % static_cast<int>(info.campaign->missionID.size());
            }
            DispatchWithId("replayedMissionCompleted", mission->id);
            DispatchWithId("missionCompletedOrReplayed", mission->id);
        } else {
            profile->missionsCompleted.push_back(mission->id);
            for (const auto& reward : mission->rewards) granted.push_back(reward.Clone());
            info.ModifyRewards(granted);   // the battle-reward bonuses captured at set-up; not the campaign's rewards
            DispatchWithId("missionCompleted", mission->id);
            DispatchWithId("missionCompletedOrReplayed", mission->id);
            if (info.campaign) {
                const auto& missions = info.campaign->missionID;
                const bool campaignDone = std::all_of(missions.begin(), missions.end(),
                                                      [&](const std::string& m) { return Holds(profile->missionsCompleted, m); });
                if (manager && profile->IsContentUnlocked("QuestsPopup", true)) manager->CheckTypeOfStarsInMapCompleted(mission->difficulty);
                if (campaignDone && !Holds(profile->completedCampaigns, info.campaign->id)) {
                    profile->completedCampaigns.push_back(info.campaign->id);
                    granted.insert(granted.end(), info.campaign->rewards.begin(), info.campaign->rewards.end());
                    DispatchWithId("campaignCompleted", info.campaign->id);
                    if (info.story) {
                        const auto& campaigns = info.story->campaignID;
                        const bool storyDone = std::all_of(campaigns.begin(), campaigns.end(),
                                                           [&](const std::string& c) { return Holds(profile->completedCampaigns, c); });
                        if (storyDone && !Holds(profile->storiesCompleted, info.story->id)) {
                            DispatchWithId("storyCompleted", info.story->id);
                            profile->storiesCompleted.push_back(info.story->id);
                            const auto* map = manager ? manager->GetMapWithStoryId(info.story->id) : info.map;
                            if (map) {
                                const bool mapDone = std::all_of(map->storyID.begin(), map->storyID.end(),
                                                                 [&](const std::string& s) { return Holds(profile->storiesCompleted, s); });
                                if (mapDone && !Holds(profile->mapsCompleted, map->id)) {
                                    profile->mapsCompleted.push_back(map->id);
                                    DispatchWithId("mapCompleted", map->id);
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    const std::string paragon = info.playerParagonInstance && info.playerParagonInstance->paragonData ? info.playerParagonInstance->paragonData->id
                                                                                                 : std::string();
    RaiseStat(won ? "WonCombat" : "LostCombat");
    RaiseStat((won ? "WonCombatWithParagon_" : "LostCombatWithParagon_") + paragon);
    RaiseStat(won ? "WonPVE" : "LostPVE");
    RaiseStat(won ? "WonStreakPVE" : "LostStreakPVE");
    RaiseStat((won ? "WonPVEWithParagon_" : "LostPVEWithParagon_") + paragon);

    VuEvents::DispatchEventWithNamedParameters("combatFinished", std::string("rewards"), granted, std::string("wasSkipped"), false);
    for (const auto& reward : granted) {
        auto copy = reward.Clone();
        copy.SetMetaData("reason", "WonCombat");
        CampaignRewards::Award(copy);
    }
    return granted;
}

}  // namespace Zeph
