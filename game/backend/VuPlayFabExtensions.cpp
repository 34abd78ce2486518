/*
 * Reads two backend results without ever failing towards the caller: null input gives an empty
 * value, and bad JSON is logged and gives an empty table.
 */
#include "backend/VuPlayFabExtensions.h"

#include "core/base/VuLogger.h"

namespace Hexling::Unity {

std::string VuPlayFabExtensions::GetEncodedLog(const PlayFab::ClientModels::ExecuteCloudScriptResult* scriptResult) {
    if (!scriptResult) return {};
    std::string text;
    for (const auto& line : scriptResult->Logs) text += line.Level + ": " + line.Message + "\n";
    return text;
}

std::map<std::string, double> VuPlayFabExtensions::GetDiscountedPrices(const PlayFab::ClientModels::CatalogItem* catalogItem) {
    if (!catalogItem || catalogItem->CustomData.empty()) return {};
    try {
        const auto data = nlohmann::json::parse(catalogItem->CustomData);
        // Thrown to reach the handler below, so wrong shape and broken JSON end alike.
        if (!data.is_object()) throw std::runtime_error("The catalogue item's custom data is not a JSON object");
        auto prices = data.find("DiscountedPrices");
        if (prices == data.end() || prices->is_null()) return {};
        // One value that is not a number throws and drops the whole table, not just its entry.
        return prices->get<std::map<std::string, double>>();
    } catch (const std::exception& e) {
        Core::VuLogger::LogException(e);
        return {};
    }
}

} // namespace Hexling::Unity
