#pragma once
// MersenneTwister64: the 64-bit Mersenne twister (the generator `std::mt19937_64` names, with
// the same seeding, so a seed gives the same numbers), written out so a draw is inlined into a
// hot loop as one load from a row of numbers made ahead.
//
// The state words are renewed a block at a time (`kBlock` words) and tempered in the same pass
// into the row `m_out`, with explicit vectors: two words per instruction (SSE2, which every
// x86-64 has) or four (AVX2, chosen at run time when the processor has it). A generator that
// draws less than a full state's worth (312 numbers) between seeding and discarding renews
// only the blocks it reaches.
//
// Renewing a block gives exactly the words of a full pass done at once: word i reads words i and
// i + 1 of the last pass and word i + 156 (mod 312), which is of the last pass for i < 156 and
// already renewed for i >= 156. So no word of a block reads another word of the same block (a
// block is at most 156 words) and a block's words are renewed side by side. Word 311 reads the
// renewed word 0, which is kept once more at 312 so that read needs no wrap.
//
// A `Run` draws with its position in a local (a register through a hot loop) and gives it back
// when it ends; nothing else may draw from the generator while a run is open.
// Not thread-safe (one per owner).

#include <cstddef>
#include <cstdint>

namespace Hexling::Core::Math {

class MersenneTwister64 {
public:
    static constexpr std::size_t kWords = 312;
    static constexpr std::size_t kBlock = 52;  // words renewed at a time (a multiple of 4, at most 156, dividing 312)

    explicit MersenneTwister64(std::uint64_t seed) { Seed(seed); }
    // A copy takes the state and only the numbers already made (the rest of the row is unset).
    MersenneTwister64(const MersenneTwister64& other) { CopyFrom(other); }
    MersenneTwister64& operator=(const MersenneTwister64& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }

    // Whether blocks are renewed four words at a time and the state seeded with BMI2 where the
    // processor can (the default), or two words at a time and seeded without; the same numbers
    // either way. The last choice is answered. For tests: not to be changed while another thread draws.
    static bool UseWideVectors(bool wide);
    // Whether the wide paths are chosen and the processor has AVX2, BMI1, BMI2 and POPCNT: a
    // consumer of the made numbers with a path of its own for them takes it when this answers true.
    static bool WideVectors();

    // The next 64-bit number.
    std::uint64_t operator()() {
        if (m_next == m_ready) Refill();
        return m_out[m_next++];
    }

    class Run {
    public:
        explicit Run(MersenneTwister64& twister) : m_twister(twister), m_next(twister.m_next) {}
        ~Run() { m_twister.m_next = m_next; }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        std::uint64_t operator()() {  // the generator's next number
            if (m_next == m_twister.m_ready) {
                m_twister.m_next = m_next;
                m_twister.Refill();
                m_next = m_twister.m_next;
            }
            return m_twister.m_out[m_next++];
        }
        // Whether the next `count` numbers all come from the running pass, so that `InPass` may
        // draw them; when they do, they are made here (the blocks they reach renewed).
        bool Holds(std::size_t count) {
            if (m_next == kWords) m_next = m_twister.m_ready = 0;  // the pass is used up: the next one
            const std::size_t end = m_next + count;
            if (end > kWords) return false;
            while (m_twister.m_ready < end) m_twister.RenewBlock();
            return true;
        }
        std::uint64_t InPass() { return m_twister.m_out[m_next++]; }  // the next number, known to be made
        // The made numbers from the run's place on (after Holds(count) answered true), for a loop
        // that walks them with a pointer of its own; Took then moves the run past those it drew.
        const std::uint64_t* Row() const { return m_twister.m_out + m_next; }
        void Took(std::size_t count) { m_next += count; }

    private:
        MersenneTwister64& m_twister;
        std::size_t m_next;
    };

private:
    // The next block renewed and tempered, a new pass begun when the last one is used up
    // (out of line: once per block).
    void Refill();
    void RenewBlock();  // the block from m_ready (< kWords)
    void CopyFrom(const MersenneTwister64& other);
    // The state from the seed: each word from the one before (out of line: with BMI2 where the
    // processor has it, a word's shift needs no copy of it).
    void Seed(std::uint64_t seed);

    // The vector code loads and stores through memcpy, so no alignment is needed; 16 bytes (what
    // operator new gives anyway) keeps a generator made on the heap off the over-aligned
    // allocation, which costs several times a plain one (a randomizer is made per battle).
    alignas(16) std::uint64_t m_x[kWords + 4];  // the state, word 0's renewed copy at 312; the rest pads a vector read
    alignas(16) std::uint64_t m_out[kWords];    // the tempered numbers of the running pass, up to m_ready
    std::size_t m_next = 0;                      // the next number's place in m_out
    std::size_t m_ready = 0;                     // the numbers of the running pass made so far
};

}  // namespace Hexling::Core::Math
