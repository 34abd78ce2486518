#pragma once
// MersenneTwister64: the 64-bit Mersenne twister (the generator `std::mt19937_64` names, with
// the same seeding, so a seed gives the same numbers), written out so a draw can be inlined into
// a hot loop and each state word is renewed only when it is drawn: a generator that draws less
// than a full state's worth (312 numbers) between seeding and discarding never pays for the rest.
//
// Renewing word i on demand gives exactly the words of a full pass: word i reads words i and
// i + 1 of the last pass and word i + 156 (mod 312), which is of the last pass for i < 156 and
// already renewed for i >= 156, as in the pass done all at once. Not thread-safe (one per owner).

#include <array>
#include <cstdint>

namespace Hexling::Core::Math {

class MersenneTwister64 {
public:
    static constexpr std::size_t kWords = 312;

    explicit MersenneTwister64(std::uint64_t seed) {
        std::uint64_t word = seed;
        m_x[0] = word;
#pragma GCC unroll 4
        for (std::size_t i = 1; i < kWords; ++i) {
            word = 6364136223846793005ULL * (word ^ (word >> 62)) + i;
            m_x[i] = word;
        }
    }

    // The next 64-bit number.
    std::uint64_t operator()() {
        if (m_next == kWords) m_next = 0;
        const std::size_t i = m_next++;
        const std::uint64_t following = m_x[i + 1 == kWords ? 0 : i + 1];
        const std::uint64_t y = (m_x[i] & kUpper) | (following & kLower);
        std::uint64_t z = m_x[i < kWords - kShift ? i + kShift : i + kShift - kWords] ^ (y >> 1) ^
                          ((following & 1u) ? kMatrix : 0u);
        m_x[i] = z;
        z ^= (z >> 29) & 0x5555555555555555ULL;
        z ^= (z << 17) & 0x71D67FFFEDA60000ULL;
        z ^= (z << 37) & 0xFFF7EEE000000000ULL;
        z ^= z >> 43;
        return z;
    }

private:
    static constexpr std::size_t kShift = 156;
    static constexpr std::uint64_t kMatrix = 0xB5026F5AA96619E9ULL;
    static constexpr std::uint64_t kUpper = ~0ULL << 31;
    static constexpr std::uint64_t kLower = (1ULL << 31) - 1;

    std::array<std::uint64_t, kWords> m_x{};
    std::size_t m_next = kWords;
};

}  // namespace Hexling::Core::Math
