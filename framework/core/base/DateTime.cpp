/*
 * Converts between a tick count and calendar fields, and builds the date arithmetic, zone
 * conversion and ISO-8601 text on that conversion. Ticks go to whole days, then through a
 * civil-date algorithm counted from 1970 and shifted by DaysTo1970; the way back runs the same
 * steps in reverse. Month arithmetic works on the fields, while the other additions work on ticks.
 * The current time and local offset come from WallClock, so local conversions, offset parsing and
 * the text of a Local value depend on its state at the call. Arithmetic outside the range throws,
 * zone conversions clamp, and TryParse returns nothing.
 */
#include "core/base/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "core/base/WallClock.h"

namespace Hexling::Core {

namespace {

constexpr std::int64_t DaysTo1970 = DateTime::UnixEpochTicks / TimeSpan::TicksPerDay; // 719162

// Days since 1970-01-01 from a civil date (proleptic Gregorian).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counts years from March, so January and February belong to the year before and a leap day
    // falls at the end of its year. Month lengths then follow one formula without a leap-year
    // case.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years, which keeps yoe
    // within 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day within the March-based year: (153 * k + 2) / 5 is the number of days before month k,
    // with March as 0. April is k = 1 and gives 155 / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves the zero point from 0000-03-01 to
    // 1970-01-01. For 1970-01-01 itself, era is 4 and doe is 135080, so 584388 + 135080 - 719468 =
    // 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// Inverse of DaysFromCivil, using the same March-based years and 400-year eras. Day 0 gives era 4,
// doe 135080, yoe 369, doy 306 and mp 10, which is 1970-01-01 once the month and year are shifted
// back.
constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last term matters only on the final day
    // of an era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    // January and February were counted with the previous March-based year, so they get their
    // calendar year back here.
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// The division drops the time of day, and subtracting DaysTo1970 changes the day count from year 1
// to the 1970 base that CivilFromDays expects.
Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / TimeSpan::TicksPerDay - DaysTo1970); }

// The constructor that takes ticks stores them unchecked, so the Unix-time factories pass their
// result through here. Both 0 and MaxTicks are accepted.
std::int64_t CheckedTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks)
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    return ticks;
}

// Rounds halves away from zero, because the cast truncates after 0.5 is added in the value's
// direction: 2.5 becomes 3 and -2.5 becomes -3.
std::int64_t RoundedMilliseconds(double value, double scale) {
    if (std::isnan(value)) throw std::out_of_range("DateTime does not accept NaN");
    const double ms = value * scale + (value >= 0 ? 0.5 : -0.5);
    // The limit is the length of years 1 to 9999 in milliseconds. It is tested before the cast,
    // since converting an out-of-range double to an integer is undefined, and it keeps the
    // callers' later multiplication to ticks within 64 bits.
    if (ms <= -315537897600000.0 || ms >= 315537897600000.0)
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    return static_cast<std::int64_t>(ms);
}

