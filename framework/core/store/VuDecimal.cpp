#include "core/store/VuDecimal.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace Hexling::Core::Store {
namespace {

constexpr std::uint8_t kMaximumScale = 18;
__extension__ using Int128 = __int128;

// 10^n for n in 0..18.
constexpr std::int64_t Pow10(int n) {
    std::int64_t value = 1;
    for (int i = 0; i < n; ++i) value *= 10;
    return value;
}

} // namespace

std::optional<VuDecimal> VuDecimal::TryParse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::int64_t units = 0;
    int scale = -1;  // -1 until the point is seen
    bool digits = false;
    for (const char c : text) {
        if (c == '.') {
            if (scale >= 0) return std::nullopt;
            scale = 0;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        digits = true;
        // A 19th digit after the point is refused, not rounded, even when it is a zero.
        if (scale >= 0 && scale == kMaximumScale) return std::nullopt;
        // Tested before the multiplication, which could otherwise overflow. After
        // 922337203685477580 a 7 still fits, but an 8 lowers the limit to 922337203685477579 and
        // is refused.
        if (units > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) return std::nullopt;
        units = units * 10 + (c - '0');
        if (scale >= 0) ++scale;
    }
    // Refuses "-." while "5." and ".5" pass.
    if (!digits) return std::nullopt;
    return VuDecimal(negative ? -units : units, static_cast<std::uint8_t>(scale < 0 ? 0 : scale));
}

VuDecimal VuDecimal::Parse(std::string_view text) {
    const auto parsed = TryParse(text);
    if (!parsed) throw std::invalid_argument("The text \"" + std::string(text) + "\" is not a decimal number");
    return *parsed;
}

std::string VuDecimal::ToString() const {
    const bool negative = m_units < 0;
    // Negated as unsigned because the magnitude of the smallest 64-bit value does not fit the
    // signed type.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(m_units) : static_cast<std::uint64_t>(m_units);
    std::string digits = std::to_string(magnitude);
    if (m_scale > 0) {
        // Pads so that a digit stands before the point: 5 units at scale 3 become "0005", then
        // "0.005".
        if (digits.size() <= m_scale) digits.insert(0, m_scale - digits.size() + 1, '0');
        digits.insert(digits.size() - m_scale, ".");
    }
    return negative ? "-" + digits : digits;
}

double VuDecimal::ToDouble() const { return std::strtod(ToString().c_str(), nullptr); }

int VuDecimal::Compare(const VuDecimal& a, const VuDecimal& b) {
    // Bring both to the larger scale in 128-bit arithmetic so nothing overflows.
    const int scale = a.m_scale > b.m_scale ? a.m_scale : b.m_scale;
    const Int128 left = static_cast<Int128>(a.m_units) * Pow10(scale - a.m_scale);
    const Int128 right = static_cast<Int128>(b.m_units) * Pow10(scale - b.m_scale);
    return left < right ? -1 : (left > right ? 1 : 0);
}

} // namespace Hexling::Core::Store
