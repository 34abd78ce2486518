#include "combat/state/BattlePool.h"

#include <array>
#include <new>

namespace Zeph {
namespace {

constexpr std::size_t kClassSize = 32;
constexpr std::size_t kClassCount = 512;  // blocks up to 16 KiB are recycled (battle cards and long effect lists are large)

// Set when this thread's pool has been destroyed at thread or program exit. Battle objects that
// outlive it (held by statics destroyed later) then free straight to the heap; a plain flag
// stays readable during exit, unlike the pool itself.
thread_local bool t_poolGone = false;

// A free block holds the next free block of its class in its first bytes (every class is at
// least a pointer wide), so giving a block back or taking one is two pointer moves.
struct PoolState {
    std::array<void*, kClassCount> freeLists{};
    ~PoolState() {
        for (void* block : freeLists)
            while (block) {
                void* next = *static_cast<void**>(block);
                ::operator delete(block);
                block = next;
            }
        t_poolGone = true;
    }
};

PoolState& State() {
    thread_local PoolState state;
    return state;
}

// At least class 1, so every block is wide enough to hold the free-list link.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 1 : (size + kClassSize - 1) / kClassSize; }

}  // namespace

void* BattleBlockPool::Allocate(std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClassCount) return ::operator new(size);
    if (t_poolGone) return ::operator new(cls * kClassSize);
    void*& head = State().freeLists[cls];
    if (void* block = head) {
        head = *static_cast<void**>(block);
        return block;
    }
    return ::operator new(cls * kClassSize);
}

void BattleBlockPool::Free(void* block, std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClassCount || t_poolGone) {
        ::operator delete(block);
        return;
    }
    void*& head = State().freeLists[cls];
    *static_cast<void**>(block) = head;
    head = block;
}

}  // namespace Zeph
