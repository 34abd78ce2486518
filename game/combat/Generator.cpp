#include "combat/Generator.h"

#include <array>
#include <new>

namespace Zeph {
namespace {

constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClassCount = 128;  // blocks up to 8 KiB are pooled (the team-skill stream is big)

// A free frame holds the next free frame of its class in its first bytes, so giving one back
// or taking one is two pointer moves.
struct FramePoolState {
    std::array<void*, kClassCount> freeLists{};
    std::size_t live = 0;
    ~FramePoolState() {
        for (void* block : freeLists)
            while (block) {
                void* next = *static_cast<void**>(block);
                ::operator delete(block);
                block = next;
            }
    }
};

FramePoolState& State() {
    thread_local FramePoolState state;
    return state;
}

// At least class 1, so every block is wide enough to hold the free-list link.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 1 : (size + kClassSize - 1) / kClassSize; }

}  // namespace

void* CoroutineFramePool::Allocate(std::size_t size) {
    auto& state = State();
    ++state.live;
    const std::size_t cls = ClassOf(size);
    if (cls >= kClassCount) return ::operator new(size);
    void*& head = state.freeLists[cls];
    if (void* block = head) {
        head = *static_cast<void**>(block);
        return block;
    }
    return ::operator new(cls * kClassSize);
}

void CoroutineFramePool::Free(void* block, std::size_t size) {
    auto& state = State();
    --state.live;
    const std::size_t cls = ClassOf(size);
    if (cls >= kClassCount) {
        ::operator delete(block);
        return;
    }
    void*& head = state.freeLists[cls];
    *static_cast<void**>(block) = head;
    head = block;
}

std::size_t CoroutineFramePool::liveFrames() { return State().live; }

}  // namespace Zeph
