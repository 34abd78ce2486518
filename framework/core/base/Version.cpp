#include "core/base/Version.h"

namespace Hexling::Core {

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// An unsigned 32-bit decimal number with optional surrounding white space and a leading
// sign; a negative value (other than zero), an overflow, an empty or other text fails.
bool ParseUInt32(std::string_view s, std::uint32_t& out) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsWhite(s[b])) ++b;
    while (e > b && IsWhite(s[e - 1])) --e;
    bool negative = false;
    if (b < e && (s[b] == '+' || s[b] == '-')) {
        negative = s[b] == '-';
        ++b;
    }
    if (b == e) return false;
    std::uint64_t value = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(s[i] - '0');
        if (value > 0xFFFFFFFFull) return false;
    }
    if (negative && value != 0) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
}

template <class T>
Version FromParts(std::span<const T> parts) {
    Version v;
    for (std::size_t i = 0; i < parts.size() && i < 4; ++i)
        v.Set(Version::MAJOR - static_cast<int>(i), static_cast<std::uint32_t>(static_cast<std::uint16_t>(parts[i])));
    return v;
}

}  // namespace

Version Version::FromArray(std::span<const std::int16_t> parts) { return FromParts(parts); }
Version Version::FromArray(std::span<const char16_t> parts) { return FromParts(parts); }
Version Version::FromArray(std::span<const std::uint8_t> parts) { return FromParts(parts); }

std::string Version::AsString() const {
    return std::to_string(Major()) + "." + std::to_string(Minor()) + "." + std::to_string(Release()) + "." +
           std::to_string(Build());
}

void Version::SetAsString(std::string_view text) {
    version = 0;
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '.' && text[end] != ',') ++end;
        std::uint32_t number = 0;
        if (ParseUInt32(text.substr(start, end - start), number)) Set(MAJOR - part, number);
        if (end >= text.size()) break;
        start = end + 1;
    }
}

std::string Version::ToString(std::string_view format) const {
    const std::string numbers[4] = {std::to_string(Major()), std::to_string(Minor()), std::to_string(Release()),
                                    std::to_string(Build())};
    // Each letter is replaced in turn, so digits inserted earlier are never letters again.
    std::string out(format);
    const char letters[4] = {'x', 'y', 'z', 'w'};
    for (int k = 0; k < 4; ++k) {
        std::string next;
        next.reserve(out.size());
        for (char c : out) {
            if (c == letters[k]) next += numbers[k];
            else next.push_back(c);
        }
        out.swap(next);
    }
    return out;
}

}  // namespace Hexling::Core
