/*
 * Turns a culture name into number separators and a language code, and answers which language and
 * culture the device uses. Everything meets in one table keyed by two-letter code: FromName takes
 * the separators from it, and systemLanguage the language name. A value that was set wins over the
 * process locale, and the two set values live in function statics until ResetToProcessLocale
 * clears them.
 */
#include "ui/localization/VuCultures.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>

namespace Pemble::Core::Localization {

namespace {

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// can hold for non-ASCII bytes.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The separators are strings because some, such as the no-break space, take more than one byte in
// UTF-8.
struct LanguageFacts {
    const char* language;       // the device's language name
    const char* decimal;
    const char* group;
};

// Two-letter code → device language name and number separators.
const std::map<std::string, LanguageFacts>& Languages() {
    static const std::map<std::string, LanguageFacts> table = {
        {"ar", {"Arabic", ".", ","}},     {"zh", {"Chinese", ".", ","}},       {"en", {"English", ".", ","}},
        {"fi", {"Finnish", ",", "\u00a0"}}, {"fr", {"French", ",", "\u202f"}}, {"de", {"German", ",", "."}},
        {"id", {"Indonesian", ",", "."}}, {"it", {"Italian", ",", "."}},      {"ja", {"Japanese", ".", ","}},
        {"ko", {"Korean", ".", ","}},     {"pl", {"Polish", ",", "\u00a0"}},   {"pt", {"Portuguese", ",", "."}},
        {"ru", {"Russian", ",", "\u00a0"}}, {"es", {"Spanish", ",", "."}},    {"tr", {"Turkish", ",", "."}},
        {"nl", {"Dutch", ",", "."}},      {"sv", {"Swedish", ",", "\u00a0"}},
    };
    return table;
}

// An empty optional means "not set"; an empty string that was set still counts as a value.
std::optional<std::string>& SetLanguage() {
    static std::optional<std::string> value;
    return value;
}

std::optional<std::string>& SetCulture() {
    static std::optional<std::string> value;
    return value;
}

// "de_DE.UTF-8" → "de-DE"; empty for "C" and "POSIX".
std::string ProcessCultureName() {
    const char* lang = std::getenv("LANG");
    if (!lang) return {};
    std::string text(lang);
    // The encoding is cut off before the comparison, so "C.UTF-8" is recognised as "C" too.
    text = text.substr(0, text.find('.'));
    if (text.empty() || text == "C" || text == "POSIX") return {};
    std::replace(text.begin(), text.end(), '_', '-');
    return text;
}

} // namespace

std::string VuCulture::TwoLetterISOLanguageName() const {
    if (name.empty()) return "iv";
    return Lower(name.substr(0, name.find('-'))).substr(0, 2);
}

VuCulture VuCulture::FromName(std::string_view name) {
    VuCulture culture;
    culture.name = std::string(name);
    const auto code = culture.TwoLetterISOLanguageName();
    // Only the language part counts, so "en-US" and "en-GB" get the same separators. A code
    // outside the table leaves the defaults of NumberCulture in place.
    if (auto it = Languages().find(code); it != Languages().end()) {
        culture.numbers.decimalSeparator = it->second.decimal;
        culture.numbers.groupSeparator = it->second.group;
    }
    return culture;
}

std::string VuDeviceLocale::systemLanguage() {
    if (SetLanguage()) return *SetLanguage();
    // Without a set language the culture decides, including one that was set: "fr-FR" gives
    // "French". A code outside the table gives "English".
    const auto code = VuCulture::FromName(currentCultureName()).TwoLetterISOLanguageName();
    if (auto it = Languages().find(code); it != Languages().end()) return it->second.language;
    return "English";
}

void VuDeviceLocale::SetSystemLanguage(std::string language) { SetLanguage() = std::move(language); }

std::string VuDeviceLocale::currentCultureName() {
    if (SetCulture()) return *SetCulture();
    auto name = ProcessCultureName();
    return name.empty() ? "en-US" : name;
}

void VuDeviceLocale::SetCurrentCultureName(std::string name) { SetCulture() = std::move(name); }

void VuDeviceLocale::ResetToProcessLocale() {
    SetLanguage().reset();
    SetCulture().reset();
}

} // namespace Pemble::Core::Localization