// Reads exactly count digits and moves pos past them only on success. On a non-digit, out may hold
// a partial number, so callers must give up when this returns false.
bool Digits(std::string_view text, std::size_t& pos, std::size_t count, int& out) {
    if (pos + count > text.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += count;
    return true;
}

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : m_kind(kind) {
    // The month test has to come before DaysInMonth, which throws its own message for a bad month.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw std::out_of_range("Year, Month, and Day parameters describe an un-representable DateTime.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        throw std::out_of_range("Hour, Minute, Second and Millisecond parameters describe an un-representable DateTime.");
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + DaysTo1970;
    m_ticks = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
              second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() { return DateTime(WallClock::UtcTicks(), DateTimeKind::Utc); }
TimeSpan DateTime::LocalUtcOffset() { return WallClock::LocalOffset(); }
DateTime DateTime::Now() { return DateTime(WallClock::UtcTicks() + WallClock::LocalOffset().Ticks(), DateTimeKind::Local); }
DateTime DateTime::Today() { return Now().Date(); }

DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t ms) {
    return DateTime(CheckedTicks(UnixEpochTicks + ms * TimeSpan::TicksPerMillisecond), DateTimeKind::Utc);
}
DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds) {
    return DateTime(CheckedTicks(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond), DateTimeKind::Utc);
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw std::out_of_range("Month must be between one and twelve.");
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Year, Month and Day each repeat the whole calendar conversion; code that needs several fields
// calls CivilOf once, as AddMonths and ToString do.
int DateTime::Year() const { return CivilOf(m_ticks).year; }
int DateTime::Month() const { return CivilOf(m_ticks).month; }
int DateTime::Day() const { return CivilOf(m_ticks).day; }
// Distance from 1 January of the same year, plus one so that 1 January is day 1.
int DateTime::DayOfYear() const {
    const Civil c = CivilOf(m_ticks);
    return static_cast<int>(m_ticks / TimeSpan::TicksPerDay - DaysTo1970 - DaysFromCivil(c.year, 1, 1)) + 1;
}
// Adding 1 puts day 0 on Monday = 1, as Sunday is 0 in the enum. For 1970-01-01, (719162 + 1) % 7
// = 4, a Thursday.
Hexling::Core::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Hexling::Core::DayOfWeek>((m_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compares against the room left instead of adding first, so a large positive argument cannot
    // overflow the sum before the test.
    if ((ticks > 0 && m_ticks > MaxTicks - ticks) || (ticks < 0 && m_ticks < -ticks))
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    return DateTime(m_ticks + ticks, m_kind);
}
DateTime DateTime::AddMilliseconds(double ms) const { return AddTicks(RoundedMilliseconds(ms, 1.0) * TimeSpan::TicksPerMillisecond); }
DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(RoundedMilliseconds(seconds, 1000.0) * TimeSpan::TicksPerMillisecond); }
DateTime DateTime::AddMinutes(double minutes) const { return AddTicks(RoundedMilliseconds(minutes, 60'000.0) * TimeSpan::TicksPerMillisecond); }
DateTime DateTime::AddHours(double hours) const { return AddTicks(RoundedMilliseconds(hours, 3'600'000.0) * TimeSpan::TicksPerMillisecond); }
DateTime DateTime::AddDays(double days) const { return AddTicks(RoundedMilliseconds(days, 86'400'000.0) * TimeSpan::TicksPerMillisecond); }

DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000) throw std::out_of_range("Months value must be between +/-120000.");
    const Civil c = CivilOf(m_ticks);
    // Counts months from year 0 with January as 0, so carries and borrows need no special case.
    // January 2024 minus one month is 24288 - 1 = 24287, which splits into year 2023 and month 12.
    int total = c.year * 12 + (c.month - 1) + months;
    const int year = total / 12;
    const int month = total % 12 + 1;
    // Must precede DaysInMonth: a negative total can give a month below 1, but its year is then
    // below 1 too and is rejected here.
    if (year < 1 || year > 9999) throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    // 2024-01-31 plus one month becomes 2024-02-29. The original day is not remembered, so adding
    // a month twice can differ from adding two at once.
    const int day = std::min(c.day, DaysInMonth(year, month));
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + DaysTo1970;
    return DateTime(days * TimeSpan::TicksPerDay + m_ticks % TimeSpan::TicksPerDay, m_kind);
}
DateTime DateTime::AddYears(int years) const {
    if (years < -10000 || years > 10000) throw std::out_of_range("Years value must be between +/-10000.");
    // Going through months applies the same day clamping, so 29 February plus one year is 28
    // February.
    return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (m_kind == DateTimeKind::Utc) return *this;
    const std::int64_t ticks = m_ticks - WallClock::LocalOffset().Ticks();
    // Clamps at the ends of the range instead of throwing, unlike the arithmetic methods.
    return DateTime(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks), DateTimeKind::Utc);
}
DateTime DateTime::ToLocalTime() const {
    if (m_kind == DateTimeKind::Local) return *this;
    const std::int64_t ticks = m_ticks + WallClock::LocalOffset().Ticks();
    return DateTime(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks), DateTimeKind::Local);
}
std::int64_t DateTime::ToUnixTimeMilliseconds() const {
    return (ToUniversalTime().m_ticks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
}

std::string DateTime::ToString() const {
    const Civil c = CivilOf(m_ticks);
    char buffer[48];
    int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", c.year, c.month, c.day, Hour(),
                          Minute(), Second(), static_cast<long long>(m_ticks % TimeSpan::TicksPerSecond));
    if (m_kind == DateTimeKind::Utc) {
        // Overwrites the terminator that snprintf wrote, so the string below is built from the
        // length n and not from a terminated buffer.
        buffer[n++] = 'Z';
    } else if (m_kind == DateTimeKind::Local) {
        const std::int64_t offset = WallClock::LocalOffset().Ticks() / TimeSpan::TicksPerMinute;
        // The sign is split off first because division and remainder would both be negative: -90
        // minutes has to print as -01:30.
        const std::int64_t magnitude = offset < 0 ? -offset : offset;
        n += std::snprintf(buffer + n, sizeof buffer - n, "%c%02lld:%02lld", offset < 0 ? '-' : '+',
                           static_cast<long long>(magnitude / 60), static_cast<long long>(magnitude % 60));
    }
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Each separator is read only after the bounds test before it, as a string_view does no
    // checking of its own.
    if (!Digits(text, pos, 4, year) || pos >= text.size() || text[pos++] != '-') return std::nullopt;
    if (!Digits(text, pos, 2, month) || pos >= text.size() || text[pos++] != '-') return std::nullopt;
    if (!Digits(text, pos, 2, day)) return std::nullopt;
    std::int64_t fraction = 0;
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        ++pos;
        if (!Digits(text, pos, 2, hour) || pos >= text.size() || text[pos++] != ':') return std::nullopt;
        if (!Digits(text, pos, 2, minute)) return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!Digits(text, pos, 2, second)) return std::nullopt;
            if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
                ++pos;
                std::size_t count = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    // A tick is the seventh decimal of a second, so further digits are dropped
                    // without rounding. Shorter fractions are scaled up below: ".5" becomes
                    // 5,000,000 ticks.
                    if (count < 7) fraction = fraction * 10 + (text[pos] - '0');
                    ++count;
                    ++pos;
                }
                if (count == 0) return std::nullopt;
                for (std::size_t i = count; i < 7; ++i) fraction *= 10;
            }
        }
    }
    DateTimeKind kind = DateTimeKind::Unspecified;
    std::int64_t offsetTicks = 0;
    bool hasOffset = false;
    // The zone is read outside the time block, so a date without a time may carry one as well.
    if (pos < text.size()) {
        if (text[pos] == 'Z' || text[pos] == 'z') {
            kind = DateTimeKind::Utc;
            ++pos;
        } else if (text[pos] == '+' || text[pos] == '-') {
            const bool negative = text[pos] == '-';
            ++pos;
            int oh = 0, om = 0;
            if (!Digits(text, pos, 2, oh)) return std::nullopt;
            if (pos < text.size() && text[pos] == ':') ++pos;
            // Offset minutes are optional and so is the colon: "+05", "+0530" and "+05:30" are all
            // read.
            if (pos < text.size() && !Digits(text, pos, 2, om)) return std::nullopt;
            if (oh > 14 || om > 59) return std::nullopt;
            offsetTicks = (oh * TimeSpan::TicksPerHour + om * TimeSpan::TicksPerMinute) * (negative ? -1 : 1);
            hasOffset = true;
        }
    }
    if (pos != text.size()) return std::nullopt;
    // Repeats the constructor's limits so that bad fields return nothing instead of throwing.
    // Digits yields no negative numbers, and four digits cannot exceed year 9999.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    DateTime value(year, month, day, hour, minute, second, 0, kind);
    std::int64_t ticks = value.m_ticks + fraction;
    if (hasOffset) {
        // Removing the text's offset gives UTC, and adding the clock's gives local time.
        // "12:00+02:00" on a clock at +01:00 is 10:00 UTC and becomes 11:00 Local.
        ticks = ticks - offsetTicks + WallClock::LocalOffset().Ticks();
        if (ticks < 0 || ticks > MaxTicks) return std::nullopt;
        return DateTime(ticks, DateTimeKind::Local);
    }
    return DateTime(ticks, kind);
}

DateTime DateTime::Parse(std::string_view text) {
    if (auto value = TryParse(text)) return *value;
    throw std::invalid_argument("String was not recognized as a valid DateTime: " + std::string(text));
}

} // namespace Hexling::Core
