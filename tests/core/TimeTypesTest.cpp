// DateTime, TimeSpan and Guid: tick arithmetic, calendar fields and their
// text forms (which reach save files and the backend).

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <string>

#include "core/base/Guid.h"
#include "core/base/DateTime.h"
#include "core/base/TimeSpan.h"
#include "core/json/IJsonSerializer.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "engine/frame/WallClock.h"

using namespace Hexling::Core;

namespace {

TEST(DateTime, TicksCountFromYearOneAndNoneIsZero) {
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_TRUE(DateTime::None().IsNone());
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // A millisecond is 10,000 ticks, so the last one of year 9999 starts 9,999 ticks before the
    // maximum.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks(), DateTime::MaxTicks - 9999);
    const DateTime leap(2024, 2, 29, 13, 14, 15, 16);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_EQ(leap.Hour(), 13);
    EXPECT_EQ(leap.Minute(), 14);
    EXPECT_EQ(leap.Second(), 15);
    EXPECT_EQ(leap.Millisecond(), 16);
    // 31 days of January plus 29 of February.
    EXPECT_EQ(leap.DayOfYear(), 60);
    EXPECT_EQ(leap.DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    // 2023 is not a leap year; an impossible date throws and does not roll over into March.
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 13, 1), std::out_of_range);
}

TEST(DateTime, ComparisonsAndDifferencesUseTicksAlone) {
    const DateTime utc(100, DateTimeKind::Utc);
    const DateTime local(100, DateTimeKind::Local);
    // Kind takes no part in equality. Other tests here rely on this when they compare a UTC or
    // local value with one built without a kind.
    EXPECT_EQ(utc, local);
    EXPECT_EQ(DateTime(250) - utc, TimeSpan(150));
    EXPECT_LT(utc, DateTime(101));
    EXPECT_EQ((utc + TimeSpan(5)).Kind(), DateTimeKind::Utc);
}

TEST(DateTime, CalendarArithmetic) {
    // The day is cut to the length of the target month: 31 January plus one month is 29 February
    // in 2024 and 28 February in 2023.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2023, 1, 31).AddMonths(1), DateTime(2023, 2, 28));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    // Fourteen months back from March 2024 crosses two year ends: two months reach January 2024,
    // twelve more January 2023.
    EXPECT_EQ(DateTime(2024, 3, 1).AddMonths(-14), DateTime(2023, 1, 1));
    EXPECT_EQ(DateTime(2024, 1, 1).AddDays(1.5), DateTime(2024, 1, 2, 12, 0, 0));
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(0.0004), DateTime(2024, 1, 1)) << "rounded to whole milliseconds";
    // Leaving the range at either end throws; the tick count does not wrap.
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime().AddTicks(-1), std::out_of_range);
    EXPECT_EQ(DateTime(2024, 5, 6, 7, 8, 9).Date(), DateTime(2024, 5, 6));
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(86400000), DateTime(1970, 1, 2));
    // Instants before 1970 give negative values: one millisecond before the epoch is -1.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 999, DateTimeKind::Utc).ToUnixTimeMilliseconds(), -1);
}

TEST(DateTime, IsoTextRoundTrips) {
    struct Case {
        const char* text;
        DateTime value;
        DateTimeKind kind;
    };
    const Case cases[] = {
        {"2024-02-29T13:14:15.0160000Z", DateTime(2024, 2, 29, 13, 14, 15, 16, DateTimeKind::Utc), DateTimeKind::Utc},
        {"0001-01-01T00:00:00.0000000", DateTime(), DateTimeKind::Unspecified},
        {"1999-12-31T23:59:59.9999999", DateTime(DateTime(2000, 1, 1).Ticks() - 1), DateTimeKind::Unspecified},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToString(), c.text);
        const auto parsed = DateTime::TryParse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.value);
        // Equality ignores the kind, so a kind lost in parsing would pass the line above and needs
        // its own check.
        EXPECT_EQ(parsed->Kind(), c.kind);
    }
    EXPECT_EQ(DateTime::Parse("2024-05-06"), DateTime(2024, 5, 6));
    EXPECT_EQ(DateTime::Parse("2024-05-06T07:08Z"), DateTime(2024, 5, 6, 7, 8, 0));
    // Comparing in UTC removes the text's offset: 07:08:09 at +02:00 is 05:08:09, and at -0130 it
    // is 08:38:09. The offset may be written with or without a colon.
    EXPECT_EQ(DateTime::Parse("2024-05-06T07:08:09+02:00").ToUniversalTime(), DateTime(2024, 5, 6, 5, 8, 9));
    EXPECT_EQ(DateTime::Parse("2024-05-06T07:08:09-0130").ToUniversalTime(), DateTime(2024, 5, 6, 8, 38, 9));
    // Parsing is strict about the calendar (30 February), the clock (hour 25), a decimal point
    // with no digits and trailing characters.
    const char* bad[] = {"", "2024", "2024-13-01", "2024-02-30", "2024-05-06T25:00", "2024-05-06T07:08:09.", "2024-05-06X", "now"};
    for (const char* text : bad) EXPECT_FALSE(DateTime::TryParse(text)) << text;
    // Parse throws where TryParse returns an empty result.
    EXPECT_THROW(DateTime::Parse("nope"), std::invalid_argument);
}

