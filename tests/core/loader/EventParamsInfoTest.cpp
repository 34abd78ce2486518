/*
 * Exercises EventParamsInfo in three areas: parsing an event string into a name and parameters,
 * storing and copying the bag, and reading values back as a requested type. The parse tests run
 * from a table of inputs; the others build a bag directly or by parsing. Typed reads share a
 * fixture whose recorder captures warnings and exceptions, because a fallback value alone does not
 * show whether a read failed or the parameter was absent.
 */
#include "core/events/EventParamsInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/text/VuTextTools.h"
#include "tests/support/LogRecorder.h"

using namespace Hexling::Core;

namespace {

// ---- event-string grammar ----

struct ParseCase {
    const char* input;
    const char* formatted;
    // One entry for each piece between ampersands, kept whole: "x=1" appears here as well as in
    // named.
    std::vector<std::string> positional;
    // Only pieces with an equals sign, split at the first one, so "x=1=2" gives x the value "1=2";
    // a repeated name keeps its last value.
    std::map<std::string, std::string> named;
    // Follows the question mark rather than the count: "a?" has both containers although it has no
    // named parameter, while "a" has neither.
    bool hasContainers;
};

class EventStringParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(EventStringParse, SplitsNameAndParameters) {
    const ParseCase& c = GetParam();
    const EventParamsInfo info = EventParamsInfo::ParseEventString(c.input);
    ASSERT_TRUE(info.formattedEventName());
    EXPECT_EQ(*info.formattedEventName(), c.formatted);
    EXPECT_EQ(*info.unformattedEventName(), c.input);
    EXPECT_EQ(info.HasUnnamedParameters(), c.hasContainers);
    EXPECT_EQ(info.HasNamedParameters(), c.hasContainers);
    ASSERT_EQ(info.UnnamedParameterCount(), static_cast<int>(c.positional.size()));
    for (std::size_t i = 0; i < c.positional.size(); ++i) {
        const EventParam* p = info.Get(static_cast<int>(i));
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->As<std::string>(), nullptr) << "positional parameters stay text";
        EXPECT_EQ(*p->As<std::string>(), c.positional[i]);
    }
    ASSERT_EQ(info.NamedParameterCount(), static_cast<int>(c.named.size()));
    for (const auto& [name, value] : c.named) {
        const EventParam* p = info.Get(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(*p->As<std::string>(), value);
    }
}

// The text is cut at the first question mark, so "a?b?c" has the single parameter "b?c", and
// "a?&&" gives three empty pieces. Without a question mark the input is all name, even with an
// equals sign in it.
INSTANTIATE_TEST_SUITE_P(
    Grammar, EventStringParse,
    ::testing::Values(ParseCase{"a?x=1&y", "a", {"x=1", "y"}, {{"x", "1"}}, true},
                      ParseCase{"a?", "a", {""}, {}, true},
                      ParseCase{"?x=1", "", {"x=1"}, {{"x", "1"}}, true},
                      ParseCase{"a?x=1&x=2", "a", {"x=1", "x=2"}, {{"x", "2"}}, true},
                      ParseCase{"a?x=1=2", "a", {"x=1=2"}, {{"x", "1=2"}}, true},
                      ParseCase{"a?b?c", "a", {"b?c"}, {}, true},
                      ParseCase{"a?&&", "a", {"", "", ""}, {}, true},
                      ParseCase{"openShop?tab=offers&highlight", "openShop", {"tab=offers", "highlight"}, {{"tab", "offers"}}, true},
                      ParseCase{"a", "a", {}, {}, false},
                      ParseCase{"a b = c", "a b = c", {}, {}, false}));

// ---- bag basics ----

TEST(EventParamsInfo, DefaultValueHasNothing) {
    EventParamsInfo info;
    EXPECT_TRUE(info.guid().IsEmpty());
    EXPECT_TRUE(info.timestamp().IsNone());
    EXPECT_FALSE(info.formattedEventName());
    EXPECT_EQ(info.UnnamedParameterCount(), 0);
    EXPECT_EQ(info.Get(0), nullptr);
    EXPECT_EQ(info.Get("x"), nullptr);
}

TEST(EventParamsInfo, EachConstructionDrawsANewIdentifier) {
    EventParamsInfo a("e"), b("e");
    EXPECT_FALSE(a.guid().IsEmpty());
    EXPECT_NE(a.guid(), b.guid());
}

// A copy is not a snapshot. Set on the early copy leaves the original alone, but once the original
// has a named table, a write through the late copy shows up in the original too.
TEST(EventParamsInfo, CopiesShareATableOnlyOnceItExists) {
    EventParamsInfo original("e");
    EventParamsInfo early = original;
    early.Set("k", 1);  // no table yet: this copy gets its own
    EXPECT_EQ(original.Get("k"), nullptr);

    original.Set("a", 1);
    EventParamsInfo late = original;
    late.Set("b", 2);  // table shared from here on
    EXPECT_NE(original.Get("b"), nullptr);
}

TEST(EventParamsInfo, AddRefusesAnExistingName) {
    EventParamsInfo info("e");
    info.Add("x", 1).Add("y", 2);
    EXPECT_THROW(info.Add("x", 3), std::invalid_argument);
    EXPECT_EQ(info.GetParameter<int>("x", 0), 1);
}

TEST(EventParamsInfo, PositionalReadsOutOfRangeGiveNothing) {
    EventParamsInfo info("e", EventParamsInfo::UnnamedList{EventParam(1)});
    EXPECT_EQ(info.Get(-1), nullptr);
    EXPECT_EQ(info.Get(1), nullptr);
    EXPECT_NE(info.Get(0), nullptr);
}

// Order is that of insertion, not of the alphabet: "b" was set first and comes out first.
TEST(EventParamsInfo, IteratingTheBagWalksNamedParametersInOrder) {
    EventParamsInfo info("e");
    info.Set("b", 1);
    info.Set("a", 2);
    std::vector<std::string> names;
    for (const auto& [name, value] : info) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a"}));
}

// ---- typed reads ----

enum class Colour { Red = 0, Green = 1, Blue = 2 };
struct Base { virtual ~Base() = default; int id = 7; };
struct Derived : Base {};
struct Unrelated { virtual ~Unrelated() = default; };

class TypedReads : public ::testing::Test {
protected:
    // Built anew with the fixture for each test, so counts start at zero and then add up across
    // the reads within one test.
    TestSupport::LogRecorder log;
};

// A stored "5" can be read as int or double without a warning. "abc" is no number, so that read
// returns the fallback and leaves one warning and one exception.
TEST_F(TypedReads, TextReadsAsJsonOfTheRequestedType) {
    EventParamsInfo info = EventParamsInfo::ParseEventString("e?n=5&flag=true&word=abc");
    EXPECT_EQ(info.GetParameter<int>("n", -1), 5);
    EXPECT_TRUE(info.GetParameter<bool>("flag", false));
    EXPECT_DOUBLE_EQ(info.GetParameter<double>("n", 0.0), 5.0);
    EXPECT_TRUE(log.warnings().empty());

    EXPECT_EQ(info.GetParameter<int>("word", -1), -1);
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(log.warnings()[0], "Parameter with name \"word\" could not be parsed as a \"Int32\". Using fallback");
    EXPECT_EQ(log.exceptions().size(), 1u);
}

// Absence is no error: neither a name nor an index that is not there logs anything, unlike a value
// that cannot be converted.
TEST_F(TypedReads, MissingParametersGiveTheFallbackSilently) {
    EventParamsInfo info("e");
    EXPECT_EQ(info.GetParameter<int>("none", 3), 3);
    EXPECT_EQ(info.GetParameter<int>(4, 9), 9);
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_TRUE(log.exceptions().empty());
}

struct NumberCase {
    EventParam stored;
    int expected;
};

TEST_F(TypedReads, NumbersConvertToIntegersRoundingHalvesToEven) {
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. The fallback of -100 matches
    // no expected value, so a read that failed could not pass.
    const NumberCase cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4f, 2}, {true, 1}, {7L, 7}, {Colour::Blue, 2}};
    for (const auto& c : cases) {
        EventParamsInfo info("e", EventParamsInfo::UnnamedList{c.stored});
        EXPECT_EQ(info.GetParameter<int>(0, -100), c.expected) << c.stored.ToString();
    }
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(TypedReads, OutOfRangeAndNonNumbersFallBackWithTheIndexWarning) {
    // 1e12 is beyond the 32-bit maximum of 2147483647, so index 0 falls back.
    EventParamsInfo info("e", EventParamsInfo::UnnamedList{EventParam(1e12), EventParam(Colour::Green), EventParam(3)});
    EXPECT_EQ(info.GetParameter<int>(0, -1), -1);
    // The fallback here equals the expected result, so it is the second warning that proves the
    // read failed.
    EXPECT_EQ(info.GetParameter<Colour>(2, Colour::Red), Colour::Red);  // an integer never becomes an enumeration
    EXPECT_EQ(info.GetParameter<Colour>(1, Colour::Red), Colour::Green);
    ASSERT_EQ(log.warnings().size(), 2u);
    EXPECT_EQ(log.warnings()[0], "Parameter at index 0 could not be parsed as a \"Int32\". Using fallback");
    EXPECT_EQ(log.warnings()[1], "Parameter at index 2 could not be parsed as a \"Colour\". Using fallback");
}

