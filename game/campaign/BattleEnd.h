#pragma once
// BattleEnd: the settlement of a finished battle. The battle scene calls it once, in the frame
// of the outcome, through the settlement of the battle's kind (`CampaignBattle::FinishGame`
// for a campaign battle, `PvpBattleEnd::FinishGame` for PvP), each of which puts its rewards
// together and then hands them here with its own statistics. In this order:
//   the paragon's proficiency from the home side's cards played (every outcome),
//   the statistics ("WonCombat"/"LostCombat", by paragon, the streaks; then the kind's own),
//   "combatFinished" with the battle's report,
//   the setup out of combat,
//   the grants: a win's rewards with the reason "WonCombat", a loss's with "LostCombat".
// A tie, a forfeit and a skip cut short by its time limit are not won: each counts as a loss.
// Main thread only.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "campaign/CampaignCombatInfo.h"
#include "cards/CardEnums.h"
#include "core/base/TimeSpan.h"
#include "persistence/economy/VuReward.h"

namespace Zeph {

class CombatInstance;
class ParagonInstance;

// What the settlement reads of the finished battle.
struct FinishedBattle {
    CombatPhase phase = CombatPhase::NoContest;
    std::string homeParagonID;                                 // the home paragon's definition id
    std::vector<std::pair<CardTeam, int>> teamCardsPlayed;     // the home side's cards played per team
    int opponentCardsLost = 0;                                 // the away side's cards played minus those on its field
    ParagonInstance* homeParagon = nullptr;                    // reported in "combatFinished"
    ParagonInstance* awayParagon = nullptr;
    int round = 0;
    Hexling::Core::TimeSpan duration;                          // from the battle's start to its end
    bool wasSkipped = false;

    bool won() const { return phase == CombatPhase::HomeTeamWon; }
    // The battle's numbers as the engine holds them at its end.
    static FinishedBattle Of(const CombatInstance& battle, CombatPhase phase);
    // "won", "lost", "tied", "forfeit"; "unknown" for a phase that is no outcome.
    static const char* ReasonOf(CombatPhase phase);
};

// What a settlement granted and what the end of battle shows.
struct BattleSettlement {
    using Rewards = std::vector<Hexling::Core::VuReward>;
    bool won = false;
    Rewards granted;         // a win's rewards
    Rewards missionShown;    // the mission's rewards as a win shows them (PvP: the granted list)
    Rewards campaignShown;   // the rewards of a campaign this win completed
    Rewards pity;            // a lost PvP battle's gold
};

class BattleEnd {
public:
    static constexpr const char* EVENT_COMBAT_FINISHED = "combatFinished";

    // The steps every battle's end shares (see above), with the settlement's rewards;
    // `countOwnStatistics` counts the statistics of the battle's kind in their place.
    static void Settle(CampaignCombatInfo& setup, const FinishedBattle& battle, const BattleSettlement& settlement,
                       const std::function<void()>& countOwnStatistics);
};

}  // namespace Zeph
