/*
 * Turns a finished combat into a plain record, then applies its consequences to the profile, the
 * statistics, the event listeners and the rewards. FinishedBattle::Of takes the record from the
 * battle, and Settle works from that record, the setup and reward lists prepared by the caller.
 * Settle adds to stored totals and awards rewards with no guard against a second call, so it must
 * run once per battle.
 */
#include "campaign/BattleEnd.h"

#include "campaign/CampaignRewards.h"
#include "cards/ParagonData.h"
#include "cards/ParagonInstance.h"
#include "combat/CombatInstance.h"
#include "combat/PlayerInstance.h"
#include "core/events/VuEvents.h"
#include "profile/PlayerInfo.h"
#include "rules/stats/RaiseStat.h"
#include "rules/stats/VuStatManager.h"

namespace Zeph {

using Hexling::Core::VuEvents;
using Pemble::Core::RaiseStat;

// Leaves duration at its default, so the caller has to set it. The paragon pointers are borrowed
// from the battle and must still be valid when Settle puts them in the event.
FinishedBattle FinishedBattle::Of(const CombatInstance& battle, CombatPhase phase) {
    FinishedBattle finished;
    finished.phase = phase;
    finished.homeParagon = battle.paragon(PlayerTeam::HomeTeam);
    finished.awayParagon = battle.paragon(PlayerTeam::AwayTeam);
    if (finished.homeParagon && finished.homeParagon->paragonData) finished.homeParagonID = finished.homeParagon->paragonData->id;
    if (const auto* home = battle.homeTeam()) finished.teamCardsPlayed = home->teamCardsPlayed();
    // Both sizes are cast to int before subtracting, which keeps the arithmetic signed. With 9
    // cards played and 4 still on the field, 5 are lost.
    if (const auto* away = battle.awayTeam())
        finished.opponentCardsLost = static_cast<int>(away->allCardsPlayed().size()) - static_cast<int>(away->fieldCards().size());
    finished.round = battle.round();
    finished.wasSkipped = battle.isBattleSkipped;
    return finished;
}

const char* FinishedBattle::ReasonOf(CombatPhase phase) {
    switch (phase) {
        case CombatPhase::HomeTeamWon: return "won";
        case CombatPhase::AwayTeamWon: return "lost";
        case CombatPhase::GameTied: return "tied";
        case CombatPhase::NoContest: return "forfeit";
        default: return "unknown";
    }
}

void BattleEnd::Settle(CampaignCombatInfo& setup, const FinishedBattle& battle, const BattleSettlement& settlement,
                       const std::function<void()>& countOwnStatistics) {
    const bool won = battle.won();
    // Paragon proficiency grows with every card played, whatever the outcome.
    if (const auto profile = PlayerInfo::Get(); profile && !battle.homeParagonID.empty()) {
        // Each count is added to the stored value: 120 with 4 cards played becomes 124.
        const std::string& paragon = battle.homeParagonID;
        for (const auto& [team, count] : battle.teamCardsPlayed)
            profile->SetParagonProficiencyExperience(paragon, team, profile->GetParagonProficiencyExperience(paragon, team) + count);
    }

    RaiseStat(won ? "WonCombat" : "LostCombat");
    RaiseStat((won ? "WonCombatWithParagon_" : "LostCombatWithParagon_") + battle.homeParagonID);
    const auto stats = Pemble::Core::VuStatManager::GetOrConstruct();
    if (won) {
        // Just the combined streak grows here, while a result clears all three streaks of the
        // opposite kind.
        stats->IncrementStat("WonStreakCombat", 1);
        for (const char* name : {"LostStreakPVE", "LostStreakPVP", "LostStreakCombat"}) stats->SetStatValue(name, 0);
    } else {
        stats->IncrementStat("LostStreakCombat", 1);
        for (const char* name : {"WonStreakPVE", "WonStreakPVP", "WonStreakCombat"}) stats->SetStatValue(name, 0);
    }
    // Runs after the resets, so what the battle's kind counts is not zeroed by them. An empty
    // function is allowed.
    if (countOwnStatistics) countOwnStatistics();

    // Sent while isInCombat is still unchanged and before any reward is awarded. The rewards
    // parameter is an empty list unless the battle was won; pity is passed as it stands.
    VuEvents::DispatchEventWithNamedParameters(
        EVENT_COMBAT_FINISHED, std::string("combatInfo"), setup, std::string("playerParagon"), battle.homeParagon,
        std::string("opponentParagon"), battle.awayParagon, std::string("reason"), std::string(FinishedBattle::ReasonOf(battle.phase)),
        std::string("totalTurns"), battle.round, std::string("totalDuration"), battle.duration, std::string("rewards"),
        won ? settlement.granted : BattleSettlement::Rewards{}, std::string("wasSkipped"), battle.wasSkipped, std::string("pityRewards"),
        settlement.pity);
    setup.isInCombat = false;

    // Neither loop tests the outcome: the list a reward is in decides its reason. The settlement
    // is const, so the reason goes on a clone.
    for (const auto& granted : settlement.granted) {
        auto reward = granted.Clone();
        reward.SetMetaData("reason", "WonCombat");
        CampaignRewards::Award(reward);
    }
    CampaignRewards::ClearLast();
    for (const auto& pity : settlement.pity) {
        auto reward = pity.Clone();
        reward.SetMetaData("reason", "LostCombat");
        CampaignRewards::Award(reward);
    }
    CampaignRewards::ClearLast();
}

}  // namespace Zeph
