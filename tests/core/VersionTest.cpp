/*
 * Checks Version, which packs four 8-bit numbers into 32 bits with the major number in the top
 * byte and the build in the lowest. Values come in from text, arrays, setters and raw integers,
 * and are checked as the packed number or as printed text. Ordering, masks and hash code all work
 * on that packed number. The tests share no state and can run in any order.
 */
#include "core/base/Version.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using Hexling::Core::Version;

namespace {

struct ParseCase {
    const char* text;
    std::uint32_t packed;
};

class VersionParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(VersionParseTest, ParsesUpToFourNumbersSeparatedByDotsOrCommas) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(Version(c.text).AsUInt(), c.packed) << '"' << c.text << '"';
    // Starting with all bits set exposes any number the parser leaves alone: "1,2" must give
    // 0x01020000, not 0x0102FFFF.
    Version v(0xFFFFFFFFu);
    v.SetAsString(c.text);  // writing the text resets the other numbers
    EXPECT_EQ(v.AsUInt(), c.packed) << '"' << c.text << '"';
}

// An empty or unreadable part counts as 0 and keeps its place, so "1..3" and "1.2x.3" both give
// 1.0.3.0. A fifth number is ignored and negative ones become 0. 300 is 0x12C and keeps 0x2C,
// 4294967295 keeps 0xFF, but 4294967296 no longer fits 32 bits and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, VersionParseTest,
    ::testing::Values(ParseCase{"2.5.2", 0x02050200u}, ParseCase{"2.5.2.7", 0x02050207u}, ParseCase{"1,2", 0x01020000u},
                      ParseCase{"1..3", 0x01000300u}, ParseCase{"1.2.3.4.5", 0x01020304u}, ParseCase{"a.7", 0x00070000u},
                      ParseCase{"300", 0x2C000000u}, ParseCase{"", 0u}, ParseCase{" 3 . +4", 0x03040000u},
                      ParseCase{"-1.2", 0x00020000u}, ParseCase{"-0.9", 0x00090000u},
                      ParseCase{"4294967296.1", 0x00010000u}, ParseCase{"4294967295.1", 0xFF010000u},
                      ParseCase{"1.2x.3", 0x01000300u}));

TEST(VersionTest, ComparesAsUnsignedPackedNumbers) {
    EXPECT_LT(Version("2.5.2"), Version("2.5.3"));
    EXPECT_LT(Version("2.5.255"), Version("2.6.0"));
    EXPECT_LT(Version("1.255.255.255"), Version("2.0.0.0"));
    // 200 in the top byte sets the highest bit, so a signed comparison would make this version
    // negative and place it below 100.
    EXPECT_GT(Version("200.0.0.0"), Version("100.0.0.0"));
    EXPECT_GT(Version("128.0.0.0"), Version("1.0.0.0"));
    EXPECT_EQ(Version("2.5.2").CompareTo(Version("2.5.2")), 0);
    // A null version sorts before any real one, hence 1.
    EXPECT_EQ(Version("2.5.2").CompareTo(static_cast<const Version*>(nullptr)), 1);
    EXPECT_EQ(Version("2.5.2").CompareTo(0x02050300u), -1);
}

TEST(VersionTest, IndexerUsesBuildFirstNumbering) {
    // Index 0 is the build and 3 the major number, the reverse of the printed order. Outside 0 to
    // 3 a read gives 0 and a Set changes nothing.
    Version v("2.5.2.7");
    EXPECT_EQ(v[3], 2u);
    EXPECT_EQ(v[2], 5u);
    EXPECT_EQ(v[1], 2u);
    EXPECT_EQ(v[0], 7u);
    EXPECT_EQ(v[4], 0u);
    EXPECT_EQ(v[-1], 0u);
    v.Set(5, 9);
    v.Set(-1, 9);
    EXPECT_EQ(v.AsUInt(), 0x02050207u);
    v.Set(Version::BUILD, 0x1FF);
    EXPECT_EQ(v.Build(), 0xFFu);
}

