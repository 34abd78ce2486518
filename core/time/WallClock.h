#pragma once

#include <cstdint>

#include "core/time/TimeSpan.h"

namespace Hexling::Core::WallClock {

// The wall clock behind DateTime::UtcNow and DateTime::Now: UTC ticks since
// 0001-01-01 and the device's local offset from UTC.
std::int64_t UtcTicks();
TimeSpan LocalOffset();

} // namespace Hexling::Core::WallClock
