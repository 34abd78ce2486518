/*
 * Turns verified purchases into lists of product ids that the purchase manager can grant. Both
 * inventories offer themselves to the manager while loading, and a later GetUnusedPurchaseItems
 * call passes the ids to a callback. One source drains a list in memory that the store's accepted
 * transactions fill. The other reads the backend's item instances, consumes uses one by one, and
 * relies on receipts to hand over a durable item once.
 */
#include "shop/store/VuPurchaseInventories.h"
#include "shop/store/ModuleSelf.h"

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "core/loader/HexlingLoader.h"
#include "core/reflection/TypeRegistry.h"
#include "persistence/save/VuSaveSystem.h"
#include "shop/store/VuBaseIAPStore.h"
#include "shop/store/VuPurchaseManager.h"

namespace Hexling::Unity::Store {

using Hexling::Core::VuLogger;

bool BecomeRestoreSource(const std::shared_ptr<IPurchaseRestoreSource>& source) {
    auto manager = VuPurchaseManager::GetAsIs();
    if (!manager) {
        VuLogger::LogWarning("Could not initialize because VuPurchaseManager does not exist in the scene");
        return false;
    }
    // The first source to arrive stays. A second call fails even when it passes the source that is
    // already installed.
    if (manager->purchaseRestoreSource()) {
        VuLogger::LogWarning("Could not initialize because VuPurchaseManager already has an IPurchaseInventory");
        return false;
    }
    manager->setPurchaseRestoreSource(source);
    return true;
}

Engine::Routine VuNonPersistentPurchaseInventory::LoadModule(Hexling::Core::LoadModuleContext& context) {
    BecomeRestoreSource(ModuleSelf(this));
    if (auto store = VuBaseIAPStore::GetAsIs()) {
        // The store keeps this callback, so it holds only a weak pointer and does not extend the
        // inventory's life.
        std::weak_ptr<VuNonPersistentPurchaseInventory> self = std::weak_ptr(ModuleSelf(this));
        store->onTransactionAccepted = [self](const Hexling::Core::Store::VuRevenueEvent& event, std::function<void()> reply) {
            if (auto inventory = self.lock()) inventory->OnTransactionAccepted(event);
            // The reply is sent even when the inventory is gone, so the store is not left waiting
            // for an answer.
            reply();
        };
    } else {
        VuLogger::LogWarning("Could not initialize because VuBaseIAPStore does not exist in the scene");
    }
    context.isSuccessful = true;
    co_return;
}

void VuNonPersistentPurchaseInventory::OnTransactionAccepted(const Hexling::Core::Store::VuRevenueEvent& revenueEvent) {
    // Ids are not made unique: buying the same product twice gives two entries and so two grants.
    // An event without a master id is kept as an empty string.
    m_purchasedItemIDs.push_back(revenueEvent.unmodifiedProductMasterID.value_or(""));
}

Engine::Routine VuNonPersistentPurchaseInventory::GetUnusedPurchaseItems(GetPurchaseItemsCallback callback) {
    // The list is emptied before the callback runs, so each id is handed over once and a purchase
    // accepted during the callback waits for the next call.
    const auto ids = std::exchange(m_purchasedItemIDs, {});
    if (callback) callback(ids);
    co_return;
}

void PlayFabItemReceipt::ZephJsonWrite(Hexling::Core::JsonWriter& writer) const { Hexling::Core::Json::WriteRecord(writer, *this); }
void PlayFabItemReceipt::ZephJsonRead(const nlohmann::json& node) { Hexling::Core::Json::ReadRecordMembers(node, *this); }

bool PlayFabItemReceipt::Equals(const Hexling::Core::VuInventoryItem& other) const {
    auto* receipt = dynamic_cast<const PlayFabItemReceipt*>(&other);
    // Any other kind of inventory item is unequal. This receipt's own consumable flag, not the
    // other's, decides which id is compared.
    if (!receipt) return false;
    return consumable ? receipt->itemInstanceID == itemInstanceID : receipt->itemID == itemID;
}

bool VuPlayFabInventory::IsInitialized() const {
    auto client = VuPlayFabClient::last();
    auto saves = Hexling::Core::Serialization::VuSaveSystem::instance();
    if (!client || !client->isLoggedIn() || !saves || !saves->lastLoadingContext()) return false;
    if (!loaderIdleRequired) return true;
    auto* loader = HexlingLoader::Get();
    return loader && !loader->isLoading();
}

Engine::Routine VuPlayFabInventory::LoadModule(Hexling::Core::LoadModuleContext& context) {
    BecomeRestoreSource(ModuleSelf(this));
    context.isSuccessful = true;
    co_return;
}

const std::shared_ptr<Hexling::Core::VuInventory>& VuPlayFabInventory::receiptInventory() {
    if (!m_receiptInventory) m_receiptInventory = Hexling::Core::VuInventory::Create(INVENTORY_NAME);
    return m_receiptInventory;
}

Engine::Routine VuPlayFabInventory::GetUnusedPurchaseItems(GetPurchaseItemsCallback callback) {
    // Holds the inventory alive across the waits below, where its last outside owner could let go.
    auto keepAlive = ModuleSelf(this);
    std::vector<std::string> ids;
    // Stays empty when nobody is logged in or no list arrives; the loop then does nothing and the
    // callback gets an empty list.
    std::optional<std::vector<VuPlayFabClient::ItemInstance>> items;
    auto client = VuPlayFabClient::last();
    if (client && client->isLoggedIn()) {
        auto read = client->GetInventoryItemsAsync([&items](const auto& list, const auto&) { items = list; });
        co_yield std::move(read);
    }
    auto manager = VuPurchaseManager::GetAsIs();
    for (const auto& instance : items.value_or(std::vector<VuPlayFabClient::ItemInstance>{})) {
        auto receipt = std::make_shared<PlayFabItemReceipt>();
        receipt->itemID = instance.ItemId;
        receipt->itemInstanceID = instance.ItemInstanceId;
        receipt->purchaseDate = Hexling::Core::DateTime::TryParse(instance.PurchaseDate);
        receipt->consumable = instance.RemainingUses.has_value();
        // Items the manager cannot match to its catalogue are passed over before any use is
        // consumed, so they remain on the backend for a later call.
        if (!manager || !manager->CanRestoreItemWithMasterID(instance.ItemId)) continue;
        if (instance.RemainingUses && *instance.RemainingUses > 0) {
            for (int use = 0; use < *instance.RemainingUses; ++use) {
                // Starts as failed, so a request that ends without calling back does not count as
                // a consumed use.
                bool failed = true;
                auto consume = client->ConsumeInventoryItemAsync(instance.ItemInstanceId, 1, [&failed](const auto&, const auto& error) { failed = error.has_value(); });
                co_yield std::move(consume);
                // Only uses the backend confirmed are handed over. With 3 uses and a failure on
                // the second, one id is returned and the loop stops.
                if (failed) break;
                ids.push_back(instance.ItemId);
            }
            // For consumables the receipt is only a record and does not hold back the ids pushed
            // above.
            if (!receiptInventory()->DoesItemExist(*receipt)) receiptInventory()->AddItem(receipt);
        } else if (!receiptInventory()->DoesItemExist(*receipt)) {
            // For a durable item the receipt is the guard: once it is stored, later calls find an
            // equal one and leave the id out.
            receiptInventory()->AddItem(receipt);
            ids.push_back(instance.ItemId);
        }
    }
    if (callback) callback(ids);
}

} // namespace Hexling::Unity::Store

ZEPH_REGISTER_TYPE(Hexling::Unity::Store::VuPlayFabInventory, "Hexling.Unity.Store.VuPlayFabInventory",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});
ZEPH_REGISTER_TYPE(Hexling::Unity::Store::VuNonPersistentPurchaseInventory, "Hexling.Unity.Store.VuNonPersistentPurchaseInventory",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});
ZEPH_REGISTER_TYPE(Hexling::Unity::Store::PlayFabItemReceipt, "Hexling.Unity.Store.VuPlayFabInventory+PlayFabItemReceipt",
                   Hexling::Core::Bases<Hexling::Core::VuInventoryItem>{});
