#include "core/math/Randomizers.h"
#include "core/math/VuRandomizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

using namespace Hexling::Core::Math;

namespace {

// A RandomizerBase whose Next() plays a script.
class ScriptedBase : public RandomizerBase {
public:
    explicit ScriptedBase(std::vector<std::int32_t> script) : m_script(std::move(script)) {}
    std::int32_t Next() override { return m_script.at(m_pos++ % m_script.size()); }

private:
    std::vector<std::int32_t> m_script;
    std::size_t m_pos = 0;
};

// A system randomizer whose Next() plays a script (to pin NextLong's halves).
class ScriptedSystem : public VuSystemRandomizer {
public:
    explicit ScriptedSystem(std::vector<std::int32_t> script) : VuSystemRandomizer(1), m_script(std::move(script)) {}
    std::int32_t Next() override { return m_script.at(m_pos++ % m_script.size()); }

private:
    std::vector<std::int32_t> m_script;
    std::size_t m_pos = 0;
};

TEST(RandomizerBaseTest, NextDoubleCoversBothEnds) {
    EXPECT_EQ(ScriptedBase({-1}).NextDouble(), 1.0);
    EXPECT_EQ(ScriptedBase({0}).NextDouble(), 0.0);
    EXPECT_EQ(ScriptedBase({-2147483647 - 1}).NextDouble(), 2147483648.0 / 4294967295.0);
}

TEST(RandomizerBaseTest, IntegerRangeIsMinPlusUnsignedModulo) {
    EXPECT_EQ(ScriptedBase({7}).Range(5, 8), 6);
    EXPECT_EQ(ScriptedBase({-1}).Range(5, 8), 5);
    EXPECT_EQ(ScriptedBase({7}).Range(-2147483647 - 1, 2147483647), -2147483647 - 1 + 7);
    // Empty and reversed ranges give min instead of dividing by zero.
    EXPECT_EQ(ScriptedBase({7}).Range(4, 4), 4);
    EXPECT_EQ(ScriptedBase({7}).Range(9, 4), 9);
}

TEST(RandomizerBaseTest, NextLongHalvesFollowEachImplementation) {
    EXPECT_EQ(ScriptedBase({1, 2}).NextLong(), 8589934593LL);   // first low, second high
    EXPECT_EQ(ScriptedSystem({1, 2}).NextLong(), 4294967298LL); // first high, second low
}

TEST(SystemRandomizerTest, SameSeedReplaysAndRangesStayInBounds) {
    VuSystemRandomizer a(1234), b(1234), c(99);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const auto x = a.Next();
        EXPECT_EQ(x, b.Next());
        differs |= x != c.Next();
        const double d = a.NextDouble();
        EXPECT_EQ(d, b.NextDouble());
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
        const auto r = a.Range(3, 9);
        EXPECT_EQ(r, b.Range(3, 9));
        EXPECT_GE(r, 3);
        EXPECT_LT(r, 9);
        EXPECT_NE(a.Next(), 2147483647);
        b.Next();
    }
    EXPECT_TRUE(differs);
}

