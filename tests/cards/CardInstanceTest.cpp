// Owned cards: identity on every creation and copy, battle bonuses of the card team while a
// battle is live, skill queries and the upgrade and fusion tests.

#include <gtest/gtest.h>

#include <cctype>

#include "cards/CardInstance.h"
#include "cards/CardModelSeams.h"
#include "tests/cards/CardTestSupport.h"

using namespace Zeph;
using CardTest::Card;
using CardTest::Skill;

namespace {

// Checks an owned card against a small catalogue and two fakes that stand in for the running
// battle and the bonus manager. The fixture writes and loads three definitions, then installs both
// fakes into the model's seams, so a test steers a card just by changing the fakes' fields. Cards
// look at those seams when they are queried, not when they are built, which is why one card can be
// asked before and after a change. The remaining tests leave the fakes alone and rely on the
// levels, skill slots and fusion entries of the written definitions.
class FakeBattle : public ILiveBattleProbe {
public:
    bool live = false;
    bool IsBattleLive() const override { return live; }
};

class FakeBonuses : public ICardBonusSource {
public:
    std::map<std::string, Pemble::Core::VuModifier> modifiers;
    Pemble::Core::VuModifier GetAggregatedModifier(const std::string& id) const override {
        auto it = modifiers.find(id);
        // A key without an entry gives the neutral modifier, so teams a test does not name keep
        // their printed values.
        return it == modifiers.end() ? Pemble::Core::VuModifier::Identity() : it->second;
    }
};

class CardInstanceTest : public CardTest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        auto pirate = Card("p1", "Pirates", 1, "rare", 3, 10, 5);
        // Each slot lists one skill per upgrade level, starting at level 0. Slot 2 is left out on
        // purpose: the skill queries need a gap between two filled slots.
        pirate["skills1"] = {Skill("Scratch", 1), Skill("Scratch", 2), Skill("Scratch", 3)};
        pirate["skills3"] = {Skill("Pierce", 1), Skill("Pierce", 1), Skill("Freeze", 1, 3)};
        // Only p1 has a definition at the next fusion level; p1-2 and m1 have none, and the fusion
        // test depends on that.
        WriteCards({{"p1", pirate}, {"p1-2", Card("p1-2", "Pirates", 2, "rare", 3)},
                    {"m1", Card("m1", "Medieval", 1, "rare", 3, 10, 5)}});
        Load();
        m_battleInstalled = CardModelSeams::liveBattleProbe().Install(battle);
        m_bonusesInstalled = CardModelSeams::bonusSource().Install(bonuses);
    }
    CardInstance Make(const char* id, int level = 0) { return CardInstance(manager->GetCardData(id), PlayerTeam::HomeTeam, level); }

    FakeBattle battle;
    FakeBonuses bonuses;
    // Members are destroyed in reverse order, so these subscriptions go before the fakes they were
    // made for. Keep them declared last.
    Engine::Subscription m_battleInstalled, m_bonusesInstalled;
};

TEST_F(CardInstanceTest, EveryCardAndCopyHasItsOwnIdentity) {
    auto card = Make("p1", 2);
    CardInstance copy(card);
    EXPECT_NE(copy.guid(), card.guid());
    EXPECT_EQ(copy.data(), card.data());
    EXPECT_EQ(copy.team(), PlayerTeam::HomeTeam);
    EXPECT_EQ(copy.upgradeLevel, 2);
    for (const auto* c : {&card, &copy}) {
        const auto& text = c->guid().AsString();
        ASSERT_EQ(text.size(), 36u);
        EXPECT_EQ(text[8], '-');
        EXPECT_EQ(text[23], '-');
        for (char ch : text) EXPECT_TRUE(ch == '-' || (std::isxdigit(static_cast<unsigned char>(ch)) && !std::isupper(static_cast<unsigned char>(ch))));
        // The short form is the first four characters of the full text, not a second random value.
        EXPECT_EQ(c->shortGUID().AsString(), text.substr(0, 4));
    }
}

TEST_F(CardInstanceTest, CopiesDoNotCarryObservers) {
    auto card = Make("p1");
    auto* observer = reinterpret_cast<ICardObserver*>(&card);  // never called: only stored
    card.RegisterCardObserver(observer);
    // Registering the same observer twice stores it twice, and one removal takes out just one of
    // the entries.
    card.RegisterCardObserver(observer);
    EXPECT_EQ(card.cardObservers().size(), 2u);
    CardInstance copy(card);
    EXPECT_TRUE(copy.cardObservers().empty());
    card.RemoveCardObserver(observer);
    EXPECT_EQ(card.cardObservers().size(), 1u);
    card.RemoveAllObservers();
    EXPECT_TRUE(card.cardObservers().empty());
}

