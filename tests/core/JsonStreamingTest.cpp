// Typed reads straight from the parser's events against reads through the whole tree: the
// same value for every text the streaming reader takes, and for the texts it hands back
// (a member given twice or only by another letter case, wrong shapes, malformed text) the
// serializer still gives the tree's value or the tree's error.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/json/IJsonSerializer.h"
#include "core/json/JsonStreamReader.h"
#include "core/json/VuUnityJsonSerializer.h"

using namespace Hexling::Core;

namespace {

// The enumerators count from 0, so the number 2 in a text means Gold, and the map key "1" names
// the same value as "Silver".
enum class Tier { Bronze, Silver, Gold };
ZEPH_JSON_ENUM(Tier, Bronze, Silver, Gold)

struct Leaf {
    int x = 0;
    std::string label;
    bool operator==(const Leaf&) const = default;
    ZEPH_JSON_FIELDS(Leaf, x, label)
};

struct Record {
    // The defaults here and on name, levels and maybe are not empty or zero, so the comparison can
    // tell a member left alone from one overwritten with an empty value.
    int id = 7;
    long long big = 0;
    double ratio = 0;
    float scale = 0;
    bool active = false;
    std::string name = "preset";
    Tier tier = Tier::Bronze;
    std::vector<int> levels{9};
    std::map<std::string, int> counts;
    std::map<Tier, int> byTier;
    std::optional<Leaf> leaf;
    std::vector<Leaf> leaves;
    std::vector<std::vector<int>> grid;
    std::map<std::string, std::map<std::string, int>> nested;
    HashedString currency;
    Version version;
    std::optional<int> maybe = 3;
    // Written by hand because the version is compared through its inner number. A new member has
    // to be added here as well as to the field list, or the tests would not notice when the two
    // reads differ in it.
    bool operator==(const Record& o) const {
        return id == o.id && big == o.big && ratio == o.ratio && scale == o.scale && active == o.active && name == o.name &&
               tier == o.tier && levels == o.levels && counts == o.counts && byTier == o.byTier && leaf == o.leaf &&
               leaves == o.leaves && grid == o.grid && nested == o.nested && currency == o.currency &&
               version.version == o.version.version && maybe == o.maybe;
    }
    ZEPH_JSON_FIELDS(Record, id, big, ratio, scale, active, name, tier, levels, counts, byTier, leaf, leaves, grid, nested,
                     currency, version, maybe)
};

// Through the whole tree, as before streaming existed.
Record ThroughTree(const std::string& text) {
    // Starts from the same defaults as the streamed record, so members absent from the text
    // compare equal.
    Record value{};
    // nlohmann's parse throws its own exception on malformed text, so this helper is for
    // well-formed texts only.
    Json::Read(nlohmann::json::parse(text), value);
    return value;
}

const Hexling::Unity::VuUnityJsonSerializer& Serializer() {
    static const Hexling::Unity::VuUnityJsonSerializer serializer;
    return serializer;
}

enum class Path { Streams, HandsBack };

TEST(JsonStreaming, ReadsEveryTextAsTheTreeDoes) {
    // Each text is paired with whether the streaming reader should finish it. Repeats are judged
    // by where they stand: "k" twice inside the counts map still streams, while "x" twice inside a
    // Leaf record is handed back.
    const std::vector<std::pair<std::string, Path>> cases = {
        {R"({"id":1,"big":12345678901234,"ratio":0.25,"scale":1.5,"active":true,"name":"cat","tier":2,)"
         R"("levels":[1,2],"counts":{"b":2,"a":1},"byTier":{"Gold":3,"1":4},"leaf":{"x":5,"label":"l"},)"
         R"("leaves":[{"x":1},{"label":"two"},null],"grid":[[1],[],[2,3]],"nested":{"o":{"i":1}},)"
         R"("currency":"Soft","version":{"version":42},"maybe":null})", Path::Streams},
        {R"({})", Path::Streams},                                           // every member keeps its value
        {R"({"unknown":{"deep":[1,{"x":[2]}]},"id":4,"other":[[]]})", Path::Streams},
        {R"({"id":"12","ratio":"2.5","active":1,"name":15,"tier":"Silver","levels":null})", Path::Streams},
        {R"({"id":2.5,"big":3.5,"name":null,"leaf":null,"counts":{"k":1,"k":2}})", Path::Streams},
        {R"({"leaf":{"x":1,"x":2}})", Path::HandsBack},                   // a member given twice
        {R"({"id":1,"id":2})", Path::HandsBack},
        {R"({"ID":5})", Path::HandsBack},                                  // only by another letter case
        {R"({"id":1,"Id":2})", Path::HandsBack},
        {R"(null)", Path::Streams},
        {R"({"byTier":{"gold":1,"Gold":2}})", Path::Streams},             // read from its own tree
    };
    for (const auto& [text, path] : cases) {
        SCOPED_TRACE(text);
        Record streamed{};
        // The two numbers bound the text's length (1,048,576) and its nesting depth (64), both far
        // above what these cases need.
        const bool streams = Json::ReadStreaming(text, 1 << 20, 64, streamed);
        EXPECT_EQ(streams, path == Path::Streams);
        const Record expected = ThroughTree(text);
        // After a hand-back the streamed record is not compared, so nothing is assumed about what
        // a half-finished read leaves in it.
        if (streams) {
            EXPECT_EQ(streamed, expected);
        }
        // Checked on both paths, because callers of the serializer must get the tree's value
        // whichever way the text was read.
        EXPECT_EQ(Serializer().Deserialize<Record>(text), expected);
    }
}

TEST(JsonStreaming, ListsOfRecordsReadAsTheTreeDoes) {
    std::string text = "[";
    for (int i = 0; i < 50; ++i) {
        // The comma goes before each record but the first, so the list has no trailing comma,
        // which would make it malformed.
        if (i) text += ",";
        text += R"({"id":)" + std::to_string(i) + R"(,"leaves":[{"x":)" + std::to_string(i) + R"(}],"counts":{"n":)" +
                std::to_string(i) + "}}";
    }
    text += "]";
    std::vector<Record> streamed;
    // Stops the test if the list is handed back, since comparing its contents would then mean
    // nothing.
    ASSERT_TRUE(Json::ReadStreaming(text, 1 << 20, 64, streamed));
    std::vector<Record> expected;
    Json::Read(nlohmann::json::parse(text), expected);
    EXPECT_EQ(streamed, expected);
}

TEST(JsonStreaming, FailuresGiveTheTreesErrorThroughTheSerializer) {
    // The third text's 99999999999 is well-formed JSON but exceeds 2147483647, the top of a 32-bit
    // int, so it fails on conversion and not on parsing.
    const std::vector<std::string> texts = {
        R"({"levels":{"a":1}})",            // wrong shape
        R"({"leaves":[{"x":"nine"}]})",     // failed conversion inside a list
        R"({"id":99999999999})",            // out of range
        R"({"id":1,)",                      // malformed
        R"({"id":1} trailing)",
        R"([1,2])",                          // not an object
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        Record streamed{};
        EXPECT_FALSE(Json::ReadStreaming(text, 1 << 20, 64, streamed));
        std::string treeError, serializerError;
        try {
            Record value{};
            // Parses with the serializer's own ParseDocument, so malformed text gives a message
            // that can be compared with the one from Deserialize.
            Json::Read(Serializer().ParseDocument(text), value);
        } catch (const JsonException& e) {
            treeError = e.what();
        }
        try {
            (void)Serializer().Deserialize<Record>(text);
        } catch (const JsonException& e) {
            serializerError = e.what();
        }
        // Without this check, two reads that both succeeded would leave two empty strings and pass
        // as equal.
        EXPECT_FALSE(treeError.empty());
        EXPECT_EQ(serializerError, treeError);
    }
}

TEST(JsonStreaming, BoundsAreCheckedBeforeReading) {
    Record value{};
    // The object and its two nested lists make three levels, one more than the bound of 2.
    EXPECT_FALSE(Json::ReadStreaming(R"({"grid":[[1]]})", 1 << 20, 2, value));
    // Leading spaces count towards the length: 102 characters exceed the bound of 50 although the
    // value itself is only {}.
    EXPECT_FALSE(Json::ReadStreaming(std::string(100, ' ') + "{}", 50, 64, value));
    // With the same depth bound the serializer throws, so falling back to the tree does not get
    // round the limit.
    EXPECT_THROW((void)Hexling::Unity::VuUnityJsonSerializer(JsonReadLimits{1 << 20, 2}).Deserialize<Record>(R"({"grid":[[1]]})"),
                 JsonException);
}

}  // namespace
