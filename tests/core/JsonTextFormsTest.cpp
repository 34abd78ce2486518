// The exact JSON text forms the serializer writes: stored saves and backend
// payloads depend on every character, so they are checked as tables.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json/IJsonSerializer.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/unity/EngineJson.h"
#include <deque>
#include <list>
#include <set>
#include <unordered_map>

using namespace Hexling::Core;
using Hexling::Unity::VuUnityJsonSerializer;

namespace forms {

// The numbers are written as values and the names as map keys, so changing either one changes the
// stored text.
enum class Rarity { Common = 0, Rare = 1, Epic = 2 };
ZEPH_JSON_ENUM(Rarity, Common, Rare, Epic)

enum class Unnamed : std::uint8_t { Zero, One };

// The order in the field list is the order in the text, and the indented layout test also fills
// this struct by position, so moving a member affects both.
struct Card {
    std::string id;
    int level = 0;
    std::optional<std::string> note;
    Rarity rarity = Rarity::Common;
    double power = 0;
    ZEPH_JSON_FIELDS(Card, id, level, note, rarity, power)
};

struct Deck {
    std::string name;
    std::vector<Card> cards;
    std::map<Rarity, int> countByRarity;
    std::map<HashedString, int> counts;
};
// Lists the members from outside the struct, after its definition, where Card does it inside. Both
// forms must write records the same way.
ZEPH_JSON_RECORD(Deck, name, cards, countByRarity, counts)

} // namespace forms

