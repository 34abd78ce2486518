/*
 * Translates store definitions into what the purchase service expects and works out the price of a
 * completed purchase. A discounted variant of a product is known by its master id plus a group
 * suffix, and the id functions here all build on that one format. The price lookup goes the other
 * way, from the store id that was bought back to its discount group, then to the catalogue price.
 */
#include "shop/store/VuIAPDefinitionExtensions.h"

#include "backend/VuPlayFabExtensions.h"
#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "shop/store/VuBaseIAPStore.h"

namespace Hexling::Unity::Store {

using Hexling::Core::VuLogger;
using Hexling::Core::Store::VuStoreUtility;

// Master id "gems" with group "sale" gives "gems.sale"; with no group or an empty one it stays
// "gems".
std::string VuIAPDefinitionExtensions::GetModifiedMasterID(const VuIAPDefinition& definition, const std::optional<std::string>& group) {
    if (!group || group->empty()) return definition.masterID.value_or("");
    return definition.masterID.value_or("") + "." + *group;
}

bool VuIAPDefinitionExtensions::ContainsModifiedMasterID(const VuIAPDefinition& definition, const std::string& id) {
    // Records without a group are skipped, so the plain master id gives false here.
    for (const auto& record : definition.GetStoreIDs())
        if (record.discountGroupID && !record.discountGroupID->empty() && GetModifiedMasterID(definition, record.discountGroupID) == id) return true;
    return false;
}

Purchasing::ProductType VuIAPDefinitionExtensions::GetUnityProductType(const VuIAPDefinition& definition) {
    switch (definition.productType) {
    case VuIAPDefinition::ProductType::NonConsumable: return Purchasing::ProductType::NonConsumable;
    case VuIAPDefinition::ProductType::Subscription: return Purchasing::ProductType::Subscription;
    case VuIAPDefinition::ProductType::Consumable: break;
    }
    // Consumable leaves the switch and ends here, as would a value outside the enumeration.
    return Purchasing::ProductType::Consumable;
}

std::optional<std::string> VuIAPDefinitionExtensions::ServiceStoreName(const std::optional<std::string>& current) {
    if (current == VuStoreUtility::IOS_APPSTORE) return std::string("AppleAppStore");
    if (current == VuStoreUtility::ANDROID_GOOGLEPLAY) return std::string("GooglePlay");
    if (current == VuStoreUtility::WEB_KONGREGATE) return std::string("Kongregate");
    return std::nullopt;
}

// Gives one entry per record of the current store. A plain record and one in group "sale" yield
// two products, "gems" and "gems.sale", each with its own store id.
std::vector<VuIAPDefinitionExtensions::UnityStoreIDs> VuIAPDefinitionExtensions::GetUnityIDs(const VuIAPDefinition& definition, bool inEditor) {
    std::vector<UnityStoreIDs> out;
    for (const auto& record : definition.storeSpecificIDs) {
        if (record.storeName != VuStoreUtility::currentStoreName) continue;
        UnityStoreIDs entry{GetModifiedMasterID(definition, record.discountGroupID), {}};
        // A store the service has no name for adds no id here, so outside the editor its entry
        // keeps an empty id map.
        if (auto name = ServiceStoreName(record.storeName)) entry.ids[*name] = record.iapID.value_or("");
        if (inEditor) entry.ids[UNITY_FAKE_STORE_NAME] = record.iapID.value_or("");
        out.push_back(std::move(entry));
    }
    return out;
}

std::optional<double> VuRevenueEventExtensions::GetPriceFromPlayFab(const VuRevenueEvent& event, const std::string& currencyCode) {
    auto client = Hexling::Unity::VuPlayFabClient::last();
    if (!client || client->catalogueItems.empty()) {
        VuLogger::LogWarning("Could not infer price of item because PlayFab hasn't downloaded the catalogue items");
        return std::nullopt;
    }
    const std::string id = event.unmodifiedProductMasterID.value_or("");
    auto item = client->FindCatalogueItem(id);
    std::shared_ptr<VuIAPDefinition> definition;
    // The definition serves only to find the discount group. Without it the lookup goes on with
    // the undiscounted price.
    if (auto store = VuBaseIAPStore::GetAsIs()) definition = store->GetIAPDefinition(id);
    VuLogger::Debug("Looking for catalog item `" + id + "`");
    if (!item) {
        VuLogger::LogWarning("Could not infer price of item because PlayFab's definition does not include a RM cost (or doesn't exist)");
        return std::nullopt;
    }
    // The store id that was bought decides the group, since each discounted variant is sold under
    // its own id.
    const auto group = definition ? definition->GetDiscountGroupForStoreSpecificID(event.productStoreID.value_or("")) : std::nullopt;
    if (group && !group->empty()) {
        const auto discounted = VuPlayFabExtensions::GetDiscountedPrices(&*item);
        // Prices are in hundredths, so 299 becomes 2.99. A group with no discounted price falls
        // through to the regular price below.
        if (auto it = discounted.find(*group); it != discounted.end()) {
            VuLogger::Debug("Discounted result is `" + std::to_string(it->second / 100.0) + "`");
            return it->second / 100.0;
        }
    }
    // Dividing by a floating-point 100.0 keeps the cents: 499 gives 4.99, where integer division
    // would give 4. An item with no price in this currency yields no value rather than zero.
    if (auto it = item->VirtualCurrencyPrices.find(currencyCode); it != item->VirtualCurrencyPrices.end()) {
        VuLogger::Debug("Result is `" + std::to_string(it->second / 100.0) + "`");
        return static_cast<double>(it->second) / 100.0;
    }
    return std::nullopt;
}

} // namespace Hexling::Unity::Store
