/*
 * Turns event values into text and back: type names for messages, the text form of a stored value,
 * and the parsers behind the conversions from text. EventParam::ToString picks a form by m_kind,
 * using DoubleToText for floating numbers and DateTimeText or ShortTypeName for stored objects.
 * The three parsers serve StandardConvert, which TryGet reaches for a text when no JSON serializer
 * is installed. They report failure by returning false rather than by throwing.
 */
#include "core/events/EventParam.h"

#include <charconv>
#include <cstdlib>
#include <cxxabi.h>

#include "core/base/DateTime.h"

namespace Hexling::Core {

std::string ShortTypeName(const std::type_info& type) {
    if (type == typeid(int)) return "Int32";
    // std::int64_t is long on some platforms and long long on others, so both must give the same
    // name.
    if (type == typeid(long) || type == typeid(long long)) return "Int64";
    if (type == typeid(short)) return "Int16";
    if (type == typeid(signed char)) return "SByte";
    if (type == typeid(unsigned int)) return "UInt32";
    if (type == typeid(unsigned long) || type == typeid(unsigned long long)) return "UInt64";
    if (type == typeid(unsigned short)) return "UInt16";
    if (type == typeid(unsigned char)) return "Byte";
    if (type == typeid(float)) return "Single";
    if (type == typeid(double)) return "Double";
    if (type == typeid(bool)) return "Boolean";
    if (type == typeid(char)) return "Char";
    if (type == typeid(std::string)) return "String";
    // An empty std::any reports typeid(void), so a parameter that holds nothing gets its name
    // here.
    if (type == typeid(void)) return "Object";
    int status = 0;
    // __cxa_demangle allocates the text with malloc, hence std::free below, which accepts null. If
    // it fails, the raw name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    // Drop template arguments and namespaces: "Hexling::Core::Foo<int>" gives "Foo".
    if (auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    // Must follow the cut at '<', as arguments can hold "::" too: searching "A::Foo<B::Bar>" first
    // would leave "Bar>".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

std::string EventParam::ToString() const {
    switch (m_kind) {
        case Kind::Null: return {};
        case Kind::Boolean: return m_int ? "True" : "False";
        case Kind::Integer:
        // An enumeration value gives its number, not its name.
        case Kind::Enumeration: return std::to_string(m_int);
        case Kind::Unsigned: return std::to_string(m_uint);
        case Kind::Floating: return detail::DoubleToText(m_double);
        case Kind::Text: return *std::any_cast<std::string>(&m_value);
        case Kind::Value:
            if (detail::IsDateTime(m_value)) return detail::DateTimeText(m_value);
            return ShortTypeName(m_value.type());
        case Kind::Object: return ShortTypeName(m_value.type());
    }
    return {};
}

namespace detail {

bool ParseInvariantDouble(std::string_view text, double& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    // These are the spellings DoubleToText writes, so non-finite numbers survive a trip through
    // text.
    if (text == "NaN") { out = std::numeric_limits<double>::quiet_NaN(); return true; }
    if (text == "Infinity") { out = std::numeric_limits<double>::infinity(); return true; }
    if (text == "-Infinity") { out = -std::numeric_limits<double>::infinity(); return true; }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed: "12abc" stops at 'a' and fails although out already holds
    // 12, so read out only after true.
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseInvariantInteger(std::string_view text, std::int64_t& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Each check catches its own case: "7.0" stops at the point, while 9223372036854775808, one
    // above the largest int64, sets ec.
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseBooleanText(std::string_view text, bool& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // Only the input is lowered, so word must be given in lower case. The length test keeps
    // text[i] in range.
    auto equalsIgnoreCase = [&](std::string_view word) {
        if (word.size() != text.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (equalsIgnoreCase("true")) { out = true; return true; }
    if (equalsIgnoreCase("false")) { out = false; return true; }
    return false;
}

std::string DoubleToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 gives "0.1".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

bool IsDateTime(const std::any& value) { return value.type() == typeid(DateTime); }

std::string DateTimeText(const std::any& value) {
    const auto* dt = std::any_cast<DateTime>(&value);
    return dt ? dt->ToString() : std::string();
}

}  // namespace detail

}  // namespace Hexling::Core
