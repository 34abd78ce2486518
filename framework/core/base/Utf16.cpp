#include "core/base/Utf16.h"

#include <cstring>

#include "engine/platform/Utf8.h"

namespace Hexling::Core::Utf16 {

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    ForEachUnit(utf8, [&out](char16_t unit) { out.push_back(unit); });
    return out;
}

namespace {
void AppendCodePoint(std::string& out, char32_t cp) { Engine::Utf8::Append(out, cp); }
}  // namespace

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
                const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                                    (static_cast<char32_t>(utf16[i + 1]) - 0xDC00);
                AppendCodePoint(out, cp);
                ++i;
            } else {
                AppendCodePoint(out, kReplacement);
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            AppendCodePoint(out, kReplacement);
        } else {
            AppendCodePoint(out, u);
        }
    }
    return out;
}

bool IsWellFormedUtf8(std::string_view utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t i = 0;
    while (i < size) {
        // Eight ASCII bytes at a time.
        if (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char b0 = p[i];
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        std::size_t need = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 1;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 2;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 3;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (size - i <= need) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (std::size_t k = 2; k <= need; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += need + 1;
    }
    return true;
}

std::string ToWellFormedUtf8(std::string_view utf8) {
    if (IsWellFormedUtf8(utf8)) return std::string(utf8);
    return ToUtf8(ToUtf16(utf8));
}

std::size_t Length(std::string_view utf8) {
    std::size_t n = 0;
    ForEachUnit(utf8, [&n](char16_t) { ++n; });
    return n;
}

std::string Substring(std::string_view utf8, std::size_t start, std::size_t count) {
    const std::u16string units = ToUtf16(utf8);
    if (start >= units.size()) return {};
    return ToUtf8(std::u16string_view(units).substr(start, count));
}

}  // namespace Hexling::Core::Utf16
