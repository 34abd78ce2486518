/*
 * Carries a purchase from request to grant and remembers what the player has bought. PurchaseItem
 * checks the request and starts WaitForPurchase, which either takes virtual currency and grants at
 * once or passes a real-money product to the store and waits frame by frame for the answer. That
 * routine does not grant real-money goods itself: a successful answer starts a restore from the
 * purchase inventory. Grants update per-item contexts, from which the tag counts are rebuilt. The
 * completion event can trigger a save, and a finished save lets the store acknowledge its
 * purchases.
 */
#include "shop/store/VuPurchaseManager.h"
#include "shop/store/ModuleSelf.h"

#include <typeinfo>

#include "core/assets/VuAssetLoader.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "engine/frame/Runtime.h"
#include "engine/frame/Time.h"
#include "persistence/economy/VuRewardManager.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/save/VuSavingContext.h"
#include "persistence/store/RepeatableRewardByDate.h"

namespace Hexling::Unity::Store {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;
using Hexling::Core::Store::PurchaseResultConstants;
using Hexling::Core::Store::VuPurchaseRewardBehaviour;
using Hexling::Core::Serialization::VuSaveSystem;

namespace {
constexpr const char* kStore = "Store";

// An empty product id counts as no real-money price. WaitForPurchase and OnCompletedPurchase both
// use this test, so they agree on which purchases went through the store.
bool IsRealMoney(const VuPurchaseItem* item) {
    return item && item->UnmodifiedCost && item->UnmodifiedCost->iapID && !item->UnmodifiedCost->iapID->empty();
}

const char* BehaviourName(VuPurchaseRewardBehaviour behaviour) {
    switch (behaviour) {
    case VuPurchaseRewardBehaviour::Invalid: return "Invalid";
    case VuPurchaseRewardBehaviour::Regular: return "Regular";
    case VuPurchaseRewardBehaviour::RepeatableByDate: return "RepeatableByDate";
    case VuPurchaseRewardBehaviour::RepeatableByCount: return "RepeatableByCount";
    }
    // Reached only by a value outside the named ones, such as a number cast to the enum.
    return "Unknown";
}

// A reward counts as not repeating only when its "repeatable" metadata reads as false.
bool IsNonRepeating(const Hexling::Core::VuReward& reward) {
    const auto text = reward.GetMetaData("repeatable");
    // Missing metadata means repeating. Only the word itself, in any letter case, says otherwise:
    // "False" matches, while "0" or "no" do not.
    if (!text) return false;
    std::string lower;
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which non-ASCII text can contain.
    for (char ch : *text) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    return lower == "false";
}
} // namespace

// Created here so that GiveItem and the claim methods can use the inventory without a null check.
VuPurchaseManager::VuPurchaseManager() { m_purchaseInventory = Hexling::Core::VuInventory::Create(INVENTORY_NAME); }

VuPurchaseManager::~VuPurchaseManager() {
    Hexling::Core::VuEvents::RemoveListener(*this);
    // The store's completion callback belongs to the manager in use; a replaced one leaves it alone.
    if (m_iapStore && !Exists()) m_iapStore->setOnProductPurchaseCompleted({});
}

void VuPurchaseManager::ResetData() {
    // A released manager lives on until the next flush; it must not answer events meanwhile.
    Hexling::Core::VuEvents::RemoveListener(*this);
    if (m_iapStore && !Exists()) m_iapStore->setOnProductPurchaseCompleted({});
    m_purchaseItemContexts.clear();
}

void VuPurchaseManager::setIapStore(std::shared_ptr<IIAPStore> store) {
    // The old store loses its callback before it is let go, so it can no longer report purchases
    // to this manager. The by-value parameter also lets Initialize pass in the store already held.
    if (m_iapStore) m_iapStore->setOnProductPurchaseCompleted({});
    m_iapStore = std::move(store);
    // Before Initialize the store is only remembered; Initialize calls this method again to attach
    // the callback.
    if (m_iapStore && m_initialized) {
        std::weak_ptr<VuPurchaseManager> self = std::weak_ptr(ModuleSelf(this));
        m_iapStore->setOnProductPurchaseCompleted([self](const std::string& id, const VuPurchaseResult& result) {
            if (auto manager = self.lock(); manager && manager->isCurrent()) manager->IAPPurchaseCompleted(id, result);
        });
    }
}

Engine::Routine VuPurchaseManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // The catalogue has to be read before Load, because Load rebuilds the tag counts and takes the
    // tags from the catalogue's items.
    Initialize();
    if (auto saves = VuSaveSystem::instance()) {
        auto self = std::dynamic_pointer_cast<Hexling::Core::Serialization::ISavableSystem>(ModuleSelf(this));
        if (!saves->IsSystemRegistered(this)) saves->RegisterSystem(self);
        // When a loading context already exists, the state is read from it directly here.
        if (saves->lastLoadingContext()) Load(*saves->lastLoadingContext());
    }
    context.isSuccessful = true;
    co_return;
}

