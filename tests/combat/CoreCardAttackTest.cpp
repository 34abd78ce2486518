// Lane attacks in the battle core: forcefield, bulletproof and pierce arithmetic,
// counter-attack, leech, slime, poison, rage, inspire, double attack, silence, a paragon's
// leadership and an empty lane, on hand-made cards placed straight on the fields.

#include <gtest/gtest.h>

#include "tests/combat/BattleCoreFixture.h"

namespace CombatTest {
namespace {

using Zeph::BattleCore::Kind;
using Zeph::BattleCore::Ref;

// Each Duel starts the core again and renews a and d, so a test may call it in a loop and begin
// every case with unhurt cards.
class CoreCardAttackTest : public BattleCoreFixture<> {
protected:
    // Home attacker in lane 0 against an away defender in lane 0; the home side moves.
    void Duel(std::shared_ptr<CardData> attacker, std::shared_ptr<CardData> defender) {
        std::vector<std::shared_ptr<CardData>> home{std::move(attacker)}, away;
        if (defender) away.push_back(std::move(defender));
        StartCore(home, away, {.sink = SinkAtStart::NotTold});
        a = access->Place(0);
        // Without a defender d is kNoRef, and D() must not be called.
        d = away.empty() ? Zeph::BattleCore::kNoRef : access->Place(1);
    }
    const Zeph::BattleCore::CardState& A() const { return core->card(a); }
    const Zeph::BattleCore::CardState& D() const { return core->card(d); }

    Ref a = Zeph::BattleCore::kNoRef, d = Zeph::BattleCore::kNoRef;
};

// Pierce comes off the shield first, and the hit then uses up what is left. With attack 5, pierce
// 2 and shield 3, a shield of 1 remains: 4 damage gets through (10 to 6) and the strength ends at
// 1 - 5 = -4. Pierce 4 exceeds the shield, so the strength ends at 0 and all 5 damage lands.
TEST_F(CoreCardAttackTest, ShieldsAndPierce) {
    struct Case {
        const char* name;
        int attack, pierce, shield, bulletproof, expectedHealth;
        double expectedShield;
        bool dealt;
    } cases[] = {
        {"shield absorbs, goes negative", 5, 0, 3, 0, 8, -2, true},
        {"pierce through a stronger shield", 5, 2, 3, 0, 6, -4, true},
        {"pierce beats the shield", 5, 4, 3, 0, 5, 0, true},
        {"bulletproof minus pierce", 5, 1, 0, 3, 7, 0, true},
        {"bulletproof stops a weak hit", 2, 0, 0, 3, 10, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CardSkill> skills;
        // A zero in the table leaves the skill or the protection out altogether, instead of adding
        // one of strength 0.
        if (c.pierce) skills.push_back(Skill(Skills::Pierce, c.pierce));
        Duel(MakeCard("att-1", CardTeam::KIT, 10, c.attack, 0, skills), MakeCard("def-1", CardTeam::Strays, 10, 1));
        if (c.shield) access->Effect(d, Skills::Forcefield, c.shield);
        // Bulletproof also loses the pierce: 3 - 1 = 2 is taken from the attack of 5, leaving 3
        // damage and a health of 7. Against an attack of 2 the full 3 leaves no damage, and
        // dealtDamageThisRound stays false.
        if (c.bulletproof) access->AddStrength(Kind::bulletProof, d, c.bulletproof);
        // Neither card has a counter-attack or leech, so nothing may be left waiting after the
        // hit.
        EXPECT_EQ(access->FollowUpsOfAttack(a, d), 0);
        EXPECT_EQ(D().health, c.expectedHealth);
        EXPECT_DOUBLE_EQ(core->Strength(Kind::forceField, d), c.expectedShield);
        EXPECT_EQ(A().dealtDamageThisRound, c.dealt);
    }
}

TEST_F(CoreCardAttackTest, WeakHitBlockedByBulletproofTriggersNothing) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 2, 0, {Skill(Skills::Rage, 2), Skill(Skills::Poison, 2), Skill(Skills::Leech, 2)}),
         MakeCard("def-1", CardTeam::Strays, 10, 1));
    access->AddStrength(Kind::bulletProof, d, 3);
    // One blocked hit tests three skills: a leech would show here as a follow-up, rage would raise
    // the attack from 2 to 4, and poison would leave an effect on the defender.
    EXPECT_EQ(access->FollowUpsOfAttack(a, d), 0);
    EXPECT_EQ(A().attack, 2);
    EXPECT_FALSE(access->HasEffect(d, Skills::Poison));
}

