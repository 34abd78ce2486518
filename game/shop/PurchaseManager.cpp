/*
 * Loads the shop catalogue into lookup maps and answers category and visibility queries from it,
 * while the base class runs the purchases. Initialize reads the catalogue, then installs the
 * profile seams, the reward adapters and the offer listener; ResetData lets the seams and adapters
 * go again. Item sets work out their visible items lazily: a new offer marks them dirty and the
 * next category query refreshes them. Around a grant, GiveRewards clears the pull tally and
 * SettleSpend reads it afterwards, returning part of the price when the pulls fell short.
 */
#include "shop/PurchaseManager.h"

#include <algorithm>
#include <cmath>

#include "shop/debug/ShopDebugButtons.h"

#include "core/assets/VuAssetLoader.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "rules/tuning/VuStaticVariables.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "shop/BasicShop.h"
#include "shop/offers/VuOfferManager.h"
#include "shop/store/VuPurchaseInventories.h"
#include "ui/manager/VuUIManager.h"

ZEPH_REGISTER_TYPE(PurchaseManager, "PurchaseManager", Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

PurchaseManager::PurchaseManager() = default;

// Gives null both when no manager exists and when the current one is of another type, so callers
// have to check the result.
std::shared_ptr<PurchaseManager> PurchaseManager::Get() { return std::dynamic_pointer_cast<PurchaseManager>(VuPurchaseManager::GetAsIs()); }

// The profile keeps ownership of the wallet. The pointer is fetched anew for each use and should
// not be stored, as it is only good while that profile holds the wallet.
PurchaseManager::Wallet* PurchaseManager::SecureWallet() {
    auto profile = Zeph::PlayerInfo::GetAsIs();
    return profile && profile->SecureWallet ? profile->SecureWallet.get() : nullptr;
}

namespace {

// A list file read whole; an unreadable file is logged and gives an empty list.
template <class T>
std::vector<std::shared_ptr<T>> ReadList(const std::string& path) {
    try {
        if (auto list = Hexling::Core::VuAssetLoader::LoadJsonData<std::vector<std::shared_ptr<T>>>(path)) return *list;
        Hexling::Core::VuLogger::LogError("Store", "[PurchaseManager] Could not load \"" + path + "\"");
    } catch (const std::exception& failure) {
        Hexling::Core::VuLogger::LogError("Store", "[PurchaseManager] Could not read \"" + path + "\": " + failure.what());
    }
    // Reached after a null result as well as after an exception. The catalogue then loads with
    // this one list empty and the other lists are still read.
    return {};
}

// Keys each record; a duplicate key is logged and the later record skipped, the rest kept.
template <class T, class Key>
std::map<std::string, std::shared_ptr<T>> KeyBy(const std::vector<std::shared_ptr<T>>& records, const char* file, Key key,
                                                std::vector<std::shared_ptr<T>>* kept = nullptr) {
    std::map<std::string, std::shared_ptr<T>> out;
    for (const auto& record : records) {
        if (!record) continue;
        // emplace never replaces an entry, so the first record with a key wins.
        if (!out.emplace(key(*record), record).second) {
            Hexling::Core::VuLogger::LogError("Store", std::string("[PurchaseManager] Duplicate key \"") + key(*record) + "\" in " + file + ": skipped");
            continue;
        }
        // The map sorts by key, while this list keeps the order of the file and leaves out the
        // same null and duplicate records.
        if (kept) kept->push_back(record);
    }
    return out;
}

} // namespace

void PurchaseManager::LoadCatalogue() {
    // KeyBy appends to this list, so it must be emptied first or a second load would hold the
    // items twice. The maps need no clearing because they are assigned whole.
    m_shopItems.clear();
    m_shopItemLookup = KeyBy(ReadList<ShopItemData>("StaticData/ShopItems"), "StaticData/ShopItems", [](const ShopItemData& d) { return d.key(); }, &m_shopItems);
    m_timeWindows = KeyBy(ReadList<Hexling::Core::VuTimeWindow>("StaticData/TimeWindows"), "StaticData/TimeWindows",
                          [](const Hexling::Core::VuTimeWindow& w) { return w.id; });
    m_shopItemSets = KeyBy(ReadList<Zeph::ShopItemSet>("StaticData/ShopItemSets"), "StaticData/ShopItemSets", [](const Zeph::ShopItemSet& s) { return s.id; });
    // Cleared before the tuning is asked, so a missing tuning list leaves no categories rather
    // than those of an earlier load.
    playerFacingShopCategories.clear();
    if (auto tuning = Pemble::Core::VuStaticVariables::instance())
        if (auto list = tuning->GetStringList("playerFacingShopCategories")) playerFacingShopCategories = *list;
}

std::shared_ptr<ShopItemData> PurchaseManager::GetShopItemData(const std::string& key) const {
    auto it = m_shopItemLookup.find(key);
    return it == m_shopItemLookup.end() ? nullptr : it->second;
}

std::shared_ptr<Hexling::Core::Store::IShopItem> PurchaseManager::GetShopItemData(const std::string& id, const std::string& variant) const {
    // Variants are stored under a joined key: id "gems" with variant "sale" is looked up as
    // "gems:sale", and without a variant as "gems".
    return GetShopItemData(variant.empty() ? id : id + ":" + variant);
}

std::shared_ptr<Hexling::Core::VuTimeWindow> PurchaseManager::GetTimeWindow(const std::string& id) const {
    auto it = m_timeWindows.find(id);
    return it == m_timeWindows.end() ? nullptr : it->second;
}

std::shared_ptr<Zeph::ShopItemSet> PurchaseManager::GetShopItemSet(const std::optional<std::string>& id) const {
    auto it = m_shopItemSets.find(id.value_or(""));
    return it == m_shopItemSets.end() ? nullptr : it->second;
}

// An entry whose id also names an item set stands for that set. With expandShopSets the entry is
// replaced by the set's visible items, or by nothing when the set is hidden; without it the entry
// itself is returned. The result follows the order of the catalogue file.
std::vector<std::shared_ptr<ShopItemData>> PurchaseManager::GetShopItemsWithCategory(const std::string& category, bool expandShopSets) const {
    std::vector<std::shared_ptr<ShopItemData>> out;
    for (const auto& entry : m_shopItems) {
        if (!entry || entry->category != category) continue;
        auto set = GetShopItemSet(entry->id_);
        if (!set || !expandShopSets) {
            out.push_back(entry);
            continue;
        }
        // The refresh has to come before the visibility test below, which would otherwise answer
        // from before the last offer.
        if (set->IsDirty()) set->FindVisibleShopItems();
        if (set->IsItemSetVisibleInShop() && set->visibleShopItems)
            for (const auto& item : *set->visibleShopItems) out.push_back(item);
    }
    return out;
}

std::vector<std::shared_ptr<Zeph::ShopItemSet>> PurchaseManager::GetShopItemSetsWithCategory(const std::string& category) const {
    std::vector<std::shared_ptr<Zeph::ShopItemSet>> out;
    // Asks for unexpanded entries because the entry's own id leads to its set; expansion would put
    // the set's items in its place. Sets that are currently hidden are returned too, refreshed so
    // that the caller can test them.
    for (const auto& entry : GetShopItemsWithCategory(category, false)) {
        auto set = GetShopItemSet(entry->id_);
        if (!set) continue;
        if (set->IsDirty()) set->FindVisibleShopItems();
        out.push_back(set);
    }
    return out;
}

bool PurchaseManager::IsVisibleInShopCategories(const std::string& shopItemID, const std::vector<std::string>* categories) const {
    // Null means the player-facing categories from the tuning; an empty list passed in is used as
    // it is and finds nothing.
    const auto& list = categories ? *categories : playerFacingShopCategories;
    for (const auto& category : list)
        for (const auto& item : GetShopItemsWithCategory(category, true))
            if (item->id() == shopItemID) return true;
    return false;
}

void PurchaseManager::SetAllShopItemSetsAsDirty() {
    // Only marks the sets. The work of finding visible items waits until a category query needs
    // it.
    for (auto& [id, set] : m_shopItemSets) set->SetDirty();
}

void PurchaseManager::Initialize() {
    VuPurchaseManager::Initialize();
    // The catalogue is read before the seams go in, so whoever reaches this manager through a seam
    // finds the items already there.
    LoadCatalogue();
    // The returned subscription is kept as a member because it holds the installation; ResetData
    // ends it by assigning an empty one.
    m_purchasesSeam = Zeph::ProfileSeams::purchases().Install(*this);
    m_verifierSeam = Zeph::ProfileSeams::receiptVerifier().Install(m_receiptVerifier);
    m_rewardAdapters = std::make_unique<ShopRewardAdapters>(*this);
    m_rewardAdapters->Install();
    ShopDebugButtons::Add(*this);
    // An offer changes which items are visible.
    Hexling::Core::VuEvents::RegisterEventListener(Hexling::Unity::Store::VuOfferManager::EVENT_OFFER_ADDED, *this,
                                                   Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo info) { OnOfferAdded(info); }));
}

