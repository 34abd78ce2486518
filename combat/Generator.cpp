/*
 * Recycles coroutine frame memory through per-thread free lists, one for each 64-byte size class,
 * so a freed block serves the next request of its class on that thread. Larger blocks go straight
 * to the global heap.
 */
#include "combat/Generator.h"

#include <array>
#include <new>
#include <vector>

namespace Zeph {
namespace {

constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClassCount = 64;  // blocks up to 4 KiB are pooled

struct FramePoolState {
    std::array<std::vector<void*>, kClassCount> freeLists;
    std::size_t live = 0;
    ~FramePoolState() {
        for (auto& list : freeLists)
            for (void* block : list) ::operator delete(block);
    }
};

FramePoolState& State() {
    thread_local FramePoolState state;
    return state;
}

// Rounds up: 64 bytes give class 1, 65 give class 2, whose blocks hold 128.
std::size_t ClassOf(std::size_t size) { return (size + kClassSize - 1) / kClassSize; }

}  // namespace

void* CoroutineFramePool::Allocate(std::size_t size) {
    auto& state = State();
    ++state.live;
    const std::size_t cls = ClassOf(size);
    if (cls >= kClassCount) return ::operator new(size);
    auto& list = state.freeLists[cls];
    if (!list.empty()) {
        void* block = list.back();
        list.pop_back();
        return block;
    }
    return ::operator new(cls * kClassSize);
}

// The size must be the one passed to Allocate, because it alone picks the list the block joins.
void CoroutineFramePool::Free(void* block, std::size_t size) {
    auto& state = State();
    --state.live;
    const std::size_t cls = ClassOf(size);
    if (cls >= kClassCount) {
        ::operator delete(block);
        return;
    }
    state.freeLists[cls].push_back(block);
}

std::size_t CoroutineFramePool::liveFrames() { return State().live; }

}  // namespace Zeph
