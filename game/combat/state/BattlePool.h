#pragma once

// Recycled memory for the small objects a battle makes by the thousand (events, their
// actions, skill casts): `MakePooled<T>(...)` is `std::make_shared<T>(...)` with the object
// and its count in one block taken from a per-thread free list by size class, so a battle
// after the first one costs no heap allocation for them. Blocks freed on another thread go
// to that thread's lists; the lists keep their blocks until the thread ends.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Zeph {

class BattleBlockPool {
public:
    static void* Allocate(std::size_t size);            // a block of at least size bytes
    static void Free(void* block, std::size_t size);     // gives a block back to its class
};

template <typename T>
struct BattlePoolAllocator {
    using value_type = T;
    BattlePoolAllocator() = default;
    template <typename U>
    BattlePoolAllocator(const BattlePoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(BattleBlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { BattleBlockPool::Free(block, n * sizeof(T)); }
    template <typename U>
    bool operator==(const BattlePoolAllocator<U>&) const noexcept { return true; }
};

// A list a battle object keeps and refills all battle long (its casts' modifiers, the casts on
// a card): its storage comes from the same recycled blocks.
template <typename T>
using PooledVector = std::vector<T, BattlePoolAllocator<T>>;

// A sole owner whose object lives in a recycled block (a battle's sides).
template <typename T>
struct PooledDelete {
    void operator()(T* object) const noexcept {
        if (!object) return;
        object->~T();
        BattleBlockPool::Free(object, sizeof(T));
    }
};
template <typename T>
using PooledUnique = std::unique_ptr<T, PooledDelete<T>>;

template <typename T, typename... Args>
PooledUnique<T> MakePooledUnique(Args&&... args) {
    void* block = BattleBlockPool::Allocate(sizeof(T));
    try {
        return PooledUnique<T>(new (block) T(std::forward<Args>(args)...));
    } catch (...) {
        BattleBlockPool::Free(block, sizeof(T));
        throw;
    }
}

template <typename T, typename... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
    return std::allocate_shared<T>(BattlePoolAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace Zeph
