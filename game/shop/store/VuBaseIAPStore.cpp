/*
 * Carries a purchase from its start to its completion, independent of the concrete store. Starting
 * one saves a context and announces the attempt; a transaction reported later goes through
 * AcceptTransaction, then Complete if verified, and ends in OnProductPurchaseCompleted, as refused
 * and unreachable ones do directly. The context is held both in memory and in the player
 * preferences, and its setter keeps the two in step. Completion may come long after the start,
 * even in another run, so the steps are linked by product ids and the saved context.
 */
#include "shop/store/VuBaseIAPStore.h"
#include "shop/store/ModuleSelf.h"

#include "core/analytics/VuAnalytics.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/platform/PlayerPrefs.h"
#include "persistence/serialization/VuJsonBridge.h"

namespace Hexling::Unity::Store {

using Hexling::Core::VuLogger;
using Hexling::Core::Store::PurchaseResultConstants;
namespace Bridge = Hexling::Core::Serialization::VuJsonBridge;

namespace {
constexpr const char* kStore = "Store";
}

// Success here means only that Initialize returned; isInitialized reports separately whether the
// store is ready.
Engine::Routine VuBaseIAPStore::LoadModule(Hexling::Core::LoadModuleContext& context) {
    Initialize();
    context.isSuccessful = true;
    co_return;
}

// Reads the preferences only while no context is cached, so a purchase begun in an earlier run is
// picked up on first use. Returns null if nothing is saved, the text is empty or reading fails. A
// failure is logged and the saved text stays, so the next call tries again.
std::shared_ptr<VuRevenuePurchaseContext> VuBaseIAPStore::currentRevenuePurchaseContext() {
    if (!m_cachedRevenuePurchaseContext && Engine::PlayerPrefs::HasKey(PLAYERPREFS_REVENUE_PURCHASE_CONTEXT)) {
        try {
            const auto text = Engine::PlayerPrefs::GetString(PLAYERPREFS_REVENUE_PURCHASE_CONTEXT);
            if (!text.empty()) {
                auto recovered = Bridge::Deserialize<std::shared_ptr<VuRevenuePurchaseContext>>(text);
                if (!recovered) throw std::runtime_error("The saved purchase context is empty");
                m_cachedRevenuePurchaseContext = recovered;
                VuLogger::Log("[VuBaseIAPStore] Recovered " + recovered->productMasterID.value_or("") + " (Reason: " +
                              recovered->analyticsReason().value_or("") + ", Origin: " + recovered->analyticsOrigin().value_or("") +
                              ") from previous transaction");
            }
        } catch (const Hexling::Core::JsonException&) {
            VuLogger::LogError(kStore, "[VuBaseIAPStore] Unable to recover previously saved purchase context because no JSON serializer is present");
        } catch (const std::exception& failure) {
            VuLogger::LogException(failure);
        }
    }
    return m_cachedRevenuePurchaseContext;
}

// Null ends the purchase in flight and removes its saved copy. Passing the context that is already
// cached writes its present state again, which is how later changes to it reach the preferences.
// If serialization fails, the context still becomes current in memory.
void VuBaseIAPStore::setCurrentRevenuePurchaseContext(std::shared_ptr<VuRevenuePurchaseContext> context) {
    if (!context) {
        Engine::PlayerPrefs::DeleteKey(PLAYERPREFS_REVENUE_PURCHASE_CONTEXT);
        Engine::PlayerPrefs::Save();
    } else {
        try {
            Engine::PlayerPrefs::SetString(PLAYERPREFS_REVENUE_PURCHASE_CONTEXT, Bridge::Serialize(*context));
            Engine::PlayerPrefs::Save();
        } catch (const std::exception& failure) {
            VuLogger::LogException(failure);
        }
    }
    m_cachedRevenuePurchaseContext = std::move(context);
}

void VuBaseIAPStore::RestorePurchases(Hexling::Core::Store::IAPPurchasesRestoredCallback callback) {
    if (callback) callback(false);
    if (m_onPurchasesRestored) m_onPurchasesRestored(false);
}

void VuBaseIAPStore::StartPurchase(std::shared_ptr<VuRevenuePurchaseContext> revenuePurchaseContext) {
    // Must come before the overload below, which would otherwise find no context and create one
    // with "Unknown" as reason and origin.
    setCurrentRevenuePurchaseContext(revenuePurchaseContext);
    StartPurchase(revenuePurchaseContext ? revenuePurchaseContext->unmodifiedProductMasterID().value_or("") : std::string());
}

void VuBaseIAPStore::StartPurchase(const std::string& productMasterID, Hexling::Core::Store::IAPPurchaseCompletedCallback callback) {
    auto context = std::make_shared<VuRevenuePurchaseContext>(productMasterID, "Unknown", "Unknown", std::nullopt);
    context->onInAppPurchaseCompleted.push_back([callback](const VuRevenueEvent& event, const VuPurchaseResult& result) {
        if (callback) callback(event.productMasterID.value_or(""), result);
    });
    StartPurchase(context);
}

void VuBaseIAPStore::StartPurchase(const std::string& productMasterID) {
    if (!currentRevenuePurchaseContext())
        setCurrentRevenuePurchaseContext(std::make_shared<VuRevenuePurchaseContext>(productMasterID, "Unknown", "Unknown", std::nullopt));
    const std::string id = GetModifiedMasterProductID(productMasterID);
    // The set holds the id after discount translation, so completion must report that same id to
    // remove it.
    m_purchaseMasterIDsInProgress.insert(id);
    auto context = currentRevenuePurchaseContext();
    // The callback is stored inside the context itself, so a strong pointer to the context would
    // form a cycle and keep it alive. The comparison with the cached context stops an older one
    // from overwriting the saved copy when it changes late.
    std::weak_ptr<VuBaseIAPStore> self = std::weak_ptr(ModuleSelf(this));
    std::weak_ptr<VuRevenuePurchaseContext> weakContext = context;
    context->onValueChanged.push_back([self, weakContext] {
        auto store = self.lock();
        auto changed = weakContext.lock();
        if (store && changed && store->m_cachedRevenuePurchaseContext == changed) store->setCurrentRevenuePurchaseContext(changed);
    });
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_IAP_PURCHASE_ATTEMPTED, std::string(PARAM_IAP_ID), id,
                                                              std::string(PARAM_REVENUE_PURCHASE_CONTEXT), context);
}

