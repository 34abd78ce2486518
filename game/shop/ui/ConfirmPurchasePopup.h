#pragma once
// Zeph::ConfirmPurchasePopup: asks before a purchase ("ui_confirm_purchase_popup"). It shows its
// own tile (a ConfirmShopItemEntry) for the entry of the shop that asked ("Shop",
// "ShopItemData"); its buy button buys through that tile at once, and the popup closes when its
// own purchase completes. The odds button opens the gachapon odds disclosure for the entry.
// Closing it without buying ends the purchase. Main thread only.
#include <memory>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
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

    // Authored with the template.
    Engine::Ref<ConfirmShopItemEntry> shopItemEntry;
    Engine::Ref<Engine::UI::Button> buyButton;
    Engine::Ref<Engine::UI::Button> oddsButton;
    Engine::Ref<Engine::UI::Text> confirmTitleLabel;
    Engine::Ref<Engine::UI::Text> confirmDescriptionLabel;

    IShop* shop = nullptr;
    std::shared_ptr<ShopItemData> shopItemData;

    void BeginInitialize() override;
    void LateInitialize() override;
    void LateTerminate() override;
    ConfirmShopItemEntry* GetShopItemEntry() const;
    void ShowOdds();
    void OnPurchaseComplete(const Hexling::Core::Store::VuPurchaseResult& result);

protected:
    std::vector<Engine::Subscription> m_subscriptions;
    bool m_closeWhenShown = false;
};

}  // namespace Zeph
