/*
 * Works out what a finished PvP battle pays and passes it to the settlement shared with other
 * battles. FinishGame computes the win or pity rewards before it calls BattleEnd::Settle, while
 * the ranking report and the statistics go into a callback that Settle receives. Tuning values are
 * looked up anew for each battle, and a missing one leads to a multiplier of 1, zero default gold
 * or no pity gold instead of an error.
 */
#include "pvp/PvpBattleEnd.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "cards/ParagonData.h"
#include "cards/ParagonInstance.h"
#include "core/base/VuLogger.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/rewards/PvpRewardManager.h"
#include "rules/stats/RaiseStat.h"
#include "rules/stats/VuStatManager.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::VuReward;
using Pemble::Core::RaiseStat;

namespace {

std::optional<float> Tuning(const char* key) {
    const auto table = Pemble::Core::VuStaticVariables::instance();
    float value = 0.0f;
    // A non-finite number counts as missing, so callers apply their own fallback and no NaN from
    // the table enters a reward quantity.
    if (!table || !table->TryGetFloat(key, value, 0.0f) || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

float PvpBattleEnd::StreakMultiplier(int winStreak) {
    const auto table = Pemble::Core::VuStaticVariables::instance();
    std::int32_t cap = 0;
    const auto increment = Tuning("pvpGoldIncrement");
    if (!table || !table->TryGetInt("winStreakCap", cap, 0) || !increment) return 1.0f;
    // A negative cap becomes 0, because std::clamp is undefined when its upper bound lies below
    // the lower. With an increment of 0.1 and a cap of 5, a streak of 8 counts as 5 and gives 1.5.
    const int streak = std::clamp(winStreak, 0, std::max(cap, 0));
    return 1.0f + *increment * static_cast<float>(streak);
}

std::optional<std::size_t> PvpBattleEnd::ChoosePerBattleEntry(const PVPLeagueData& league) {
    const auto& table = league.perBattleRewards;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // A league without stage sizes has no last stage to have filled.
        if (i + 1 == table.size() && !league.winsPerStage.empty() && league.wins >= league.winsPerStage.back()) return i;
        // The first threshold that reaches the league ends the previous entry's range. With
        // thresholds 0, 3 and 6, league 2 stops at index 1 and gets entry 0, while league 0 stops
        // at index 0 and gets none.
        if (league.league <= table[i].after) return i == 0 ? std::nullopt : std::optional<std::size_t>(i - 1);
    }
    return std::nullopt;
}

PvpBattleEnd::Rewards PvpBattleEnd::GetRewards(const CampaignCombatInfo& setup) {
    Rewards rewards;
    auto& ranking = PlayerRanking::Get();
    const float multiplier = StreakMultiplier(ranking.GetWinStreak());
    const auto entry = ChoosePerBattleEntry(ranking.leagueInfo);
    if (entry && !ranking.leagueInfo.perBattleRewards[*entry].reward.empty()) {
        // Scales a clone, since the league's own entry is read again for the next win.
        VuReward first = ranking.leagueInfo.perBattleRewards[*entry].reward.front().Clone();
        first.SetQuantity(first.Quantity() * multiplier);
        rewards.push_back(std::move(first));
    } else {
        VuReward gold("Currency", "Soft", "0");
        gold.SetQuantity(Tuning("pvpGoldDefault").value_or(0.0f) * multiplier);
        rewards.push_back(std::move(gold));
    }
    if (const auto drops = PvpRewardManager::Get()) {
        // Shards join after the scaling, so the streak multiplies only the first reward;
        // ModifyRewards then sees the whole list.
        for (auto& shard : drops->RandomBoxShard()) rewards.push_back(std::move(shard));
        for (auto& shard : drops->GetRandomLeaderShard()) rewards.push_back(std::move(shard));
    } else {
        Hexling::Core::VuLogger::LogWarning("PVP", "[PvpBattleEnd] No PvP reward manager rolls the shard drops of this win");
    }
    setup.ModifyRewards(rewards);
    return rewards;
}

PvpBattleEnd::Rewards PvpBattleEnd::GetPityRewards(const CampaignCombatInfo& setup, int opponentCardsLost) {
    if (opponentCardsLost < 1) return {};
    const auto table = Pemble::Core::VuStaticVariables::instance();
    std::int32_t perCard = 0;
    if (!table || !table->TryGetInt("defeatVersusGold", perCard, 0) || perCard <= 0) return {};
    Rewards rewards{VuReward("Currency", "Soft", "0")};
    // The cast comes before the multiplication, so a large product cannot overflow an int; 3 cards
    // at 50 give 150.
    rewards.front().SetQuantity(static_cast<double>(opponentCardsLost) * perCard);
    setup.ModifyRewards(rewards);
    return rewards;
}

BattleSettlement PvpBattleEnd::FinishGame(CampaignCombatInfo& setup, const FinishedBattle& battle) {
    BattleSettlement settlement;
    settlement.won = battle.won();
    if (settlement.won) {
        settlement.granted = GetRewards(setup);
        settlement.missionShown = settlement.granted;
    } else {
        settlement.pity = GetPityRewards(setup, battle.opponentCardsLost);
    }
    const bool won = settlement.won;
    const bool forfeit = battle.phase == CombatPhase::NoContest;
    BattleEnd::Settle(setup, battle, settlement, [&] {
        auto& ranking = PlayerRanking::Get();
        // Read before Calc, so the statistic below builds on the streak from before this battle: 4
        // is stored as 5 after a win.
        const int streakBefore = ranking.GetWinStreak();
        ranking.Calc(won, setup.opponent ? setup.opponent->playFabID : std::string(), setup.isChallenge, forfeit);
        RaiseStat(won ? "WonPVP" : "LostPVP");
        if (won) Pemble::Core::VuStatManager::GetOrConstruct()->SetStatValue("WonStreakPVP", streakBefore + 1.0);
        else RaiseStat("LostStreakPVP");
        // The parentheses are needed: + binds tighter than ?:, so without them only the loss name
        // would get the paragon ID.
        RaiseStat((won ? "WonPVPWithParagon_" : "LostPVPWithParagon_") + battle.homeParagonID);
    });
    return settlement;
}

}  // namespace Zeph
