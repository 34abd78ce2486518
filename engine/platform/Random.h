#pragma once

#include <cstdint>

namespace Engine {

// The engine's global random generator (xorshift128), seeded from the clock when first
// used; InitState reseeds it so a run replays. Integer ranges exclude max (min when the
// bounds are equal or reversed); float ranges and value include both ends. Main thread
// (a mutex keeps stray worker calls from tearing its state).
class Random {
public:
    static void InitState(std::uint32_t seed);                          // reseeds; the same seed gives the same draws
    static std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();                                               // [0, 1], both ends included
};

} // namespace Engine
