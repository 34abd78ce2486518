#include "combat/state/BattlePool.h"

#include <array>
#include <new>
#include <vector>

namespace Zeph {
namespace {

constexpr std::size_t kClassSize = 32;
constexpr std::size_t kClassCount = 32;  // blocks up to 1 KiB are recycled

// Set when this thread's pool has been destroyed at thread or program exit. Battle objects that
// outlive it (held by statics destroyed later) then free straight to the heap; a plain flag
// stays readable during exit, unlike the pool itself.
thread_local bool t_poolGone = false;

struct PoolState {
    std::array<std::vector<void*>, kClassCount> freeLists;
    ~PoolState() {
        for (auto& list : freeLists)
            for (void* block : list) ::operator delete(block);
        t_poolGone = true;
    }
};

PoolState& State() {
    thread_local PoolState state;
    return state;
}

std::size_t ClassOf(std::size_t size) { return (size + kClassSize - 1) / kClassSize; }

}  // namespace

void* BattleBlockPool::Allocate(std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClassCount) return ::operator new(size);
    if (t_poolGone) return ::operator new(cls * kClassSize);
    auto& list = State().freeLists[cls];
    if (!list.empty()) {
        void* block = list.back();
        list.pop_back();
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
    State().freeLists[cls].push_back(block);
}

}  // namespace Zeph
