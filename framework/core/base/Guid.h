#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Hexling::Core {

// A 128-bit identifier.
//
// NewGuid fills 16 bytes from the process's strong random source (OpenSSL)
// and marks them as a version-4 identifier. Tests that need repeatable
// identifiers install their own byte source with SetRandomSource; pass an
// empty function to restore the strong one. The bytes are kept in text order,
// so ordering by bytes is ordering by text.
class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;
    using RandomSource = std::function<void(std::span<std::uint8_t, 16>)>;

    constexpr Guid() = default;
    constexpr explicit Guid(const Bytes& bytes) : m_bytes(bytes) {}

    static constexpr Guid Empty() { return Guid(); }
    static Guid NewGuid();
    static void SetRandomSource(RandomSource source);     // empty function: back to the strong source

    constexpr const Bytes& bytes() const { return m_bytes; }
    constexpr bool IsEmpty() const { return m_bytes == Bytes{}; }

    // 36 characters: 32 lower-case hexadecimal digits grouped 8-4-4-4-12 by "-".
    std::string ToString() const;
    // 32 digits without separators.
    std::string ToStringN() const;
    // Reads the 36-character form, the 32-digit form or either in braces; any case.
    static std::optional<Guid> TryParse(std::string_view text);
    // As TryParse; throws std::invalid_argument on bad text.
    static Guid Parse(std::string_view text);

    constexpr auto operator<=>(const Guid&) const = default;
    constexpr bool operator==(const Guid&) const = default;

private:
    Bytes m_bytes{};
};

} // namespace Hexling::Core

template <>
struct std::hash<Hexling::Core::Guid> {
    std::size_t operator()(const Hexling::Core::Guid& g) const noexcept {
        std::uint64_t a = 0, b = 0;
        for (int i = 0; i < 8; ++i) a = (a << 8) | g.bytes()[i];
        for (int i = 8; i < 16; ++i) b = (b << 8) | g.bytes()[i];
        return static_cast<std::size_t>(a ^ (b * 0x9E3779B97F4A7C15ULL));
    }
};
