// A battle driven step by step through the battle's own operations ends as the same battle
// run through by the core: the home side has no AI and plays each of its cards by hand (the
// card its AI would choose, played through the battle's controller or through the side), and
// between the steps modifiers of a kind no rule reads are added to its cards, read and taken
// out again with the modifier group's operations.

#include <gtest/gtest.h>

#include <memory>

#include "bench/combat/replay/BattleReplay.h"
#include "combat/CombatAI.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/battlecore/Battle.h"
#include "combat/battlecore/BattleTables.h"
#include "core/math/Randomizers.h"
#include "tests/combat/ReplayWorldTest.h"

namespace CombatTest {
namespace {

using Hexling::Core::HashedString;
using Pemble::Core::VuModifier;
using Pemble::Core::VuTargetedModifier;

struct Ending {
    Zeph::CombatPhase outcome = Zeph::CombatPhase::Setup;
    int round = 0;
    int homeParagon = 0;
    int awayParagon = 0;
    std::uint64_t events = 0;
    std::uint64_t attacks = 0;
    bool operator==(const Ending&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Ending& e) {
    return out << Zeph::CombatServices::PhaseName(e.outcome) << " round " << e.round << " paragons " << e.homeParagon << "/"
               << e.awayParagon << " events " << e.events << " attacks " << e.attacks;
}

// How the hand-played side puts its card down.
enum class PlayedBy { Controller, Side };

class SteppedBattleTest : public ReplayWorldTest {
protected:
    // The seed's battle run through by the core with both sides' AIs.
    static Ending RunThrough(std::uint64_t seed) {
        const Zeph::CombatInfo info = world->Describe(seed);
        Zeph::BattleCore::BattleTables tables(world->catalogue());
        Zeph::BattleCore::Battle core(tables);
        Hexling::Core::Math::VuSystemRandomizer randomizer(seed);
        core.Start({info.playerParagonInstance.get(), info.playerDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam), true},
                   {info.opponentParagonInstance.get(), info.opponentDeck.get(), CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam), true},
                   randomizer, info.startingTeam);
        const Zeph::CombatPhase outcome = core.RunToOutcome();
        return {outcome, core.round(), core.paragonHealth(Zeph::PlayerTeam::HomeTeam), core.paragonHealth(Zeph::PlayerTeam::AwayTeam),
                core.eventsRun(), core.attacksRun()};
    }

    // The same battle stepped frame by frame with the home side played by hand.
    static Ending Stepped(std::uint64_t seed, PlayedBy playedBy, int& modifiersChecked) {
        const Zeph::CombatInfo info = world->Describe(seed);
        Zeph::CombatInstance battle(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
        Zeph::PlayerInstance& home = *battle.homeTeam();
        Zeph::PlayerInstance& away = *battle.awayTeam();
        home.ai = nullptr;
        away.ai = Zeph::CombatAI::Create(CombatReplay::SeededAI(seed, Zeph::PlayerTeam::AwayTeam));
        const auto choice = Zeph::CombatAI::Create(CombatReplay::SeededAI(seed, Zeph::PlayerTeam::HomeTeam));
        for (int frame = 0; frame < 100000 && !Zeph::CombatInstance::IsOutcome(battle.phase()); ++frame) {
            if (battle.phase() == Zeph::CombatPhase::WaitingForCard && battle.turn() == Zeph::PlayerTeam::HomeTeam &&
                !home.handCards().empty()) {
                ExchangeModifiers(battle, home, modifiersChecked);
                choice->randomizer = &battle.randomizer();
                const Zeph::CombatCardPtr card = choice->PlayCard(home.handCards(), home.fieldCards(), away.fieldCards());
                if (playedBy == PlayedBy::Controller) {
                    EXPECT_TRUE(battle.PlayCardToField(Zeph::PlayerTeam::HomeTeam, card, {}));
                } else {
                    EXPECT_TRUE(home.PlayCardToField(card, {}));
                    battle.SkipTurn();  // the card is down: the turn goes on
                }
            }
            battle.Update(battle.StepToNextWakeUp(0.1f));
        }
        return {battle.phase(),
                battle.round(),
                battle.paragon(Zeph::PlayerTeam::HomeTeam)->health(),
                battle.paragon(Zeph::PlayerTeam::AwayTeam)->health(),
                battle.eventsRun(),
                battle.attacksRun()};
    }

    // On each field card of the side, a modifier of a kind no rule reads added, read, taken out.
    static void ExchangeModifiers(Zeph::CombatInstance& battle, const Zeph::PlayerInstance& side, int& checked) {
        for (const Zeph::CombatCardPtr& card : side.fieldCards()) {
            const double before = battle.GetModifier("clease", card->guid());
            const VuTargetedModifier mark(HashedString("clease"), card->guid(), VuModifier::FromFlat(7));
            battle.AddModifierToGroup(mark);
            EXPECT_EQ(battle.GetModifier("clease", card->guid()), before + 7);
            battle.RemoveModifierFromGroup(mark);
            EXPECT_EQ(battle.GetModifier("clease", card->guid()), before);
            ++checked;
        }
    }
};

TEST_F(SteppedBattleTest, ABattlePlayedByHandThroughTheOperationsEndsAsTheCoreRunsIt) {
    int differing = 0, modifiersChecked = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        const Ending core = RunThrough(seed);
        for (const PlayedBy playedBy : {PlayedBy::Controller, PlayedBy::Side}) {
            const Ending stepped = Stepped(seed, playedBy, modifiersChecked);
            if (stepped == core) continue;
            if (++differing <= 5)
                ADD_FAILURE() << "seed " << seed << (playedBy == PlayedBy::Side ? " (by the side)" : " (by the controller)") << ": core "
                              << core << ", stepped " << stepped;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(modifiersChecked, 100);
}

}  // namespace
}  // namespace CombatTest
