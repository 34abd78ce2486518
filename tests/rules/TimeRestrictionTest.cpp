/*
 * Checks, at fixed instants, when time rules accept an instant, how long they go on accepting it
 * and when they next will. Single restrictions are tested alone and then inside
 * VuTimeRestrictionGroup, which joins windows, applies optional lower and upper bounds and
 * measures relative bounds from an event start time. VuTimeWindow has boundary rules of its own,
 * and the text and JSON forms of time values are covered as well. Tests that need a clock derive
 * from WallClockTest, which replaces process-wide clocks and restores them. There the order of
 * calls matters, because evaluating a group can fix its start time.
 */
#include "rules/time/TimeRestrictions.h"
#include "rules/time/UnityTimeValues.h"
#include "rules/time/VuTimeRestrictionGroup.h"
#include "rules/time/VuTimeWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <fstream>
#include <iterator>

#include "engine/frame/WallClock.h"
#include "tests/rules/RulesTestSupport.h"

using namespace Hexling::Core::Time;
using Hexling::Core::DateTime;
using Hexling::Core::TimeSpan;
using Hexling::Core::VuTimeWindow;
using Hexling::Core::Math::MathOperator;

namespace {

// The smallest step between two DateTime values, used to probe the instants just before and just
// after a boundary.
constexpr std::int64_t kTick = 1;
TimeSpan Days(int d) { return TimeSpan(d, 0, 0, 0); }
TimeSpan Hours(int h) { return TimeSpan(h, 0, 0); }

// 2020-01-04 is a Saturday.
const DateTime kSaturday(2020, 1, 4);

// Sets the injectable wall clock for one test and puts the real clock back afterwards.
class WallClockTest : public ::testing::Test {
protected:
    // The local offset is set to zero so that local time and UTC show the same ticks; otherwise
    // expectations would depend on the time zone of the machine. The clock then stands still until
    // a test advances it.
    void SetNow(DateTime utc) {
        Engine::WallClock::SetLocalOffset(0);
        Engine::WallClock::SetUtcNow(utc.Ticks());
    }
    // Both clocks are static and would carry over into later tests. The managed clock may also
    // hold a reference to a local variable of the test that set it, so it must be gone before
    // another group asks for managed time.
    void TearDown() override {
        Engine::WallClock::UseRealClock();
        VuTimeRestrictionGroup::SetManagedClock({});
    }
};

}  // namespace

// Both bounds accept the exact instant t; they differ one tick to either side. GetNextValidTime
// gives None when the instant is already valid, so None doesn't mean "never". Remaining time stops
// at zero once the upper bound has passed and doesn't go negative.
TEST(TimeRestrictions, BoundsAreInclusiveAndTheUpperOneExpires) {
    const DateTime t(2021, 6, 1, 12, 0, 0);
    TRNoEarlierThan lower(t);
    TRNoLaterThan upper(t);
    EXPECT_FALSE(lower.CanUseItem(DateTime(t.Ticks() - kTick)));
    EXPECT_TRUE(lower.CanUseItem(t));
    EXPECT_EQ(lower.GetNextValidTime(DateTime(t.Ticks() - kTick)), t);
    EXPECT_TRUE(lower.GetNextValidTime(t).IsNone());
    EXPECT_TRUE(upper.CanUseItem(t));
    EXPECT_FALSE(upper.IsTimeExpired(t));
    EXPECT_TRUE(upper.IsTimeExpired(DateTime(t.Ticks() + kTick)));
    EXPECT_EQ(upper.GetRemainingValidTime(t - Hours(3)), Hours(3));
    EXPECT_EQ(upper.GetRemainingValidTime(DateTime(t.Ticks() + kTick)), TimeSpan::Zero());
}

