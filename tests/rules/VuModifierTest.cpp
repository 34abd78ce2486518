/*
 * Pins the arithmetic of a single modifier, which has a flat part, an increment, a factor and
 * flags. Multiplying two modifiers adds the first two parts and multiplies the factors, unless a
 * flag turns a part into a minimum or maximum. The flag rules are a table run through one
 * parameterised test; division, inverse, equality, hash and text have direct tests.
 */
#include "rules/modifiers/VuModifier.h"

#include <gtest/gtest.h>

#include <vector>

using Pemble::Core::VuModifier;
using Pemble::Core::VuModifierDivisionError;
using Flags = VuModifier::BitFlags;

TEST(VuModifier, ResultCombinesFlatIncrementAndFactor) {
    const VuModifier m = VuModifier::FromFlat(10) * VuModifier::FromPercentIncremental(0.5) *
                         VuModifier::FromPercentCompounding(2);
    // 10 * (1 + 0.5) * 2 = 30.
    EXPECT_DOUBLE_EQ(m.result(), 30.0);
    EXPECT_EQ(m, VuModifier(10, 0.5, 2));
    EXPECT_EQ(VuModifier(), VuModifier::Identity());
}

TEST(VuModifier, PlainCombinationAddsAndMultiplies) {
    const VuModifier m = VuModifier(3, 0.25, 2) * VuModifier(4, 0.5, 3);
    EXPECT_EQ(m, VuModifier(7, 0.75, 6));
    // The identity is neutral on either side, so a fold over many modifiers can start from it.
    EXPECT_EQ(VuModifier::Identity() * m, m);
    EXPECT_EQ(m * VuModifier::Identity(), m);
}

// The braces in the table fill each modifier as flat, increment, factor and, where given, flags.
struct FlagCase {
    const char* name;
    VuModifier lhs, rhs, expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FlagCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class VuModifierFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(VuModifierFlags, FlagTurnsComponentIntoMinOrMax) {
    const FlagCase& c = GetParam();
    EXPECT_EQ(c.lhs * c.rhs, c.expected) << c.name << " got " << (c.lhs * c.rhs).ToString();
}

// A flag on either operand is enough to switch its part, and the result carries the flags of both.
// With a minimum on the left and a maximum on the right, 3 and 5 give 5 and keep both flags. The
// last row shows the other parts untouched: max(1, 4) = 4, while the increments still add and 2 *
// 3 = 6. Its 0.1 + 0.2 is left as a sum so that it carries the same rounding as the computed
// value.
INSTANTIATE_TEST_SUITE_P(
    Table, VuModifierFlags,
    ::testing::Values(
        FlagCase{"max flat on right", {3, 0, 1}, {5, 0, 1, Flags::MaxFlatValue}, {5, 0, 1, Flags::MaxFlatValue}},
        FlagCase{"max flat on left", {5, 0, 1, Flags::MaxFlatValue}, {3, 0, 1}, {5, 0, 1, Flags::MaxFlatValue}},
        FlagCase{"min flat", {3, 0, 1}, {5, 0, 1, Flags::MinFlatValue}, {3, 0, 1, Flags::MinFlatValue}},
        FlagCase{"max wins over min", {3, 0, 1, Flags::MinFlatValue}, {5, 0, 1, Flags::MaxFlatValue},
                 {5, 0, 1, Flags::MinFlatValue | Flags::MaxFlatValue}},
        FlagCase{"min increment", {0, 0.2, 1}, {0, 0.5, 1, Flags::MinIncrementalValue},
                 {0, 0.2, 1, Flags::MinIncrementalValue}},
        FlagCase{"max increment", {0, 0.2, 1}, {0, 0.5, 1, Flags::MaxIncrementalValue},
                 {0, 0.5, 1, Flags::MaxIncrementalValue}},
        FlagCase{"min compound", {0, 0, 2}, {0, 0, 3, Flags::MinCompoundValue}, {0, 0, 2, Flags::MinCompoundValue}},
        FlagCase{"max compound", {0, 0, 2}, {0, 0, 3, Flags::MaxCompoundValue}, {0, 0, 3, Flags::MaxCompoundValue}},
        FlagCase{"flag touches only its component", {1, 0.1, 2}, {4, 0.2, 3, Flags::MaxFlatValue},
                 {4, 0.1 + 0.2, 6, Flags::MaxFlatValue}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "min
        // flat" becomes "min_flat". Names must also stay unique after this replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(VuModifier, DivisionUndoesPlainCombinationAndRefusesFlags) {
    // Division subtracts the flat parts and increments and divides the factors: 6 - 2, 0.5 - 0.25,
    // 4 / 2.
    EXPECT_EQ(VuModifier(6, 0.5, 4) / VuModifier(2, 0.25, 2), VuModifier(4, 0.25, 2));
    const VuModifier a(3, 0.5, 2), b(7, 0.25, 4);
    EXPECT_EQ((a * b) / b, a);
    // A minimum or maximum forgets the operand that lost, so it cannot be undone. A flag on either
    // side therefore throws, even when the divisor is the identity.
    EXPECT_THROW(VuModifier(1, 0, 1, Flags::MinFlatValue) / VuModifier(1, 0, 1), VuModifierDivisionError);
    EXPECT_THROW(VuModifier(1, 0, 1) / VuModifier(1, 0, 1, Flags::MaxCompoundValue), VuModifierDivisionError);
    try {
        (void)(VuModifier(1, 0, 1, Flags::MinFlatValue) / VuModifier());
    } catch (const VuModifierDivisionError& e) {
        EXPECT_STREQ(e.what(), "Cannot divide modifiers with flag behaviours");
    }
}

TEST(VuModifier, InverseEqualityHashAndText) {
    const VuModifier m(2, 0.5, 4, Flags::MaxFlatValue);
    // The flat part and the increment change sign, the factor 4 becomes 1 / 4, and the flags are
    // kept.
    EXPECT_EQ(m.Inverse(), VuModifier(-2, -0.5, 0.25, Flags::MaxFlatValue));
    EXPECT_NE(m, VuModifier(2, 0.5, 4));
    // 0.0 and -0.0 compare equal, so their hashes must match too, or equal modifiers could land in
    // different buckets of a hashed container.
    EXPECT_EQ(std::hash<VuModifier>()(VuModifier(0.0, 1, 1)), std::hash<VuModifier>()(VuModifier(-0.0, 1, 1)));
    EXPECT_EQ(m.ToString(), "[Mod flat=2 inc=0.5 cmp=4 flags=1024]");
}
