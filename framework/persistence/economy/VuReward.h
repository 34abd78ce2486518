#pragma once
// VuReward: the single record for anything the player receives.
//
// A category (the kind of thing), an item (which thing of that kind), a value
// (usually an amount written as a number) and optional text metadata. A
// reward never changes player state by itself: it is handed to the reward
// manager. Copies share the metadata map (a key set through one copy is seen
// by all of them); Clone gives a copy with a map of its own.
// JSON: {"Category":..,"Item":..,"Value":..,"MetaData":{..} or null}.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <limits>
#include <type_traits>

#include "core/json/JsonRecord.h"
#include "persistence/PersistenceLog.h"
#include "persistence/serialization/SaveValueText.h"

namespace Hexling::Core {

class VuReward {
public:
    using MetaDataMap = std::map<std::string, std::string>;

    static constexpr const char* METADATA_SOURCE = "source";
    static constexpr const char* METADATA_ANALYTIC_CONTEXT = "analyticContext";
    static constexpr const char* METADATA_VISIBILITY = "visible";
    static constexpr const char* METADATA_REPEATABLE = "repeatable";

    std::string Category;
    std::string Item;
    std::string Value;
    std::shared_ptr<MetaDataMap> MetaData;   // shared between copies; empty pointer when the reward has none

    VuReward() = default;
    VuReward(std::string category, std::string item, std::string value)
        : Category(std::move(category)), Item(std::move(item)), Value(std::move(value)) {}

    static VuReward Empty();                       // "", "", "0" and a present, empty map

    double Quantity() const;                       // Value as a number; NaN when it is not one
    void SetQuantity(double quantity);             // Value becomes the number's general text ("15", "1.5")

    std::optional<std::string> GetMetaData(std::string_view key) const;   // none without a map or key
    template <typename T>
    T GetMetaData(std::string_view key, T fallback) const;                // converted; fallback (logged) on failure
    void SetMetaData(const std::string& key, std::string value);          // creates the map when absent
    VuReward Clone() const;                                               // a copy with its own map

    bool operator==(const VuReward& other) const;  // equal texts and equal metadata contents
};

ZEPH_JSON_RECORD(VuReward, Category, Item, Value, MetaData)

namespace detail {
[[noreturn]] void ThrowMetaDataConversion(std::string_view key, std::string_view text, std::string_view type);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
} // namespace detail

template <typename T>
T VuReward::GetMetaData(std::string_view key, T fallback) const {
    const auto text = GetMetaData(key);
    if (!text) return fallback;
    try {
        if constexpr (std::is_same_v<T, bool>) {
            if (detail::EqualsIgnoreCaseAscii(*text, "true")) return true;
            if (detail::EqualsIgnoreCaseAscii(*text, "false")) return false;
            detail::ThrowMetaDataConversion(key, *text, "Boolean");
        } else if constexpr (std::is_same_v<T, std::string>) {
            return *text;
        } else if constexpr (std::is_integral_v<T>) {
            const auto number = Hexling::Core::Serialization::SaveValueText::TryParseInvariantDouble(*text);
            if (!number || *number != static_cast<double>(static_cast<long long>(*number)) ||
                *number < static_cast<double>(std::numeric_limits<T>::min()) ||
                *number > static_cast<double>(std::numeric_limits<T>::max())) {
                detail::ThrowMetaDataConversion(key, *text, "integer");
            }
            return static_cast<T>(*number);
        } else if constexpr (std::is_floating_point_v<T>) {
            const auto number = Hexling::Core::Serialization::SaveValueText::TryParseInvariantDouble(*text);
            if (!number) detail::ThrowMetaDataConversion(key, *text, "number");
            return static_cast<T>(*number);
        } else {
            static_assert(std::is_same_v<T, bool>, "metadata converts to booleans, numbers and texts");
        }
    } catch (const std::exception& failure) {
        Hexling::Core::Serialization::Log::Exception(failure);
        return fallback;
    }
}

} // namespace Hexling::Core