TEST_F(CoreCardAttackTest, CounterAttackIgnoresShieldsAndNeedsALiveUnfrozenDefender) {
    struct Case {
        const char* name;
        int defenderHealth;
        bool frozen;
        int expectedAttackerHealth;
    } cases[] = {{"survivor counters", 10, false, 8}, {"killed defender does not", 3, false, 10}, {"frozen defender does not", 10, true, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The attack of 3 is exactly enough to kill the defender in the case with health 3, while
        // the others survive it.
        Duel(MakeCard("att-1", CardTeam::KIT, 10, 3),
             MakeCard("def-1", CardTeam::Strays, c.defenderHealth, 1, 0, {Skill(Skills::Counterattack, 2)}));
        // A shield of 5 would swallow the counter of 2 if it counted. The expected 8 = 10 - 2
        // shows that the counter passes it by.
        access->Effect(a, Skills::Forcefield, 5);
        if (c.frozen) access->AddStrength(Kind::icebeam, d, 1);
        access->RunCombat();
        EXPECT_EQ(A().health, c.expectedAttackerHealth);
    }
}

TEST_F(CoreCardAttackTest, CounterAttackComesBeforeLeechInOneChain) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 3, 0, {Skill(Skills::Leech, 3)}),
         MakeCard("def-1", CardTeam::Strays, 10, 1, 0, {Skill(Skills::Counterattack, 2)}));
    access->Damage(a, 4);  // 6 of 10
    // The attack only queues its follow-ups and returns their number; each PerformFollowUp then
    // carries out one and returns false when none is left.
    ASSERT_EQ(access->FollowUpsOfAttack(a, d), 2);
    ASSERT_TRUE(core->NextFollowUp());
    EXPECT_EQ(core->NextFollowUp()->kind, Zeph::BattleCore::FollowUp::Kind::Counterattack);
    EXPECT_TRUE(access->PerformFollowUp());
    // The health has to be checked between the two steps. The counter gives 6 - 2 = 4 and the
    // leech 4 + 3 = 7, but the opposite order would also end at 7.
    EXPECT_EQ(A().health, 4);
    ASSERT_TRUE(core->NextFollowUp());
    EXPECT_EQ(core->NextFollowUp()->kind, Zeph::BattleCore::FollowUp::Kind::Leech);
    EXPECT_TRUE(access->PerformFollowUp());
    EXPECT_EQ(A().health, 7);
    EXPECT_FALSE(access->PerformFollowUp());
}

TEST_F(CoreCardAttackTest, LeechHealsAfterTheHit) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 3, 0, {Skill(Skills::Leech, 3)}), MakeCard("def-1", CardTeam::Strays, 10, 1));
    // The wound leaves room for the heal: 5 + 3 = 8, still below the starting 10.
    access->Damage(a, 5);
    access->RunCombat();
    EXPECT_EQ(D().health, 7);
    EXPECT_EQ(A().health, 8);
}

TEST_F(CoreCardAttackTest, DefendersSlimeLowersTheAttackersAttack) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 5), MakeCard("def-1", CardTeam::Strays, 10, 1, 0, {Skill(Skills::Slime, 2)}));
    access->Attack(a, d);
    // The slime is the defender's skill but becomes an effect on the attacker, taking 2 from its
    // attack of 5.
    EXPECT_EQ(A().attack, 3);
    EXPECT_TRUE(access->HasEffect(a, Skills::Slime));
}

TEST_F(CoreCardAttackTest, PoisonLandsOnTheDefenderAndHurtsAtItsTurnsEnd) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 1, 0, {Skill(Skills::Poison, 2)}), MakeCard("def-1", CardTeam::Strays, 10, 1));
    access->Attack(a, d);
    // The hit itself takes only the attack of 1. The poison's 2 waits for TakeDamageOverTime,
    // which brings 9 down to 7.
    EXPECT_EQ(D().health, 9);
    ASSERT_TRUE(access->HasEffect(d, Skills::Poison));
    EXPECT_FALSE(access->TakeDamageOverTime(d));
    EXPECT_EQ(D().health, 7);
}

TEST_F(CoreCardAttackTest, StrongerPoisonReplacesWeakerOneNeverAddsUp) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 1), MakeCard("def-1", CardTeam::Strays, 20, 1));
    access->Effect(d, Skills::Poison, 2, a);
    access->Effect(d, Skills::Poison, 3, a);
    access->TakeDamageOverTime(d);
    // Only the stronger poison counts: 20 - 3 = 17, where a sum of both would give 15. After the
    // weaker one is added the next tick still takes 3, from 17 to 14.
    EXPECT_EQ(D().health, 17);
    access->Effect(d, Skills::Poison, 2, a);  // weaker: added with intensity 0
    access->TakeDamageOverTime(d);
    EXPECT_EQ(D().health, 14);
}

