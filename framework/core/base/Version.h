#pragma once
// Version: the one version number type (game, SDK, save formats, versioned save and load
// methods, minimum PvP version, mail formats).
//
// Four 8-bit numbers packed into one unsigned 32-bit value: major in bits 24-31, then
// minor, release and build. Equality and ordering are those of the packed number
// (unsigned, so a major of 128 or more still sorts above 1.0.0.0). Where a version may be
// absent, callers hold std::optional<Version>. Plain value, no locks.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Hexling::Core {

class Version {
public:
    static constexpr int MAJOR = 3;
    static constexpr int MINOR = 2;
    static constexpr int RELEASE = 1;
    static constexpr int BUILD = 0;
    static constexpr int SUBVERSION_SIZE = 8;
    static constexpr std::uint32_t MASK_MAJOR = 0xFF000000u;
    static constexpr std::uint32_t MASK_MINOR = 0x00FF0000u;
    static constexpr std::uint32_t MASK_RELEASE = 0x0000FF00u;
    static constexpr std::uint32_t MASK_BUILD = 0x000000FFu;
    static constexpr std::uint32_t MASK_NO_BUILD = 0xFFFFFF00u;

    constexpr Version() noexcept = default;                                    // 0.0.0.0
    constexpr Version(std::uint32_t packed) noexcept : version(packed) {}      // the packed number as is
    explicit Version(std::string_view text) { SetAsString(text); }             // parsed ("2.5.2", "1,2")
    explicit Version(const char* text) : Version(std::string_view(text)) {}
    static Version FromArray(std::span<const std::int16_t> parts);             // element 0 major ... 3 build, low 8 bits each
    static Version FromArray(std::span<const char16_t> parts);
    static Version FromArray(std::span<const std::uint8_t> parts);

    constexpr std::uint32_t AsUInt() const noexcept { return version; }
    constexpr void SetAsUInt(std::uint32_t packed) noexcept { version = packed; }
    std::string AsString() const;                                              // always four numbers: "2.5.2.0"
    void SetAsString(std::string_view text);                                   // parses; unreadable parts stay 0

    constexpr std::uint32_t Major() const noexcept { return (version >> 24) & 0xFF; }
    constexpr std::uint32_t Minor() const noexcept { return (version >> 16) & 0xFF; }
    constexpr std::uint32_t Release() const noexcept { return (version >> 8) & 0xFF; }
    constexpr std::uint32_t Build() const noexcept { return version & 0xFF; }
    constexpr void SetMajor(std::uint32_t v) noexcept { Set(MAJOR, v); }       // low 8 bits into that number only
    constexpr void SetMinor(std::uint32_t v) noexcept { Set(MINOR, v); }
    constexpr void SetRelease(std::uint32_t v) noexcept { Set(RELEASE, v); }
    constexpr void SetBuild(std::uint32_t v) noexcept { Set(BUILD, v); }

    // Index 0 is the build number ... 3 the major (the constants' numbering); outside 0..3 reads 0.
    constexpr std::uint32_t operator[](int index) const noexcept {
        return (index < 0 || index > 3) ? 0u : (version >> (index * SUBVERSION_SIZE)) & 0xFFu;
    }
    // Writes the low 8 bits at that index; an index outside 0..3 changes nothing.
    constexpr void Set(int index, std::uint32_t value) noexcept {
        if (index < 0 || index > 3) return;
        const int shift = index * SUBVERSION_SIZE;
        version = (version & ~(0xFFu << shift)) | ((value & 0xFFu) << shift);
    }

    constexpr Version Mask(std::uint32_t mask = 0xFFFFFFFFu) const noexcept { return Version(version & mask); }
    std::string ToString() const { return AsString(); }
    std::string ToString(std::string_view format) const;                       // every x,y,z,w replaced by major..build

    constexpr bool Equals(const Version* other) const noexcept { return other && other->version == version; }
    constexpr bool Equals(std::uint32_t packed) const noexcept { return packed == version; }
    constexpr std::int32_t GetHashCode() const noexcept { return static_cast<std::int32_t>(version); }
    constexpr int CompareTo(const Version* other) const noexcept { return other ? CompareTo(other->version) : 1; }
    constexpr int CompareTo(const Version& other) const noexcept { return CompareTo(other.version); }
    constexpr int CompareTo(std::uint32_t packed) const noexcept {
        return version < packed ? -1 : (version > packed ? 1 : 0);
    }

    friend constexpr bool operator==(const Version& a, const Version& b) noexcept { return a.version == b.version; }
    friend constexpr std::strong_ordering operator<=>(const Version& a, const Version& b) noexcept {
        return a.version <=> b.version;
    }

    std::uint32_t version = 0;  // the packed number (its JSON member is "version")
};

// Ordering an optional version is a programming error when either side may be absent, so
// it does not compile; compare the present values. Equality of optionals stays available.
bool operator<(const std::optional<Version>&, const std::optional<Version>&) = delete;
bool operator<=(const std::optional<Version>&, const std::optional<Version>&) = delete;
bool operator>(const std::optional<Version>&, const std::optional<Version>&) = delete;
bool operator>=(const std::optional<Version>&, const std::optional<Version>&) = delete;

}  // namespace Hexling::Core

template <>
struct std::hash<Hexling::Core::Version> {
    std::size_t operator()(const Hexling::Core::Version& v) const noexcept { return v.AsUInt(); }
};
