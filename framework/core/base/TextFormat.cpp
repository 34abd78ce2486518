// Composite formatting and invariant number formats.
//
// Sections: decimal digit strings (Digits), rounding, standard formats, custom formats,
// composite pattern parsing.

#include "core/base/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/base/Utf16.h"

namespace Hexling::Core {

namespace {

// value = 0.d1 d2 d3 ... x 10^exponent; digits hold no leading or trailing zeros.
struct Digits {
    // May be set for zero too, because -0.0 has its sign bit set; the code that writes a sign
    // therefore tests IsZero() first.
    bool negative = false;
    std::string digits;
    // Places the decimal point relative to the first digit: 123.45 is "12345" with exponent 3, and
    // 0.00123 is "123" with exponent -2.
    int exponent = 0;

    bool IsZero() const { return digits.empty(); }
};

// Restores the form described above after digits were built or rounded. Each leading zero removed
// lowers the exponent by one to keep the value: "0012" with exponent 3 becomes "12" with exponent
// 1, both 1.2. Trailing zeros carry no value, so they go without a change. Zero ends as no digits
// and exponent 0, which IsZero() and the exponent arithmetic elsewhere rely on.
void Normalise(Digits& d) {
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.exponent -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
}

// Digits of |v| rounded to `precision` significant digits, or shortest round-trip when 0.
template <class F>
Digits FromFloating(F v, int precision) {
    Digits d;
    d.negative = std::signbit(v);
    const F a = std::fabs(v);
    // Zero leaves early with its sign kept and no digits.
    if (a == 0) return d;
    char buf[64];
    char* end;
    if (precision <= 0) {
        end = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific).ptr;
    } else {
        // "%.*e" counts the digits after the point, and one more stands before it, hence precision
        // - 1. Widening a float to double is exact, so this rounds the float's own value.
        const int n = std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(a));
        end = buf + n;
    }
    std::string_view s(buf, static_cast<std::size_t>(end - buf));
    const std::size_t e = s.find('e');
    for (char c : s.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    int exp10 = 0;
    // from_chars accepts a minus sign but not a plus sign, so a '+' has to be stepped over.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp10);
    // Scientific text has one digit before the point and this form has none, so the exponent is
    // one higher: 1.5e+03 becomes "15" with exponent 4.
    d.exponent = exp10 + 1;
    Normalise(d);
    return d;
}

// The digit count is the exponent and must be taken before Normalise drops trailing zeros: 1200
// becomes "12" with exponent 4.
Digits FromInteger(std::uint64_t magnitude, bool negative) {
    Digits d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    d.exponent = static_cast<int>(d.digits.size());
    Normalise(d);
    return d;
}

// Rounds half away from zero to `fraction` digits after the decimal point.
void RoundToFraction(Digits& d, int fraction) {
    if (d.IsZero()) return;
    // Index of the first digit to drop. For 2.345 with two fraction digits it is 1 + 2 = 3, the
    // '5', so the result is 2.35.
    const long pos = static_cast<long>(d.exponent) + fraction;
    // The value is below a tenth of the last kept place, so it rounds to zero. At pos 0 it can
    // still round up: 0.06 to one digit becomes 0.1.
    if (pos < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    if (pos >= static_cast<long>(d.digits.size())) return;
    const bool up = d.digits[static_cast<std::size_t>(pos)] >= '5';
    d.digits.resize(static_cast<std::size_t>(pos));
    if (up) {
        // The carry runs left through the nines, turning each into a zero.
        long i = pos - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        // All kept digits were nines, or none were kept, so the number gains a digit in front:
        // 9.99 to one fraction digit goes from "99" to "100" with exponent 2, which is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    Normalise(d);
}

// Significant-digit rounding (half away from zero).
void RoundToSignificant(Digits& d, int significant) {
    if (d.IsZero() || significant <= 0) return;
    // The fraction count may be negative here, which rounds to the left of the point: 12345 to
    // three significant digits uses 3 - 5 = -2 and gives 12300.
    RoundToFraction(d, significant - d.exponent);
}

// Digits before the point, without a sign. Zeros that Normalise dropped are put back, so "12" with
// exponent 4 gives "1200"; a value below 1 gives "0".
std::string IntegerPart(const Digits& d) {
    if (d.exponent <= 0) return "0";
    std::string s = d.digits.substr(0, std::min<std::size_t>(d.digits.size(), static_cast<std::size_t>(d.exponent)));
    s.append(static_cast<std::size_t>(d.exponent) - s.size(), '0');
    return s;
}

// Cuts without rounding, so callers round first. A negative index stands for a zero between the
// point and the first digit: 0.00123 with count 5 gives "00123".
std::string FractionPart(const Digits& d, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        const long idx = static_cast<long>(d.exponent) + i;
        s.push_back(idx >= 0 && idx < static_cast<long>(d.digits.size()) ? d.digits[static_cast<std::size_t>(idx)] : '0');
    }
    return s;
}

// Separates by the number of digits still to come, so "1234567" becomes "1,234,567". It counts
// every character, so the sign must be added outside.
std::string Group(const std::string& integer, const NumberCulture& nc) {
    std::string out;
    const std::size_t n = integer.size();
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(integer[i]);
        const std::size_t rest = n - 1 - i;
        if (rest > 0 && rest % 3 == 0) out += nc.groupSeparator;
    }
    return out;
}

// Takes its digits by value because rounding changes them. The sign is decided after rounding, so
// -0.001 with two fraction digits prints "0.00" and not "-0.00".
std::string Fixed(Digits d, int fraction, bool grouped, const NumberCulture& nc) {
    RoundToFraction(d, fraction);
    std::string s = d.IsZero() || !d.negative ? "" : nc.negativeSign;
    s += grouped ? Group(IntegerPart(d), nc) : IntegerPart(d);
    if (fraction > 0) s += nc.decimalSeparator + FractionPart(d, fraction);
    return s;
}

std::string Exponential(Digits d, int fraction, char e, int minExpDigits, bool plus, const NumberCulture& nc) {
    RoundToSignificant(d, fraction + 1);
    std::string s = d.IsZero() || !d.negative ? "" : nc.negativeSign;
    // Read after rounding, which may have raised the exponent: 9.99 with one fraction digit
    // becomes 10 and prints as "1.0E+001" under format "E1".
    const int exp10 = d.IsZero() ? 0 : d.exponent - 1;
    s.push_back(d.IsZero() ? '0' : d.digits[0]);
    if (fraction > 0) {
        s += nc.decimalSeparator;
        for (int i = 1; i <= fraction; ++i)
            s.push_back(static_cast<std::size_t>(i) < d.digits.size() ? d.digits[static_cast<std::size_t>(i)] : '0');
    }
    s.push_back(e);
    if (exp10 < 0) s += nc.negativeSign;
    else if (plus) s.push_back('+');
    std::string ed = std::to_string(std::abs(exp10));
    if (static_cast<int>(ed.size()) < minExpDigits) ed.insert(0, static_cast<std::size_t>(minExpDigits) - ed.size(), '0');
    return s + ed;
}

// General form: fixed when the exponent is in [-4, precision), else scientific.
std::string General(Digits d, int precision, char e, const NumberCulture& nc) {
    // Rounding comes before the choice of form because it can move the exponent over the limit:
    // 99999.6 with "G5" rounds to 100000, whose exponent 5 is no longer below 5, so it prints
    // "1E+05".
    if (precision > 0) RoundToSignificant(d, precision);
    if (d.IsZero()) return "0";
    const int exp10 = d.exponent - 1;
    const int limit = precision > 0 ? precision : 15;
    if (exp10 > -5 && exp10 < limit) {
        // Exactly the fraction digits that exist, so Fixed drops nothing and adds no trailing
        // zeros.
        const int fraction = std::max(0, static_cast<int>(d.digits.size()) - d.exponent);
        return Fixed(d, fraction, false, nc);
    }
    const int fraction = static_cast<int>(d.digits.size()) - 1;
    return Exponential(d, fraction, e, 2, true, nc);
}

// Accepts one letter followed by at most two digits, and sets precision to -1 when no digits
// follow. Letters without a standard meaning also pass; the default case of FormatDigits then
// treats the text as a custom format.
bool ParseStandard(std::string_view format, char& kind, int& precision) {
    if (format.empty() || format.size() > 3) return false;
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    precision = -1;
    if (format.size() > 1) {
        int p = 0;
        for (char ch : format.substr(1)) {
            if (ch < '0' || ch > '9') return false;
            p = p * 10 + (ch - '0');
        }
        precision = p;
    }
    kind = c;
    return true;
}

std::string Custom(Digits d, std::string_view format, const NumberCulture& nc);

// Formats a decimal digit string; `isInteger` enables D and X; `exactBits` carries the
// integer's two's-complement bits for X.
std::string FormatDigits(const Digits& source, std::string_view format, bool isInteger, std::uint64_t exactBits,
                         const NumberCulture& nc) {
    char kind = 0;
    int precision = -1;
    // Integers skip General, whose limit of 15 digits would turn long ones into scientific form.
    if (isInteger && (format.empty() || format == "G" || format == "g" || format == "R" || format == "r"))
        return Fixed(source, 0, false, nc);
    if (format.empty()) return General(source, 0, 'E', nc);
    if (!ParseStandard(format, kind, precision)) return Custom(source, format, nc);
    const bool upper = kind >= 'A' && kind <= 'Z';
    switch (upper ? kind : static_cast<char>(kind - 32)) {
        case 'F': return Fixed(source, precision < 0 ? 2 : precision, false, nc);
        case 'N': return Fixed(source, precision < 0 ? 2 : precision, true, nc);
        case 'P': {
            Digits d = source;
            // Raising the exponent by two multiplies by 100 without floating-point error: 0.256
            // with "P1" prints "25.6 %". Zero has to keep exponent 0.
            if (!d.IsZero()) d.exponent += 2;
            return Fixed(d, precision < 0 ? 2 : precision, true, nc) + " " + nc.percentSymbol;
        }
        case 'E': return Exponential(source, precision < 0 ? 6 : precision, upper ? 'E' : 'e', 3, true, nc);
        case 'G':
            return General(source, precision <= 0 ? 0 : precision, upper ? 'E' : 'e', nc);
        case 'R': return General(source, 0, 'E', nc);
        case 'D': {
            if (!isInteger) throw FormatException("Invalid format for this kind of number.");
            std::string s = IntegerPart(source);
            // The precision is a minimum digit count that leaves out the sign: -5 with "D3" gives
            // "-005".
            if (precision > 0 && static_cast<int>(s.size()) < precision) s.insert(0, static_cast<std::size_t>(precision) - s.size(), '0');
            return (source.negative && !source.IsZero() ? nc.negativeSign : std::string()) + s;
        }
        case 'X': {
            if (!isInteger) throw FormatException("Invalid format for this kind of number.");
            static const char* lower = "0123456789abcdef";
            static const char* upperDigits = "0123456789ABCDEF";
            const char* table = upper ? upperDigits : lower;
            std::string s;
            std::uint64_t v = exactBits;
            // The body runs at least once, so zero prints "0". Negative values print their
            // two's-complement bits without a sign, so -1 gives sixteen F digits.
            do {
                s.insert(s.begin(), table[v & 0xF]);
                v >>= 4;
            } while (v != 0);
            if (precision > 0 && static_cast<int>(s.size()) < precision) s.insert(0, static_cast<std::size_t>(precision) - s.size(), '0');
            return s;
        }
        default:
            return Custom(source, format, nc);
    }
}

// ---- Custom formats ("0.00", "#,##0.#", "0%", sections with ';', quoted literals) ----

std::vector<std::string> SplitSections(std::string_view format) {
    // Starts with one section, so the caller can read sections[0] even for an empty format.
    std::vector<std::string> sections(1);
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
            sections.back().push_back(c);
        } else if (c == '\\' && i + 1 < format.size()) {
            // Quotes and backslashes stay in the section because Custom scans it again and must
            // still tell literals from placeholders. Here they only stop a ';' from splitting.
            sections.back().push_back(c);
            sections.back().push_back(format[++i]);
        } else if (c == '\'' || c == '"') {
            quote = c;
            sections.back().push_back(c);
        } else if (c == ';') {
            sections.emplace_back();
        } else {
            sections.back().push_back(c);
        }
    }
    return sections;
}