TEST(TimeRestrictions, FixedComparisonOperatorsAndAnUnknownOneIsRefused) {
    const DateTime t(2021, 6, 1);
    const DateTime before(t.Ticks() - kTick), after(t.Ticks() + kTick);
    struct Case {
        MathOperator op;
        bool before, at, after;
    };
    // Each row gives the answers one tick before, at and one tick after t. The last row casts a
    // number that names no operator: the rule then accepts none of the three instants and doesn't
    // throw.
    const Case cases[] = {{MathOperator::GreaterThanEqual, false, true, true},
                          {MathOperator::GreaterThan, false, false, true},
                          {MathOperator::LessThanEqual, true, true, false},
                          {MathOperator::LessThan, true, false, false},
                          {MathOperator::Equal, false, true, false},
                          {static_cast<MathOperator>(7), false, false, false}};
    for (const Case& c : cases) {
        TRFixedComparison rule(c.op, t);
        EXPECT_EQ(rule.CanUseItem(before), c.before) << static_cast<int>(c.op);
        EXPECT_EQ(rule.CanUseItem(t), c.at) << static_cast<int>(c.op);
        EXPECT_EQ(rule.CanUseItem(after), c.after) << static_cast<int>(c.op);
    }
}

TEST(TimeRestrictions, WeekendRecurringPeriodAcrossItsBoundaries) {
    // Open for two days, then closed for five, which makes a cycle of seven days counted from the
    // anchor Saturday.
    TRRecurringPeriod weekend(kSaturday, Days(2), Days(5));
    struct Case {
        const char* name;
        DateTime time;
        bool valid;
        TimeSpan remaining;
        DateTime next;
    };
    const DateTime monday = kSaturday + Days(2);
    // The opening instant belongs to the window and the closing one doesn't: the last tick of
    // Sunday is valid with one tick left, while Monday 00:00 is closed and points to day 7. Before
    // the anchor the rule is closed and also reports no next time, although the first window is
    // still to come.
    const Case cases[] = {
        {"saturday 00:00", kSaturday, true, Days(2), DateTime::None()},
        {"sunday 12:00", kSaturday + Days(1) + Hours(12), true, Hours(12), DateTime::None()},
        {"last tick of sunday", DateTime(monday.Ticks() - kTick), true, TimeSpan(kTick), DateTime::None()},
        {"monday 00:00", monday, false, TimeSpan::Zero(), kSaturday + Days(7)},
        {"friday", kSaturday + Days(6), false, TimeSpan::Zero(), kSaturday + Days(7)},
        {"next saturday", kSaturday + Days(7), true, Days(2), DateTime::None()},
        {"before the anchor", kSaturday - Days(1), false, TimeSpan::Zero(), DateTime::None()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weekend.CanUseItem(c.time), c.valid) << c.name;
        EXPECT_EQ(weekend.GetRemainingValidTime(c.time), c.remaining) << c.name;
        EXPECT_EQ(weekend.GetNextValidTime(c.time), c.next) << c.name;
        // A recurring rule has no last window, so it doesn't expire, not even while it is closed
        // or before its anchor.
        EXPECT_FALSE(weekend.IsTimeExpired(c.time)) << c.name;
    }
}

TEST(TimeRestrictions, ZeroLengthPeriodIsNeverValidAndDoesNotDivideByZero) {
    // Open and closed lengths add up to a cycle of zero, which can't be used as a divisor to find
    // the current period. Both period ends then fall back to the anchor, whatever date is asked
    // for.
    TRRecurringPeriod never(kSaturday, TimeSpan::Zero(), TimeSpan::Zero());
    EXPECT_FALSE(never.CanUseItem(kSaturday + Days(3)));
    EXPECT_EQ(never.GetPeriodStartForDate(kSaturday + Days(3)), kSaturday);
    EXPECT_EQ(never.GetPeriodEndForDate(kSaturday + Days(3)), kSaturday);
}

