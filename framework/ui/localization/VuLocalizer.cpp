// The localizer.
//   Construction and table      Create, SetStringTable, HasKey, keys
//   Translation pipeline        Translate → lookups → replacements → Format
//   Numbers and cultures        Format*, SystemCultureInfo
//   Helpers                     EscapeMarkup, ProcessTextIgnoringFormatting
#include "ui/localization/VuLocalizer.h"

#include <bit>
#include <cctype>
#include <cstdint>

#include "core/base/VuLogger.h"
#include "core/text/VuTextTools.h"

namespace Pemble::Core::Localization {

using Hexling::Core::VuLogger;

// --- construction and table ------------------------------------------------------

VuLocalizer::VuLocalizer()
    : m_numberTag(std::make_shared<Hexling::Core::VuNumberTextTag>()),
      m_conditionalTag(std::make_shared<Hexling::Core::VuConditionalTextTag>()),
      m_formatter(std::make_unique<Hexling::Core::VuTextFormatter>()) {
    // The first two tags are also kept as members. Format tests those members to decide whether to
    // hand out numbers and macros, but then feeds every registered tag that has the matching
    // interface.
    m_formatter->RegisterTag(m_numberTag);
    m_formatter->RegisterTag(m_conditionalTag);
    m_formatter->RegisterTag(std::make_shared<Hexling::Core::VuUppercaseTextTag>());
    m_formatter->RegisterTag(std::make_shared<Hexling::Core::VuLowercaseTextTag>());
    m_formatter->RegisterTag(std::make_shared<Hexling::Core::VuRandomTag>());
}

// Also publishes the new localizer in VuTextTools::localizer, replacing the previous one there. It
// has no texts until SetStringTable is called, so until then translations come out as "[*key*]".
std::shared_ptr<VuLocalizer> VuLocalizer::Create() {
    std::shared_ptr<VuLocalizer> localizer(new VuLocalizer());
    Hexling::Core::VuTextTools::localizer = localizer;
    return localizer;
}

// Shares ownership of the table. Passing null makes every key count as missing.
void VuLocalizer::SetStringTable(std::shared_ptr<const StringTable> table) { m_stringTable = std::move(table); }

// Returns a pointer into the table, valid while that table is held and unchanged. An empty key
// counts as missing even if the table has one. The method is const yet writes m_keyBuffer, so
// calls must not overlap on several threads.
const std::string* VuLocalizer::Find(std::string_view key) const {
    if (!m_stringTable || key.empty()) return nullptr;
    m_keyBuffer.assign(key);   // the table's lookup takes a text; the kept one keeps its room
    auto it = m_stringTable->find(m_keyBuffer);
    return it == m_stringTable->end() ? nullptr : &it->second;
}

bool VuLocalizer::HasKey(std::string_view key) const { return Find(key) != nullptr; }

// The keys are copies in no particular order, and stay valid after the table is switched.
std::vector<std::string> VuLocalizer::GetAllLocalizationKeys() const {
    std::vector<std::string> keys;
    if (!m_stringTable) return keys;
    keys.reserve(m_stringTable->size());
    for (const auto& [key, text] : *m_stringTable) keys.push_back(key);
    return keys;
}

// Gives the stored text with its "#", "{" and tag markup untouched. A missing key shows itself:
// "menu.play" becomes "[*menu.play*]".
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

// Shared by all Translate overloads; a null argument means the call gave none. Lookups run before
// replacements, so a "#key#" inside a replacement value is not expanded, while a "{name}" left
// over from an embedded text is still filled with the caller's value. Tags are formatted last, on
// the finished text.
std::string VuLocalizer::TranslateAtDepth(std::string_view key, const Replacements* replacements, const Numbers* numbers,
                                          const Macros* macros, int depth) const {
    const auto* stored = Find(key);
    if (!stored) return "[*" + std::string(key) + "*]";
    // The stored text is read in place; a copy is made only where a step changes it.
    const std::string* text = stored;
    std::string expanded;
    if (text->find('#') != std::string::npos) {
        expanded = ExpandLookups(*text, depth);
        text = &expanded;
    }
    std::string replaced;
    if (text->find('{') != std::string::npos && ((replacements && !replacements->empty()) || !persistentReplacements.empty())) {
        replaced = ApplyReplacements(*text, replacements);
        text = &replaced;
    }
    // Static empty tables give Format something to refer to without building new ones on each
    // call.
    static const Numbers noNumbers;
    static const Macros noMacros;
    return Format(*text, numbers ? *numbers : noNumbers, macros ? *macros : noMacros);
}

// Replaces "#key#" with the translation of key where the key exists and copies other "#" signs as
// written. In "Win # #gold#" the first pair encloses a single space, which is no key, so one "#"
// is copied and the search resumes right after it; the next pair then yields gold.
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
        // An empty candidate means "##" or a "#" without a partner. Moving on by one character
        // lets the closing "#" serve as the opener of the next pair.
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
            // The embedded text goes through the whole pipeline with the persistent values alone;
            // the caller's numbers and macros do not reach it at this stage. The raised depth is
            // what ends a cycle.
            out += TranslateAtDepth(candidate, nullptr, nullptr, nullptr, depth + 1);
        }
        // Continues after the closing "#", so the inserted text is not scanned again at this
        // level.
        at = close + 1;
    }
    return out;
}