TEST_F(CoreCardAttackTest, RageGrowsOnEveryDamagingHit) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 2, 0, {Skill(Skills::Rage, 2)}), MakeCard("def-1", CardTeam::Strays, 20, 1));
    access->Attack(a, d);
    // Rage is added after the damage of the same hit, so the first hit deals 2 and the second 4,
    // while the attack climbs from 2 through 4 to 6.
    EXPECT_EQ(A().attack, 4);
    access->Attack(a, d);
    EXPECT_EQ(A().attack, 6);
    EXPECT_EQ(D().health, 20 - 2 - 4);
}

TEST_F(CoreCardAttackTest, InspireGrowsTheAttackOnDamage) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 2), MakeCard("def-1", CardTeam::Strays, 20, 1));
    access->Effect(a, Skills::Inspire, 1, d);  // any other card as the caster
    // Receiving the effect changes nothing yet; the attack grows by 1 only once the card deals
    // damage.
    EXPECT_EQ(A().attack, 2);
    access->Attack(a, d);
    EXPECT_EQ(A().attack, 3);
}

TEST_F(CoreCardAttackTest, DoubleAttackRecursEveryCooldownTurns) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 1, 0, {Skill(Skills::DoubleAttack, 1, 2)}), MakeCard("def-1", CardTeam::Strays, 20, 1));
    // The result is the number of attacks the card may make. The call is no plain query: granting
    // the double attack also starts its cooldown, so the same question asked again gives 1.
    EXPECT_EQ(access->CanCardAttack(a), 2);
    EXPECT_EQ(A().doubleAttackCooldown, 2);
    EXPECT_EQ(access->CanCardAttack(a), 1);
    // Clearing the cooldown by hand stands for the turns that would run it down.
    access->Card(a).doubleAttackCooldown = 0;
    EXPECT_EQ(access->CanCardAttack(a), 2);
    // Sickness takes precedence over the double attack and leaves no attack at all.
    access->Card(a).sickness = 1;
    EXPECT_EQ(access->CanCardAttack(a), 0);
}

TEST_F(CoreCardAttackTest, DoubleAttackWhoseFirstHitKillsTurnsOnTheParagon) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 5, 0, {Skill(Skills::DoubleAttack, 1, 2)}), MakeCard("def-1", CardTeam::Strays, 4, 1));
    const int before = core->paragonHealth(PlayerTeam::AwayTeam);
    access->RunCombat();
    EXPECT_EQ(D().health, 0);
    // The second hit lands on the paragon with its full 5. The surplus of the first, 5 against a
    // health of 4, is not carried over, and the dead card's health stays at 0.
    EXPECT_EQ(core->paragonHealth(PlayerTeam::AwayTeam), before - 5);
}

TEST_F(CoreCardAttackTest, SilencedAttackerIgnoresItsPierce) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 5, 0, {Skill(Skills::Pierce, 4)}), MakeCard("def-1", CardTeam::Strays, 10, 1));
    access->Effect(d, Skills::Forcefield, 3);
    access->AddStrength(Kind::silence, a, 1);
    access->Attack(a, d);
    // The shield counts in full: 5 - 3 = 2 damage. Had the pierce of 4 worked, all 5 would have
    // landed and left a health of 5.
    EXPECT_EQ(D().health, 8);
}

TEST_F(CoreCardAttackTest, ParagonLeadershipIsUsedUpByTheAttack) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 2), MakeCard("def-1", CardTeam::Strays, 20, 1));
    access->Effect(a, Skills::Leadership, 2, Zeph::BattleCore::kParagonRef, Zeph::BattleCore::CastClass::Attack);
    // Shows that the effect was there before the attack; otherwise the check after it would pass
    // without anything having been used up.
    ASSERT_TRUE(access->HasEffect(a, Skills::Leadership));
    access->Attack(a, d);
    EXPECT_FALSE(access->HasEffect(a, Skills::Leadership));
}

TEST_F(CoreCardAttackTest, LeadershipOfACardStaysThroughItsAttacks) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 2), MakeCard("def-1", CardTeam::Strays, 20, 1));
    access->Effect(a, Skills::Leadership, 2, d, Zeph::BattleCore::CastClass::Attack);
    access->Attack(a, d);
    access->Attack(a, d);
    EXPECT_TRUE(access->HasEffect(a, Skills::Leadership));
    // Exactly one effect: the two attacks neither used the leadership up nor added to it.
    EXPECT_EQ(access->Card(a).effects.size(), 1u);
}

TEST_F(CoreCardAttackTest, EmptyLaneAttacksTheParagon) {
    // The null defender leaves the away list empty, so nobody stands in lane 0.
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 4), nullptr);
    const int before = core->paragonHealth(PlayerTeam::AwayTeam);
    access->RunCombat();
    EXPECT_EQ(core->paragonHealth(PlayerTeam::AwayTeam), before - 4);
}