void VuPurchaseManager::Initialize() {
    m_initialized = true;
    // Setting the same store again attaches the completion callback, now that m_initialized is
    // true.
    setIapStore(m_iapStore);
    if (!purchaseItemStaticPath.empty()) LoadPurchaseItems();
    // Drops earlier registrations first, so a repeated Initialize does not make each event run its
    // handler twice.
    Hexling::Core::VuEvents::RemoveListener(*this);
    // Every handler first asks whether this is still the manager in use: one that a newer
    // manager replaced (without being dumped) lives until the next flush and must not answer too.
    Hexling::Core::VuEvents::RegisterEventListener(VuSaveSystem::EVENT_SAVED_SUCCESSFULLY, *this, Hexling::Core::EventWithoutMessage([this] {
                                                       if (isCurrent()) OnGameSaved();
                                                   }));
    Hexling::Core::VuEvents::RegisterEventListener(COMPLETED_PURCHASE, *this, Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo info) {
                                                       if (isCurrent()) OnCompletedPurchase(info);
                                                   }));
    if (restoreOnStart) {
        Hexling::Core::VuEvents::RegisterEventListener(Hexling::Unity::HexlingLoader::LOADING_COMPLETE, *this, Hexling::Core::EventWithoutMessage([this] {
                                                           if (isCurrent()) StartRestore();
                                                       }));
    }
    // Must come after LoadPurchaseItems: contexts hold only counts and ids, and the tags are
    // looked up in the catalogue.
    ReconstructPurchasedTagList();
}

void VuPurchaseManager::LoadPurchaseItems() {
    std::shared_ptr<std::vector<std::shared_ptr<VuPurchaseItem>>> items;
    try {
        items = Hexling::Core::VuAssetLoader::LoadJsonData<std::vector<std::shared_ptr<VuPurchaseItem>>>(purchaseItemStaticPath);
    } catch (const std::exception& failure) {
        // A failed read is logged and leaves items null, so the catalogue ends up empty and the
        // old entries are not kept.
        VuLogger::LogError(kStore, "[VuPurchaseManager] Could not read \"" + purchaseItemStaticPath + "\": " + failure.what());
    }
    m_purchaseItems.clear();
    m_purchaseItemOrder.clear();
    if (!items) return;
    for (const auto& item : *items) {
        if (!item || !item->ID) {
            VuLogger::LogError(kStore, "[VuPurchaseManager] A purchase item without an ID is skipped");
            continue;
        }
        // emplace does not overwrite, so the first item with an ID wins and the later one enters
        // neither the map nor the ordered list.
        if (!m_purchaseItems.emplace(*item->ID, item).second) {
            VuLogger::LogError(kStore, "[VuPurchaseManager] Duplicate purchase item ID \"" + *item->ID + "\": the later one is skipped");
            continue;
        }
        // The list keeps the order of the data, which GetItemForIAPID needs to choose the same
        // item each time when several share a product.
        m_purchaseItemOrder.push_back(item);
    }
}

void VuPurchaseManager::Save(Hexling::Core::Serialization::VuSavingContext& context) {
    nlohmann::json contexts = nlohmann::json::object();
    for (const auto& [key, value] : m_purchaseItemContexts) {
        if (!value) continue;
        // The serialized text is parsed again so that it nests as a JSON object; added as it is,
        // it would become an escaped string that Load could not read as a context.
        contexts[key.AsString()] = nlohmann::json::parse(Hexling::Core::Serialization::VuJsonBridge::Serialize(*value));
    }
    context.SaveString(SAVE_KEY_PURCHASE_ITEM_CONTEXTS, contexts.dump());
    std::vector<PendingIAPRestore> pending(m_pendingIAPRestores.begin(), m_pendingIAPRestores.end());
    context.SaveObject(SAKE_KEY_PENDING_IAPS, pending);
}