// The outcome may arrive after this call has returned, so the lambda owns copies of the event and
// the closing function, and holds the store weakly. If the store is gone by then, nothing is
// completed or closed.
void VuBaseIAPStore::AcceptTransaction(const VuRevenueEvent& revenueEvent, std::function<void()> closeAtService) {
    const std::string productID = revenueEvent.productMasterID.value_or("");
    auto finish = [self = std::weak_ptr(ModuleSelf(this)), revenueEvent, productID, closeAtService](IReceiptValidator::Outcome outcome) {
        auto store = self.lock();
        if (!store) return;
        VuPurchaseResult result;
        result.transactionID = revenueEvent.transactionID;
        result.receipt = revenueEvent.receiptPayload;
        if (outcome == IReceiptValidator::Outcome::Refused) {
            VuLogger::LogError(kStore, "[VuBaseIAPStore] The backend refused the receipt of \"" + productID + "\"; nothing is granted");
            if (closeAtService) closeAtService();
            result.resultCode = PurchaseResultConstants::RESULT_SERVER_DENIED;
            store->OnProductPurchaseCompleted(productID, result, revenueEvent);
            return;
        }
        if (outcome == IReceiptValidator::Outcome::Unreachable) {
            VuLogger::LogWarning(kStore, "[VuBaseIAPStore] The receipt of \"" + productID + "\" could not be verified now; the store delivers it again later");
            // closeAtService isn't called on this path and nothing is queued, so the purchase can
            // still be verified on a later delivery.
            result.resultCode = PurchaseResultConstants::RESULT_PLAYFAB_NOT_CONNECTED;
            store->OnProductPurchaseCompleted(productID, result, revenueEvent);
            return;
        }
        // With a hook installed, completion waits until the hook calls the reply. It should do so
        // once per transaction, since each call queues and logs the revenue again.
        auto complete = [self, revenueEvent] {
            if (auto owner = self.lock()) owner->Complete(revenueEvent);
        };
        if (store->onTransactionAccepted) store->onTransactionAccepted(revenueEvent, complete);
        else complete();
    };
    if (!receiptValidator) {
        VuLogger::LogError(kStore, "[VuBaseIAPStore] No receipt validator: the purchase of \"" + productID + "\" cannot be verified");
        // Treated as unreachable, not refused, so a store set up without a validator leaves paid
        // transactions open.
        finish(IReceiptValidator::Outcome::Unreachable);
        return;
    }
    receiptValidator->Validate(revenueEvent, finish);
}