TEST_F(CoreCardAttackTest, DeadAttackerIsCancelledAndDeadDefenderTurnsIntoAParagonAttack) {
    // The attack is made, then a card dies before it is validated (as when a watched event
    // waits for its animations): a dead attacker does nothing, a dead defender's place is
    // taken by its paragon.
    for (const bool attackerDies : {true, false}) {
        Duel(MakeCard("att-1", CardTeam::KIT, 10, 3), MakeCard("def-1", CardTeam::Strays, 10, 1));
        const int before = core->paragonHealth(PlayerTeam::AwayTeam);
        access->SetPhase(CombatPhase::Combat);
        // NextPhaseEvent makes the event and leaves it pending, which gives the test a gap to kill
        // a card in before ValidateEvent and PerformEvent.
        core->BeginPhaseStream();
        ASSERT_TRUE(core->NextPhaseEvent());
        ASSERT_EQ(core->event().action, Zeph::BattleCore::Action::Attack);
        // 10 is the full health of either card, so this kills the chosen one.
        access->Damage(attackerDies ? a : d, 10);
        core->ValidateEvent();
        core->PerformEvent();
        if (attackerDies) {
            EXPECT_EQ(core->event().action, Zeph::BattleCore::Action::None);
            // The cancelled attack may neither hit the card it was made for nor pass on to the
            // paragon.
            EXPECT_EQ(D().health, 10);
            EXPECT_EQ(core->paragonHealth(PlayerTeam::AwayTeam), before);
        } else {
            EXPECT_EQ(core->event().action, Zeph::BattleCore::Action::ParagonAttack);
            EXPECT_EQ(core->paragonHealth(PlayerTeam::AwayTeam), before - 3);
        }
    }
}

TEST_F(CoreCardAttackTest, APhaseRunThroughResolvesItsAttacksAsOneSteppedEventAtATime) {
    // A phase running through runs each attack where the walk makes it; stepped, each attack is
    // validated and performed after it is made. Both must leave the same battle, whichever card
    // has fallen before its lane's turn.
    struct Case {
        const char* name;
        bool attackerDead, defenderDead, noDefender;
        // The paragon loses the attacker's 3 only when a living attacker finds no living defender;
        // in the other cases it loses nothing.
        int paragonLoss;
    } cases[] = {
        {"both alive", false, false, false, 0},
        {"fallen attacker", true, false, false, 0},
        {"fallen defender", false, true, false, 3},
        {"both fallen", true, true, false, 0},
        {"empty lane", false, false, true, 3},
        {"fallen attacker, empty lane", true, false, true, 0},
    };
    struct Result {
        int attackerHealth, defenderHealth, paragonHealth;
        std::uint64_t events, attacks;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Index 0 holds the phase run through and index 1 the stepped one.
        Result results[2]{};
        for (const bool stepped : {false, true}) {
            Duel(MakeCard("att-1", CardTeam::KIT, 10, 3, 0, {Skill(Skills::Leech, 2)}),
                 c.noDefender ? nullptr : MakeCard("def-1", CardTeam::Strays, 10, 2, 0, {Skill(Skills::Counterattack, 1)}));
            if (c.attackerDead) access->Damage(a, 10);
            if (c.defenderDead && !c.noDefender) access->Damage(d, 10);
            // The counters are compared as differences from here, so whatever they held before the
            // phase does not matter.
            const std::uint64_t events = core->eventsRun(), attacks = core->attacksRun();
            const int paragonBefore = core->paragonHealth(PlayerTeam::AwayTeam);
            if (stepped) {
                access->SetPhase(CombatPhase::Combat);
                core->BeginPhaseStream();
                while (core->NextPhaseEvent()) core->RunEvent();
                // Closes the stepped phase, after which the core has to stand in AfterCombat just
                // as it does after RunCombat.
                core->FinishPhaseStream();
            } else {
                access->RunCombat();
            }
            EXPECT_EQ(core->phase(), CombatPhase::AfterCombat);
            EXPECT_EQ(paragonBefore - core->paragonHealth(PlayerTeam::AwayTeam), c.paragonLoss);
            // An empty lane has no defender state to read, so both runs record 0 for it.
            results[stepped ? 1 : 0] = {A().health, c.noDefender ? 0 : D().health, core->paragonHealth(PlayerTeam::AwayTeam),
                                        core->eventsRun() - events, core->attacksRun() - attacks};
        }
        EXPECT_EQ(results[0].attackerHealth, results[1].attackerHealth);
        EXPECT_EQ(results[0].defenderHealth, results[1].defenderHealth);
        EXPECT_EQ(results[0].paragonHealth, results[1].paragonHealth);
        EXPECT_EQ(results[0].events, results[1].events);
        EXPECT_EQ(results[0].attacks, results[1].attacks);
        EXPECT_EQ(results[0].attacks, 1u);  // a fallen attacker's attack is made and counted, then does nothing
    }
}

}  // namespace
}  // namespace CombatTest
