#pragma once
// ILocalizer: the localizer contract that SDK and framework code translate through
// (VuTextTools::localizer). The UI framework's localizer implements it and installs itself.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Hexling::Core::Localization {

class ILocalizer {
public:
    using Replacements = std::unordered_map<std::string, std::string>;
    using Numbers = std::unordered_map<std::string, double>;
    using Macros = std::unordered_set<std::string>;

    virtual ~ILocalizer() = default;
    virtual std::string currentLanguage() const = 0;                   // the current language's name
    virtual std::string currentLanguageISO639_1() const = 0;           // its two-letter code
    virtual std::string FormatInteger(long long value, std::string_view pattern) const = 0;  // display number text
    virtual std::string FormatFloat(float value, std::string_view pattern) const = 0;
    virtual std::string FormatDouble(double value, std::string_view pattern) const = 0;
    virtual std::string FormatDecimal(double value, std::string_view pattern) const = 0;
    virtual std::string Translate(std::string_view key) const = 0;     // the translated, formatted text
    virtual std::string Translate(std::string_view key, const Replacements& replacements) const = 0;
    virtual std::string Translate(std::string_view key, const Replacements& replacements, const Numbers& numbers) const = 0;
    virtual std::string Translate(std::string_view key, const Replacements& replacements, const Numbers& numbers,
                                  const Macros& macros) const = 0;
    virtual std::string TranslateRaw(std::string_view key) const = 0;  // the table text, unformatted
    virtual bool HasKey(std::string_view key) const = 0;               // whether the key exists
    virtual std::vector<std::string> GetAllLocalizationKeys() const = 0;  // every key
};

}  // namespace Hexling::Core::Localization
