// The built-in text tags.
//   number  - named numbers with display formatting
//   if      - conditional blocks on active macros
//   random  - random numbers and GUIDs
//   upper / lower - case conversion, plus the UTF-8 case helpers

#include "core/text/VuTextTags.h"

#include "core/base/Guid.h"
#include "core/math/VuRandomizer.h"
#include "core/base/VuLogger.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <clocale>
#include <cmath>
#include <cwctype>
#include <locale.h>

namespace Hexling::Core {

namespace {
// Null text, which is what Property gives for a missing or bare key, comes back as no value, so
// callers can chain optional modifiers without checks of their own. std::from_chars ignores the
// process locale, so the decimal sign is a dot on every system.
std::optional<double> ParseDouble(const std::string* text) {
    if (!text) return std::nullopt;
    double value = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    // std::from_chars accepts a leading minus but no plus, so "+1.5" has to lose its sign first.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Requiring ptr to reach the end rejects trailing text: "12px" gives no value rather than 12.
    // Empty text fails through ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}
} // namespace

// ---- random kind parsing ---
namespace {
// Both strings must end together, so "guide" doesn't match "guid". The casts to unsigned char are
// needed because tolower is undefined for negative char values.
bool EqualsIgnoreCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return i == a.size() && !b[i];
}

// A kind by name (any case) or number; anything else logs and falls back to number.
int ParseKind(const std::string& text) {
    if (EqualsIgnoreCase(text, "number")) return 0;
    if (EqualsIgnoreCase(text, "guid")) return 1;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number isn't checked against the known kinds: "1" selects a GUID, while "7" is returned as
    // 7 and makes VuRandomTag::Process give empty text.
    if (ec == std::errc() && ptr == text.data() + text.size()) return value;
    VuLogger::LogException(std::invalid_argument("Requested value '" + text + "' was not found in VuRandomTag.Kind"));
    return 0;
}
} // namespace

// ---- number ---------------------------------------------------------------

std::string VuNumberTextTag::Process(const std::string&) {
    const std::string* key = Property("key");
    // A bare key passes this test although Property returned null for it; the lookup below is then
    // skipped and "default" decides.
    if (!HasProperty("key")) return "?";
    std::optional<double> value;
    if (key && m_numbers) {
        if (auto it = m_numbers->find(*key); it != m_numbers->end()) value = it->second;
    }
    // The default counts only when the table had no entry, so a stored 0 is still shown as 0.
    if (!value) value = ParseDouble(Property("default"));
    if (!value) return "?";

    const bool noformat = HasProperty("noformat");
    // With noformat the result no longer depends on the display culture, and 'F' leaves out the
    // group separators that 'N' adds.
    const NumberCulture& fmtCulture = noformat ? NumberCulture::Invariant() : culture();
    std::string pattern(1, noformat ? 'F' : 'N');
    // The precision is appended as text: prec=2 gives "N2", or "F2" with noformat. Without a
    // precision the number shows no decimals.
    if (const std::string* prec = Property("prec")) pattern += *prec;
    else pattern += '0';
    // An explicit format replaces the whole pattern including prec, but the culture chosen above
    // stays in force.
    if (const std::string* format = Property("format")) pattern = *format;

    double v = *value;
    // The modifiers run in this fixed order, whatever order the tag lists them in. With a value of
    // 7, scale=3, translate=1 and mod=5, the steps are 21, 22 and then 2. A modifier whose text
    // isn't a number is skipped.
    if (auto s = ParseDouble(Property("scale"))) v *= *s;
    if (auto t = ParseDouble(Property("translate"))) v += *t;
    if (auto m = ParseDouble(Property("mod"))) v = std::fmod(v, *m);
    // std::fmod keeps the sign of the value, so -7 with mod=5 is -2 here and abs turns it into 2.
    // Running abs before mod, floor or ceil would change results. These three flags act by
    // presence alone; their values aren't read.
    if (HasProperty("abs")) v = std::fabs(v);
    if (HasProperty("floor")) v = std::floor(v);
    if (HasProperty("ceil")) v = std::ceil(v);
    try {
        return FormatNumber(v, pattern, fmtCulture);
    } catch (const FormatException&) {
        return FormatNumber(v, std::string_view(), fmtCulture);   // a malformed pattern: the default form
    }
}

// CloneAs empties the properties but copies the shared pointer, so the clone reads the same number
// table as this tag.
std::unique_ptr<ITextTag> VuNumberTextTag::Clone() const { return CloneAs(*this); }

// ---- if -------------------------------------------------------------------

const std::set<std::string>& VuConditionalTextTag::reservedMacros() {
    // Built on first use and kept for the whole run, so returning a reference is valid.
    static const std::set<std::string> reserved{"op"};
    return reserved;
}

std::string VuConditionalTextTag::Process(const std::string& input) {
    // Without conditions or a macro set the content is dropped, not kept.
    if (m_properties.empty() || !m_macros) return {};
    Operator op = Operator::AND;
    // The operator is matched by exact upper-case name or by number; a bare or unknown op leaves
    // AND in place.
    if (const std::string* text = Property("op")) {
        if (*text == "AND" || *text == "0") op = Operator::AND;
        else if (*text == "OR" || *text == "1") op = Operator::OR;
        else if (*text == "XOR" || *text == "2") op = Operator::XOR;
    }
    bool any = false;
    bool result = false;
    for (const auto& [key, value] : m_properties) {
        (void)value;
        // "op" sits in the same property map as the conditions, so without this skip it would be
        // tested as a macro.
        if (reservedMacros().count(key)) continue;
        std::string name;
        for (char c : key) if (c != '!') name += c;
        // Only the presence of the macro counts. The name is looked up without its '!', and a
        // leading one flips the outcome, so !a holds while a is not in the set.
        bool truth = m_macros->count(name) != 0;
        if (!key.empty() && key[0] == '!') truth = !truth;
        // The first condition seeds the result, because no single start value suits all operators:
        // AND would need true, OR and XOR false.
        if (!any) { result = truth; any = true; continue; }
        switch (op) {
            case Operator::AND: result = result && truth; break;
            case Operator::OR: result = result || truth; break;
            // Over several conditions XOR means an odd number of them hold: three true ones go
            // true, false, true.
            case Operator::XOR: result = result != truth; break;
        }
    }
    // A tag that carries nothing but op never sets any and so gives empty text.
    return any && result ? input : std::string();
}

std::unique_ptr<ITextTag> VuConditionalTextTag::Clone() const { return CloneAs(*this); }

// ---- random ---------------------------------------------------------------

std::string VuRandomTag::Process(const std::string&) {
    int kind = static_cast<int>(Kind::number);
    if (const std::string* text = Property(PROPERTY_KIND); text && !text->empty()) kind = ParseKind(*text);
    if (kind == static_cast<int>(Kind::number))
        return std::to_string(static_cast<uint32_t>(Math::VuRandomizer::Next()));
    if (kind == static_cast<int>(Kind::guid)) return Guid::NewGuid().ToString();
    return {};
}

std::unique_ptr<ITextTag> VuRandomTag::Clone() const { return CloneAs(*this); }

// ---- upper / lower --------------------------------------------------------

namespace {
locale_t Utf8Locale() {
    // Made once and never freed, and it leaves the global locale alone. newlocale returns 0 when
    // the system lacks this locale; the case helpers then convert ASCII letters only.
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

// Decodes each UTF-8 sequence to a code point, passes it to map and encodes the answer again. The
// mapping is one code point to one, so a letter whose other case needs two letters can't be
// expanded.
template <class Map>
std::string MapCase(const std::string& text, Map map) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The leading bits of the first byte give the length: 110 means 2, 1110 means 3, 11110
        // means 4. A continuation byte met here counts as a single stray byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the text is treated as stray bytes, which keeps the
        // loop below from reading past the end.
        if (i + len > text.size()) len = 1;
        // The shifted mask keeps the payload of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For C3 A9 that gives 3, and the next line makes it (3 << 6) | 0x29 =
        // 0xE9.
        char32_t cp = len == 1 ? c : (c & (0x7F >> len));
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (len == 1 && c >= 0x80) { out += text[i]; ++i; continue; } // stray byte kept as is
        const char32_t mapped = map(cp);
        // The output length follows the mapped code point, not the source: the two-byte U+0131 can
        // become the one-byte "I".
        if (mapped < 0x80) out += static_cast<char>(mapped);
        else if (mapped < 0x800) { out += static_cast<char>(0xC0 | (mapped >> 6)); out += static_cast<char>(0x80 | (mapped & 0x3F)); }
        else if (mapped < 0x10000) {
            out += static_cast<char>(0xE0 | (mapped >> 12));
            out += static_cast<char>(0x80 | ((mapped >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (mapped & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (mapped >> 18));
            out += static_cast<char>(0x80 | ((mapped >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((mapped >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (mapped & 0x3F));
        }
        // Advances by the source length, which may differ from the number of bytes just written.
        i += len;
    }
    return out;
}
} // namespace

std::string ToUpperText(const std::string& text) {
    locale_t loc = Utf8Locale();
    return MapCase(text, [loc](char32_t c) -> char32_t {
        // ASCII is handled by hand, so it works without the locale and never follows
        // language-specific rules.
        if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
        return loc ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc)) : c;
    });
}

std::string ToLowerText(const std::string& text) {
    locale_t loc = Utf8Locale();
    return MapCase(text, [loc](char32_t c) -> char32_t {
        if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
        return loc ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc)) : c;
    });
}

std::string VuUppercaseTextTag::Process(const std::string& input) { return ToUpperText(input); }
std::unique_ptr<ITextTag> VuUppercaseTextTag::Clone() const { return CloneAs(*this); }
std::string VuLowercaseTextTag::Process(const std::string& input) { return ToLowerText(input); }
std::unique_ptr<ITextTag> VuLowercaseTextTag::Clone() const { return CloneAs(*this); }

} // namespace Hexling::Core
