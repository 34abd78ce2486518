#pragma once

// Counts every global heap allocation of a benchmark program, so a benchmark can report
// allocations per frame, battle or call beside its time. The replaced operators are
// defined here, not declared: include this header from exactly one file of a program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace BenchSupport {
inline std::atomic<std::size_t> g_allocations{0};   // global allocations so far
// Called for each allocation while set (main thread's choice; it must not allocate): a
// benchmark that looks for where its allocations come from sets it around the frames it counts.
inline void (*g_onAllocation)(std::size_t size) = nullptr;
} // namespace BenchSupport

// The replacements pair malloc with free by design; GCC misreads the pairing when they inline.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    BenchSupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (auto* hook = BenchSupport::g_onAllocation) hook(size);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
