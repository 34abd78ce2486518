#include "core/math/MersenneTwister64.h"

#include <cstring>

namespace Hexling::Core::Math {

namespace {

constexpr std::size_t kHalf = MersenneTwister64::kWords / 2;
constexpr std::uint64_t kMatrix = 0xB5026F5AA96619E9ULL;
constexpr std::uint64_t kUpper = ~0ULL << 31;
constexpr std::uint64_t kLower = (1ULL << 31) - 1;

static_assert(MersenneTwister64::kBlock % 4 == 0 && MersenneTwister64::kBlock <= kHalf &&
                  MersenneTwister64::kWords % MersenneTwister64::kBlock == 0,
              "a block is whole vectors, reads no word of its own, and the pass is whole blocks");

typedef std::uint64_t Lanes2 __attribute__((vector_size(16)));
typedef std::uint64_t Lanes4 __attribute__((vector_size(32)));

// Words [from, to) renewed and tempered, `sizeof(V) / 8` at a time. `far` is the offset of the
// word each one reads besides its own and the next: + 156 in the first half, - 156 in the second.
// Inlined into each instruction set's routine (no vector crosses a call).
template <class V>
[[gnu::always_inline]] inline void RenewWords(std::uint64_t* x, std::uint64_t* out, std::size_t from, std::size_t to,
                                              std::ptrdiff_t far) {
    constexpr std::size_t kLanes = sizeof(V) / sizeof(std::uint64_t);
    for (std::size_t i = from; i < to; i += kLanes) {
        V own, next, other;
        std::memcpy(&own, x + i, sizeof(V));
        std::memcpy(&next, x + i + 1, sizeof(V));
        std::memcpy(&other, x + static_cast<std::ptrdiff_t>(i) + far, sizeof(V));
        const V y = (own & kUpper) | (next & kLower);
        V z = other ^ (y >> 1) ^ (-(next & 1) & kMatrix);
        std::memcpy(x + i, &z, sizeof(V));
        z ^= (z >> 29) & 0x5555555555555555ULL;
        z ^= (z << 17) & 0x71D67FFFEDA60000ULL;
        z ^= (z << 37) & 0xFFF7EEE000000000ULL;
        z ^= z >> 43;
        std::memcpy(out + i, &z, sizeof(V));
    }
}

template <class V>
[[gnu::always_inline]] inline void RenewRange(std::uint64_t* x, std::uint64_t* out, std::size_t from, std::size_t to) {
    const std::size_t split = from < kHalf && to > kHalf ? kHalf : (to <= kHalf ? to : from);
    RenewWords<V>(x, out, from, split, static_cast<std::ptrdiff_t>(kHalf));
    RenewWords<V>(x, out, split, to, -static_cast<std::ptrdiff_t>(kHalf));
    if (from == 0) x[MersenneTwister64::kWords] = x[0];  // read by word 311
}

// The seeding's chain, each word from the one before, unrolled by a divisor of the words made
// (word 312, the renewed word 0's copy, is made too and zeroed after). Inlined into each
// instruction set's routine. kCountInRegister: the shift's count is held in a register the
// compiler cannot see through, so that BMI2's shift by a register (into another register) is
// chosen and the word needs no copy before its shift.
template <bool kCountInRegister>
[[gnu::always_inline]] inline void SeedWords(std::uint64_t* x, std::uint64_t seed) {
    unsigned shift = 62;
    if constexpr (kCountInRegister) asm("" : "+r"(shift));
    constexpr std::size_t kRun = 24;  // words a step of the loop makes (a divisor of 312)
    static_assert(MersenneTwister64::kWords % kRun == 0, "whole steps");
    std::uint64_t word = seed;
    x[0] = word;
    for (std::size_t i = 1; i <= MersenneTwister64::kWords; i += kRun) {
        std::uint64_t* const run = x + i;
#pragma GCC unroll 24
        for (std::size_t k = 0; k < kRun; ++k) {
            word = 6364136223846793005ULL * (word ^ (word >> shift)) + (i + k);
            run[k] = word;
        }
    }
    x[MersenneTwister64::kWords] = 0;  // written before it is read, zeroed so a copy reads no unset word
}

void SeedPlain(std::uint64_t* x, std::uint64_t seed) { SeedWords<false>(x, seed); }

void RenewSse2(std::uint64_t* x, std::uint64_t* out, std::size_t from, std::size_t to) {
    RenewRange<Lanes2>(x, out, from, to);
}

#if defined(__x86_64__) || defined(__i386__)
#define ZEPH_TWISTER_AVX2 1
__attribute__((target("avx2"))) void RenewAvx2(std::uint64_t* x, std::uint64_t* out, std::size_t from, std::size_t to) {
    RenewRange<Lanes4>(x, out, from, to);
}

bool HasAvx2() {
    __builtin_cpu_init();  // may run before the constructors that would otherwise make it ready
    return __builtin_cpu_supports("avx2");
}
const bool kHasAvx2 = HasAvx2();
bool g_avx2 = kHasAvx2;

__attribute__((target("bmi2"))) void SeedBmi2(std::uint64_t* x, std::uint64_t seed) { SeedWords<true>(x, seed); }

bool HasBmi2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("bmi2");
}
const bool kHasBmi2 = HasBmi2();
bool g_bmi2 = kHasBmi2;  // false until this file's constructors ran: the plain seeding then

bool HasBitOps() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
}
const bool kHasBitOps = HasBitOps();
#endif

}  // namespace

void MersenneTwister64::Seed(std::uint64_t seed) {
#ifdef ZEPH_TWISTER_AVX2
    if (g_bmi2) {
        SeedBmi2(m_x, seed);
        return;
    }
#endif
    SeedPlain(m_x, seed);
}

void MersenneTwister64::Refill() {
    if (m_ready == kWords) m_next = m_ready = 0;  // the pass is used up: the next one
    RenewBlock();
}

void MersenneTwister64::RenewBlock() {
    const std::size_t from = m_ready;
    m_ready = from + kBlock;
#ifdef ZEPH_TWISTER_AVX2
    if (g_avx2) {
        RenewAvx2(m_x, m_out, from, from + kBlock);
        return;
    }
#endif
    RenewSse2(m_x, m_out, from, from + kBlock);
}

bool MersenneTwister64::UseWideVectors(bool wide) {
#ifdef ZEPH_TWISTER_AVX2
    const bool before = g_avx2;
    g_avx2 = wide && kHasAvx2;
    g_bmi2 = wide && kHasBmi2;
    return before;
#else
    (void)wide;
    return false;
#endif
}

bool MersenneTwister64::WideVectors() {
#ifdef ZEPH_TWISTER_AVX2
    return g_avx2 && g_bmi2 && kHasBitOps;
#else
    return false;
#endif
}

void MersenneTwister64::CopyFrom(const MersenneTwister64& other) {
    std::memcpy(m_x, other.m_x, (kWords + 1) * sizeof(std::uint64_t));
    std::memcpy(m_out, other.m_out, other.m_ready * sizeof(std::uint64_t));
    m_next = other.m_next;
    m_ready = other.m_ready;
}

}  // namespace Hexling::Core::Math