TEST(VuTimeRestrictionGroupTest, NoBoundsNoWindowsIsValidForever) {
    VuTimeRestrictionGroup group(EventStartTimeKind::None, {});
    // An empty list of restrictions is kept as no value, not as an empty list.
    EXPECT_FALSE(group.validTimeRestrictions.has_value());
    EXPECT_TRUE(group.IsValid(kSaturday));
    EXPECT_FALSE(group.IsExpired(kSaturday));
    // Zero here goes with a group that is valid without limit. Zero remaining time therefore
    // doesn't show by itself that a group is over; IsValid and IsExpired have to be asked.
    EXPECT_EQ(group.GetRemainingValidTime(kSaturday), TimeSpan::Zero());
}

TEST(VuTimeRestrictionGroupTest, TouchingWindowsJoinIntoOneStretch) {
    // The windows run from Saturday to Monday and from Sunday to Tuesday. They overlap, so from
    // Saturday 12:00 the group stays valid until Tuesday 00:00, which is two days and twelve
    // hours, and not just until the first window closes.
    VuTimeRestrictionGroup group(EventStartTimeKind::None,
                                 {std::make_shared<TRRecurringPeriod>(kSaturday, Days(2), Days(5)),
                                  std::make_shared<TRRecurringPeriod>(kSaturday + Days(1), Days(2), Days(5))});
    EXPECT_EQ(group.GetRemainingValidTime(kSaturday + Hours(12)), Days(2) + Hours(12));
    // An upper bound caps the stretch.
    group.noLaterThanRestriction = std::make_shared<TRNoLaterThan>(kSaturday + Days(1));
    // The cap lies at Sunday 00:00, twelve hours after the queried instant, and it wins over the
    // later end of the joined windows.
    EXPECT_EQ(group.GetRemainingValidTime(kSaturday + Hours(12)), Hours(12));
}

TEST(VuTimeRestrictionGroupTest, NextValidTimeRespectsTheBounds) {
    VuTimeRestrictionGroup group(EventStartTimeKind::None,
                                 {std::make_shared<TRRecurringPeriod>(kSaturday, Days(2), Days(5))});
    // Day 4 of the cycle, when the window is closed; it next opens on day 7.
    const DateTime wednesday = kSaturday + Days(4);
    EXPECT_EQ(group.GetNextValidTime(wednesday), kSaturday + Days(7));
    // Day 10 is past the window of days 7 to 9, so the search goes on from the lower bound to the
    // opening on day 14.
    group.noEarlierThanRestriction = std::make_shared<TRNoEarlierThan>(kSaturday + Days(10));
    EXPECT_EQ(group.GetNextValidTime(wednesday), kSaturday + Days(14));
    group.noLaterThanRestriction = std::make_shared<TRNoLaterThan>(kSaturday + Days(12));
    // No window opens between the bounds: there is no next valid time (not the lower bound,
    // at which no window accepts).
    EXPECT_TRUE(group.GetNextValidTime(wednesday).IsNone());
    // A lower bound inside a window is itself the next valid time.
    group.noLaterThanRestriction = nullptr;
    group.noEarlierThanRestriction = std::make_shared<TRNoEarlierThan>(kSaturday + Days(14) + Hours(6));
    EXPECT_EQ(group.GetNextValidTime(wednesday), kSaturday + Days(14) + Hours(6));
    // Day 13 lies after the upper bound on day 12. That alone expires the group, although its
    // recurring window would open again.
    group.noLaterThanRestriction = std::make_shared<TRNoLaterThan>(kSaturday + Days(12));
    EXPECT_TRUE(group.IsExpired(kSaturday + Days(13)));
}

