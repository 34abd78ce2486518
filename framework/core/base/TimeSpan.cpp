#include "core/base/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Hexling::Core {

namespace {

// Rounds to whole milliseconds the way stored durations were produced.
TimeSpan Interval(double value, double millisecondsPerUnit) {
    if (std::isnan(value)) throw std::invalid_argument("TimeSpan does not accept NaN");
    const double ms = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    constexpr double limit = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
    if (ms > limit || ms < -limit) throw std::overflow_error("TimeSpan overflowed because the duration is too long");
    return TimeSpan(static_cast<std::int64_t>(ms) * TimeSpan::TicksPerMillisecond);
}

bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t maxDigits, std::int64_t& out, std::size_t* count = nullptr) {
    std::size_t start = pos;
    out = 0;
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        out = out * 10 + (text[pos] - '0');
        ++pos;
    }
    if (count) *count = pos - start;
    return pos > start;
}

} // namespace

TimeSpan TimeSpan::FromDays(double days) { return Interval(days, 86'400'000.0); }
TimeSpan TimeSpan::FromHours(double hours) { return Interval(hours, 3'600'000.0); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return Interval(minutes, 60'000.0); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return Interval(seconds, 1000.0); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return Interval(milliseconds, 1.0); }

std::string TimeSpan::ToString() const {
    const bool negative = m_ticks < 0;
    const std::uint64_t magnitude = negative ? (~static_cast<std::uint64_t>(m_ticks) + 1u) : static_cast<std::uint64_t>(m_ticks);
    const std::uint64_t days = magnitude / TicksPerDay;
    const std::uint64_t rest = magnitude % TicksPerDay;
    const unsigned hours = static_cast<unsigned>(rest / TicksPerHour);
    const unsigned minutes = static_cast<unsigned>((rest / TicksPerMinute) % 60);
    const unsigned seconds = static_cast<unsigned>((rest / TicksPerSecond) % 60);
    const unsigned fraction = static_cast<unsigned>(rest % TicksPerSecond);

    char buffer[64];
    int n = 0;
    if (negative) buffer[n++] = '-';
    if (days != 0) n += std::snprintf(buffer + n, sizeof buffer - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buffer + n, sizeof buffer - n, "%02u:%02u:%02u", hours, minutes, seconds);
    if (fraction != 0) n += std::snprintf(buffer + n, sizeof buffer - n, ".%07u", fraction);
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && text[pos] == '-') { negative = true; ++pos; }

    std::int64_t first = 0;
    if (!ReadDigits(text, pos, 8, first)) return std::nullopt;
    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (pos == text.size()) {
        days = first;                                  // a bare number of days
    } else {
        if (text[pos] == '.') {
            days = first;
            ++pos;
            if (!ReadDigits(text, pos, 2, hours)) return std::nullopt;
        } else {
            hours = first;
        }
        if (pos >= text.size() || text[pos] != ':') return std::nullopt;
        ++pos;
        std::size_t count = 0;
        if (!ReadDigits(text, pos, 2, minutes, &count) || count != 2) return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadDigits(text, pos, 2, seconds, &count) || count != 2) return std::nullopt;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                if (!ReadDigits(text, pos, 7, fraction, &count)) return std::nullopt;
                for (std::size_t i = count; i < 7; ++i) fraction *= 10;
            }
        }
        if (pos != text.size()) return std::nullopt;
        if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    }
    if (days > 10'675'199) return std::nullopt;
    const std::uint64_t magnitude = static_cast<std::uint64_t>(days) * TicksPerDay + static_cast<std::uint64_t>(hours) * TicksPerHour +
                                    static_cast<std::uint64_t>(minutes) * TicksPerMinute +
                                    static_cast<std::uint64_t>(seconds) * TicksPerSecond + static_cast<std::uint64_t>(fraction);
    constexpr std::uint64_t maxMagnitude = static_cast<std::uint64_t>(INT64_MAX);
    if (magnitude > maxMagnitude + (negative ? 1u : 0u)) return std::nullopt;
    if (negative) return TimeSpan(static_cast<std::int64_t>(~magnitude + 1u));
    return TimeSpan(static_cast<std::int64_t>(magnitude));
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    if (auto value = TryParse(text)) return *value;
    throw std::invalid_argument("String was not recognized as a valid TimeSpan: " + std::string(text));
}

} // namespace Hexling::Core
