#pragma once

// VuModifier: the numeric modifier of the rule services. A flat amount with an
// additive percentage and a multiplicative factor; result = factor * (flat * (1 + increment)).
// Two modifiers combine with operator*: flats and increments add, factors multiply, unless a
// Min/Max flag on either side turns that component's combination into a minimum or maximum.
// Plain value type, any thread. Trap: once a Min/Max flag is present, combination order
// matters, because the flags accumulate into the result.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/json/JsonRecord.h"

namespace Pemble::Core {

// Raised by operator/ when either side carries a flag.
class VuModifierDivisionError : public std::logic_error {
public:
    VuModifierDivisionError() : std::logic_error("Cannot divide modifiers with flag behaviours") {}
};

struct VuModifier {
    enum class BitFlags : std::int32_t {
        None = 0,
        MinFlatValue = 1,
        MinIncrementalValue = 2,
        MinCompoundValue = 4,
        MaxFlatValue = 1024,
        MaxIncrementalValue = 2048,
        MaxCompoundValue = 4096,
    };

    double flat = 0.0;                 // the amount
    double percentIncrementing = 0.0;  // additive percentage as a fraction (0.5 adds half)
    double percentCompounding = 1.0;   // multiplicative factor (1 is neutral)
    BitFlags flags = BitFlags::None;   // combination behaviour per component

    // Default construction gives the identity (0, 0, 1, None), the neutral element of combination.
    constexpr VuModifier() = default;
    constexpr VuModifier(double flatValue, double increment, double compound, BitFlags bitFlags = BitFlags::None)
        : flat(flatValue), percentIncrementing(increment), percentCompounding(compound), flags(bitFlags) {}

    static constexpr VuModifier Identity() { return {0.0, 0.0, 1.0, BitFlags::None}; }
    static constexpr VuModifier FromFlat(double value) { return {value, 0.0, 1.0, BitFlags::None}; }
    static constexpr VuModifier FromPercentIncremental(double value) { return {0.0, value, 1.0, BitFlags::None}; }
    static constexpr VuModifier FromPercentCompounding(double value) { return {0.0, 0.0, value, BitFlags::None}; }

    VuModifier Inverse() const;      // (-flat, -increment, 1/factor, same flags)
    double result() const;           // factor * (flat * (increment + 1)), in that order
    bool HasFlag(BitFlags flag) const;
    std::string ToString() const;    // "[Mod flat={0} inc={1} cmp={2} flags={3}]"

    friend VuModifier operator*(const VuModifier& lhs, const VuModifier& rhs);  // the combination
    friend VuModifier operator/(const VuModifier& lhs, const VuModifier& rhs);  // undoes a plain combination; throws with flags
    VuModifier& operator*=(const VuModifier& rhs) { return *this = *this * rhs; }

    friend bool operator==(const VuModifier& lhs, const VuModifier& rhs) {
        return lhs.flat == rhs.flat && lhs.percentIncrementing == rhs.percentIncrementing &&
               lhs.percentCompounding == rhs.percentCompounding && lhs.flags == rhs.flags;
    }
    std::size_t GetHashCode() const;  // consistent with ==
};

constexpr VuModifier::BitFlags operator|(VuModifier::BitFlags a, VuModifier::BitFlags b) {
    return static_cast<VuModifier::BitFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr VuModifier::BitFlags operator&(VuModifier::BitFlags a, VuModifier::BitFlags b) {
    return static_cast<VuModifier::BitFlags>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

// JSON form: exactly "flat", "percentIncrementing", "percentCompounding" and "flags" (a number).
// Missing members keep the identity's values; other members are ignored.
ZEPH_JSON_RECORD(VuModifier, flat, percentIncrementing, percentCompounding, flags)

}  // namespace Pemble::Core

template <>
struct std::hash<Pemble::Core::VuModifier> {
    std::size_t operator()(const Pemble::Core::VuModifier& m) const noexcept { return m.GetHashCode(); }
};