// With the Now kind the event start is the present moment at each evaluation, so a limit of two
// hours after the start is always two hours away. The group stays valid and shows the same
// remaining time however many days go by.
TEST_F(WallClockTest, NowKindMovesARelativeUpperBoundWithEveryEvaluation) {
    SetNow(DateTime(2022, 3, 1, 9, 0, 0, 0, Hexling::Core::DateTimeKind::Utc));
    VuTimeRestrictionGroup group(EventStartTimeKind::Now, {});
    group.noLaterThanRestriction = std::make_shared<TRNoLaterThanRelative>(Hours(2));
    for (int day = 0; day < 3; ++day) {
        Engine::WallClock::Advance(Days(1).Ticks());
        EXPECT_TRUE(group.IsValid(group.currentTime()));
        EXPECT_FALSE(group.IsExpired(group.currentTime()));
        EXPECT_EQ(group.GetRemainingValidTime(group.currentTime()), Hours(2));
    }
}

TEST_F(WallClockTest, FirstEvaluatedCapturesOnceAndSurvivesASaveRoundTrip) {
    const DateTime first(2022, 3, 1, 9, 0, 0, 0, Hexling::Core::DateTimeKind::Utc);
    SetNow(first);
    VuTimeRestrictionGroup group(EventStartTimeKind::FirstEvaluated, {std::make_shared<TRNoLaterThanRelative>(Days(7))});
    // Creating the group doesn't fix the start time; it stays None until the first evaluation.
    EXPECT_TRUE(group.stateData().eventStartTime.IsNone());
    // This call has a side effect: evaluating the group stores the current time as its start. The
    // next check can compare with Now() because the test clock stands still.
    EXPECT_TRUE(group.IsValid(group.currentTime()));
    EXPECT_EQ(group.stateData().eventStartTime, DateTime::Now());

    const auto saved = group.stateData();
    Engine::WallClock::Advance(Days(8).Ticks());
    // The restored group gets its start from the saved state and not from the clock. Eight days
    // have passed against a limit of seven, so it is expired; had it captured a new start, it
    // would have seven days left.
    VuTimeRestrictionGroup restored(saved, {std::make_shared<TRNoLaterThanRelative>(Days(7))});
    EXPECT_EQ(restored.eventStartTime(), saved.eventStartTime);
    EXPECT_TRUE(restored.IsExpired(restored.currentTime()));
}

TEST_F(WallClockTest, FirstCreatedTakesTheClockAtCreation) {
    const DateTime created(2022, 3, 1, 9, 0, 0, 0, Hexling::Core::DateTimeKind::Utc);
    SetNow(created);
    VuTimeRestrictionGroup group(EventStartTimeKind::FirstCreated, {});
    Engine::WallClock::Advance(Hours(5).Ticks());
    // The clock has moved on five hours, yet the start is still the moment of construction. Ticks
    // are compared, so only the instant counts and not the kind of the DateTime.
    EXPECT_EQ(group.eventStartTime().Ticks(), created.Ticks());
}

TEST_F(WallClockTest, ManagedTimeUnknownIsNeitherValidNorExpired) {
    VuTimeRestrictionGroup group(EventStartTimeKind::None, {});
    group.useManagedTime = true;
    std::optional<DateTime> managed;
    // The lambda captures by reference, so the later assignment to managed changes what the group
    // sees without installing the clock again.
    VuTimeRestrictionGroup::SetManagedClock([&managed] { return managed; });
    // While the managed clock has no value, the group answers no to both questions. Code mustn't
    // take "not valid" to mean "expired", or an offer would be ended just because the time isn't
    // known yet.
    EXPECT_FALSE(group.IsValid(kSaturday));
    EXPECT_FALSE(group.IsExpired(kSaturday));
    EXPECT_EQ(group.GetRemainingValidTime(kSaturday), TimeSpan::Zero());
    managed = kSaturday;
    EXPECT_TRUE(group.IsValid(kSaturday));
    // With managed time on, currentTime comes from the managed clock and not from the wall clock.
    EXPECT_EQ(group.currentTime(), kSaturday);
}