void PurchaseManager::ResetData() {
    VuPurchaseManager::ResetData();
    m_purchasesSeam = {};
    m_verifierSeam = {};
    m_rewardAdapters.reset();
}

void PurchaseManager::OnOfferAdded(const Hexling::Core::EventParamsInfo& info) {
    using State = Hexling::Unity::Store::VuOfferManager::PersistentOfferState;
    if (Get().get() != this) return;   // a replaced manager still finishing a routine queues nothing
    // Runs ahead of the early returns below, since an offer without an interstitial item can still
    // change what a set shows.
    SetAllShopItemSetsAsDirty();   // an offer changes which items are visible
    const auto state = info.GetParameter<std::shared_ptr<State>>(Hexling::Unity::Store::VuOfferManager::ARG_OFFER, nullptr);
    const auto offer = state ? state->definition() : nullptr;
    if (!offer) return;
    const auto slot = offer->promotionalShopItems.find(ShopItemData::PROMOTIONAL_SHOP_ITEM_INTERSTITIAL);
    if (slot == offer->promotionalShopItems.end()) return;
    auto shopItem = GetShopItemData(slot->second);
    auto profile = Zeph::PlayerInfo::GetAsIs();
    if (!shopItem || !profile) return;
    Zeph::DelayedMainMenuPopupInfo popup;
    popup.priority = POPUP_PRIORITY_OFFER_INTERSTITIAL;
    popup.prototypeID = shopItem->prefabPath.value_or("");
    // The arguments are plain strings: the shop's context, the item's key and the offer id. The
    // spawned popup gets these, while a presenter gets the objects themselves.
    popup.arguments = {{"Shop", Zeph::BasicShop::INTERSTITIAL_OFFER}, {"ShopItemData", shopItem->key()}, {"offer", state->offerID}};
    // Runs later, when the queue opens the popup. It therefore holds its own copies and shared
    // pointers, does not capture this manager, and looks for the presenter only at that moment.
    // With neither a presenter nor a UI manager and template name, it shows nothing.
    popup.open = [prototype = popup.prototypeID, arguments = popup.arguments, shopItem, state] {
        if (auto* presenter = Zeph::IInterstitialOfferPresenter::seam().get()) {
            presenter->ShowInterstitialOffer(prototype, std::make_shared<Zeph::BasicShop>(Zeph::BasicShop::INTERSTITIAL_OFFER), shopItem, state);
            return;
        }
        auto ui = Pemble::Unity::UI::VuUIManager::Get();
        if (!ui || prototype.empty()) return;
        Hexling::Core::EventNamedParameters named;
        for (const auto& [name, value] : arguments) named.Set(name, value);
        ui->Spawn(prototype, Hexling::Core::EventParamsInfo(prototype, std::move(named)));
    };
    profile->delayedPopupQueue.Enqueue(std::move(popup));
}

