/*
 * Holds the process's display culture and formats numbers with a culture's separators. The shared
 * formatter produces the invariant text first, then its points and commas are replaced.
 */
#include "core/text/VuCulture.h"

#include "core/TextFormat.h"

namespace Hexling::Core {

namespace {
VuCulture g_current;
}

const VuCulture& VuCulture::Invariant() {
    static const VuCulture invariant;
    return invariant;
}

const VuCulture& VuCulture::Current() { return g_current; }

// Copies into the one shared object, so references obtained earlier from Current see the new
// culture.
void VuCulture::SetCurrent(const VuCulture& culture) { g_current = culture; }

std::string VuNumberFormat::Format(double value, std::string_view pattern, const VuCulture& culture) {
    // The invariant form comes from the one number formatter; a culture only
    // changes the two separators it uses.
    std::string invariant;
    try {
        invariant = FormatNumber(value, pattern);
    } catch (const FormatException&) {
        invariant = FormatNumber(value, std::string_view());
    }
    if (culture.decimalSeparator == "." && culture.groupSeparator == ",") return invariant;
    std::string out;
    out.reserve(invariant.size() + 4);
    // One pass lets the separators trade places: "1,234.5" can become "1.234,5" without replacing
    // a character twice.
    for (char c : invariant) {
        if (c == '.') out += culture.decimalSeparator;
        else if (c == ',') out += culture.groupSeparator;
        else out += c;
    }
    return out;
}

} // namespace Hexling::Core
