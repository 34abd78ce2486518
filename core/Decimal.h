#pragma once
// An exact decimal number for money: an integer count of 10^-scale units.
// Prices parsed from "4.99" stay 4.99; no binary rounding creeps in. Text is
// invariant ("-12.50" keeps its scale). Arithmetic keeps the larger scale and
// throws std::overflow_error rather than wrapping.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Hexling::Core {

class Decimal {
public:
    static constexpr int MaxScale = 18;

    constexpr Decimal() = default;
    constexpr Decimal(std::int64_t units, int scale) : m_units(units), m_scale(static_cast<std::uint8_t>(scale)) {}
    static Decimal FromInt(std::int64_t value) { return Decimal(value, 0); }
    static Decimal FromDouble(double value);                     // via the shortest round-trip text
    static std::optional<Decimal> TryParse(std::string_view text); // "12", "-0.75", "1.5e2"
    static Decimal Parse(std::string_view text);                 // throws std::invalid_argument

    std::int64_t units() const { return m_units; }
    int scale() const { return m_scale; }
    double ToDouble() const;
    std::string ToString() const;                                // invariant, keeps the scale

    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator-() const;
    std::strong_ordering operator<=>(const Decimal& other) const;
    bool operator==(const Decimal& other) const { return (*this <=> other) == 0; }

private:
    std::int64_t m_units = 0;
    std::uint8_t m_scale = 0;
};

} // namespace Hexling::Core
