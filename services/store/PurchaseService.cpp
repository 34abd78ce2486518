/*
 * Simulates a store: it prices products from a catalogue, plays out purchases as the settings say
 * and reports to a weakly held listener. Initialize builds the product list and must succeed
 * before a purchase can go through. An approved purchase gets a signed receipt and stays pending
 * until ConfirmPendingPurchase removes it; until then a later Initialize or RestoreTransactions
 * can deliver it again. Scheduled steps carry product ids and look the product up afresh, because
 * Initialize rebuilds the list.
 */
#include "services/store/PurchaseService.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "engine/frame/Deferred.h"
#include "engine/frame/WallClock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

namespace Purchasing {

// The return after the switch serves values outside the enumeration; without a default case,
// compilers can warn about an unhandled reason.
const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

namespace {

void Schedule(float seconds, std::function<void()> then) { Engine::RunAfterRealtime(seconds, std::move(then), "simulated store"); }

// 4.99 with "EUR" gives "4.99 EUR"; snprintf cuts the text at 63 characters.
std::string FormatPrice(double price, const std::string& code) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %s", price, code.c_str());
    return text;
}

} // namespace

SimulatedPurchaseService& SimulatedPurchaseService::Instance() {
    static SimulatedPurchaseService service;
    return service;
}

// Refills the products already configured, so new prices show without another Initialize.
void SimulatedPurchaseService::SetCatalogue(std::vector<SimulatedProduct> products) {
    m_catalogue = std::move(products);
    for (auto& product : m_products) Fill(product);
}

// The transaction counter is not set back, so ids made after a reset still differ from earlier
// ones.
void SimulatedPurchaseService::Reset() {
    m_catalogue.clear();
    m_products.clear();
    m_pending.clear();
    m_listener.reset();
    m_initialized = false;
    m_purchasesStarted = 0;
    settings = {};
    receiptSigner = {};
}

// Starts from unavailable, so a product missing from the catalogue cannot be bought.
void SimulatedPurchaseService::Fill(Product& product) const {
    product.availableToPurchase = false;
    for (const auto& sold : m_catalogue) {
        if (sold.storeSpecificId != product.definition.storeSpecificId) continue;
        auto price = sold.prices.find(settings.currencyCode);
        if (price == sold.prices.end()) break;   // not sold in the player's currency
        product.metadata.localizedPrice = price->second;
        product.metadata.localizedPriceString = FormatPrice(price->second, settings.currencyCode);
        product.metadata.isoCurrencyCode = settings.currencyCode;
        product.metadata.localizedTitle = sold.title;
        product.metadata.localizedDescription = sold.description;
        product.availableToPurchase = true;
        break;
    }
}

// Leaves m_pending alone, so unconfirmed purchases outlast a new start.
void SimulatedPurchaseService::Initialize(std::vector<ProductConfiguration> configuration, std::string storeName,
                                          std::weak_ptr<IStoreListener> listener) {
    m_listener = std::move(listener);
    m_storeName = std::move(storeName);
    m_products.clear();
    m_initialized = false;
    for (const auto& entry : configuration) {
        Product product;
        product.definition.id = entry.id;
        product.definition.type = entry.type;
        // A store's own id wins over the general one: with storeIDs {"X": "gold_x"}, product
        // "gold" is "gold_x" in store "X" and stays "gold" in a store not listed.
        auto own = entry.storeIDs.find(m_storeName);
        product.definition.storeSpecificId = own != entry.storeIDs.end() ? own->second : entry.id;
        Fill(product);
        m_products.push_back(std::move(product));
    }
    // Settings and listener are read when this step runs, not when Initialize was called.
    Schedule(0, [this] {
        auto target = m_listener.lock();
        if (!target) return;
        if (!settings.connect) {
            target->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
            return;
        }
        if (m_products.empty()) {
            target->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
            return;
        }
        // Set before OnInitialized so that the listener can start a purchase from inside that
        // callback.
        m_initialized = true;
        target->OnInitialized();
        // The loop walks a copy because the listener may confirm during delivery, which erases
        // from m_pending.
        const auto unconfirmed = m_pending;   // what an earlier run bought and never confirmed
        for (const auto& purchase : unconfirmed) Deliver(purchase);
    });
}

// The pointer leads into m_products, so it must not be kept across Initialize or Reset.
Product* SimulatedPurchaseService::Find(const std::string& id) {
    for (auto& product : m_products)
        if (product.definition.id == id) return &product;
    return nullptr;
}

const Product* SimulatedPurchaseService::WithID(const std::string& id) const {
    for (const auto& product : m_products)
        if (product.definition.id == id) return &product;
    return nullptr;
}

const Product* SimulatedPurchaseService::WithStoreID(const std::string& storeSpecificId) const {
    for (const auto& product : m_products)
        if (product.definition.storeSpecificId == storeSpecificId) return &product;
    return nullptr;
}

// The counter tells apart ids made within the same millisecond.
std::string SimulatedPurchaseService::NewTransactionID() {
    char text[96];
    std::snprintf(text, sizeof text, "SIM.%lld.%llu.%d", static_cast<long long>(Engine::WallClock::ToUnixMilliseconds(Engine::WallClock::UtcNowTicks())),
                  static_cast<unsigned long long>(++m_transactionCounter), Engine::Random::Range(0, 1 << 30));
    return text;
}

