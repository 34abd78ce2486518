// The localizer.
//   Construction and table      Create, SetStringTable, HasKey, keys
//   Translation pipeline        Translate → lookups → replacements → Format
//   Numbers and cultures        Format*, SystemCultureInfo
//   Helpers                     EscapeMarkup, ProcessTextIgnoringFormatting
#include "ui/localization/VuLocalizer.h"

#include <cctype>

#include "core/base/VuLogger.h"
#include "core/text/VuTextTools.h"

namespace Pemble::Core::Localization {

using Hexling::Core::VuLogger;

// --- construction and table ------------------------------------------------------

VuLocalizer::VuLocalizer()
    : m_numberTag(std::make_shared<Hexling::Core::VuNumberTextTag>()),
      m_conditionalTag(std::make_shared<Hexling::Core::VuConditionalTextTag>()),
      m_formatter(std::make_unique<Hexling::Core::VuTextFormatter>()) {
    m_formatter->RegisterTag(m_numberTag);
    m_formatter->RegisterTag(m_conditionalTag);
    m_formatter->RegisterTag(std::make_shared<Hexling::Core::VuUppercaseTextTag>());
    m_formatter->RegisterTag(std::make_shared<Hexling::Core::VuLowercaseTextTag>());
    m_formatter->RegisterTag(std::make_shared<Hexling::Core::VuRandomTag>());
}

std::shared_ptr<VuLocalizer> VuLocalizer::Create() {
    std::shared_ptr<VuLocalizer> localizer(new VuLocalizer());
    Hexling::Core::VuTextTools::localizer = localizer;
    return localizer;
}

void VuLocalizer::SetStringTable(std::shared_ptr<const StringTable> table) { m_stringTable = std::move(table); }

const std::string* VuLocalizer::Find(std::string_view key) const {
    if (!m_stringTable || key.empty()) return nullptr;
    auto it = m_stringTable->find(std::string(key));
    return it == m_stringTable->end() ? nullptr : &it->second;
}

bool VuLocalizer::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::vector<std::string> VuLocalizer::GetAllLocalizationKeys() const {
    std::vector<std::string> keys;
    if (!m_stringTable) return keys;
    keys.reserve(m_stringTable->size());
    for (const auto& [key, text] : *m_stringTable) keys.push_back(key);
    return keys;
}

std::string VuLocalizer::TranslateRaw(std::string_view key) const {
    if (const auto* text = Find(key)) return *text;
    return "[*" + std::string(key) + "*]";
}

// --- translation pipeline ----------------------------------------------------------

std::string VuLocalizer::Translate(std::string_view key) const { return TranslateAtDepth(key, nullptr, nullptr, nullptr, 0); }

std::string VuLocalizer::Translate(std::string_view key, const Replacements& replacements) const {
    return TranslateAtDepth(key, &replacements, nullptr, nullptr, 0);
}

std::string VuLocalizer::Translate(std::string_view key, const Replacements& replacements, const Numbers& numbers) const {
    return TranslateAtDepth(key, &replacements, &numbers, nullptr, 0);
}

std::string VuLocalizer::Translate(std::string_view key, const Replacements& replacements, const Numbers& numbers,
                                   const Macros& macros) const {
    return TranslateAtDepth(key, &replacements, &numbers, &macros, 0);
}

std::string VuLocalizer::TranslateAtDepth(std::string_view key, const Replacements* replacements, const Numbers* numbers,
                                          const Macros* macros, int depth) const {
    const auto* stored = Find(key);
    if (!stored) return "[*" + std::string(key) + "*]";
    std::string text = ExpandLookups(*stored, depth);
    text = ApplyReplacements(text, replacements);
    static const Numbers noNumbers;
    static const Macros noMacros;
    return Format(text, numbers ? *numbers : noNumbers, macros ? *macros : noMacros);
}

std::string VuLocalizer::ExpandLookups(const std::string& text, int depth) const {
    if (text.find('#') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto open = text.find('#', at);
        if (open == std::string::npos) {
            out.append(text, at, std::string::npos);
            break;
        }
        out.append(text, at, open - at);
        const auto close = text.find('#', open + 1);
        const std::string candidate = close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
        if (candidate.empty() || !HasKey(candidate)) {
            out += '#';
            at = open + 1;
            continue;
        }
        if (depth >= MAX_LOOKUP_DEPTH) {
            // A catalogue cycle ("a" embeds "#b#", "b" embeds "#a#") would expand without end.
            VuLogger::LogError("UI", "[VuLocalizer] Lookup of `" + candidate + "` goes deeper than " +
                                         std::to_string(MAX_LOOKUP_DEPTH) + " levels; it is left as written");
            out.append(text, open, close - open + 1);
        } else {
            out += TranslateAtDepth(candidate, nullptr, nullptr, nullptr, depth + 1);
        }
        at = close + 1;
    }
    return out;
}

std::string VuLocalizer::ApplyReplacements(const std::string& text, const Replacements* replacements) const {
    if (text.find('{') == std::string::npos) return text;
    if ((!replacements || replacements->empty()) && persistentReplacements.empty()) return text;
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto open = text.find('{', at);
        if (open == std::string::npos) {
            out.append(text, at, std::string::npos);
            break;
        }
        out.append(text, at, open - at);
        const auto close = text.find('}', open + 1);
        if (close == std::string::npos) {
            out.append(text, open, std::string::npos);
            break;
        }
        const std::string name = text.substr(open + 1, close - open - 1);
        const std::string* value = nullptr;
        if (replacements) {
            if (auto it = replacements->find(name); it != replacements->end()) value = &it->second;
        }
        if (!value) {
            if (auto it = persistentReplacements.find(name); it != persistentReplacements.end()) value = &it->second;
        }
        if (value) {
            out += EscapeMarkup(*value);
            at = close + 1;
        } else {
            out += '{';
            at = open + 1;
        }
    }
    return out;
}

