#pragma once
// PvpBattleEnd: the settlement of a finished PvP battle or challenge, what the battle scene's
// end of battle calls. For a win it puts the rewards together once: the league's per-battle
// reward (or the default gold) scaled by the win streak, then the box-shard and leader-shard
// rolls of the PvP reward manager, all through the setup's captured battle-reward bonuses; for
// a loss the gold per opponent card that left the field. Then the end every battle shares
// (BattleEnd::Settle) with the PvP statistics in their place, where the result goes to the
// ranking client once (`PlayerRanking::Calc`): a forfeit (no contest: the player gave up, or a
// skip ran past its time limit) is reported as one, a loss the backend records as it is. The
// campaign's counterpart is CampaignBattle::FinishGame. Main thread only.
#include <vector>

#include "campaign/BattleEnd.h"
#include "campaign/CampaignCombatInfo.h"
#include "cards/CardEnums.h"
#include "persistence/economy/VuReward.h"

namespace Zeph {

struct PVPLeagueData;

class PvpBattleEnd {
public:
    using Rewards = std::vector<Hexling::Core::VuReward>;

    // The rewards of a won PvP battle. The two shard rolls change the profile's pity counter,
    // so a battle asks once.
    static Rewards GetRewards(const CampaignCombatInfo& setup);
    // The gold of a lost PvP battle: one "Soft" reward of `opponentCardsLost` × "defeatVersusGold"
    // through the setup's bonuses; none when the opponent lost no card.
    static Rewards GetPityRewards(const CampaignCombatInfo& setup, int opponentCardsLost);
    // Everything a finished PvP battle changes (see above).
    static BattleSettlement FinishGame(CampaignCombatInfo& setup, const FinishedBattle& battle);

    // The gold multiplier of a win streak: 1 + "pvpGoldIncrement" × the streak capped at
    // "winStreakCap", in single precision; 1 when either tuning value is missing.
    static float StreakMultiplier(int winStreak);
    // The index of the per-battle reward entry the league state selects; none for the default gold.
    static std::optional<std::size_t> ChoosePerBattleEntry(const PVPLeagueData& league);
};

}  // namespace Zeph
