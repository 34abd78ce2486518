/*
 * Combines, undoes, evaluates and prints modifiers. Multiplication merges the flags of both sides
 * first, then sends flat, increment and factor separately through one helper that picks a maximum,
 * a minimum or the plain operation. Division accepts only unflagged operands, and the result, text
 * and hash just read the fields.
 */
#include "rules/modifiers/VuModifier.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>

namespace Pemble::Core {

namespace {

using Flags = VuModifier::BitFlags;

// Combines one component: maximum when either side carries maxFlag, else minimum when either
// side carries minFlag, else the plain operation.
template <typename Plain>
double CombineComponent(double lhs, double rhs, Flags unionFlags, Flags maxFlag, Flags minFlag, Plain plain) {
    // Maximum is tested first, so it wins when both flags are present: 2 and 5 then give 5, not 2.
    if ((unionFlags & maxFlag) != Flags::None) return std::max(lhs, rhs);
    if ((unionFlags & minFlag) != Flags::None) return std::min(lhs, rhs);
    return plain(lhs, rhs);
}

// std::to_chars ignores the locale, so 0.5 prints with a point everywhere, in the shortest text
// that reads back as the same double.
std::string InvariantNumber(double value) {
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc()) return "NaN";
    return std::string(buffer.data(), end);
}

}  // namespace

VuModifier VuModifier::Inverse() const {
    return {-flat, -percentIncrementing, 1.0 / percentCompounding, flags};
}

// Flat 10, increment 0.5 and factor 2 give 2 * (10 * 1.5) = 30. Finite percentages on a flat of 0
// still give 0.
double VuModifier::result() const {
    return percentCompounding * (flat * (percentIncrementing + 1.0));
}

bool VuModifier::HasFlag(BitFlags flag) const {
    return (flags & flag) != BitFlags::None;
}

std::string VuModifier::ToString() const {
    return "[Mod flat=" + InvariantNumber(flat) + " inc=" + InvariantNumber(percentIncrementing) +
           " cmp=" + InvariantNumber(percentCompounding) +
           " flags=" + std::to_string(static_cast<std::int32_t>(flags)) + "]";
}

VuModifier operator*(const VuModifier& lhs, const VuModifier& rhs) {
    // Plain flats 4 and 3 followed by 5 with MaxFlatValue give max(7, 5) = 7; with the flagged 5
    // first, each later step is a maximum too and the outcome is 5.
    const Flags all = lhs.flags | rhs.flags;
    VuModifier out;
    out.flags = all;
    out.percentCompounding = CombineComponent(lhs.percentCompounding, rhs.percentCompounding, all,
                                              Flags::MaxCompoundValue, Flags::MinCompoundValue, std::multiplies<>());
    out.percentIncrementing = CombineComponent(lhs.percentIncrementing, rhs.percentIncrementing, all,
                                               Flags::MaxIncrementalValue, Flags::MinIncrementalValue, std::plus<>());
    out.flat = CombineComponent(lhs.flat, rhs.flat, all, Flags::MaxFlatValue, Flags::MinFlatValue, std::plus<>());
    return out;
}

VuModifier operator/(const VuModifier& lhs, const VuModifier& rhs) {
    // A minimum or maximum keeps just one operand, so the other cannot be recovered by subtracting
    // or dividing.
    if (lhs.flags != Flags::None || rhs.flags != Flags::None) throw VuModifierDivisionError();
    return {lhs.flat - rhs.flat, lhs.percentIncrementing - rhs.percentIncrementing,
            lhs.percentCompounding / rhs.percentCompounding, Flags::None};
}

std::size_t VuModifier::GetHashCode() const {
    // +0.0 and -0.0 compare equal, so they must hash alike.
    auto h = [](double d) { return std::hash<double>()(d == 0.0 ? 0.0 : d); };
    std::size_t seed = h(flat);
    // The running seed is shifted into each step, so the position of a value counts: flat 1 and
    // increment 1 follow different paths.
    for (std::size_t part : {h(percentIncrementing), h(percentCompounding),
                             std::hash<std::int32_t>()(static_cast<std::int32_t>(flags))})
        seed ^= part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

}  // namespace Pemble::Core