// The generator renews its state words as they are drawn; the numbers must be the standard's
// 64-bit twister's for every seed, across several full passes of the state (312 words each).
TEST(SystemRandomizerTest, TwisterGivesTheStandardNumbers) {
    for (const std::uint64_t seed : {0ULL, 1ULL, 5489ULL, 0xFFFFFFFFFFFFFFFFULL, 0x123456789ABCDEFULL}) {
        std::mt19937_64 reference(seed);
        MersenneTwister64 twister(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(twister(), reference()) << "seed " << seed << " draw " << i;
    }
}

// Draws in runs (the position held outside the generator) and one at a time, mixed, and a copy
// made part-way through a pass: the same numbers as the standard's, across the halves of the
// state (156 words) and several passes.
TEST(SystemRandomizerTest, TwisterRunsAndCopiesGiveTheStandardNumbers) {
    for (const std::uint64_t seed : {3ULL, 0xDEADBEEFULL}) {
        std::mt19937_64 reference(seed);
        MersenneTwister64 twister(seed);
        int drawn = 0;
        for (const int length : {1, 154, 1, 1, 3, 150, 2, 311, 1, 0, 312, 313, 97}) {
            {
                MersenneTwister64::Run run(twister);
                // Within the pass without the test for its end when the run holds them, else with it.
                const bool inPass = run.Holds(static_cast<std::size_t>(length));
                for (int i = 0; i < length; ++i, ++drawn)
                    ASSERT_EQ(inPass ? run.InPass() : run(), reference()) << "seed " << seed << " draw " << drawn;
            }
            ASSERT_EQ(twister(), reference()) << "seed " << seed << " draw " << drawn;
            ++drawn;
        }
        for (const int at : {0, 100, 155, 156, 300, 311}) {
            while (drawn % 312 != at) {
                ASSERT_EQ(twister(), reference());
                ++drawn;
            }
            MersenneTwister64 copy = twister;
            std::mt19937_64 referenceCopy = reference;
            for (int i = 0; i < 700; ++i) ASSERT_EQ(copy(), referenceCopy()) << "copy at " << at << " draw " << i;
        }
    }
}

// The state is renewed a block at a time, two or four words per instruction (and seeded with or
// without the wider instruction set's shifts): with either width,
// runs that start and end at every place around the blocks' and the halves' edges, in the first
// pass and later ones, and copies taken before the first draw and part-way through the first
// pass (when the rest of the state is not yet renewed) give the standard's numbers.
class TwisterWidthTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { m_before = MersenneTwister64::UseWideVectors(GetParam()); }
    void TearDown() override { MersenneTwister64::UseWideVectors(m_before); }

private:
    bool m_before = true;
};

TEST_P(TwisterWidthTest, RunsFromEveryEdgeGiveTheStandardNumbers) {
    const std::size_t block = MersenneTwister64::kBlock;
    std::vector<std::size_t> edges;
    for (std::size_t at = 0; at <= MersenneTwister64::kWords; at += block)
        for (std::size_t near : {at, at + 1, at + 3}) edges.push_back(near);
    edges.push_back(MersenneTwister64::kWords / 2 - 1);
    for (const std::size_t drawnBefore : edges) {
        for (const std::size_t length : {std::size_t{1}, std::size_t{2}, block - 1, block, block + 1, 2 * block + 5, std::size_t{200}}) {
            for (const std::size_t passesBefore : {0, 1}) {
                const std::uint64_t seed = 7 + drawnBefore;
                std::mt19937_64 reference(seed);
                MersenneTwister64 twister(seed);
                std::size_t drawn = 0;
                for (; drawn < passesBefore * MersenneTwister64::kWords + drawnBefore; ++drawn) ASSERT_EQ(twister(), reference());
                {
                    MersenneTwister64::Run run(twister);
                    const bool inPass = run.Holds(length);
                    EXPECT_EQ(inPass, drawnBefore % MersenneTwister64::kWords + length <= MersenneTwister64::kWords)
                        << "before " << drawnBefore << " length " << length;
                    // In a pass, the first half by the row (its pointer walked, the run moved past it), the rest one by one.
                    std::size_t i = 0;
                    if (inPass) {
                        const std::uint64_t* row = run.Row();
                        for (; i < length / 2; ++i, ++drawn) ASSERT_EQ(*row++, reference()) << "before " << drawnBefore << " row draw " << drawn;
                        run.Took(length / 2);
                    }
                    for (; i < length; ++i, ++drawn)
                        ASSERT_EQ(inPass ? run.InPass() : run(), reference())
                            << "before " << drawnBefore << " length " << length << " draw " << drawn;
                }
                for (int i = 0; i < 400; ++i, ++drawn) ASSERT_EQ(twister(), reference()) << "draw " << drawn;
            }
        }
    }
}

