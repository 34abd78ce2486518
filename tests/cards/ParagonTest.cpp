// Paragon definitions, views and proficiency, and the paragon in battle.

#include <gtest/gtest.h>

#include "cards/CardInstance.h"
#include "cards/CardModelSeams.h"
#include "cards/ParagonData.h"
#include "cards/ParagonInstance.h"
#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "tests/cards/CardTestSupport.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LogRecorder.h"

using namespace Zeph;
using CardTest::Card;
using CardTest::Levels;
using TestSupport::LogRecorder;

namespace {

// Takes paragons from their JSON definitions through to damage, death and reset. The builder here
// makes one skin record, and the fixture combines such records with one card and two paragon files
// whose values differ, so a test can tell which source a field came from. Battle tests build
// instances from the loaded definitions and watch them through a death subscription and an event
// recorder. The proficiency test needs no catalogue and passes its curve in directly.
nlohmann::ordered_json Skin(const char* paragon, const char* suffix) {
    return {{"paragonID", paragon}, {"fullImageID", std::string(paragon) + "_full" + suffix},
            {"teamProficiencies",
             {{"KIT", {{"initialLevel", 1}, {"experienceCurveOffset", 2}, {"maximumProficiencyAtLevel", {1, 3, 5}}}}}}};
}

class ParagonTest : public CardTest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // The card shares its id with a paragon, which is how that definition gets its card part.
        // Its two levels, common rarity and hidden flag all differ from the paragon's outcome, so
        // a wrongly copied field would show.
        auto card = Card("p1", "KIT", 1, "common", 2);
        card["faction"] = "Hearth";
        card["isHidden"] = true;
        WriteCards({{"p1", card}});
        resources.Write("StaticData/ParagonData",
                        {{"p1", {{"id", "p1"}, {"rarity", "epic"}, {"isPlayerUsable", true}, {"order", 4},
                                 {"health", Levels({20, 24, 28, 32, 36})}, {"cost", {10, 30}},
                                 {"skins", {Skin("p1", ""), Skin("p1", "_b")}}}},
                         {"shared", {{"id", "shared"}, {"isPlayerUsable", true}, {"health", Levels({50})}}}});
        // "shared" is in both files with different health, 50 and 99, so the value read tells
        // which file won. "boss" has no card record, and "empty" has neither health nor skins.
        resources.Write("StaticData/CampaignParagonData",
                        {{"shared", {{"id", "shared"}, {"health", Levels({99})}}},
                         {"boss", {{"id", "boss"}, {"health", Levels({40})}, {"skins", {Skin("boss", "")}}}},
                         {"empty", {{"id", "empty"}}}});
        // The files must be written by now, since this is where the catalogue is loaded.
        Load();
    }
};

TEST_F(ParagonTest, DefinitionsAreBuiltOnceFromThePlayerFileFirst) {
    auto shared = manager->GetParagonData(std::string("shared"));
    ASSERT_NE(shared, nullptr);
    // This compares pointers: a repeated lookup returns the same object, not a rebuilt equal one.
    EXPECT_EQ(shared, manager->GetParagonData(std::string("shared")));
    EXPECT_EQ(shared->health[0].Value(), 50);
    // Having no id and having an unknown id both give null, so callers have to check the result.
    EXPECT_EQ(manager->GetParagonData(std::nullopt), nullptr);
    EXPECT_EQ(manager->GetParagonData(std::string("nobody")), nullptr);
    const auto all = manager->GetAllPlayerParagonData();
    // Only p1 and shared count as player paragons; boss and empty come from the campaign file
    // alone.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->id, "p1");
}

