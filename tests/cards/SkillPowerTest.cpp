// The skill weights of the power estimates.

#include <gtest/gtest.h>

#include "cards/SkillData.h"
#include "tests/cards/CardTestSupport.h"

using namespace Zeph;

namespace {

// Checks the arithmetic that turns a skill's weight, cooldown and sickness into a share of a power
// estimate. The fixture sets the base turns to 10 and writes small skill definitions, both before
// Load, so that the manager reads exactly these. The first test passes weights in directly, the
// second goes through the definitions, and the last one needs no catalogue.
class SkillPowerTest : public CardTest::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        CardTest::Tuning::Set("deckPowerBaseTurns", 10);
        resources.Write("StaticData/SkillData",
                        {{"Scratch", {{"rawPowerContribution", 3}, {"teamAttackContribution", 2}}},
                         {"Inspire", {{"rawPowerContribution", 3}}},
                         {"DoubleAttack", {{"rawPowerContribution", 1}}},
                         {"Adapt", {{"rawPowerContribution", 2}}},
                         {"Rage", {{"rawPowerContribution", 0}}}});
        Load();
    }
};

TEST_F(SkillPowerTest, AdjustContributionCountsCastsOverTheBaseTurns) {
    SkillData skill;
    struct Case { int intensity, cooldown, sickness, weightOverride, base, expected; const char* why; };
    // Sickness 1 leaves 9 of the 10 turns, so weight 3 at intensity 2 gives 54. Cooldown 2 gives 9
    // / 2 + 1 = 5 casts in whole numbers, hence 15. With sickness 17, -7 / 2 becomes -3, so -2
    // casts give -6; rounding down would give -9.
    const Case cases[] = {
        {4, 0, 1, 0, 0, 0, "no weight at all"},
        {2, 0, 1, 0, 3, 3 * 9 * 2, "no cooldown: casts x intensity"},
        {2, 1, 1, 0, 3, 3 * 9 * 2, "cooldown 1 is no cooldown"},
        {2, 2, 1, 0, 3, 3 * 5, "cooldown 2: (10 - 1) / 2 + 1 casts, intensity ignored"},
        {2, 0, 10, 0, 3, 3 * 1 * 2, "turns equal sickness: one cast"},
        {1, 2, 17, 0, 3, 3 * (-3 + 1), "negative casts truncate toward zero"},
        {5, 0, 1, 20, 3, 20 * 9, "a weight override replaces the base and drops the intensity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(skill.AdjustContribution(c.intensity, c.cooldown, c.sickness, c.weightOverride, c.base), c.expected) << c.why;
    }
    EXPECT_EQ(skill.CalcIntensity(), -1);
    // Intensity 3 and weight 2 give 12 here and at the end of the next test, though the three
    // middle arguments differ, so those have no influence.
    EXPECT_EQ(skill.AdjustTeamContribution(3, 9, 9, 9, 2), 12);
}

TEST_F(SkillPowerTest, CardSkillsUseTheirDefinitionsAndSpecialRules) {
    auto share = [](CardSkill skill, int sickness, int attack) {
        // Starts at -1 so that a result of 0 is known to have been written by the call.
        int raw = -1;
        skill.CalculateSkillPowerContribution(raw, sickness, attack);
        return raw;
    };
    EXPECT_EQ(share({Skills::Scratch, std::nullopt, 2, 0}, 1, 4), 3 * 9 * 2);
    EXPECT_EQ(share({Skills::Inspire, std::nullopt, 1, 0}, 1, 4), 3 * 10);         // sickness - 1
    EXPECT_EQ(share({Skills::DoubleAttack, std::nullopt, 3, 0}, 1, 4), 20 * 9);    // weight 5 x attack, no intensity
    EXPECT_EQ(share({Skills::Adapt, std::nullopt, 1, 0}, 1, 4), 2 * 1 * 1);        // sickness 10: one cast
    EXPECT_EQ(share({Skills::Rage, std::nullopt, 5, 0}, 1, 4), 0);
    EXPECT_EQ(share({Skills::Heal, std::nullopt, 5, 0}, 1, 4), 0);                 // no definition
    int team = 0;
    manager->GetSkillData(Skills::Scratch)->CalculateTeamSkillPowerContribution(3, 5, 5, 5, team);
    EXPECT_EQ(team, 12);
}

// Without a cooldown 4 * 3 gives 12. With cooldown 2 the result is 2, so intensity 3 plays no
// part, and 0 stays 0 instead of turning negative.
TEST(CardSkillAdjust, CooldownSubtractsAndIntensityMultiplies) {
    EXPECT_EQ((CardSkill{Skills::Scratch, std::nullopt, 3, 0}).AdjustContribution(4), 12);
    EXPECT_EQ((CardSkill{Skills::Scratch, std::nullopt, 3, 2}).AdjustContribution(4), 2);
    EXPECT_EQ((CardSkill{Skills::Scratch, std::nullopt, 3, 2}).AdjustContribution(0), 0);
}

}  // namespace