std::optional<std::vector<std::string>> PurchaseManager::FindPurchaseItemTags(const std::string& itemID) const {
    auto item = GetItemForIAPID(itemID);
    if (!item) return std::nullopt;
    return item->Tags;
}

void PurchaseManager::GiveItem(const std::string& itemID) {
    auto item = GetItemForIAPID(itemID);
    if (!item) {
        Hexling::Core::VuLogger::LogError("Store", "[PurchaseManager] No purchase item sells \"" + itemID + "\"; nothing is granted");
        return;
    }
    VuPurchaseManager::GiveItem(item);
}

bool PurchaseManager::GiveRewards(const std::vector<Hexling::Core::VuReward>& rewards) {
    // The flags and the tally start afresh with each grant, so SettleSpend sees only the pulls of
    // the grant just made.
    m_lastGrantFellShort = false;
    m_lastShortfallRefunded = false;
    if (auto granting = Zeph::RewardManager::instance()) granting->gachaponPullTally = {};
    return VuPurchaseManager::GiveRewards(rewards);
}

// Returns the cost that was really paid after any refund. If 10 pulls were bought and 7 given, the
// share is 0.7: of a price of 100, 70 is kept and 30 goes back to the wallet.
Hexling::Core::Store::Cost PurchaseManager::SettleSpend(const Hexling::Core::Store::VuPurchaseItem& item, const Hexling::Core::Store::Cost& spent) {
    auto granting = Zeph::RewardManager::instance();
    if (!granting) return spent;
    const auto tally = granting->gachaponPullTally;
    // Emptied once read, so these pulls cannot be settled a second time.
    granting->gachaponPullTally = {};
    // Written as negated comparisons so that a NaN also counts as no shortfall. The first test
    // also keeps the division below away from zero.
    if (!(tally.requested > 0) || !(tally.shortfall() > 1e-9)) return spent;
    // The pulls gave less than was bought: the share they did not give is not paid for.
    m_lastGrantFellShort = true;
    const double givenShare = std::clamp(tally.spent / tally.requested, 0.0, 1.0);
    Hexling::Core::Store::Cost kept = spent;
    auto* wallet = SecureWallet();
    for (const auto& [currency, amount] : spent.currencies()) {
        if (!(amount > 0)) continue;
        // Rounds the kept part down, in the player's favour: 99 at a share of 0.7 is 69.3, so 69
        // is kept and 30 returned. The small addition stops a product just under a whole number
        // from losing a full unit.
        const double keep = std::floor(amount * givenShare + 1e-9);
        // The kept cost is lowered only for a currency the wallet accepted back. Without a wallet
        // or after a refused refund, the full amount stands as spent.
        if (wallet && wallet->ImposeAddPositiveCurrency(Hexling::Core::HashedString(currency), amount - keep)) {
            kept.Set(currency, keep);
            m_lastShortfallRefunded = true;
        }
    }
    Hexling::Core::VuLogger::LogWarning("Store", "[PurchaseManager] The pulls of \"" + item.ID.value_or("") + "\" gave " +
                                                     std::to_string(tally.spent) + " of " + std::to_string(tally.requested) +
                                                     (m_lastShortfallRefunded ? "; the rest of the price went back" : ""));
    return kept;
}

