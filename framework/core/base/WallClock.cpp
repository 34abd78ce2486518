/*
 * Forwards both clock reads to the engine's clock, wrapping the offset ticks in a TimeSpan.
 */
#include "core/base/WallClock.h"

#include "engine/frame/WallClock.h"

namespace Hexling::Core::WallClock {

std::int64_t UtcTicks() { return Engine::WallClock::UtcNowTicks(); }

TimeSpan LocalOffset() { return TimeSpan(Engine::WallClock::LocalOffsetTicks()); }

} // namespace Hexling::Core::WallClock
