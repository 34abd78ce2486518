#pragma once
// UnityIAPManager: the in-app store over the device's purchase service (our simulated
// service in `services/store/`).
//
// It loads the products "StaticData/IAPs" and the discount groups
// "StaticData/IAPDiscountGroups", connects to the service with one product per
// current-store record, translates a master id to the discounted product the player's store
// currency calls for, runs purchases, turns the service's answers into revenue events and
// completions (a bought product only after the backend verified its receipt, see
// `VuBaseIAPStore`), confirms accepted transactions after a save, and restores. It registers
// itself as the purchase manager's store. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/store/PurchaseService.h"
#include "shop/store/VuBaseIAPStore.h"

namespace Hexling::Unity::Store {

class UnityIAPManager : public VuBaseIAPStore {
public:
    static constexpr const char* STORE_INITIALIZED = "iapStoreInitialized";

    UnityIAPManager();
    ~UnityIAPManager() override;
    static std::shared_ptr<UnityIAPManager> Get();

    std::string iapAssetPath = "StaticData/IAPs";
    std::string discountGroupPath = "StaticData/IAPDiscountGroups";
    std::string simulatedStoreProductsPath = "Store/SimulatedStoreProducts";   // what the simulated service sells
    bool allowIAPTranslationsAndroid = true;
    bool allowDiscountGroupFallbacks = true;
    bool allowTestDiscountGroup = false;
    std::optional<std::string> testUseDiscountGroup;

    void Initialize() override;
    std::shared_ptr<VuIAPDefinition> GetIAPDefinition(const std::string& masterIAPID) const override;
    const std::vector<std::shared_ptr<VuIAPDefinition>>* GetAllIAPDefinitions() const override { return m_loaded ? &m_iapDefinitions : nullptr; }
    const std::vector<Purchasing::Product>* UnityProducts() const;
    const Purchasing::Product* GetProductByMasterID(const std::string& id, bool allowSubstitutions) const;
    const Purchasing::Product* GetProductByStoreID(const std::string& id, bool allowSubstitutions) const;
    std::optional<std::string> MasterIDToStoreID(const std::string& productMasterID) const override;
    std::optional<std::string> StoreIDToMasterID(const std::string& productStoreID) const override;
    std::optional<std::string> AnyStoreIDToMasterID(const std::string& productStoreID) const override;
    std::optional<std::string> GetProductCost(const std::string& productMasterID) const override;
    std::string GetUnmodifiedMasterID(const std::string& translatedMasterID) const override;
    std::string GetModifiedMasterProductID(const std::string& productMasterID) const override;
    std::string GetModifiedStoreProductID(const std::string& productStoreID) const;
    std::string GetUnmodifiedStoreID(const std::string& productStoreID) const;
    std::shared_ptr<Hexling::Core::Store::VuIAPDiscountGroup> GetDiscountGroup(const Purchasing::Product* product) const;
    void StartPurchase(const std::string& productMasterID) override;
    using VuBaseIAPStore::StartPurchase;
    void RestorePurchases(Hexling::Core::Store::IAPPurchasesRestoredCallback callback) override;
    int AcknowledgePurchases() override;
    VuRevenueEvent CreatePurchaseEvent(const Purchasing::Product* product) const;
    // The products the service is set up with: per definition, its master id (or the modified
    // one of each discount group of the current store) with its store ids and product type.
    virtual std::vector<Purchasing::ProductConfiguration> ConstructConfigurationBuilder() const;

    // The service's answers.
    void OnInitialized();
    void OnInitializeFailed(Purchasing::InitializationFailureReason reason);
    void ProcessPurchase(const Purchasing::Product& product);
    void OnPurchaseFailed(const Purchasing::Product& product, Purchasing::PurchaseFailureReason reason);

private:
    class Listener;
    bool translations() const { return allowIAPTranslationsAndroid; }
    Purchasing::SimulatedPurchaseService& service() const { return Purchasing::SimulatedPurchaseService::Instance(); }

    std::vector<std::shared_ptr<VuIAPDefinition>> m_iapDefinitions;
    std::vector<std::shared_ptr<Hexling::Core::Store::VuIAPDiscountGroup>> m_discountGroups;
    std::shared_ptr<Listener> m_listener;
    bool m_loaded = false;
};

} // namespace Hexling::Unity::Store
