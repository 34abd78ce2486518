#pragma once
// ZeroAllocIntComparer: ordering, equality and hashing of 32-bit integers, also usable as
// the hasher and key-equality of unordered containers keyed by integers or enumerations.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Hexling::Core {

struct ZeroAllocIntComparer {
    static constexpr int Compare(std::int32_t lhs, std::int32_t rhs) noexcept { return lhs < rhs ? -1 : (lhs > rhs ? 1 : 0); }
    static constexpr bool Equals(std::int32_t lhs, std::int32_t rhs) noexcept { return Compare(lhs, rhs) == 0; }
    static constexpr std::int32_t GetHashCode(std::int32_t value) noexcept { return value; }

    template <class K>
        requires(std::is_integral_v<K> || std::is_enum_v<K>)
    constexpr std::size_t operator()(K key) const noexcept {
        return static_cast<std::size_t>(static_cast<std::int32_t>(key));
    }
    template <class K>
        requires(std::is_integral_v<K> || std::is_enum_v<K>)
    constexpr bool operator()(K lhs, K rhs) const noexcept {
        return Equals(static_cast<std::int32_t>(lhs), static_cast<std::int32_t>(rhs));
    }
};

}  // namespace Hexling::Core
