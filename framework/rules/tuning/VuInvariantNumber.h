#pragma once

// Invariant-culture parsers for numbers and booleans written as text in game data (tuning
// values, condition targets). They never look at the device's language: the decimal mark is
// always ".", the group separator ",". Pure functions, any thread.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Pemble::Core::VuInvariantNumber {

// The tuning table's integer rule: an optional leading "-", then decimal digits in wrapping
// 32-bit arithmetic; the first other character ends the scan ("1.5" -> 1, " 3" -> 0, "-" -> 0).
std::int32_t ParseIntRule(std::string_view text);

// Float-style parse: surrounding white space, a leading sign, group separators in the integer
// part, a decimal point, an exponent, and the words Infinity / -Infinity / NaN (any case).
// Values beyond the type's range become infinities. Anything else gives nullopt.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// Decimal-style parse (no exponent): surrounding white space, a leading or trailing sign,
// group separators in the integer part and a decimal point. Anything else gives nullopt.
std::optional<double> ParseDecimal(std::string_view text);

// "True" / "False" in any letter case, surrounding white space allowed.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace Pemble::Core::VuInvariantNumber
