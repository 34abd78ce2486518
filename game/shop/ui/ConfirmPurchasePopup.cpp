#include "shop/ui/ConfirmPurchasePopup.h"

#include "core/base/VuLogger.h"
#include "rewards/ui/UiTools.h"
#include "shop/catalogue/ShopItemData.h"
#include "shop/ui/ShopItemEntry.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace UT = UiTools;

void ConfirmPurchasePopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    shop = arguments.GetParameter<IShop*>(ARG_SHOP, nullptr);
    shopItemData = arguments.GetParameter<std::shared_ptr<ShopItemData>>(ARG_SHOP_ITEM_DATA, nullptr);
    auto* tile = GetShopItemEntry();
    if (shop == nullptr || !shopItemData || tile == nullptr) {
        Hexling::Core::VuLogger::LogWarning("Shop", "[ConfirmPurchasePopup] Opened without a shop, an entry or its tile; it closes");
        m_closeWhenShown = true;
        return;
    }
    tile->Initialize(shopItemData, shop);
    const Engine::Ref<ConfirmPurchasePopup> self(this);
    tile->onPurchaseComplete = [self](const Hexling::Core::Store::VuPurchaseInit&, const Hexling::Core::Store::VuPurchaseResult& result) {
        if (auto* popup = self.Get()) popup->OnPurchaseComplete(result);
    };
    if (auto* b = buyButton.Get()) m_subscriptions.push_back(b->onClick.Connect([self] {
        if (auto* popup = self.Get(); popup && popup->GetShopItemEntry()) popup->GetShopItemEntry()->Purchase();
    }));
    if (auto* b = oddsButton.Get()) m_subscriptions.push_back(b->onClick.Connect([self] {
        if (auto* popup = self.Get()) popup->ShowOdds();
    }));
    const std::string titleKey = shopItemData->confirmTitleLocalizationKey.value_or(shopItemData->titleLocalizationKey.value_or(""));
    UT::SetText(confirmTitleLabel, titleKey.empty() ? std::string() : UT::Translate(titleKey));
    const std::string descriptionKey = shopItemData->confirmDescriptionLocalizationKey.value_or("");
    UT::SetText(confirmDescriptionLabel, descriptionKey.empty() ? std::string() : UT::Translate(descriptionKey));
    // The odds button shows only for a pack with a gachapon pull.
    bool hasPull = false;
    if (auto item = shopItemData->purchaseItem(); item && item->Rewards)
        for (const auto& reward : *item->Rewards) hasPull = hasPull || reward.Category == "GachaponPull";
    UT::SetActive(oddsButton, hasPull);
}

void ConfirmPurchasePopup::LateInitialize() {
    VuUIEntityInstance::LateInitialize();
    if (m_closeWhenShown) Despawn();
}

void ConfirmPurchasePopup::LateTerminate() {
    m_subscriptions.clear();
    if (auto* tile = GetShopItemEntry()) tile->onPurchaseComplete = nullptr;
    VuUIEntityInstance::LateTerminate();
}

ConfirmShopItemEntry* ConfirmPurchasePopup::GetShopItemEntry() const { return shopItemEntry.Get(); }

void ConfirmPurchasePopup::ShowOdds() {
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    if (!manager || !shopItemData) return;
    Hexling::Core::EventParamsInfo args;
    args.Set("ShopItems", std::vector<std::shared_ptr<ShopItemData>>{shopItemData});
    args.Set("IgnoreTags", true);
    manager->Spawn(ODDS_POPUP, args);
}

void ConfirmPurchasePopup::OnPurchaseComplete(const Hexling::Core::Store::VuPurchaseResult&) { Despawn(); }

}  // namespace Zeph