TEST(VuTimeRestrictionGroupTest, OnlyCustomGroupsTakeAnAssignedStartTime) {
    VuTimeRestrictionGroup custom(kSaturday, {});
    EXPECT_EQ(custom.eventStartTime(), kSaturday);
    custom.SetEventStartTime(kSaturday + Days(1));
    EXPECT_EQ(custom.eventStartTime(), kSaturday + Days(1));
    VuTimeRestrictionGroup none(EventStartTimeKind::None, {});
    try {
        none.SetEventStartTime(kSaturday);
        // Reached only when the assignment was accepted without an exception. FAIL also leaves the
        // test body at once.
        FAIL() << "expected a refusal";
    } catch (const VuTimeRestrictionGroupError& e) {
        EXPECT_STREQ(e.what(), "eventStartTime can only be assigned when the eventStartTimeKind is Custom");
    }
}

// Periods of seven days with two active days, counted from 2020-01-01. Unlike TRRecurringPeriod,
// the end of the active stretch is included and the start of a repeated period isn't: 3 January
// 00:00 is active, 8 January 00:00 isn't, and one tick later is.
TEST(VuTimeWindowTest, WeeklyTwoDayWindowAcrossItsBoundaries) {
    VuTimeWindow window;
    window.id = "weekly";
    window.isUsable = true;
    window.startDate = DateTime(2020, 1, 1);
    window.period = 7;
    window.duration = 2;
    struct Case {
        const char* name;
        DateTime now;
        bool active;
    };
    const DateTime jan8(2020, 1, 8);
    const Case cases[] = {
        {"before the start", DateTime(2019, 12, 31), false},
        {"2020-01-02 12:00", DateTime(2020, 1, 2, 12, 0, 0), true},
        {"period end inclusive", DateTime(2020, 1, 3), true},
        {"2020-01-05", DateTime(2020, 1, 5), false},
        {"exactly 2020-01-08", jan8, false},
        {"one tick later", DateTime(jan8.Ticks() + kTick), true},
        {"2020-01-10", DateTime(2020, 1, 10), true},
    };
    for (const Case& c : cases) EXPECT_EQ(window.IsActive(c.now), c.active) << c.name;
    // One tick after the boundary the new period has begun, and its start is reported as the
    // boundary itself.
    EXPECT_EQ(window.GetCurrentPeriodStart(DateTime(jan8.Ticks() + kTick)), jan8);
    // The active stretch ends on 3 January, so one day is left on 2 January.
    EXPECT_EQ(window.TimeRemaining(DateTime(2020, 1, 2)), Days(1));
}

// The end date is exclusive, while the end of a periodic stretch is inclusive. The usable flag
// overrides the dates, and a null window counts as active, so an item without a window isn't held
// back.
TEST(VuTimeWindowTest, EndIsExclusiveUnusableIsNeverActiveAndMergeCopies) {
    VuTimeWindow window;
    window.id = "until";
    window.isUsable = true;
    window.endDate = DateTime(2020, 1, 10);
    EXPECT_TRUE(window.IsActive(DateTime(DateTime(2020, 1, 10).Ticks() - kTick)));
    EXPECT_FALSE(window.IsActive(DateTime(2020, 1, 10)));
    VuTimeWindow unusable = window;
    unusable.isUsable = false;
    EXPECT_FALSE(unusable.IsActive(DateTime(2020, 1, 1)));
    EXPECT_TRUE(VuTimeWindow::IsNullOrActive(nullptr));

    VuTimeWindow other;
    other.id = "until";
    other.period = 3;
    EXPECT_TRUE(window.IsMergableWith(&other));
    EXPECT_FALSE(window.IsMergableWith(nullptr));
    // The other window wins in the result: the period becomes 3, and isUsable is false although it
    // is true in the window merged into. Merging with null gives null, so the result must be
    // checked before use.
    const auto merged = window.MergeWith(&other);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->period, 3);
    EXPECT_FALSE(merged->isUsable);
    EXPECT_FALSE(window.MergeWith(nullptr));
}

