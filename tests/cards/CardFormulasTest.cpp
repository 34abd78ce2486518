// Card formulas on a small fixture with values worked out by hand: upgrade cost, retire
// value, deck power (cards plus paragon team skills), unique cards per team, standard order.

#include <gtest/gtest.h>

#include "cards/CardInstance.h"
#include "cards/ParagonData.h"
#include "cards/ParagonInstance.h"
#include "tests/cards/CardTestSupport.h"
#include "tests/support/LogRecorder.h"

using namespace Zeph;
using CardTest::Card;
using CardTest::Levels;
using TestSupport::LogRecorder;

namespace {

// The fixture keeps its tables small and its numbers distinct, so a wrong index shows up as a
// wrong result.
class FormulasTest : public CardTest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // A deck needs three distinct cards of a team before that team's skills add power.
        CardTest::Tuning::Set("teamCardsRequired", 3);
        CardTest::Tuning::Set("powerAlgorithm", "disenchantCost");
        // Four upgrade levels per fusion level (maxUpgradeLevel 3), stride 5.
        auto c1 = Card("c1", "KIT", 1, "common", 4);
        auto c12 = Card("c1-2", "KIT", 2, "common", 4);
        // Both fusion levels share one name key, so sorting cannot separate them by name and has
        // to go on to the fusion level.
        c12["nameLocalizationKey"] = "name_c1";
        WriteCards({{"c1", c1}, {"c1-2", c12},
                    {"k2", Card("k2", "KIT", 1, "common", 4)}, {"k3", Card("k3", "KIT", 1, "common", 4)},
                    {"k4", Card("k4", "KIT", 1, "common", 4)}, {"k5", Card("k5", "KIT", 1, "common", 4)},
                    {"p1", Card("p1", "Pirates", 1, "rare", 4)}});
        // Costs lie in one flat list with five entries per fusion level, so the index is 5 x
        // (fusion - 1) + upgrade. Fusion level 2 at upgrade 0 reads index 5, which is 10.
        resources.Write("StaticData/UpgradeData",
                        {{"common", {{"rarity", "common"}, {"stride", 5},
                                     {"upgradeCosts", {1, 2, 3, 4, 0, 10, 20, 30, 40, 0}}}}});
        resources.Write("StaticData/RetirementData",
                        {{"common", {{"rarity", "common"}, {"stride", 5},
                                     {"retireCurrencyAmounts", {5, 6, 7, 8, 9, 50, 51, 52, 53, 54}}}},
                         {"rare", {{"rarity", "rare"}, {"stride", 5}, {"retireCurrencyAmounts", {100, 101, 102}}}}});
        resources.Write("StaticData/SkillData", {{"Heal", {{"teamAttackContribution", 2}}}});
        nlohmann::ordered_json skills = nlohmann::ordered_json::object();
        // The intensity equals the level, so a power total reveals which levels were counted.
        for (int level = 1; level <= 7; ++level)
            skills[std::to_string(level)] = {{"myTeam", nullptr}, {"skillID", "Heal"}, {"intensity", level}};
        resources.Write("StaticData/TeamSkillData",
                        {{"KIT", {{"team", "KIT"}, {"levelRequired", Levels({1, 2, 3, 4, 5, 6, 7})}, {"teamSkill1", skills}}}});
        // The names sort in the opposite order to the team ids, which lets the sorting test prove
        // that the name is used.
        resources.Write("StaticData/TeamData", {{"KIT", {{"team_loc", "team_b"}}}, {"Pirates", {{"team_loc", "team_a"}}}});
        Load();
    }

    // Makes a new instance on each call, so two cards with equal values still differ as pointers.
    std::shared_ptr<CardInstance> Owned(const std::string& id, int level) {
        return std::make_shared<CardInstance>(manager->GetCardData(id), PlayerTeam::HomeTeam, level);
    }
};

