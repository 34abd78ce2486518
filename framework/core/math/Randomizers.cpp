/*
 * Turns raw random numbers or scripted values into integers, fractions and ranges. The seeded
 * generator scales its own 64-bit draws, while the derived methods of the base class all go back
 * to a virtual Next(), so the OpenSSL source has to supply only four bytes. The scripted classes
 * scale a stored fraction instead. How many draws a method takes, and in which order, is part of
 * its result: changing either changes what a given seed replays.
 */
#include "core/math/Randomizers.h"

#include <openssl/rand.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace Hexling::Core::Math {


// ---- VuSystemRandomizer ----

VuSystemRandomizer::VuSystemRandomizer()
    : systemRNG(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

VuSystemRandomizer::VuSystemRandomizer(std::uint64_t seed) : systemRNG(seed) {}

std::int32_t VuSystemRandomizer::Next() {
    for (;;) {
        // The high 32 bits are shifted down by 2^31, so 0 gives -2147483648 and 0xFFFFFFFE gives
        // 2147483646. The all-ones value is drawn again, which keeps 2147483647 out of the results
        // and means one call can consume more than one number.
        const auto u = static_cast<std::uint32_t>(systemRNG() >> 32);
        if (u != 0xFFFFFFFFu) return static_cast<std::int32_t>(static_cast<std::int64_t>(u) - 2147483648LL);
    }
}

std::int64_t VuSystemRandomizer::NextLong() {
    // The halves are drawn in separate statements because C++ leaves the order of two calls within
    // one expression open, and a seed has to replay the same value.
    const auto high = static_cast<std::uint32_t>(Next());
    const auto low = static_cast<std::uint32_t>(Next());
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

// 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and 1 is never reached.
double VuSystemRandomizer::NextDouble() { return static_cast<double>(systemRNG() >> 11) * 0x1.0p-53; }

double VuSystemRandomizer::Range(double min, double max) { return (max - min) * NextDouble() + min; }

float VuSystemRandomizer::Range(float min, float max) {
    return (max - min) * static_cast<float>(NextDouble()) + min;
}

std::int32_t VuSystemRandomizer::Range(std::int32_t min, std::int32_t max) { return DrawRange(min, max); }

// ---- RandomizerBase ----

std::int64_t RandomizerBase::NextLong() {
    // The low half comes first here, the reverse of VuSystemRandomizer; swapping them would change
    // replayed values.
    const auto low = static_cast<std::uint32_t>(Next());
    const auto high = static_cast<std::uint32_t>(Next());
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

// Read as unsigned, Next() == -1 is 4294967295 and gives exactly 1, so the double range can return
// max.
double RandomizerBase::NextDouble() { return static_cast<double>(static_cast<std::uint32_t>(Next())) / 4294967295.0; }

double RandomizerBase::Range(double min, double max) { return (max - min) * NextDouble() + min; }

float RandomizerBase::Range(float min, float max) {
    return static_cast<float>(Range(static_cast<double>(min), static_cast<double>(max)));
}

std::int32_t RandomizerBase::Range(std::int32_t min, std::int32_t max) {
    if (max <= min) return min;  // an empty or reversed range has nothing to draw from
    // Unsigned subtraction holds even the widest span, 4294967295, where a signed one would
    // overflow. With min -5 and max 5 the span is 10; Next() == -1 gives offset 4294967295 % 10 =
    // 5, hence 0.
    const std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
    const std::uint32_t offset = static_cast<std::uint32_t>(Next()) % span;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + offset);
}

// ---- VuCryptoRandomizer ----

std::int32_t VuCryptoRandomizer::Next() {
    unsigned char bytes[4];
    if (RAND_bytes(bytes, 4) != 1) {
        static std::random_device fallback;  // the OS source, should OpenSSL's ever fail
        const std::uint32_t v = fallback();
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(v >> (8 * i));
    }
    // Each byte is widened before its shift, so the result does not depend on the machine's byte
    // order: bytes 1, 2, 0, 0 give 513.
    const std::uint32_t v = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                            (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<std::int32_t>(v);
}

// ---- VuFixedResultRandomizer ----

double VuFixedResultRandomizer::Range(double min, double max) { return (max - min) * valueDouble + min; }

float VuFixedResultRandomizer::Range(float min, float max) {
    return (max - min) * static_cast<float>(valueDouble) + min;
}

namespace {
// The scripted randomizers' integer range is an index range like every other randomizer's: a
// scripted fraction maps into [min, max), not [min, max] as their real ranges do: a fraction
// of 1 (or more) gives max - 1, never max; an empty range gives min.
std::int32_t ScriptedIndex(double fraction, std::int32_t min, std::int32_t max) {
    if (max <= min) return min;
    const double span = static_cast<double>(max) - static_cast<double>(min);
    // For [0, 10), 0.5 gives 5, 1.0 gives 10 clamped to 9, and -0.2 gives 0. NaN and infinities
    // are replaced by 0 first, since clamp would let NaN through to the integer conversion, which
    // is undefined for it.
    const double offset = std::isfinite(fraction) ? std::clamp(std::floor(fraction * span), 0.0, span - 1.0) : 0.0;
    return static_cast<std::int32_t>(static_cast<double>(min) + offset);
}
}  // namespace

std::int32_t VuFixedResultRandomizer::Range(std::int32_t min, std::int32_t max) { return ScriptedIndex(valueDouble, min, max); }

// ---- VuCycledResultRandomizer ----

namespace {
template <class T>
T Advance(const std::vector<T>& values, std::size_t& index) {
    if (values.empty()) throw std::out_of_range("VuCycledResultRandomizer: empty value list");
    // The modulo also pulls a stale position back into a list that has been replaced by a shorter
    // one: position 2 with two values left becomes 3 % 2 = 1.
    index = (index + 1) % values.size();
    return values[index];
}
}  // namespace

std::int32_t VuCycledResultRandomizer::Next() { return Advance(valueInt, indexInt); }
std::int64_t VuCycledResultRandomizer::NextLong() { return Advance(valueLong, indexLong); }
double VuCycledResultRandomizer::NextDouble() { return Advance(valueDouble, indexDouble); }

// The ranges and NextDouble share one position, so each call to any of them moves the script on
// for the others.
double VuCycledResultRandomizer::Range(double min, double max) {
    return (max - min) * Advance(valueDouble, indexDouble) + min;
}

float VuCycledResultRandomizer::Range(float min, float max) {
    return (max - min) * static_cast<float>(Advance(valueDouble, indexDouble)) + min;
}

std::int32_t VuCycledResultRandomizer::Range(std::int32_t min, std::int32_t max) {
    // The integer range is scripted through valueDouble, not valueInt, and uses up an entry even
    // when the range is empty.
    return ScriptedIndex(Advance(valueDouble, indexDouble), min, max);
}

}  // namespace Hexling::Core::Math