// Fills "{name}" from the call's values first and the persistent ones second. With persistent
// name=Guest and a call giving name=Ann, "Hi {name}" becomes "Hi Ann".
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
            // Without a closing brace no later placeholder can be complete, so the rest is copied
            // unchanged.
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
            // The value is escaped so that it cannot bring in tags, and it is not scanned again,
            // so braces inside it stay literal.
            out += EscapeMarkup(*value);
            at = close + 1;
        } else {
            // Copies just the brace and looks again behind it. In "{a{name}" the first name read
            // is "a{name"; when that is unknown, "{a" is copied and "{name}" is then found.
            out += '{';
            at = open + 1;
        }
    }
    return out;
}

// Hands the merged numbers and macros to the tags, then lets the formatter run. Although const, it
// changes the kept tables and the tags' state, so calls must not overlap.
std::string VuLocalizer::Format(const std::string& input, const Numbers& numbers, const Macros& macros) const {
    if (!m_formatter) return input;
    if (m_numberTag) {
        // The persistent numbers with the call's numbers over them. A table kept from an earlier
        // call serves while its content is the same, or is written over when it has the same
        // names and no one outside the formatter holds it (a turn number); else a new one.
        std::shared_ptr<Hexling::Core::INumberTextTag::NumberTable>* chosen = nullptr;
        // All slots are searched for an exact match before any is written over; otherwise a slot
        // with the same names could be changed although another already fits. If gold=5 and gold=6
        // are both kept, a call with gold=6 takes the second as it is.
        for (auto& kept : m_formatNumbers)
            if (kept && CompareNumbers(*kept, persistentNumbers, numbers) == NumbersMatch::Same) {
                chosen = &kept;
                break;
            }
        for (auto& kept : m_formatNumbers) {
            if (chosen) break;
            // Writing in place would alter the numbers under anyone else holding this table, hence
            // the ownership test.
            if (!kept || CompareNumbers(*kept, persistentNumbers, numbers) != NumbersMatch::SameNames || !OnlyTagsHold(kept)) continue;
            // Persistent values go first so that the call's values overwrite them. The names
            // already match, so no entry is added.
            for (const auto& [name, value] : persistentNumbers) (*kept)[name] = value;
            for (const auto& [name, value] : numbers) (*kept)[name] = value;
            chosen = &kept;
        }
        if (!chosen) {
            auto table = std::make_shared<Hexling::Core::INumberTextTag::NumberTable>(persistentNumbers.begin(), persistentNumbers.end());
            for (const auto& [name, value] : numbers) (*table)[name] = value;
            chosen = &m_formatNumbers[m_nextFormatNumbers];
            // Slots are refilled in turn, wrapping to the first after the last. A replaced table
            // lives on while a tag or another holder still has it.
            m_nextFormatNumbers = (m_nextFormatNumbers + 1) % m_formatNumbers.size();
            *chosen = std::move(table);
        }
        const auto& table = *chosen;
        m_formatter->ForEachTag([&table](Hexling::Core::ITextTag& tag) {
            if (auto* numberTag = dynamic_cast<Hexling::Core::INumberTextTag*>(&tag)) numberTag->setNumbers(table);
        });
    }
    if (m_conditionalTag) {
        // One macro set is kept. On a difference a new set is built rather than the old one
        // edited, so a holder of the old set sees no change.
        if (!m_formatMacros || !MacrosMatch(*m_formatMacros, persistentConditionalMacros, macros)) {
            auto set = std::make_shared<Hexling::Core::IMacroTextTag::MacroSet>(persistentConditionalMacros.begin(),
                                                                                 persistentConditionalMacros.end());
            // Inserting a macro that is already persistent has no effect, so the result is a plain
            // union.
            set->insert(macros.begin(), macros.end());
            m_formatMacros = std::move(set);
        }
        m_formatter->ForEachTag([this](Hexling::Core::ITextTag& tag) {
            if (auto* macroTag = dynamic_cast<Hexling::Core::IMacroTextTag*>(&tag)) macroTag->setMacros(m_formatMacros);
        });
    }
    return m_formatter->Format(input);
}

