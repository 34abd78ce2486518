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

TEST_F(CombatCardTest, ABattleNumbersItsIdentitiesInTheOrderItMakesThemWheneverTheyAreRead) {
    // The paragons take theirs as the battle is built, before its sides and cards, whether
    // anybody reads them then, once the sides are built, after the battle has run unread, or
    // only after the next battle over the same paragons was built (then they are the next one's).
    enum class Read { AtBuild, WithSides, AfterRun, AfterNextBattle };
    for (const Read read : {Read::AtBuild, Read::WithSides, Read::AfterRun, Read::AfterNextBattle}) {
        SCOPED_TRACE(static_cast<int>(read));
        CombatInfo info;
        info.playerParagonInstance = MakeParagon(PlayerTeam::HomeTeam, 0);
        info.opponentParagonInstance = MakeParagon(PlayerTeam::AwayTeam, 1);
        const std::vector<std::shared_ptr<CardData>> cards = {MakeCard("c1-1", CardTeam::KIT, 3, 2), MakeCard("c2-1", CardTeam::KIT, 2, 2)};
        info.playerDeck = MakeDeck(PlayerTeam::HomeTeam, cards);
        info.opponentDeck = MakeDeck(PlayerTeam::AwayTeam, cards);
        info.startingTeam = PlayerTeam::HomeTeam;
        const auto Id = [](const char* prefix, std::uint32_t number) { return std::string(prefix) + "#" + std::to_string(number); };
        std::uint32_t taken = CombatCardInstance::TakeBattleIdentityNumber();
        const auto Build = [&](std::uint64_t seed) {
            battle = std::make_unique<CombatInstance>(info, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
            for (const PlayerTeam side : {PlayerTeam::HomeTeam, PlayerTeam::AwayTeam}) battle->SetAI(side, CombatAI::Create(AIType::Standard));
        };
        Build(3);
        std::vector<std::string> read1;
        const auto ReadParagons = [&] {
            read1 = {info.playerParagonInstance->guid().AsString(), info.opponentParagonInstance->guid().AsString()};
        };
        if (read == Read::AtBuild) ReadParagons();
        if (read == Read::WithSides) {
            EXPECT_EQ(battle->homeTeam()->guid().AsString(), Id("side", taken + 3));
            ReadParagons();
        }
        battle->RunToOutcome();
        EXPECT_TRUE(CombatInstance::IsOutcome(battle->phase()));
        if (read == Read::AfterRun) ReadParagons();
        if (read == Read::AfterNextBattle) {
            taken += 2;  // the unread battle made its paragons' identities only (its sides were never built)
            Build(4);
            ReadParagons();
        }
        EXPECT_EQ(battle->sidesBuilt(), read == Read::WithSides);
        EXPECT_EQ(read1, (std::vector<std::string>{Id("para", taken + 1), Id("para", taken + 2)}));
        EXPECT_EQ(info.playerParagonInstance->guid(), Hexling::Core::HashedString(read1[0]));
    }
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
    card->SetSkillCooldown("Freeze0", 2);
    card->SetSkillCooldown("DoubleAttack", 1);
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
