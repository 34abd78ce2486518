#pragma once
// The device's in-app purchase service, as the game sees it: a configuration of products
// (an id, a type and the store's own ids), an initialisation that answers a listener, a
// controller that starts purchases and confirms pending ones, and products carrying
// localised metadata, a receipt and a transaction id.
//
// `SimulatedPurchaseService` is our on-device stand-in for the platform's service. Its
// products and prices come from `Configure` (prices in several currencies; the player's
// currency picks one), and the outcome of each purchase sheet (approve, cancel, fail,
// pending, slow) comes from `settings`, which tests and the developer tools set. An
// approved purchase is signed by the receipt signer (the backend's store endpoint); a
// purchase that cannot be signed fails. A processed purchase stays pending until it is
// confirmed, and the service delivers every unconfirmed purchase again when it is
// initialised again (as after a restart of the game). Main thread only; answers arrive
// from the engine's routines, never inside the call that started them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Purchasing {

enum class ProductType : std::int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

enum class InitializationFailureReason : std::int32_t { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };

enum class PurchaseFailureReason : std::int32_t {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
const char* ToString(PurchaseFailureReason reason);
const char* ToString(InitializationFailureReason reason);

// One product the game registers: its id and, per store name, the store's own id.
struct ProductConfiguration {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string> storeIDs;   // store name -> store-specific id
};

struct ProductDefinition {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
    double localizedPrice = 0;            // in the player's currency
    std::string localizedPriceString;     // formatted for display, e.g. "4.99 EUR"
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    std::string receipt;                  // the envelope {"Store","TransactionID","Payload"}; empty before a purchase
    std::string transactionID;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual void ProcessPurchase(const Product& product) = 0;   // the purchase stays pending until confirmed
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

// What the purchase sheet answers, as the settings choose.
enum class PurchaseOutcome : std::int32_t { Approve = 0, Cancel = 1, Fail = 2, Pending = 3, Slow = 4 };

struct SimulatedStoreSettings {
    PurchaseOutcome outcome = PurchaseOutcome::Approve;
    PurchaseFailureReason failReason = PurchaseFailureReason::PaymentDeclined;   // for Fail
    float slowSeconds = 5.0f;                    // real seconds before a Slow purchase is approved
    std::string currencyCode = "USD";            // the player's store currency
    bool connect = true;                         // false: initialisation fails (purchasing unavailable)
};

// A product the stand-in sells: the store-specific id and its prices per currency code.
struct SimulatedProduct {
    std::string storeSpecificId;
    std::string title;
    std::string description;
    std::map<std::string, double> prices;        // ISO currency code -> price
};

class SimulatedPurchaseService {
public:
    // Signs the receipt data of an approved purchase; answers once with the signature, or none when refused.
    using ReceiptSigner = std::function<void(const std::string& receiptJson, std::function<void(std::optional<std::string>)> answer)>;

    static constexpr const char* STORE_NAME = "Simulated";

    static SimulatedPurchaseService& Instance();   // the device's one service; it outlives the game's modules

    SimulatedStoreSettings settings;
    ReceiptSigner receiptSigner;

    void SetCatalogue(std::vector<SimulatedProduct> products);    // what the store sells
    const std::vector<SimulatedProduct>& catalogue() const { return m_catalogue; }

    // Registers the products and answers the listener; unconfirmed purchases are delivered again after it.
    void Initialize(std::vector<ProductConfiguration> products, std::string storeName, std::weak_ptr<IStoreListener> listener);
    bool isInitialized() const { return m_initialized; }

    const std::vector<Product>& products() const { return m_products; }
    const Product* WithID(const std::string& id) const;
    const Product* WithStoreID(const std::string& storeSpecificId) const;

    void InitiatePurchase(const std::string& productID);
    void ConfirmPendingPurchase(const Product& product);
    void RestoreTransactions(std::function<void(bool)> answer);   // purchases arrive again through ProcessPurchase

    std::size_t pendingCount() const { return m_pending.size(); }
    int purchasesStarted() const { return m_purchasesStarted; }
    void Reset();                                  // forgets products, pending purchases and the listener; settings to defaults

private:
    struct PendingPurchase {
        std::string productID;
        std::string receipt;
        std::string transactionID;
    };
    Product* Find(const std::string& id);
    void Fill(Product& product) const;
    void Approve(const std::string& productID);
    void Deliver(const PendingPurchase& purchase);
    void Fail(const std::string& productID, PurchaseFailureReason reason);
    std::string NewTransactionID();

    std::vector<SimulatedProduct> m_catalogue;
    std::vector<Product> m_products;
    std::vector<PendingPurchase> m_pending;       // processed, not yet confirmed
    std::weak_ptr<IStoreListener> m_listener;
    std::string m_storeName;
    bool m_initialized = false;
    int m_purchasesStarted = 0;
    std::uint64_t m_transactionCounter = 0;
};

} // namespace Purchasing
