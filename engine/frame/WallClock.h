#pragma once

#include <cstdint>

namespace Engine {

// The injectable wall clock. "Now" for calendars, energy, sessions and save
// stamps comes from here, never from the OS directly.
//
// Times are 100-nanosecond ticks since 0001-01-01T00:00:00 UTC (the date-time
// type of the core layer is built on them). By default the clock reads the
// system clock; SetUtcNow switches it to a simulated clock that stays where it
// is put until it is set or advanced (frames do not move it). Thread-safe.
class WallClock {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000; // 1970-01-01T00:00:00

    static std::int64_t UtcNowTicks();                   // UTC now
    static std::int64_t LocalNowTicks();                 // UTC now plus the local offset
    static std::int64_t LocalOffsetTicks();              // local time minus UTC at this moment

    static void SetUtcNow(std::int64_t ticks);           // switch to the simulated clock, standing at ticks
    static void Advance(std::int64_t ticks);             // move the simulated clock (switches to simulated at the real now)
    static void AdvanceSeconds(double seconds);
    static void SetLocalOffset(std::int64_t ticks);      // fix the local offset (simulated or real clock)
    static void UseRealClock();                          // back to the system clock and the system's offset
    static bool isSimulated();

    static std::int64_t FromUnixMilliseconds(std::int64_t ms) { return UnixEpochTicks + ms * TicksPerMillisecond; }
    static std::int64_t ToUnixMilliseconds(std::int64_t ticks) { return (ticks - UnixEpochTicks) / TicksPerMillisecond; }
};

} // namespace Engine
