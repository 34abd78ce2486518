/*
 * Converts numbers to save text and back, writing a dot as the decimal mark whatever the locale.
 * Floating values go through to_chars and from_chars, with NaN and the infinities handled by name
 * beforehand. The Parse functions throw SaveValueFormatException for text they can't read in full,
 * and the TryParse functions return none instead. Both groups accept outer white space and a
 * leading plus sign.
 */
#include "persistence/serialization/SaveValueText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Hexling::Core::Serialization::SaveValueText {
namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

// Callers pass the untrimmed original, so the message shows the text exactly as it was received.
[[noreturn]] void Fail(std::string_view text, const char* what) {
    throw SaveValueFormatException(std::string("The text \"") + std::string(text) + "\" is not " + what);
}

template <typename T>
T ParseInteger(std::string_view original, const char* what) {
    std::string_view text = Trim(original);
    // from_chars takes a minus sign but not a plus, so "+7" would fail without this step.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) Fail(original, what);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) Fail(original, what);
    // The end check rejects trailing characters: "12abc" parses as 12 but stops at the a, and
    // "3.0" stops at the dot.
    if (error != std::errc() || end != text.data() + text.size()) Fail(original, what);
    return value;
}

// The writer always uses a dot. A text holding a single comma and no dot is
// the decimal comma of a save written on a device with such a language
// setting; it is read as a decimal separator so those saves keep their values.
std::string NormaliseDecimal(std::string_view text) {
    std::string normal(text);
    // "1,5" becomes "1.5", and "1,234" reads as 1.234, not as a thousand. "1,234.5" and "1,2,3"
    // stay unchanged and later fail at the comma.
    if (std::count(normal.begin(), normal.end(), ',') == 1 && normal.find('.') == std::string::npos) {
        std::replace(normal.begin(), normal.end(), ',', '.');
    }
    return normal;
}

// Matches NaN, Infinity and inf in either case, with an optional sign that NaN ignores. When it
// returns false, value is untouched and the caller goes on to digit parsing.
bool ParseNamedValue(std::string_view text, double& value) {
    auto equalsIgnoreCase = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // Without the cast a negative char would be outside the range tolower is
                   // defined for.
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (equalsIgnoreCase(body, "NaN")) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (equalsIgnoreCase(body, "Infinity") || equalsIgnoreCase(body, "inf")) {
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    return false;
}

template <typename T>
T ParseFloating(std::string_view original, const char* what) {
    const std::string normal = NormaliseDecimal(Trim(original));
    std::string_view text = normal;
    double named = 0;
    if (ParseNamedValue(text, named)) return static_cast<T>(named);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) Fail(original, what);
    T value{};
    // Parses straight into T, so the target sets the range: "1e39" is accepted as a double but
    // fails as a float.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size()) Fail(original, what);
    return value;
}

// Keeps at most the given number of significant digits and drops trailing zeros: at 7, 0.1f gives
// "0.1" and 12345678 gives "1.234568E+07". The special values return first, so the only e left to
// replace is the exponent's.
template <typename T>
std::string FormatGeneral(T value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    std::string text(buffer, error == std::errc() ? end : buffer);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

} // namespace

std::string FormatInt(std::int32_t value) { return std::to_string(value); }
std::string FormatLong(std::int64_t value) { return std::to_string(value); }
std::string FormatFloat(float value) { return FormatGeneral(value, 7); }
std::string FormatDouble(double value) { return FormatGeneral(value, 15); }

// Gives the shortest text that parses back to the same double: 0.1 + 0.2 yields
// "0.30000000000000004" here but "0.3" from FormatDouble. 100000 comes out as "1E+05" because that
// is shorter.
std::string FormatRoundTripDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

// Unlike ParseDouble this skips NormaliseDecimal, so "1,5" gives none.
std::optional<double> TryParseInvariantDouble(std::string_view original) {
    std::string_view text = Trim(original);
    double named = 0;
    if (ParseNamedValue(text, named)) return named;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Builds on ParseInt, so it accepts and rejects the same text.
std::optional<std::int32_t> TryParseInvariantInt(std::string_view text) {
    try {
        return ParseInt(text);
    } catch (const SaveValueFormatException&) {
        return std::nullopt;
    }
}

std::int32_t ParseInt(std::string_view text) { return ParseInteger<std::int32_t>(text, "a 32-bit integer"); }
std::int64_t ParseLong(std::string_view text) { return ParseInteger<std::int64_t>(text, "a 64-bit integer"); }
double ParseDouble(std::string_view text) { return ParseFloating<double>(text, "a number"); }
float ParseFloat(std::string_view text) { return ParseFloating<float>(text, "a single-precision number"); }

} // namespace Hexling::Core::Serialization::SaveValueText