TEST_F(CardInstanceTest, TeamBonusesApplyOnlyWhileABattleIsLive) {
    bonuses.modifiers["CombatCardAttack_Pirates"] = Pemble::Core::VuModifier::FromFlat(2);
    auto pirate = Make("p1"), knight = Make("m1");
    // The bonus is already in the source here, so an unchanged 5 shows that the live battle is
    // what switches it on.
    EXPECT_EQ(pirate.baseAttack(), 5);
    EXPECT_FALSE(pirate.HasAttackModifier());
    battle.live = true;
    EXPECT_EQ(pirate.baseAttack(), 7);
    EXPECT_EQ(pirate.attack(), 7);
    EXPECT_EQ(pirate.attackLastTick(), 7);
    EXPECT_TRUE(pirate.HasAttackModifier());
    EXPECT_FALSE(pirate.HasHealthModifier());
    EXPECT_EQ(knight.baseAttack(), 5);
    EXPECT_FALSE(knight.HasAttackModifier());
    // The battle stays live; with no source installed the card falls back to its own 5.
    m_bonusesInstalled.Unsubscribe();  // no bonus manager
    EXPECT_EQ(pirate.baseAttack(), 5);
    EXPECT_FALSE(pirate.HasAttackModifier());
}

TEST_F(CardInstanceTest, ComposedBonusesTruncateTowardZero) {
    battle.live = true;
    // The cases tell truncation from other roundings: 7.9 gives 7 where rounding to nearest gives
    // 8, and -0.5 gives 0 where rounding down gives -1.
    struct Case { Pemble::Core::VuModifier bonus; int attack; };
    const Case cases[] = {
        {Pemble::Core::VuModifier(0.0, 0.0, 1.58), 7},   // 5 x 1.58 = 7.9
        {Pemble::Core::VuModifier::FromFlat(-5.5), 0},   // -0.5
        {Pemble::Core::VuModifier(0.0, 1.0, 1.0), 10},   // +100 %
    };
    for (const auto& c : cases) {
        // Assigning to the same key replaces the previous bonus, so the cases do not add up.
        bonuses.modifiers["CombatCardAttack_Pirates"] = c.bonus;
        EXPECT_EQ(Make("p1").baseAttack(), c.attack) << c.bonus.ToString();
    }
    bonuses.modifiers["CombatCardHealth_Pirates"] = Pemble::Core::VuModifier::FromFlat(3);
    // Base 10, plus 1 for upgrade level 1, plus the flat 3 makes 14.
    EXPECT_EQ(Make("p1", 1).maxHealth(), 14);
    EXPECT_EQ(Make("p1", 1).health(), 14);
}

TEST_F(CardInstanceTest, WritesAreIgnoredByTheOwnedCard) {
    auto card = Make("p1", 1);
    card.setHealth(1);
    card.setAttack(1);
    card.setSummoningSickness(4);
    // Still 10 + 1 from the definition and level; the attack below is likewise 5 + 1.
    EXPECT_EQ(card.health(), 11);
    EXPECT_EQ(card.attack(), 6);
    EXPECT_EQ(card.summoningSickness(), 0);
    EXPECT_EQ(card.baseSummoningSickness(), 1);
}

TEST_F(CardInstanceTest, SkillQueriesReadTheSlotsAtTheLevel) {
    auto card = Make("p1", 2);
    EXPECT_EQ(card.skillCount(), 2);
    // Index 0 at level 2 reads the third entry of the first slot, intensity 3.
    EXPECT_EQ(card.GetCardSkill(0).skillIntesity, 3);
    // The count of 2 covers filled slots only and is no bound for the index: index 1 is the empty
    // slot and Freeze sits at index 2.
    EXPECT_EQ(card.GetCardSkill(1).skillID, Skills::none);
    EXPECT_EQ(card.GetCardSkill(5), kEmptyCardSkill);
    EXPECT_EQ(card.GetCardSkillIntensity(Skills::Scratch), 3);
    EXPECT_EQ(card.GetCardSkillCooldown(Skills::Freeze), 3);
    // Pierce fills the third slot at levels 0 and 1 only; at level 2 Freeze has replaced it, so
    // its intensity is 0.
    EXPECT_EQ(card.GetCardSkillIntensity(Skills::Pierce), 0);
    EXPECT_TRUE(card.HasSkill(Skills::Freeze));
    EXPECT_TRUE(card.HasSkill(Skills::none));
    EXPECT_FALSE(card.HasSkill(Skills::Heal));
    EXPECT_EQ(card.GetSkillData(1), nullptr);          // skill none
    EXPECT_NE(card.GetSkillData(7), nullptr);          // another number: a default definition
    EXPECT_EQ(card.Simplify(), (SimplifiedCardInfo{"p1", 2}));
}

TEST_F(CardInstanceTest, FusionNeedsTheLastLevelAndANextDefinition) {
    EXPECT_TRUE(Make("p1", 1).canBeUpgraded());
    EXPECT_FALSE(Make("p1", 1).canBeFused());
    EXPECT_FALSE(Make("p1", 2).canBeUpgraded());
    EXPECT_TRUE(Make("p1", 2).canBeFused());
    // Level 2 is the last one for these rare cards, so this card and m1 fail only for want of a
    // next definition.
    EXPECT_FALSE(Make("p1-2", 2).canBeFused());
    EXPECT_FALSE(Make("m1", 2).canBeFused());
}

}  // namespace