TEST_F(ParagonTest, DefinitionTakesTheCardPartAndItsOwnFields) {
    auto p1 = manager->GetParagonData(std::string("p1"));
    EXPECT_EQ(p1->team, CardTeam::KIT);
    EXPECT_EQ(p1->faction, "Hearth");
    // Rarity comes from the paragon's record, although the card it shares an id with is common.
    EXPECT_EQ(p1->rarity, Rarity::epic);
    EXPECT_FALSE(p1->isHidden);  // the card's hidden flag is not copied
    EXPECT_EQ(p1->health.size(), 5u);
    EXPECT_EQ(p1->paragonOrder(), 4);
    EXPECT_EQ(p1->cost(), (std::vector<int>{10, 30}));
    // A view id is the paragon id, an underscore and the skin index.
    EXPECT_EQ(p1->defaultParagonView().viewID().AsString(), "p1_0");

    auto boss = manager->GetParagonData(std::string("boss"));
    EXPECT_TRUE(boss->isHidden);  // not player usable
    // The record for boss leaves the flag out, and it then reads as false, which also makes the
    // paragon hidden.
    EXPECT_FALSE(boss->isPlayerUsable);
    EXPECT_EQ(boss->team, CardTeam::None);  // no card record: an empty card part
    // A record without an order reports -1.
    EXPECT_EQ(boss->paragonOrder(), -1);
}

TEST_F(ParagonTest, ViewOfAMissingSkinShowsSkinZero) {
    auto p1 = manager->GetParagonData(std::string("p1"));
    LogRecorder log;
    // The valid view is built first and the log checked as empty, so the error found below must
    // come from the missing skin.
    ParagonView second(p1, 1);
    EXPECT_EQ(second.viewID().AsString(), "p1_1");
    EXPECT_EQ(second.fullImageID(), "p1_full_b");
    EXPECT_TRUE(log.errors().empty());
    ParagonView missing(p1, 5);
    EXPECT_TRUE(log.HasError("The skin 5 does not exist for the paragon \"p1\""));
    // Skins 0 and 1 exist, so index 5 is replaced and not just reported: the id reads p1_0, not
    // p1_5, and the image is that of skin 0.
    EXPECT_EQ(missing.skinID(), 0);
    EXPECT_EQ(missing.viewID().AsString(), "p1_0");
    EXPECT_EQ(missing.fullImageID(), "p1_full");
}

TEST(ParagonProficiency, LevelsAndExperienceFollowTheCurve) {
    ParagonSkinData skin;
    skin.teamProficiencies[CardTeam::KIT] = TeamProficiencyData{1, 2, {1, 3, 5}, 5};
    // The offset of 2 skips 10 and 20, so level 2 needs 30, level 3 needs 60 and level 4 needs
    // 100. These are totals, not steps to add up: 70 reaches level 3 although 30 + 60 is 90.
    const std::vector<int> curve{10, 20, 30, 60, 100};
    EXPECT_EQ(skin.GetTeamProficiencyLevel(CardTeam::KIT, 1, 70, curve), 3);   // 30 and 60 reached
    // The maximum at paragon level 2 is 5, but 70 experience falls short of the 100 for level 4,
    // so here the experience is the limit.
    EXPECT_EQ(skin.GetTeamProficiencyLevel(CardTeam::KIT, 2, 70, curve), 3);
    EXPECT_EQ(skin.GetTeamProficiencyLevel(CardTeam::KIT, 0, 70, curve), 1);   // capped by level 0's maximum
    // A team the skin has no proficiency for is level 0, below the initial level of 1.
    EXPECT_EQ(skin.GetTeamProficiencyLevel(CardTeam::Pirates, 1, 70, curve), 0);
    EXPECT_EQ(skin.GetTeamProficiencyExperienceAtLevel(CardTeam::KIT, 2, 1, curve), 30);
    EXPECT_EQ(skin.GetTeamProficiencyExperienceAtLevel(CardTeam::KIT, 3, 1, curve), 60);
    // The initial level costs nothing.
    EXPECT_EQ(skin.GetTeamProficiencyExperienceAtLevel(CardTeam::KIT, 1, 1, curve), 0);
    EXPECT_EQ(skin.GetTeamProficiencyExperienceAtLevel(CardTeam::KIT, 9, 1, curve), 60);  // clamped to the maximum 3
    // Paragon levels outside the table use its nearest end: 9 reads the last maximum, 5, and -1
    // reads the first, 1.
    EXPECT_EQ(skin.GetTeamProficiencyMaxLevel(CardTeam::KIT, 9), 5);
    EXPECT_EQ(skin.GetTeamProficiencyMaxLevel(CardTeam::KIT, -1), 1);
    EXPECT_EQ(skin.GetTeamProficiencyMaxLevel(CardTeam::Dragon, 1), 0);
}

