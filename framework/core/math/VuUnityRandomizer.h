#pragma once
// VuUnityRandomizer: the randomizer over the engine's global generator, which the loader
// makes active while waking. Seeding the engine generator (Engine::Random::InitState)
// replays every draw made through it.

#include "core/math/IRandomizer.h"

namespace Hexling::Unity {

class VuUnityRandomizer : public Core::Math::IRandomizer {
public:
    std::int32_t Next() override;                                       // [-2147483648, 2147483647)
    std::int64_t NextLong() override;                                   // first draw the low half, second the high half
    double NextDouble() override;                                       // the engine's [0, 1] fraction, widened
    double Range(double min, double max) override;                      // the engine's float range, widened
    float Range(float min, float max) override;                         // the engine's float range (both ends)
    std::int32_t Range(std::int32_t min, std::int32_t max) override;    // the engine's integer range (max excluded)
};

}  // namespace Hexling::Unity