void VuPurchaseManager::Load(Hexling::Core::Serialization::VuLoadingContext& context) {
    // Loading replaces the contexts instead of merging, so nothing from before the load survives
    // in them.
    m_purchaseItemContexts.clear();
    if (const auto text = context.LoadString(SAVE_KEY_PURCHASE_ITEM_CONTEXTS); text && !text->empty()) {
        try {
            // The whole map is read before any entry is stored, so unreadable text leaves the
            // contexts empty, not half filled.
            const auto map = Hexling::Core::Serialization::VuJsonBridge::Deserialize<std::map<std::string, VuPurchaseItemContext>>(*text);
            for (const auto& [key, value] : map) {
                auto stored = std::make_shared<VuPurchaseItemContext>(value);
                // A record saved without its own id takes it from the map key;
                // ReconstructPurchasedTagList needs the id to find the item.
                if (!stored->purchaseItemID) stored->purchaseItemID = key;
                m_purchaseItemContexts[HashedString(key)] = stored;
            }
        } catch (const std::exception& failure) {
            VuLogger::LogError(kStore, std::string("[VuPurchaseManager] Unreadable purchase item contexts: ") + failure.what());
        }
    }
    // Data without this key gives an empty list, which also clears the pending restores held in
    // memory.
    const auto pending = context.LoadObject<std::vector<PendingIAPRestore>>(SAKE_KEY_PENDING_IAPS, {});
    m_pendingIAPRestores.assign(pending.begin(), pending.end());
    ReconstructPurchasedTagList();
}

std::shared_ptr<VuPurchaseItem> VuPurchaseManager::GetPurchaseItem(const std::optional<std::string>& id) const {
    // A missing id is looked up as an empty string, which finds nothing unless the catalogue has
    // an item with an empty ID.
    auto it = m_purchaseItems.find(id.value_or(""));
    return it == m_purchaseItems.end() ? nullptr : it->second;
}

std::shared_ptr<Hexling::Core::Store::IShopItem> VuPurchaseManager::GetShopItemData(const std::string&, const std::string&) const {
    VuLogger::LogError(kStore, "GetShopItemData has not been overloaded and will always return null");
    return nullptr;
}

// Several items may sell the same store product, so the product id alone does not tell which one
// was bought. A pending restore records the item the player chose, and the last matching entry
// decides: with pending entries for offers A and then B on one product, B is returned. If that
// item has left the catalogue, the first catalogue item with the product id is used.
std::shared_ptr<VuPurchaseItem> VuPurchaseManager::GetItemForIAPID(const std::string& masterID) const {
    std::optional<std::shared_ptr<VuPurchaseItem>> chosen;
    for (const auto& pending : m_pendingIAPRestores)
        if (pending.iapMasterID == masterID) chosen = GetPurchaseItem(pending.preferredPurchaseItemID);
    if (chosen && *chosen) return *chosen;
    for (const auto& item : m_purchaseItemOrder)
        if (item->UnmodifiedCost && item->UnmodifiedCost->iapID == masterID) return item;
    return nullptr;
}

bool VuPurchaseManager::CanGrant(const VuPurchaseItem& item) const {
    // These two behaviours are the ones GiveItem has a case for. A behaviour added to one place
    // has to be added to the other, or PurchaseItem either refuses it or takes a price for
    // something that cannot be granted.
    const bool known = item.RewardBehaviour == VuPurchaseRewardBehaviour::Regular || item.RewardBehaviour == VuPurchaseRewardBehaviour::RepeatableByDate;
    return known && Hexling::Core::VuRewardManager::exists();
}

bool VuPurchaseManager::GiveRewards(const std::vector<Hexling::Core::VuReward>& rewards) {
    // The reward manager is checked before the list, so an empty list succeeds when the manager
    // exists and fails when it does not.
    auto manager = Hexling::Core::VuRewardManager::instance();
    if (!manager) {
        VuLogger::LogError(kStore, "[VuPurchaseManager] GiveRewards: Unable to give the player their rewards because there is no VuRewardManager");
        return false;
    }
    for (const auto& reward : rewards) {
        auto copy = reward.Clone();   // the catalogue's own reward keeps its metadata
        copy.SetMetaData("reason", "Purchase");
        manager->Award(copy);
    }
    return true;
}

