/*
 * Checks that HashedString pairs a text with a 32-bit hash over its UTF-16 code units, and that
 * comparison, ordering and table lookup follow from that hash. Known values fix the algorithm, and
 * generated texts then compare the library's result with a plain unit-by-unit loop across the ways
 * of building a value. Absent and empty texts get special care, since both hash to zero but stay
 * distinguishable. The UTF-16 conversion is tested too, because the hash of any non-ASCII text
 * depends on it.
 */
#include "core/base/HashedString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <vector>

using Hexling::Core::HashedString;

namespace {

struct HashCase {
    const char* text;
    std::uint32_t hash;
};

class HashedStringHashTest : public ::testing::TestWithParam<HashCase> {};

TEST_P(HashedStringHashTest, HashesUtf16CodeUnitsWithDjb2) {
    const HashCase& c = GetParam();
    // The static function and the constructed value must agree, as a hash computed in one place is
    // compared with one from the other.
    EXPECT_EQ(HashedString::StringToUInt(c.text), c.hash) << c.text;
    EXPECT_EQ(HashedString(c.text).AsUInt(), c.hash) << c.text;
}

// Expected values worked out by hand from 5381 * 33 + unit per UTF-16 code unit.
INSTANTIATE_TEST_SUITE_P(
    KnownValues, HashedStringHashTest,
    ::testing::Values(HashCase{"", 0u}, HashCase{"a", 177670u}, HashCase{"abc", 193485963u},
                      // U+00E9 is one unit (0xE9): 5381*33 + 233
                      HashCase{"\xC3\xA9", 177806u},
                      // U+20AC is one unit (0x20AC): 5381*33 + 8364
                      HashCase{"\xE2\x82\xAC", 185937u},
                      // U+1F600 is the surrogate pair D83D DE00: (5381*33 + 0xD83D)*33 + 0xDE00
                      HashCase{"\xF0\x9F\x98\x80", (5381u * 33u + 0xD83Du) * 33u + 0xDE00u}));

TEST(HashedStringTest, HashWrapsModulo2To32) {
    std::uint32_t expected = 5381;
    const std::string text = "playerProfile:deckCollection:slot42";
    // Unsigned 32-bit arithmetic wraps by definition, which gives the modulo. The cast keeps a
    // signed char from being sign-extended, and one char equals one unit here because the text is
    // ASCII.
    for (char c : text) expected = expected * 33u + static_cast<unsigned char>(c);
    EXPECT_EQ(HashedString::StringToUInt(text), expected);
    static_assert(HashedString::StringToUInt("abc") == 193485963u, "usable at compile time");
}

TEST(HashedStringTest, AbsentAndEmptyTextsHashToZeroAndAreNullOrEmpty) {
    const HashedString absent(nullptr);
    const HashedString empty("");
    const HashedString defaulted;
    // All three share hash 0 and an empty text, so neither AsUInt nor AsString can tell absent
    // from empty; HasText can.
    for (const HashedString* v : {&absent, &empty, &defaulted}) {
        EXPECT_EQ(v->AsUInt(), 0u);
        EXPECT_EQ(v->AsString(), "");
        EXPECT_TRUE(HashedString::IsNullOrEmpty(*v));
    }
    EXPECT_FALSE(absent.HasText());
    EXPECT_TRUE(empty.HasText());
    // The cast picks the pointer overload, which accepts null and counts it as empty.
    EXPECT_TRUE(HashedString::IsNullOrEmpty(static_cast<const HashedString*>(nullptr)));
    EXPECT_TRUE(HashedString::IsNullOrEmpty(std::optional<HashedString>{}));
    EXPECT_FALSE(HashedString::IsNullOrEmpty(HashedString("a")));
}

TEST(HashedStringTest, SameTextGivesEqualValuesAndHashCodes) {
    const HashedString a("card_whiskers");
    const HashedString b(std::string("card_whiskers"));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.Equals(&b));
    // Equals answers false for null, whereas CompareTo throws.
    EXPECT_FALSE(a.Equals(static_cast<const HashedString*>(nullptr)));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(a.CompareTo(b), 0);
    EXPECT_NE(a, HashedString("card_mittens"));
}

TEST(HashedStringTest, HashAtOrAbove2To31ReadsNegativeAndSortsAfterSmallHashes) {
    // Find a short identifier whose hash has the top bit set.
    HashedString big;
    // A default value hashes to 0, so the loop starts; it stops at the first hash with the top bit
    // set or after 1000 tries, and the ASSERT below catches the latter.
    for (int i = 0; i < 1000 && big.AsUInt() < 0x80000000u; ++i) big = HashedString("identifier_" + std::to_string(i));
    ASSERT_GE(big.AsUInt(), 0x80000000u);
    // GetHashCode reads the same 32 bits as a signed number and turns negative, while ordering
    // uses the unsigned value. Sorting by GetHashCode would put big before a.
    EXPECT_LT(big.GetHashCode(), 0);
    const HashedString a("a");
    EXPECT_GT(big, a);
    EXPECT_EQ(big.CompareTo(a), 1);
    EXPECT_EQ(a.CompareTo(big), -1);
    std::vector<HashedString> sorted{big, a};
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.front(), a);
}

