/*
 * Checks how numbers become save text and back, independent of the device's regional settings.
 * Writing uses a decimal point, while reading also accepts one decimal comma and throws on
 * anything ambiguous.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "persistence/serialization/SaveValueText.h"

using namespace Hexling::Core::Serialization;

TEST(SaveValueText, WritesInvariantNumbers) {
    EXPECT_EQ(SaveValueText::FormatInt(-5), "-5");
    EXPECT_EQ(SaveValueText::FormatFloat(2.5f), "2.5");
    // The sum is really 0.30000000000000004, so the text is rounded and not an exact image of the
    // double.
    EXPECT_EQ(SaveValueText::FormatDouble(0.1 + 0.2), "0.3");
    EXPECT_EQ(SaveValueText::FormatDouble(1e20), "1E+20");
    EXPECT_EQ(SaveValueText::FormatFloat(0.1f), "0.1");
    EXPECT_EQ(SaveValueText::FormatDouble(std::nan("")), "NaN");
}

TEST(SaveValueText, ReadsInvariantAndLegacyDecimalComma) {
    struct Case { const char* text; double expected; };
    const Case cases[] = {{" 2.5 ", 2.5}, {"+3", 3}, {"-1E+3", -1000}, {"2,5", 2.5}, {"1e-05", 1e-05}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(SaveValueText::ParseDouble(c.text), c.expected) << c.text;
    // A comma counts as a decimal sign only when it is the sole separator, so "1,000.5" is
    // refused.
    for (const char* bad : {"abc", "", "1,000.5", "1.2.3", "1,2,3"}) {
        EXPECT_THROW(SaveValueText::ParseDouble(bad), SaveValueFormatException) << bad;
    }
}

TEST(SaveValueText, IntegerReadsRejectWhatIsNotAnInt32) {
    EXPECT_EQ(SaveValueText::ParseInt(" -5 "), -5);
    EXPECT_EQ(SaveValueText::ParseInt("+7"), 7);
    // 2147483648 is one above the largest Int32 and must throw, not wrap.
    for (const char* bad : {"abc", "2.5", "2147483648", "", "1,000"}) {
        EXPECT_THROW(SaveValueText::ParseInt(bad), SaveValueFormatException) << bad;
    }
    EXPECT_THROW(SaveValueText::ParseFloat("1E+50"), SaveValueFormatException);
}
