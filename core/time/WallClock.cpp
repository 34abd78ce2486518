/*
 * Reads the system clock as 100-nanosecond ticks and the device's present offset from UTC.
 */
#include "core/time/WallClock.h"

#include <chrono>
#include <ctime>

#include "core/time/DateTime.h"

namespace Hexling::Core::WallClock {

std::int64_t UtcTicks() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

TimeSpan LocalOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds, positive east of UTC, and includes daylight saving time when in
    // force.
    return TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

} // namespace Hexling::Core::WallClock
