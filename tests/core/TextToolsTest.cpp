/*
 * Checks text packing and small string helpers through fixed results, round trips and rejected
 * input. Zip yields Base64 over a gzip stream, so the tests open it with FromBase64 and
 * GzipDecompress, and damage it at either layer to see Unzip throw InvalidDataException. UTF-8
 * repair is compared with a full trip through UTF-16. Enum parsing reports failure in another way:
 * it returns a fallback and logs, so its fixture holds a log recorder and the tests count what it
 * caught.
 */
#include "core/text/VuTextTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/Utf16.h"
#include "core/math/VuMathTools.h"
#include "tests/support/LogRecorder.h"

using namespace Hexling::Core;

namespace {

TEST(VuTextToolsTest, ZipMatchesTheSaveDataForm) {
    const std::string zipped = VuTextTools::Zip("{\"a\":\"1\"}");
    const auto packed = VuTextTools::FromBase64(zipped);
    // A gzip member has at least a ten-byte header and an eight-byte trailer. The fatal assertion
    // also guards the indexing below.
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(packed[0], 0x1F);  // gzip magic
    EXPECT_EQ(packed[1], 0x8B);
    EXPECT_EQ(packed[2], 8);     // deflate
    EXPECT_EQ(VuTextTools::GzipDecompress(packed), (VuTextTools::Bytes{'{', '"', 'a', '"', ':', '"', '1', '"', '}'}));
    EXPECT_EQ(zipped.find('\n'), std::string::npos);
}

TEST(VuTextToolsTest, ZipRoundTrips) {
    std::string large;
    // Each record takes 13 to 16 bytes as the counter gains digits, about 47,000 bytes in all, so
    // multi-byte characters fall at shifting offsets against the chunk edges.
    for (int i = 0; i < 3000; ++i) large += "\xF0\x9F\x98\xBA cat " + std::to_string(i) + " \xC3\xA9";  // split across 2048-byte chunks
    for (const std::string& text : {std::string(), std::string("hello"), std::string("\xF0\x9F\x98\x80"), large}) {
        const std::string zipped = VuTextTools::Zip(text);
        // Even empty text packs to a gzip header and trailer, so the result is not empty.
        EXPECT_FALSE(zipped.empty());
        EXPECT_EQ(VuTextTools::Unzip(zipped), text);
    }
}

TEST(VuTextToolsTest, UnzipRejectsBadInput) {
    const std::string zipped = VuTextTools::Zip("some save data that is long enough to cut");
    EXPECT_THROW(VuTextTools::Unzip("not base64!"), InvalidDataException);
    // Valid Base64 whose bytes are not gzip: the failure has to come from the second layer.
    EXPECT_THROW(VuTextTools::Unzip(VuTextTools::ToBase64(std::string_view("plain text"))), InvalidDataException);
    const auto packed = VuTextTools::FromBase64(zipped);
    // Dropping six bytes leaves two of the eight-byte trailer, so the compressed data is whole but
    // its checksum and length are not.
    const std::string cut = VuTextTools::ToBase64(std::span<const std::uint8_t>(packed.data(), packed.size() - 6));
    EXPECT_THROW(VuTextTools::Unzip(cut), InvalidDataException);
    // One character less breaks the Base64 groups of four before gzip is reached.
    EXPECT_THROW(VuTextTools::Unzip(zipped.substr(0, zipped.size() - 1)), InvalidDataException);
    // Output is bounded: a small stream that unpacks large fails instead of growing without end.
    const std::string bomb = VuTextTools::Zip(std::string(1 << 20, 'x'));
    EXPECT_THROW(VuTextTools::Unzip(bomb, 4096), InvalidDataException);
}

struct Base64Case {
    const char* plain;
    const char* encoded;
};

// Unzipped text is checked in place; malformed bytes still become U+FFFD exactly as a full
// decode would give, whether they sit in the eight-byte ASCII stride or in its tail.
TEST(VuTextToolsTest, UnzipKeepsWellFormedTextAndRepairsMalformedBytes) {
    // Ten bytes put a following bad byte at index 10, past the first stride. With a second pad
    // behind it the text has 21 bytes and the byte sits inside the second stride; with three bytes
    // behind the pad it has 13 and they sit in the tail.
    const std::string pad = "0123456789";  // longer than one stride
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"caf" "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\xB1", "caf" "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\xB1"},
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},                  // never a lead byte
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},            // overlong lead, then a stray continuation
        {"\xE0\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong three-byte form
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // an encoded surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // beyond U+10FFFF
        {"\xE2\x82", "\xEF\xBF\xBD"},                           // cut at the end: one replacement
        {"\xE2\x82x", "\xEF\xBF\xBDx"},
        {pad + "\x80" + pad, pad + "\xEF\xBF\xBD" + pad},
        {pad + "\xF0\x9F\x90", pad + "\xEF\xBF\xBD"},
    };
    for (const auto& [in, expected] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(VuTextTools::Unzip(VuTextTools::Zip(in)), expected);
        // Repair changes a text exactly when it is malformed, so comparing input with expected
        // output also gives the answer for the check.
        EXPECT_EQ(Utf16::IsWellFormedUtf8(in), in == expected);
    }
    // Every one- and two-byte text agrees with the full decode.
    for (int a = 0; a < 256; ++a)
        for (int b = -1; b < 256; ++b) {
            // A b of -1 stands for the one-byte text, so the loops cover 256 + 65,536 = 65,792
            // inputs.
            std::string text(1, static_cast<char>(a));
            if (b >= 0) text.push_back(static_cast<char>(b));
            // The trip through UTF-16 and back is the reference that the direct repair must match
            // byte for byte.
            const std::string decoded = Utf16::ToUtf8(Utf16::ToUtf16(text));
            ASSERT_EQ(Utf16::ToWellFormedUtf8(text), decoded) << a << " " << b;
            ASSERT_EQ(Utf16::IsWellFormedUtf8(text), decoded == text) << a << " " << b;
        }
}

