#pragma once

// Internal to the engine: shared records made again and again during play (track
// entries, the shared state of started routines) take their memory from one pool, so
// a new record takes back the block of one let go instead of asking the heap.
//
// Callers may keep such records past the runtime and let them go on any thread, so
// the pool is synchronized and lives for the whole process. Under AddressSanitizer
// records come from the heap as usual, so a use after free is still caught.

#include <memory>
#include <memory_resource>

namespace Engine::detail {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooledShared = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPooledShared = false;
#else
inline constexpr bool kPooledShared = true;
#endif
#else
inline constexpr bool kPooledShared = true;
#endif

inline std::pmr::memory_resource& SharedRecordPool() {
    static auto* pool = new std::pmr::synchronized_pool_resource();   // never freed: records may outlive everything else
    return *pool;
}

template <class T>
std::shared_ptr<T> MakePooledShared() {
    if constexpr (kPooledShared) {
        return std::allocate_shared<T>(std::pmr::polymorphic_allocator<T>(&SharedRecordPool()));
    } else {
        return std::make_shared<T>();
    }
}

} // namespace Engine::detail
