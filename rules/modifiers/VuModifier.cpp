/*
 * Does the arithmetic of modifiers made of a flat part, an incremental percentage, a compounding
 * factor and flags, and converts them to text, hash and JSON. Multiplying merges two modifiers
 * into one, part by part, with the flags deciding whether a part is combined plainly or by maximum
 * or minimum. Dividing and Inverse go the other way, and result() reduces the merged modifier to
 * one number.
 */
#include "rules/modifiers/VuModifier.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>

#include <nlohmann/json.hpp>

namespace Pemble::Core {

namespace {

using Flags = VuModifier::BitFlags;

// Combines one component: maximum when either side carries maxFlag, else minimum when either
// side carries minFlag, else the plain operation.
template <typename Plain>
double CombineComponent(double lhs, double rhs, Flags unionFlags, Flags maxFlag, Flags minFlag, Plain plain) {
    // The maximum is tested first, so it wins when both flags are present. With 0.2 and 0.5 as
    // increments, the max flag gives 0.5, the min flag 0.2, and no flag the sum 0.7.
    if ((unionFlags & maxFlag) != Flags::None) return std::max(lhs, rhs);
    if ((unionFlags & minFlag) != Flags::None) return std::min(lhs, rhs);
    return plain(lhs, rhs);
}

// std::to_chars ignores the locale, so the decimal separator is a point everywhere, and it writes
// the shortest text that reads back to the same double.
std::string InvariantNumber(double value) {
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc()) return "NaN";
    return std::string(buffer.data(), end);
}

// Reads a member by its exact name, then ignoring case.
const nlohmann::json* FindMember(const nlohmann::json& json, const char* name) {
    if (auto it = json.find(name); it != json.end()) return &*it;
    std::string wanted(name);
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (key.size() == wanted.size() &&
            std::equal(key.begin(), key.end(), wanted.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return &*it;
    }
    return nullptr;
}

// A missing or non-numeric member leaves out as it was, so the modifier keeps its earlier value.
void ReadNumber(const nlohmann::json& json, const char* name, double& out) {
    if (const auto* member = FindMember(json, name); member && member->is_number()) out = member->get<double>();
}

}  // namespace

// Without flags, a modifier times its inverse is neutral: {10, 0.5, 2} inverts to {-10, -0.5,
// 0.5}, and the product is {0, 0, 1}.
VuModifier VuModifier::Inverse() const {
    return {-flat, -percentIncrementing, 1.0 / percentCompounding, flags};
}

// Flat 10, increment 0.5 and compounding 2 give 2 * (10 * 1.5) = 30. With a flat part of 0 the
// result is 0 whatever the percentages are.
double VuModifier::result() const {
    return percentCompounding * (flat * (percentIncrementing + 1.0));
}

// For a mask of several bits, one shared bit is enough.
bool VuModifier::HasFlag(BitFlags flag) const {
    return (flags & flag) != BitFlags::None;
}

std::string VuModifier::ToString() const {
    return "[Mod flat=" + InvariantNumber(flat) + " inc=" + InvariantNumber(percentIncrementing) +
           " cmp=" + InvariantNumber(percentCompounding) +
           " flags=" + std::to_string(static_cast<std::int32_t>(flags)) + "]";
}

VuModifier operator*(const VuModifier& lhs, const VuModifier& rhs) {
    // The flags are merged first, so a flag on either side governs both operands and carries over
    // to later products.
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
    // A maximum or minimum cannot be undone: 5 as the larger of two values does not tell what the
    // other was. Flagged operands are therefore refused.
    if (lhs.flags != Flags::None || rhs.flags != Flags::None) throw VuModifierDivisionError();
    return {lhs.flat - rhs.flat, lhs.percentIncrementing - rhs.percentIncrementing,
            lhs.percentCompounding / rhs.percentCompounding, Flags::None};
}

std::size_t VuModifier::GetHashCode() const {
    // +0.0 and -0.0 compare equal, so they must hash alike.
    auto h = [](double d) { return std::hash<double>()(d == 0.0 ? 0.0 : d); };
    std::size_t seed = h(flat);
    // Mixing one part after another makes the order count, so equal numbers in different fields
    // usually hash differently.
    for (std::size_t part : {h(percentIncrementing), h(percentCompounding),
                             std::hash<std::int32_t>()(static_cast<std::int32_t>(flags))})
        seed ^= part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

void to_json(nlohmann::json& json, const VuModifier& modifier) {
    json = nlohmann::json::object();
    json["flat"] = modifier.flat;
    json["percentIncrementing"] = modifier.percentIncrementing;
    json["percentCompounding"] = modifier.percentCompounding;
    json["flags"] = static_cast<std::int32_t>(modifier.flags);
}

void from_json(const nlohmann::json& json, VuModifier& modifier) {
    if (!json.is_object()) return;
    ReadNumber(json, "flat", modifier.flat);
    ReadNumber(json, "percentIncrementing", modifier.percentIncrementing);
    ReadNumber(json, "percentCompounding", modifier.percentCompounding);
    // A flags member with a fraction or in text form is ignored, and the flags stay unchanged.
    if (const auto* member = FindMember(json, "flags"); member && member->is_number_integer())
        modifier.flags = static_cast<VuModifier::BitFlags>(member->get<std::int32_t>());
}

}  // namespace Pemble::Core
