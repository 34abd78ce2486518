#pragma once
// The randomizers: the seeded system generator, the base for derived randomizers, the
// cryptographically strong one, and the scripted fixed and cycled ones for tests and tools.
// The engine-backed one lives in core/VuUnityRandomizer.h.

#include <cstdint>
#include <vector>

#include "core/math/IRandomizer.h"
#include "core/math/MersenneTwister64.h"

namespace Hexling::Core::Math {

// A general-purpose generator (64-bit Mersenne twister, the numbers of `std::mt19937_64`, which
// the C++ standard fixes, so a seed replays on every platform), seeded from the clock unless a
// seed is given. `DrawRange` is the integer range without the virtual call, for a hot loop that
// knows it holds exactly this class (a derived class may override `Range`).
class VuSystemRandomizer : public IRandomizer {
public:
    VuSystemRandomizer();                                   // seeded from the clock
    explicit VuSystemRandomizer(std::uint64_t seed);        // seeded: the same seed replays the same draws

    std::int32_t Next() override;                           // uniform in [-2147483648, 2147483647)
    std::int64_t NextLong() override;                       // first draw the high half, second the low half
    double NextDouble() override;                           // [0, 1)
    double Range(double min, double max) override;          // (max - min) * d + min
    float Range(float min, float max) override;             // the same in single precision
    std::int32_t Range(std::int32_t min, std::int32_t max) override;  // d * (max - min) + min, truncated toward zero
    std::int32_t DrawRange(std::int32_t min, std::int32_t max) {      // what Range(int, int) of this class draws
        return RangeOf(systemRNG(), min, max);
    }
    // What DrawRange answers when the generator's next number is `number` (for a loop that walks
    // the numbers itself, see Numbers).
    static std::int32_t RangeOf(std::uint64_t number, std::int32_t min, std::int32_t max) {
        // 53 bits: the signed conversion gives the same value and is the cheaper one.
        const double d = static_cast<double>(static_cast<std::int64_t>(number >> 11)) * 0x1.0p-53;
        return static_cast<std::int32_t>(d * (static_cast<double>(max) - static_cast<double>(min)) + static_cast<double>(min));
    }
    bool DrawTwoOfOneToThree() { return IsTwoOfOneToThree(systemRNG()); }  // Range(1, 3) == 2, without the doubles
    // The generator's numbers for a hot loop that draws several in a row: Next, Range and the rest
    // must not be called while the run is open (it keeps the generator's position until it ends).
    MersenneTwister64::Run Numbers() { return MersenneTwister64::Run(systemRNG); }
    // Whether the number gives 2 in Range(1, 3): the upper half of the 53 bits, except the very
    // top value, whose 2 * d + 1 rounds up to 3.
    static bool IsTwoOfOneToThree(std::uint64_t number) {
        // number >> 11 in [2^52, 2^53 - 1), that is number in [2^63, 2^64 - 2048): the top bit set
        // both in the number and in the number plus 2048 (which wraps to below 2048 from the top
        // value's 2048 numbers). No 64-bit constant to load.
        return static_cast<std::int64_t>(number & (number + 2048u)) < 0;
    }

private:
    MersenneTwister64 systemRNG;
};

// Base of randomizers that supply only Next(); everything else derives from it.
class RandomizerBase : public IRandomizer {
public:
    std::int32_t Next() override = 0;
    std::int64_t NextLong() override;                       // first Next() the low half, second the high half
    double NextDouble() override;                           // Next() as unsigned / 4294967295.0: [0, 1]
    double Range(double min, double max) override;          // (max - min) * NextDouble() + min
    float Range(float min, float max) override;             // the double range, narrowed
    std::int32_t Range(std::int32_t min, std::int32_t max) override;  // min + unsigned Next() mod (max - min); min when max <= min
};

// Draws from the platform's cryptographically strong source (OpenSSL), shared by all instances.
class VuCryptoRandomizer : public RandomizerBase {
public:
    std::int32_t Next() override;                           // 4 fresh bytes, little-endian
};

// Returns its fixed values: every range maps valueDouble into [min, max] (initially max).
class VuFixedResultRandomizer : public IRandomizer {
public:
    std::int32_t valueInt = 1;
    std::int64_t valueLong = 1;
    double valueDouble = 1.0;

    std::int32_t Next() override { return valueInt; }
    std::int64_t NextLong() override { return valueLong; }
    double NextDouble() override { return valueDouble; }
    double Range(double min, double max) override;
    float Range(float min, float max) override;
    std::int32_t Range(std::int32_t min, std::int32_t max) override;
};

// Cycles through scripted lists; each call advances its position first, then reads, so a
// fresh randomizer with 10, 20, 30 returns 20, 30, 10, 20, ... An empty list throws
// std::out_of_range. Replacing a list does not reset its position.
class VuCycledResultRandomizer : public IRandomizer {
public:
    std::vector<std::int32_t> valueInt{1};
    std::vector<std::int64_t> valueLong{1};
    std::vector<double> valueDouble{1.0};

    std::int32_t Next() override;
    std::int64_t NextLong() override;
    double NextDouble() override;
    double Range(double min, double max) override;
    float Range(float min, float max) override;
    std::int32_t Range(std::int32_t min, std::int32_t max) override;

private:
    std::size_t indexInt = 0;
    std::size_t indexLong = 0;
    std::size_t indexDouble = 0;
};

}  // namespace Hexling::Core::Math
