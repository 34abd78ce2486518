/*
 * Checks comparison operators, weighted picks, enumeration walks, chained lists, byte swaps,
 * tolerance compares and step progress against small values worked out by hand. A weighted pick
 * turns a random fraction into a position along the summed weights and returns a pointer to the
 * item there, or null when nothing can be picked. The randomizer passed in decides how exact a
 * check can be: a fixed one pins the draw, a seeded one gives repeatable frequencies. Picks
 * without one draw from the shared active randomizer, so the replay test seeds that before each
 * run.
 */
#include "core/math/VuMathTools.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/math/Randomizers.h"

using namespace Hexling::Core::Math;

namespace {

TEST(VuMathToolsTest, OperatorsAreCachedAndPerformTheirTests) {
    const auto* eq = VuMathTools::GetMathOperator(MathOperator::Equal);
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq, VuMathTools::GetMathOperator(MathOperator::Equal));
    // Values that name no operator give null, so a caller with an unchecked value has to test the
    // pointer before using it.
    EXPECT_EQ(VuMathTools::GetMathOperator(static_cast<MathOperator>(5)), nullptr);
    EXPECT_EQ(VuMathTools::GetMathOperatorLong(static_cast<MathOperator>(-1)), nullptr);
    struct Case {
        MathOperator op;
        bool lessResult, equalResult, greaterResult;  // 1 op 2, 2 op 2, 3 op 2
    };
    const Case cases[] = {{MathOperator::GreaterThanEqual, false, true, true}, {MathOperator::GreaterThan, false, false, true},
                          {MathOperator::LessThanEqual, true, true, false},    {MathOperator::LessThan, true, false, false},
                          {MathOperator::Equal, false, true, false}};
    for (const Case& c : cases) {
        // The double and long forms are looked up separately but must agree on each row of the
        // table.
        const auto& d = *VuMathTools::GetMathOperator(c.op);
        const auto& l = *VuMathTools::GetMathOperatorLong(c.op);
        EXPECT_EQ(d(1.0, 2.0), c.lessResult);
        EXPECT_EQ(d(2.0, 2.0), c.equalResult);
        EXPECT_EQ(d(3.0, 2.0), c.greaterResult);
        EXPECT_EQ(l(1, 2), c.lessResult);
        EXPECT_EQ(l(2, 2), c.equalResult);
        EXPECT_EQ(l(3, 2), c.greaterResult);
    }
}

TEST(WeightedPickTest, WalksCumulativeWeights) {
    const std::vector<std::string> items{"first", "second", "third"};
    // The running sums are 1, 1 and 4, so the second item covers no stretch of the range and can't
    // be hit.
    const std::vector<float> weights{1, 0, 3};
    VuFixedResultRandomizer fixed;
    fixed.valueDouble = 0.5;  // draw 2 of 4: past the first, lands in the third
    ASSERT_NE(VuMathTools::GetRandom(items, weights, &fixed), nullptr);
    EXPECT_EQ(*VuMathTools::GetRandom(items, weights, &fixed), "third");
    fixed.valueDouble = 0.0;
    EXPECT_EQ(*VuMathTools::GetRandom(items, weights, &fixed), "first");
    fixed.valueDouble = 1.0;  // a fraction of exactly 1 picks the last positive weight
    EXPECT_EQ(*VuMathTools::GetRandom(items, weights, &fixed), "third");
}

TEST(WeightedPickTest, ZeroWeightIsNeverChosenEvenByADrawOfZero) {
    const std::vector<int> items{10, 20, 30};
    // A draw of 0 equals the running sum after the first item, and a draw of 1 reaches the total
    // of 2 before the last. Both edges must still give the middle item.
    const std::vector<float> weights{0, 2, 0};
    VuFixedResultRandomizer fixed;
    for (double d : {0.0, 0.25, 0.5, 0.999, 1.0}) {
        fixed.valueDouble = d;
        EXPECT_EQ(*VuMathTools::GetRandom(items, weights, &fixed), 20) << d;
    }
}

TEST(WeightedPickTest, NoneWhenWeightsAreMissingOrAllZero) {
    const std::vector<int> items{1, 2, 3};
    VuFixedResultRandomizer fixed;
    // Two weights for three items count as missing weights and give no pick, not a pick among the
    // first two.
    EXPECT_EQ(VuMathTools::GetRandom(items, std::vector<float>{1, 2}, &fixed), nullptr);
    EXPECT_EQ(VuMathTools::GetRandom(items, std::vector<float>{0, 0, 0}, &fixed), nullptr);
    // Negative weights add nothing to the total, so this list behaves like one of zeros.
    EXPECT_EQ(VuMathTools::GetRandom(items, std::vector<float>{-1, -2, 0}, &fixed), nullptr);
    EXPECT_EQ(VuMathTools::GetRandom(std::vector<int>{}, std::vector<float>{}, &fixed), nullptr);
    // Weights beyond the items neither count in the total nor pick past the end.
    fixed.valueDouble = 0.9;
    // The total is 3, so the draw is 2.7 and lands in the third item. Counting the 100 would put
    // the draw at 92.7, past all the items.
    EXPECT_EQ(*VuMathTools::GetRandom(items, std::vector<float>{1, 1, 1, 100}, &fixed), 3);
}

