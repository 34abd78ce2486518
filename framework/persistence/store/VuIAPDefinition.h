#pragma once
// In-app product records: the system's master identifier of a product mapped
// per store (and per discount group) to the store's own identifier, the store
// names, the bookkeeping of one in-app purchase for revenue reporting, and the
// contract of the platform-store module.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/HashedString.h"
#include "core/json/JsonRecord.h"
#include "core/base/DateTime.h"
#include "core/store/VuDecimal.h"
#include "core/store/VuRevenueEvent.h"
#include "core/store/VuStoreUtility.h"
#include "persistence/store/VuPurchaseItem.h"

namespace Hexling::Core::Store {

class VuIAPDefinition {
public:
    enum class ProductType : std::int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

    struct IAPStoreID {
        std::optional<std::string> storeName;
        std::optional<std::string> iapID;
        std::optional<std::string> discountGroupID;   // empty for the undiscounted product
    };

    std::optional<std::string> masterID;
    ProductType productType = ProductType::Consumable;
    std::vector<IAPStoreID> storeSpecificIDs;

    // The first entry of that store and discount group; an entry with every field empty when none.
    IAPStoreID GetStoreID(const std::optional<std::string>& discountGroup,
                          const std::optional<std::string>& storeName = VuStoreUtility::currentStoreName) const;
    std::vector<IAPStoreID> GetStoreIDs(const std::optional<std::string>& storeName = VuStoreUtility::currentStoreName) const;
    std::optional<std::string> GetDiscountGroupForStoreSpecificID(
        const std::string& storeSpecificID, const std::optional<std::string>& storeName = VuStoreUtility::currentStoreName) const;
};
ZEPH_JSON_RECORD(VuIAPDefinition::IAPStoreID, storeName, iapID, discountGroupID)
ZEPH_JSON_RECORD(VuIAPDefinition, masterID, productType, storeSpecificIDs)

class VuIAPDiscountGroup {
public:
    VuIAPDiscountGroup() = default;                 // for the JSON reader
    explicit VuIAPDiscountGroup(std::string groupID) : id(std::move(groupID)) {}
    std::optional<std::string> id;
    std::vector<Hexling::Core::HashedString> currencyCodes;   // ISO codes of the prices the group applies to
};
ZEPH_JSON_RECORD(VuIAPDiscountGroup, id, currencyCodes)

// The context of one in-app purchase; the store module keeps its JSON form in
// the player preference "iapStore:revenuePurchaseContext" across a restart.
class VuRevenuePurchaseContext {
public:
    static constexpr const char* PLAYER_PREFERENCE_KEY = "iapStore:revenuePurchaseContext";
    using IDFinalized = std::function<void(const VuRevenueEvent&)>;
    using Completed = std::function<void(const VuRevenueEvent&, const VuPurchaseResult&)>;
    using ValueChanged = std::function<void()>;

    VuRevenuePurchaseContext();   // for the JSON reader
    VuRevenuePurchaseContext(std::string unmodifiedProductMasterID, std::string analyticsOrigin, std::string analyticsReason,
                             std::optional<std::string> purchaseItemID);
    VuRevenuePurchaseContext(const VuRevenuePurchaseContext&) = delete;
    VuRevenuePurchaseContext& operator=(const VuRevenuePurchaseContext&) = delete;

    const std::optional<std::string>& unmodifiedProductMasterID() const { return m_unmodifiedProductMasterID; }
    const std::optional<std::string>& analyticsOrigin() const { return m_analyticsOrigin; }
    const std::optional<std::string>& analyticsReason() const { return m_analyticsReason; }
    const std::optional<std::string>& purchaseItemID() const { return m_purchaseItemID; }
    std::optional<std::string> productMasterID;   // the product finally bought; none until the store reports it

    std::vector<IDFinalized> onInAppPurchaseIDFinalized;   // holds the context's own handler from creation
    std::vector<Completed> onInAppPurchaseCompleted;
    std::vector<ValueChanged> onValueChanged;

    void OnInAppPurchaseIDFinalized(const VuRevenueEvent& revenueEvent);
    void Dispose();

    friend auto ZephJsonMembers(const VuRevenuePurchaseContext*) {
        using Hexling::Core::Json::Field;
        return std::make_tuple(Field("unmodifiedProductMasterID", &VuRevenuePurchaseContext::m_unmodifiedProductMasterID),
                               Field("analyticsOrigin", &VuRevenuePurchaseContext::m_analyticsOrigin),
                               Field("analyticsReason", &VuRevenuePurchaseContext::m_analyticsReason),
                               Field("purchaseItemID", &VuRevenuePurchaseContext::m_purchaseItemID),
                               Field("productMasterID", &VuRevenuePurchaseContext::productMasterID));
    }

private:
    void TellValueChanged();
    std::optional<std::string> m_unmodifiedProductMasterID;
    std::optional<std::string> m_analyticsOrigin;
    std::optional<std::string> m_analyticsReason;
    std::optional<std::string> m_purchaseItemID;
};

using IAPPurchaseCompletedCallback = std::function<void(const std::string& productMasterID, const VuPurchaseResult& result)>;
using IAPPurchasesRestoredCallback = std::function<void(bool successful)>;

// The platform-store module's contract.
class IIAPStore {
public:
    virtual ~IIAPStore() = default;
    virtual IAPPurchaseCompletedCallback onProductPurchaseCompleted() const = 0;
    virtual void setOnProductPurchaseCompleted(IAPPurchaseCompletedCallback callback) = 0;
    virtual IAPPurchasesRestoredCallback onPurchasesRestored() const = 0;
    virtual void setOnPurchasesRestored(IAPPurchasesRestoredCallback callback) = 0;
    virtual bool isInitialized() const = 0;
    virtual void RestorePurchases(IAPPurchasesRestoredCallback callback) = 0;
    virtual void StartPurchase(std::shared_ptr<VuRevenuePurchaseContext> revenuePurchaseContext) = 0;
    virtual void StartPurchase(const std::string& productMasterID) = 0;
    virtual int AcknowledgePurchases() = 0;
    virtual std::optional<std::string> MasterIDToStoreID(const std::string& productMasterID) const = 0;
    virtual std::optional<std::string> StoreIDToMasterID(const std::string& productStoreID) const = 0;
    virtual std::optional<std::string> AnyStoreIDToMasterID(const std::string& productStoreID) const = 0;
    virtual std::optional<std::string> GetProductCost(const std::string& productMasterID) const = 0;
    virtual std::string GetUnmodifiedMasterID(const std::string& translatedMasterID) const = 0;
    virtual std::string GetModifiedMasterProductID(const std::string& productMasterID) const = 0;
    virtual std::shared_ptr<VuIAPDefinition> GetIAPDefinition(const std::string& masterID) const = 0;
};

} // namespace Hexling::Core::Store