// A recorder of the paragon's health event and the statistics it raises.
struct ParagonEvents : TestSupport::EventRecorder {
    ParagonEvents() : EventRecorder({"paragonHealthChanged", "INCREMENT_STAT"}) {}
    int healthChanges() const { return Count("paragonHealthChanged"); }
    std::vector<std::pair<std::string, double>> stats() const {   // (stat, amount), in order
        std::vector<std::pair<std::string, double>> out;
        // Parameter 0 is the statistic's name and parameter 1 its amount.
        for (const auto& info : Of("INCREMENT_STAT")) out.emplace_back(info.GetParameter<std::string>(0, ""), info.GetParameter<double>(1, 0.0));
        return out;
    }
};

TEST_F(ParagonTest, LevelsClampIntoTheHealthTable) {
    auto p1 = manager->GetParagonData(std::string("p1"));
    struct Case { int level; int upgradeLevel; int health; };
    // Levels count from 1 and upgrade levels from 0, so level 5 is upgrade 4 with health 36. Level
    // 9 is held at upgrade 4, and levels 0 and -3 at upgrade 0.
    for (const Case c : {Case{1, 0, 20}, Case{5, 4, 36}, Case{0, 0, 20}, Case{-3, 0, 20}, Case{9, 4, 36}}) {
        ParagonInstance paragon(PlayerTeam::HomeTeam, p1, c.level, 0);
        EXPECT_EQ(paragon.upgradeLevel, c.upgradeLevel) << c.level;
        EXPECT_EQ(paragon.health(), c.health) << c.level;
        EXPECT_EQ(paragon.maxHealth(), c.health) << c.level;
    }
    LogRecorder log;
    ParagonInstance noTable(PlayerTeam::AwayTeam, manager->GetParagonData(std::string("empty")), 3, 0);
    // With no health table the paragon still gets a fixed fallback health. The logged index is 0
    // although level 3 was asked for, so the level is clamped before the table is read.
    EXPECT_EQ(noTable.health(), 69);
    EXPECT_TRUE(log.HasError("Trying to access level index 0 in health array with 0 elements"));
    // Null data does not stop the construction: it logs an error and leaves the guid empty.
    ParagonInstance none(PlayerTeam::AwayTeam, nullptr, 1, 0);
    EXPECT_TRUE(log.HasError("Calling ParagonInstance CTOR with null ParagonData"));
    EXPECT_TRUE(none.guid().AsString().empty());
    // Identical arguments still give each instance its own guid.
    EXPECT_NE(ParagonInstance(PlayerTeam::HomeTeam, p1, 1, 0).guid(), ParagonInstance(PlayerTeam::HomeTeam, p1, 1, 0).guid());
}

TEST_F(ParagonTest, DamageKillsOnceAndReportsTheHealthLost) {
    ParagonEvents recorder;
    ParagonInstance paragon(PlayerTeam::AwayTeam, manager->GetParagonData(std::string("p1")), 1, 0);
    int died = 0;
    paragon.SubscribeOnDied([&](ParagonInstance&) { ++died; });
    // Level 1 has 20 health, so a hit of 30 stops at 0 and the statistic carries the 20 lost, not
    // the 30 dealt.
    paragon.DealDamage(30);
    EXPECT_EQ(paragon.health(), 0);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(recorder.healthChanges(), 1);
    ASSERT_EQ(recorder.stats().size(), 1u);
    EXPECT_EQ(recorder.stats()[0].first, "ParagonDamageDealt");
    EXPECT_EQ(recorder.stats()[0].second, 20.0);
    // Damage to a paragon already at 0 changes nothing, so it raises no second death, health event
    // or statistic.
    paragon.DealDamage(5);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(recorder.healthChanges(), 1);
    EXPECT_EQ(recorder.stats().size(), 1u);

    // Level 2 starts at 24, so a hit of 4 leaves 20.
    ParagonInstance home(PlayerTeam::HomeTeam, manager->GetParagonData(std::string("p1")), 2, 0);
    home.DealDamage(4);
    EXPECT_EQ(home.health(), 20);
    EXPECT_EQ(recorder.stats().size(), 1u);  // only the away side raises the statistic
}

