#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Hexling::Core {

// A signed duration counted in ticks of 100 nanoseconds.
//
// A plain value: copy it freely, compare it by its ticks. The FromX factories
// that take a fractional count round to whole milliseconds, as the stored
// data written by earlier clients expects; build exact durations from ticks.
// Text form (ToString / Parse): [-][d.]hh:mm:ss[.fffffff], days only when
// non-zero and the seven fraction digits only when non-zero.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : m_ticks(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : m_ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : m_ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                  seconds * TicksPerSecond + milliseconds * TicksPerMillisecond) {}

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromDays(double days);                 // rounded to whole milliseconds
    static TimeSpan FromHours(double hours);               // rounded to whole milliseconds
    static TimeSpan FromMinutes(double minutes);           // rounded to whole milliseconds
    static TimeSpan FromSeconds(double seconds);           // rounded to whole milliseconds
    static TimeSpan FromMilliseconds(double milliseconds); // rounded to whole milliseconds

    constexpr std::int64_t Ticks() const { return m_ticks; }
    constexpr int Days() const { return static_cast<int>(m_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((m_ticks / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((m_ticks / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((m_ticks / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((m_ticks / TicksPerMillisecond) % 1000); }

    constexpr double TotalDays() const { return static_cast<double>(m_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(m_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(m_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(m_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(m_ticks) / TicksPerMillisecond; }

    constexpr TimeSpan Duration() const { return TimeSpan(m_ticks < 0 ? -m_ticks : m_ticks); }
    constexpr TimeSpan Negate() const { return TimeSpan(-m_ticks); }

    // [-][d.]hh:mm:ss[.fffffff]
    std::string ToString() const;
    // Reads [-][d.]hh:mm[:ss[.f...]] or [-]d; absent on anything else.
    static std::optional<TimeSpan> TryParse(std::string_view text);
    // As TryParse; throws std::invalid_argument on bad text.
    static TimeSpan Parse(std::string_view text);

    constexpr TimeSpan operator-() const { return TimeSpan(-m_ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(m_ticks + other.m_ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(m_ticks - other.m_ticks); }
    constexpr TimeSpan& operator+=(TimeSpan other) { m_ticks += other.m_ticks; return *this; }
    constexpr TimeSpan& operator-=(TimeSpan other) { m_ticks -= other.m_ticks; return *this; }
    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr bool operator==(const TimeSpan&) const = default;

private:
    std::int64_t m_ticks = 0;
};

} // namespace Hexling::Core
