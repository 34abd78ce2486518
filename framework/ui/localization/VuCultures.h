#pragma once
// Cultures for the texts shown to the player: the number format of a culture
// name ("de-DE", "fr", "en-US"), its two-letter ISO 639-1 code, and the
// device's language and culture. The platform layer sets the device values
// at start-up (tests set them directly); until then they come from the
// process locale ("LANG"), else English.
#include <string>
#include <string_view>

#include "core/base/TextFormat.h"

namespace Pemble::Core::Localization {

struct VuCulture {
    std::string name;                       // "de-DE"
    Hexling::Core::NumberCulture numbers;   // its separators

    std::string TwoLetterISOLanguageName() const;   // "de"; "iv" for the invariant culture
    static VuCulture FromName(std::string_view name);   // unknown names give the invariant separators
};

class VuDeviceLocale {
public:
    static std::string systemLanguage();                 // "German", "Japanese", ... ("English" by default)
    static void SetSystemLanguage(std::string language);
    static std::string currentCultureName();             // "de-DE" ("en-US" by default)
    static void SetCurrentCultureName(std::string name);
    static void ResetToProcessLocale();                  // forget what was set
};

} // namespace Pemble::Core::Localization