TEST(TimeSpan, TextFormAndParsing) {
    struct Case {
        TimeSpan value;
        const char* text;
    };
    // MinValue is one tick further from zero than MaxValue, so its magnitude does not fit a
    // positive signed 64-bit number. Formatting or parsing it by way of the plain positive value
    // would overflow.
    const Case cases[] = {
        {TimeSpan(), "00:00:00"},
        {TimeSpan(0, 0, 0, 1, 500), "00:00:01.5000000"},
        {TimeSpan(1, 2, 3, 4), "1.02:03:04"},
        {-TimeSpan(0, 1, 0), "-00:01:00"},
        {TimeSpan::MaxValue(), "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue(), "-10675199.02:48:05.4775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToString(), c.text);
        EXPECT_EQ(TimeSpan::Parse(c.text), c.value) << c.text;
    }
    EXPECT_EQ(TimeSpan::Parse("1:02:03"), TimeSpan(1, 2, 3));
    // A lone number counts days, while three parts are hours, minutes and seconds; two parts, as
    // in "1:2" below, are refused.
    EXPECT_EQ(TimeSpan::Parse("3"), TimeSpan(3, 0, 0, 0));
    EXPECT_EQ(TimeSpan::Parse("00:00:00.5"), TimeSpan(5'000'000));
    // Hours stop at 23 because days have their own field, a fraction has at most seven digits, and
    // the last two texts are one tick beyond either end of the range.
    const char* bad[] = {"", "1:2", "24:00:00", "00:60:00", "00:00:60", "1.2.3", "abc", "00:00:00.12345678", "-10675199.02:48:05.4775809", "10675199.02:48:05.4775808"};
    for (const char* text : bad) EXPECT_FALSE(TimeSpan::TryParse(text)) << text;
}

TEST(TimeSpan, FactoriesRoundToWholeMilliseconds) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    EXPECT_EQ(TimeSpan::FromSeconds(0.0004).Ticks(), 0);
    // 0.6 ms rounds up to one millisecond, or 10,000 ticks, while the 0.4 ms above rounds to zero.
    // Ticks finer than a millisecond cannot come from these factories.
    EXPECT_EQ(TimeSpan::FromSeconds(0.0006).Ticks(), 10'000);
    EXPECT_EQ(TimeSpan::FromMinutes(-1.0), -TimeSpan(0, 1, 0));
    EXPECT_DOUBLE_EQ(TimeSpan(1, 12, 0, 0).TotalDays(), 1.5);
    // Minus 25 hours splits into minus one day and minus one hour: the parts carry the sign of the
    // whole.
    EXPECT_EQ(TimeSpan(-TimeSpan::TicksPerDay - TimeSpan::TicksPerHour).Hours(), -1);
    EXPECT_THROW(TimeSpan::FromDays(1e300), std::overflow_error);
}