TEST(WeightedPickTest, FrequenciesMatchWeightsWithASeededRandomizer) {
    const std::vector<char> items{'a', 'b', 'c', 'd'};
    const std::vector<float> weights{1, 0, 3, 6};
    // The fixed seed makes the counts the same on each run, so the tolerances below can't fail by
    // chance now and then.
    VuSystemRandomizer rng(2024);
    std::map<char, int> counts;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) ++counts[*VuMathTools::GetRandom(items, weights, &rng)];
    EXPECT_EQ(counts['b'], 0);
    // The weights add up to 10, so the expected shares are 0.1, 0.3 and 0.6. Each tolerance is
    // about five standard deviations for 100000 draws.
    EXPECT_NEAR(counts['a'] / double(draws), 0.1, 0.005);
    EXPECT_NEAR(counts['c'] / double(draws), 0.3, 0.008);
    EXPECT_NEAR(counts['d'] / double(draws), 0.6, 0.008);
}

TEST(WeightedPickTest, WeightFunctionFormAndActiveRandomizerReplay) {
    const std::array<int, 4> options{5, 0, 7, 9};
    auto pickAll = [&] {
        std::vector<int> out;
        // Each option serves as its own weight, so the option 0 must never come out.
        for (int i = 0; i < 50; ++i) out.push_back(*VuMathTools::GetRandom(options, [](int v) { return v; }));
        return out;
    };
    VuRandomizer::Seed(11);
    const auto first = pickAll();
    VuRandomizer::Seed(11);
    EXPECT_EQ(pickAll(), first);
    for (int v : first) EXPECT_NE(v, 0);
}

enum class Sparse : std::int32_t { Negative = -1, Zero = 0, Two = 2 };
// The names are listed in neither signed nor unsigned order, so the test fails if the walk merely
// follows the list.
ZEPH_JSON_ENUM(Sparse, Two, Negative, Zero)

TEST(VuMathToolsTest, EnumForEachAscendsAsUnsigned) {
    std::vector<Sparse> seen;
    VuMathTools::EnumForEach<Sparse>([&](Sparse v) { seen.push_back(v); });
    // Taken as unsigned 32-bit, -1 is 4294967295 and comes after 0 and 2.
    EXPECT_EQ(seen, (std::vector<Sparse>{Sparse::Zero, Sparse::Two, Sparse::Negative}));
}

TEST(VuMathToolsTest, CombineEnumeratorsChainsInOrder) {
    // The empty list in the middle must be passed over without ending the walk.
    std::vector<std::vector<int>> parts{{1, 2}, {}, {3}};
    std::vector<int> out;
    for (int v : VuMathTools::CombineEnumerators(parts)) out.push_back(v);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
}

TEST(VuMathToolsTest, SwapEndiannessAndEpsilonCompare) {
    EXPECT_EQ(VuMathTools::SwapEndianness(0x11223344u), 0x44332211u);
    EXPECT_EQ(VuMathTools::SwapEndianness(std::int32_t{1}), 0x01000000);
    // A difference of exactly the tolerance counts as equal. These values are exact in binary, so
    // rounding can't blur the edge.
    EXPECT_TRUE(VuMathExtensions::EpsilonCompare(1.0, 1.5, 0.5));
    EXPECT_FALSE(VuMathExtensions::EpsilonCompare(1.0, 1.6, 0.5));
    EXPECT_TRUE(VuMathExtensions::EpsilonCompare(1.0f, 1.25f, 0.25f));
    // Comparisons with NaN are false, so even a tolerance of 10 does not make it match.
    EXPECT_FALSE(VuMathExtensions::EpsilonCompare(std::numeric_limits<double>::quiet_NaN(), 1.0, 10.0));
}

TEST(VuSteppedProgressTest, OverallProgressIsClamped) {
    // With zero steps there is nothing to divide by, and the result is 0.
    EXPECT_EQ((VuSteppedProgress{0, 0, 0.5f}.overallProgress()), 0.0f);
    // One finished step plus half of the next, out of four: 1.5 / 4 = 0.375.
    EXPECT_FLOAT_EQ((VuSteppedProgress{1, 4, 0.5f}.overallProgress()), 0.375f);
    // Here 5.5 / 2 would be 2.75, which is held to 1.
    EXPECT_EQ((VuSteppedProgress{5, 2, 0.5f}.overallProgress()), 1.0f);
}

}  // namespace