TEST(HashedStringTest, CompareToAbsentReportsWrongType) {
    const HashedString a("a");
    try {
        (void)a.CompareTo(static_cast<const HashedString*>(nullptr));
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Wrong type");
    }
}

TEST(HashedStringTest, RewritingTextRehashes) {
    HashedString v("a");
    v.SetAsString("abc");
    EXPECT_EQ(v.AsUInt(), 193485963u);
    EXPECT_EQ(v.ToString(), "abc");
    // Clearing the text brings back the absent state, not the empty one: the hash is 0 and HasText
    // is false.
    v.SetAsString(std::nullopt);
    EXPECT_EQ(v.AsUInt(), 0u);
    EXPECT_FALSE(v.HasText());
}

TEST(HashedStringTest, KeysTablesByHashAlone) {
    std::unordered_map<HashedString, int> byHash;
    std::map<HashedString, int> ordered;
    byHash[HashedString("gold")] = 1;
    // The ordered map sorts by hash, so walking it does not give alphabetical order.
    ordered[HashedString("gold")] = 1;
    EXPECT_EQ(byHash.at(HashedString("gold")), 1);
    EXPECT_EQ(ordered.at(HashedString("gold")), 1);
    EXPECT_EQ(byHash.count(HashedString("gems")), 0u);
}

TEST(HashedStringTest, OptionalAbsentEqualsOnlyAbsent) {
    const std::optional<HashedString> none;
    const std::optional<HashedString> a = HashedString("a");
    EXPECT_TRUE(none == std::optional<HashedString>{});
    EXPECT_FALSE(none == a);
}

}  // namespace

namespace {

TEST(HashedStringTest, BlockHashingMatchesUnitByUnitHashing) {
    // The mix covers one to four byte characters, an invalid byte and a longer ASCII run, so that
    // block and single-unit handling meet at varying offsets.
    const std::string fragments[] = {"a", "Z9_", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\xBA", "\xFF", "long_ascii_run_"};
    // A fixed seed yields the same texts on each run, which makes a failure repeatable.
    std::uint32_t state = 12345;
    for (int round = 0; round < 500; ++round) {
        std::string text;
        const int parts = round % 12;
        for (int p = 0; p < parts; ++p) {
            state = state * 1103515245u + 12345u;
            // The high bits pick the fragment, because the low bits of such a generator repeat
            // after a short period.
            text += fragments[(state >> 16) % 7];
        }
        // Each twelfth round has no parts and covers the empty text, whose hash is 0 and not the
        // starting value.
        std::uint32_t expected = text.empty() ? 0u : 5381u;
        if (!text.empty())
            for (char16_t unit : Hexling::Core::Utf16::ToUtf16(text)) expected = expected * 33u + unit;
        EXPECT_EQ(HashedString::StringToUInt(text), expected) << text;
        // Every run-time way of making a value gives the same number.
        EXPECT_EQ(HashedString(std::string_view(text)).AsUInt(), expected) << text;
        EXPECT_EQ(HashedString(std::string(text)).AsUInt(), expected) << text;
        // Starts from another text, so a hash left over from it would show.
        HashedString rewritten("x");
        rewritten.SetAsString(text);
        EXPECT_EQ(rewritten.AsUInt(), expected) << text;
    }
}

TEST(Utf16Test, ConvertsAndCountsCodeUnits) {
    using namespace Hexling::Core;
    EXPECT_EQ(Utf16::Length("abc"), 3u);
    EXPECT_EQ(Utf16::Length("\xF0\x9F\x98\x80"), 2u);
    EXPECT_EQ(Utf16::ToUtf16("\xC3\xA9\xF0\x9F\x98\x80"), (std::u16string{u'\xE9', u'\xD83D', u'\xDE00'}));
    EXPECT_EQ(Utf16::ToUtf8(u"\xE9\xD83D\xDE00"), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16::ToUtf8(std::u16string(1, u'\xD83D')), "\xEF\xBF\xBD");  // lone surrogate
    // The literal is split because a is a hex digit and would otherwise be taken into the escape.
    EXPECT_EQ(Utf16::ToUtf16("\xFF" "a"), (std::u16string{u'\xFFFD', u'a'}));
    EXPECT_EQ(Utf16::ToUtf16("\xE2\x82" "a"), (std::u16string{u'\xFFFD', u'a'}));  // cut sequence
    // Each of the three bytes becomes a replacement character of its own, unlike the cut sequence
    // above, whose two bytes give just one.
    EXPECT_EQ(Utf16::ToUtf16("\xED\xA0\x80"), (std::u16string{u'\xFFFD', u'\xFFFD', u'\xFFFD'}));  // encoded surrogate
    // Start and length count UTF-16 units: b is one and the emoji two, which makes three. A start
    // beyond the end gives an empty text, not an error.
    EXPECT_EQ(Utf16::Substring("ab\xF0\x9F\x98\x80" "cd", 1, 3), "b\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16::Substring("abc", 5), "");
}

}  // namespace
