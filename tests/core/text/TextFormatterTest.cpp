/*
 * Checks the formatter that replaces registered markup tags in a string and passes other markup
 * through. Some tags stand alone, such as number and random, while others enclose text, such as
 * if, upper and lower. Number and conditional tags read shared tables that tests fill after
 * registration, so values are looked up while formatting. Most tests run a table of inputs and
 * expected outputs through one formatter.
 */
#include "core/text/VuTextFormatter.h"
#include "core/text/VuTextTags.h"

#include <gtest/gtest.h>

using namespace Hexling::Core;

namespace {
class TextFormatterTest : public ::testing::Test {
protected:
    // The tags receive shared pointers to the tables, so a test changes the output just by editing
    // numbers or macros. The invariant culture is set explicitly to keep separators independent of
    // the machine.
    void SetUp() override {
        numbers = std::make_shared<INumberTextTag::NumberTable>();
        macros = std::make_shared<IMacroTextTag::MacroSet>();
        auto number = std::make_shared<VuNumberTextTag>();
        number->setNumbers(numbers);
        auto conditional = std::make_shared<VuConditionalTextTag>();
        conditional->setMacros(macros);
        formatter.RegisterTag(number);
        formatter.RegisterTag(conditional);
        formatter.RegisterTag(std::make_shared<VuRandomTag>());
        formatter.RegisterTag(std::make_shared<VuUppercaseTextTag>());
        formatter.RegisterTag(std::make_shared<VuLowercaseTextTag>());
        formatter.SetCulture(&NumberCulture::Invariant());
    }

    VuTextFormatter formatter;
    std::shared_ptr<INumberTextTag::NumberTable> numbers;
    std::shared_ptr<IMacroTextTag::MacroSet> macros;
};

struct Case {
    const char* input;
    const char* expected;
};
} // namespace

TEST_F(TextFormatterTest, NumberTagFormatsAndTransforms) {
    (*numbers)["gold"] = 12345.6;
    (*numbers)["ratio"] = 0.256;
    // The ratio case shows the order of steps: 0.256 times 100 is 25.6, minus 5 is 20.6, and floor
    // gives 20. Without options 12345.6 is rounded and grouped to 12,346, and noformat drops the
    // grouping. A missing key gives the default if there is one, else a question mark.
    const Case cases[] = {
        {"You have <number key=gold> coins", "You have 12,346 coins"},
        {"You have <number key=gold prec=2> coins", "You have 12,345.60 coins"},
        {"You have <number key=gold noformat> coins", "You have 12346 coins"},
        {"<number key=missing default=7>", "7"},
        {"<number key=missing>", "?"},
        {"<number prec=2>", "?"},
        {"<number key=ratio scale=100 translate=-5 floor>", "20"},
        {"<number key=gold format=0:00>", "12346"},       // ':' cuts the value: pattern "0"
        {"<number key=gold/>", "12,346"},                  // '/' inside a tag is dropped
        {"<number;key:gold;format=0.0>", "12345.6"},       // both separator kinds
        {"<number key=missing>", "?"},                     // no property left from the tag before
        {"<color=#ff00ffaa>x</color> <number key=gold> <size=120%>", "<color=#ff00ffaa>x</color> 12,346 <size=120%>"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatter.Format(c.input), c.expected) << c.input;
}

// Only the separators change: the same value with two decimals swaps comma and point. The culture
// is passed by address, so it must stay alive while the formatter uses it.
TEST_F(TextFormatterTest, NumberTagUsesTheFormatterCulture) {
    (*numbers)["gold"] = 12345.6;
    NumberCulture german;
    german.decimalSeparator = ",";
    german.groupSeparator = ".";
    formatter.SetCulture(&german);
    EXPECT_EQ(formatter.Format("<number key=gold prec=2>"), "12.345,60");
    EXPECT_EQ(formatter.Format("<number key=gold noformat prec=1>"), "12345.6"); // noformat is invariant
}

TEST_F(TextFormatterTest, ConditionalTagFollowsMacros) {
    // With just tutorial set, OR and XOR hold for the pair while leaving out op requires both, as
    // AND would. A condition that names no macro is false, even with op=AND.
    const Case withTutorial[] = {
        {"a<if tutorial>b</if>c", "abc"},
        {"a<if !tutorial>b</if>c", "ac"},
        {"<if tutorial other op=OR>x</if>", "x"},
        {"<if tutorial other>x</if>", ""},
        {"<if tutorial other op=XOR>x</if>", "x"},
        {"<if op=AND>x</if>", ""},
        {"<if>x</if>", ""},
    };
    macros->insert("tutorial");
    for (const auto& c : withTutorial) EXPECT_EQ(formatter.Format(c.input), c.expected) << c.input;
    // Emptying the shared set is enough to turn the next result around; the tag is not registered
    // again.
    macros->clear();
    EXPECT_EQ(formatter.Format("a<if tutorial>b</if>c"), "ac");
}

// Inner tags are resolved first: lower turns B into b, then upper raises the whole to ABC. An
// opening or closing tag without its partner stays in the text as written, and so does a lone
// angle bracket.
TEST_F(TextFormatterTest, EnclosingTagsNestAndUnknownMarkupPasses) {
    const Case cases[] = {
        {"<upper>a<lower>B</lower>c</upper>", "ABC"},
        {"<upper>never closed", "<upper>never closed"},
        {"<b>bold</b>", "<b>bold</b>"},
        {"x</upper>y", "x</upper>y"},
        {"1 > 0 and <upper>ok</upper>", "1 > 0 and OK"},
        {"<lower>ÄÖÜ</lower>", "äöü"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(formatter.Format(c.input), c.expected) << c.input;
}

// The unclosed block stays as plain text, but it must not hide the tags after it from replacement.
TEST_F(TextFormatterTest, SelfEnclosingInsideUnclosedBlockIsStillReplaced) {
    (*numbers)["n"] = 3;
    EXPECT_EQ(formatter.Format("<upper>x <number key=n>"), "<upper>x 3");
}

TEST_F(TextFormatterTest, RandomTagGivesNumbersAndGuids) {
    const std::string guid = formatter.Format("<random kind=guid>");
    EXPECT_EQ(guid.size(), 36u);
    EXPECT_EQ(guid[8], '-');
    const std::string number = formatter.Format("<random>");
    ASSERT_FALSE(number.empty());
    // The upper limit is the largest unsigned 32-bit value; parsing into a wider type lets a
    // larger number fail the check instead of overflowing.
    EXPECT_LE(std::stoull(number), 4294967295ull);
    EXPECT_EQ(formatter.Format("<random kind=5>"), "");
}

// A property set on one clone must not show up in the next, or attributes would leak from one use
// to another. The table is shared all the same: x is added after first was cloned, and first still
// prints 5.
TEST_F(TextFormatterTest, TagsAreClonedPerUseAndShareTables) {
    auto first = formatter.GetTag("number");
    ASSERT_TRUE(first);
    first->Properties()["key"] = "x";
    auto second = formatter.GetTag("number");
    EXPECT_TRUE(second->Properties().empty());
    (*numbers)["x"] = 5;
    EXPECT_EQ(first->Process(""), "5");
    EXPECT_FALSE(formatter.GetTag("nope"));
    EXPECT_TRUE(formatter.DoesTagExist("upper"));
    formatter.RemoveTag("upper");
    // Once removed, upper is treated like any unknown markup and both of its tags stay in the
    // text.
    EXPECT_EQ(formatter.Format("<upper>a</upper>"), "<upper>a</upper>");
}