bool VuPurchaseManager::GiveItem(const std::shared_ptr<VuPurchaseItem>& item) {
    if (!item) return false;
    bool granted = false;
    // An item without rewards is treated as having an empty list, and its grant can still succeed.
    const auto rewards = item->Rewards ? *item->Rewards : std::vector<Hexling::Core::VuReward>{};
    switch (item->RewardBehaviour) {
    // Only rewards marked as not repeating are paid out now. The item is also stored as a
    // repeatable reward, whose payouts go through ClaimRepeatableReward. With one reward marked
    // "false" and one without the mark, only the first is awarded here.
    case VuPurchaseRewardBehaviour::RepeatableByDate: {
        std::vector<Hexling::Core::VuReward> now;
        for (const auto& reward : rewards)
            if (IsNonRepeating(reward)) now.push_back(reward);
        granted = GiveRewards(now);
        m_purchaseInventory->AddItem(std::make_shared<Hexling::Core::RepeatableRewardByDate>(*item));
        break;
    }
    case VuPurchaseRewardBehaviour::Regular: granted = GiveRewards(rewards); break;
    default:
        VuLogger::LogError(kStore, std::string("[VuPurchaseManager] GiveItem: Unknown purchase reward behaviour `") + BehaviourName(item->RewardBehaviour) + "`");
        granted = false;
        break;
    }
    if (auto context = GetPurchaseItemContext(item.get())) {
        // The lower bound of 1 repairs a negative stored count: -3 becomes 1, while 0 becomes 1
        // and 4 becomes 5 as usual.
        context->timesPurchased = std::max(1, context->timesPurchased + 1);
        context->timesInteracted += 1;
        context->lastTimeInteracted = context->lastTimePurchased = Hexling::Core::DateTime::Now();
    }
    // The tag counts follow every grant: prices and rewards chosen by purchase count (a first
    // purchase's tier) must not be had again before the next start.
    ReconstructPurchasedTagList();
    // Sent after the counts are updated, so a listener that asks for purchase counts already sees
    // this grant.
    Hexling::Core::VuEvents::DispatchEvent(PURCHASE_ITEM_AWARDED, item);
    return granted;
}

void VuPurchaseManager::DeductCurrency(const Cost* cost) {
    if (!cost) return;
    auto* wallet = SecureWallet();
    // PurchaseItem has already refused a cost that names a currency when there is no wallet, so
    // nothing is given away for free by returning here.
    if (!wallet) return;
    // Costs hold the amounts to pay as positive numbers, so a price of 50 is passed to the wallet
    // as -50.
    for (const auto& [currency, amount] : cost->currencies()) wallet->ImposeAddNegativeCurrency(HashedString(currency), -amount);
}

Cost VuPurchaseManager::GetCostAfterModifiers(const VuPurchaseItem* item, double scalar) const {
    // A missing item or cost gives a default Cost, so callers get a value and need no null check.
    if (!item || !item->UnmodifiedCost) return Cost();
    return *item->UnmodifiedCost * scalar;
}

bool VuPurchaseManager::CanPurchase(const Cost& cost) const {
    switch (cost.kind()) {
    case Cost::Kind::Free: return true;
    case Cost::Kind::VirtualCurrency: return HasEnoughCurrency(&cost);
    case Cost::Kind::IAP: {
        if (!m_iapStore || !m_iapStore->isInitialized()) return false;
        // An initialized store may still not know the product; a missing or empty price text
        // counts as not purchasable.
        const auto price = m_iapStore->GetProductCost(cost.iapID.value_or(""));
        return price && !price->empty();
    }
    case Cost::Kind::Ad: VuLogger::LogError(kStore, "[VuPurchaseManager] Ad cost type is currently not supported"); return false;
    }
    VuLogger::LogError(kStore, "[VuPurchaseManager] Unknown cost kind: " + std::to_string(static_cast<int>(cost.kind())));
    return false;
}

bool VuPurchaseManager::CanPurchase(const VuPurchaseItem* item) const {
    // No item or no cost means nothing to pay, so the answer is yes. Otherwise the item's unscaled
    // cost is tested, while PurchaseItem tests the cost after its scalar.
    if (!item || !item->UnmodifiedCost) return true;
    return CanPurchase(*item->UnmodifiedCost);
}

bool VuPurchaseManager::HasEnoughCurrency(const Cost* cost) const {
    // A null cost is refused, unlike a null item in the overload below, which counts as free.
    if (!cost) {
        VuLogger::LogError("[PurchaseManager] HasEnoughCurrency: provided cost is null");
        return false;
    }
    // The cast lets this const check reach the wallet; here the wallet is only read.
    auto* wallet = const_cast<VuPurchaseManager*>(this)->SecureWallet();
    for (const auto& [currency, amount] : cost->currencies())
        if (!wallet || wallet->Get(HashedString(currency)) < amount) return false;
    return true;
}

