// Lane attacks: forcefield, bulletproof and pierce arithmetic, counter-attack, leech, slime,
// poison, rage, inspire, double attack, silence and the reaction prediction.

#include <gmock/gmock.h>

#include "combat/ModifierKinds.h"
#include "tests/combat/CombatTestSupport.h"

namespace CombatTest {
namespace {

class CardAttackTest : public CombatFixture {
protected:
    // Home attacker in lane 0 against an away defender in lane 0; the home side moves.
    void Duel(std::shared_ptr<CardData> attacker, std::shared_ptr<CardData> defender) {
        MakeBattle({std::move(attacker)}, {std::move(defender)});
        a = Place(*battle->homeTeam());
        d = Place(*battle->awayTeam());
    }
    SkillInstancePtr Effect(CombatCardInstance& target, Skills skill, int intensity, CombatCardInstance* caster = nullptr,
                            bool paragon = false) {
        auto instance = std::make_shared<SpecialSkill>();
        if (paragon)
            instance->Initialize(Skill(skill, intensity), battle->homeTeam()->paragon());
        else
            instance->Initialize(Skill(skill, intensity), caster);
        target.AddSkillsCastedOnMe(instance, *battle);
        return instance;
    }
    void AddMod(const Hexling::Core::HashedString& kind, CombatCardInstance& card, double value) {
        battle->AddModifierToGroup(Pemble::Core::VuTargetedModifier(kind, card.guid(), Pemble::Core::VuModifier::FromFlat(value)));
    }
    CombatCardPtr a, d;
};

struct ShieldCase {
    const char* name;
    int attack;
    int pierce;
    int shield;
    int bulletproof;
    int expectedHealth;
    double expectedShield;
    bool dealt;
};

TEST_F(CardAttackTest, ShieldsAndPierce) {
    const ShieldCase cases[] = {
        {"shield absorbs, goes negative", 5, 0, 3, 0, 8, -2, true},
        {"pierce through a stronger shield", 5, 2, 3, 0, 6, -4, true},
        {"pierce beats the shield", 5, 4, 3, 0, 5, 0, true},
        {"bulletproof minus pierce", 5, 1, 0, 3, 7, 0, true},
        {"bulletproof stops a weak hit", 2, 0, 0, 3, 10, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CardSkill> skills;
        if (c.pierce) skills.push_back(Skill(Skills::Pierce, c.pierce));
        Duel(MakeCard("att-1", CardTeam::KIT, 10, c.attack, 0, skills), MakeCard("def-1", CardTeam::Strays, 10, 1));
        if (c.shield) Effect(*d, Skills::Forcefield, c.shield);
        if (c.bulletproof) AddMod(ModifierKinds::bulletProof, *d, c.bulletproof);
        const ActionInfoPtr followUp = a->AttackCard(*d, *battle);
        EXPECT_EQ(d->health(), c.expectedHealth);
        EXPECT_DOUBLE_EQ(Mod("forceField", *d), c.expectedShield);
        EXPECT_EQ(a->dealtDamageThisRound(), c.dealt);
        EXPECT_FALSE(followUp);
    }
}

TEST_F(CardAttackTest, WeakHitBlockedByBulletproofTriggersNothing) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 2, 0, {Skill(Skills::Rage, 2), Skill(Skills::Poison, 2), Skill(Skills::Leech, 2)}),
         MakeCard("def-1", CardTeam::Strays, 10, 1));
    AddMod(ModifierKinds::bulletProof, *d, 3);
    EXPECT_FALSE(a->AttackCard(*d, *battle));
    EXPECT_EQ(a->attack(), 2);
    EXPECT_FALSE(d->HasSkillOnMe(Skills::Poison));
}

TEST_F(CardAttackTest, CounterAttackComesBeforeLeechInOneChain) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 3, 0, {Skill(Skills::Leech, 3)}),
         MakeCard("def-1", CardTeam::Strays, 10, 1, 0, {Skill(Skills::Counterattack, 2)}));
    a->ApplyDamage(DamageEvent::FromCard(4));  // 6 of 10
    ActionInfoPtr first = a->AttackCard(*d, *battle);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->debugName, "CounterAttackDamage");
    ActionInfoPtr second = first->actionFunc();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->debugName, "SkillLeech");
    EXPECT_EQ(a->health(), 4);
    EXPECT_FALSE(second->actionFunc());
    EXPECT_EQ(a->health(), 7);
}

