/*
 * Answers the profile's purchase seam from the purchase items, the receipt inventory and the
 * platform store. Initialize installs this object in the seam, and the profile then reaches the
 * methods here through it, naming items by their IAP id.
 */
#include "shop/PurchaseManager.h"

#include "core/base/VuLogger.h"
#include "profile/PlayerInfo.h"
#include "shop/store/VuPurchaseInventories.h"

PurchaseManager::PurchaseManager() = default;

// Also null when the current manager is of another type, because the cast then fails.
std::shared_ptr<PurchaseManager> PurchaseManager::Get() { return std::dynamic_pointer_cast<PurchaseManager>(VuPurchaseManager::GetAsIs()); }

// The pointer is borrowed from the profile, so don't keep it; null means there is no profile or no
// wallet.
PurchaseManager::Wallet* PurchaseManager::SecureWallet() {
    auto profile = Zeph::PlayerInfo::GetAsIs();
    return profile && profile->SecureWallet ? profile->SecureWallet.get() : nullptr;
}

void PurchaseManager::Initialize() {
    VuPurchaseManager::Initialize();
    m_purchasesSeam = Zeph::ProfileSeams::purchases().Install(*this);
}

// nullopt means no item has this id; an item without tags gives an empty list.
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

void PurchaseManager::RecordRestoredReceipt(const Zeph::ItemReceipt& receipt) {
    auto inventory = Hexling::Unity::Store::VuPlayFabInventory::GetAsIs();
    if (!inventory) return;
    auto record = std::make_shared<Hexling::Unity::Store::PlayFabItemReceipt>();
    record->itemID = receipt.itemID;
    record->itemInstanceID = receipt.itemInstanceID;
    record->consumable = receipt.consumable;
    // Restoring the same receipt again must not add a second record.
    if (!inventory->receiptInventory()->DoesItemExist(*record)) inventory->receiptInventory()->AddItem(record);
}

void PurchaseManager::RestoreStorePurchases() {
    if (auto store = iapStore()) store->RestorePurchases({});
}
