/*
 * Registers two developer buttons and carries out their work: one sends a chosen shop entry
 * through PurchaseManager::PurchaseItem, the other logs the wallet. Add wires the callbacks and
 * Buy starts the purchase. When the purchase ends, its callback logs the result code with the text
 * from DescribeWallet.
 */
#include "shop/debug/ShopDebugButtons.h"

#include "core/base/HexlingConstants.h"
#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "profile/PlayerInfo.h"
#include "shop/PurchaseManager.h"
#include "shop/offers/VuOfferDebugButtons.h"

using Hexling::Core::VuLogger;

namespace {
constexpr const char* kCategory = "Shop";
} // namespace

void ShopDebugButtons::Add(PurchaseManager& manager) {
    auto* debugger = Hexling::Unity::Store::IDebugButtons::seam().get();
    if (!debugger || Hexling::Core::HexlingConstants::isProductionBuild) return;
    std::weak_ptr<PurchaseManager> weak = PurchaseManager::Get();
    // The callback holds only a weak pointer, so a button cannot keep the manager alive; a manager
    // that is not the current singleton gets no buttons.
    if (weak.expired() || weak.lock().get() != &manager) return;
    std::vector<std::string> keys;
    for (const auto& entry : manager.orderedShopItems()) keys.push_back(entry->key());
    debugger->AddMultiSelectButton(kCategory, BUY_SHOP_ITEM, std::move(keys), [weak](const std::string& key) {
        if (auto live = weak.lock()) Buy(*live, key);
    }, true);
    debugger->AddGeneralButton(kCategory, PRINT_WALLET, [] { VuLogger::Log(kCategory, DescribeWallet()); });
}

bool ShopDebugButtons::Buy(PurchaseManager& manager, const std::string& shopItemKey) {
    const auto entry = manager.GetShopItemData(shopItemKey);
    const auto item = entry ? entry->purchaseItem() : nullptr;
    if (!item) {
        VuLogger::LogErrorFormat(kCategory, "[ShopDebugButtons] No shop item \"{0}\" to buy", shopItemKey);
        return false;
    }
    Hexling::Core::Store::VuPurchaseInit request(item, 1.0, "DebugButton", "DebugButton", entry);
    // The key is captured by value, so the callback does not depend on the caller's string. A
    // return of true means only that the request was handed over; the outcome arrives in this
    // callback.
    manager.PurchaseItem(request, [shopItemKey](const Hexling::Core::Store::VuPurchaseInit&, const Hexling::Core::Store::VuPurchaseResult& result) {
        VuLogger::LogFormat(kCategory, "[ShopDebugButtons] Buying \"{0}\" ended with result {1}; {2}", shopItemKey,
                            static_cast<int>(result.resultCode), DescribeWallet());
    });
    return true;
}

std::string ShopDebugButtons::DescribeWallet() {
    auto profile = Zeph::PlayerInfo::GetAsIs();
    if (!profile) return "no profile";
    return "Wallet: Soft " + Hexling::Core::FormatNumber(profile->SoftCurrency(), "0") + ", Hard " + Hexling::Core::FormatNumber(profile->HardCurrency(), "0");
}
