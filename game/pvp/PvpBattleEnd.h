#pragma once
// PvpBattleEnd: the model's side of a finished PvP battle or challenge, what the battle
// scene's end of battle calls (headless runs and tests call it around a plain CombatInstance).
// For a win it puts the rewards together once: the league's per-battle reward (or the default
// gold) scaled by the win streak, then the box-shard and leader-shard rolls of the PvP reward
// manager, all through the setup's captured battle-reward bonuses; for a loss the gold per
// opponent card that left the field. Then, in the battle end's order, it counts the battle
// statistics and reports the result to the ranking client once (`PlayerRanking::Calc`),
// dispatches "combatFinished" and grants. The campaign's counterpart is
// CampaignBattle::FinishGame. Main thread only.
#include <vector>

#include "campaign/CampaignCombatInfo.h"
#include "cards/CardEnums.h"
#include "persistence/economy/VuReward.h"

namespace Zeph {

struct PVPLeagueData;

class PvpBattleEnd {
public:
    using Rewards = std::vector<Hexling::Core::VuReward>;

    struct Outcome {
        bool won = false;
        Rewards rewards;       // granted for a win, with the reason "WonCombat"
        Rewards pityRewards;   // granted for a loss, with the reason "LostCombat"
    };

    // The rewards of a won PvP battle. The two shard rolls change the profile's pity counter,
    // so a battle asks once.
    static Rewards GetRewards(const CampaignCombatInfo& setup);
    // The gold of a lost PvP battle: one "Soft" reward of `opponentCardsLost` × "defeatVersusGold"
    // through the setup's bonuses; none when the opponent lost no card.
    static Rewards GetPityRewards(const CampaignCombatInfo& setup, int opponentCardsLost);
    // Everything a finished PvP battle changes (see above); `opponentCardsLost` is the away
    // side's cards played minus those still on its field.
    static Outcome FinishGame(const CampaignCombatInfo& setup, CombatPhase finalPhase, int opponentCardsLost);

    // The gold multiplier of a win streak: 1 + "pvpGoldIncrement" × the streak capped at
    // "winStreakCap", in single precision; 1 when either tuning value is missing.
    static float StreakMultiplier(int winStreak);
    // The index of the per-battle reward entry the league state selects; none for the default gold.
    static std::optional<std::size_t> ChoosePerBattleEntry(const PVPLeagueData& league);
};

}  // namespace Zeph
