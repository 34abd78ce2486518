// The battle card: its identity, the attack write, the cooldown display, the slot walk over
// empty slots and the adapt teams.

#include <gmock/gmock.h>

#include <set>

#include "combat/ModifierKinds.h"
#include "core/events/VuEvents.h"
#include "tests/combat/CombatTestSupport.h"

namespace CombatTest {
namespace {

using ::testing::ElementsAre;

class CombatCardTest : public CombatFixture {
protected:
    CombatCardPtr Card(PlayerTeam side, int health, int attack, std::vector<CardSkill> skills = {}) {
        auto def = MakeCard("cat-1", CardTeam::KIT, health, attack, 0, std::move(skills));
        return std::make_shared<CombatCardInstance>(def, side, 0);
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
