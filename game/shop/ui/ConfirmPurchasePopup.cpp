#include "shop/ui/ConfirmPurchasePopup.h"

#include <cmath>

#include "cards/ParagonData.h"
#include "cards/ParagonInstance.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "persistence/store/VuPurchaseItem.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "shop/catalogue/ShopItemData.h"
#include "shop/offers/VuOfferManager.h"
#include "shop/store/VuPurchaseManager.h"
#include "shop/ui/ShopItemEntry.h"
#include "ui/manager/VuUIManager.h"
#include "ui/widgets/VuRenderTools.h"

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
    tile->Initialize(shopItemData, shop, {}, arguments.GetParameter<Hexling::Unity::Store::VuOfferManager::StatePtr>(ARG_OFFER, nullptr));
    ChangeItemToMultiPurchase(tile);
    const Engine::Ref<ConfirmPurchasePopup> self(this);
    if (auto* b = buyButton.Get()) m_subscriptions.push_back(b->onClick.Connect([self] {
        if (auto* popup = self.Get(); popup && popup->GetShopItemEntry()) popup->GetShopItemEntry()->Purchase();
    }));
    if (auto* b = oddsButton.Get()) m_subscriptions.push_back(b->onClick.Connect([self] {
        if (auto* popup = self.Get()) popup->ShowOdds();
    }));
    if (auto* b = paragonButton.Get()) m_subscriptions.push_back(b->onClick.Connect([self] {
        if (auto* popup = self.Get()) popup->OpenParagonViewPopup();
    }));
    UT::SetActive(paragonButton, arguments.Get(ARG_PARAGON_VIEW) != nullptr);
    RefreshTexts();
    // The odds button shows only for a pack with a gachapon pull.
    bool hasPull = false;
    if (auto item = shopItemData->purchaseItem(); item && item->Rewards)
        for (const auto& reward : *item->Rewards) hasPull = hasPull || reward.Category == "GachaponPull";
    UT::SetActive(oddsButton, hasPull);
    // A popup asked to refuse what the player cannot pay greys its buy button.
    if (auto* b = buyButton.Get(); b && arguments.GetParameter<bool>(ARG_DISABLE_IF_CANT_AFFORD, false)) {
        auto manager = Hexling::Unity::Store::VuPurchaseManager::GetAsIs();
        const auto item = shopItemData->purchaseItem();
        const bool affordable = manager && item && manager->CanPurchase(item.get());
        b->SetInteractable(affordable);
        if (auto* graphic = b->GetComponent<Engine::UI::Image>()) Pemble::Unity::UI::VuImageTools::SetGraphicSaturation(graphic, affordable, true);
    }
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_SPAWNED_CONFIRM_PURCHASE_POPUP, PARAM_SHOP_ITEM_DATA, shopItemData, PARAM_ORIGIN,
                                                              shop->analyticPurchaseContext(), PARAM_REASON,
                                                              ShopPurchasePipeline::GetReasonForPurchase(shopItemData));
}

// The confirmation texts, translated with the tile's own numbers (its quantity and price).
void ConfirmPurchasePopup::RefreshTexts() {
    auto* tile = GetShopItemEntry();
    const auto entry = GetShopItemData();
    if (tile == nullptr || !entry) return;
    UT::Replacements replacements;
    UT::Numbers numbers;
    UT::Macros macros;
    tile->ConstructLocalizationReplacements(replacements, numbers, macros);
    const std::string titleKey = entry->confirmTitleLocalizationKey.value_or(entry->titleLocalizationKey.value_or(""));
    UT::SetText(confirmTitleLabel, titleKey.empty() ? std::string() : UT::Translate(titleKey, replacements, numbers, macros));
    const std::string descriptionKey = entry->confirmDescriptionLocalizationKey.value_or("");
    UT::SetText(confirmDescriptionLabel, descriptionKey.empty() ? std::string() : UT::Translate(descriptionKey, replacements, numbers, macros));
    if (quantityDescription.Get()) UT::SetText(quantityDescription, UT::Translate("confirmation_popup_quantity", replacements, numbers, macros));
    if (scalerAmount.Get()) UT::SetText(scalerAmount, UT::Translate("card_preview_amount_ex", replacements, numbers, macros));
}

std::shared_ptr<ShopItemData> ConfirmPurchasePopup::GetShopItemData() const {
    auto* tile = GetShopItemEntry();
    return tile ? tile->shopItemData : shopItemData;
}

void ConfirmPurchasePopup::ChangeItemToMultiPurchase(ConfirmShopItemEntry* tile) {
    if (tile == nullptr) return;
    shopItemEntry = Engine::Ref<ConfirmShopItemEntry>(tile);
    const Engine::Ref<ConfirmPurchasePopup> self(this);
    tile->onPurchaseComplete = [self](const Hexling::Core::Store::VuPurchaseInit&, const Hexling::Core::Store::VuPurchaseResult& result) {
        if (auto* popup = self.Get()) popup->OnPurchaseComplete(result);
    };
}