// How the table stands to the persistent numbers with the call's numbers over them: the same
// (to the bit, so no two values a pattern could print apart count as one), the same names
// only, or other names.
VuLocalizer::NumbersMatch VuLocalizer::CompareNumbers(const Hexling::Core::INumberTextTag::NumberTable& table,
                                                      const Numbers& persistent, const Numbers& numbers) {
    // Stays true until a value differs, while a missing name ends the comparison at once through
    // present's return value.
    bool sameValues = true;
    const auto present = [&table, &sameValues](const std::string& name, double value) {
        const auto it = table.find(name);
        if (it == table.end()) return false;
        // Comparing bits tells 0.0 from -0.0, which == treats as equal, and lets a NaN match
        // itself, which == would not.
        if (std::bit_cast<std::uint64_t>(it->second) != std::bit_cast<std::uint64_t>(value)) sameValues = false;
        return true;
    };
    // Counts the distinct names of the merge. With call {a=1} and persistent {a=5, b=2} it starts
    // at 1, skips the overridden a, and reaches 2 with b.
    std::size_t expected = numbers.size();
    for (const auto& [name, value] : numbers)
        if (!present(name, value)) return NumbersMatch::Different;
    for (const auto& [name, value] : persistent) {
        if (numbers.find(name) != numbers.end()) continue;
        if (!present(name, value)) return NumbersMatch::Different;
        ++expected;
    }
    // Every merged name is present by now, so a different size means the table has extra names,
    // such as one left from an earlier call.
    if (table.size() != expected) return NumbersMatch::Different;
    return sameValues ? NumbersMatch::Same : NumbersMatch::SameNames;
}

// Whether the table is held by this localizer and its registered tags only.
bool VuLocalizer::OnlyTagsHold(const std::shared_ptr<Hexling::Core::INumberTextTag::NumberTable>& table) const {
    // Starts at 1 for the slot in m_formatNumbers; each number tag that has this table adds one.
    // With one such tag the expected count is 2, and a use count of 3 reveals an outside holder.
    long holders = 1;
    m_formatter->ForEachTag([&](Hexling::Core::ITextTag& tag) {
        if (auto* numberTag = dynamic_cast<Hexling::Core::INumberTextTag*>(&tag); numberTag && numberTag->numbers() == table) ++holders;
    });
    return table.use_count() == holders;
}

// Whether the set holds exactly the persistent macros and the call's macros.
bool VuLocalizer::MacrosMatch(const Hexling::Core::IMacroTextTag::MacroSet& set, const Macros& persistent, const Macros& macros) {
    // Counts the union as CompareNumbers does: macros {a} with persistent {a, b} expects 2, so the
    // set {a, b} matches and {a, b, c} does not.
    std::size_t expected = macros.size();
    for (const auto& name : macros)
        if (set.find(name) == set.end()) return false;
    for (const auto& name : persistent) {
        if (macros.find(name) != macros.end()) continue;
        if (set.find(name) == set.end()) return false;
        ++expected;
    }
    return set.size() == expected;
}

// --- numbers and cultures ------------------------------------------------------------

