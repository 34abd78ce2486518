#pragma once

#include <map>
#include <optional>
#include <string>

#include "services/backend/ClientModels.h"

namespace Hexling::Unity {

// Helpers over two backend results: a cloud function's log lines as text, and
// the discounted prices (hundredths of the price unit, by discount group) kept
// in a catalogue item's custom data.
class VuPlayFabExtensions {
public:
    struct InventoryItemPricingData {
        std::optional<std::map<std::string, double>> DiscountedPrices;
    };

    static std::string GetEncodedLog(const PlayFab::ClientModels::ExecuteCloudScriptResult* scriptResult);   // "{level}: {message}\n" per line; "" for none
    static std::map<std::string, double> GetDiscountedPrices(const PlayFab::ClientModels::CatalogItem* catalogItem);   // never none; empty on any failure
};

} // namespace Hexling::Unity