bool VuPurchaseManager::HasEnoughCurrency(const VuPurchaseItem* item) const {
    if (!item || !item->UnmodifiedCost) return true;
    return HasEnoughCurrency(item->UnmodifiedCost.get());
}

void VuPurchaseManager::PurchaseItem(std::shared_ptr<VuPurchaseItem> item, PurchaseCompleteCallback callback, double scalar) {
    VuPurchaseInit init;
    init.costScalar = scalar;
    init.purchaseItem = std::move(item);
    // The wrapper is never null, so a missing callback is simply not called here and the purchase
    // still runs, whereas the overload below refuses a null callback.
    PurchaseItem(init, [callback](const VuPurchaseInit& done, const VuPurchaseResult& result) {
        if (callback) callback(done.purchaseItem, result, done.costScalar);
    });
}

void VuPurchaseManager::PurchaseItem(const VuPurchaseInit& init, PurchaseCompleteCallbackWithInit callback) {
    const double scalar = init.costScalar;
    const auto& item = init.purchaseItem;
    VuPurchaseResult result;
    // Sent before any check, so refused requests announce a start too. Each path then ends with
    // COMPLETED_PURCHASE, which lets listeners pair the two events.
    Hexling::Core::VuEvents::DispatchEvent(START_PURCHASE, item, init);
    if (!callback) {
        VuLogger::LogError("[PurchaseManager] PurchaseItem: The callback is null");
        result.resultCode = PurchaseResultConstants::RESULT_UNKNOWN_PURCHASE_ITEM;
        Hexling::Core::VuEvents::DispatchEvent(COMPLETED_PURCHASE, item, result, scalar);
        return;
    }
    if (!item) {
        VuLogger::LogError("[PurchaseManager] PurchaseItem: The provided item is null");
        result.resultCode = PurchaseResultConstants::RESULT_UNKNOWN_PURCHASE_ITEM;
        callback(init, result);
        Hexling::Core::VuEvents::DispatchEvent(COMPLETED_PURCHASE, std::shared_ptr<VuPurchaseItem>(), result, scalar);
        return;
    }
    const Cost cost = GetCostAfterModifiers(item.get(), scalar);
    // Each later check runs only while the code is still 0, so the first reason found is the one
    // reported: a second purchase during a running one reports that, even if the currency is short
    // too.
    if (m_isPurchaseInProgress) result.resultCode = PurchaseResultConstants::RESULT_PURCHASE_IN_PROGRESS;
    // An item the grant step cannot grant is refused before its price is taken.
    if (result.resultCode == 0 && !CanGrant(*item)) result.resultCode = PurchaseResultConstants::RESULT_UNKNOWN_REWARD_BEHAVIOUR;
    if (result.resultCode == 0 && !HasEnoughCurrency(&cost)) result.resultCode = PurchaseResultConstants::RESULT_NOT_ENOUGH_CURRENCY;
    if (result.resultCode != PurchaseResultConstants::RESULT_NOT_ENOUGH_CURRENCY) result.currencySpent = cost;
    if (result.resultCode == 0) {
        // Runs at once to its first wait: a free or virtual-currency purchase has ended when this returns.
        Engine::Runtime::Get().StartRoutine(WaitForPurchase(init, std::move(callback), result), "purchase");
        return;
    }
    VuLogger::LogError("[PurchaseManager] PurchaseItem: one or more errors occured during preprocessing. Failed purchase with error `" +
                       PurchaseResultConstants::GetResultCodeName(result.resultCode) + "`");
    callback(init, result);
    Hexling::Core::VuEvents::DispatchEvent(COMPLETED_PURCHASE, item, result, scalar);
}

