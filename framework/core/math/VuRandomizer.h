#pragma once
// VuRandomizer: the static front door of randomness. Every call goes to the active
// randomizer at the moment of the call. A system randomizer is active from the start; the
// loader installs the engine-backed one while waking; tests install a seeded or scripted
// one (ScopedRandomizer restores the previous one). Main thread.

#include <cstdint>
#include <memory>

#include "core/math/IRandomizer.h"

namespace Hexling::Core::Math {

class VuRandomizer {
public:
    static std::shared_ptr<IRandomizer> activeRandomizer();             // the active randomizer
    static void SetActiveRandomizer(std::shared_ptr<IRandomizer> next); // replaces it (null restores a system one)
    static void Seed(std::uint64_t seed);                               // a fresh seeded system randomizer becomes active

    static std::int32_t Next() { return Active().Next(); }
    static std::int64_t NextLong() { return Active().NextLong(); }
    static double NextDouble() { return Active().NextDouble(); }
    static double Range(double min, double max) { return Active().Range(min, max); }
    static float Range(float min, float max) { return Active().Range(min, max); }
    static std::int32_t Range(std::int32_t min, std::int32_t max) { return Active().Range(min, max); }

private:
    static IRandomizer& Active();
};

// Installs a randomizer for a scope and puts the previous one back when destroyed.
class ScopedRandomizer {
public:
    explicit ScopedRandomizer(std::shared_ptr<IRandomizer> randomizer);
    ~ScopedRandomizer();
    ScopedRandomizer(const ScopedRandomizer&) = delete;
    ScopedRandomizer& operator=(const ScopedRandomizer&) = delete;

private:
    std::shared_ptr<IRandomizer> m_previous;
};

}  // namespace Hexling::Core::Math
