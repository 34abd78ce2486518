#pragma once
// The inventory's list entries and its stand-alone popup.
//   AbstractInventoryEntry            the base of both kinds of entry: the highlight and the press
//   InventoryEntry                    one consumable item: name, amount, description, use button
//   InventoryGachaponFragmentEntry    the fragments of one gachapon pool and their exchange offer
//   InventoryPopup ("ui_inventory_popup")   every item in a list, the selected one shown large
// Entries only show what the profile holds; using an item goes through InventoryItemUse (the
// usability rules, the confirmation, the profile's use), after which the entry shows the
// reveal of its important rewards and flies the energy it gave to the wallet. Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "liveops/inventory/InventoryItemUse.h"
#include "profile/InventoryItemInstance.h"
#include "rules/gachapon/VuGachaponPool.h"
#include "ui/manager/VuUIEntityInstance.h"

class ShopItemData;
namespace Hexling::Core::Store {
class VuPurchaseItem;
}

namespace Zeph {

// What an entry was filled with: an item (by id) or a gachapon pool (by id).
struct InventoryInitializer {
    enum class Kind { None, Item, Pool };
    Kind kind = Kind::None;
    std::string id;
    friend bool operator==(const InventoryInitializer&, const InventoryInitializer&) = default;
};

class AbstractInventoryEntry : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::SceneObject> highlight;        // optional; shown while selected
    Engine::Ref<Engine::UI::Button> entryButton;       // the entry's own press

    std::size_t AddOnClick(std::function<void()> handler);
    void RemoveOnClick(std::size_t id);
    void OnClick();
    void setIsSelected(bool selected);
    bool isSelected() const { return m_selected; }

    virtual int amountInInventory() const = 0;
    virtual InventoryInitializer initializerObject() const = 0;
    virtual void UseItem() = 0;
    virtual void Refresh() = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
    std::vector<Engine::Subscription> m_buttons;

private:
    std::vector<std::pair<std::size_t, std::function<void()>>> m_onClick;
    std::size_t m_nextClick = 1;
    bool m_selected = false;
};

class InventoryEntry : public AbstractInventoryEntry {
public:
    Engine::Ref<Engine::UI::Text> itemName, itemAmount, itemDescription, buttonText;
    Engine::Ref<Engine::UI::Image> itemIcon, offlineIcon;
    Engine::Ref<Engine::Transform> particleSource;
    Engine::Ref<Engine::UI::Button> claimButton;

    void Initialize(std::optional<InventoryItemInstance> instance);
    void Refresh() override;
    InventoryItemUse::Usability CheckIfItemUsable() const;
    static bool IsBonusUsable(const Hexling::Core::VuReward& reward);
    void UseItem() override;
    int amountInInventory() const override { return itemInstance ? itemInstance->amount : 0; }
    InventoryInitializer initializerObject() const override;

    std::optional<InventoryItemInstance> itemInstance;

    // The services every entry's use goes through (the running game's unless a test installs others).
    static IInventoryItemUseServices& services();
    static void SetServices(IInventoryItemUseServices* replacement);   // none: the game's again

protected:
    void Awake() override;

private:
    void AfterUse(const std::string& itemID, int energyBefore, int pvpEnergyBefore);
};

class InventoryGachaponFragmentEntry : public AbstractInventoryEntry {
public:
    static constexpr const char* SHOP_CONTEXT = "FragmentInventory";
    static constexpr const char* PREVIEW_POPUP = "ui_cards_preview_popup";

    Engine::Ref<Engine::UI::Text> itemName, itemAmount, itemDescription;
    Engine::Ref<Engine::UI::Image> itemIcon;
    Engine::Ref<Engine::UI::Button> claimButton;
    Engine::Ref<Engine::SceneObject> canUsObj;

    void Initialize(std::shared_ptr<const Pemble::Unity::Gachapon::VuGachaponPool> pool);
    void Refresh() override;
    InventoryItemUse::Usability CheckIfItemUsable() const { return {true, std::nullopt, false}; }
    void UseItem() override;
    std::shared_ptr<ShopItemData> GenerateShopItem() const;                              // none without the catalogue entry
    std::shared_ptr<Hexling::Core::Store::VuPurchaseItem> GeneratePurchaseItem() const;   // none without a pool
    int amountInInventory() const override;
    InventoryInitializer initializerObject() const override;

    std::shared_ptr<const Pemble::Unity::Gachapon::VuGachaponPool> gachaponPool;

protected:
    void Awake() override;

private:
    Engine::Routine LoadFragmentSprite(std::string bundleID, std::string spriteID);
};

class InventoryPopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_inventory_popup";

    std::string inventoryEntry;                       // template path of one entry (an InventoryEntry)
    Engine::Ref<Engine::Transform> itemContent;
    Engine::Ref<Engine::UI::Image> itemIcon;
    Engine::Ref<Engine::UI::Text> itemText, inventoryDescription;
    Engine::Ref<Engine::UI::Button> useButton;

    std::vector<InventoryItemInstance> playerItems;
    std::vector<Engine::Ref<InventoryEntry>> inventoryEntries;
    Engine::Ref<InventoryEntry> itemSelected;

    void BeginInitialize() override;
    void LateTerminate() override;
    void EntrySelected(InventoryEntry* entry);
    void UseItem();
    void RemoveEntry(InventoryEntry* entry);
    bool isSetUp() const { return m_setUp; }

private:
    Engine::Routine SetUp();
    void ShowEmptyState();
    void OnItemConsumed();
    bool m_setUp = false;
    std::vector<Engine::Subscription> m_subscriptions;
    Hexling::Core::IEventListener m_listener;
};

}  // namespace Zeph
