/*
 * Turns text keys into strings to show, reading the localizer anew on each call so that one set
 * later takes effect at once; the second overload also passes numbers.
 */
#include "frontend/FrontendText.h"

#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"

namespace Zeph::FrontendText {

std::string Localize(std::string_view key) {
    if (auto localizer = Hexling::Core::VuTextTools::localizer) return localizer->Translate(key);
    return std::string(key);
}

std::string Localize(std::string_view key, const std::unordered_map<std::string, double>& numbers) {
    if (auto localizer = Hexling::Core::VuTextTools::localizer) return localizer->Translate(key, {}, numbers);
    return std::string(key);
}

}  // namespace Zeph::FrontendText