TEST(Guid, TextFormsAndParsing) {
    // Braces and upper case are accepted on input, but output is lower case without braces.
    const Guid guid = Guid::Parse("{0F8FAD5B-D9CB-469F-A165-70867728950E}");
    EXPECT_EQ(guid.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(guid.ToStringN(), "0f8fad5bd9cb469fa16570867728950e");
    EXPECT_EQ(Guid::Parse("0f8fad5bd9cb469fa16570867728950e"), guid);
    EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    // After the empty text: one digit short, an underscore in a hyphen's place, and a first
    // character that is not hexadecimal.
    const char* bad[] = {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165_70867728950e", "zf8fad5bd9cb469fa16570867728950e"};
    for (const char* text : bad) EXPECT_FALSE(Guid::TryParse(text)) << text;
}

TEST(Guid, NewGuidsAreRandomVersionFourAndTheSourceIsReplaceable) {
    std::set<Guid> seen;
    for (int i = 0; i < 1000; ++i) {
        const Guid guid = Guid::NewGuid();
        const std::string text = guid.ToString();
        ASSERT_EQ(text.size(), 36u);
        // Index 14 opens the third group and holds the version digit. Index 19 opens the fourth,
        // where the top two bits are fixed at binary 10, which leaves 8, 9, a or b.
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 1000u);

    // Version and variant bits are set after the source has filled the bytes. 0xAB already begins
    // with binary 10, so only the version digit changes: the third group reads 4bab, not abab.
    Guid::SetRandomSource([](std::span<std::uint8_t, 16> bytes) { std::fill(bytes.begin(), bytes.end(), 0xAB); });
    EXPECT_EQ(Guid::NewGuid().ToString(), "abababab-abab-4bab-abab-abababababab");
    // An empty source brings back the default one. The source is set for the whole process, so
    // leaving the fixed one in place would hand later tests identical guids.
    Guid::SetRandomSource({});
    EXPECT_NE(Guid::NewGuid().ToString(), "abababab-abab-4bab-abab-abababababab");
}

TEST(Guid, ThreadsDrawDistinctGuids) {
    // The outer vector has its final size before the first thread starts, so the captured
    // references stay valid. Each thread writes only its own list, and the lists are read after
    // the joins.
    std::vector<std::vector<Guid>> drawn(4);
    std::vector<std::thread> threads;
    for (auto& list : drawn)
        threads.emplace_back([&list] {
            for (int i = 0; i < 500; ++i) list.push_back(Guid::NewGuid());
        });
    for (auto& thread : threads) thread.join();
    std::set<Guid> seen;
    for (const auto& list : drawn) seen.insert(list.begin(), list.end());
    EXPECT_EQ(seen.size(), 2000u);
}

} // namespace

namespace {

// Local times depend on the wall clock's offset; the fixture fixes it and
// restores the real clock afterwards.
class LocalClock : public ::testing::Test {
protected:
    void SetUp() override {
        // Noon UTC with a two-hour offset makes local time 14:00, and the clock stands still until
        // a test moves it.
        Engine::WallClock::SetUtcNow(DateTime(2024, 6, 1, 12, 0, 0).Ticks());
        Engine::WallClock::SetLocalOffset(2 * TimeSpan::TicksPerHour);
    }
    // GoogleTest runs this even after a fatal assertion in the body, so a failing test does not
    // leave the fixed clock to the next one.
    void TearDown() override { Engine::WallClock::UseRealClock(); }
    const Hexling::Unity::VuUnityJsonSerializer serializer;
};

TEST_F(LocalClock, NowComesFromTheEngineClock) {
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 6, 1, 12, 0, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2024, 6, 1, 14, 0, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 6, 1));
    // Moves the fixed time forward by exactly one day.
    Engine::WallClock::Advance(TimeSpan::TicksPerDay);
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 6, 2, 12, 0, 0));
}

TEST_F(LocalClock, KindConversionsUseTheLocalOffset) {
    const DateTime local(2024, 1, 1, 10, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(local.ToUniversalTime(), DateTime(2024, 1, 1, 8, 0, 0));
    EXPECT_EQ(local.ToUniversalTime().ToLocalTime(), local);
    // 08:00 without a kind is read as local, so two hours come off, just as for a local value.
    EXPECT_EQ(DateTime(2024, 1, 1, 8, 0, 0, 0).ToUniversalTime(), DateTime(2024, 1, 1, 6, 0, 0)) << "unspecified counts as local";
    EXPECT_EQ(local.ToString(), "2024-01-01T10:00:00.0000000+02:00");
    EXPECT_EQ(DateTime::Parse(local.ToString()), local);
    EXPECT_EQ(DateTime::Parse(local.ToString()).Kind(), DateTimeKind::Local);
}

TEST_F(LocalClock, LocalAndUnspecifiedDatesCarryTheOffsetInJson) {
    // One day after the epoch is 86,400,000 ms, the number that the texts below must contain.
    const DateTime utc(1970, 1, 2, 0, 0, 0, 0, DateTimeKind::Utc);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(serializer.Serialize(utc), "\"\\/Date(86400000)\\/\"");
    // The number remains the UTC instant; the offset is a suffix that marks the value as local and
    // is not added to the milliseconds.
    EXPECT_EQ(serializer.Serialize(local), "\"\\/Date(86400000+0200)\\/\"");
    EXPECT_EQ(serializer.Serialize(DateTime::SpecifyKind(local, DateTimeKind::Unspecified)), "\"\\/Date(86400000+0200)\\/\"");
    const auto back = serializer.Deserialize<DateTime>(serializer.Serialize(local));
    EXPECT_EQ(back, local);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    // "None" written as a local time clamps at the first instant instead of going negative.
    EXPECT_EQ(serializer.Serialize(DateTime::None()), "\"\\/Date(-62135596800000+0200)\\/\"");
    // The text carries +0200, and shifting the first instant by two hours would give 02:00 on day
    // one. Reading has to keep it as None, or an unset date would come back as a real one.
    EXPECT_TRUE(serializer.Deserialize<DateTime>(serializer.Serialize(DateTime::None())).IsNone());
    EXPECT_TRUE(serializer.Deserialize<DateTime>(serializer.Serialize(DateTime(0, DateTimeKind::Utc))).IsNone());
    Engine::WallClock::SetLocalOffset(-(5 * TimeSpan::TicksPerHour + 30 * TimeSpan::TicksPerMinute));
    // The local ticks are 5:30 behind UTC, so serialising adds that back and the number is
    // 86400000 again. Hours and minutes of the suffix share one minus sign.
    EXPECT_EQ(serializer.Serialize(DateTime(utc.Ticks() - 5 * TimeSpan::TicksPerHour - 30 * TimeSpan::TicksPerMinute, DateTimeKind::Local)),
              "\"\\/Date(86400000-0530)\\/\"");
}

} // namespace
