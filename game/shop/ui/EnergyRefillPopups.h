#pragma once
// The energy refill popups: the ways to get energy back once it runs out. `Zeph::AdPopup`
// ("ui_media_popup") for campaign energy and `Zeph::PVPAdPopup` ("ui_pvp_ad_popup") for PvP
// energy each offer a rewarded advert (their advert entry), a refill item from the inventory
// (after a yes/no question) and the instant refill shop item named by the tuning texts
// "instantPVEEnergyRefillShopItem" and "instantPVPEnergyRefillShopItem", bought through their
// refill tile, for which the popup is the shop. The PvP popup also shows when the player is
// offline, asks the backend for a fresh status near the next PvP energy point and greys its buy
// button while the purchase cool-down runs. A tutorial entity spawned on the "Tutorial" layer
// closes either popup. Every wait popup a purchase opens is closed when that purchase answers,
// and when the popup closes first. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/IEventListener.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "shop/ShopPurchasePipeline.h"
#include "shop/ads/AdEntry.h"
#include "shop/ui/ShopItemEntry.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/manager/VuUIHandle.h"

namespace Zeph {

class AdPopup : public Pemble::Unity::UI::VuUIEntityInstance, public IShop, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_media_popup";

    // Authored with the template (each part optional).
    Engine::Ref<AdEntry> entry;
    Engine::Ref<ShopItemEntry> refillEntry;
    Engine::Ref<Engine::UI::Text> timer;
    Engine::Ref<Engine::UI::Text> currentEnergy;
    Engine::Ref<Engine::UI::Image> fill;
    Engine::Ref<Engine::UI::Button> inventoryButton;
    Engine::Ref<Engine::UI::Text> howlerText;
    Engine::Ref<Engine::UI::CanvasGroup> adEntryCanvasGroup;
    Engine::Ref<Engine::UI::Text> amountOfBattery;

    // IShop: the refill tile buys here.
    std::string analyticPurchaseContext() const override { return "adScreen"; }
    void Purchase(const std::shared_ptr<ShopItemData>& shopItem) override;

    void UseInventoryItem();                                   // the inventory button
    void UpdateEnergy();                                       // "currencyUpdated"
    void UpdateInventoryItem();                                // "inventoryItemConsumed"
    void OnUIEntitySpawned(const Hexling::Core::EventParamsInfo& info);
    void OnPurchaseResult(const Hexling::Core::Store::VuPurchaseInit& init, const Hexling::Core::Store::VuPurchaseResult& result);

    void BeginInitialize() override;
    void LateInitialize() override;
    void LateTerminate() override;

    const std::map<std::string, double>& numbers() const { return m_numbers; }

protected:
    void Update() override;

    // What differs between the two kinds.
    virtual bool isPvp() const { return false; }
    virtual const char* refillCategory() const { return "EnergyRefill"; }
    virtual const char* refillShopItemKey() const { return "instantPVEEnergyRefillShopItem"; }
    virtual const char* inventoryItemKey() const { return "pve_inventory_item"; }
    virtual void RedrawItemCount(const char* key);
    virtual void AfterPurchase();                              // the campaign popup closes
    void ListenAndSetUpRefill();                               // the listeners and the refill tile, both kinds
    void DrawEnergy();                                         // "ui_energy_left_with_max" from the energy manager
    int RefillQuantity() const;
    static std::string TwoDigitSpan(double totalSeconds);      // "mm:ss"

    std::map<std::string, double> m_numbers;
    Pemble::Unity::UI::VuUIHandlePtr waitHandle;
    std::shared_ptr<ShopItemData> sEntry;
    std::vector<Engine::Subscription> m_subscriptions;

private:
    void CloseWait();
    void BuyRefillOnServer(const Hexling::Core::Store::VuPurchaseInit& init);   // the PvP refill sold for gems
};

class PVPAdPopup final : public AdPopup {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_pvp_ad_popup";

    Engine::Ref<Engine::UI::Text> amountOfTicket;
    Engine::Ref<Engine::SceneObject> offlineObj;
    Engine::Ref<Engine::UI::Text> delayTimer;
    Engine::Ref<Engine::SceneObject> normalPurchaseObj;
    Engine::Ref<Engine::UI::Button> purchaseButton;
    Engine::Ref<Engine::UI::Button> useInventoryItemButton;
    Engine::Ref<Engine::SceneObject> cantUseInventoryItemButton;
    Engine::Ref<Engine::SceneObject> cantPurchaseButton;

    std::string analyticPurchaseContext() const override { return "pvpAdScreen"; }
    void UsePvpRefill() { UseInventoryItem(); }
    void BeginInitialize() override;

    bool isPurchaseButtonDisabled() const { return m_isPurchaseButtonDisabled; }
    bool isMakingServerCall() const { return m_isMakingServerCall; }
    static bool isOnline();

protected:
    void Update() override;
    bool isPvp() const override { return true; }
    const char* refillCategory() const override { return "PVPEnergyRefill"; }
    const char* refillShopItemKey() const override { return "instantPVPEnergyRefillShopItem"; }
    const char* inventoryItemKey() const override { return "pvp_inventory_item"; }
    void RedrawItemCount(const char* key) override;
    void AfterPurchase() override;

private:
    Engine::Routine RefreshStatus();
    bool m_isPurchaseButtonDisabled = false;
    bool m_isMakingServerCall = false;
};

}  // namespace Zeph
