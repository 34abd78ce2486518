#pragma once
// MersenneTwister64: the 64-bit Mersenne twister (the generator `std::mt19937_64` names, with
// the same seeding, so a seed gives the same numbers), written out so a draw can be inlined into
// a hot loop and each state word is renewed only when it is drawn: a generator that draws less
// than a full state's worth (312 numbers) between seeding and discarding never pays for the rest.
//
// Renewing word i on demand gives exactly the words of a full pass: word i reads words i and
// i + 1 of the last pass and word i + 156 (mod 312), which is of the last pass for i < 156 and
// already renewed for i >= 156, as in the pass done all at once. Each renewed word is kept twice,
// at i and at i + 312, so those three reads are at i, i + 1 and i + 156 with no wrap: the copy at
// 312 is word 0 of the running pass (read by word 311), the copies from 312 to 467 its words 0
// to 155 (read by words 156 to 311). The copies are written before they are first read, so the
// seeding fills the first 312 words only.
//
// A `Run` draws with its position in a local (a register through a hot loop) and gives it back
// when it ends; nothing else may draw from the generator while a run is open.
// Not thread-safe (one per owner).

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
    std::uint64_t operator()() { return Draw(m_next); }

    class Run {
    public:
        // A position at the end of the state is the start of the next pass (the next draw renews word 0).
        explicit Run(MersenneTwister64& twister)
            : m_twister(twister), m_next(twister.m_next == kWords ? 0 : twister.m_next) {}
        ~Run() { m_twister.m_next = m_next; }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        std::uint64_t operator()() { return m_twister.Draw(m_next); }  // the generator's next number
        // Whether the next `count` numbers all come from the running pass, so that `InPass` may draw them.
        bool Holds(std::size_t count) const { return m_next + count <= kWords; }
        std::uint64_t InPass() { return m_twister.Renew(m_next++); }  // the next number, known to be in the pass

    private:
        MersenneTwister64& m_twister;
        std::size_t m_next;
    };

private:
    static constexpr std::size_t kShift = 156;
    static constexpr std::uint64_t kMatrix = 0xB5026F5AA96619E9ULL;
    static constexpr std::uint64_t kUpper = ~0ULL << 31;
    static constexpr std::uint64_t kLower = (1ULL << 31) - 1;

    std::uint64_t Draw(std::size_t& next) {
        if (next == kWords) next = 0;
        return Renew(next++);
    }
    std::uint64_t Renew(std::size_t i) {  // word i renewed and tempered
        std::uint64_t* const x = m_x.data() + i;  // the word renewed, its neighbours at fixed offsets
        const std::uint64_t following = x[1];
        const std::uint64_t y = (x[0] & kUpper) | (following & kLower);
        std::uint64_t z = x[kShift] ^ (y >> 1) ^ ((following & 1u) ? kMatrix : 0u);
        x[0] = z;
        x[kWords] = z;
        z ^= (z >> 29) & 0x5555555555555555ULL;
        z ^= (z << 17) & 0x71D67FFFEDA60000ULL;
        z ^= (z << 37) & 0xFFF7EEE000000000ULL;
        z ^= z >> 43;
        return z;
    }

    // Not zeroed: the seeding writes the first 312 words, every draw the copy it reads later.
    std::array<std::uint64_t, 2 * kWords> m_x;
    std::size_t m_next = kWords;
};

}  // namespace Hexling::Core::Math
