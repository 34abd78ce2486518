#pragma once
// Call stacks of a benchmark's counted allocations, to find where they come from:
// ZEPH_BENCH_ALLOCATION_TRACES=N prints the stacks of the first N allocations made while a
// TraceScope is open to the standard error. Include after CountingAllocator.h (its hook).
#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "bench/support/CountingAllocator.h"

namespace BenchSupport {

// The hook runs inside operator new: nothing here allocates.
inline int g_tracesLeft = 0;
inline bool g_inTrace = false;

inline void TraceAllocation(std::size_t size) {
    if (g_tracesLeft <= 0 || g_inTrace) return;
    g_inTrace = true;
    --g_tracesLeft;
    void* frames[40];
    const int depth = ::backtrace(frames, 40);
    char line[64];
    const int length = std::snprintf(line, sizeof line, "--- allocation of %zu bytes\n", size);
    if (length > 0) (void)!::write(STDERR_FILENO, line, static_cast<std::size_t>(length));
    ::backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    g_inTrace = false;
}

// Traces the allocations of its lifetime, when the variable asks for them; the N counts over
// every scope of the program.
struct TraceScope {
    TraceScope() {
        static const bool wanted = [] {
            const char* n = std::getenv("ZEPH_BENCH_ALLOCATION_TRACES");
            if (n == nullptr) return false;
            g_tracesLeft = std::atoi(n);
            void* warm[1];
            ::backtrace(warm, 1);   // the unwinder loads before the first traced allocation
            return true;
        }();
        if (wanted) g_onAllocation = &TraceAllocation;
    }
    ~TraceScope() { g_onAllocation = nullptr; }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;
};
using AllocationTraces = TraceScope;   // the name the idle-frame benchmarks use

} // namespace BenchSupport
