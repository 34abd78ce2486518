// What the presentation of a lane attack reads of the cards: the reaction prediction and the
// animation names' side prefixes. (The attack rules are the battle core's, see CoreCardAttackTest.)

#include <gmock/gmock.h>

#include "tests/combat/CombatTestSupport.h"

namespace CombatTest {
namespace {

class CardAttackTest : public CombatFixture {
protected:
    // A home attacker against an away defender in a battle not yet stepped onto the core.
    void Duel(std::shared_ptr<CardData> attacker, std::shared_ptr<CardData> defender) {
        MakeBattle({std::move(attacker)}, {std::move(defender)});
        a = battle->homeTeam()->deckCards().back();
        d = battle->awayTeam()->deckCards().back();
    }
    CombatCardPtr a, d;
};

TEST_F(CardAttackTest, PredictionOfAPlainHitIsOnePair) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 3), MakeCard("def-1", CardTeam::Strays, 10, 1));
    const auto pairs = d->CombatSimulation(*a, *battle);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0], CombatReactionPair(CombatAnimID::ATTACK_CardAhead, CombatAnimID::REACT_Hit, false));
}

TEST_F(CardAttackTest, FixAnimPrefixSwapsSides) {
    EXPECT_EQ(CombatCardInstance::FixAnimPrefix("ME_Hit_ME_", PlayerTeam::AwayTeam), "THEM_Hit_THEM_");
    EXPECT_EQ(CombatCardInstance::FixAnimPrefix("THEM_Hit", PlayerTeam::HomeTeam), "ME_Hit");
    EXPECT_EQ(CombatCardInstance::FixAnimPrefix("Hit", PlayerTeam::AwayTeam), "Hit");
}

}  // namespace
}  // namespace CombatTest
