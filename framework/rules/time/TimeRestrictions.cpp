/*
 * Answers what a time rule can be asked (is it valid, has it expired, when does it next open, how
 * long does it last) by arithmetic on tick counts. Fixed rules measure against a stored time.
 * Relative rules run the same code but override comparisonTime() or periodStartDate() to add an
 * offset to the event start time, so SetEventStartTime has to come before any query on them.
 * Recurring rules first find the period that holds the queried time, then measure from its start.
 */
#include "rules/time/TimeRestrictions.h"

#include <limits>

#include "core/base/VuLogger.h"

namespace Hexling::Core::Time {

namespace {

// An enum variable can hold a number outside its listed values, for instance after a cast from an
// integer, so the range is tested on the underlying value. The limit of 4 has to move if
// MathOperator gains an entry.
bool IsKnownOperator(MathOperator op) {
    const auto value = static_cast<std::int32_t>(op);
    return value >= 0 && value <= 4;
}

bool Compare(MathOperator op, std::int64_t lhs, std::int64_t rhs) {
    switch (op) {
        case MathOperator::GreaterThanEqual: return lhs >= rhs;
        case MathOperator::GreaterThan: return lhs > rhs;
        case MathOperator::LessThanEqual: return lhs <= rhs;
        case MathOperator::LessThan: return lhs < rhs;
        case MathOperator::Equal: return lhs == rhs;
    }
    // Needed for operators outside the enum; CanUseItem tests m_operatorKnown first, so those do
    // not get this far.
    return false;
}

// Signed overflow is undefined in C++, hence the checked builtin. A sum can only overflow when
// both operands have the same sign, so the sign of b alone tells which limit to return.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? std::numeric_limits<std::int64_t>::max()
                                                         : std::numeric_limits<std::int64_t>::min();
    return out;
}

}  // namespace

// Saturating first keeps an overflowing sum on its proper side, so the two clamps still pick the
// right end. For example, 10 ticks plus -25 gives -15, which becomes 0. The kind of the input time
// is kept.
DateTime AddClamped(DateTime time, TimeSpan span) {
    std::int64_t ticks = SaturatingAdd(time.Ticks(), span.Ticks());
    if (ticks < 0) ticks = 0;
    if (ticks > DateTime::MaxTicks) ticks = DateTime::MaxTicks;
    return DateTime(ticks, time.Kind());
}

// The none tests come before the tick comparison, so a missing bound cannot win over a real one.
DateTime EarlierOf(DateTime a, DateTime b) {
    if (a == b) return a;
    if (a.IsNone()) return b;
    if (b.IsNone()) return a;
    return a.Ticks() < b.Ticks() ? a : b;
}

DateTime LaterOf(DateTime a, DateTime b) {
    if (a == b) return a;
    if (a.IsNone()) return b;
    if (b.IsNone()) return a;
    return a.Ticks() > b.Ticks() ? a : b;
}

// ---- fixed and relative comparisons ----

TRFixedComparison::TRFixedComparison(MathOperator comparisonOperator, DateTime comparisonTime)
    : m_comparisonTime(comparisonTime),
      m_comparisonOperator(comparisonOperator),
      m_operatorKnown(IsKnownOperator(comparisonOperator)) {
    if (!m_operatorKnown)
        VuLogger::LogError("Time", "[TRFixedComparison] Unknown comparison operator " +
                                       std::to_string(static_cast<std::int32_t>(comparisonOperator)) +
                                       "; the rule accepts no time");
}

// Goes through the virtual comparisonTime() rather than m_comparisonTime; that is what lets
// relative rules share this method.
bool TRFixedComparison::CanUseItem(const DateTime& time) const {
    return m_operatorKnown && Compare(m_comparisonOperator, time.Ticks(), comparisonTime().Ticks());
}

// The none time handed to the base is only a placeholder, because the override of comparisonTime()
// computes the bound from the event start time and the offset.
TRRelativeComparison::TRRelativeComparison(MathOperator comparisonOperator, TimeSpan offset)
    : TRFixedComparison(comparisonOperator, DateTime::None()), m_offset(offset) {}

TRNoEarlierThan::TRNoEarlierThan(DateTime time) : TRFixedComparison(MathOperator::GreaterThanEqual, time) {}

// None at or after the bound means the rule is already open, not that it will never open.
DateTime TRNoEarlierThan::GetNextValidTime(DateTime fromTime) const {
    const DateTime bound = comparisonTime();
    return fromTime < bound ? bound : DateTime::None();
}

