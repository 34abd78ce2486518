/*
 * Turns numbers into JSON text and back with to_chars and from_chars, which ignore the locale.
 * Formatting tries a short digit count first and falls back to a longer one when the short text
 * reads back as a different value. Parsing reports text it refuses as an empty optional, not as an
 * exception.
 */
#include "core/json/JsonNumberFormat.h"

#include <charconv>
#include <cmath>

namespace Hexling::Core::JsonNumberFormat {

namespace {

template <class F>
std::string RoundTrip(F value, int shortDigits, int longDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, shortDigits);
    F back{};
    std::from_chars(buffer, result.ptr, back);
    // 0.1 + 0.2 prints as 0.3 at 15 digits, which is another double, so 17 digits give
    // 0.30000000000000004. If the short text rounds past the largest double, from_chars fails and
    // back stays 0, which also selects the long form.
    if (back != value) result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, longDigits);
    for (char* p = buffer; p != result.ptr; ++p)
        if (*p == 'e') *p = 'E';
    return std::string(buffer, result.ptr);
}

} // namespace

std::string FormatDouble(double value) { return RoundTrip(value, 15, 17); }
std::string FormatFloat(float value) { return RoundTrip(value, 7, 9); }

std::string EnsureDecimalPlace(std::string text) {
    // These words contain no ".", "e" or "E", so without this line they would come out as "NaN.0"
    // or "Infinity.0".
    if (text == "NaN" || text == "Infinity" || text == "-Infinity") return text;
    if (text.find_first_of(".Ee") == std::string::npos) text += ".0";
    return text;
}

std::optional<double> ParseDouble(std::string_view text) {
    if (text == "NaN") return std::nan("");
    if (text == "Infinity") return HUGE_VAL;
    if (text == "-Infinity") return -HUGE_VAL;
    if (text.empty()) return std::nullopt;
    const char first = text.front();
    if (first != '-' && first != '.' && (first < '0' || first > '9')) return std::nullopt;  // rejects "inf", "nan", "+1"
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the double range: an overflowing magnitude reads as infinity, an underflow as zero.
        const auto e = text.find_first_of("Ee");
        const bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
        // from_chars leaves value unchanged on a range error, so it is set here: 1e-400 becomes 0,
        // -1e400 negative infinity.
        value = tiny ? 0.0 : (first == '-' ? -HUGE_VAL : HUGE_VAL);
        return value;
    }
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<long long> ParseInt64(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow gives no value, and neither does a leftover tail: "12x" stops at the x.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<unsigned long long> ParseUInt64(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Refuses "-0" as well as real negatives.
    if (!text.empty() && text.front() == '-') return std::nullopt;
    unsigned long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

} // namespace Hexling::Core::JsonNumberFormat