// The parameters are taken by value because the routine can outlive the PurchaseItem call whose
// references it was started from.
Engine::Routine VuPurchaseManager::WaitForPurchase(VuPurchaseInit init, PurchaseCompleteCallbackWithInit callback, VuPurchaseResult result) {
    // Keeps the manager alive until the routine ends, even if it is replaced during a store wait.
    auto keepAlive = ModuleSelf(this);
    // Stays set until after the callback and the completion event, so a purchase started from
    // either of them is refused as already in progress.
    m_isPurchaseInProgress = true;
    const double scalar = init.costScalar;
    auto item = init.purchaseItem;
    if (IsRealMoney(item.get())) {
        // May finish the request before it returns, for instance when there is no store; the loop
        // below then ends without waiting a frame.
        BeginIAP(*item->UnmodifiedCost->iapID, init);
        float waited = 0;
        // Waits for the store's answer and also for a running restore, since the restore is what
        // grants the goods. A failure code ends the wait at once, even while a restore runs.
        while ((!m_iapPurchaseRequest.isComplete || IsRestoringPurchases()) && m_iapPurchaseRequest.result.resultCode == 0) {
            Engine::WaitForNextFrame next;
            co_yield next;
            // Unscaled time keeps the timeout running while the game is paused or slowed down.
            waited += Engine::Time::unscaledDeltaTime();
            if (waited > PurchaseTimeout()) {
                // The request stays incomplete after a timeout. Until another request replaces it,
                // a late answer can still match it in IAPPurchaseCompleted, and a late success
                // still starts the restore when a source is installed.
                m_iapPurchaseRequest.result.resultCode = PurchaseResultConstants::RESULT_IAP_TIMEDOUT;
                break;
            }
        }
        result = m_iapPurchaseRequest.result;
        if (result.isSuccessful() && !m_purchaseRestoreSource) {
            // Only a purchase inventory lists verified purchases; without one nothing is granted here.
            VuLogger::LogError(kStore, "[VuPurchaseManager] IAP completed, however no PurchaseInventory exists to verify it. Nothing is granted until a restore finds it");
            result.resultCode = PurchaseResultConstants::RESULT_PLAYFAB_NOT_CONNECTED;
        }
    } else if (item->UnmodifiedCost && item->UnmodifiedCost->kind() == Cost::Kind::Ad) {
        result.resultCode = PurchaseResultConstants::RESULT_AD_NOT_AVAILABLE;
    } else if (result.resultCode == 0) {
        // The price leaves the wallet before the grant, so the rewards are added to a balance that
        // has already paid.
        DeductCurrency(&result.currencySpent);
        if (!GiveItem(item)) {
            // The grant failed after the price was taken: the price goes back.
            if (auto* wallet = SecureWallet())
                for (const auto& [currency, amount] : result.currencySpent.currencies()) wallet->ImposeAddPositiveCurrency(HashedString(currency), amount);
            result.resultCode = PurchaseResultConstants::RESULT_UNKNOWN_REWARD_BEHAVIOUR;
            // After the refund the result reports an empty cost, so the callback and listeners do
            // not count currency that was returned.
            result.currencySpent = Cost();
        } else {
            result.currencySpent = SettleSpend(*item, result.currencySpent);
        }
    }
    callback(init, result);
    Hexling::Core::VuEvents::DispatchEvent(COMPLETED_PURCHASE, item, result, scalar, init);
    m_isPurchaseInProgress = false;
}

void VuPurchaseManager::BeginIAP(const std::string& productID, const VuPurchaseInit& init) {
    // Clears the previous request's answer, which would otherwise end the new wait at once.
    m_iapPurchaseRequest = {productID, VuPurchaseResult(), false};
    if (!m_iapStore) {
        // Each early exit sets both the completion flag and an error code, so the waiting routine
        // stops and reports the reason without running into the timeout.
        m_iapPurchaseRequest.isComplete = true;
        m_iapPurchaseRequest.result.resultCode = PurchaseResultConstants::RESULT_STORE_NOT_CONNECTED;
        VuLogger::LogError(kStore, "[VuPurchaseManager] BeginIAP: There is no IIAPStore to process the real-money transaction");
        return;
    }
    // typeid on a reference to the store names the class behind the interface; on the shared
    // pointer it would name only the pointer type.
    const auto& store = *m_iapStore;
    VuLogger::Log(kStore, std::string("[VuPurchaseManager] BeginIAP: Using IIAPStore \"") + typeid(store).name() + "\"");
    if (!m_iapStore->isInitialized()) {
        m_iapPurchaseRequest.isComplete = true;
        m_iapPurchaseRequest.result.resultCode = PurchaseResultConstants::RESULT_IAP_NOT_INITIALIZED;
        VuLogger::LogError(kStore, "[VuPurchaseManager] BeginIAP: The IIAPStore has not initialized yet");
        return;
    }
    const std::string itemID = init.purchaseItem && init.purchaseItem->ID ? *init.purchaseItem->ID : std::string();
    auto context = std::make_shared<Hexling::Core::Store::VuRevenuePurchaseContext>(productID, init.purchaseOrigin, init.purchaseReason, itemID);
    std::weak_ptr<VuPurchaseManager> self = std::weak_ptr(ModuleSelf(this));
    // Notes which item the player chose once the product id is final. The entry is written by
    // Save, so a restore after a restart can still find that item through GetItemForIAPID.
    context->onInAppPurchaseIDFinalized.push_back([self, itemID](const Hexling::Core::Store::VuRevenueEvent& event) {
        if (auto manager = self.lock()) manager->m_pendingIAPRestores.push_back({event.unmodifiedProductMasterID.value_or(""), itemID});
    });
    context->onInAppPurchaseCompleted.push_back([self](const Hexling::Core::Store::VuRevenueEvent& event, const VuPurchaseResult& result) {
        auto manager = self.lock();
        // Only a failed purchase drops its entry here. A successful one keeps it, because the
        // restore that follows still needs it to choose the item.
        if (manager && !result.isSuccessful()) manager->RemovePendingRevenueTransaction(event.unmodifiedProductMasterID.value_or(""));
    });
    // The callbacks have to be on the context before this call, since a store may answer while the
    // purchase is starting.
    m_iapStore->StartPurchase(context);
}

