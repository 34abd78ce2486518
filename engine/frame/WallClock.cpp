/*
 * Supplies UTC and local time from either the system clock or a simulated value, with one
 * process-wide state behind a mutex. The time source and the local offset are overridden
 * separately, so a fixed offset can go with the real clock, and UseRealClock drops both.
 */
#include "engine/frame/WallClock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>

namespace Engine {

namespace {

struct ClockState {
    std::mutex mutex;
    bool simulated = false;
    std::int64_t utcNow = 0;
    // Empty means ask the system. A stored 0 is a real override and makes local time equal UTC.
    std::optional<std::int64_t> localOffset;
};

ClockState& State() {
    static ClockState state;
    return state;
}

std::int64_t RealUtcNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // One second is 1,000,000,000 ns, which divided by 100 gives 10,000,000 ticks.
    return WallClock::UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

std::int64_t RealLocalOffset() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<std::int64_t>(local.tm_gmtoff) * WallClock::TicksPerSecond;
}

} // namespace

std::int64_t WallClock::UtcNowTicks() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.simulated ? s.utcNow : RealUtcNow();
}

std::int64_t WallClock::LocalOffsetTicks() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.localOffset ? *s.localOffset : RealLocalOffset();
}

std::int64_t WallClock::LocalNowTicks() {
    // Time and offset are read under one lock, so no change can fall between them. Calling the
    // public getters while holding it would lock a non-recursive mutex twice.
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const auto utc = s.simulated ? s.utcNow : RealUtcNow();
    return utc + (s.localOffset ? *s.localOffset : RealLocalOffset());
}

void WallClock::SetUtcNow(std::int64_t ticks) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.simulated = true;
    s.utcNow = ticks;
}

void WallClock::Advance(std::int64_t ticks) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The first advance starts from the real time; later ones add to the stored value.
    if (!s.simulated) {
        s.simulated = true;
        s.utcNow = RealUtcNow();
    }
    s.utcNow += ticks;
}

void WallClock::AdvanceSeconds(double seconds) {
    // The cast drops any fraction of a tick: 1.5 seconds becomes 15,000,000 ticks.
    Advance(static_cast<std::int64_t>(seconds * static_cast<double>(TicksPerSecond)));
}

void WallClock::SetLocalOffset(std::int64_t ticks) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.localOffset = ticks;
}

void WallClock::UseRealClock() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.simulated = false;
    s.utcNow = 0;
    s.localOffset.reset();
}

bool WallClock::isSimulated() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.simulated;
}

} // namespace Engine
