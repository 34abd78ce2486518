#pragma once
// VuAwardableValidator: which reward categories, items and values may be typed
// into live-ops gifts, and the check of a reward against that description.
// JSON: {"categoryOptions":{category:{"valueOptions":{item:{"valueType":n,"dropdownValues":[..]}}}}}.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/JsonRecord.h"
#include "persistence/economy/VuReward.h"

namespace Hexling::Core::LiveOps {

class VuAwardableValidator {
public:
    enum class ValidationType : std::int32_t { Int = 0, Double = 1, String = 2, Dropdown = 3 };

    struct ValueOptions {
        ValidationType valueType = ValidationType::String;
        std::vector<std::string> dropdownValues;
    };
    struct ItemOptions {
        std::map<std::string, ValueOptions> valueOptions;   // item -> value options
    };

    void AddCategoryOption(const std::string& category);
    void AddItemOption(const std::string& category, const std::string& item, ValidationType valueType);
    void AddValueOption(const std::string& category, const std::string& item, const std::string& value);
    std::vector<std::string> GetCategories() const;
    std::optional<std::vector<std::string>> GetItems(const std::string& category) const;
    std::optional<std::vector<std::string>> GetValues(const std::string& category, const std::string& item) const;
    ValidationType GetValueType(const std::string& category, const std::string& item) const;  // String (logged) when unknown
    bool IsValid(const Hexling::Core::VuReward& reward) const;

    ZEPH_JSON_FIELDS(VuAwardableValidator, categoryOptions)

private:
    std::map<std::string, ItemOptions> categoryOptions;      // category -> item options
};

ZEPH_JSON_RECORD(VuAwardableValidator::ValueOptions, valueType, dropdownValues)
ZEPH_JSON_RECORD(VuAwardableValidator::ItemOptions, valueOptions)

} // namespace Hexling::Core::LiveOps