void ConfirmPurchasePopup::OpenParagonViewPopup() {
    const auto view = arguments.GetParameter<std::shared_ptr<ParagonView>>(ARG_PARAGON_VIEW, nullptr);
    if (!view) {
        Hexling::Core::VuLogger::LogError("No paragon view was provided");
        return;
    }
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    if (!manager) return;
    Hexling::Core::EventParamsInfo args;
    args.Set("Instance", view->CreateParagonInstance(PlayerTeam::HomeTeam));
    manager->Spawn("ui_paragon_battle_popup", args);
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
    if (auto* tile = GetShopItemEntry()) tile->ShowOdds();
}

void ConfirmPurchasePopup::OnPurchaseComplete(const Hexling::Core::Store::VuPurchaseResult&) { Despawn(); }

// ---- the quantity picker ----

void ConfirmMultiPurchasePopup::BeginInitialize() {
    ConfirmPurchasePopup::BeginInitialize();
    auto* tile = GetShopItemEntry();
    auto manager = Hexling::Unity::Store::VuPurchaseManager::GetAsIs();
    if (m_closeWhenShown || tile == nullptr || !manager) return;
    m_copy = shopItemData->Clone();
    const auto catalogueItem = manager->GetPurchaseItem(m_copy->purchaseItemID.value_or(""));
    if (!catalogueItem) return;
    item = std::make_shared<Hexling::Core::Store::VuPurchaseItem>(*catalogueItem);   // the catalogue's item never changes
    tile->Initialize(m_copy, shop, {}, tile->offer);
    originalCost = std::make_shared<Hexling::Core::Store::Cost>(item->UnmodifiedCost ? *item->UnmodifiedCost : Hexling::Core::Store::Cost());
    scaler = 1;
    const auto currencies = originalCost->currencies();
    costKey = currencies.empty() ? std::string() : currencies.rbegin()->first;
    m_unitQuantities.clear();
    if (item->Rewards)
        for (const auto& reward : *item->Rewards) m_unitQuantities.push_back(reward.Quantity());
    const Engine::Ref<ConfirmMultiPurchasePopup> self(this);
    if (auto* b = incrementButton.Get()) m_subscriptions.push_back(b->onClick.Connect([self] {
        if (auto* popup = self.Get()) popup->IncrementScaler();
    }));
    if (auto* b = decrementButton.Get()) m_subscriptions.push_back(b->onClick.Connect([self] {
        if (auto* popup = self.Get()) popup->DecrementScaler();
    }));
    ChangePurchaseItem();
    RefreshScalerTextAndChangeToMultipleItems();
}

bool ConfirmMultiPurchasePopup::CanAffordOneMore() const {
    if (!originalCost || costKey.empty()) return false;
    auto profile = PlayerInfo::GetAsIs();
    const double balance = profile && profile->SecureWallet ? profile->SecureWallet->Get(Hexling::Core::HashedString(costKey)) : 0.0;
    return (*originalCost * (scaler + 1)).Get(costKey) <= balance;
}

void ConfirmMultiPurchasePopup::IncrementScaler() {
    if (CanAffordOneMore()) scaler += 1;
    RefreshScalerTextAndChangeToMultipleItems();
}

void ConfirmMultiPurchasePopup::DecrementScaler() {
    if (scaler <= 1) return;
    scaler -= 1;
    RefreshScalerTextAndChangeToMultipleItems();
}

void ConfirmMultiPurchasePopup::RefreshScalerTextAndChangeToMultipleItems() {
    UT::SetText(scalerText, UT::FormatN0(scaler));
    ChangePurchaseItem();
}

// The copy bought stands for `scaler` units: each reward is its unit quantity times the
// quantity (three of a ten-shard unit grant thirty), and the cost is the unit's times it.
void ConfirmMultiPurchasePopup::ChangePurchaseItem() {
    auto* tile = GetShopItemEntry();
    if (!item || !m_copy || tile == nullptr) return;
    if (item->Rewards)
        for (std::size_t i = 0; i < item->Rewards->size() && i < m_unitQuantities.size(); ++i) {
            const double unit = m_unitQuantities[i];
            (*item->Rewards)[i].SetQuantity((std::isfinite(unit) ? unit : 1.0) * scaler);
        }
    item->UnmodifiedCost = std::make_shared<Hexling::Core::Store::Cost>(*originalCost * scaler);
    m_copy->setPurchaseItem(item);
    tile->Refresh();
    if (incrementButton.Get() && decrementButton.Get()) {
        UT::SetActive(decrementButton, static_cast<long long>(scaler) != 1);
        UT::SetActive(incrementButton, CanAffordOneMore());
    }
    if (purchaseLabel.Get() && m_copy->category.value_or("") == "PvP Shop Rotation") {
        UT::Replacements replacements;
        UT::Numbers numbers;
        UT::Macros macros;
        tile->ConstructLocalizationReplacements(replacements, numbers, macros);
        replacements["fragmentTeamTitle"] = UT::Translate(m_copy->descriptionLocalizationKey.value_or(""));
        const bool fragments = std::find(item->Tags.begin(), item->Tags.end(), "FragmentPull") != item->Tags.end();
        UT::SetText(purchaseLabel, UT::Translate(fragments ? "pvp_shop_fragments_description" : "pvp_shop_shards_description", replacements, numbers, macros));
    }
    RefreshTexts();
}

}  // namespace Zeph
