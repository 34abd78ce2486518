#pragma once
// The two purchase inventories. `VuNonPersistentPurchaseInventory` remembers the verified
// purchases of this run only. `VuPlayFabInventory` reads the player's item inventory on the
// backend (where a verified receipt put the bought item), consumes the uses of consumable
// items and keeps receipts of what it handed over, saved under "VuPlayFabInventory_items".
// The first to load serves the purchase manager; the other only warns. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/DateTime.h"
#include "core/json/JsonRecord.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "persistence/economy/VuInventory.h"
#include "persistence/store/VuIAPDefinition.h"
#include "shop/store/IPurchaseRestoreSource.h"

namespace Hexling::Unity::Store {

class VuNonPersistentPurchaseInventory : public Hexling::Core::VuNonBehaviourSingletonModule<VuNonPersistentPurchaseInventory>,
                                         public IPurchaseRestoreSource,
                                         public std::enable_shared_from_this<VuNonPersistentPurchaseInventory> {
public:
    bool IsInitialized() const override { return true; }
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    Engine::Routine GetUnusedPurchaseItems(GetPurchaseItemsCallback callback) override;
    void OnTransactionAccepted(const Hexling::Core::Store::VuRevenueEvent& revenueEvent);
    const std::vector<std::string>& purchasedItemIDs() const { return m_purchasedItemIDs; }

private:
    std::vector<std::string> m_purchasedItemIDs;
};

// One backend item instance the inventory handed over.
class PlayFabItemReceipt : public Hexling::Core::VuInventoryItem {
public:
    std::string itemID;
    std::string itemInstanceID;
    std::optional<Hexling::Core::DateTime> purchaseDate;
    bool consumable = false;

    void ZephJsonWrite(Hexling::Core::JsonWriter& writer) const override;
    void ZephJsonRead(const nlohmann::json& node) override;
    // A consumable receipt is the same instance; a durable one the same item.
    bool Equals(const Hexling::Core::VuInventoryItem& other) const override;
};
ZEPH_JSON_RECORD(PlayFabItemReceipt, itemID, itemInstanceID, purchaseDate, consumable)

class VuPlayFabInventory : public Hexling::Core::VuNonBehaviourSingletonModule<VuPlayFabInventory>,
                           public IPurchaseRestoreSource,
                           public std::enable_shared_from_this<VuPlayFabInventory> {
public:
    static constexpr const char* INVENTORY_NAME = "VuPlayFabInventory";

    bool IsInitialized() const override;
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    Engine::Routine GetUnusedPurchaseItems(GetPurchaseItemsCallback callback) override;
    const std::shared_ptr<Hexling::Core::VuInventory>& receiptInventory();
    bool loaderIdleRequired = true;   // tests without a module loader set false

private:
    std::shared_ptr<Hexling::Core::VuInventory> m_receiptInventory;
};

// Installs a purchase inventory as the purchase manager's restore source; false (and a
// warning) when there is no manager or it already has one.
bool BecomeRestoreSource(const std::shared_ptr<IPurchaseRestoreSource>& source);

} // namespace Hexling::Unity::Store
