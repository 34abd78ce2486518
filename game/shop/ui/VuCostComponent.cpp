/*
 * Turns a price into a label text and a currency icon. The overload taking an item falls back to
 * free or scales the item's cost, then hands it to the overload taking a cost, which branches on
 * the cost's kind. The price paths set the icon first and the text last, through SetCurrencyIcon
 * and Show. They also set isPurchasable, except the plain text overload, which leaves it as the
 * previous call set it.
 */
#include "shop/ui/VuCostComponent.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/scene/RectTransform.h"
#include "persistence/store/Cost.h"
#include "persistence/store/VuPurchaseItem.h"
#include "persistence/store/VuIAPDefinition.h"
#include "rewards/ui/UiTools.h"
#include "shop/store/VuPurchaseManager.h"

namespace Pemble::Unity::UI {

namespace UT = Zeph::UiTools;
using Hexling::Core::Store::Cost;

std::string VuCostComponent::CurrencyName(const std::string& currency) {
    // "PVPEnergy" looks up "currency_pvpenergy"; without such a key the id itself is shown. The
    // cast to unsigned char is needed because tolower is undefined for negative char values.
    std::string key = "currency_";
    for (char c : currency) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return UT::HasKey(key) ? UT::Translate(key) : currency;
}

std::string VuCostComponent::CostText(const Cost& cost) {
    std::string text;
    for (const auto& [currency, amount] : cost.currencies()) {
        // Written as a negation so that NaN is skipped along with zero and negative amounts; the
        // second test drops infinity.
        if (!(amount > 0) || !std::isfinite(amount)) continue;
        if (!text.empty()) text += "  ";
        text += UT::FormatN0(amount) + " " + CurrencyName(currency);
    }
    return text;
}

void VuCostComponent::Show(const std::string& text) {
    shownText = text;
    UT::SetText(costLabel, text);
}

VuCostComponent::CurrencyEntry VuCostComponent::GetCurrencyEntry(const std::string& currencyType) const {
    for (const auto& entry : currencyEntries)
        if (entry.currencyType == currencyType) return entry;
    // The null sprite sends SetCurrencyIcon on to its built-in icon table.
    return CurrencyEntry{currencyType, {}, nullptr};
}

void VuCostComponent::SetCurrencyIcon(const std::string& currency) {
    if (!currencyIcon.Get()) return;
    if (const auto entry = GetCurrencyEntry(currency); entry.sprite) {
        UT::SetSprite(currencyIcon, entry.sprite);
        ShowIcon(true);
        return;
    }
    static const std::pair<const char*, const char*> icons[] = {
        {"Soft", "coin"}, {"Hard", "gem"}, {"Energy", "energy"}, {"PVPEnergy", "ticket"}, {"Upgrade", "shard"}};
    for (const auto& [id, name] : icons) {
        if (currency == id) {
            // With the default sheet, "Hard" loads "gem@Art/Icons/Currencies".
            UT::SetSprite(currencyIcon, UT::LoadSprite(std::string(name) + "@" + iconSheet));
            ShowIcon(true);
            return;
        }
    }
    ShowIcon(false);   // a store price, a free or an advert price carries no currency
}

// The template places the price beside the icon; a price without an icon is centred between
// its anchors instead, so it does not sit off to one side of its button.
void VuCostComponent::ShowIcon(bool shown) {
    UT::SetActive(currencyIcon, shown);
    auto* label = costLabel.Get();
    auto* rect = label ? label->rectTransform() : nullptr;
    if (!rect) return;
    // Captured once, before the first write below; reading it again later could take the centred
    // position for the authored one.
    if (!m_labelBesideIcon) m_labelBesideIcon = rect->anchoredPosition.x;
    // A width of 200 with pivot 0 gives -100, so the label spans -100 to 100 around its anchor;
    // pivot 0.5 gives 0.
    const float centred = rect->sizeDelta.x * (rect->pivot.x - 0.5f);
    rect->anchoredPosition.x = shown ? *m_labelBesideIcon : centred;
}

std::string VuCostComponent::StorePrice(const std::string& iapID) {
    const auto manager = Hexling::Unity::Store::VuPurchaseManager::GetAsIs();
    const auto store = manager ? manager->iapStore() : nullptr;
    if (!store || iapID.empty()) return {};
    return store->GetProductCost(iapID).value_or("");
}

void VuCostComponent::SetCost(const Cost& cost) {
    isPurchasable = true;
    switch (cost.kind()) {
    case Cost::Kind::Free: SetAsFree(); return;
    case Cost::Kind::Ad: SetCostForLiveAd(); return;
    case Cost::Kind::IAP: {
        // A missing product id becomes empty text, for which StorePrice returns no price, so the
        // tile ends up not purchasable.
        const auto price = StorePrice(cost.iapID.value_or(""));
        isPurchasable = !price.empty();
        // "null" is not in the icon table, so the icon is hidden unless currencyEntries has a
        // sprite under that name.
        SetCurrencyIcon("null");
        Show(price.empty() ? UT::Translate("shop_price_unknown") : price);
        return;
    }
    case Cost::Kind::VirtualCurrency: break;
    }
    const auto currencies = cost.currencies();
    for (const auto& [currency, amount] : currencies) {
        if (amount > 0) {
            SetCurrencyIcon(currency);
            break;
        }
    }
    Show(CostText(cost));
}

void VuCostComponent::SetCost(const Hexling::Core::Store::VuPurchaseItem* item, double scaler) {
    if (item == nullptr || !item->UnmodifiedCost) {
        SetAsFree();
        return;
    }
    // A scaler that is zero, negative, infinite or NaN counts as 1, leaving the price unscaled.
    SetCost(*item->UnmodifiedCost * (std::isfinite(scaler) && scaler > 0 ? scaler : 1.0));
}

void VuCostComponent::SetAsFree() {
    isPurchasable = true;
    SetCurrencyIcon("null");
    Show(UT::Translate("shop_price_free"));
}

void VuCostComponent::SetAsOwned() {
    isPurchasable = false;
    SetCurrencyIcon("null");
    Show(UT::Translate("shop_owned"));
}

void VuCostComponent::SetAsSoldOut(const Hexling::Core::Store::VuPurchaseItem* item) {
    SetCost(item, 1.0);
    // Must follow SetCost, which sets the flag again from the cost.
    isPurchasable = false;
}

void VuCostComponent::SetCost(const std::string& text, const std::string& currencyType, bool) {
    SetCurrencyIcon(currencyType);
    Show(text);
}

void VuCostComponent::SetCostForLiveAd() {
    isPurchasable = true;
    SetCurrencyIcon("Ad");
    Show(UT::Translate("shop_price_ad"));
}

}  // namespace Pemble::Unity::UI
