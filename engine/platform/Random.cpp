/*
 * Draws integers and floats from one process-wide xorshift generator guarded by one mutex. All
 * draws advance the same state, so a replay after InitState needs the same calls in the same
 * order, integer and float alike.
 */
#include "engine/platform/Random.h"

#include <chrono>
#include <mutex>

namespace Engine {

namespace {

struct Xorshift128 {
    std::uint32_t x = 0, y = 0, z = 0, w = 0;

    void Seed(std::uint32_t seed) {
        // The usual 32-bit linear step spreads one seed over the four words.
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
        // Next only shifts and xors, so an all-zero state would return zero for ever.
        if ((x | y | z | w) == 0) w = 1;
    }
    std::uint32_t Next() {
        const std::uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

Xorshift128& Generator() {
    static Xorshift128 generator = [] {
        Xorshift128 g;
        g.Seed(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
        return g;
    }();
    return generator;
}

} // namespace

void Random::InitState(std::uint32_t seed) {
    std::lock_guard lock(Mutex());
    Generator().Seed(seed);
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the full int range spans 4294967295, more than an int32 holds.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Unbiased: reject the few draws of the incomplete last block.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::lock_guard lock(Mutex());
    for (;;) {
        // With a span of 10 the limit is 4294967290, so the six highest draws are redrawn. One
        // call may therefore advance the generator more than once.
        const std::uint64_t draw = Generator().Next();
        if (draw < limit) return static_cast<std::int32_t>(minInclusive + static_cast<std::int64_t>(draw % span));
    }
}

float Random::value() {
    std::lock_guard lock(Mutex());
    // The top 23 bits reach at most 8388607, so the quotient can be exactly 1.
    return static_cast<float>(Generator().Next() >> 9) / 8388607.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    // The lock is taken inside value(). Holding it here as well would lock a non-recursive mutex
    // twice.
    const float t = value();
    const float r = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding in the sum above can miss the upper bound, so the bound itself is returned at the
    // top end.
    return t >= 1.0f ? maxInclusive : r;
}

} // namespace Engine