TEST_P(TwisterWidthTest, CopiesInTheFirstPassGiveTheStandardNumbers) {
    for (const int at : {0, 1, 51, 52, 53, 155, 156, 157, 250, 311, 312}) {
        std::mt19937_64 reference(42);
        MersenneTwister64 twister(42);
        for (int i = 0; i < at; ++i) ASSERT_EQ(twister(), reference());
        const MersenneTwister64 copy = twister;  // the state words and the numbers made so far
        MersenneTwister64 assigned(1);
        assigned = copy;
        std::mt19937_64 referenceCopy = reference;
        for (int i = 0; i < 700; ++i) {
            const std::uint64_t expected = referenceCopy();
            ASSERT_EQ(assigned(), expected) << "copy at " << at << " draw " << i;
            ASSERT_EQ(twister(), expected) << "original after the copy at " << at << " draw " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, TwisterWidthTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Narrow"; });

TEST(SystemRandomizerTest, InlineRangeDrawsWhatTheVirtualOneDraws) {
    VuSystemRandomizer a(42), b(42);
    IRandomizer& virtualB = b;
    for (int i = 0; i < 700; ++i) {
        const int hi = 1 + i % 37;
        ASSERT_EQ(a.DrawRange(-3, hi), virtualB.Range(-3, hi)) << "draw " << i;
    }
}

// The riffle's one-or-two draw without the floating-point range: the same answer as
// Range(1, 3) == 2 for every number, including the top one, whose 2 * d + 1 rounds up to 3.
TEST(SystemRandomizerTest, TwoOfOneToThreeAnswersAsTheRange) {
    const auto byRange = [](std::uint64_t number) {
        const double d = static_cast<double>(static_cast<std::int64_t>(number >> 11)) * 0x1.0p-53;
        return static_cast<std::int32_t>(d * 2.0 + 1.0) == 2;
    };
    for (const std::uint64_t number : {0ULL, 1ULL << 62, (1ULL << 63) - 2048, (1ULL << 63) - 2049, (1ULL << 63) - 1, 1ULL << 63, (1ULL << 63) + 2048,
                                       0xFFFFFFFFFFFFF000ULL, 0xFFFFFFFFFFFFF7FFULL, 0xFFFFFFFFFFFFF800ULL,
                                       0xFFFFFFFFFFFFFFFFULL})
        EXPECT_EQ(VuSystemRandomizer::IsTwoOfOneToThree(number), byRange(number)) << std::hex << number;
    EXPECT_FALSE(VuSystemRandomizer::IsTwoOfOneToThree(0xFFFFFFFFFFFFFFFFULL)) << "the top number draws 3";
    VuSystemRandomizer a(99), b(99);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(a.DrawTwoOfOneToThree(), b.DrawRange(1, 3) == 2) << "draw " << i;
}

TEST(SystemRandomizerTest, IntegerRangeTruncatesTowardZero) {
    // Range(-3, 3): values in (-1, 0) and [0, 1) both truncate to 0, so 0 comes out twice as often.
    VuSystemRandomizer rng(7);
    std::map<int, int> counts;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[rng.Range(-3, 3)];
    EXPECT_EQ(counts.count(3), 0u);
    EXPECT_NEAR(counts[0] / double(draws), 2.0 / 6.0, 0.02);
    EXPECT_NEAR(counts[1] / double(draws), 1.0 / 6.0, 0.02);
    EXPECT_NEAR(counts[-2] / double(draws), 1.0 / 6.0, 0.02);
    EXPECT_LT(counts[-3], draws / 1000);
}

TEST(FixedResultRandomizerTest, FreshOneReturnsOnesAndRangesGiveTheirTop) {
    VuFixedResultRandomizer fixed;
    EXPECT_EQ(fixed.Next(), 1);
    EXPECT_EQ(fixed.NextLong(), 1);
    EXPECT_EQ(fixed.NextDouble(), 1.0);
    EXPECT_EQ(fixed.Range(2.0, 4.0), 4.0);
    EXPECT_EQ(fixed.Range(2.0f, 4.0f), 4.0f);
    fixed.valueDouble = 0.5;
    EXPECT_EQ(fixed.Range(0, 5), 2);
}

// The integer range is an index range: whatever the fraction, the result indexes [min, max).
TEST(FixedResultRandomizerTest, TheIntegerRangeStaysAnIndexRange) {
    struct Case {
        double fraction;
        std::int32_t min, max, expected;
    } cases[] = {{1.0, 2, 4, 3}, {1.0, 0, 1, 0}, {0.0, 0, 10, 0}, {0.999, 0, 10, 9}, {0.5, -3, 3, 0}, {0.1, -3, 3, -3},
                 {1.5, 0, 10, 9}, {-0.5, 0, 10, 0}, {1.0, 5, 5, 5}, {1.0, 7, 3, 7}, {std::nan(""), 0, 4, 0}};
    for (const auto& c : cases) {
        VuFixedResultRandomizer fixed;
        fixed.valueDouble = c.fraction;
        EXPECT_EQ(fixed.Range(c.min, c.max), c.expected) << c.fraction << " in [" << c.min << ", " << c.max << ")";
        VuCycledResultRandomizer cycled;
        cycled.valueDouble = {c.fraction};
        EXPECT_EQ(cycled.Range(c.min, c.max), c.expected) << "cycled " << c.fraction;
    }
    // An index drawn at the top of the range reads the last element, not one past it.
    const std::vector<int> items{10, 20, 30};
    VuFixedResultRandomizer fixed;
    EXPECT_EQ(items.at(static_cast<std::size_t>(fixed.Range(0, static_cast<std::int32_t>(items.size())))), 30);
}

TEST(CycledResultRandomizerTest, AdvancesBeforeReading) {
    VuCycledResultRandomizer cycled;
    cycled.valueInt = {10, 20, 30};
    EXPECT_EQ(cycled.Next(), 20);
    EXPECT_EQ(cycled.Next(), 30);
    EXPECT_EQ(cycled.Next(), 10);
    EXPECT_EQ(cycled.Next(), 20);
    cycled.valueDouble = {0.0, 0.5};
    EXPECT_EQ(cycled.Range(0, 10), 5);  // position 1
    EXPECT_EQ(cycled.Range(0, 10), 0);  // position 0
    EXPECT_EQ(cycled.NextLong(), 1);
    cycled.valueLong.clear();
    EXPECT_THROW(cycled.NextLong(), std::out_of_range);
}

TEST(CryptoRandomizerTest, DrawsVaryAndStayInRange) {
    VuCryptoRandomizer crypto;
    std::map<std::int32_t, int> seen;
    for (int i = 0; i < 64; ++i) ++seen[crypto.Next()];
    EXPECT_GT(seen.size(), 60u);
    for (int i = 0; i < 200; ++i) {
        const auto r = crypto.Range(10, 13);
        EXPECT_GE(r, 10);
        EXPECT_LT(r, 13);
    }
}

TEST(VuRandomizerTest, ForwardsToTheActiveRandomizerFromTheNextCall) {
    auto fixed = std::make_shared<VuFixedResultRandomizer>();
    fixed->valueInt = 77;
    {
        ScopedRandomizer scope(fixed);
        EXPECT_EQ(VuRandomizer::Next(), 77);
        EXPECT_EQ(VuRandomizer::Range(0, 10), 9);
        fixed->valueInt = 5;
        EXPECT_EQ(VuRandomizer::Next(), 5);
    }
    EXPECT_NE(VuRandomizer::activeRandomizer(), fixed);
}

TEST(VuRandomizerTest, SeedReplaysTheActiveSequence) {
    const auto previous = VuRandomizer::activeRandomizer();
    VuRandomizer::Seed(42);
    std::vector<std::int32_t> first;
    for (int i = 0; i < 16; ++i) first.push_back(VuRandomizer::Range(0, 1000));
    VuRandomizer::Seed(42);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(VuRandomizer::Range(0, 1000), first[static_cast<std::size_t>(i)]);
    VuRandomizer::SetActiveRandomizer(previous);
}

}  // namespace
