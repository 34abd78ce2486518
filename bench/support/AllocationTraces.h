#pragma once

// ZEPH_BENCH_ALLOCATION_TRACES=N prints the call stacks of the first N allocations counted while
// an AllocationTraces lives to the standard error, to find where a benchmark's allocations come
// from. Include after CountingAllocator.h, from the same one file of a program.

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "bench/support/CountingAllocator.h"

namespace BenchSupport {

namespace TraceDetail {
inline int g_tracesLeft = 0;
inline bool g_inTrace = false;

// Runs inside operator new: allocates nothing.
inline void TraceAllocation(std::size_t size) {
    if (g_tracesLeft <= 0 || g_inTrace) return;
    g_inTrace = true;
    --g_tracesLeft;
    void* frames[24];
    const int depth = ::backtrace(frames, 24);
    char line[64];
    const int length = std::snprintf(line, sizeof line, "--- allocation of %zu bytes\n", size);
    if (length > 0) (void)!::write(STDERR_FILENO, line, static_cast<std::size_t>(length));
    ::backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    g_inTrace = false;
}
} // namespace TraceDetail

struct AllocationTraces {
    AllocationTraces() {
        if (const char* n = std::getenv("ZEPH_BENCH_ALLOCATION_TRACES")) {
            TraceDetail::g_tracesLeft = std::atoi(n);
            void* warm[1];
            ::backtrace(warm, 1);   // the unwinder loads before the first counted allocation
            g_onAllocation = &TraceDetail::TraceAllocation;
        }
    }
    ~AllocationTraces() { g_onAllocation = nullptr; }
    AllocationTraces(const AllocationTraces&) = delete;
    AllocationTraces& operator=(const AllocationTraces&) = delete;
};

} // namespace BenchSupport