namespace {

// One const serializer shared by the tests below, so no test can change its settings for another.
const VuUnityJsonSerializer serializer;

struct DoubleCase {
    double value;
    const char* text;
};

// Digits grow only when needed: 0.1 reads back exactly from its short form, while 1/3 needs 17
// digits. Plain notation covers 0.0001 and 123456789012345.0, but 1e-5 and 1e15 switch to an
// exponent of at least two digits, without the added ".0". NaN and the infinities are quoted
// because JSON has no number for them.
TEST(JsonTextForms, DoublesUseRoundTripDigitsAndAlwaysShowADecimalPlace) {
    const DoubleCase cases[] = {
        {3.0, "3.0"},
        {0.1, "0.1"},
        {2.5, "2.5"},
        {-1.5, "-1.5"},
        {100.0, "100.0"},
        {0.0, "0.0"},
        {1e-5, "1E-05"},
        {0.0001, "0.0001"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345.0"},
        {1e21, "1E+21"},
        {0.30000000000000004, "0.30000000000000004"},
        {1.0 / 3.0, "0.33333333333333331"},
        {12345678.9, "12345678.9"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {5e-324, "4.94065645841247E-324"},
        {std::nan(""), "\"NaN\""},
        {HUGE_VAL, "\"Infinity\""},
        {-HUGE_VAL, "\"-Infinity\""},
    };
    // The expected text is added to the failure message to show which row broke.
    for (const auto& c : cases) EXPECT_EQ(serializer.Serialize(c.value), c.text) << c.text;
}

// Kept apart from the double cases because a float stored as a double would be written with the
// double's digits, giving 0.10000000149011612 for 0.1f.
struct FloatCase {
    float value;
    const char* text;
};

// Seven digits are enough for 0.1f, but 1/3 needs nine to read back as the same float. So does
// 16777216, which has eight digits and would be rounded at seven.
TEST(JsonTextForms, FloatsUseSevenOrNineDigits) {
    const FloatCase cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {2.5f, "2.5"},
        {1.0f / 3.0f, "0.333333343"},
        {16777216.0f, "16777216.0"},
        {1e10f, "1E+10"},
        {1e-5f, "1E-05"},
        {std::nanf(""), "\"NaN\""},
        {-HUGE_VALF, "\"-Infinity\""},
    };
    for (const auto& c : cases) EXPECT_EQ(serializer.Serialize(c.value), c.text) << c.text;
}

TEST(JsonTextForms, IntegersBooleansTextsAndNulls) {
    EXPECT_EQ(serializer.Serialize(0), "0");
    EXPECT_EQ(serializer.Serialize(-42), "-42");
    // The lowest value has no positive counterpart in the same type, so a writer that negates it
    // first would overflow.
    EXPECT_EQ(serializer.Serialize(std::numeric_limits<long long>::min()), "-9223372036854775808");
    // This is above the signed 64-bit maximum and must be written as unsigned, or it would come
    // out as -1.
    EXPECT_EQ(serializer.Serialize(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(serializer.Serialize(true), "true");
    EXPECT_EQ(serializer.Serialize(std::string("a\"b\\c\n\t\x01/é\u2028")), "\"a\\\"b\\\\c\\n\\t\\u0001/é\\u2028\"");
    EXPECT_EQ(serializer.Serialize('x'), "\"x\"");
    EXPECT_EQ(serializer.Serialize(std::optional<int>()), "null");
    // The byte 0xFF can't occur in UTF-8, so it is replaced by U+FFFD, whose three bytes are EF BF
    // BD.
    EXPECT_EQ(serializer.Serialize(std::string("bad\xff")), "\"bad\xEF\xBF\xBD\"");
}

TEST(JsonTextForms, EnumerationsAreIntegersButNamesAsDictionaryKeys) {
    EXPECT_EQ(serializer.Serialize(forms::Rarity::Epic), "2");
    EXPECT_EQ(serializer.Serialize(forms::Unnamed::One), "1");
    std::map<forms::Rarity, int> byRarity{{forms::Rarity::Epic, 3}, {forms::Rarity::Common, 1}};
    // Epic is inserted first but Common is written first, because std::map orders its keys by the
    // enumeration's value.
    EXPECT_EQ(serializer.Serialize(byRarity), "{\"Common\":1,\"Epic\":3}");
    std::map<forms::Unnamed, int> unnamed{{forms::Unnamed::One, 5}};
    // This enumeration has no declared names, so its key falls back to the number, quoted as JSON
    // member names must be.
    EXPECT_EQ(serializer.Serialize(unnamed), "{\"1\":5}");
    std::map<int, bool> numbers{{-3, true}};
    EXPECT_EQ(serializer.Serialize(numbers), "{\"-3\":true}");
}

TEST(JsonTextForms, RecordsWriteEveryMemberInDeclaredOrderIncludingNullsAndDefaults) {
    forms::Card card;
    // An empty optional is written as null and not left out, so a default record still shows its
    // full set of members.
    EXPECT_EQ(serializer.Serialize(card), R"({"id":"","level":0,"note":null,"rarity":0,"power":0.0})");
    card.id = "cat_01-2";
    card.note = "hi";
    card.rarity = forms::Rarity::Epic;
    card.power = 12.5;
    EXPECT_EQ(serializer.Serialize(card), R"({"id":"cat_01-2","level":0,"note":"hi","rarity":2,"power":12.5})");
}

TEST(JsonTextForms, HashedStringsAreTheirTextAlsoAsKeys) {
    EXPECT_EQ(serializer.Serialize(HashedString("soft")), "\"soft\"");
    // A default HashedString gives null, unlike an empty std::string, which gives a pair of
    // quotes.
    EXPECT_EQ(serializer.Serialize(HashedString()), "null");
    forms::Deck deck;
    deck.name = "main";
    deck.counts[HashedString("cat_a")] = 2;
    EXPECT_EQ(serializer.Serialize(deck), R"({"name":"main","cards":[],"countByRarity":{},"counts":{"cat_a":2}})");
}

TEST(JsonTextForms, DatesTimeSpansGuidsAndBytes) {
    // The number is milliseconds since the start of 1970: one day is 86400000, and one second
    // before it is -1000. The slashes are escaped here, though ordinary text leaves them plain.
    EXPECT_EQ(serializer.Serialize(DateTime(1970, 1, 2, 0, 0, 0, 0, DateTimeKind::Utc)), "\"\\/Date(86400000)\\/\"");
    EXPECT_EQ(serializer.Serialize(DateTime(1969, 12, 31, 23, 59, 59, 0, DateTimeKind::Utc)), "\"\\/Date(-1000)\\/\"");
    struct SpanCase {
        TimeSpan value;
        const char* text;
    };
    // Three arguments mean hours, minutes and seconds, while five start with days. A single
    // argument is ticks of 100 nanoseconds, so 15 ticks give .0000015. The fraction has seven
    // digits and appears only when it is not zero, and a negative span carries one sign in front
    // of the whole text.
    const SpanCase spans[] = {
        {TimeSpan(), "\"00:00:00\""},
        {TimeSpan(1, 2, 3), "\"01:02:03\""},
        {TimeSpan(2, 3, 4, 5, 0), "\"2.03:04:05\""},
        {TimeSpan(15), "\"00:00:00.0000015\""},
        {TimeSpan(-(TimeSpan::TicksPerDay + TimeSpan::TicksPerMillisecond)), "\"-1.00:00:00.0010000\""},
    };
    for (const auto& s : spans) EXPECT_EQ(serializer.Serialize(s.value), s.text);

    // Parsed from upper case on purpose: the written form is lower case whatever the input was.
    const Guid guid = Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(serializer.Serialize(guid), "\"0f8fad5b-d9cb-469f-a165-70867728950e\"");
    // Byte vectors become base64 text, not a list of numbers. The first three bytes give TWFu, and
    // the last one gives eQ with two padding signs.
    EXPECT_EQ(serializer.Serialize(std::vector<std::uint8_t>{'M', 'a', 'n', 'y'}), "\"TWFueQ==\"");
    EXPECT_EQ(serializer.Serialize(std::vector<std::uint8_t>{}), "\"\"");
}

TEST(JsonTextForms, IndentedLayoutUsesTwoSpacesPerLevel) {
    forms::Deck deck;
    deck.name = "d";
    deck.cards.push_back(forms::Card{"c", 1, std::nullopt, forms::Rarity::Rare, 1.0});
    // Empty containers stay on one line as {}, and no newline follows the last brace.
    const char* expected =
        "{\n"
        "  \"name\": \"d\",\n"
        "  \"cards\": [\n"
        "    {\n"
        "      \"id\": \"c\",\n"
        "      \"level\": 1,\n"
        "      \"note\": null,\n"
        "      \"rarity\": 1,\n"
        "      \"power\": 1.0\n"
        "    }\n"
        "  ],\n"
        "  \"countByRarity\": {},\n"
        "  \"counts\": {}\n"
        "}";
    EXPECT_EQ(serializer.Serialize(deck, true), expected);
}

TEST(JsonTextForms, UntypedTreesKeepMemberOrderAndUseTheSameNumberForms) {
    // The members stay in the order z, a, m instead of being sorted. The tree also keeps 1 as an
    // integer and 1.0 as a float, without which 1.0 could not be written back with its decimal
    // place.
    const JsonValue tree = serializer.Deserialize(R"({"z":1,"a":[1.0,0.1,"x",null,true],"m":{"k":-2}})");
    EXPECT_EQ(serializer.Serialize(tree), R"({"z":1,"a":[1.0,0.1,"x",null,true],"m":{"k":-2}})");
    EXPECT_TRUE(tree["z"].is_number_integer());
    EXPECT_TRUE(tree["a"][0].is_number_float());
}

} // namespace

namespace {

TEST(JsonTextForms, ContainersAndEngineValues) {
    // std::vector<bool> hands out proxy objects instead of bool references, so generic element
    // code may not fit it, and both directions are checked.
    EXPECT_EQ(serializer.Serialize(std::vector<bool>{true, false}), "[true,false]");
    EXPECT_EQ(serializer.Deserialize<std::vector<bool>>("[false,true]"), (std::vector<bool>{false, true}));
    EXPECT_EQ(serializer.Serialize(std::set<int>{3, 1}), "[1,3]");
    EXPECT_EQ(serializer.Serialize(std::deque<std::string>{"a"}), "[\"a\"]");
    EXPECT_EQ(serializer.Serialize(std::list<double>{1.0}), "[1.0]");
    // A pair is an object with Key and Value, not a list of two.
    EXPECT_EQ(serializer.Serialize(std::pair<std::string, int>{"k", 1}), R"({"Key":"k","Value":1})");
    // Holds a single entry because the order of an unordered_map is unspecified and could not be
    // matched against fixed text.
    EXPECT_EQ(serializer.Serialize(std::unordered_map<std::string, std::vector<int>>{{"a", {1}}}), R"({"a":[1]})");
    EXPECT_EQ(serializer.Serialize(Engine::Vector2(1.5f, -2.0f)), R"({"x":1.5,"y":-2.0})");
    EXPECT_EQ(serializer.Serialize(Engine::Color::red()), R"({"r":1.0,"g":0.0,"b":0.0,"a":1.0})");
    // Member names match in another letter case too: "Y" fills y. The integer 1 reads into a
    // float, and the absent z stays 0.
    const auto v = serializer.Deserialize<Engine::Vector3>(R"({"x":1,"Y":2.5})");
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.5f);
    EXPECT_EQ(v.z, 0.0f);
}

} // namespace