// Works in two passes over the chosen section. The first counts placeholders and settles grouping
// and scaling; the number is then scaled and rounded, and the second pass writes digits and
// literals. 1234.56 with "#,##0.0" rounds to 1234.6 and prints "1,234.6".
std::string Custom(Digits d, std::string_view format, const NumberCulture& nc) {
    const std::vector<std::string> sections = SplitSections(format);
    std::string_view section = sections[0];
    bool printSign = true;
    // A non-empty second section takes over negative numbers and supplies its own sign marks: -5
    // with "0;(0)" prints "(5)". An empty one leaves the first section in use, with the normal
    // sign.
    if (sections.size() >= 2 && d.negative && !d.IsZero() && !sections[1].empty()) {
        section = sections[1];
        printSign = false;
    }
    if (sections.size() >= 3 && d.IsZero() && !sections[2].empty()) section = sections[2];

    // Analyse the section.
    int intPlaceholders = 0, intMin = 0, fracMin = 0, fracMax = 0, scale = 0;
    bool seenPoint = false, grouping = false, seenZero = false;
    int pendingCommas = 0;
    char quote = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') { quote = c; continue; }
        if (c == '\\') { ++i; continue; }
        if (c == '0' || c == '#') {
            if (!seenPoint) {
                // A comma between integer placeholders turns on grouping. Commas directly before
                // the point or at the end of the integer placeholders stay pending and divide by
                // 1000 each: 1234567 with "0," prints "1235".
                if (pendingCommas > 0 && intPlaceholders > 0) grouping = true;
                pendingCommas = 0;
                ++intPlaceholders;
                if (c == '0') seenZero = true;
                // From the first '0' on, each integer placeholder demands a digit, even a '#': 5
                // with "0##" prints "005".
                if (seenZero) ++intMin;
            } else {
                ++fracMax;
                // The last '0' after the point sets the minimum, so a '#' before it also counts:
                // "0.#0" shows at least two fraction digits.
                if (c == '0') fracMin = fracMax;
            }
        } else if (c == ',' && !seenPoint) {
            ++pendingCommas;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            scale -= 3 * pendingCommas;
            pendingCommas = 0;
        } else if (c == '%') {
            scale += 2;
        }
    }
    if (!seenPoint) scale -= 3 * pendingCommas;
    if (!d.IsZero()) d.exponent += scale;
    RoundToFraction(d, fracMax);

    // Left empty below 1, unlike IntegerPart's "0", so that only '0' placeholders force a zero:
    // 0.5 prints ".5" with "#.##" and "0.5" with "0.##".
    std::string integer = d.exponent > 0 ? IntegerPart(d) : "";
    if (static_cast<int>(integer.size()) < intMin) integer.insert(0, static_cast<std::size_t>(intMin) - integer.size(), '0');
    std::string fraction = FractionPart(d, fracMax);
    while (static_cast<int>(fraction.size()) > fracMin && fraction.back() == '0') fraction.pop_back();

    std::string out;
    if (printSign && d.negative && !d.IsZero()) out += nc.negativeSign;
    const int n = static_cast<int>(integer.size());
    int placeholder = 0, fracIndex = 0;
    seenPoint = false;
    quote = 0;
    auto emitDigit = [&](int index) {  // index from the left of `integer`
        out.push_back(integer[static_cast<std::size_t>(index)]);
        const int rest = n - 1 - index;
        if (grouping && rest > 0 && rest % 3 == 0) out += nc.groupSeparator;
    };
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (quote) {
            if (c == quote) quote = 0;
            else out.push_back(c);
            continue;
        }
        if (c == '\'' || c == '"') { quote = c; continue; }
        if (c == '\\') {
            if (i + 1 < section.size()) out.push_back(section[++i]);
            continue;
        }
        if (c == '0' || c == '#') {
            if (!seenPoint) {
                // Digits beyond the number of placeholders all go out at the first one: 12345 with
                // "0-00" prints "123-45".
                if (placeholder == 0)
                    for (int k = 0; k < n - intPlaceholders; ++k) emitDigit(k);
                const int rightIndex = intPlaceholders - 1 - placeholder;
                // Placeholders line up from the right; one with no digit left for it writes
                // nothing.
                if (rightIndex < n) emitDigit(n - 1 - rightIndex);
                ++placeholder;
            } else {
                if (fracIndex < static_cast<int>(fraction.size())) out.push_back(fraction[static_cast<std::size_t>(fracIndex)]);
                ++fracIndex;
            }
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            // No integer placeholder came before the point, so the integer digits are written
            // here: 12.5 with ".00" prints "12.50".
            if (placeholder == 0)
                for (int k = 0; k < n; ++k) emitDigit(k);
            // The separator is dropped when no fraction digits remain, so 3 with "0.##" prints
            // "3".
            if (!fraction.empty()) out += nc.decimalSeparator;
        } else if (c == ',') {
            // grouping and scaling were settled in the analysis
        } else if (c == '%') {
            out += nc.percentSymbol;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

const NumberCulture& NumberCulture::Invariant() {
    // Built from the member defaults on the first call and kept for the rest of the program, so
    // the reference may be held.
    static const NumberCulture invariant;
    return invariant;
}

std::string FormatNumber(double value, std::string_view format, const NumberCulture& culture) {
    // NaN and the infinities have no digits, so they return their symbol whatever the format says.
    if (std::isnan(value)) return culture.nanSymbol;
    if (std::isinf(value)) return value > 0 ? culture.positiveInfinitySymbol : culture.negativeInfinitySymbol;
    const bool shortest = format.empty() || format == "R" || format == "r" || format == "G" || format == "g";
    // Other formats start from 15 significant digits, which hides binary error: the double nearest
    // 2.675 lies slightly below it, yet "F2" prints "2.68".
    return FormatDigits(FromFloating(value, shortest ? 0 : 15), format, false, 0, culture);
}

std::string FormatNumber(float value, std::string_view format, const NumberCulture& culture) {
    if (std::isnan(value)) return culture.nanSymbol;
    if (std::isinf(value)) return value > 0 ? culture.positiveInfinitySymbol : culture.negativeInfinitySymbol;
    const bool shortest = format.empty() || format == "R" || format == "r" || format == "G" || format == "g";
    // Seven digits play the same part for float: 1.1f with "F8" prints "1.10000000".
    return FormatDigits(FromFloating(value, shortest ? 0 : 7), format, false, 0, culture);
}

std::string FormatNumber(std::int64_t value, std::string_view format, const NumberCulture& culture) {
    // Negating as unsigned also works for the smallest int64, whose magnitude does not fit in
    // int64.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return FormatDigits(FromInteger(magnitude, value < 0), format, true, static_cast<std::uint64_t>(value), culture);
}

std::string FormatNumber(std::uint64_t value, std::string_view format, const NumberCulture& culture) {
    return FormatDigits(FromInteger(value, false), format, true, value, culture);
}

std::string FormatArg::Format(std::string_view format, const NumberCulture& culture) const {
    // One overload per type in the variant, so a newly added type needs its own here. Booleans and
    // texts ignore the format; a Printer receives the format but not the culture.
    struct Visitor {
        std::string_view format;
        const NumberCulture& culture;
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(std::int64_t v) const { return FormatNumber(v, format, culture); }
        std::string operator()(std::uint64_t v) const { return FormatNumber(v, format, culture); }
        std::string operator()(float v) const { return FormatNumber(v, format, culture); }
        std::string operator()(double v) const { return FormatNumber(v, format, culture); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const Printer& p) const { return p ? p(format) : std::string(); }
    };
    return std::visit(Visitor{format, culture}, m_value);
}

std::string FormatText(std::string_view pattern, std::span<const FormatArg> args, const NumberCulture& culture) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    const std::size_t n = pattern.size();
    std::size_t i = 0;
    // Always throws, so the code after a failed check can rely on its condition, such as i still
    // being inside the pattern.
    auto fail = [] { throw FormatException("Input string was not in a correct format."); };
    while (i < n) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < n && pattern[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            fail();
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        ++i;
        while (i < n && pattern[i] == ' ') ++i;
        if (i >= n || pattern[i] < '0' || pattern[i] > '9') fail();
        std::size_t index = 0;
        while (i < n && pattern[i] >= '0' && pattern[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(pattern[i] - '0');
            // Stops the number long before it could overflow; whether such an argument exists is
            // checked after the whole placeholder has been read.
            if (index > 1000000) fail();
            ++i;
        }
        while (i < n && pattern[i] == ' ') ++i;
        long width = 0;
        bool left = false;
        if (i < n && pattern[i] == ',') {
            ++i;
            while (i < n && pattern[i] == ' ') ++i;
            if (i < n && pattern[i] == '-') {
                // A minus sign means left-aligned: "{0,-8}" with "ab" gives "ab" followed by six
                // spaces.
                left = true;
                ++i;
            }
            if (i >= n || pattern[i] < '0' || pattern[i] > '9') fail();
            while (i < n && pattern[i] >= '0' && pattern[i] <= '9') {
                width = width * 10 + (pattern[i] - '0');
                if (width > 1000000) fail();
                ++i;
            }
            while (i < n && pattern[i] == ' ') ++i;
        }
        std::string format;
        if (i < n && pattern[i] == ':') {
            ++i;
            // The format ends at the first '}', so a doubled brace is no escape here: "{0:0.0}}}"
            // has the format "0.0" followed by a literal '}'.
            while (i < n && pattern[i] != '}') {
                if (pattern[i] == '{') fail();
                format.push_back(pattern[i++]);
            }
        }
        if (i >= n || pattern[i] != '}') fail();
        ++i;
        if (index >= args.size()) throw FormatException("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        std::string text = args[index].Format(format, culture);
        const std::size_t units = Utf16::Length(text);
        // The width is a minimum, so longer text is never cut. It is compared with Utf16::Length
        // rather than the byte count of the string.
        if (static_cast<std::size_t>(width) > units) {
            const std::string pad(static_cast<std::size_t>(width) - units, ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

}  // namespace Hexling::Core