// Every attempt is counted, refused ones too. Refusals are scheduled just like results, so the
// listener hears of both by the same route.
void SimulatedPurchaseService::InitiatePurchase(const std::string& productID) {
    ++m_purchasesStarted;
    Product* product = Find(productID);
    if (!m_initialized) {
        Schedule(0, [this, productID] { Fail(productID, PurchaseFailureReason::PurchasingUnavailable); });
        return;
    }
    if (!product || !product->availableToPurchase) {
        Schedule(0, [this, productID] { Fail(productID, PurchaseFailureReason::ProductUnavailable); });
        return;
    }
    // A consumable can be bought again while an earlier purchase awaits confirmation; other types
    // cannot.
    for (const auto& pending : m_pending) {
        if (pending.productID == productID && product->definition.type != ProductType::Consumable) {
            Schedule(0, [this, productID] { Fail(productID, PurchaseFailureReason::DuplicateTransaction); });
            return;
        }
    }
    switch (settings.outcome) {
    case PurchaseOutcome::Approve: Schedule(0, [this, productID] { Approve(productID); }); break;
    case PurchaseOutcome::Slow: Schedule(settings.slowSeconds, [this, productID] { Approve(productID); }); break;
    case PurchaseOutcome::Cancel: Schedule(0, [this, productID] { Fail(productID, PurchaseFailureReason::UserCancelled); }); break;
    case PurchaseOutcome::Pending:
        Schedule(0, [this, productID] { Fail(productID, PurchaseFailureReason::ExistingPurchasePending); });
        break;
    // The reason is copied now, so a later change of settings does not alter this purchase.
    case PurchaseOutcome::Fail: Schedule(0, [this, productID, reason = settings.failReason] { Fail(productID, reason); }); break;
    }
}

void SimulatedPurchaseService::Approve(const std::string& productID) {
    Product* product = Find(productID);
    if (!product) return;
    const std::string transaction = NewTransactionID();
    // The signer gets this exact text and the payload carries it unchanged, so the signature
    // matches what a reader of the receipt sees.
    const std::string data = nlohmann::json{{"orderId", transaction},
                                            {"productId", product->definition.storeSpecificId},
                                            {"purchaseTime", Engine::WallClock::ToUnixMilliseconds(Engine::WallClock::UtcNowTicks())},
                                            {"packageName", "com.zephyra.game"}}
                                 .dump();
    if (!receiptSigner) {
        Engine::Log::Error("[SimulatedPurchaseService] No receipt signer: the purchase of \"" + productID + "\" fails");
        Fail(productID, PurchaseFailureReason::Unknown);
        return;
    }
    receiptSigner(data, [this, productID, transaction, data](std::optional<std::string> signature) {
        if (!signature) {
            Fail(productID, PurchaseFailureReason::Unknown);
            return;
        }
        const std::string payload = nlohmann::json{{"json", data}, {"signature", *signature}}.dump();
        // The receipt is nested JSON: Payload is a string that parses to json and signature, and
        // json is again a string holding the order data, so a reader parses three times.
        PendingPurchase purchase{productID,
                                 nlohmann::json{{"Store", m_storeName}, {"TransactionID", transaction}, {"Payload", payload}}.dump(),
                                 transaction};
        // Recorded before delivery, so that a confirmation from inside ProcessPurchase finds it.
        m_pending.push_back(purchase);
        Deliver(purchase);
    });
}

void SimulatedPurchaseService::Deliver(const PendingPurchase& purchase) {
    Product* product = Find(purchase.productID);
    auto target = m_listener.lock();
    // Without a product or listener the purchase stays pending for a later delivery.
    if (!product || !target) return;
    // Each delivery overwrites the receipt and transaction id, the same id that
    // ConfirmPendingPurchase matches on.
    product->receipt = purchase.receipt;
    product->transactionID = purchase.transactionID;
    target->ProcessPurchase(*product);
}

// An id not in the list still reaches the listener, in a bare Product holding just that id. A
// known product first loses the receipt of any earlier purchase.
void SimulatedPurchaseService::Fail(const std::string& productID, PurchaseFailureReason reason) {
    auto target = m_listener.lock();
    if (!target) return;
    Product* product = Find(productID);
    Product unknown;
    unknown.definition.id = productID;
    if (product) {
        product->receipt.clear();
        product->transactionID.clear();
    }
    target->OnPurchaseFailed(product ? *product : unknown, reason);
}

void SimulatedPurchaseService::ConfirmPendingPurchase(const Product& product) {
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        // With t1 and t2 pending for one product, a product carrying t2 removes just t2, while an
        // empty transaction id removes the first match, t1. The loop must end after erase, which
        // invalidates the iterator.
        if (it->productID == product.definition.id && (product.transactionID.empty() || it->transactionID == product.transactionID)) {
            m_pending.erase(it);
            return;
        }
    }
}

// The answer tells whether the service is initialised, not whether anything was redelivered.
void SimulatedPurchaseService::RestoreTransactions(std::function<void(bool)> answer) {
    Schedule(0, [this, answer = std::move(answer)] {
        const auto unconfirmed = m_pending;
        for (const auto& purchase : unconfirmed) Deliver(purchase);
        if (answer) answer(m_initialized);
    });
}

} // namespace Purchasing
