#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Hexling::Core::JsonNumberFormat {

// Round-trip text of a double: 15 significant digits, or 17 when 15 do not
// read back to the same value; exponent form ("1E-05", "1E+15") for very
// large and very small magnitudes; "NaN", "Infinity", "-Infinity".
std::string FormatDouble(double value);
// The same with 7 or 9 significant digits.
std::string FormatFloat(float value);
// Appends ".0" when the text holds neither "." nor an exponent (and is finite).
std::string EnsureDecimalPlace(std::string text);

// Invariant number parsing of a whole text; "NaN", "Infinity", "-Infinity" accepted.
std::optional<double> ParseDouble(std::string_view text);
std::optional<long long> ParseInt64(std::string_view text);
std::optional<unsigned long long> ParseUInt64(std::string_view text);

} // namespace Hexling::Core::JsonNumberFormat
