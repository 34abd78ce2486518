#pragma once
// IRandomizer: the source behind every random decision (gachapon pulls, A/B groups,
// weighted picks, shuffles, the game's own draws), so the source can be swapped for the
// engine's generator, a seeded generator, a cryptographically strong one or scripted
// results in tests. Main thread; no randomizer takes a lock.

#include <cstdint>

namespace Hexling::Core::Math {

class IRandomizer {
public:
    virtual ~IRandomizer() = default;
    virtual std::int32_t Next() = 0;                                  // a signed 32-bit integer
    virtual std::int64_t NextLong() = 0;                              // a signed 64-bit integer
    virtual double NextDouble() = 0;                                  // a fraction (end points per implementation)
    virtual double Range(double min, double max) = 0;                 // a double between min and max
    virtual float Range(float min, float max) = 0;                    // a float between min and max
    virtual std::int32_t Range(std::int32_t min, std::int32_t max) = 0;  // an integer from min, max excluded
};

}  // namespace Hexling::Core::Math