TEST_F(TypedReads, IntegerReadsAsFloatingPointAndNumbersAsText) {
    EventParamsInfo info("e", EventParamsInfo::UnnamedList{EventParam(3), EventParam(0.5), EventParam(false)});
    EXPECT_FLOAT_EQ(info.GetParameter<float>(0, 0.0f), 3.0f);
    EXPECT_EQ(info.GetParameter<std::string>(0, "x"), "3");
    EXPECT_EQ(info.GetParameter<std::string>(1, "x"), "0.5");
    EXPECT_EQ(info.GetParameter<std::string>(2, "x"), "False");
}

TEST_F(TypedReads, AbsentValueIsEmptyTextButFailsAsANumber) {
    EventParamsInfo info("e");
    // A stored null differs from a missing name: it reads as empty text without a warning, yet as
    // a number it fails and logs one.
    info.Set("nothing", nullptr);
    EXPECT_EQ(info.GetParameter<std::string>("nothing", "fallback"), "");
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_EQ(info.GetParameter<int>("nothing", 4), 4);
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(TypedReads, AnEntryStoredUnderTheEmptyNameIsFound) {
    EventParamsInfo info = EventParamsInfo::ParseEventString("e?=v");
    EXPECT_EQ(info.GetParameter<std::string>("", ""), "v");
}

TEST_F(TypedReads, ObjectsAreReadByWhatTheyAre) {
    auto derived = std::make_shared<Derived>();
    EventParamsInfo info("e");
    // Stored as a pointer to Derived, the object is also readable as its base, and only the read
    // as an unrelated type logs a warning.
    info.Set("o", derived);
    EXPECT_EQ(info.GetParameter<std::shared_ptr<Derived>>("o", nullptr), derived);
    auto asBase = info.GetParameter<std::shared_ptr<Base>>("o", nullptr);
    ASSERT_NE(asBase, nullptr);
    EXPECT_EQ(asBase->id, 7);
    EXPECT_EQ(info.GetParameter<std::shared_ptr<Unrelated>>("o", nullptr), nullptr);
    EXPECT_EQ(log.warnings().size(), 1u);
}

}  // namespace
