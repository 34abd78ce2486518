#pragma once
// VuDecimal: an exact decimal number for prices (a signed 64-bit count of
// units of 10^-scale, scale 0..18). Prices read from the stores ("4.99")
// keep their exact digits; no binary floating point is involved. JSON: the
// number written with its digits ("4.99"); read from a JSON number or text.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/JsonCodec.h"

namespace Hexling::Core::Store {

class VuDecimal {
public:
    constexpr VuDecimal() = default;
    constexpr VuDecimal(std::int64_t units, std::uint8_t scale) : m_units(units), m_scale(scale) {}

    static std::optional<VuDecimal> TryParse(std::string_view text);   // "-12.340", "7", "1e2" is refused
    static VuDecimal Parse(std::string_view text);                     // throws std::invalid_argument

    std::int64_t units() const { return m_units; }
    std::uint8_t scale() const { return m_scale; }
    std::string ToString() const;                                      // invariant digits, the scale kept: "12.340"
    double ToDouble() const;                                           // for display only

    friend bool operator==(const VuDecimal& a, const VuDecimal& b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const VuDecimal& a, const VuDecimal& b) { return Compare(a, b) <=> 0; }

private:
    static int Compare(const VuDecimal& a, const VuDecimal& b);
    std::int64_t m_units = 0;
    std::uint8_t m_scale = 0;
};

} // namespace Hexling::Core::Store

namespace Hexling::Core::Json {
template <>
struct Codec<Hexling::Core::Store::VuDecimal> {
    static void Write(JsonWriter& w, const Hexling::Core::Store::VuDecimal& value) { w.RawValue(value.ToString()); }
    template <class J>
    static void Read(const J& node, Hexling::Core::Store::VuDecimal& out) {
        std::string text;
        if (node.is_string()) text = node.template get<std::string>();
        else if (node.is_number_integer()) text = std::to_string(node.template get<std::int64_t>());
        else if (node.is_number_unsigned()) text = std::to_string(node.template get<std::uint64_t>());
        else if (node.is_number_float()) text = node.dump();   // the parser's shortest text of the number
        else throw JsonException("Expected a decimal number");
        const auto parsed = Hexling::Core::Store::VuDecimal::TryParse(text);
        if (!parsed) throw JsonException("The text \"" + text + "\" is not a decimal number");
        out = *parsed;
    }
};
} // namespace Hexling::Core::Json
