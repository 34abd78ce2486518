/*
 * Feeds argument lists to CommandLine::Parse and checks both outcomes: options on success, or no
 * value and an error text that names the option at fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

TEST(CommandLineSafeArea, InsetsAreTwoWholeNumbers) {
    struct Case {
        const char* value;
        bool accepted;
        int top, bottom;
    };
    // The first number is the top inset and the second the bottom. The zeros in the refused rows
    // are never compared.
    const Case cases[] = {
        {"132,63", true, 132, 63},
        {"0,0", true, 0, 0},
        {"132", false, 0, 0},
        {"132,", false, 0, 0},
        {",63", false, 0, 0},
        {"-5,10", false, 0, 0},
        {"10,20,30", false, 0, 0},
        {"1e3,5", false, 0, 0},
        {"999999999,1", false, 0, 0},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto options = Zeph::CommandLine::Parse({"--headless", "--safe-area", c.value}, error);
        ASSERT_EQ(options.has_value(), c.accepted) << c.value << ": " << error;
        // A refused value leaves no options to read, so only the error text is checked.
        if (!c.accepted) {
            EXPECT_NE(error.find("--safe-area"), std::string::npos) << c.value;
            continue;
        }
        ASSERT_TRUE(options->safeArea.has_value());
        EXPECT_EQ(options->safeArea->top, c.top);
        EXPECT_EQ(options->safeArea->bottom, c.bottom);
    }
    std::string error;
    // An option not given stays empty, which differs from the accepted "0,0".
    EXPECT_FALSE(Zeph::CommandLine::Parse({"--headless"}, error)->safeArea.has_value());
    EXPECT_FALSE(Zeph::CommandLine::Parse({"--safe-area"}, error).has_value());
}

TEST(CommandLineDebugOptions, PressesKeepTheirOrderAndNeedALabel) {
    std::string error;
    const auto options = Zeph::CommandLine::Parse({"--debug-option", "Change Language=de", "--headless", "--debug-option", "Play PVE"}, error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->debugOptions, (std::vector<std::string>{"Change Language=de", "Play PVE"}));
    // The refused forms are no value at all, an empty value, and a value whose label before the
    // equals sign is empty.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--debug-option"}, {"--debug-option", ""}, {"--debug-option", "=de"}}) {
        EXPECT_FALSE(Zeph::CommandLine::Parse(bad, error).has_value()) << bad.size();
        EXPECT_NE(error.find("--debug-option"), std::string::npos);
    }
}

} // namespace
