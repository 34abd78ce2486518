#pragma once
// Zeph::ConfirmPurchasePopup: asks before a purchase ("ui_confirm_purchase_popup"). It shows its
// own tile (a ConfirmShopItemEntry) for the entry of the shop that asked ("Shop",
// "ShopItemData"); its buy button buys through that tile at once, and the popup closes when its
// own purchase completes. The odds button opens the gachapon odds disclosure for the entry.
// Closing it without buying ends the purchase. A paragon skin's popup shows the paragon on request
// ("paragonView"). `ConfirmMultiPurchasePopup` ("ui_multi_confirm_purchase_popup") adds a quantity:
// it buys a private copy of the purchase item whose rewards and cost are the unit's times the
// chosen quantity, never more than the player's balance pays for. Main thread only.
#include <memory>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "persistence/store/Cost.h"
#include "shop/ShopPurchasePipeline.h"
#include "shop/ui/ShopItemEntry.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class ConfirmPurchasePopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_confirm_purchase_popup";
    static constexpr const char* ARG_SHOP = "Shop";
    static constexpr const char* ARG_SHOP_ITEM_DATA = "ShopItemData";
    static constexpr const char* ODDS_POPUP = "ui_gachapon_odds_popup";
    static constexpr const char* ARG_OFFER = "offer";
    static constexpr const char* ARG_DISABLE_IF_CANT_AFFORD = "disableIfCantAfford";
    static constexpr const char* ARG_PARAGON_VIEW = "paragonView";
    static constexpr const char* EVENT_SPAWNED_CONFIRM_PURCHASE_POPUP = "spawnedConfirmPurchasePopup";
    static constexpr const char* PARAM_SHOP_ITEM_DATA = "shopItemData";
    static constexpr const char* PARAM_ORIGIN = "origin";
    static constexpr const char* PARAM_REASON = "reason";

    // Authored with the template.
    Engine::Ref<ConfirmShopItemEntry> shopItemEntry;
    Engine::Ref<Engine::UI::Button> buyButton;
    Engine::Ref<Engine::UI::Button> oddsButton;
    Engine::Ref<Engine::UI::Text> confirmTitleLabel;
    Engine::Ref<Engine::UI::Text> confirmDescriptionLabel;
    Engine::Ref<Engine::UI::Text> quantityDescription;
    Engine::Ref<Engine::UI::Text> scalerAmount;
    Engine::Ref<Engine::UI::Button> paragonButton;   // a skin's paragon (OpenParagonViewPopup)

    IShop* shop = nullptr;
    std::shared_ptr<ShopItemData> shopItemData;

    void BeginInitialize() override;
    void LateInitialize() override;
    void LateTerminate() override;
    ConfirmShopItemEntry* GetShopItemEntry() const;
    std::shared_ptr<ShopItemData> GetShopItemData() const;   // the embedded tile's entry
    void ChangeItemToMultiPurchase(ConfirmShopItemEntry* tile);   // replaces the embedded tile
    void OpenParagonViewPopup();
    void ShowOdds();
    void OnPurchaseComplete(const Hexling::Core::Store::VuPurchaseResult& result);

protected:
    void RefreshTexts();
    std::vector<Engine::Subscription> m_subscriptions;
    bool m_closeWhenShown = false;
};

class ConfirmMultiPurchasePopup final : public ConfirmPurchasePopup {
public:
    static constexpr const char* MULTI_PROTOTYPE_ID = "ui_multi_confirm_purchase_popup";

    Engine::Ref<Engine::UI::Text> scalerText;
    Engine::Ref<Engine::UI::Button> incrementButton;
    Engine::Ref<Engine::UI::Button> decrementButton;
    Engine::Ref<Engine::UI::Text> purchaseLabel;

    double scaler = 1;
    std::shared_ptr<Hexling::Core::Store::VuPurchaseItem> item;   // the copy bought, scaled to `scaler`
    std::shared_ptr<Hexling::Core::Store::Cost> originalCost;     // the copy's cost for one unit
    std::string costKey;                                          // the currency that limits the quantity

    void BeginInitialize() override;
    void IncrementScaler();
    void DecrementScaler();
    void RefreshScalerTextAndChangeToMultipleItems();
    void ChangePurchaseItem();
    bool CanAffordOneMore() const;

private:
    std::shared_ptr<ShopItemData> m_copy;
    std::vector<double> m_unitQuantities;   // each reward's quantity for one unit
};

}  // namespace Zeph
