#pragma once

#include <cstdint>

#include "core/base/TimeSpan.h"

namespace Hexling::Core::WallClock {

// The wall clock behind DateTime: the engine's injectable clock (tests set
// and advance it through Engine::WallClock). UTC ticks since 0001-01-01 and
// the current offset of local time from UTC.
std::int64_t UtcTicks();
TimeSpan LocalOffset();

} // namespace Hexling::Core::WallClock
