/*
 * Pins the exact text that numbers and composite patterns turn into, so a changed digit, sign,
 * separator or rounding shows up as a string mismatch. A table of value, format and expected text
 * drives one parameterised test for doubles, and separate tests cover integers, floats,
 * placeholders, malformed patterns and a display culture. FormatNumber takes a number format
 * directly, while Format and FormatWithCulture read it from the text after a placeholder's colon.
 * The tests share no state.
 */
#include "core/base/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/base/HashedString.h"
#include "core/base/Version.h"

using namespace Hexling::Core;

namespace {

struct NumberCase {
    double value;
    const char* format;
    const char* expected;
};

class FormatDoubleTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FormatDoubleTest, FormatsInvariantly) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << c.value << " with '" << c.format << "'";
}

// Halves round away from zero (2.5 gives 3, -2.5 gives -3), and rounding works on the decimal
// digits: the double nearest 1.005 lies just below it, yet "0.00" gives 1.01. A negative that
// rounds to zero loses its sign, and each trailing comma divides by a thousand, so "0,," turns
// 1234567 into 1.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatDoubleTest,
    ::testing::Values(
        NumberCase{4.5, "", "4.5"}, NumberCase{0.1 + 0.2, "", "0.30000000000000004"}, NumberCase{1e20, "", "1E+20"},
        NumberCase{1e-5, "", "1E-05"}, NumberCase{0.0001, "", "0.0001"}, NumberCase{-0.0, "", "0"},
        NumberCase{123456789012345.0, "", "123456789012345"}, NumberCase{1e15, "", "1E+15"},
        NumberCase{2.5, "0", "3"}, NumberCase{-2.5, "0", "-3"}, NumberCase{0.125, "0.00", "0.13"},
        NumberCase{1.005, "0.00", "1.01"}, NumberCase{4.5, "0.00", "4.50"}, NumberCase{0.5, "#.##", ".5"},
        NumberCase{1234567.891, "#,##0.00", "1,234,567.89"}, NumberCase{1234.5, "#,#", "1,235"},
        NumberCase{0.256, "0%", "26%"}, NumberCase{1.5, "0.0#", "1.5"}, NumberCase{1.567, "0.0#", "1.57"},
        NumberCase{-0.001, "0.00", "0.00"}, NumberCase{-5, "0;(0)", "(5)"}, NumberCase{0, "0;(0);zero", "zero"},
        NumberCase{7, "'#'0", "#7"}, NumberCase{1234567, "0,,", "1"},
        NumberCase{3.14159, "F2", "3.14"}, NumberCase{3, "F", "3.00"}, NumberCase{1234567.5, "N0", "1,234,568"},
        NumberCase{1234.5678, "N2", "1,234.57"}, NumberCase{0.1234, "P1", "12.3 %"}, NumberCase{12345.678, "E3", "1.235E+004"},
        NumberCase{12345.678, "e2", "1.23e+004"}, NumberCase{123.456, "G4", "123.5"}, NumberCase{0.5, "R", "0.5"},
        NumberCase{std::numeric_limits<double>::quiet_NaN(), "0.00", "NaN"},
        NumberCase{std::numeric_limits<double>::infinity(), "", "Infinity"},
        NumberCase{-std::numeric_limits<double>::infinity(), "F2", "-Infinity"}));

TEST(TextFormatTest, IntegersUseIntegerFormats) {
    EXPECT_EQ(FormatNumber(std::int64_t{42}, ""), "42");
    EXPECT_EQ(FormatNumber(std::int64_t{-42}, "D5"), "-00042");
    EXPECT_EQ(FormatNumber(std::int64_t{255}, "X4"), "00FF");
    EXPECT_EQ(FormatNumber(std::int64_t{255}, "x"), "ff");
    EXPECT_EQ(FormatNumber(std::int64_t{1234567}, "N0"), "1,234,567");
    EXPECT_EQ(FormatNumber(std::int64_t{9223372036854775807LL}, ""), "9223372036854775807");
    // This value is above the signed 64-bit maximum, so unsigned input must not pass through
    // int64.
    EXPECT_EQ(FormatNumber(std::uint64_t{18446744073709551615ULL}, ""), "18446744073709551615");
    EXPECT_EQ(FormatNumber(std::int64_t{5}, "00.0"), "05.0");
    // D is for integers only; a double is refused even though the format itself is valid.
    EXPECT_THROW(FormatNumber(1.5, "D2"), FormatException);
}

TEST(TextFormatTest, FloatsRoundOnTheirOwnPrecision) {
    EXPECT_EQ(FormatNumber(0.1f, ""), "0.1");
    // The float nearest 2.675 is about 2.67499995. Widened to double first it would round to 2.67,
    // so the digits must come from the float's own shortest text.
    EXPECT_EQ(FormatNumber(2.675f, "0.00"), "2.68");
    EXPECT_EQ(FormatNumber(1.0f / 3.0f, "F3"), "0.333");
}

TEST(TextFormatTest, CompositePatternsFillPlaceholders) {
    EXPECT_EQ(Format("{0} + {0} = {1}", 2, 4), "2 + 2 = 4");
    // A positive width pads on the left and a negative one on the right, so "ab" in width 5 gets
    // three leading spaces and 7 in -5 gets four trailing ones.
    EXPECT_EQ(Format("{0:0.00}|{1,5}|{2,-5}|", 1.5, "ab", 7), "1.50|   ab|7    |");
    EXPECT_EQ(Format("{{literal}} {0}", true), "{literal} True");
    EXPECT_EQ(Format("[{0}] {1}", HashedString("gold"), Version("1.2.3")), "[gold] 1.2.3.0");
    EXPECT_EQ(Format("{0,3}", "\xC3\xA9"), "  \xC3\xA9");  // width counts UTF-16 units
    EXPECT_EQ(Format("{0}", nullptr), "");
}

TEST(TextFormatTest, MalformedPatternsThrow) {
    // Placeholder indexes start at zero, so {1} with a single argument points past the end.
    EXPECT_THROW(Format("{1}", 1), FormatException);
    EXPECT_THROW(Format("{0", 1), FormatException);
    EXPECT_THROW(Format("x}", 1), FormatException);
    EXPECT_THROW(Format("{a}", 1), FormatException);
}

}  // namespace

namespace {

TEST(TextFormatTest, DisplayCultureChangesSymbolsButNotLiterals) {
    NumberCulture german;
    german.decimalSeparator = ",";
    german.groupSeparator = ".";
    EXPECT_EQ(FormatNumber(1234.5, "N2", german), "1.234,50");
    EXPECT_EQ(FormatNumber(-0.5, "0.0", german), "-0,5");
    // In the format string a dot and a comma keep their fixed roles whatever the culture; only the
    // symbols written out change. The quoted part is copied as it stands, so its dot and comma
    // survive.
    EXPECT_EQ(FormatNumber(1234.5, "#,##0.0 'a.b,c'", german), "1.234,5 a.b,c");
    EXPECT_EQ(FormatNumber(0.25, "P0", german), "25 %");
    EXPECT_EQ(FormatWithCulture(german, "{0:0.00} / {1}", 2.5, 7), "2,50 / 7");
    EXPECT_EQ(Format("{0:0.00}", 2.5), "2.50");  // invariant stays the default
}

}  // namespace
