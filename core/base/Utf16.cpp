/*
 * Converts text between UTF-8 and UTF-16 and measures or cuts UTF-8 text in UTF-16 units.
 * Substring goes through both conversions, while Length only counts the units as they are decoded.
 * Unpaired surrogates are replaced on the way back to UTF-8.
 */
#include "core/base/Utf16.h"

namespace Hexling::Core::Utf16 {

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    ForEachUnit(utf8, [&out](char16_t unit) { out.push_back(unit); });
    return out;
}

namespace {
// Puts the high bits in the lead byte and six bits in each following byte: U+20AC becomes E2 82
// AC.
void AppendCodePoint(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
}  // namespace

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                                    (static_cast<char32_t>(utf16[i + 1]) - 0xDC00);
                AppendCodePoint(out, cp);
                // The low half is already used; visiting it again would add a replacement for it.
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

std::size_t Length(std::string_view utf8) {
    std::size_t n = 0;
    ForEachUnit(utf8, [&n](char16_t) { ++n; });
    return n;
}

// Start and count are in UTF-16 units. A start at or past the end gives an empty text, and a cut
// through a surrogate pair leaves a half that becomes kReplacement.
std::string Substring(std::string_view utf8, std::size_t start, std::size_t count) {
    const std::u16string units = ToUtf16(utf8);
    if (start >= units.size()) return {};
    return ToUtf8(std::u16string_view(units).substr(start, count));
}

}  // namespace Hexling::Core::Utf16
