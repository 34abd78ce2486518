/*
 * Connects the game's shop to the simulated purchase service: it reads the product and
 * discount-group lists, registers the products with the service, and turns the service's answers
 * into revenue events and purchase results for the base store. Purchases go out through
 * StartPurchase and come back through the nested listener to ProcessPurchase or OnPurchaseFailed.
 * In between, a product id may be swapped for a discounted variant chosen by the buyer's currency;
 * the "Modified" methods swap towards the discount and the "Unmodified" ones swap back. Product
 * lookups by id give null until OnInitialized has set the initialized flag.
 */
#include "shop/store/UnityIAPManager.h"
#include "shop/store/ModuleSelf.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "core/assets/VuAssetLoader.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/json/JsonRecord.h"
#include "engine/frame/Runtime.h"
#include "core/reflection/TypeRegistry.h"
#include "shop/store/VuBackendReceiptValidator.h"
#include "shop/store/VuIAPDefinitionExtensions.h"
#include "shop/store/VuPurchaseManager.h"

ZEPH_REGISTER_TYPE(Hexling::Unity::Store::UnityIAPManager, "Hexling.Unity.Store.UnityIAPManager",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Hexling::Unity::Store {

using Hexling::Core::VuLogger;
using Hexling::Core::Store::PurchaseResultConstants;
using Hexling::Core::Store::VuIAPDiscountGroup;
using Hexling::Core::Store::VuStoreUtility;

namespace {
constexpr const char* kStore = "Store";

// A price in hundredths, as the stores and the backend give them.
Hexling::Core::Store::VuDecimal ToDecimal(double price) {
    // Rounding matters because binary doubles miss most hundredths: 19.99 * 100 comes out just
    // below 1999, and a plain cast would store 19.98. With llround it becomes 1999 at scale 2.
    return Hexling::Core::Store::VuDecimal(static_cast<std::int64_t>(std::llround(price * 100.0)), 2);
}

// An unreadable file is logged and gives an empty list, so callers cannot tell it from an empty
// one. Elements can be null, which is why the loops over these lists test each pointer.
template <class T>
std::vector<std::shared_ptr<T>> LoadList(const std::string& path) {
    try {
        if (auto list = Hexling::Core::VuAssetLoader::LoadJsonData<std::vector<std::shared_ptr<T>>>(path)) return *list;
    } catch (const std::exception& failure) {
        VuLogger::LogError(kStore, "[UnityIAPManager] Could not read \"" + path + "\": " + failure.what());
    }
    return {};
}

// Both parameters are taken by value because a coroutine keeps its own copies in its frame, while
// a reference could outlive the caller's string. The weak pointer lets the routine end quietly if
// the store is gone by the time it runs.
Engine::Routine PurchaseTask(std::weak_ptr<VuBaseIAPStore> store, std::string productMasterID) {
    auto self = std::dynamic_pointer_cast<UnityIAPManager>(store.lock());
    if (!self) co_return;
    const std::string id = self->GetModifiedMasterProductID(productMasterID);
    const auto event = self->CreatePurchaseEvent(self->GetProductByMasterID(id, true));
    if (auto context = self->currentRevenuePurchaseContext()) {
        // The list is copied so that a callback may change the context's own list without
        // disturbing this loop. The callbacks run before the purchase is initiated and receive the
        // event for the final, possibly discounted, product.
        const auto callbacks = context->onInAppPurchaseIDFinalized;
        for (const auto& callback : callbacks)
            if (callback) callback(event);
    }
    Purchasing::SimulatedPurchaseService::Instance().InitiatePurchase(id);
}
// One product the simulated purchase service sells, as the shipped file lists it.
struct SimulatedProductRecord {
    std::string storeSpecificId;
    std::string title;
    std::string description;
    std::map<std::string, double> prices;
};
ZEPH_JSON_RECORD(SimulatedProductRecord, storeSpecificId, title, description, prices)

// The device's store sells the shipped products unless a test or tool set its own.
void StockSimulatedService(const std::string& path) {
    auto& service = Purchasing::SimulatedPurchaseService::Instance();
    if (!service.catalogue().empty()) return;
    std::vector<Purchasing::SimulatedProduct> products;
    for (const auto& record : LoadList<SimulatedProductRecord>(path))
        if (record) products.push_back({record->storeSpecificId, record->title, record->description, record->prices});
    service.SetCatalogue(std::move(products));
}
} // namespace

// Adapter that passes the service's callbacks on to the manager's handlers of the same name. The
// manager owns the listener, so the way back is a plain pointer; an owning one would form a cycle
// and keep both alive. The manager must therefore outlive any callback.
class UnityIAPManager::Listener : public Purchasing::IStoreListener {
public:
    explicit Listener(UnityIAPManager* owner) : m_owner(owner) {}
    void OnInitialized() override { m_owner->OnInitialized(); }
    void OnInitializeFailed(Purchasing::InitializationFailureReason reason) override { m_owner->OnInitializeFailed(reason); }
    void ProcessPurchase(const Purchasing::Product& product) override { m_owner->ProcessPurchase(product); }
    void OnPurchaseFailed(const Purchasing::Product& product, Purchasing::PurchaseFailureReason reason) override { m_owner->OnPurchaseFailed(product, reason); }

private:
    UnityIAPManager* m_owner;
};

UnityIAPManager::UnityIAPManager() : m_listener(std::make_shared<Listener>(this)) {}
UnityIAPManager::~UnityIAPManager() = default;

// Null when no store is registered or when the current one is of another kind.
std::shared_ptr<UnityIAPManager> UnityIAPManager::Get() { return std::dynamic_pointer_cast<UnityIAPManager>(VuBaseIAPStore::GetAsIs()); }

// The order matters: the definitions must be loaded before the configuration is built from them,
// and the listener is handed over last, when everything its callbacks read is in place. Readiness
// is not set here but in OnInitialized.
void UnityIAPManager::Initialize() {
    // Nothing paid is granted unverified: the backend checks every receipt, and signs those of the simulated service.
    if (!receiptValidator) receiptValidator = std::make_shared<VuBackendReceiptValidator>();
    // A signer that was set earlier, for instance by a test, is kept.
    if (!service().receiptSigner) service().receiptSigner = VuBackendReceiptValidator::SignSimulatedReceipt;
    if (auto manager = VuPurchaseManager::GetAsIs()) manager->setIapStore(std::static_pointer_cast<IIAPStore>(ModuleSelf(this)));
    m_iapDefinitions = LoadList<VuIAPDefinition>(iapAssetPath);
    m_discountGroups = LoadList<VuIAPDiscountGroup>(discountGroupPath);
    // Set even if a list could not be read, since LoadList turns that failure into an empty list.
    m_loaded = true;
    StockSimulatedService(simulatedStoreProductsPath);
    auto configuration = ConstructConfigurationBuilder();
    VuLogger::Log(kStore, "[UnityIAPManager] Initializing with " + std::to_string(configuration.size()) + " products");
    // Without a service name for the current store the fake store's name is used.
    // ConstructConfigurationBuilder makes the same test, so the ids it registers fit the name
    // chosen here.
    const auto serviceName = VuIAPDefinitionExtensions::ServiceStoreName(VuStoreUtility::currentStoreName)
                                 .value_or(VuIAPDefinitionExtensions::UNITY_FAKE_STORE_NAME);
    service().Initialize(std::move(configuration), serviceName, m_listener);
}

std::vector<Purchasing::ProductConfiguration> UnityIAPManager::ConstructConfigurationBuilder() const {
    std::vector<Purchasing::ProductConfiguration> configuration;
    const bool noServiceName = !VuIAPDefinitionExtensions::ServiceStoreName(VuStoreUtility::currentStoreName).has_value();
    for (const auto& definition : m_iapDefinitions) {
        if (!definition) continue;
        // One definition can yield several entries, each with its own master id; all of them share
        // the definition's product type.
        for (const auto& ids : VuIAPDefinitionExtensions::GetUnityIDs(*definition, noServiceName))
            configuration.push_back({ids.masterID, VuIAPDefinitionExtensions::GetUnityProductType(*definition), ids.ids});
    }
    return configuration;
}

void UnityIAPManager::OnInitialized() {
    VuLogger::Log(kStore, "[UnityIAPManager] Init successful");
    // The flag goes up before the event is dispatched, so that handlers of the event can already
    // look up products.
    setInitialized(true);
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(STORE_INITIALIZED, std::string("store"),
                                                              std::static_pointer_cast<VuBaseIAPStore>(ModuleSelf(this)));
}

// The initialized flag is left alone, so after a failed first attempt the lookups keep returning
// null.
void UnityIAPManager::OnInitializeFailed(Purchasing::InitializationFailureReason reason) {
    VuLogger::LogError(kStore, std::string("[UnityIAPManager] Failed to initialize connection with store.\nReason: ") + Purchasing::ToString(reason));
}

std::shared_ptr<VuIAPDefinition> UnityIAPManager::GetIAPDefinition(const std::string& masterIAPID) const {
    for (const auto& definition : m_iapDefinitions)
        if (definition && definition->masterID == masterIAPID) return definition;
    return nullptr;
}

// Points into the service's own list rather than to a copy, so callers should not hold on to it.
const std::vector<Purchasing::Product>* UnityIAPManager::UnityProducts() const {
    return isInitialized() ? &service().products() : nullptr;
}

// With substitutions the id is first swapped for its discounted variant.
// GetModifiedMasterProductID calls back here with false, and that is what stops the two from
// recursing endlessly.
const Purchasing::Product* UnityIAPManager::GetProductByMasterID(const std::string& id, bool allowSubstitutions) const {
    if (!isInitialized() || id.empty()) return nullptr;
    return service().WithID(allowSubstitutions ? GetModifiedMasterProductID(id) : id);
}

const Purchasing::Product* UnityIAPManager::GetProductByStoreID(const std::string& id, bool allowSubstitutions) const {
    if (!isInitialized() || id.empty()) return nullptr;
    return service().WithStoreID(allowSubstitutions ? GetModifiedStoreProductID(id) : id);
}

// Substitutions are on, so the store id returned may belong to the discounted variant.
std::optional<std::string> UnityIAPManager::MasterIDToStoreID(const std::string& id) const {
    auto* product = GetProductByMasterID(id, true);
    return product ? std::optional<std::string>(product->definition.storeSpecificId) : std::nullopt;
}

std::optional<std::string> UnityIAPManager::StoreIDToMasterID(const std::string& id) const {
    auto* product = GetProductByStoreID(id, true);
    return product ? std::optional<std::string>(product->definition.id) : std::nullopt;
}

// Searches the loaded definitions instead of the service, so it also works before initialization
// and for ids the service never registered. The loops do not stop at a match: if two definitions
// list the same id, the later one wins.
std::optional<std::string> UnityIAPManager::AnyStoreIDToMasterID(const std::string& id) const {
    std::optional<std::string> found;
    for (const auto& definition : m_iapDefinitions) {
        if (!definition) continue;
        for (const auto& record : definition->storeSpecificIDs)
            if (record.iapID == id) found = definition->masterID;
    }
    return found;
}

std::optional<std::string> UnityIAPManager::GetProductCost(const std::string& masterID) const {
    auto* product = GetProductByMasterID(GetModifiedMasterProductID(masterID), true);
    return product ? std::optional<std::string>(product->metadata.localizedPriceString) : std::nullopt;
}

// Picks the discount group for a product, walking the list backwards so that later groups take
// precedence. A group normally qualifies by listing the product's currency. The product must carry
// a definition's plain masterID, or the result is null.
std::shared_ptr<VuIAPDiscountGroup> UnityIAPManager::GetDiscountGroup(const Purchasing::Product* product) const {
    if (!product) return nullptr;
    auto definition = GetIAPDefinition(product->definition.id);
    if (!definition) return nullptr;
    const Hexling::Core::HashedString code(product->metadata.isoCurrencyCode);
    bool fallback = false;
    // In test mode the configured group id replaces the currency match. It needs a non-production
    // build, the allow flag and a non-empty group id together.
    const bool testMode = !Hexling::Core::HexlingConstants::isProductionBuild && allowTestDiscountGroup && testUseDiscountGroup && !testUseDiscountGroup->empty();
    for (auto it = m_discountGroups.rbegin(); it != m_discountGroups.rend(); ++it) {
        const auto& group = *it;
        if (!group) continue;
        if (testMode && !fallback) {
            if (group->id != testUseDiscountGroup) continue;
        } else if (!fallback) {
            bool matches = false;
            for (const auto& c : group->currencyCodes) matches = matches || c == code;
            if (!matches) continue;
        }
        const auto record = definition->GetStoreID(group->id);
        // Once a matching group has no store id for this product, the currency and test checks are
        // dropped for the rest of the walk. With groups A, B, C where only C matches the currency
        // and only A has an id, C starts the fallback, B is passed over and A is returned. With
        // fallbacks disallowed, C itself is returned despite having no id.
        if ((!record.iapID || record.iapID->empty()) && allowDiscountGroupFallbacks) {
            fallback = true;
            continue;
        }
        return group;
    }
    return nullptr;
}

// Each failed step returns the id unchanged, so callers can pass any id, even an unknown one or
// one asked for before initialization.
std::string UnityIAPManager::GetModifiedMasterProductID(const std::string& id) const {
    if (!translations()) return id;
    const auto* product = GetProductByMasterID(id, false);
    if (!product) return id;
    auto group = GetDiscountGroup(product);
    auto definition = GetIAPDefinition(product->definition.id);
    if (!group || !group->id || group->id->empty() || !definition) return id;
    const auto* translated = GetProductByMasterID(VuIAPDefinitionExtensions::GetModifiedMasterID(*definition, group->id), false);
    // A variant that cannot be bought is not offered; the buyer gets the regular product instead.
    if (!translated || !translated->availableToPurchase) return id;
    VuLogger::Debug(kStore, "[UnityIAPManager] GetModifiedMasterProductID: Translated '" + id + "' to '" + translated->definition.id + "'");
    return translated->definition.id;
}

// Finds the definition whose variants contain the id and returns its plain master id, but only if
// that product is registered and available; otherwise the search goes on and may end with the id
// unchanged.
std::string UnityIAPManager::GetUnmodifiedMasterID(const std::string& id) const {
    if (!translations() || !service().WithID(id)) return id;
    for (const auto& definition : m_iapDefinitions) {
        if (!definition || !VuIAPDefinitionExtensions::ContainsModifiedMasterID(*definition, id)) continue;
        const auto* own = service().WithID(definition->masterID.value_or(""));
        if (own && own->availableToPurchase) {
            VuLogger::Debug(kStore, "[UnityIAPManager] GetUnmodifiedMasterID: Translated '" + id + "' to '" + own->definition.id + "'");
            return own->definition.id;
        }
    }
    return id;
}

// Store-id counterpart of GetModifiedMasterProductID. It takes the variant's store id straight
// from the group's record in the definition, so no variant master id has to be built.
std::string UnityIAPManager::GetModifiedStoreProductID(const std::string& storeID) const {
    if (!translations()) return storeID;
    const auto* product = service().WithStoreID(storeID);
    if (!product) return storeID;
    auto group = GetDiscountGroup(product);
    auto definition = GetIAPDefinition(product->definition.id);
    if (!group || !definition) return storeID;
    const auto record = definition->GetStoreID(group->id);
    // GetDiscountGroup can return a group without an id for this product when fallbacks are
    // disallowed.
    if (!record.iapID || record.iapID->empty()) return storeID;
    const auto* translated = service().WithStoreID(*record.iapID);
    if (!translated || !translated->availableToPurchase) return storeID;
    VuLogger::Debug(kStore, "[UnityIAPManager] GetModifiedStoreProductID: Translated '" + storeID + "' to '" + translated->definition.storeSpecificId + "'");
    return translated->definition.storeSpecificId;
}

// Goes through the master ids: store id to product, product to plain master id, and that back to a
// store id. An unchanged master id means there was nothing to undo.
std::string UnityIAPManager::GetUnmodifiedStoreID(const std::string& storeID) const {
    const auto* product = service().WithStoreID(storeID);
    if (!product) return storeID;
    const auto master = GetUnmodifiedMasterID(product->definition.id);
    if (master == product->definition.id) return storeID;
    const auto* own = service().WithID(master);
    return own ? own->definition.storeSpecificId : storeID;
}

void UnityIAPManager::StartPurchase(const std::string& productMasterID) {
    VuBaseIAPStore::StartPurchase(productMasterID);
    // The routine gets only a weak pointer, so a waiting purchase does not keep the manager alive.
    Engine::Runtime::Get().StartRoutine(PurchaseTask(std::weak_ptr(ModuleSelf(this)), productMasterID), "iap purchase");
}

// A null product, or one without an id, is logged and gives a default event, so callers must
// expect empty fields.
VuRevenueEvent UnityIAPManager::CreatePurchaseEvent(const Purchasing::Product* product) const {
    VuRevenueEvent event;
    if (!product || product->definition.id.empty()) {
        VuLogger::LogError("[UnityIAPManager] Could not create purchase event with null product or product definition");
        return event;
    }
    event.productMasterID = product->definition.id;
    event.unmodifiedProductMasterID = GetUnmodifiedMasterID(product->definition.id);
    event.productStoreID = product->definition.storeSpecificId;
    event.rawReceiptSource = product->receipt;
    event.transactionID = product->transactionID;
    event.kind = VuRevenueEvent::Kind::Unknown;
    event.metaLocalizedPrice = ToDecimal(product->metadata.localizedPrice);
    // This is the text of the rounded decimal, not the store's own localizedPriceString.
    event.metaLocalizedPriceString = event.metaLocalizedPrice.ToString();
    event.metaLocalizedTitle = product->metadata.localizedTitle;
    event.metaLocalizedDescription = product->metadata.localizedDescription;
    event.metaISOCurrencyCode = product->metadata.isoCurrencyCode;
    // The lookup takes the event itself, so the ids are filled in beforehand. A missing price
    // becomes 0.
    event.referencePrice = ToDecimal(VuRevenueEventExtensions::GetPriceFromPlayFab(event, "RM").value_or(0.0));
    // A group is recorded only if a variant was bought. The lookup starts from the unmodified
    // product because GetDiscountGroup finds definitions by their plain masterID.
    if (translations() && product->definition.id != *event.unmodifiedProductMasterID)
        if (auto group = GetDiscountGroup(service().WithID(*event.unmodifiedProductMasterID))) event.discountGroupID = group->id;
    // The receipt is JSON inside JSON: "Payload" is a string that must be parsed again to reach
    // "json" and "signature". A missing key throws, yet fields already set stay: without
    // "signature" the event still has its payload and receipt JSON. The raw receipt is kept in
    // every case.
    if (!product->receipt.empty()) {
        try {
            const auto envelope = nlohmann::json::parse(product->receipt);
            event.receiptPayload = envelope.at("Payload").get<std::string>();
            const auto payload = nlohmann::json::parse(*event.receiptPayload);
            event.androidReceiptJson = payload.at("json").get<std::string>();
            event.androidReceiptSignature = payload.at("signature").get<std::string>();
        } catch (const std::exception& failure) {
            VuLogger::LogException(failure);
        }
    }
    return event;
}

void UnityIAPManager::ProcessPurchase(const Purchasing::Product& product) {
    VuLogger::Log(kStore, "[UnityIAPManager] Product purchased: \"" + product.definition.id + "\"");
    const auto event = CreatePurchaseEvent(&product);
    // The callback may run after this method has returned, so it holds its own copy of the
    // product. Until it runs, this method leaves the purchase unconfirmed with the service.
    auto bought = product;
    AcceptTransaction(event, [bought] { Purchasing::SimulatedPurchaseService::Instance().ConfirmPendingPurchase(bought); });
}

void UnityIAPManager::OnPurchaseFailed(const Purchasing::Product& product, Purchasing::PurchaseFailureReason reason) {
    VuLogger::LogError(kStore, std::string("[UnityIAPManager] Failed to purchase product \"") + product.definition.id + "\".\nReason: " + Purchasing::ToString(reason));
    // The general failure code stands for reasons the switch does not list. Failures are reported
    // through OnProductPurchaseCompleted too, so the code is what tells them apart.
    int code = PurchaseResultConstants::RESULT_IAP_FAILED;
    switch (reason) {
    case Purchasing::PurchaseFailureReason::ExistingPurchasePending: code = PurchaseResultConstants::RESULT_IAP_PURCHASE_PENDING; break;
    case Purchasing::PurchaseFailureReason::ProductUnavailable: code = PurchaseResultConstants::RESULT_IAP_PRODUCT_UNAVAILABLE; break;
    case Purchasing::PurchaseFailureReason::UserCancelled: code = PurchaseResultConstants::RESULT_USER_CANCELLED_PURCHASE; break;
    case Purchasing::PurchaseFailureReason::PaymentDeclined: code = PurchaseResultConstants::RESULT_IAP_PAYMENT_DECLINED; break;
    case Purchasing::PurchaseFailureReason::DuplicateTransaction: code = PurchaseResultConstants::RESULT_IAP_DUPLICATE_TRANSACTION; break;
    default: break;
    }
    VuPurchaseResult result;
    result.resultCode = code;
    result.transactionID = product.transactionID;
    result.receipt = product.receipt;
    OnProductPurchaseCompleted(product.definition.id, result, CreatePurchaseEvent(&product));
}

// Restoring is done only on the iOS store after initialization. In other cases both the callback
// and the store-wide handler are told false at once, so a caller is not left waiting.
void UnityIAPManager::RestorePurchases(Hexling::Core::Store::IAPPurchasesRestoredCallback callback) {
    if (isInitialized() && VuStoreUtility::currentStoreName == VuStoreUtility::IOS_APPSTORE) {
        VuLogger::Log("[UnityIAPManager] Restoring iOS products");
        std::weak_ptr<VuBaseIAPStore> self = std::weak_ptr(ModuleSelf(this));
        service().RestoreTransactions([self, callback](bool success) {
            // Locked before the callback runs, so the store cannot vanish between the two
            // notifications. If it is already gone, the caller's callback is still told the
            // result.
            auto store = self.lock();
            if (callback) callback(success);
            if (store && store->onPurchasesRestored()) store->onPurchasesRestored()(success);
        });
        return;
    }
    if (callback) callback(false);
    if (onPurchasesRestored()) onPurchasesRestored()(false);
}

// Empties the queue and returns how many purchases were confirmed. Each event is popped before its
// lookup, so one without a matching product is logged, left uncounted and not tried again: three
// events with one unknown product return 2.
int UnityIAPManager::AcknowledgePurchases() {
    int count = 0;
    while (!m_unacknowledgedProducts.empty()) {
        const auto event = m_unacknowledgedProducts.front();
        m_unacknowledgedProducts.pop_front();
        const Purchasing::Product* product = nullptr;
        // Substitutions are off because the event already names the product actually bought;
        // swapping it could confirm another one. The store id is used only when there is no master
        // id, not when the master lookup fails.
        if (event.productMasterID && !event.productMasterID->empty()) product = GetProductByMasterID(*event.productMasterID, false);
        else if (event.productStoreID && !event.productStoreID->empty()) product = GetProductByStoreID(*event.productStoreID, false);
        if (!product) {
            VuLogger::LogError(kStore, "[UnityIAPManager] AcknowledgePurchases: Unable to find unity product \"" + event.productMasterID.value_or("") +
                                           "\"/\"" + event.productStoreID.value_or("") + "\"");
            continue;
        }
        auto confirmed = *product;
        // The service's entry describes the product, not this particular purchase, so a copy is
        // given the event's transaction id before it is confirmed.
        confirmed.transactionID = event.transactionID.value_or("");
        service().ConfirmPendingPurchase(confirmed);
        ++count;
    }
    return count;
}

} // namespace Hexling::Unity::Store