TEST(VuTextToolsTest, Base64KnownVectors) {
    // Lengths 0 to 6 cover each remainder modulo three: one byte left over gives two padding
    // signs, two give one, none gives none.
    const Base64Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                                {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"}};
    for (const auto& c : cases) {
        EXPECT_EQ(VuTextTools::ToBase64(std::string_view(c.plain)), c.encoded);
        const auto bytes = VuTextTools::FromBase64(c.encoded);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.plain);
    }
    const std::vector<std::uint8_t> binary{0x00, 0xFF, 0xFE, 0x10, 0x80};
    EXPECT_EQ(VuTextTools::FromBase64(VuTextTools::ToBase64(binary)), binary);
    // Blanks and line breaks are skipped, at the ends and between groups alike.
    EXPECT_EQ(VuTextTools::FromBase64(" Zm9v\r\nYmFy "), (VuTextTools::Bytes{'f', 'o', 'o', 'b', 'a', 'r'}));
    // In turn: a short last group, too much padding, a foreign character, padding in front, and
    // data after padding.
    for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "=Zm9", "Zg==Zg=="})
        EXPECT_THROW(VuTextTools::FromBase64(bad), InvalidDataException) << bad;
}

TEST(VuTextToolsTest, Md5KnownVectors) {
    EXPECT_EQ(VuTextTools::ToHex(VuTextTools::Md5(std::string_view(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(VuTextTools::ToHex(VuTextTools::Md5(std::string_view("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(VuTextTools::ToHex(VuTextTools::Md5(std::string_view("The quick brown fox jumps over the lazy dog"))),
              "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(VuTextToolsTest, ConstNamesAndPaths) {
    // A hyphen becomes three underscores and a slash becomes _1_. In the next case a space becomes
    // two underscores, and the other symbols each get a digit between underscores, which keeps
    // them apart in the result.
    EXPECT_EQ(VuTextTools::ToConstName("a-b/c"), "A___B_1_C");
    EXPECT_EQ(VuTextTools::ToConstName("x y\\%$<>"), "X__Y_2__3__4__5__7_");
    EXPECT_EQ(VuTextTools::BuildPath({"data", "Resources", "StaticData"}), "data/Resources/StaticData");
    // A separator already at the end of a segment is not doubled.
    EXPECT_EQ(VuTextTools::BuildPath({"cache/", "a.bin"}), "cache/a.bin");
    // A segment starting with a slash is absolute and discards what came before it; empty
    // segments, as in the next case, add no separator.
    EXPECT_EQ(VuTextTools::BuildPath({"ignored", "/abs", "x"}), "/abs/x");
    EXPECT_EQ(VuTextTools::BuildPath(std::vector<std::string>{"", "a", "", "b"}), "a/b");
    EXPECT_EQ(VuTextTools::BuildPath({}), "");
}

// The recorder is a member, and GoogleTest builds a new fixture for each test, so logged
// exceptions are captured from before the body runs and do not carry over.
class ParseEnumTest : public ::testing::Test {
protected:
    std::vector<std::string> failures() const { return log.exceptions(); }
    TestSupport::LogRecorder log;
};

TEST_F(ParseEnumTest, MatchesNamesIgnoringCaseAndNumbers) {
    using Math::MathOperator;
    EXPECT_EQ(VuTextTools::ParseEnum<MathOperator>("lessthan"), MathOperator::LessThan);
    EXPECT_EQ(VuTextTools::ParseEnum<MathOperator>(" Equal "), MathOperator::Equal);
    // Numeric text is accepted as the enumerator's value, not only its name.
    EXPECT_EQ(VuTextTools::ParseEnum<MathOperator>("1"), MathOperator::GreaterThan);
    EXPECT_TRUE(failures().empty());
}

TEST_F(ParseEnumTest, UnknownTextLogsAndGivesFallback) {
    using Math::MathOperator;
    EXPECT_EQ(VuTextTools::ParseEnum<MathOperator>("sideways", MathOperator::Equal), MathOperator::Equal);
    // Without a fallback argument a failed parse gives GreaterThanEqual. Empty text counts as a
    // failure and is logged too, hence two entries below.
    EXPECT_EQ(VuTextTools::ParseEnum<MathOperator>(""), MathOperator::GreaterThanEqual);
    ASSERT_EQ(failures().size(), 2u);
    EXPECT_NE(failures()[0].find("sideways"), std::string::npos);
}

}  // namespace

namespace {

enum class Flags : std::int32_t { None = 0, Red = 1, Blue = 2, Green = 4 };
ZEPH_JSON_ENUM(Flags, None, Red, Blue, Green)

TEST_F(ParseEnumTest, CommaJoinedNamesCombine) {
    // Red is 1 and Green is 4, so the names combine to 5, a value with no enumerator of its own.
    EXPECT_EQ(VuTextTools::ParseEnum<Flags>("red, GREEN"), static_cast<Flags>(5));
    // The empty item between the commas fails the whole text: the result is the fallback, not the
    // two names that could be read. Only this call logs, which gives the single entry below.
    EXPECT_EQ(VuTextTools::ParseEnum<Flags>("red,,green", Flags::Blue), Flags::Blue);
    EXPECT_EQ(failures().size(), 1u);
}

}  // namespace
