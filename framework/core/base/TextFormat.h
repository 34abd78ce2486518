#pragma once
// Composite text formatting: patterns with numbered placeholders ("{0}", "{1:0.00}",
// "{2,-8}", "{{" and "}}" for braces) filled from arguments, with the invariant number
// formats (standard "F2", "N0", "D3", "X8", "P1", "E3", "G", "R" and custom "0.00",
// "#,##0.#", "0%"). This is the one formatting helper for log lines and display texts.
//
// Numbers are invariant (dot decimal point, comma grouping) unless a display culture is
// passed (FormatWithCulture, FormatNumber's last argument). Fractional numbers are
// rounded half away from zero on their 15 (double) or 7 (float) significant digits;
// without a format they print in shortest round-trip form. A pattern that names a
// missing argument or is malformed throws FormatException.

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Hexling::Core {

class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The symbols numbers are written with. Invariant() (dot, comma, "-", "%", "NaN",
// "Infinity") is the default and the only form for stored or sent numbers; display texts
// may pass the player's culture.
struct NumberCulture {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string percentSymbol = "%";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";

    static const NumberCulture& Invariant();
};

namespace detail {
template <class T>
concept HasFormattedToString = requires(const T& v, std::string_view f) {
    { v.ToString(f) } -> std::convertible_to<std::string>;
};
template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
}  // namespace detail

// One argument of a composite format: absent, a boolean, a number, a text, or an object
// that prints itself (optionally taking the placeholder's format text).
class FormatArg {
public:
    using Printer = std::function<std::string(std::string_view format)>;

    FormatArg() = default;                                            // absent: prints nothing
    FormatArg(std::nullptr_t) {}
    FormatArg(bool v) : m_value(v) {}
    FormatArg(char v) : m_value(std::string(1, v)) {}
    template <std::signed_integral T>
        requires(!std::same_as<T, char> && !std::same_as<T, bool>)
    FormatArg(T v) : m_value(static_cast<std::int64_t>(v)) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, char> && !std::same_as<T, bool>)
    FormatArg(T v) : m_value(static_cast<std::uint64_t>(v)) {}
    FormatArg(float v) : m_value(v) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(const char* v) : m_value(v ? std::string(v) : std::string()) {}
    FormatArg(std::string_view v) : m_value(std::string(v)) {}
    FormatArg(const std::string& v) : m_value(v) {}
    template <class E>
        requires std::is_enum_v<E>
    FormatArg(E v) : FormatArg(static_cast<std::underlying_type_t<E>>(v)) {}
    template <class T>
        requires(detail::HasFormattedToString<T> && !std::is_arithmetic_v<T>)
    FormatArg(const T& v)
        : m_value(Printer([s = v](std::string_view f) {
              if constexpr (detail::HasToString<T>) {
                  if (f.empty()) return std::string(s.ToString());
              }
              return std::string(s.ToString(f));
          })) {}
    template <class T>
        requires(detail::HasToString<T> && !detail::HasFormattedToString<T> && !std::is_arithmetic_v<T>)
    FormatArg(const T& v) : m_value(std::string(v.ToString())) {}

    std::string Format(std::string_view format, const NumberCulture& culture = NumberCulture::Invariant()) const;  // this argument's text

private:
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double, std::string, Printer> m_value;
};

// Fills a composite pattern from the arguments.
std::string FormatText(std::string_view pattern, std::span<const FormatArg> args,
                       const NumberCulture& culture = NumberCulture::Invariant());

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg()};
    return FormatText(pattern, std::span<const FormatArg>(list, sizeof...(Args)));
}

// The same with a display culture for the numbers.
template <class... Args>
std::string FormatWithCulture(const NumberCulture& culture, std::string_view pattern, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg()};
    return FormatText(pattern, std::span<const FormatArg>(list, sizeof...(Args)), culture);
}

// Number formatting with a standard or custom format text (empty: the default form).
std::string FormatNumber(double value, std::string_view format, const NumberCulture& culture = NumberCulture::Invariant());
std::string FormatNumber(float value, std::string_view format, const NumberCulture& culture = NumberCulture::Invariant());
std::string FormatNumber(std::int64_t value, std::string_view format, const NumberCulture& culture = NumberCulture::Invariant());
std::string FormatNumber(std::uint64_t value, std::string_view format, const NumberCulture& culture = NumberCulture::Invariant());

}  // namespace Hexling::Core