VuCulture VuLocalizer::SystemCultureInfo() const {
    // A culture named by the string table wins over the device's, so numbers follow the chosen
    // language: German texts can bring German separators on an English device. The name passes
    // through Translate, so lookups and replacements apply to it too.
    if (HasKey(CULTURE_KEY)) return VuCulture::FromName(Translate(CULTURE_KEY));
    return VuCulture::FromName(VuDeviceLocale::currentCultureName());
}

std::string VuLocalizer::FormatInteger(long long value, std::string_view pattern) const {
    // The cast settles on one type, since std::int64_t is long on some platforms and long long on
    // others. The culture is worked out on each call, so a new string table takes effect at once.
    return Hexling::Core::FormatNumber(static_cast<std::int64_t>(value), pattern, SystemCultureInfo().numbers);
}

std::string VuLocalizer::FormatFloat(float value, std::string_view pattern) const {
    return Hexling::Core::FormatNumber(value, pattern, SystemCultureInfo().numbers);
}

std::string VuLocalizer::FormatDouble(double value, std::string_view pattern) const {
    return Hexling::Core::FormatNumber(value, pattern, SystemCultureInfo().numbers);
}

// Takes a double and gives the same text as FormatDouble, so decimal fractions have binary
// precision here as well.
std::string VuLocalizer::FormatDecimal(double value, std::string_view pattern) const {
    return Hexling::Core::FormatNumber(value, pattern, SystemCultureInfo().numbers);
}

// --- helpers ----------------------------------------------------------------------------

std::string VuLocalizer::EscapeMarkup(std::string_view value) {
    // A zero-width space after "<" keeps the character visible while neither the tag
    // formatter nor the rich-text renderer can read a tag name there.
    static constexpr std::string_view kZeroWidthSpace = "\u200B";
    std::string out;
    // Enough when there is no "<"; each "<" adds three more bytes, the UTF-8 length of the
    // zero-width space, so "<b>" grows from 3 to 6.
    out.reserve(value.size());
    for (char c : value) {
        out += c;
        if (c == '<') out += kZeroWidthSpace;
    }
    return out;
}

// Splits the text into tokens ("#...#", "<...>", "{...}"), single whitespace characters and plain
// runs, and joins these pieces in reverse order. Only plain runs pass through processFunction; the
// function must itself reverse letters if that is wanted. "ab #c# d" gives "d #c# ab", with "ab"
// and "d" processed and "#c#" kept whole.
std::string VuLocalizer::ProcessTextIgnoringFormatting(std::string_view text,
                                                       const std::function<std::string(const std::string&)>& processFunction) {
    std::string result;
    std::string plain;
    // Inserting at the front is what reverses the order of the pieces.
    auto prepend = [&](const std::string& piece) { result.insert(0, piece); };
    auto flushPlain = [&] {
        if (plain.empty()) return;
        // Without a function the plain run is used unchanged.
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
                // An opener inside "<...>" belongs to the tag, so "<a #b>" stays one token. In "{a
                // #b#" the "{a " turns into plain text, its space included, and the token starts
                // again at "#".
                if (opener != '<' && (text[j] == '#' || text[j] == '<' || text[j] == '{')) {
                    plain.append(text.substr(start, j - start));
                    start = j;
                    opener = text[j];
                }
                ++j;
            }
            // The text ended before the token closed, so everything from the last opener on is one
            // plain piece, whitespace included. The flush after the loop processes it.
            if (!closed) {
                plain.append(text.substr(start));
                break;
            }
            // The run before the token must go out first, or it would land on the wrong side of
            // it.
            flushPlain();
            prepend(std::string(text.substr(start, j - start + 1)));
            i = j + 1;
            continue;
        }
        // The cast is needed because std::isspace is undefined for negative values, which bytes of
        // non-ASCII UTF-8 text have where char is signed.
        if (std::isspace(static_cast<unsigned char>(c))) {
            flushPlain();
            prepend(std::string(1, c));
            ++i;
            continue;
        }
        plain += c;
        ++i;
    }
    // Puts out the run still pending when the text ends without whitespace or a token.
    flushPlain();
    return result;
}

} // namespace Pemble::Core::Localization