TEST_F(FormulasTest, CostToUpgradeWalksUpgradesAndFusions) {
    // A cost of 0 can mean free or refused; `logs` tells the two apart.
    struct Case { const char* id; int upgrade; int desiredUpgrade; int desiredFusion; int cost; bool logs; };
    // Moving to a higher fusion level first pays for the rest of the current one. From 0 to
    // upgrade 2 at fusion 2, the walk pays 1 + 2 + 3 to reach upgrade 3, fuses for free, then pays
    // 10 + 20, which makes 36. The entry 4 at index 3 is not charged, since upgrade 3 is the last
    // level.
    const Case cases[] = {
        {"c1", 0, 2, 1, 1 + 2, false},             // entries 0 and 1
        {"c1", 3, 1, 2, 10, false},                // fusing is free, then index stride + 0
        {"c1", 3, 0, 2, 0, false},                 // fusing alone costs nothing
        {"c1", 0, 2, 2, 1 + 2 + 3 + 10 + 20, false},
        {"c1", 0, 5, 1, 0, true},                  // runs past the last level of fusion 1
        {"c1", 1, 1, 1, 0, false},                 // already there
        {"c1", 2, 1, 1, 0, true},                  // lower than the current
        {"c1-2", 3, 0, 3, 0, true},                // no third fusion level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " from " + std::to_string(c.upgrade) + " to (" + std::to_string(c.desiredUpgrade) +
                     ", " + std::to_string(c.desiredFusion) + ")");
        // A new recorder for each case keeps an earlier error from counting against a later one.
        LogRecorder log;
        auto card = Owned(c.id, c.upgrade);
        EXPECT_EQ(manager->GetCostToUpgrade(card.get(), c.desiredUpgrade, c.desiredFusion), c.cost);
        EXPECT_EQ(!log.errors().empty(), c.logs);
    }
}

TEST_F(FormulasTest, CostToUpgradeErrorsNameTheDesiredPairFirst) {
    LogRecorder log;
    auto card = Owned("c1", 2);
    EXPECT_EQ(manager->GetCostToUpgrade(card.get(), 1, 1), 0);
    ASSERT_EQ(log.errors().size(), 1u);
    // The message puts fusion before upgrade, as the current pair (1, 2) shows for a card at
    // fusion 1 and upgrade 2. The function takes its arguments the other way round.
    EXPECT_EQ(log.errors()[0], "[CharacterManager] GetCostToUpgrade: The desired fusion/upgrade level (1, 1) is lower then the current (1, 2)");
    log.Clear();
    EXPECT_EQ(manager->GetCostToUpgrade(nullptr, 1, 1), 0);
    EXPECT_TRUE(log.HasError("A null card instanced was passed in"));
}

TEST_F(FormulasTest, RetireValueReadsTheFlatTableAndIsZeroOutsideIt) {
    // The arguments are upgrade, then fusion. Upgrade 2 at fusion 1 reads index 2, which is 7;
    // upgrade 1 at fusion 2 reads index 5 + 1, which is 51.
    EXPECT_EQ(manager->GetDisenchantValue(Rarity::common, 2, 1), 7);
    EXPECT_EQ(manager->GetDisenchantValue(Rarity::common, 1, 2), 51);
    EXPECT_EQ(manager->GetDisenchantValue(Rarity::common, 0, 0), 0);   // index -stride
    // Fusion 3 would start at index 10, and the ten entries end at 9.
    EXPECT_EQ(manager->GetDisenchantValue(Rarity::common, 0, 3), 0);   // past the end
    EXPECT_EQ(manager->GetDisenchantValue(Rarity::epic, 0, 1), 0);     // no record
    EXPECT_EQ(manager->GetDisenchantValue(*Owned("c1-2", 3)), 53);
}

TEST_F(FormulasTest, UniqueCardsCountBaseIdsOnce) {
    // Repeats, other upgrade levels and other fusion levels of "c1" add up to one card. "ghost" is
    // not in the catalogue and is left out of the counts.
    const std::vector<SimplifiedCardInfo> deck{{"c1", 0}, {"c1", 2}, {"c1-2", 0}, {"p1", 0}, {"ghost", 0}};
    const auto counts = manager->CountUniqueCardsForEachTeam(deck);
    EXPECT_EQ(counts, (std::map<CardTeam, int>{{CardTeam::KIT, 1}, {CardTeam::Pirates, 1}}));
}

