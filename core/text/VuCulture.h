#pragma once
// Number formatting for display. Stored and transmitted numbers are always
// invariant (see the serializers); this is only for texts shown to the player.
//
// A culture knows its decimal and group separators; the patterns are those of
// the one number formatter (FormatNumber in core/TextFormat.h): "N2", "F0",
// custom "0.00", "#,##0" and the rest.

#include <string>
#include <string_view>

namespace Hexling::Core {

struct VuCulture {
    std::string name = "";           // "" is the invariant culture
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";

    static const VuCulture& Invariant();
    static const VuCulture& Current();             // the process's display culture (main thread)
    static void SetCurrent(const VuCulture& culture); // set by the localization service per language

    bool operator==(const VuCulture&) const = default;
};

namespace VuNumberFormat {
// Formats `value` with a display pattern in the culture's separators; a
// malformed pattern falls back to the default form.
std::string Format(double value, std::string_view pattern, const VuCulture& culture);
}

} // namespace Hexling::Core
