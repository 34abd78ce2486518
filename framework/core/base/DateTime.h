#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/TimeSpan.h"

namespace Hexling::Core {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A point in time: ticks of 100 ns since 0001-01-01 00:00:00 plus a kind.
//
// A plain value. Comparisons and differences use the ticks alone and ignore
// the kind, so compare values of one kind (convert with ToUniversalTime first).
// The default value (0 ticks, DateTime::None()) marks an unknown or absent
// time. "Now" is read from the engine's wall clock, which tests can set;
// local time is UTC plus the clock's local offset.
class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999LL; // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000LL; // 1970-01-01

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : m_ticks(ticks), m_kind(kind) {}
    // Calendar date and time; throws std::out_of_range for fields outside their ranges.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime None() { return DateTime(); }
    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static constexpr DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }

    static DateTime UtcNow();                            // engine wall clock, kind Utc
    static DateTime Now();                               // UtcNow plus the local offset, kind Local
    static DateTime Today();                             // the date part of Now, kind Local
    static TimeSpan LocalUtcOffset();                    // the wall clock's current local offset

    static DateTime FromUnixTimeMilliseconds(std::int64_t ms);  // kind Utc
    static DateTime FromUnixTimeSeconds(std::int64_t seconds);  // kind Utc
    static constexpr DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.m_ticks, kind); }
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    constexpr std::int64_t Ticks() const { return m_ticks; }
    constexpr DateTimeKind Kind() const { return m_kind; }
    constexpr bool IsNone() const { return m_ticks == 0; }

    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    Hexling::Core::DayOfWeek DayOfWeek() const;
    constexpr int Hour() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerHour) % 24); }
    constexpr int Minute() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerMinute) % 60); }
    constexpr int Second() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerSecond) % 60); }
    constexpr int Millisecond() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    constexpr DateTime Date() const { return DateTime(m_ticks - m_ticks % TimeSpan::TicksPerDay, m_kind); }
    constexpr TimeSpan TimeOfDay() const { return TimeSpan(m_ticks % TimeSpan::TicksPerDay); }

    // Arithmetic keeps the kind; results outside 0001..9999 throw std::out_of_range.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double ms) const;           // rounded to whole milliseconds
    DateTime AddSeconds(double seconds) const;           // rounded to whole milliseconds
    DateTime AddMinutes(double minutes) const;           // rounded to whole milliseconds
    DateTime AddHours(double hours) const;               // rounded to whole milliseconds
    DateTime AddDays(double days) const;                 // rounded to whole milliseconds
    DateTime AddMonths(int months) const;                // day clamped to the target month's length
    DateTime AddYears(int years) const;

    // Local and unspecified values are taken as local time; UTC values stay.
    DateTime ToUniversalTime() const;
    // UTC and unspecified values are taken as UTC; local values stay.
    DateTime ToLocalTime() const;
    // Milliseconds since 1970-01-01 UTC (of ToUniversalTime), truncated toward zero.
    std::int64_t ToUnixTimeMilliseconds() const;

    // ISO-8601 round-trip text: yyyy-MM-ddTHH:mm:ss.fffffff, then "Z" for UTC,
    // the local offset (+hh:mm) for local, nothing for unspecified.
    std::string ToString() const;
    // Reads ISO-8601 date-times (date, optional time with fraction, optional
    // "Z" or offset). "Z" gives Utc; an offset gives the Local time of that
    // instant; no zone gives Unspecified. Absent on bad text.
    static std::optional<DateTime> TryParse(std::string_view text);
    // As TryParse; throws std::invalid_argument on bad text.
    static DateTime Parse(std::string_view text);

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Add(-span); }
    constexpr TimeSpan operator-(DateTime other) const { return TimeSpan(m_ticks - other.m_ticks); }
    constexpr bool operator==(const DateTime& other) const { return m_ticks == other.m_ticks; }
    constexpr auto operator<=>(const DateTime& other) const { return m_ticks <=> other.m_ticks; }

private:
    std::int64_t m_ticks = 0;
    DateTimeKind m_kind = DateTimeKind::Unspecified;
};

} // namespace Hexling::Core
