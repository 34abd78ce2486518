#pragma once
// CampaignBattle: the campaign's side of one campaign battle: building its setup from a
// mission (the opponent's story deck and paragon, the player's deck and paragon) and, when
// the battle has ended, the bookkeeping of a win (progress lists, their events, the map
// difficulty statistics, the battle statistics, "combatFinished") and the grant of the
// mission's and a completed campaign's rewards. The battle scene calls both; headless runs
// and tests call them around a plain CombatInstance. Main thread only.
#include <memory>

#include "campaign/CampaignCombatInfo.h"
#include "cards/CardEnums.h"
#include "persistence/economy/VuReward.h"

namespace Zeph {

class ParagonData;

class CampaignBattle {
public:
    // The setup of a campaign battle for the mission, with the battle-reward bonuses running
    // now captured; the mission must belong to the campaign.
    static CampaignCombatInfo FromPVE(const MapData* map, const StoryData& story, const CampaignData& campaign,
                                      const MissionData& mission);
    // The setup of a battle entered from outside the campaign screens (the start-up's bypass
    // mission): no map, the campaign of the story that lists the mission, the opponent's story
    // deck picked by the mission's difficulty and place, and the given opponent paragon at the
    // mission's level. The story may be none.
    static CampaignCombatInfo FromPVE(const MissionData& mission, const StoryData* story, std::shared_ptr<const ParagonData> opponentParagon,
                                      AIType aiType);
    // Everything a finished campaign battle changes; returns the rewards granted (empty unless
    // the battle was the first win of its mission): the mission's scaled by the setup's
    // captured battle-reward bonuses, a completed campaign's as they are.
    static std::vector<Hexling::Core::VuReward> FinishGame(const CampaignCombatInfo& info, CombatPhase finalPhase);
};

}  // namespace Zeph
