#pragma once
// VuBaseIAPStore: the platform-independent half of the in-app store module.
//
// It keeps the purchase in flight (its revenue purchase context, mirrored in the player
// preferences so it survives a restart), the purchases in progress, the accepted
// transactions awaiting acknowledgement, and completes purchases with their callbacks and
// the events "iapPurchaseAttempted" and "iapPurchaseComplete". A transaction the store
// service reports as bought is accepted only after the receipt validator (the backend) has
// verified it: a refused receipt completes as denied and is closed at the service, an
// unreachable backend completes as not connected and leaves the transaction open at the
// service, which delivers it again later. A context's completion callbacks run only for
// that context's own product. The concrete store is `UnityIAPManager`. Main thread only.
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "persistence/store/VuIAPDefinition.h"

namespace Hexling::Unity::Store {

using Hexling::Core::Store::VuIAPDefinition;
using Hexling::Core::Store::VuPurchaseResult;
using Hexling::Core::Store::VuRevenueEvent;
using Hexling::Core::Store::VuRevenuePurchaseContext;

// The backend's check of a purchase receipt.
class IReceiptValidator {
public:
    enum class Outcome { Verified = 0, Refused = 1, Unreachable = 2 };
    virtual ~IReceiptValidator() = default;
    // Answers once, on the main thread.
    virtual void Validate(const VuRevenueEvent& revenueEvent, std::function<void(Outcome)> answer) = 0;
};

class VuBaseIAPStore : public Hexling::Core::VuNonBehaviourSingletonModule<VuBaseIAPStore>,
                       public Hexling::Core::Store::IIAPStore,
                       public std::enable_shared_from_this<VuBaseIAPStore> {
public:
    using TransactionAccepted = std::function<void(const VuRevenueEvent&, std::function<void()> reply)>;

    static constexpr const char* EVENT_IAP_PURCHASE_ATTEMPTED = "iapPurchaseAttempted";
    static constexpr const char* EVENT_IAP_PURCHASE_COMPLETE = "iapPurchaseComplete";
    static constexpr const char* PARAM_IAP_ID = "iapID";
    static constexpr const char* PARAM_REVENUE_EVENT = "revenueEvent";
    static constexpr const char* PARAM_PURCHASE_RESULT = "purchaseResult";
    static constexpr const char* PARAM_REVENUE_PURCHASE_CONTEXT = "revenuePurchaseContext";
    static constexpr const char* PLAYERPREFS_REVENUE_PURCHASE_CONTEXT = "iapStore:revenuePurchaseContext";

    ~VuBaseIAPStore() override = default;

    bool logTransactionsToAnalytics = true;
    std::shared_ptr<IReceiptValidator> receiptValidator;
    TransactionAccepted onTransactionAccepted;   // the non-persistent purchase inventory, when one serves

    int loadPriority() const { return 999; }
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;

    Hexling::Core::Store::IAPPurchaseCompletedCallback onProductPurchaseCompleted() const override { return m_onProductPurchaseCompleted; }
    void setOnProductPurchaseCompleted(Hexling::Core::Store::IAPPurchaseCompletedCallback callback) override { m_onProductPurchaseCompleted = std::move(callback); }
    Hexling::Core::Store::IAPPurchasesRestoredCallback onPurchasesRestored() const override { return m_onPurchasesRestored; }
    void setOnPurchasesRestored(Hexling::Core::Store::IAPPurchasesRestoredCallback callback) override { m_onPurchasesRestored = std::move(callback); }
    bool isInitialized() const override { return m_isInitialized; }
    virtual void Initialize() {}
    void RestorePurchases(Hexling::Core::Store::IAPPurchasesRestoredCallback callback) override;
    void StartPurchase(const std::string& productMasterID) override;
    virtual void StartPurchase(const std::string& productMasterID, Hexling::Core::Store::IAPPurchaseCompletedCallback callback);
    void StartPurchase(std::shared_ptr<VuRevenuePurchaseContext> revenuePurchaseContext) override;
    std::shared_ptr<VuIAPDefinition> GetIAPDefinition(const std::string&) const override { return nullptr; }
    virtual const std::vector<std::shared_ptr<VuIAPDefinition>>* GetAllIAPDefinitions() const { return nullptr; }
    virtual void OnProductPurchaseCompleted(const std::string& productMasterID, const VuPurchaseResult& result, const VuRevenueEvent& revenueEvent);

    std::shared_ptr<VuRevenuePurchaseContext> currentRevenuePurchaseContext();
    void setCurrentRevenuePurchaseContext(std::shared_ptr<VuRevenuePurchaseContext> context);
    const std::set<std::string>& purchaseMasterIDsInProgress() const { return m_purchaseMasterIDsInProgress; }
    const std::deque<VuRevenueEvent>& unacknowledgedProducts() const { return m_unacknowledgedProducts; }

protected:
    // Verifies the transaction, then queues it for acknowledgement, reports the revenue and
    // completes the purchase as successful; `closeAtService` ends a refused one at the service.
    void AcceptTransaction(const VuRevenueEvent& revenueEvent, std::function<void()> closeAtService);
    void setInitialized(bool initialized) { m_isInitialized = initialized; }

    std::deque<VuRevenueEvent> m_unacknowledgedProducts;

private:
    void Complete(const VuRevenueEvent& revenueEvent);

    std::shared_ptr<VuRevenuePurchaseContext> m_cachedRevenuePurchaseContext;
    Hexling::Core::Store::IAPPurchaseCompletedCallback m_onProductPurchaseCompleted;
    Hexling::Core::Store::IAPPurchasesRestoredCallback m_onPurchasesRestored;
    std::set<std::string> m_purchaseMasterIDsInProgress;
    bool m_isInitialized = false;
};

} // namespace Hexling::Unity::Store