void VuPurchaseManager::RemovePendingRevenueTransaction(const std::string& masterID) {
    for (auto it = m_pendingIAPRestores.begin(); it != m_pendingIAPRestores.end(); ++it) {
        if (it->iapMasterID == masterID) {
            // Removes one entry, not all with this id: of two pending purchases of the same
            // product, the second stays. Returning at once also avoids using the erased iterator.
            m_pendingIAPRestores.erase(it);
            return;
        }
    }
}

void VuPurchaseManager::IAPPurchaseCompleted(const std::string& masterID, const VuPurchaseResult& result) {
    // Only the awaited product's answer ends the waiting purchase; a transaction of another
    // product (one the store delivers again after a restart) is granted by its restore alone.
    const std::string unmodified = m_iapStore ? m_iapStore->GetUnmodifiedMasterID(masterID) : masterID;
    // The answer may carry a discount group's id while the request holds the plain one, so both
    // forms are compared. A request already complete is not overwritten by a second answer.
    const bool awaited = !m_iapPurchaseRequest.isComplete && (unmodified == m_iapPurchaseRequest.iapMasterID || masterID == m_iapPurchaseRequest.iapMasterID);
    if (awaited) {
        m_iapPurchaseRequest.iapMasterID = masterID;
        m_iapPurchaseRequest.result = result;
        m_iapPurchaseRequest.isComplete = true;
    }
    // Runs for successful answers that nobody awaited as well, which is how a transaction
    // delivered again after a restart gets granted.
    if (m_purchaseRestoreSource && result.isSuccessful()) StartRestore();
    if (!result.isSuccessful())
        VuLogger::Log("Could not purchase item \"" + masterID + "\", with error \"" + PurchaseResultConstants::GetResultCodeName(result.resultCode) + "\"");
}

// VuPlayFabInventory asks this before it consumes anything. Answering no while the store is not
// ready keeps those items on the backend until their ids can be matched.
bool VuPurchaseManager::CanRestoreItemWithMasterID(const std::string& productID) const {
    if (!m_iapStore || !m_iapStore->isInitialized()) return false;
    const auto id = m_iapStore->GetUnmodifiedMasterID(productID);
    return !id.empty() && GetItemForIAPID(id) != nullptr;
}

std::vector<std::shared_ptr<Hexling::Core::IRepeatableReward>> VuPurchaseManager::GetClaimableRepeatableRewards() const {
    std::vector<std::shared_ptr<Hexling::Core::IRepeatableReward>> out;
    for (const auto& item : m_purchaseInventory->GetItems()) {
        // The inventory may hold other kinds of items; the cast gives null for them and they are
        // passed over.
        auto repeatable = std::dynamic_pointer_cast<Hexling::Core::IRepeatableReward>(item);
        if (repeatable && repeatable->IsClaimableNow()) out.push_back(repeatable);
    }
    return out;
}

void VuPurchaseManager::ClaimRepeatableRewards() {
    // Claim is called before GiveRewards looks for the reward manager, so without this check a
    // reward could be claimed with nobody to award it.
    if (!Hexling::Core::VuRewardManager::exists()) return;
    // Walks a separate list, because claiming can remove an expired reward from the inventory.
    for (const auto& reward : GetClaimableRepeatableRewards()) ClaimRepeatableReward(reward);
}

