#pragma once
// UTF-8 <-> UTF-16 code-unit helpers.
//
// Text is held as UTF-8 everywhere; a few operations (hashed identifiers, lengths,
// padding, truncation) are defined over 16-bit code units instead. These helpers do
// that conversion explicitly. Malformed UTF-8 decodes one U+FFFD per maximal invalid
// subsequence; characters beyond the Basic Multilingual Plane become surrogate pairs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Hexling::Core::Utf16 {

inline constexpr char16_t kReplacement = u'\xFFFD';

// Calls sink(char16_t) for every UTF-16 code unit of the UTF-8 text, in order.
template <class Sink>
constexpr void ForEachUnit(std::string_view utf8, Sink&& sink) {
    const std::size_t size = utf8.size();
    std::size_t i = 0;
    while (i < size) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 < 0x80) {
            sink(static_cast<char16_t>(b0));
            ++i;
            continue;
        }
        int need = 0;
        char32_t cp = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 1;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 2;
            cp = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 3;
            cp = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            sink(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool complete = true;
        for (int k = 0; k < need; ++k, ++j) {
            if (j >= size) {
                complete = false;
                break;
            }
            const auto b = static_cast<unsigned char>(utf8[j]);
            const unsigned char l = (k == 0) ? lo : 0x80;
            const unsigned char h = (k == 0) ? hi : 0xBF;
            if (b < l || b > h) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!complete) {
            sink(kReplacement);
            i = j;  // resume at the byte that broke the sequence
            continue;
        }
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            sink(static_cast<char16_t>(0xD800 + (v >> 10)));
            sink(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            sink(static_cast<char16_t>(cp));
        }
        i = j;
    }
}

// The UTF-16 form of a UTF-8 text.
std::u16string ToUtf16(std::string_view utf8);
// Whether the text is well-formed UTF-8: ForEachUnit decodes it without a replacement.
bool IsWellFormedUtf8(std::string_view utf8);
// The text with one U+FFFD per maximal invalid subsequence (as a UTF-8 decoder reads it);
// well-formed text, the usual case, is checked in place and copied unchanged.
std::string ToWellFormedUtf8(std::string_view utf8);
// The UTF-8 form of UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view utf16);
// Number of UTF-16 code units of a UTF-8 text (its length as a 16-bit string).
std::size_t Length(std::string_view utf8);
// The code units [start, start + count) of the text, back as UTF-8; clamped to the text.
// A surrogate pair cut in half by the bounds becomes U+FFFD.
std::string Substring(std::string_view utf8, std::size_t start, std::size_t count = std::u16string::npos);

}  // namespace Hexling::Core::Utf16
