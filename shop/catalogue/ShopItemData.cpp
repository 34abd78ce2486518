/*
 * Names a shop entry, finds its purchase item and decides whether it is sold out or shown. Both
 * decisions read purchase counts from the purchase manager at each call, so nothing about them is
 * stored here.
 */
#include "shop/catalogue/ShopItemData.h"

#include "profile/PlayerInfo.h"
#include "core/base/HexlingConstants.h"
#include "shop/PurchaseManager.h"

using Hexling::Unity::Store::VuPurchaseManager;

namespace {
bool ShowHiddenItems() { return PurchaseManager::shouldShowHiddenItemsInShop && !Hexling::Core::HexlingConstants::isProductionBuild; }

// A missing manager, item or context counts as never bought.
int TimesBought(const std::string& purchaseItemID) {
    auto manager = VuPurchaseManager::GetAsIs();
    if (!manager) return 0;
    auto item = manager->GetPurchaseItem(purchaseItemID);
    auto context = item ? manager->GetPurchaseItemContext(item.get()) : nullptr;
    return context ? context->timesPurchased : 0;
}
} // namespace

std::string ShopItemData::key() const {
    if (!variantID || variantID->empty()) return id();
    return id() + ":" + *variantID;
}

std::shared_ptr<Hexling::Core::Store::VuPurchaseItem> ShopItemData::purchaseItem() const {
    // A null result is not remembered, so a lookup that found nothing is repeated at the next
    // call.
    if (!m_purchaseItem)
        if (auto manager = VuPurchaseManager::GetAsIs()) m_purchaseItem = manager->GetPurchaseItem(purchaseItemID);
    return m_purchaseItem;
}

bool ShopItemData::IsSoldOut() const {
    const int bought = TimesBought(purchaseItemID.value_or(""));
    // A set limit overrides isConsumable: with a limit of 3, even a consumable sells out at the
    // third purchase.
    if (maxPurchaseAmount.HasValue()) return bought >= maxPurchaseAmount.Value();
    return !isConsumable && bought > 0;
}

bool ShopItemData::IsVisibleInShop(bool) const {
    if (!isVisible && !ShowHiddenItems()) return false;
    // One bought item from the list is enough.
    if (!requiredPurchaseItems.empty()) {
        bool any = false;
        for (const auto& id : requiredPurchaseItems) any = any || TimesBought(id) > 0;
        if (!any) return false;
    }
    for (const auto& id : excludedPurchaseItems)
        if (TimesBought(id) > 0) return false;
    // Without a profile, required content hides the entry, while excluded content does not.
    auto profile = Zeph::PlayerInfo::GetAsIs();
    for (const auto& content : requiredTutorialContent)
        if (!profile || !profile->IsContentUnlocked(content, true)) return false;
    for (const auto& content : excludedTutorialContent)
        if (profile && profile->IsContentUnlocked(content, true)) return false;
    return true;
}
