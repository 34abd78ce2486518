/*
 * Turns number and boolean text into values by fixed rules, with the floating and decimal parsers
 * sharing one path: trim, take off the sign, let NormaliseBody check the rest and drop the commas,
 * then convert with std::from_chars. That conversion ignores the locale, which keeps results the
 * same on every device. The integer rule stands apart: it scans the raw text itself and has no
 * failure result, while the other parsers return nullopt for text they refuse.
 */
#include "rules/tuning/VuInvariantNumber.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Pemble::Core::VuInvariantNumber {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Validates the unsigned body of a number (group separators in the integer part, an optional
// fraction, an optional exponent) and returns it without group separators, or nullopt.
std::optional<std::string> NormaliseBody(std::string_view body, bool allowExponent) {
    std::string out;
    out.reserve(body.size());
    std::size_t i = 0;
    bool digits = false;
    // A comma counts only after a first digit, and group sizes are not checked: "1,2,,3" becomes
    // "123", while ",5" is refused.
    while (i < body.size() && (IsDigit(body[i]) || (body[i] == ',' && digits))) {
        if (body[i] != ',') {
            out.push_back(body[i]);
            digits = true;
        }
        ++i;
    }
    // Digits on one side of the point are enough, so ".5" and "5." pass, but a lone "." fails the
    // digits test below.
    if (i < body.size() && body[i] == '.') {
        out.push_back('.');
        ++i;
        while (i < body.size() && IsDigit(body[i])) {
            out.push_back(body[i++]);
            digits = true;
        }
    }
    if (!digits) return std::nullopt;
    if (allowExponent && i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        out.push_back('e');
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) out.push_back(body[i++]);
        bool expDigits = false;
        while (i < body.size() && IsDigit(body[i])) {
            out.push_back(body[i++]);
            expDigits = true;
        }
        if (!expDigits) return std::nullopt;
    }
    // Leftover characters refuse the whole text, so "1.5f" is not read as 1.5.
    if (i != body.size()) return std::nullopt;
    return out;
}

// The sign is handled here because std::from_chars accepts no leading "+" and NormaliseBody
// expects an unsigned body. A second sign, as in "--5", is therefore refused. The words are
// compared after the sign is removed, which is how "-Infinity" is matched.
template <typename T>
std::optional<T> ParseFloating(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (EqualsIgnoreCase(text, "infinity"))
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    if (EqualsIgnoreCase(text, "nan")) return std::numeric_limits<T>::quiet_NaN();
    const auto body = NormaliseBody(text, true);
    if (!body) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(body->data(), body->data() + body->size(), value);
    if (error == std::errc::result_out_of_range) {
        // from_chars reports both overflow and underflow here; tell them apart by the exponent.
        const double magnitude = std::strtod(body->c_str(), nullptr);
        // For float, "1e39" gives a magnitude above 1 and becomes infinity, while "1e-50" becomes
        // 0. The isinf test covers text too large even for double. The sign is applied afterwards.
        value = std::isinf(magnitude) || magnitude > 1.0 ? std::numeric_limits<T>::infinity() : T(0);
    } else if (error != std::errc() || end != body->data() + body->size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace

// "-12abc" gives -12 and "+5" gives 0, since only a minus in first place is accepted. Overflow
// wraps: "4294967297" gives 1 and "2147483648" gives -2147483648.
std::int32_t ParseIntRule(std::string_view text) {
    std::uint32_t value = 0;  // unsigned so that overflow wraps without undefined behaviour
    bool negative = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 0 && c == '-') {
            negative = true;
            continue;
        }
        if (!IsDigit(c)) break;
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

std::optional<double> ParseDouble(std::string_view text) { return ParseFloating<double>(text); }

std::optional<float> ParseFloat(std::string_view text) { return ParseFloating<float>(text); }

// The trailing sign is looked at only when there is no leading one, so "5-" and "5 -" give -5 but
// "-5-" is refused. Unlike ParseFloating, a value out of range gives nullopt, and so do the
// infinity and NaN words.
std::optional<double> ParseDecimal(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    } else if (!text.empty() && (text.back() == '+' || text.back() == '-')) {
        negative = text.back() == '-';
        text.remove_suffix(1);
        text = Trim(text);
    }
    const auto body = NormaliseBody(text, false);
    if (!body) return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(body->data(), body->data() + body->size(), value);
    if (error != std::errc() || end != body->data() + body->size()) return std::nullopt;
    return negative ? -value : value;
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

}  // namespace Pemble::Core::VuInvariantNumber
