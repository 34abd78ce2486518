// The battle card: stat changes with frame stamps and notifications, statistics events,
// reset, sickness, cooldown display and the slot walk over empty slots.

#include <gmock/gmock.h>

#include <set>

#include "combat/ModifierKinds.h"
#include "rules/stats/VuStatManager.h"
#include "tests/support/EngineEnvironment.h"
#include "core/events/VuEvents.h"
#include "tests/combat/CombatTestSupport.h"

namespace CombatTest {
namespace {

using ::testing::ElementsAre;

class CombatCardTest : public CombatFixture {
protected:
    CombatCardPtr Card(PlayerTeam side, int health, int attack, std::vector<CardSkill> skills = {}) {
        auto def = MakeCard("cat-1", CardTeam::KIT, health, attack, 0, std::move(skills));
        auto owned = std::make_shared<CardInstance>(def, side, 0);
        auto card = std::make_shared<CombatCardInstance>(*owned);
        card->ResetCard();
        return card;
    }
};

TEST_F(CombatCardTest, BattleCopiesTakeShortIdentitiesOfTheirOwn) {
    // Distinct texts and hashes (the battle tells cards apart by hash), short enough to live
    // inside the string, never the owned card's GUID.
    auto owned = std::make_shared<CardInstance>(MakeCard("cat-1", CardTeam::KIT, 3, 1), PlayerTeam::HomeTeam, 0);
    std::set<std::string> texts;
    std::set<std::uint32_t> hashes;
    for (int i = 0; i < 200; ++i) {
        CombatCardInstance copy(*owned);
        const std::string& text = copy.guid().AsString();
        EXPECT_LE(text.size(), 15u) << text;
        EXPECT_NE(copy.guid(), owned->guid());
        EXPECT_EQ(copy.shortGUID().AsString(), text.substr(0, 4));
        EXPECT_EQ(copy.data(), owned->data());
        texts.insert(text);
        hashes.insert(copy.guid().AsUInt());
    }
    EXPECT_EQ(texts.size(), 200u);
    EXPECT_EQ(hashes.size(), 200u);
}

TEST_F(CombatCardTest, DamageToZeroTellsHealthThenDeath) {
    auto card = Card(PlayerTeam::HomeTeam, 3, 1);
    RecordingCardObserver obs;
    card->RegisterCardObserver(&obs);
    ++frame;
    card->ApplyDamage(DamageEvent::FromCard(5));
    EXPECT_EQ(card->health(), 0);
    EXPECT_THAT(obs.calls, ElementsAre("health 3 3 Physical", "died"));
}

TEST_F(CombatCardTest, NoChangeRaisesNothing) {
    auto card = Card(PlayerTeam::HomeTeam, 10, 1);
    RecordingCardObserver obs;
    card->RegisterCardObserver(&obs);
    card->ApplyDamage(DamageEvent::FromCard(0));
    card->ApplyDamage(DamageEvent::FromCard(-4));  // heal at full health
    card->setHealth(0);
    card->ApplyDamage(DamageEvent::FromCard(2));   // damage at 0
    EXPECT_TRUE(obs.calls.empty());
}

TEST_F(CombatCardTest, TwoHitsInOneFrameKeepTheFrameStartValue) {
    auto card = Card(PlayerTeam::HomeTeam, 10, 1);
    RecordingCardObserver obs;
    card->RegisterCardObserver(&obs);
    ++frame;
    card->ApplyDamage(DamageEvent::FromCard(3));
    card->ApplyDamage(DamageEvent::FromCard(3));
    EXPECT_THAT(obs.calls, ElementsAre("health 10 10 Physical", "health 7 10 Physical"));
    ++frame;
    card->ApplyDamage(DamageEvent::FromCard(1));
    EXPECT_EQ(obs.calls.back(), "health 4 4 Physical");
}

TEST_F(CombatCardTest, AttackWriteClampsAndNotifiesOnChangeOnly) {
    auto card = Card(PlayerTeam::HomeTeam, 10, 3);
    RecordingCardObserver obs;
    card->RegisterCardObserver(&obs);
    ++frame;
    card->setAttack(-5);
    EXPECT_EQ(card->attack(), 0);
    card->setAttack(0);
    EXPECT_THAT(obs.calls, ElementsAre("attack 3 3"));
}

TEST_F(CombatCardTest, SkillDamageStatisticsCountFromTheHomePlayersView) {
    TestSupport::EngineEnvironment engine;  // the stat manager saves through the engine
    auto stats = Pemble::Core::VuStatManager::GetOrConstruct();
    stats->BeginSession("Combat", false);
    auto stat = [&](const char* name) { return stats->GetStat("Combat", name, 0.0); };
    const SkillData& scratch = *Catalogue().GetSkillData(Skills::Scratch);
    const SkillData& heal = *Catalogue().GetSkillData(Skills::Heal);
    auto away = Card(PlayerTeam::AwayTeam, 3, 1);
    away->ApplyDamage(DamageEvent::FromSkill(5, scratch));
    EXPECT_EQ(stat("DamageDealtWithSkills"), 3);
    EXPECT_EQ(stat("DamageDealtWithSkill_Scratch"), 3);

    auto home = Card(PlayerTeam::HomeTeam, 10, 1);
    home->ApplyDamage(DamageEvent::FromSkill(5, scratch));  // own card hit: nothing
    home->ApplyDamage(DamageEvent::FromCard(1));             // card hit: nothing
    EXPECT_EQ(stat("DamageDealtWithSkills"), 3);
    home->ApplyDamage(DamageEvent::FromSkill(-4, heal));     // 4 of 10 -> 8: restores 4
    EXPECT_EQ(stat("HealthRestoredWithSkills"), 4);
    EXPECT_EQ(stat("HealthRestoredWithSkill_Heal"), 4);
    stats->Dispose();
}

TEST_F(CombatCardTest, CooldownDisplayReportsEachSkillAgainstItsOwnEntry) {
    auto card = Card(PlayerTeam::HomeTeam, 10, 1,
                     {Skill(Skills::Freeze, 1, 3), Skill(Skills::Boost, 1, 2), Skill(Skills::DoubleAttack, 1, 2)});
    card->skillCooldown["Freeze0"] = 2;
    card->skillCooldown["DoubleAttack"] = 1;
    RecordingCardObserver obs;
    card->RegisterCardObserver(&obs);
    card->RefreshAllCooldown();
    EXPECT_THAT(obs.calls, ElementsAre("cooldown Freeze 2 1", "cooldown DoubleAttack 1 1"));
}

TEST_F(CombatCardTest, SkillBehindAnEmptySlotIsFoundAndCounted) {
    auto card = Card(PlayerTeam::HomeTeam, 10, 1, {Skill(Skills::none), Skill(Skills::none), Skill(Skills::Counterattack, 3)});
    ASSERT_TRUE(card->FindSkill(Skills::Counterattack));
    EXPECT_EQ(card->FindSkill(Skills::Counterattack)->skillIntesity, 3);
    EXPECT_TRUE(card->HasSkill());
}

TEST_F(CombatCardTest, AdaptAcceptsForeignTeamsUpToItsIntensity) {
    auto card = Card(PlayerTeam::HomeTeam, 10, 1, {Skill(Skills::Adapt, 2)});
    EXPECT_FALSE(card->AddAdaptTeam(CardTeam::KIT));  // its own team
    EXPECT_TRUE(card->AddAdaptTeam(CardTeam::Pirates));
    EXPECT_TRUE(card->AddAdaptTeam(CardTeam::Dragon));
    EXPECT_FALSE(card->AddAdaptTeam(CardTeam::Strays));
    EXPECT_TRUE(card->AdaptContainsTeam(CardTeam::Dragon));
    EXPECT_EQ(card->GetAdaptTeamFromList({CardTeam::Strays, CardTeam::Pirates}), CardTeam::Pirates);
}

}  // namespace
}  // namespace CombatTest