void VuPurchaseManager::ClaimRepeatableReward(const std::shared_ptr<Hexling::Core::IRepeatableReward>& reward) {
    if (!reward) return;
    // Checked again here because this method can be called directly, not only with the filtered
    // list.
    if (!reward->IsClaimableNow()) {
        VuLogger::LogError(kStore, "[VuPurchaseManager] ClaimRepeatableReward: The repeatable reward \"" + reward->id().value_or("") + "\" is not claimable");
        return;
    }
    GiveRewards(reward->Claim());
    Hexling::Core::VuEvents::DispatchEvent(REPEATABLE_REWARD_CLAIMED, reward);
    VuLogger::Log(kStore, "Claimed repeatable reward. ID `" + reward->id().value_or("") + "`, uses remaining " + std::to_string(reward->usesRemaining()));
    // Removal comes after the event, so listeners can still find an expired reward in the
    // inventory while they handle its last claim.
    if (reward->isExpired())
        if (auto asItem = std::dynamic_pointer_cast<Hexling::Core::VuInventoryItem>(reward)) m_purchaseInventory->RemoveItem(*asItem);
}

void VuPurchaseManager::OnGameSaved() {
    if (!acknowledgeIAPsOnSave || !m_iapStore) return;
    // Runs only after a successful save, so the store is told a purchase is finished once the
    // game's state is stored. If the game stops before that, the purchase is still unacknowledged.
    const int count = m_iapStore->AcknowledgePurchases();
    if (count > 0) VuLogger::Log(kStore, "[VuPurchaseManager] Acknowledged " + std::to_string(count) + " IAPs");
}

void VuPurchaseManager::OnCompletedPurchase(const Hexling::Core::EventParamsInfo& info) {
    const auto item = info.GetParameter<std::shared_ptr<VuPurchaseItem>>(0, nullptr);
    const auto result = info.GetParameter<VuPurchaseResult>(1, VuPurchaseResult());
    const bool realMoney = IsRealMoney(item.get());
    // Comes before the save below, so rewards claimed here are part of it. It runs for failed
    // purchases too.
    if (automaticallyClaimRepeatables) ClaimRepeatableRewards();
    auto saves = VuSaveSystem::instance();
    if (!saves) return;
    // The mode is a set of bits: one pair decides whether to save after success or failure, the
    // other whether the cloud save is forced. With only SaveOnFailure set, a successful purchase
    // returns without saving.
    const int mode = purchaseCompleteSaveMode;
    if (result.isSuccessful() && !(mode & static_cast<int>(PurchaseCompleteSaveMode::SaveOnSuccessful))) return;
    if (!result.isSuccessful() && !(mode & static_cast<int>(PurchaseCompleteSaveMode::SaveOnFailure))) return;
    // Setting the last cloud save to the earliest date makes any waiting time since then look
    // elapsed. It has to happen before Save is called.
    if ((realMoney && (mode & static_cast<int>(PurchaseCompleteSaveMode::ForceSaveCloudForIAPs))) ||
        (!realMoney && (mode & static_cast<int>(PurchaseCompleteSaveMode::ForceSaveCloudForNoneIAPs))))
        saves->lastCloudSaveTime = Hexling::Core::DateTime::MinValue();
    VuLogger::Log(kStore, "[VuPurchaseManager] Purchase completed. Saving to local & cloud sources (if applicable)");
    saves->Save();
}

std::int32_t VuPurchaseManager::GetTimesTagHasBeenPurchased(const std::string& tag) const {
    auto it = m_purchasedTags.find(HashedString(tag));
    return it == m_purchasedTags.end() ? 0 : it->second;
}

std::shared_ptr<VuPurchaseItemContext> VuPurchaseManager::GetPurchaseItemContext(const VuPurchaseItem* item) {
    if (!item) return nullptr;
    const HashedString key(item->ID.value_or(""));
    // Asking for a context creates it, so an item that was only looked up gets an entry with zero
    // counts, and Save writes that too.
    auto& slot = m_purchaseItemContexts[key];
    if (!slot) slot = std::make_shared<VuPurchaseItemContext>(item->ID.value_or(""));
    return slot;
}

// Counts are rebuilt from zero and not adjusted, so repeated calls cannot add the same purchase
// twice. If two items share a tag and were bought 2 and 3 times, the tag counts 5. A context whose
// item is not in the catalogue adds nothing but is kept.
void VuPurchaseManager::ReconstructPurchasedTagList() {
    m_purchasedTags.clear();
    for (const auto& [key, context] : m_purchaseItemContexts) {
        if (!context || context->timesPurchased <= 0) continue;
        auto item = GetPurchaseItem(context->purchaseItemID);
        if (!item) continue;
        for (const auto& tag : item->Tags) m_purchasedTags[HashedString(tag)] += context->timesPurchased;
    }
}

} // namespace Hexling::Unity::Store
