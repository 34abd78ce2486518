// The player's inventory and currencies (never cached) and the catalogues.
#include "backend/client/VuPlayFabClient.h"
#include "backend/client/VuPlayFabClientLog.h"
#include "core/base/VuLogger.h"

#include <algorithm>

namespace Hexling::Unity {

using namespace PlayFab::ClientModels;
using Core::VuLogger;

// Hands over items and currencies from a single answer. On failure both are nullopt and only the
// error is set.
Engine::Routine VuPlayFabClient::GetInventoryAsync(GetInventoryCallback callback) {
    return Frame<GetUserInventoryResult>(
        shared_from_this(), "GetUserInventory", GetUserInventoryRequest{},
        [callback](const GetUserInventoryResult& result) {
            VuLogger::Log(kCategory, "[VuPlayFabClient] Successfully got user's inventory");
            if (callback) callback(result.Inventory, result.VirtualCurrency, std::nullopt);
        },
        [callback](const PlayFabError& error) {
            VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Error getting user's inventory: {0}, \"{1}\"", ErrorCodeName(error), error.ErrorMessage);
            if (callback) callback(std::nullopt, std::nullopt, error);
        });
}

// Narrows GetInventoryAsync to the items. The full request is still sent, so a caller that needs
// currencies too should use GetInventoryAsync once.
Engine::Routine VuPlayFabClient::GetInventoryItemsAsync(GetInventoryItemsCallback callback) {
    return GetInventoryAsync([callback](const auto& items, const auto&, const Error& error) {
        // The test is needed here: the wrapping lambda is never empty, so the check inside
        // GetInventoryAsync passes even when the caller gave no callback.
        if (callback) callback(items, error);
    });
}

Engine::Routine VuPlayFabClient::GetInventoryCurrenciesAsync(GetInventoryCurrencyCallback callback) {
    return GetInventoryAsync([callback](const auto&, const auto& currencies, const Error& error) {
        if (callback) callback(currencies, error);
    });
}

// The callback gets the uses left on the item as the server reports them; no local inventory has
// to be adjusted.
Engine::Routine VuPlayFabClient::ConsumeInventoryItemAsync(std::string itemInstanceID, int consumeCount, ConsumeInventoryItemCallback callback) {
    return Frame<ConsumeItemResult>(
        shared_from_this(), "ConsumeItem", ConsumeItemRequest{itemInstanceID, consumeCount},
        [callback, itemInstanceID](const ConsumeItemResult& result) {
            VuLogger::LogFormat(kCategory, "[VuPlayFabClient] Successfully consumed inventory item \"{0}\"", itemInstanceID);
            if (callback) callback(result.RemainingUses, std::nullopt);
        },
        [callback](const PlayFabError& error) {
            VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Error consuming inventory item: {0}, \"{1}\"", ErrorCodeName(error), error.ErrorMessage);
            if (callback) callback(std::nullopt, error);
        });
}

Engine::Routine VuPlayFabClient::GetCatalogueItemsAsync(std::optional<std::string> catalogue, GetCatalogueItemsCallback callback) {
    auto self = shared_from_this();
    // A request without a catalogue is cached under the empty name, while the request itself still
    // carries the original optional.
    const std::string key = catalogue.value_or(std::string());
    return Frame<GetCatalogItemsResult>(
        self, "GetCatalogItems", GetCatalogItemsRequest{catalogue},
        [self, callback, key](const GetCatalogItemsResult& result) {
            // A repeated download replaces the entry in place, so there is one entry per name and
            // the order of first download is kept. FindCatalogueItem depends on that order when no
            // catalogue is named.
            auto it = std::find_if(self->catalogueItems.begin(), self->catalogueItems.end(), [&](const auto& entry) { return entry.first == key; });
            if (it == self->catalogueItems.end()) self->catalogueItems.emplace_back(key, result.Catalog);
            else it->second = result.Catalog;
            VuLogger::LogFormat(kCategory, "[VuPlayFabClient] Successfully downloaded catalogue items for catalogue \"{0}\"", key);
            if (callback) callback(result, std::nullopt);
        },
        [callback](const PlayFabError& error) {
            VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Failed to download catalogue items. Error ({0}) \"{1}\"", ErrorCodeName(error),
                                     error.ErrorMessage);
            if (callback) callback(std::nullopt, error);
        });
}

// Searches the downloaded catalogues only and returns a copy of the item. With "sword" in A and
// then B, no catalogue ID finds the one in A, and the ID "B" finds the one in B.
std::optional<VuPlayFabClient::CatalogItem> VuPlayFabClient::FindCatalogueItem(const std::string& itemID, const std::optional<std::string>& catalogueID) const {
    auto match = [&](const std::vector<CatalogItem>& items) -> std::optional<CatalogItem> {
        for (const auto& item : items)
            if (item.ItemId == itemID) return item;
        return std::nullopt;
    };
    // An absent and an empty ID both mean a search through every cached catalogue, where the first
    // match wins.
    if (!catalogueID || catalogueID->empty()) {
        for (const auto& [name, items] : catalogueItems)
            if (auto found = match(items)) return found;
        return std::nullopt;
    }
    // A named catalogue settles the search: if it lacks the item, the others are not tried.
    for (const auto& [name, items] : catalogueItems)
        if (name == *catalogueID) return match(items);
    // Reached when the named catalogue is not cached, so a caller cannot tell this from an item
    // that does not exist.
    return std::nullopt;
}

} // namespace Hexling::Unity
