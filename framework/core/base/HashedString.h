#pragma once
// HashedString: the identifier type of the whole system (cards, paragons, currencies,
// quests, content locks, save keys, module names).
//
// A text paired with its 32-bit djb2 hash over the text's UTF-16 code units (start 5381,
// hash * 33 + unit, wrapping). Equality, ordering and hashing use the number alone: two
// texts with the same hash are the same identifier. The hash is computed once when the
// text is set, so a value must not be rewritten while it keys a table.
// Plain value, main thread, no locks.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/Utf16.h"

namespace Hexling::Core {

class HashedString {
public:
    HashedString() noexcept = default;                    // no text, hash 0
    HashedString(std::string_view text);                  // keeps the text, hashes it
    HashedString(const std::string& text) : HashedString(std::string_view(text)) {}
    HashedString(std::string&& text);
    HashedString(const char* text);                       // nullptr gives a value without text
    HashedString(std::nullopt_t) noexcept {}              // a value without text, hash 0

    const std::string& AsString() const noexcept { return m_text; }   // the text; empty when absent
    std::string ToString() const { return m_text; }                   // same as AsString
    bool HasText() const noexcept { return m_hasText; }               // false for a value made without text
    void SetAsString(std::string_view text);                          // replaces the text and rehashes
    void SetAsString(std::nullopt_t) noexcept;                        // drops the text; hash 0
    std::uint32_t AsUInt() const noexcept { return m_hash; }          // the cached hash
    std::int32_t GetHashCode() const noexcept { return static_cast<std::int32_t>(m_hash); }  // hash as signed

    bool Equals(const HashedString* other) const noexcept { return other && other->m_hash == m_hash; }
    bool Equals(const HashedString& other) const noexcept { return other.m_hash == m_hash; }
    int CompareTo(const HashedString& other) const noexcept;          // -1, 0, 1 by unsigned hash
    int CompareTo(const HashedString* other) const;                   // throws std::invalid_argument("Wrong type") when null

    static bool IsNullOrEmpty(const HashedString* value) noexcept;    // absent, hash 0 or empty text
    static bool IsNullOrEmpty(const HashedString& value) noexcept { return IsNullOrEmpty(&value); }
    static bool IsNullOrEmpty(const std::optional<HashedString>& value) noexcept {
        return !value || IsNullOrEmpty(&*value);
    }

    // djb2 over UTF-16 code units; the empty text hashes to 0. Usable in constant expressions.
    static constexpr std::uint32_t StringToUInt(std::string_view text) noexcept {
        if (text.empty()) return 0;
        std::uint32_t hash = 5381;
        std::size_t i = 0;
        // ASCII runs, eight bytes at a time: the eight products are independent, so the
        // serial multiply chain is one step per eight characters (same result, mod 2^32).
        constexpr std::uint32_t p1 = 33u, p2 = p1 * 33u, p3 = p2 * 33u, p4 = p3 * 33u, p5 = p4 * 33u,
                                p6 = p5 * 33u, p7 = p6 * 33u, p8 = p7 * 33u;
        const std::size_t n = text.size();
        while (i + 8 <= n) {
            const auto b = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i + k])); };
            const std::uint32_t c0 = b(0), c1 = b(1), c2 = b(2), c3 = b(3), c4 = b(4), c5 = b(5), c6 = b(6), c7 = b(7);
            if (((c0 | c1 | c2 | c3 | c4 | c5 | c6 | c7) & 0x80u) != 0) break;
            hash = hash * p8 + (c0 * p7 + c1 * p6) + (c2 * p5 + c3 * p4) + (c4 * p3 + c5 * p2) + (c6 * p1 + c7);
            i += 8;
        }
        Utf16::ForEachUnit(text.substr(i), [&hash](char16_t unit) { hash = hash * 33u + unit; });
        return hash;
    }

    friend bool operator==(const HashedString& a, const HashedString& b) noexcept { return a.m_hash == b.m_hash; }
    friend std::strong_ordering operator<=>(const HashedString& a, const HashedString& b) noexcept {
        return a.m_hash <=> b.m_hash;
    }

private:
    std::string m_text;
    std::uint32_t m_hash = 0;
    bool m_hasText = false;
};

// Hasher for unordered containers keyed by HashedString (the cached number).
struct HashedStringHasher {
    std::size_t operator()(const HashedString& value) const noexcept { return value.AsUInt(); }
};

}  // namespace Hexling::Core

template <>
struct std::hash<Hexling::Core::HashedString> {
    std::size_t operator()(const Hexling::Core::HashedString& value) const noexcept { return value.AsUInt(); }
};