// A paragon whose KIT proficiency level is 2 (initial level 2, nothing earned).
std::shared_ptr<ParagonInstance> ParagonWithKitLevel2() {
    // Holds just what the team level needs. The skin refers to its paragon by the hash of the same
    // id that the record carries.
    ParagonOverrideData record;
    record.id = "par";
    record.health = {NullableInt(30)};
    ParagonSkinData skin;
    skin.paragonID = Hexling::Core::HashedString("par");
    skin.teamProficiencies[CardTeam::KIT] = TeamProficiencyData{2, 0, {5}, 5};
    record.skins = {skin};
    return std::make_shared<ParagonInstance>(PlayerTeam::HomeTeam, ParagonData::Create(nullptr, record), 1, 0);
}

TEST_F(FormulasTest, DeckPowerAddsTeamSkillsOfTheLevelsTheDeckReaches) {
    auto paragon = ParagonWithKitLevel2();
    // The expected powers below are worked out for level 2, so the test stops if the helper yields
    // another level.
    ASSERT_EQ(paragon->GetTeamLevel(CardTeam::KIT), 2);
    const std::vector<SimplifiedCardInfo> three{{"c1", 0}, {"k2", 0}, {"k3", 0}};
    const std::vector<SimplifiedCardInfo> five{{"c1", 0}, {"k2", 0}, {"k3", 0}, {"k4", 0}, {"k5", 0}};
    // Three entries but two distinct cards, because "c1" and "c1-2" share a base id. That is below
    // the required three, so the team skills add nothing.
    const std::vector<SimplifiedCardInfo> two{{"c1", 0}, {"k2", 0}, {"c1-2", 1}};
    // Three distinct cards: level 3 only, Heal 3 weighs 3 x 2 x 2.
    EXPECT_EQ(manager->GetDeckPowerFromParagon(paragon.get(), three), 12);
    // Five: levels 5, 6 and 7.
    EXPECT_EQ(manager->GetDeckPowerFromParagon(paragon.get(), five), (5 + 6 + 7) * 4);
    EXPECT_EQ(manager->GetDeckPowerFromParagon(paragon.get(), two), 0);
    EXPECT_EQ(manager->GetDeckPowerFromTeamSkill(CardTeam::KIT, 4, 3), 0);
    // Card power with "disenchantCost" is each card's retire value: 5 x 3.
    EXPECT_EQ(manager->GetDeckPowerLevel(three), 15);
    // With a paragon the card power and the team skill power are added. The overloads for owned
    // cards must give the same 15 and 27 as those for plain card infos.
    EXPECT_EQ(manager->GetDeckPowerLevel(paragon.get(), three), 15 + 12);
    std::vector<std::shared_ptr<CardInstance>> owned{Owned("c1", 0), Owned("k2", 0), Owned("k3", 0)};
    EXPECT_EQ(manager->GetDeckPowerLevel(owned), 15);
    EXPECT_EQ(manager->GetDeckPowerLevel(paragon.get(), owned), 27);
}

TEST_F(FormulasTest, StandardOrderIsTeamNameRarityNameFusionUpgrade) {
    auto kitHigh = Owned("c1", 3), kitLow = Owned("c1", 1), kitFused = Owned("c1-2", 0), pirate = Owned("p1", 0),
         other = Owned("k2", 0);
    // The input is out of order on purpose. `kitFused` at upgrade 0 must follow `kitHigh` at
    // upgrade 3, which shows that fusion is compared before upgrade.
    const auto sorted = manager->PerformStandardSortingToCards({kitFused, kitHigh, other, pirate, kitLow});
    // Pirates' "team_a" first; then KIT by card name ("name_c1" < "name_k2"), fusion, upgrade.
    EXPECT_EQ(sorted, (std::vector<std::shared_ptr<CardInstance>>{pirate, kitLow, kitHigh, kitFused, other}));
    // The two-card overload returns a negative number when the first card sorts earlier, and 0 for
    // separate instances with equal values.
    EXPECT_LT(manager->PerformStandardSortingToCards(*kitLow, *kitHigh), 0);
    EXPECT_EQ(manager->PerformStandardSortingToCards(*kitLow, *Owned("c1", 1)), 0);
    // Equal cards keep their input order.
    auto twin = Owned("c1", 1);
    // Pointers are compared, so swapping the two equal cards would be noticed; the sort has to be
    // stable.
    EXPECT_EQ(manager->PerformStandardSortingToCards({twin, kitLow}), (std::vector<std::shared_ptr<CardInstance>>{twin, kitLow}));
}

}  // namespace
