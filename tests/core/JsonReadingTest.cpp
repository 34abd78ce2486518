// Reading JSON back: member matching, defaults kept, collections, number
// conversions, parse failures and the size and depth bounds.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/json/IJsonSerializer.h"
#include "core/json/JsonTypeReader.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/reflection/TypeRegistry.h"

using namespace Hexling::Core;
using Hexling::Unity::VuUnityJsonSerializer;

namespace reading {

// The registered names serve as table keys and are accepted as values beside the numbers.
enum class Side { Home = 0, Away = 1 };
ZEPH_JSON_ENUM(Side, Home, Away)

struct Stats {
    // The defaults differ from zero and empty, so a test can tell a member that was left alone
    // from one that was reset.
    int count = 7;
    long total = 0;
    float ratio = 0.5f;
    std::vector<int> history{1, 2};
    std::optional<double> best;
};
ZEPH_JSON_RECORD(Stats, count, total, ratio, history, best)

struct Player {
    std::string name = "nobody";
    Stats stats;
    Side side = Side::Home;
    std::map<Side, int> wins;
    std::map<HashedString, std::string> tags;
    std::set<std::string> flags;
    DateTime seen;
    TimeSpan played;
    Guid id;
    std::vector<std::uint8_t> blob;
    HashedString currency;
    bool active = false;
};
ZEPH_JSON_RECORD(Player, name, stats, side, wins, tags, flags, seen, played, id, blob, currency, active)

class Shape {
public:
    virtual ~Shape() = default;
    int sides = 0;
    ZEPH_JSON_FIELDS(Shape, sides)
    ZEPH_JSON_VIRTUAL()
};

// Lists only its own field; those of the base are written first, so sides comes before edge.
class Square : public Shape {
public:
    double edge = 1.0;
    ZEPH_JSON_FIELDS_DERIVED(Square, Shape, edge)
    ZEPH_JSON_VIRTUAL()
};

struct Drawing {
    std::vector<std::shared_ptr<Shape>> shapes;
};
ZEPH_JSON_RECORD(Drawing, shapes)

struct Computed {
    int stored = 0;
    int Doubled() const { return stored * 2; }
    int Get() const { return stored; }
    void Set(int v) { stored = v; }
};
// The unnamed pointer is never read and only selects the overload by type. A property given just a
// getter is written but ignored on reading; one with a setter goes both ways.
inline auto ZephJsonMembers(const Computed*) {
    return std::make_tuple(Json::Property("doubled", &Computed::Doubled), Json::Property("value", &Computed::Get, &Computed::Set));
}

} // namespace reading

