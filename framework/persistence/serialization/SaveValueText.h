#pragma once
// Number texts of the save database.
//
// Every number the save database holds as text is written in the invariant
// form (dot decimal separator, no grouping), whatever the device's language,
// so a save carried between devices through the cloud copy reads back the
// same numbers. Readers accept that form, surrounding white space and a
// leading sign; a text that is not a number of the asked type throws
// SaveValueFormatException, which fails the calling system's load.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Hexling::Core::Serialization {

// Raised by the typed readers for a present value that is not a number of the
// asked type (or is out of its range).
class SaveValueFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace SaveValueText {

std::string FormatInt(std::int32_t value);                 // "-5"
std::string FormatLong(std::int64_t value);                // tick counts
std::string FormatFloat(float value);                      // at most 7 significant digits: "2.5", "1E+10"
std::string FormatDouble(double value);                    // at most 15 significant digits
std::string FormatRoundTripDouble(double value);           // shortest text that reads back the same double

std::int32_t ParseInt(std::string_view text);              // throws SaveValueFormatException
std::int64_t ParseLong(std::string_view text);             // throws SaveValueFormatException
double ParseDouble(std::string_view text);                 // throws SaveValueFormatException
float ParseFloat(std::string_view text);                   // throws SaveValueFormatException (also when out of float range)

// Strict invariant readers for texts that are not save values (reward values,
// metadata): dot decimal separator only, no grouping; none when not a number.
std::optional<double> TryParseInvariantDouble(std::string_view text);
std::optional<std::int32_t> TryParseInvariantInt(std::string_view text);

} // namespace SaveValueText
} // namespace Hexling::Core::Serialization
