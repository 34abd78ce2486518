/*
 * Takes a shop entry through confirmation, price scaling, the purchase itself and the report of
 * its result. PerformStandardPurchasePipeline first asks the presenter to confirm when the entry
 * wants it; a call with confirmed set goes on to buy. The callback from OnPurchaseResult ends the
 * wait display, reports a failure and then calls the caller's callback. Reroll repeats a purchase
 * at cost scalar 0 through that same callback, and canReroll is the state it shares with the
 * standard path.
 */
#include "shop/ShopPurchasePipeline.h"

#include <algorithm>
#include <cstdio>
#include <cmath>

#include "profile/PlayerInfo.h"
#include "shop/PurchaseManager.h"
#include "shop/offers/VuOfferManager.h"

using Hexling::Core::Store::VuPurchaseInit;
using Hexling::Core::Store::VuPurchaseItem;
using Hexling::Core::Store::VuPurchaseResult;

namespace {
bool HasTag(const VuPurchaseItem* item, const char* tag) {
    return item && std::find(item->Tags.begin(), item->Tags.end(), tag) != item->Tags.end();
}
// Real money means a cost with a non-empty IAP id; such a purchase shows the wait display while it
// runs.
bool IsRealMoney(const VuPurchaseItem& item) { return item.UnmodifiedCost && item.UnmodifiedCost->iapID && !item.UnmodifiedCost->iapID->empty(); }
} // namespace

Hexling::Core::Seam<IShopPresenter>& ShopPurchasePipeline::presenter() {
    static Hexling::Core::Seam<IShopPresenter> seam;
    return seam;
}

// An active offer's analytic context wins; with no entry, no offer or an empty context the fixed
// reason is used.
std::string ShopPurchasePipeline::GetReasonForPurchase(const std::shared_ptr<ShopItemData>& entry) {
    if (entry)
        if (auto offers = Hexling::Unity::Store::VuOfferManager::GetAsIs())
            if (auto state = offers->GetActiveOfferForShopItem(*entry); state && !state->analyticContext.empty()) return state->analyticContext;
    return "ShopConfirmationPopup";
}

bool ShopPurchasePipeline::IsItemOwned(const VuPurchaseItem* purchaseItem) {
    auto manager = Hexling::Unity::Store::VuPurchaseManager::GetAsIs();
    if (!purchaseItem || !manager) return false;
    auto context = manager->GetPurchaseItemContext(purchaseItem);
    return context && context->timesPurchased > 0;
}

// Works the scaler into the rewards and the cost of a copy. With a scaler of 2.5 a reward of 10
// becomes 25, while a Card reward is cloned twice, since cards come only in whole copies.
std::shared_ptr<VuPurchaseItem> ShopPurchasePipeline::AdjustedItem(const VuPurchaseItem& item, double scaler) {
    auto adjusted = std::make_shared<VuPurchaseItem>(item);
    // The copied item still shares its reward list with the original, so it needs a new list
    // before the pushes below, or they would change the shop's own item.
    adjusted->Rewards = std::make_shared<VuPurchaseItem::RewardList>();
    adjusted->UnmodifiedCost = std::make_shared<Hexling::Core::Store::Cost>((item.UnmodifiedCost ? *item.UnmodifiedCost : Hexling::Core::Store::Cost()) * scaler);
    for (const auto& reward : item.Rewards ? *item.Rewards : VuPurchaseItem::RewardList{}) {
        if (reward.Category == "Card") {
            for (int i = 0; i < static_cast<int>(std::trunc(scaler)); ++i) adjusted->Rewards->push_back(reward.Clone());
        } else {
            auto scaled = reward.Clone();
            scaled.SetQuantity(reward.Quantity() * scaler);
            adjusted->Rewards->push_back(scaled);
        }
    }
    return adjusted;
}