TRNoLaterThan::TRNoLaterThan(DateTime time) : TRFixedComparison(MathOperator::LessThanEqual, time) {}

bool TRNoLaterThan::IsTimeExpired(DateTime time) const { return time > comparisonTime(); }

// The bound itself is still a valid time, yet it gives zero here, so a zero result alone does not
// prove that the rule refuses the time.
TimeSpan TRNoLaterThan::GetRemainingValidTime(DateTime time) const {
    const DateTime bound = comparisonTime();
    return time <= bound ? bound - time : TimeSpan::Zero();
}

TRNoEarlierThanRelative::TRNoEarlierThanRelative(TimeSpan offset)
    : TRRelativeComparison(MathOperator::GreaterThanEqual, offset) {}

DateTime TRNoEarlierThanRelative::GetNextValidTime(DateTime fromTime) const {
    const DateTime bound = comparisonTime();
    return fromTime < bound ? bound : DateTime::None();
}

TRNoLaterThanRelative::TRNoLaterThanRelative(TimeSpan offset)
    : TRRelativeComparison(MathOperator::LessThanEqual, offset) {}

bool TRNoLaterThanRelative::IsTimeExpired(DateTime time) const { return time > comparisonTime(); }

TimeSpan TRNoLaterThanRelative::GetRemainingValidTime(DateTime time) const {
    const DateTime bound = comparisonTime();
    return time <= bound ? bound - time : TimeSpan::Zero();
}

// ---- recurring periods ----

TRRecurringPeriod::TRRecurringPeriod(DateTime periodStartDate, TimeSpan periodOnTime, TimeSpan periodOffTime)
    : m_periodStartDate(periodStartDate), m_periodOnTime(periodOnTime), m_periodOffTime(periodOffTime) {}

// Integer division drops the partial period. With 2 h on and 5 h off, a date 16 h after the anchor
// gives 16 / 7 = 2 whole periods, so its period starts at 14 h.
DateTime TRRecurringPeriod::GetPeriodStartForDate(DateTime date) const {
    const DateTime anchor = periodStartDate();
    const std::int64_t d = date.Ticks() - anchor.Ticks();
    if (d < 0) return DateTime::None();
    const std::int64_t duration = periodDuration().Ticks();
    // A period of zero (or, from bad data, negative) length makes every period start at the anchor.
    const std::int64_t quotient = duration > 0 ? d / duration : 0;
    return AddClamped(anchor, TimeSpan(quotient * duration));
}

// One period further than the start: 16 h after the anchor with a 7 h period gives (2 + 1) * 7 =
// 21 h, which is also where the next period begins.
DateTime TRRecurringPeriod::GetPeriodEndForDate(DateTime date) const {
    const DateTime anchor = periodStartDate();
    const std::int64_t d = date.Ticks() - anchor.Ticks();
    if (d <= 0) return DateTime::None();
    const std::int64_t duration = periodDuration().Ticks();
    const std::int64_t quotient = duration > 0 ? d / duration : 0;
    return AddClamped(anchor, TimeSpan(SaturatingAdd(quotient, 1) * (duration > 0 ? duration : 0)));
}

bool TRRecurringPeriod::CanUseItem(const DateTime& time) const {
    const DateTime start = GetPeriodStartForDate(time);
    return (time - start) < m_periodOnTime;
}

// The validity check comes first so that the subtraction stays positive. With 2 h on from 14 h, a
// time of 15 h has 1 h left.
TimeSpan TRRecurringPeriod::GetRemainingValidTime(DateTime time) const {
    if (!CanUseItem(time)) return TimeSpan::Zero();
    return m_periodOnTime - (time - GetPeriodStartForDate(time));
}

// In the off part of a period the next opening is the end of that period: with the 7 h period
// above, 17 h leads to 21 h.
DateTime TRRecurringPeriod::GetNextValidTime(DateTime fromTime) const {
    if (CanUseItem(fromTime)) return DateTime::None();
    return GetPeriodEndForDate(fromTime);
}

TRRecurringPeriodRelative::TRRecurringPeriodRelative(TimeSpan offset, TimeSpan periodOnTime, TimeSpan periodOffTime)
    : TRRecurringPeriod(DateTime::None(), periodOnTime, periodOffTime), m_offset(offset) {}

}  // namespace Hexling::Core::Time