TEST(UnityTimeValues, PreviewLabels) {
    struct Case {
        TimeSpan span;
        const char* label;
    };
    // Leading units that are zero are left out, while seconds are shown even for a zero span.
    // Units carry over, so 90 minutes become 1h 30m.
    const Case cases[] = {
        {TimeSpan::Zero(), "0.0000s"},
        {TimeSpan(0, 0, 59), "59.0000s"},
        {TimeSpan(0, 1, 0), "1m 0.0000s"},
        {TimeSpan(0, 90, 0), "1h 30m 0.0000s"},
        {TimeSpan(1, 2, 3, 4, 500), "1d 2h 3m 4.0500s"},
        {TimeSpan::FromDays(2.6), "3d 14h 24m 0.0000s"},
    };
    for (const Case& c : cases) EXPECT_EQ(Hexling::Unity::UnityTimeSpan::GetPreviewLabel(c.span), c.label);
}

TEST(UnityTimeValues, TextRoundTripAndInvalidTextReadsEmpty) {
    Hexling::Unity::UnityTimeSpan span(TimeSpan(2, 0, 0, 0));
    // For a time span, this step writes the value into the encoded text that is copied next. The
    // date below needs no such call, as its text is ready once it is constructed.
    span.OnBeforeSerialize();
    Hexling::Unity::UnityTimeSpan read;
    read.m_timeSpanEncoded = span.m_timeSpanEncoded;
    read.OnAfterDeserialize();
    EXPECT_TRUE(read.m_isEncodingValid);
    EXPECT_EQ(static_cast<TimeSpan>(read), TimeSpan(2, 0, 0, 0));
    // The object still holds two days from the first read. Text that can't be parsed must replace
    // that with zero and clear the flag, so that no old value is left behind.
    read.m_timeSpanEncoded = "two days";
    read.OnAfterDeserialize();
    EXPECT_FALSE(read.m_isEncodingValid);
    EXPECT_EQ(static_cast<TimeSpan>(read), TimeSpan::Zero());

    Hexling::Unity::UnityDateTime date(kSaturday);
    Hexling::Unity::UnityDateTime readDate;
    readDate.m_dateTimeEncoded = date.m_dateTimeEncoded;
    readDate.OnAfterDeserialize();
    EXPECT_TRUE(readDate.m_isEncodingValid);
    EXPECT_EQ(static_cast<DateTime>(readDate), kSaturday);
    EXPECT_EQ(readDate.m_previewLabel, "Saturday, 04 January 2020 00:00:00");
}

TEST(VuTimeWindowTest, JsonRecordsOfTheShopData) {
    RulesTest::ScopedSerializer serializer;
    const auto& json = *Hexling::Core::VuTextTools::jsonSerializer;
    // A record may leave out isUsable, in which case it reads as false and the window is never
    // active. A null startDate is accepted too.
    const auto lacking = json.Deserialize<VuTimeWindow>(R"({"id": "x", "startDate": null, "period": 0})");
    EXPECT_FALSE(lacking.isUsable);
    EXPECT_FALSE(lacking.IsActive(DateTime(2020, 1, 1)));

    std::ifstream file(std::string(ZEPH_SOURCE_DIR) + "/data/Resources/StaticData/TimeWindows.json");
    // The extra parentheses keep this from being parsed as a function declaration. The file is
    // read straight from the source tree, without the asset loader.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto windows = json.Deserialize<std::vector<VuTimeWindow>>(text);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].id, "weekend_offer");
    ASSERT_TRUE(windows[0].startDate.has_value());
    EXPECT_TRUE(windows[0].IsActive(DateTime(2026, 1, 4, 12, 0, 0)));
    EXPECT_FALSE(windows[0].IsActive(DateTime(2026, 1, 7)));
    EXPECT_FALSE(windows[0].endDate.has_value());
    EXPECT_TRUE(windows[1].IsActive(DateTime(2027, 1, 14)));
    EXPECT_FALSE(windows[1].IsActive(DateTime(2027, 1, 15)));
}
