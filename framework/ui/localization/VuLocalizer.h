#pragma once
// VuLocalizer: the process-wide text localizer. A key is looked up in the
// current language's string table, "#key#" lookups are expanded (at most
// MAX_LOOKUP_DEPTH levels deep, so a catalogue cycle ends with a log line),
// "{name}" parameters are filled in one pass from the call's replacements and
// then the persistent ones (call values win; inserted values are never
// scanned again), and the text goes through the tag formatter ("number",
// "if", "upper", "lower", "random"). Replacement values are escaped first, so
// a player's name cannot open formatter or rich-text tags. Constructing one
// makes it VuTextTools::localizer. Main thread only.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <functional>

#include "core/localization/ILocalizer.h"
#include "core/text/VuTextFormatter.h"
#include "core/text/VuTextTags.h"
#include "ui/localization/VuCultures.h"

namespace Pemble::Core::Localization {

class VuLocalizer : public Hexling::Core::Localization::ILocalizer, public std::enable_shared_from_this<VuLocalizer> {
public:
    using StringTable = std::unordered_map<std::string, std::string>;
    static constexpr const char* CULTURE_KEY = "culture";
    static constexpr const char* parameterPrefix = "{";
    static constexpr const char* parameterSuffix = "}";
    static constexpr const char* lookupPrefix = "#";
    static constexpr const char* lookupSuffix = "#";
    static constexpr int MAX_LOOKUP_DEPTH = 8;

    static std::shared_ptr<VuLocalizer> Create();     // a new localizer, installed as VuTextTools::localizer

    std::string currentLanguage() const override { return m_currentLanguage; }
    std::string currentLanguageISO639_1() const override { return m_currentLanguageISO639_1; }
    void SetCurrentLanguage(std::string id) { m_currentLanguage = std::move(id); }
    void SetCurrentLanguageISO639_1(std::string code) { m_currentLanguageISO639_1 = std::move(code); }
    void SetStringTable(std::shared_ptr<const StringTable> table);   // shared with the language record
    bool hasStringTable() const { return m_stringTable != nullptr && !m_stringTable->empty(); }

    Replacements persistentReplacements;        // parameters of every translation ("playFabID")
    Numbers persistentNumbers;                  // numbers of every translation
    Macros persistentConditionalMacros;         // macros on in every translation
    Hexling::Core::VuTextFormatter* formatter() { return m_formatter.get(); }

    bool HasKey(std::string_view key) const override;
    std::vector<std::string> GetAllLocalizationKeys() const override;
    std::string FormatInteger(long long value, std::string_view pattern) const override;
    std::string FormatFloat(float value, std::string_view pattern) const override;
    std::string FormatDouble(double value, std::string_view pattern) const override;
    std::string FormatDecimal(double value, std::string_view pattern) const override;
    std::string Translate(std::string_view key) const override;
    std::string Translate(std::string_view key, const Replacements& replacements) const override;
    std::string Translate(std::string_view key, const Replacements& replacements, const Numbers& numbers) const override;
    std::string Translate(std::string_view key, const Replacements& replacements, const Numbers& numbers,
                          const Macros& macros) const override;
    std::string TranslateRaw(std::string_view key) const override;      // the stored text, or "[*key*]"
    std::string Format(const std::string& input, const Numbers& numbers, const Macros& macros) const;
    VuCulture SystemCultureInfo() const;                                // the table's "culture", else the device's

    static std::string EscapeMarkup(std::string_view value);            // "<" can no longer open a tag
    // Right-to-left helper: plain pieces through processFunction, tokens and spaces kept, pieces reversed.
    static std::string ProcessTextIgnoringFormatting(std::string_view text,
                                                     const std::function<std::string(const std::string&)>& processFunction);

protected:
    VuLocalizer();

private:
    std::string TranslateAtDepth(std::string_view key, const Replacements* replacements, const Numbers* numbers,
                                 const Macros* macros, int depth) const;
    std::string ExpandLookups(const std::string& text, int depth) const;
    std::string ApplyReplacements(const std::string& text, const Replacements* replacements) const;
    const std::string* Find(std::string_view key) const;
    enum class NumbersMatch { Same, SameNames, Different };
    static NumbersMatch CompareNumbers(const Hexling::Core::INumberTextTag::NumberTable& table, const Numbers& persistent,
                                       const Numbers& numbers);
    bool OnlyTagsHold(const std::shared_ptr<Hexling::Core::INumberTextTag::NumberTable>& table) const;
    static bool MacrosMatch(const Hexling::Core::IMacroTextTag::MacroSet& set, const Macros& persistent, const Macros& macros);

    std::shared_ptr<Hexling::Core::VuNumberTextTag> m_numberTag;
    std::shared_ptr<Hexling::Core::VuConditionalTextTag> m_conditionalTag;
    std::string m_currentLanguage;
    std::string m_currentLanguageISO639_1;
    std::shared_ptr<const StringTable> m_stringTable;
    std::unique_ptr<Hexling::Core::VuTextFormatter> m_formatter;
    // Kept between calls: the key being looked up, the number tables last given to the tags (a
    // few, as texts with and without numbers take turns) and the macro set last given to them.
    mutable std::string m_keyBuffer;
    mutable std::array<std::shared_ptr<Hexling::Core::INumberTextTag::NumberTable>, 4> m_formatNumbers;
    mutable std::size_t m_nextFormatNumbers = 0;
    mutable std::shared_ptr<Hexling::Core::IMacroTextTag::MacroSet> m_formatMacros;
};

} // namespace Pemble::Core::Localization