// The statistic raise is skipped while nobody listens, and reaches a listener that joins later.
TEST_F(ParagonTest, DamageStatisticReachesAListenerThatJoinsLater) {
    ParagonInstance paragon(PlayerTeam::AwayTeam, manager->GetParagonData(std::string("p1")), 1, 0);
    paragon.DealDamage(1);
    ParagonEvents recorder;
    // Only this hit is recorded, and its amount is 2, not the running total of 3.
    paragon.DealDamage(2);
    ASSERT_EQ(recorder.stats().size(), 1u);
    EXPECT_EQ(recorder.stats()[0].second, 2.0);
    EXPECT_EQ(recorder.healthChanges(), 1);
}

// The shared experience curve follows the tuning value, also when the tuning table is
// replaced between reads; a broken value gives an empty curve and its log line at every read.
TEST_F(ParagonTest, ExperienceCurveFollowsTheTuningTable) {
    CardTest::Tuning::Set("proficiencyExperience", "[10, 20, 30]");
    EXPECT_EQ(CardModelSeams::ReadProficiencyExperienceCurve(), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(CardModelSeams::ReadProficiencyExperienceCurve(), (std::vector<int>{10, 20, 30}));
    CardTest::Tuning::Set("proficiencyExperience", "[5, \"x\", 7]");
    // A wrong element inside valid JSON is skipped and the rest keep their order, whereas text
    // that does not parse loses the whole curve.
    EXPECT_EQ(CardModelSeams::ReadProficiencyExperienceCurve(), (std::vector<int>{5, 7}));
    CardTest::Tuning::Set("proficiencyExperience", "[5,");
    for (int read = 0; read < 2; ++read) {
        // A new recorder for each pass keeps the first read's log line from satisfying the check
        // on the second.
        LogRecorder log;
        EXPECT_TRUE(CardModelSeams::ReadProficiencyExperienceCurve().empty());
        EXPECT_TRUE(log.HasError("is not valid JSON")) << read;
    }
}

TEST_F(ParagonTest, ResetRestoresHealthAndForgetsTheBattle) {
    // Level 3 gives the 28 health expected after the reset, and skin 1 the view id p1_1.
    ParagonInstance paragon(PlayerTeam::HomeTeam, manager->GetParagonData(std::string("p1")), 3, 1);
    int died = 0;
    paragon.SubscribeOnDied([&](ParagonInstance&) { ++died; });
    paragon.currentTeamRep[CardTeam::KIT] = 2;
    paragon.teamSkillTeamsUsed.insert(CardTeam::KIT);
    // This hit exceeds the 28 health, yet the count of deaths is still 0 at the end, so
    // ReceiveDamage does not call the subscriber as DealDamage does.
    paragon.ReceiveDamage(100);
    paragon.ResetParagon();
    EXPECT_EQ(paragon.health(), 28);
    EXPECT_TRUE(paragon.currentTeamRep.empty());
    // The reset empties currentTeamRep but keeps the teams recorded here.
    EXPECT_EQ(paragon.teamSkillTeamsUsed.size(), 1u);
    paragon.DealDamage(100);
    // The reset also drops death subscriptions, so this lethal hit reaches nobody. Code that
    // reuses a paragon after a reset has to subscribe again.
    EXPECT_EQ(died, 0);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(paragon.GetCardSkill(slot), kEmptyCardSkill);
    EXPECT_EQ(paragon.GetCurrentParagonView().viewID().AsString(), "p1_1");
    // An instance made from a view takes the level given here, and level 2 has 24 health.
    EXPECT_EQ(ParagonView(manager->GetParagonData(std::string("p1")), 1).CreateParagonInstance(PlayerTeam::AwayTeam, 2)->health(), 24);
}

TEST_F(ParagonTest, ParagonInCardForm) {
    auto p1 = manager->GetParagonData(std::string("p1"));
    // A card's level counts from 0, unlike a paragon instance's: 1 here picks the second health
    // entry, 24, where a ParagonInstance at level 1 has 20.
    CardInstance card(p1, PlayerTeam::HomeTeam, 1);
    // The conversion gives both sides the same pointer type. The card refers to the paragon
    // definition itself, not to a copy of its card part.
    EXPECT_EQ(card.data(), CardDataPtr(p1));
    EXPECT_EQ(card.maxHealth(), 24);
}

}  // namespace
