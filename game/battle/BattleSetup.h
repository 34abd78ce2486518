#pragma once
// BattleSetup: the builders of a battle's setup (`CampaignCombatInfo`, the record the campaign
// manager keeps as the current battle) and the rewards of a won battle. The campaign builders
// are the campaign's own (`CampaignBattle`), the reward arithmetic the setup's and the PvP
// ranking's (`PvpBattleEnd`); the PvP builder and the choice between them are here. Every builder stamps the time the setup was built and leaves
// it out of combat. Main thread only.
#include <optional>
#include <vector>

#include "campaign/CampaignBattle.h"
#include "campaign/CampaignCombatInfo.h"
#include "cards/PVPOpponent.h"
#include "persistence/economy/VuReward.h"

namespace Zeph {

class BattleSetup {
public:
    // A PvP battle against another player's record: the player's deck in use and paragon, the
    // record's deck and paragon for the away side with the standard AI, the home side first.
    // The record is checked first (deck size, known cards at levels their tables have, paragon
    // level and skin); a record that fails is logged and gives none.
    static std::optional<CampaignCombatInfo> FromPVP(const Server::PVPOpponent& opponent, bool isChallenge);

    // The rewards of a won battle: for a campaign battle the mission's rewards and, once every
    // mission of its campaign is complete, the campaign's; for PvP the league's per-battle
    // reward and the shard rolls (the rolls move the shard pity counter: ask once per battle).
    static std::vector<Hexling::Core::VuReward> GetRewards(const CampaignCombatInfo& info);
};

}  // namespace Zeph
