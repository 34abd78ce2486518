/*
 * Forwards draws to the engine's global generator, so they share its sequence with any other code
 * that uses it.
 */
#include "core/math/VuUnityRandomizer.h"

#include <limits>

#include "engine/platform/Random.h"

namespace Hexling::Unity {

std::int32_t VuUnityRandomizer::Next() {
    return Engine::Random::Range(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

std::int64_t VuUnityRandomizer::NextLong() {
    // Two statements fix the draw order, so a seeded engine replays the same value.
    const auto low = static_cast<std::uint32_t>(Next());
    const auto high = static_cast<std::uint32_t>(Next());
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

double VuUnityRandomizer::NextDouble() { return static_cast<double>(Engine::Random::value()); }

// The bounds are narrowed to float before the draw, so large ones lose precision: 16777217 becomes
// 16777216.
double VuUnityRandomizer::Range(double min, double max) {
    return static_cast<double>(Engine::Random::Range(static_cast<float>(min), static_cast<float>(max)));
}

float VuUnityRandomizer::Range(float min, float max) { return Engine::Random::Range(min, max); }

std::int32_t VuUnityRandomizer::Range(std::int32_t min, std::int32_t max) { return Engine::Random::Range(min, max); }

}  // namespace Hexling::Unity