void ShopPurchasePipeline::PerformStandardPurchasePipeline(IShop& shop, const std::shared_ptr<ShopItemData>& entry, Callback callback, bool confirmed,
                                                           double scaler) {
    // Set before the checks, so even a call that only opens the confirmation allows a reroll
    // again.
    canReroll = true;
    auto item = entry ? entry->purchaseItem() : nullptr;
    auto manager = PurchaseManager::Get();
    if (!item || !manager) return;
    auto* view = presenter().get();
    const bool wantsConfirmation = entry->confirmDescriptionLocalizationKey && !entry->confirmDescriptionLocalizationKey->empty();
    // The callback isn't handed to the presenter, so the confirmed call has to bring its own.
    if (!confirmed && wantsConfirmation && view) {
        view->ShowConfirmation(HasTag(item.get(), "Multi") ? "ui_multi_confirm_purchase_popup"
                               : entry->useRolodex          ? "ui_cards_preview_popup"
                                                            : "ui_confirm_purchase_popup",
                               shop, entry);
        return;
    }
    if (IsRealMoney(*item) && view) view->ShowWait(true);
    std::shared_ptr<VuPurchaseItem> bought = item;
    double costScalar = scaler;
    // The scaler must count once. A tagged item with a scaler of 3 has it built into the adjusted
    // copy, so the cost scalar is 1; with 0.5 the item stays as it is and the cost scalar carries
    // the 0.5. Untagged items ignore the scaler.
    if (HasTag(item.get(), "AdjustCostToMax") && scaler > 1) {
        bought = AdjustedItem(*item, scaler);
        costScalar = 1;
    } else if (!HasTag(item.get(), "AdjustCostToMax")) {
        costScalar = 1;
    }
    VuPurchaseInit request(bought, costScalar, shop.analyticPurchaseContext(), GetReasonForPurchase(entry), entry);
    manager->PurchaseItem(request, OnPurchaseResult(shop, entry, std::move(callback)));
}

// The lambda captures only the caller's callback, so it holds no reference to the shop while the
// answer is outstanding.
ShopPurchasePipeline::Callback ShopPurchasePipeline::OnPurchaseResult(IShop&, std::shared_ptr<ShopItemData>, Callback callback) {
    return [callback](const VuPurchaseInit& request, const VuPurchaseResult& result) {
        if (auto* view = presenter().get()) view->ShowWait(false);
        if (!result.isSuccessful()) ProcessPurchaseFailure(request.purchaseItem.get(), result);
        if (callback) callback(request, result);
    };
}

void ShopPurchasePipeline::ProcessPurchaseFailure(const VuPurchaseItem* purchaseItem, const VuPurchaseResult& result) {
    auto* view = presenter().get();
    if (!view) return;
    if (result.resultCode == Hexling::Core::Store::PurchaseResultConstants::RESULT_NOT_ENOUGH_CURRENCY && purchaseItem && purchaseItem->UnmodifiedCost) {
        std::string missing;
        auto profile = Zeph::PlayerInfo::GetAsIs();
        // When several currencies fall short, the last one in the cost's order is kept.
        for (const auto& [currency, amount] : purchaseItem->UnmodifiedCost->currencies())
            if (profile && profile->SecureWallet && amount > profile->SecureWallet->Get(Hexling::Core::HashedString(currency))) missing = currency;
        if (missing == "Soft" || missing == "Hard") {
            view->OfferUserToBuyMoreCurrency(missing);
            return;
        }
    }
    // The code is padded to four digits, so result code 7 gives purchase_failed_code_0007.
    char key[64];
    std::snprintf(key, sizeof key, "purchase_failed_code_%04d", static_cast<int>(result.resultCode));
    view->ShowFailure(key);
}

bool ShopPurchasePipeline::Reroll(IShop& shop, const VuPurchaseInit& request, const std::vector<std::shared_ptr<Zeph::CardInstance>>& pulledCards,
                                  Callback callback) {
    auto manager = PurchaseManager::Get();
    auto profile = Zeph::PlayerInfo::GetAsIs();
    if (!canReroll || !manager || !profile || !HasTag(request.purchaseItem.get(), "Rerollable")) return false;
    // From here the pulled cards are gone and the reroll is used up. The repeat goes straight to
    // the manager, because the standard path would set canReroll again.
    for (const auto& card : pulledCards) profile->RemoveCard(card);
    canReroll = false;
    auto entry = std::dynamic_pointer_cast<ShopItemData>(request.shopItem);
    VuPurchaseInit again(request.purchaseItem, 0, shop.analyticPurchaseContext(), GetReasonForPurchase(entry), request.shopItem);
    manager->PurchaseItem(again, OnPurchaseResult(shop, entry, std::move(callback)));
    return true;
}
