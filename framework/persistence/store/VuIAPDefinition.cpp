/*
 * Finds a product's per-store identifiers by scanning storeSpecificIDs in order, and tracks one
 * purchase through callback lists. The context's own handler in the finalized list records the
 * bought product, then notifies the value listeners.
 */
#include "persistence/store/VuIAPDefinition.h"

namespace Hexling::Core::Store {

VuIAPDefinition::IAPStoreID VuIAPDefinition::GetStoreID(const std::optional<std::string>& discountGroup,
                                                        const std::optional<std::string>& storeName) const {
    for (const auto& entry : storeSpecificIDs) {
        // A missing discount group equals an empty one, but a missing store name matches only
        // entries that have none.
        if (entry.storeName == storeName && entry.discountGroupID.value_or("") == discountGroup.value_or("")) return entry;
    }
    return {};
}

std::vector<VuIAPDefinition::IAPStoreID> VuIAPDefinition::GetStoreIDs(const std::optional<std::string>& storeName) const {
    std::vector<IAPStoreID> entries;
    for (const auto& entry : storeSpecificIDs) {
        if (entry.storeName == storeName) entries.push_back(entry);
    }
    return entries;
}

std::optional<std::string> VuIAPDefinition::GetDiscountGroupForStoreSpecificID(const std::string& storeSpecificID,
                                                                               const std::optional<std::string>& storeName) const {
    for (const auto& entry : storeSpecificIDs) {
        // An empty result means either that no entry matched or that the matching entry has no
        // discount group.
        if (entry.storeName == storeName && entry.iapID == storeSpecificID) return entry.discountGroupID;
    }
    return std::nullopt;
}

VuRevenuePurchaseContext::VuRevenuePurchaseContext() {
    // The lambda holds this object's address, so a copy of the list would still call back into
    // this context.
    onInAppPurchaseIDFinalized.push_back([this](const VuRevenueEvent& event) { OnInAppPurchaseIDFinalized(event); });
}

VuRevenuePurchaseContext::VuRevenuePurchaseContext(std::string unmodifiedProductMasterID, std::string analyticsOrigin,
                                                   std::string analyticsReason, std::optional<std::string> purchaseItemID)
    : VuRevenuePurchaseContext() {
    m_unmodifiedProductMasterID = std::move(unmodifiedProductMasterID);
    m_analyticsOrigin = std::move(analyticsOrigin);
    m_analyticsReason = std::move(analyticsReason);
    m_purchaseItemID = std::move(purchaseItemID);
}

void VuRevenuePurchaseContext::TellValueChanged() {
    // Iterates over a copy, so a callback may add or remove listeners without invalidating the
    // loop.
    const auto callbacks = onValueChanged;
    for (const auto& callback : callbacks) {
        if (callback) callback();
    }
}

void VuRevenuePurchaseContext::OnInAppPurchaseIDFinalized(const VuRevenueEvent& revenueEvent) {
    productMasterID = revenueEvent.productMasterID;
    TellValueChanged();
}

void VuRevenuePurchaseContext::Dispose() {
    onInAppPurchaseIDFinalized.clear();
    // Must run before onValueChanged is cleared, or the listeners would miss this last
    // notification.
    TellValueChanged();
    onInAppPurchaseCompleted.clear();
    onValueChanged.clear();
}

} // namespace Hexling::Core::Store
