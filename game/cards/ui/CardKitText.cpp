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
    const auto localizer = Hexling::Core::VuTextTools::localizer;
    return localizer ? localizer->FormatInteger(value, "N0") : std::to_string(value);
}

}  // namespace Zeph::CardKitText