TEST_F(CardAttackTest, DefendersSlimeLowersTheAttackersAttack) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 5), MakeCard("def-1", CardTeam::Strays, 10, 1, 0, {Skill(Skills::Slime, 2)}));
    a->AttackCard(*d, *battle);
    EXPECT_EQ(a->attack(), 3);
    EXPECT_TRUE(a->HasSkillOnMe(Skills::Slime));
}

TEST_F(CardAttackTest, PoisonLandsOnTheDefenderAndHurtsAtItsTurnsEnd) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 1, 0, {Skill(Skills::Poison, 2)}), MakeCard("def-1", CardTeam::Strays, 10, 1));
    a->AttackCard(*d, *battle);
    EXPECT_EQ(d->health(), 9);
    ASSERT_TRUE(d->HasSkillOnMe(Skills::Poison));
    EXPECT_FALSE(d->TakeDamageOverTime());
    EXPECT_EQ(d->health(), 7);
}

TEST_F(CardAttackTest, StrongerPoisonReplacesWeakerOneNeverAddsUp) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 1), MakeCard("def-1", CardTeam::Strays, 20, 1));
    RecordingCardObserver obs;
    d->RegisterCardObserver(&obs);
    Effect(*d, Skills::Poison, 2, a.get());
    Effect(*d, Skills::Poison, 3, a.get());
    EXPECT_TRUE(obs.Has("stopfx STATUS_Poison 7"));
    d->TakeDamageOverTime();
    EXPECT_EQ(d->health(), 17);
    Effect(*d, Skills::Poison, 2, a.get());  // weaker: added with intensity 0
    d->TakeDamageOverTime();
    EXPECT_EQ(d->health(), 14);
}

TEST_F(CardAttackTest, RageGrowsOnEveryDamagingHit) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 2, 0, {Skill(Skills::Rage, 2)}), MakeCard("def-1", CardTeam::Strays, 20, 1));
    a->AttackCard(*d, *battle);
    EXPECT_EQ(a->attack(), 4);
    a->AttackCard(*d, *battle);
    EXPECT_EQ(a->attack(), 6);
    EXPECT_EQ(d->health(), 20 - 2 - 4);
}

TEST_F(CardAttackTest, InspireGrowsTheAttackOnDamage) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 2), MakeCard("def-1", CardTeam::Strays, 20, 1));
    auto other = std::make_shared<CombatCardInstance>(*std::make_shared<CardInstance>(MakeCard("x-1", CardTeam::KIT, 5, 1),
                                                                                       PlayerTeam::HomeTeam, 0));
    Effect(*a, Skills::Inspire, 1, other.get());
    EXPECT_EQ(a->attack(), 2);
    a->AttackCard(*d, *battle);
    EXPECT_EQ(a->attack(), 3);
}

TEST_F(CardAttackTest, DoubleAttackRecursEveryCooldownTurns) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 1, 0, {Skill(Skills::DoubleAttack, 1, 2)}), MakeCard("def-1", CardTeam::Strays, 20, 1));
    EXPECT_EQ(a->CanCardAttack(*battle), 2);
    EXPECT_EQ(*a->skillCooldown.Find("DoubleAttack"), 2);
    EXPECT_EQ(a->CanCardAttack(*battle), 1);
    *a->skillCooldown.Find("DoubleAttack") = 0;
    EXPECT_EQ(a->CanCardAttack(*battle), 2);
    a->setSummoningSickness(1);
    EXPECT_EQ(a->CanCardAttack(*battle), 0);
}

TEST_F(CardAttackTest, SilencedAttackerIgnoresItsPierce) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 5, 0, {Skill(Skills::Pierce, 4)}), MakeCard("def-1", CardTeam::Strays, 10, 1));
    Effect(*d, Skills::Forcefield, 3);
    AddMod(ModifierKinds::silence, *a, 1);
    a->AttackCard(*d, *battle);
    EXPECT_EQ(d->health(), 8);
}

TEST_F(CardAttackTest, ParagonLeadershipIsUsedUpByTheAttack) {
    Duel(MakeCard("att-1", CardTeam::KIT, 10, 2), MakeCard("def-1", CardTeam::Strays, 20, 1));
    auto lead = std::make_shared<AttackSkill>();
    lead->Initialize(Skill(Skills::Leadership, 2), battle->homeTeam()->paragon());
    a->AddSkillsCastedOnMe(lead, *battle);
    ASSERT_TRUE(a->HasSkillOnMe(Skills::Leadership));
    a->AttackCard(*d, *battle);
    EXPECT_FALSE(a->HasSkillOnMe(Skills::Leadership));
}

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