std::string VuLocalizer::Format(const std::string& input, const Numbers& numbers, const Macros& macros) const {
    if (!m_formatter) return input;
    if (m_numberTag) {
        auto table = std::make_shared<Hexling::Core::INumberTextTag::NumberTable>(persistentNumbers.begin(), persistentNumbers.end());
        for (const auto& [name, value] : numbers) (*table)[name] = value;
        for (const auto& tag : m_formatter->textTags())
            if (auto* numberTag = dynamic_cast<Hexling::Core::INumberTextTag*>(tag.get())) numberTag->setNumbers(table);
    }
    if (m_conditionalTag) {
        auto set = std::make_shared<Hexling::Core::IMacroTextTag::MacroSet>(persistentConditionalMacros.begin(),
                                                                             persistentConditionalMacros.end());
        set->insert(macros.begin(), macros.end());
        for (const auto& tag : m_formatter->textTags())
            if (auto* macroTag = dynamic_cast<Hexling::Core::IMacroTextTag*>(tag.get())) macroTag->setMacros(set);
    }
    return m_formatter->Format(input);
}

// --- numbers and cultures ------------------------------------------------------------

VuCulture VuLocalizer::SystemCultureInfo() const {
    if (HasKey(CULTURE_KEY)) return VuCulture::FromName(Translate(CULTURE_KEY));
    return VuCulture::FromName(VuDeviceLocale::currentCultureName());
}

std::string VuLocalizer::FormatInteger(long long value, std::string_view pattern) const {
    return Hexling::Core::FormatNumber(static_cast<std::int64_t>(value), pattern, SystemCultureInfo().numbers);
}

std::string VuLocalizer::FormatFloat(float value, std::string_view pattern) const {
    return Hexling::Core::FormatNumber(value, pattern, SystemCultureInfo().numbers);
}

std::string VuLocalizer::FormatDouble(double value, std::string_view pattern) const {
    return Hexling::Core::FormatNumber(value, pattern, SystemCultureInfo().numbers);
}

std::string VuLocalizer::FormatDecimal(double value, std::string_view pattern) const {
    return Hexling::Core::FormatNumber(value, pattern, SystemCultureInfo().numbers);
}

// --- helpers ----------------------------------------------------------------------------

std::string VuLocalizer::EscapeMarkup(std::string_view value) {
    // A zero-width space after "<" keeps the character visible while neither the tag
    // formatter nor the rich-text renderer can read a tag name there.
    static constexpr std::string_view kZeroWidthSpace = "\u200B";
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        out += c;
        if (c == '<') out += kZeroWidthSpace;
    }
    return out;
}

std::string VuLocalizer::ProcessTextIgnoringFormatting(std::string_view text,
                                                       const std::function<std::string(const std::string&)>& processFunction) {
    std::string result;
    std::string plain;
    auto prepend = [&](const std::string& piece) { result.insert(0, piece); };
    auto flushPlain = [&] {
        if (plain.empty()) return;
        prepend(processFunction ? processFunction(plain) : plain);
        plain.clear();
    };
    auto closerOf = [](char opener) { return opener == '#' ? '#' : opener == '<' ? '>' : '}'; };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '#' || c == '<' || c == '{') {
            // Find the token's end; inside "#" and "{" tokens another opener restarts the token there.
            std::size_t start = i;
            char opener = c;
            std::size_t j = i + 1;
            bool closed = false;
            while (j < text.size()) {
                if (text[j] == closerOf(opener)) {
                    closed = true;
                    break;
                }
                if (opener != '<' && (text[j] == '#' || text[j] == '<' || text[j] == '{')) {
                    plain.append(text.substr(start, j - start));
                    start = j;
                    opener = text[j];
                }
                ++j;
            }
            if (!closed) {
                plain.append(text.substr(start));
                break;
            }
            flushPlain();
            prepend(std::string(text.substr(start, j - start + 1)));
            i = j + 1;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            flushPlain();
            prepend(std::string(1, c));
            ++i;
            continue;
        }
        plain += c;
        ++i;
    }
    flushPlain();
    return result;
}

} // namespace Pemble::Core::Localization
