#include "cards/ui/CardKitText.h"

#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"

namespace Zeph::CardKitText {

std::string Translate(const std::string& key) {
    const auto localizer = Hexling::Core::VuTextTools::localizer;
    return localizer ? localizer->Translate(key) : key;
}

std::string Translate(const std::string& key, const Replacements& replacements, const Numbers& numbers) {
    const auto localizer = Hexling::Core::VuTextTools::localizer;
    return localizer ? localizer->Translate(key, replacements, numbers) : key;
}

std::string N0(long long value) {
    // Below a thousand "N0" has neither a group separator nor a sign in any culture: the digits
    // are written here, in the string's own storage, instead of through the culture's tables
    // (a card's numbers are rewritten at every binding and change).
    if (value >= 0 && value < 1000) {
        char digits[4];
        char* end = digits + sizeof digits;
        char* at = end;
        do {
            *--at = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        return std::string(at, end);
    }
    const auto localizer = Hexling::Core::VuTextTools::localizer;
    return localizer ? localizer->FormatInteger(value, "N0") : std::to_string(value);
}

}  // namespace Zeph::CardKitText
