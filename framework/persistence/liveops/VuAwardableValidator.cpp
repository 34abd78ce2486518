/*
 * Keeps a two-level table, category to item to value rule, and checks rewards against it. The Add
 * methods build the table, the Get methods copy out its keys and rules, and IsValid accepts only a
 * reward whose category and item are both listed and whose value fits the item's type. The table
 * must therefore be filled before rewards are checked.
 */
#include "persistence/liveops/VuAwardableValidator.h"

#include <algorithm>
#include <cmath>

#include "core/base/VuLogger.h"
#include "persistence/serialization/SaveValueText.h"

namespace Hexling::Core::LiveOps {

// An existing category keeps its items. A category without items makes no reward valid.
void VuAwardableValidator::AddCategoryOption(const std::string& category) { categoryOptions.try_emplace(category); }

void VuAwardableValidator::AddItemOption(const std::string& category, const std::string& item, ValidationType valueType) {
    auto& items = categoryOptions[category].valueOptions;
    // The first type given to an item stays; a later call with another type is ignored. The
    // category is created when missing.
    if (!items.contains(item)) items[item].valueType = valueType;
}

void VuAwardableValidator::AddValueOption(const std::string& category, const std::string& item, const std::string& value) {
    auto& items = categoryOptions[category].valueOptions;
    auto [entry, created] = items.try_emplace(item);
    // Only an item created here becomes a Dropdown. One added earlier as Int stays Int, and
    // IsValid then checks the number and not the list.
    if (created) entry->second.valueType = ValidationType::Dropdown;
    auto& values = entry->second.dropdownValues;
    if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
}

std::vector<std::string> VuAwardableValidator::GetCategories() const {
    std::vector<std::string> categories;
    for (const auto& [category, options] : categoryOptions) categories.push_back(category);
    return categories;
}

// No result means the category is unknown, while an empty list means it is known but has no items.
std::optional<std::vector<std::string>> VuAwardableValidator::GetItems(const std::string& category) const {
    const auto found = categoryOptions.find(category);
    if (found == categoryOptions.end()) return std::nullopt;
    std::vector<std::string> items;
    for (const auto& [item, options] : found->second.valueOptions) items.push_back(item);
    return items;
}

std::optional<std::vector<std::string>> VuAwardableValidator::GetValues(const std::string& category, const std::string& item) const {
    const auto found = categoryOptions.find(category);
    if (found == categoryOptions.end()) return std::nullopt;
    const auto options = found->second.valueOptions.find(item);
    if (options == found->second.valueOptions.end()) return std::nullopt;
    return options->second.dropdownValues;
}

// An unknown pair is logged as an error and reported as String, so a caller cannot tell it from a
// real String item by the result alone.
VuAwardableValidator::ValidationType VuAwardableValidator::GetValueType(const std::string& category, const std::string& item) const {
    const auto found = categoryOptions.find(category);
    if (found != categoryOptions.end()) {
        const auto options = found->second.valueOptions.find(item);
        if (options != found->second.valueOptions.end()) return options->second.valueType;
    }
    VuLogger::LogError("Could not find value type for (category: `" + category + "`, item: `" + item + "`)");
    return ValidationType::String;
}

bool VuAwardableValidator::IsValid(const Hexling::Core::VuReward& reward) const {
    const auto found = categoryOptions.find(reward.Category);
    if (found == categoryOptions.end()) return false;
    const auto options = found->second.valueOptions.find(reward.Item);
    if (options == found->second.valueOptions.end()) return false;
    using Hexling::Core::Serialization::SaveValueText::TryParseInvariantDouble;
    using Hexling::Core::Serialization::SaveValueText::TryParseInvariantInt;
    switch (options->second.valueType) {
    case ValidationType::Int: return TryParseInvariantInt(reward.Value).has_value();
    case ValidationType::Double: {
        const auto number = TryParseInvariantDouble(reward.Value);
        // A text that parses to NaN is refused too.
        return number && !std::isnan(*number);
    }
    case ValidationType::String: return true;
    case ValidationType::Dropdown: {
        const auto& values = options->second.dropdownValues;
        // Options match as exact text: with "5" listed, "5.0" is refused. A Dropdown with no
        // values refuses everything.
        return std::find(values.begin(), values.end(), reward.Value) != values.end();
    }
    }
    return false;
}

} // namespace Hexling::Core::LiveOps
