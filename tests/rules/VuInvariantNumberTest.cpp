/*
 * Holds number and boolean parsing to one table of texts, each with the result expected from every
 * parser. The integer rule always gives a number, while the other parsers give an empty optional
 * when they refuse a text. The table test runs each row through all five parsers, and the two
 * remaining tests cover float overflow and independence from the process locale.
 */
#include "rules/tuning/VuInvariantNumber.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>

namespace N = Pemble::Core::VuInvariantNumber;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ParseCase {
    const char* text;
    // Not optional: the leading digits are read up to the first other character, and 0 stands for
    // no digits at all. A leading minus counts, but a leading space or plus gives 0.
    std::int32_t intRule;
    std::optional<double> asDouble;   // float-style (exponent allowed); NaN means "parses as NaN"
    std::optional<double> asDecimal;  // decimal-style (no exponent, trailing sign)
    std::optional<bool> asBool;
};

// Integers that are too large wrap around at 32 bits, so 4294967297 gives 1 and 2147483648 gives
// the lowest int. That value is written as -2147483647 - 1 because 2147483648 itself doesn't fit
// an int.
const ParseCase kCases[] = {
    {"42", 42, 42, 42, std::nullopt},
    {"-7", -7, -7, -7, std::nullopt},
    {"1.5", 1, 1.5, 1.5, std::nullopt},
    {"2.5", 2, 2.5, 2.5, std::nullopt},
    {"12abc", 12, std::nullopt, std::nullopt, std::nullopt},
    {"true", 0, std::nullopt, std::nullopt, true},
    {" TRUE ", 0, std::nullopt, std::nullopt, true},
    {"False", 0, std::nullopt, std::nullopt, false},
    {" 3", 0, 3, 3, std::nullopt},
    {"-", 0, std::nullopt, std::nullopt, std::nullopt},
    {"", 0, std::nullopt, std::nullopt, std::nullopt},
    {"2147483648", -2147483647 - 1, 2147483648.0, 2147483648.0, std::nullopt},
    {"4294967297", 1, 4294967297.0, 4294967297.0, std::nullopt},
    {"1,000", 1, 1000, 1000, std::nullopt},
    {"1,000.25", 1, 1000.25, 1000.25, std::nullopt},
    {"2,5", 2, 25, 25, std::nullopt},  // a comma is a group separator, never a decimal mark
    {"1e3", 1, 1000, std::nullopt, std::nullopt},
    {"+4", 0, 4, 4, std::nullopt},
    {"4-", 4, std::nullopt, -4, std::nullopt},
    {"-2-", -2, std::nullopt, std::nullopt, std::nullopt},
    {".5", 0, 0.5, 0.5, std::nullopt},
    {"5.", 5, 5, 5, std::nullopt},
    {",5", 0, std::nullopt, std::nullopt, std::nullopt},
    {"1.2.3", 1, std::nullopt, std::nullopt, std::nullopt},
    {"Infinity", 0, kInf, std::nullopt, std::nullopt},
    {"-infinity", 0, -kInf, std::nullopt, std::nullopt},
    {"NaN", 0, kNaN, std::nullopt, std::nullopt},
    {"1e400", 1, kInf, std::nullopt, std::nullopt},
    {"--1", 0, std::nullopt, std::nullopt, std::nullopt},
};

// NaN doesn't equal itself, so it needs its own check. The assertion leaves only this helper,
// which keeps an empty optional from being read, and the caller goes on with its other checks.
void ExpectSame(std::optional<double> actual, std::optional<double> expected, const char* what, const char* text) {
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what << " of \"" << text << "\"";
    if (!expected) return;
    if (std::isnan(*expected))
        EXPECT_TRUE(std::isnan(*actual)) << what << " of \"" << text << "\"";
    else
        EXPECT_EQ(*actual, *expected) << what << " of \"" << text << "\"";
}

}  // namespace

TEST(VuInvariantNumber, ParseRulesTable) {
    for (const ParseCase& c : kCases) {
        EXPECT_EQ(N::ParseIntRule(c.text), c.intRule) << "int rule of \"" << c.text << "\"";
        ExpectSame(N::ParseDouble(c.text), c.asDouble, "double", c.text);
        ExpectSame(N::ParseDecimal(c.text), c.asDecimal, "decimal", c.text);
        const auto f = N::ParseFloat(c.text);
        // The expected value is narrowed to float first, since a float can't hold every double in
        // the table: 4294967297 becomes 4294967296.
        ExpectSame(f ? std::optional<double>(*f) : std::nullopt,
                   c.asDouble ? std::optional<double>(static_cast<float>(*c.asDouble)) : std::nullopt, "float",
                   c.text);
        EXPECT_EQ(N::ParseBool(c.text), c.asBool) << "bool of \"" << c.text << "\"";
    }
}

// Overflow gives a value, infinity, and not an empty result.
TEST(VuInvariantNumber, FloatIsParsedOnItsOwnNotNarrowedFromDouble) {
    // 3.4e39 overflows a float but not a double.
    EXPECT_EQ(N::ParseFloat("3.4e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(N::ParseDouble("3.4e39"), 3.4e39);
}

TEST(VuInvariantNumber, IgnoresTheProcessLocale) {
    // A process switched to a decimal-comma locale must still read "2.5" as two and a half.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = previous ? previous : "C";
    // The second locale is tried only when the first is missing. If both fail, the locale is
    // unchanged, so skipping needs no restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no decimal-comma locale installed";
    EXPECT_EQ(N::ParseDouble("2.5"), 2.5);
    EXPECT_EQ(N::ParseDecimal("1,000.5"), 1000.5);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
}