namespace {

const VuUnityJsonSerializer serializer;

TEST(JsonReading, MembersMatchExactlyThenIgnoringCaseAndUnknownOnesAreSkipped) {
    const auto stats = serializer.Deserialize<reading::Stats>(R"({"Count":3,"TOTAL":9,"unknown":{"deep":[1,2]},"ratio":0.25})");
    EXPECT_EQ(stats.count, 3);
    EXPECT_EQ(stats.total, 9);
    EXPECT_FLOAT_EQ(stats.ratio, 0.25f);
    // The exact name wins over a case-insensitive one, whatever the order.
    EXPECT_EQ(serializer.Deserialize<reading::Stats>(R"({"count":1,"Count":2})").count, 1);
    EXPECT_EQ(serializer.Deserialize<reading::Stats>(R"({"COUNT":2,"count":1})").count, 1);
}

TEST(JsonReading, MissingMembersKeepTheirValuesAndFilledCollectionsGrow) {
    const auto stats = serializer.Deserialize<reading::Stats>(R"({"history":[5]})");
    EXPECT_EQ(stats.count, 7);
    // Items read are appended to what the collection already holds: the default 1 2 is followed by
    // 5. Callers who want replacement must clear it first.
    EXPECT_EQ(stats.history, (std::vector<int>{1, 2, 5}));
    EXPECT_FALSE(stats.best.has_value());
    reading::Player player;
    player.stats.total = 4;
    // Populate fills an existing object, so total keeps its 4 although the nested record appears
    // in the text.
    serializer.Populate(R"({"stats":{"count":1}})", player);
    EXPECT_EQ(player.stats.count, 1);
    EXPECT_EQ(player.stats.total, 4) << "a nested record is filled in place";
    EXPECT_EQ(player.name, "nobody");
}

TEST(JsonReading, RoundTripOfEveryKindOfMember) {
    reading::Player player;
    player.name = "Ünïcode \"quoted\"";
    player.stats.best = 0.1;
    player.side = reading::Side::Away;
    player.wins = {{reading::Side::Away, 4}};
    player.tags = {{HashedString("k"), "v"}};
    player.flags = {"a", "b"};
    player.seen = DateTime(2024, 2, 29, 13, 14, 15, 16, DateTimeKind::Utc);
    player.played = TimeSpan(123456789);
    player.id = Guid::NewGuid();
    player.blob = {0, 1, 254, 255};
    player.currency = HashedString("Soft");
    player.active = true;

    const std::string text = serializer.Serialize(player);
    reading::Player back;
    // A new Player already has 1 2 in its history, and reading appends; without clearing, the
    // result would be 1 2 1 2 and the texts would differ.
    back.stats.history.clear();
    serializer.Populate(text, back);
    // Comparing the written texts covers every listed member at once; the checks below add the
    // date's kind and the currency's hash, which must be rebuilt from the text.
    EXPECT_EQ(serializer.Serialize(back), text);
    EXPECT_EQ(back.seen, player.seen);
    EXPECT_EQ(back.seen.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(back.currency.AsUInt(), HashedString("Soft").AsUInt());
    EXPECT_EQ(serializer.Serialize(back, true), serializer.Serialize(player, true));
}

TEST(JsonReading, NumbersConvertToTheMembersTypeOrFail) {
    EXPECT_EQ(serializer.Deserialize<int>("3.0"), 3);
    EXPECT_EQ(serializer.Deserialize<int>("\"12\""), 12);
    EXPECT_EQ(serializer.Deserialize<double>("5"), 5.0);
    // NaN is unequal to itself, so an equality check could not succeed here.
    EXPECT_TRUE(std::isnan(serializer.Deserialize<double>("\"NaN\"")));
    EXPECT_EQ(serializer.Deserialize<double>("\"-Infinity\""), -HUGE_VAL);
    EXPECT_EQ(serializer.Deserialize<reading::Side>("1"), reading::Side::Away);
    EXPECT_EQ(serializer.Deserialize<reading::Side>("\"away\""), reading::Side::Away);
    EXPECT_EQ(serializer.Deserialize<std::string>("12.5"), "12.5");
    EXPECT_EQ(serializer.Deserialize<HashedString>("42").AsString(), "42");
    // Null is a valid absent text for this type, while the same null is refused for an int further
    // down.
    EXPECT_FALSE(serializer.Deserialize<HashedString>("null").HasText());

    // A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; other fractions go to the
    // nearest integer, so -0.6 gives -1.
    EXPECT_EQ(serializer.Deserialize<int>("2.5"), 2) << "halves round to even";
    EXPECT_EQ(serializer.Deserialize<int>("3.5"), 4);
    EXPECT_EQ(serializer.Deserialize<int>("-0.6"), -1);
    EXPECT_TRUE(serializer.Deserialize<bool>("1"));
    EXPECT_FALSE(serializer.Deserialize<bool>("0"));
    // The range is checked after rounding: 2147483647.6 becomes 2147483648, one more than an int
    // can hold. A bool does not become a number, although 1 and 0 are accepted for a bool.
    const char* failures[] = {"2147483647.6", "2147483648", "\"abc\"", "null", "true", "[1]", "{}", "1e400"};
    for (const char* text : failures) EXPECT_THROW(serializer.Deserialize<int>(text), JsonException) << text;
    EXPECT_THROW(serializer.Deserialize<std::uint8_t>("-1"), JsonException);
    EXPECT_THROW(serializer.Deserialize<bool>("\"yes\""), JsonException);
    // Only particular names stand for the special values; other common spellings are refused.
    EXPECT_THROW(serializer.Deserialize<double>("\"inf\""), JsonException);
}

TEST(JsonReading, DatesReadBothFormsAndOffsetsGiveLocalTime) {
    // The number counts milliseconds since the start of 1970, and 86400000 of them are one day,
    // hence January 2. The backslashes are plain JSON escapes of the slash.
    const auto utc = serializer.Deserialize<DateTime>(R"("\/Date(86400000)\/")");
    EXPECT_EQ(utc, DateTime(1970, 1, 2, 0, 0, 0, 0));
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    const auto local = serializer.Deserialize<DateTime>(R"("/Date(86400000+0200)/")");
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // The offset marks the value as local but does not move the instant. Comparing in universal
    // time keeps the check independent of the machine's time zone.
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(serializer.Deserialize<DateTime>(R"("2024-05-06T07:08:09.5Z")"), DateTime(2024, 5, 6, 7, 8, 9, 500));
    // Covers a count that is no number, an offset with too few digits, a count beyond the date
    // range, plain words, and a bare number instead of a string.
    const char* bad[] = {R"("/Date(abc)/")", R"("/Date(1+02)/")", R"("/Date(99999999999999999)/")", R"("yesterday")", "5"};
    for (const char* text : bad) EXPECT_THROW(serializer.Deserialize<DateTime>(text), JsonException) << text;
}

TEST(JsonReading, ErrorsNameTheMemberPath) {
    try {
        serializer.Deserialize<reading::Player>(R"({"stats":{"history":[1,"x"]}})");
        FAIL() << "expected a failure";
    } catch (const JsonException& e) {
        // Names are joined by dots and array positions start at zero. The index is the position in
        // the text, not in the filled list, where the two defaults already come first.
        EXPECT_EQ(e.path(), "stats.history[1]");
        EXPECT_NE(std::string(e.what()).find("Path 'stats.history[1]'"), std::string::npos);
    }
}

TEST(JsonReading, MalformedTextFailsWithAnError) {
    // Besides broken structure this covers an extra closing bracket, single quotes, a byte that is
    // not valid UTF-8, and a bare NaN, which is accepted only as a quoted string.
    const char* bad[] = {"", "{", "{\"a\":}", "[1,2", "{'a':1}", "nul", "{\"a\":1}}", "\"\xff\"", "NaN"};
    for (const char* text : bad) EXPECT_THROW(serializer.Deserialize(text), JsonException) << text;
    // These two texts are valid JSON but have the wrong shape for the requested type, which fails
    // in the same way.
    EXPECT_THROW(serializer.Deserialize<reading::Stats>("[1,2]"), JsonException);
    EXPECT_THROW(serializer.Deserialize<std::vector<int>>("{\"a\":1}"), JsonException);
}

TEST(JsonReading, DeepNestingAndOversizedTextAreRefusedBeforeParsing) {
    const std::string deep(100000, '[');
    EXPECT_THROW(serializer.Deserialize(deep), JsonException);
    // Here the brackets are balanced, so the refusal comes from the depth and not from a missing
    // end.
    EXPECT_THROW(serializer.Deserialize<std::vector<int>>(deep + std::string(100000, ']')), JsonException);
    // Exactly 128 levels are accepted; the extra pair added below makes 129 and is refused.
    const std::string atLimit = std::string(128, '[') + std::string(128, ']');
    EXPECT_NO_THROW(serializer.Deserialize(atLimit));
    EXPECT_THROW(serializer.Deserialize("[" + atLimit + "]"), JsonException);
    // Brackets inside strings do not count.
    EXPECT_NO_THROW(serializer.Deserialize("[\"" + deep + "\"]"));

    // The limits are 16 for the text size and 4 for the depth. The first text has 24 characters
    // and one level, so its size alone is what refuses it; the second has 7.
    const VuUnityJsonSerializer small(JsonReadLimits{16, 4});
    EXPECT_THROW(small.Deserialize(R"({"a":"0123456789abcdef"})"), JsonException);
    EXPECT_NO_THROW(small.Deserialize(R"({"a":1})"));
}

TEST(JsonReading, PolymorphicRecordsWriteAndReadTheirOwnMembers) {
    reading::Drawing drawing;
    auto square = std::make_shared<reading::Square>();
    square->sides = 4;
    square->edge = 2.5;
    drawing.shapes.push_back(square);
    drawing.shapes.push_back(std::make_shared<reading::Shape>());
    drawing.shapes.push_back(nullptr);
    // Each element is written by its actual type, so the Square held through a Shape pointer
    // includes its edge. A null pointer keeps its place as null.
    EXPECT_EQ(serializer.Serialize(drawing), R"({"shapes":[{"sides":4,"edge":2.5},{"sides":0},null]})");

    std::shared_ptr<reading::Shape> existing = std::make_shared<reading::Square>();
    // An object that already exists is filled according to its actual type, so edge is found
    // although the pointer is declared as Shape. Were it replaced by a plain Shape, the cast below
    // would be invalid.
    serializer.Populate(R"({"sides":3,"edge":9.0})", existing);
    EXPECT_EQ(std::static_pointer_cast<reading::Square>(existing)->edge, 9.0);
    const auto read = serializer.Deserialize<reading::Drawing>(R"({"shapes":[{"sides":5,"edge":1.0},null]})");
    ASSERT_EQ(read.shapes.size(), 2u);
    EXPECT_EQ(read.shapes[0]->sides, 5);
    EXPECT_EQ(read.shapes[1], nullptr);
}

TEST(JsonReading, ComputedMembersAreWrittenAndOnlySettableOnesRead) {
    reading::Computed value;
    value.stored = 21;
    EXPECT_EQ(serializer.Serialize(value), R"({"doubled":42,"value":21})");
    // The 1 given for doubled is skipped without an error, since that property has no setter;
    // stored comes from value alone.
    const auto back = serializer.Deserialize<reading::Computed>(R"({"doubled":1,"value":5})");
    EXPECT_EQ(back.stored, 5);
}

TEST(JsonReading, RuntimeTypeFormUsesTheRegisteredReader) {
    // A type known only at run time can be read only if a reader was registered along with it; the
    // registration without one below makes the same call throw.
    const TypeInfo& type = RegisterType<reading::Stats>("Zeph.Tests.Stats", JsonReaderFor<reading::Stats>());
    auto object = serializer.Deserialize(R"({"count":11})", type);
    ASSERT_NE(object, nullptr);
    // The result carries no static type. The cast is valid because the reader registered above
    // creates a Stats.
    EXPECT_EQ(static_cast<reading::Stats*>(object.get())->count, 11);
    const TypeInfo& noReader = RegisterType<reading::Computed>("Zeph.Tests.Computed");
    EXPECT_THROW(serializer.Deserialize("{}", noReader), JsonException);
}

} // namespace

namespace {

TEST(JsonReading, UntypedObjectsKeepDocumentOrderAndTheLastOfARepeatedName) {
    const VuUnityJsonSerializer serializer;
    // A repeated name keeps the place of its first appearance but takes the last value, so b stays
    // in front with 3.
    EXPECT_EQ(serializer.Serialize(serializer.Deserialize(R"({"b":1,"a":2,"b":3})")), R"({"b":3,"a":2})");
    std::string big = "{";
    // Searching all earlier names for each new member would need about 20 billion comparisons at
    // this size, so a slow duplicate check shows up as a test that barely finishes.
    for (int i = 0; i < 200000; ++i) big += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    big += ",\"k7\":-7}";
    const JsonValue tree = serializer.Deserialize(big);
    // The repeated k7 replaces a value and adds no member, so the count stays at 200000.
    ASSERT_EQ(tree.size(), 200000u);
    EXPECT_EQ(tree.begin().key(), "k0");
    EXPECT_EQ(tree["k7"], -7);
    EXPECT_EQ(tree["k199999"], 199999);
}

} // namespace

namespace reading {
struct Link {
    int value = 0;
    std::shared_ptr<Link> next;
};
ZEPH_JSON_RECORD(Link, value, next)
} // namespace reading

namespace {

TEST(JsonWriting, AValueThatRefersToItselfFailsInsteadOfOverflowingTheStack) {
    const VuUnityJsonSerializer serializer;
    auto loop = std::make_shared<reading::Link>();
    // The node now owns itself, so following next never reaches an end.
    loop->next = loop;
    EXPECT_THROW(serializer.Serialize(loop), JsonException);
    // Breaks the ownership cycle; otherwise the reference count could not reach zero and the node
    // would never be freed.
    loop->next.reset();
    auto chain = std::make_shared<reading::Link>();
    chain->next = std::make_shared<reading::Link>();
    // Nested objects of the same type are fine as long as the chain ends, so the failure above
    // comes from the cycle and not from the recursive type.
    EXPECT_EQ(serializer.Serialize(chain), R"({"value":0,"next":{"value":0,"next":null}})");
}

} // namespace