void VuBaseIAPStore::Complete(const VuRevenueEvent& revenueEvent) {
    // Queued before the callbacks run, so a callback that acknowledges purchases already finds
    // this one, and an exception thrown by a callback can't lose it.
    m_unacknowledgedProducts.push_back(revenueEvent);
    if (logTransactionsToAnalytics) Hexling::Core::Analytics::VuAnalytics::LogRevenueTransaction(revenueEvent);
    VuPurchaseResult result;
    result.transactionID = revenueEvent.transactionID;
    result.receipt = revenueEvent.receiptPayload;
    OnProductPurchaseCompleted(revenueEvent.productMasterID.value_or(""), result, revenueEvent);
}

void VuBaseIAPStore::OnProductPurchaseCompleted(const std::string& productMasterID, const VuPurchaseResult& result, const VuRevenueEvent& revenueEvent) {
    m_purchaseMasterIDsInProgress.erase(productMasterID);
    auto context = currentRevenuePurchaseContext();
    // The context belongs to the purchase started last; a transaction of another product (one
    // delivered again after a restart) neither runs its callbacks nor ends it.
    const std::string unmodified = revenueEvent.unmodifiedProductMasterID.value_or(GetUnmodifiedMasterID(productMasterID));
    // Either id may match. A context started for "gems" still owns an event for "gems.sale" whose
    // unmodified id is "gems".
    const bool ownContext = context && ((context->productMasterID && *context->productMasterID == productMasterID) ||
                                        (context->unmodifiedProductMasterID() && *context->unmodifiedProductMasterID() == unmodified));
    std::exception_ptr failure;
    try {
        if (ownContext) {
            // Iterates over a copy, because a callback may add to the context's list and
            // invalidate the iteration.
            const auto callbacks = context->onInAppPurchaseCompleted;
            for (const auto& callback : callbacks)
                if (callback) callback(revenueEvent, result);
        }
        if (m_onProductPurchaseCompleted) m_onProductPurchaseCompleted(productMasterID, result);
        Hexling::Core::VuEvents::DispatchEventWithNamedParameters(
            EVENT_IAP_PURCHASE_COMPLETE, std::string(PARAM_REVENUE_EVENT), revenueEvent, std::string(PARAM_PURCHASE_RESULT), result,
            std::string(PARAM_REVENUE_PURCHASE_CONTEXT), ownContext ? context : std::shared_ptr<VuRevenuePurchaseContext>());
    } catch (...) {
        // The exception is held back so that the context is cleaned up first. Otherwise the
        // finished purchase would stay in the preferences and be recovered as if still in flight.
        // The caller still gets the exception at the end.
        failure = std::current_exception();
    }
    if (ownContext) {
        context->Dispose();
        setCurrentRevenuePurchaseContext(nullptr);
    }
    if (failure) std::rethrow_exception(failure);
}

} // namespace Hexling::Unity::Store