TEST(VersionTest, NumberSettersKeepLowEightBitsOfThatNumberOnly) {
    Version v("2.5.2.7");
    // 300 is 0x12C, so 0x2C or 44 is stored and the carry must not reach the major number. In the
    // same way 256 becomes 0.
    v.SetMinor(300);
    EXPECT_EQ(v.AsString(), "2.44.2.7");
    v.SetMajor(1);
    v.SetRelease(256);
    v.SetBuild(8);
    EXPECT_EQ(v.AsString(), "1.44.0.8");
}

TEST(VersionTest, CreatesFromArraysElementZeroMajor) {
    const std::uint8_t bytes3[] = {2, 5, 2};
    const std::uint8_t bytes5[] = {1, 2, 3, 4, 5};
    // Elements are cut to their low 8 bits: -1 becomes 255 and 256 becomes 0. Characters count by
    // their code, so '1' gives 49. Missing elements are 0 and those past the fourth are dropped.
    const std::int16_t shorts[] = {-1, 256, 7};
    const char16_t chars[] = {u'1', u'2'};
    EXPECT_EQ(Version::FromArray(bytes3).AsString(), "2.5.2.0");
    EXPECT_EQ(Version::FromArray(bytes5).AsString(), "1.2.3.4");
    EXPECT_EQ(Version::FromArray(shorts).AsString(), "255.0.7.0");
    EXPECT_EQ(Version::FromArray(chars).AsString(), "49.50.0.0");
    EXPECT_EQ(Version::FromArray(std::span<const std::uint8_t>{}).AsUInt(), 0u);
}

TEST(VersionTest, PrintsAllFourNumbersOrThroughAPattern) {
    const Version v("2.5.2.7");
    EXPECT_EQ(v.ToString(), "2.5.2.7");
    EXPECT_EQ(Version("2.5.2").AsString(), "2.5.2.0");
    EXPECT_EQ(v.ToString("x.y.z"), "2.5.2");
    EXPECT_EQ(v.ToString("x.y build w"), "2.5 build 7");
    EXPECT_EQ(Version("12.34.56.78").ToString("wzyx"), "78563412");  // inserted digits are not letters
    // Each x is replaced wherever it stands, even inside a word, and other characters are copied.
    EXPECT_EQ(Version("1.2.3").ToString("xx-box"), "11-bo1");
}

TEST(VersionTest, MaskDropsTheBuild) {
    const Version v("2.5.2.7");
    EXPECT_EQ(v.Mask(Version::MASK_NO_BUILD), Version("2.5.2"));
    EXPECT_EQ(v.Mask(), v);
    EXPECT_EQ(v.Mask(Version::MASK_MAJOR).AsUInt(), 0x02000000u);
    EXPECT_EQ(Version::MASK_NO_BUILD, 4294967040u);
    EXPECT_EQ(Version("2.5.2").AsUInt(), 33882624u);
}

template <class T>
concept Orderable = requires(const T& a) { a < a; };
static_assert(Orderable<Version>);
// std::optional would otherwise order an empty value below any present one, so an absent version
// would silently pass as the oldest.
static_assert(!Orderable<std::optional<Version>>, "absent versions must not be ordered");

TEST(VersionTest, EqualityOfOptionalVersions) {
    const std::optional<Version> none;
    EXPECT_TRUE(none == std::optional<Version>{});
    EXPECT_FALSE(none == std::optional<Version>(Version("1.0")));
    EXPECT_TRUE(Version("1.2").Equals(0x01020000u));
    EXPECT_FALSE(Version("1.2").Equals(static_cast<const Version*>(nullptr)));
    // The hash is the packed number reinterpreted as signed, so a set top bit gives a negative
    // value.
    EXPECT_EQ(Version(0x80000000u).GetHashCode(), static_cast<std::int32_t>(0x80000000u));
}

}  // namespace
