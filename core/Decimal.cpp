/*
 * Reads, prints, adds, subtracts and compares exact decimals held as a 64-bit unit count and a
 * scale. Arithmetic widens both operands to 128 bits, brings them to the larger of the two scales
 * and narrows the result, throwing when it no longer fits. Doubles convert through text in both
 * directions, so the parser and the printer also define those conversions.
 */
#include "core/Decimal.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Hexling::Core {

namespace {
// For scales from 0 to MaxScale, a 64-bit count times at most 10^18 stays near 9.2e36, so a
// rescaled sum fits in 128 bits.
__extension__ typedef __int128 Wide;

constexpr std::int64_t Pow10(int n) {
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

Wide Rescale(const Decimal& d, int scale) { return static_cast<Wide>(d.units()) * Pow10(scale - d.scale()); }

Decimal Narrow(Wide units, int scale) {
    if (units > INT64_MAX || units < INT64_MIN) throw std::overflow_error("Decimal overflow");
    return Decimal(static_cast<std::int64_t>(units), scale);
}
} // namespace

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    size_t i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    Wide units = 0;
    int scale = 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (point) {
                // Excess digits are cut off without rounding, but the loop still checks that they
                // are digits.
                if (scale == MaxScale) continue;   // beyond the finest unit: dropped
                ++scale;
            }
            units = units * 10 + (c - '0');
            // Checking after each digit keeps the magnitude within INT64_MAX, so applying the sign
            // at the end cannot overflow.
            if (units > INT64_MAX) return std::nullopt;
        } else if (c == '.' && !point) {
            point = true;
        } else if (c == 'e' || c == 'E') {
            break;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    if (i < text.size()) {                          // exponent
        int exponent = 0;
        std::string_view rest = text.substr(i + 1);
        // std::from_chars accepts a minus sign but no plus, so the plus is removed first.
        if (!rest.empty() && rest[0] == '+') rest.remove_prefix(1);
        auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
        if (ec != std::errc() || ptr != rest.data() + rest.size() || exponent > 18 || exponent < -18) return std::nullopt;
        // The exponent only moves the scale: "1.5e-2" goes from 15 at scale 1 to 15 at scale 3.
        // "1.5e2" reaches scale -1, and the loop turns it into 150 at scale 0.
        scale -= exponent;
        while (scale < 0) {
            units *= 10;
            ++scale;
            if (units > INT64_MAX) return std::nullopt;
        }
        if (scale > MaxScale) return std::nullopt;
    }
    if (negative) units = -units;
    return Decimal(static_cast<std::int64_t>(units), scale);
}

Decimal Decimal::Parse(std::string_view text) {
    if (auto value = TryParse(text)) return *value;
    throw std::invalid_argument("Not a decimal number: '" + std::string(text) + "'");
}

// Finite values whose text TryParse refuses, such as 1e20, throw std::invalid_argument as well.
Decimal Decimal::FromDouble(double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("Decimal cannot hold a non-finite number");
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Parse(std::string_view(buffer, static_cast<size_t>(ptr - buffer)));
}

double Decimal::ToDouble() const {
    double value = 0;
    const std::string text = ToString();
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string Decimal::ToString() const {
    const bool negative = m_units < 0;
    // Negating in unsigned arithmetic is defined even for INT64_MIN, whose magnitude has no signed
    // form.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(m_units) : static_cast<std::uint64_t>(m_units);
    std::string digits = std::to_string(magnitude);
    if (m_scale > 0) {
        // Pads so that a digit stands before the point: 5 units at scale 2 become "005", then
        // "0.05".
        if (digits.size() <= m_scale) digits.insert(0, m_scale - digits.size() + 1, '0');
        digits.insert(digits.size() - m_scale, 1, '.');
    }
    return negative ? "-" + digits : digits;
}

Decimal Decimal::operator+(const Decimal& other) const {
    const int scale = std::max(m_scale, other.m_scale);
    return Narrow(Rescale(*this, scale) + Rescale(other, scale), scale);
}

Decimal Decimal::operator-(const Decimal& other) const {
    const int scale = std::max(m_scale, other.m_scale);
    return Narrow(Rescale(*this, scale) - Rescale(other, scale), scale);
}

Decimal Decimal::operator-() const { return Narrow(-static_cast<Wide>(m_units), m_scale); }

// Compares values and ignores how they are scaled, so 1.5 and 1.50 are equal.
std::strong_ordering Decimal::operator<=>(const Decimal& other) const {
    const int scale = std::max(m_scale, other.m_scale);
    const Wide a = Rescale(*this, scale);
    const Wide b = Rescale(other, scale);
    return a < b ? std::strong_ordering::less : a > b ? std::strong_ordering::greater : std::strong_ordering::equal;
}

} // namespace Hexling::Core
