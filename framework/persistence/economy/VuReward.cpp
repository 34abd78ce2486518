/*
 * Implements the parts of the reward record that treat its text fields as numbers and its metadata
 * as an optional shared map. Value stays text: it is parsed on each read and rewritten on each
 * set. The detail helpers serve the typed GetMetaData template in the header.
 */
#include "persistence/economy/VuReward.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Hexling::Core {

namespace detail {

// The typed GetMetaData catches this exception itself, logs it and returns its fallback, so a bad
// text does not reach the caller as a throw.
void ThrowMetaDataConversion(std::string_view key, std::string_view text, std::string_view type) {
    throw std::invalid_argument("[VuReward] The metadata \"" + std::string(key) + "\" holds \"" + std::string(text) +
                                "\", which is not a valid " + std::string(type));
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast keeps bytes above 127 from reaching tolower as negative values, which is
        // undefined behaviour.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

} // namespace detail

VuReward VuReward::Empty() {
    VuReward reward("", "", "0");
    reward.MetaData = std::make_shared<MetaDataMap>();
    return reward;
}

double VuReward::Quantity() const {
    const auto number = Hexling::Core::Serialization::SaveValueText::TryParseInvariantDouble(Value);
    return number.value_or(std::numeric_limits<double>::quiet_NaN());
}

void VuReward::SetQuantity(double quantity) { Value = Hexling::Core::Serialization::SaveValueText::FormatDouble(quantity); }

std::optional<std::string> VuReward::GetMetaData(std::string_view key) const {
    if (!MetaData) return std::nullopt;
    const auto found = MetaData->find(std::string(key));
    if (found == MetaData->end()) return std::nullopt;
    return found->second;
}

void VuReward::SetMetaData(const std::string& key, std::string value) {
    // Copies made while there was no map do not see the one created here.
    if (!MetaData) MetaData = std::make_shared<MetaDataMap>();
    (*MetaData)[key] = std::move(value);
}

VuReward VuReward::Clone() const {
    VuReward copy(Category, Item, Value);
    if (MetaData) copy.MetaData = std::make_shared<MetaDataMap>(*MetaData);
    return copy;
}

bool VuReward::operator==(const VuReward& other) const {
    if (Category != other.Category || Item != other.Item || Value != other.Value) return false;
    // An absent map equals only another absent map, so Empty() differs from VuReward("", "", "0").
    // Values compare as text: "1" and "1.0" are unequal.
    if (!MetaData || !other.MetaData) return !MetaData == !other.MetaData;
    return *MetaData == *other.MetaData;
}

} // namespace Hexling::Core