namespace {

// Real money is recognised by the kind of the unmodified cost, so an item without a cost is not
// counted as such. Absent rewards leave the list empty.
Zeph::IProfilePurchases::PurchasedItem Describe(const Hexling::Core::Store::VuPurchaseItem& item, int timesPurchased) {
    Zeph::IProfilePurchases::PurchasedItem described;
    described.isRealMoney = item.UnmodifiedCost && item.UnmodifiedCost->kind() == Hexling::Core::Store::Cost::Kind::IAP;
    described.timesPurchased = timesPurchased;
    if (item.Rewards) described.rewards = *item.Rewards;
    return described;
}

}  // namespace

std::vector<Zeph::IProfilePurchases::PurchasedItem> PurchaseManager::PurchaseItems() {
    std::vector<Zeph::IProfilePurchases::PurchasedItem> items;
    for (const auto& item : purchaseItemsInOrder()) {
        if (!item) continue;
        const auto context = GetPurchaseItemContext(item.get());
        // An item without a purchase context is reported as bought zero times.
        items.push_back(Describe(*item, context ? context->timesPurchased : 0));
    }
    return items;
}

std::optional<Zeph::IProfilePurchases::PurchasedItem> PurchaseManager::FindShopItemPurchase(const std::string& shopItemID) {
    const auto shopItem = GetShopItemData(shopItemID);
    // Starts from a shop item key, unlike GiveItem, which takes the id of the purchase item. An
    // unknown key and an entry without a purchase item both give no result.
    const auto item = shopItem ? shopItem->rawPurchaseItem() : nullptr;
    if (!item) return std::nullopt;
    const auto context = GetPurchaseItemContext(item.get());
    auto described = Describe(*item, context ? context->timesPurchased : 0);
    described.titleKey = shopItem->titleLocalizationKey.value_or(std::string());
    return described;
}

void PurchaseManager::RecordRestoredReceipt(const Zeph::ItemReceipt& receipt) {
    auto inventory = Hexling::Unity::Store::VuPlayFabInventory::GetAsIs();
    if (!inventory) return;
    auto record = std::make_shared<Hexling::Unity::Store::PlayFabItemReceipt>();
    record->itemID = receipt.itemID;
    record->itemInstanceID = receipt.itemInstanceID;
    record->consumable = receipt.consumable;
    // Adds the receipt only if the inventory does not report it already, so restoring again leaves
    // a known receipt alone.
    if (!inventory->receiptInventory()->DoesItemExist(*record)) inventory->receiptInventory()->AddItem(record);
}

void PurchaseManager::RestoreStorePurchases() {
    if (auto store = iapStore()) store->RestorePurchases({});
}
