// The shop tile.
//   Initialize          entry, shop and texts; listens for completed purchases
//   Refresh             texts, price, sold-out state from current data
//   RefreshCost         sold out, owned, free, or the price at the tile's quantity
//   Purchase            a tap on the buy button, ignored while sold out
//   text numbers        the quantities, costs and counts the tile's texts may use
#include "shop/ui/ShopItemEntry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "persistence/store/Cost.h"
#include "persistence/store/VuPurchaseItem.h"
#include "profile/PlayerInfo.h"
#include "rules/time/VuContinuousTimeTracker.h"
#include "rules/tuning/VuStaticVariables.h"
#include "shop/PurchaseManager.h"
#include "shop/catalogue/ShopItemData.h"
#include "shop/catalogue/ShopItemSet.h"
#include "shop/ui/VuCostComponent.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::Store::VuPurchaseItem;

namespace {

// A null item counts as having no tags, so callers can pass the result of a missing entry
// unchecked. The comparison is an exact, case-sensitive match.
bool HasTag(const VuPurchaseItem* item, const std::string& tag) {
    return item && std::find(item->Tags.begin(), item->Tags.end(), tag) != item->Tags.end();
}

}  // namespace

// Without an entry the pipeline is asked about a null item. The local `item` holds on to the
// purchase item while its raw pointer is in use.
bool ShopItemEntry::isOwned() const {
    const auto item = shopItemData ? shopItemData->purchaseItem() : nullptr;
    return ShopPurchasePipeline::IsItemOwned(item.get());
}

bool ShopItemEntry::isSoldOut() const { return shopItemData && ShopPurchasePipeline::IsItemSoldOut(*shopItemData); }

// May run again on the same tile, as `Reinitialize()` does, so it first undoes what an earlier run
// registered. `callback` runs once the texts and price are in place but before the widgets start
// loading, so the tile may still be waiting for them at that point.
void ShopItemEntry::Initialize(std::shared_ptr<ShopItemData> entry, IShop* shopContext, ItemInitialized callback,
                               Hexling::Unity::Store::VuOfferManager::StatePtr withOffer) {
    // Dropping the old listeners and click handler first keeps a second run from leaving two of
    // each, which would turn one tap into two purchases.
    Hexling::Core::VuEvents::RemoveListener(*this);
    m_subscriptions.clear();
    shop = shopContext;
    shopItemData = std::move(entry);
    offer = std::move(withOffer);
    // An offer passed in wins. The manager is asked for the entry's active offer only when none
    // came with the call.
    if (!offer && shopItemData)
        if (auto offers = Hexling::Unity::Store::VuOfferManager::GetAsIs()) offer = offers->GetActiveOfferForShopItem(*shopItemData);
    // The cached set was found through the previous entry's rewards and would give the new entry a
    // wrong countdown.
    m_itemSetFromRewards.reset();
    if (auto* button = purchaseButton.Get()) {
        // The handler holds a Ref instead of `this`, so a click that arrives after the tile is
        // gone finds null and does nothing.
        const Engine::Ref<ShopItemEntry> self(this);
        m_subscriptions.push_back(button->onClick.Connect([self] {
            if (auto* tile = self.Get()) tile->Purchase();
        }));
    }
    // Flag and sale bubble are written here and not in `Refresh()`, so numbers in their texts stay
    // as they were when the tile was initialised. An entry without a key hides the part and
    // empties its text.
    UT::Replacements replacements;
    UT::Numbers numbers;
    UT::Macros macros;
    ConstructLocalizationReplacements(replacements, numbers, macros);
    const std::string flagKey = shopItemData ? shopItemData->flagLocalizationKey.value_or("") : "";
    UT::SetActive(flagRoot, !flagKey.empty());
    UT::SetText(flagText, flagKey.empty() ? std::string() : UT::Translate(flagKey, replacements, numbers));
    const std::string saleKey = shopItemData ? shopItemData->saleLocalizationKey.value_or("") : "";
    UT::SetActive(saleBubbleRoot, !saleKey.empty());
    UT::SetText(saleBubbleLabel, saleKey.empty() ? std::string() : UT::Translate(saleKey, replacements, numbers));
    Refresh();
    if (shopItemData) {
        // An entry without a sprite path leaves the image as it is, which on a reused tile means
        // the picture set before.
        if (const auto& path = shopItemData->backgroundSpriteID; path && !path->empty()) UT::SetSprite(backgroundImage, UT::LoadSprite(*path));
        if (const auto& path = shopItemData->imageSpriteID; path && !path->empty()) UT::SetSprite(mainImage, UT::LoadSprite(*path));
    }
    if (callback) callback(*this);
    // Every add-on widget is a load in progress until it calls back; the tile turns opaque and
    // interactable once none is left (at once without widgets).
    ++loadProcessesRunning;
    // The count taken just above is the tile's own, and it keeps the counter above zero during the
    // loop. With two widgets that call back at once the counter goes 1, 2, 1, 2, 1 and reaches 0
    // only in the closing `FinishLoadProcess()`. Without it the first widget would already open
    // the tile. The counter is not reset on a second run, so callbacks still owed from an earlier
    // one stay balanced.
    const Engine::Ref<ShopItemEntry> self(this);
    for (const auto& ref : widgets) {
        auto* widget = ref.Get();
        if (widget == nullptr) continue;
        ++loadProcessesRunning;
        widget->InitializeAsync(shopItemData, *this, [self] {
            if (auto* tile = self.Get()) tile->FinishLoadProcess();
        });
    }
    FinishLoadProcess();
    // Both handlers capture `this` directly, which is why `OnDestroy()` has to remove the
    // listener. A completed purchase can change sold-out state and texts, so it needs the full
    // refresh, while the store's start redraws just the price.
    Hexling::Core::VuEvents::RegisterEventListener("COMPLETEDPURCHASE", *this, [this] { Refresh(); });
    Hexling::Core::VuEvents::RegisterEventListener("iapStoreInitialized", *this, [this] { RefreshCost(); });
}

// The first source that exists decides, even when it has run out: an expired offer gives 0 and
// does not fall through to the item set's rotation. Negative differences are raised to 0.
double ShopItemEntry::GetTimeUntilExpired() {
    if (!shopItemData) return 0.0;
    if (auto* tracker = Pemble::Unity::VuContinuousTimeTracker::Get())
        if (auto* group = tracker->GetTimeRestrictionGroup(shopItemData->timeWindowID); group && shopItemData->timeWindowID)
            return std::max(group->GetRemainingValidTime(Hexling::Core::DateTime::Now()).TotalSeconds(), 0.0);
    if (offer)
        if (const auto expiry = offer->expireTime()) {
            // The expiry is compared with the offer manager's own clock where there is a manager,
            // and with the plain current time otherwise.
            auto offers = Hexling::Unity::Store::VuOfferManager::GetAsIs();
            const auto now = offers ? offers->ExpiryNow() : Hexling::Core::DateTime::Now();
            return std::max((*expiry - now).TotalSeconds(), 0.0);
        }
    // The set handed over by the shop screen goes before one found through the rewards. A
    // default-constructed rotation time means that no rotation is due, and the set's own clock
    // measures the rest.
    auto set = itemSet ? itemSet : GetShopItemSetFromRewards();
    if (set) {
        const auto next = set->GetNextRotationTime();
        if (next != Hexling::Core::DateTime()) return std::max((next - set->GetCurrentTime()).TotalSeconds(), 0.0);
    }
    return 0.0;
}

// The first reward whose named set the manager knows decides, and that set is cached until the
// next `Initialize()`. A failed search is not cached, so a set that becomes known later is still
// found.
std::shared_ptr<ShopItemSet> ShopItemEntry::GetShopItemSetFromRewards() {
    if (m_itemSetFromRewards) return m_itemSetFromRewards;
    const auto item = shopItemData ? shopItemData->purchaseItem() : nullptr;
    auto manager = PurchaseManager::Get();
    if (!item || !item->Rewards || !manager) return nullptr;
    for (const auto& reward : *item->Rewards) {
        std::string name;
        if (reward.MetaData)
            if (auto it = reward.MetaData->find("rewardFromShopSet"); it != reward.MetaData->end()) name = it->second;
        if (auto set = manager->GetShopItemSet(name)) {
            m_itemSetFromRewards = set;
            break;
        }
    }
    return m_itemSetFromRewards;
}

// An adjusted tile is shown only from two units upwards. At a price of 300, a balance of 500 gives
// a scaler of 1 and hides it, while 700 gives 2 and shows it. Other tiles have a scaler of 1 and
// stay shown. The object is switched only when its state differs.
void ShopItemEntry::CalculateScaler() {
    scaler = CalculateScalerForShopItem(shopItemData.get());
    const auto item = shopItemData ? shopItemData->purchaseItem() : nullptr;
    m_shown = !HasTag(item.get(), ITEM_TAG_ADJUST_COST_TO_MAX) || scaler > 1;
    if (auto* object = gameObject(); object && object->activeSelf() != m_shown) object->SetActive(m_shown);
}

// Starts at the cap and lowers it for each currency of the price, so the scarcest one decides.
// With a cap of 10, a price of 300 and a balance of 1000, 1000 / 300 is cut to 3. Without a tuning
// table the cap is 1, and without a wallet the balance counts as 0.
double ShopItemEntry::CalculateScalerForShopItem(const ShopItemData* entry) {
    const auto item = entry ? entry->purchaseItem() : nullptr;
    if (!HasTag(item.get(), ITEM_TAG_ADJUST_COST_TO_MAX)) return 1.0;
    auto table = Pemble::Core::VuStaticVariables::instance();
    double n = table ? table->GetInt("maxGachaponPulls") : 1;
    auto profile = PlayerInfo::Get();
    // Nothing limits an item without a cost, so it gets the full cap.
    if (!item->UnmodifiedCost) return n;
    for (const auto& [currency, amount] : item->UnmodifiedCost->currencies()) {
        // Prices and balances count in whole units. A price below 1 or a non-finite one brings the
        // result to 0, which also avoids dividing by zero.
        const double unit = std::trunc(std::isfinite(amount) ? amount : 0.0);
        const double balance = profile && profile->SecureWallet ? std::trunc(profile->SecureWallet->Get(Hexling::Core::HashedString(currency))) : 0.0;
        n = std::min(n, unit >= 1 ? std::trunc(balance / unit) : 0.0);
    }
    return n;
}

// The order of the cases matters: a sold-out entry shows as sold out even when it is owned, and a
// consumable does not show as owned. The scaler is recalculated only in the price case. A tile
// without a cost component returns early, leaving both scaler and button untouched.
void ShopItemEntry::RefreshCost() {
    auto* cost = costComponent.Get();
    if (cost == nullptr) return;
    const auto item = shopItemData ? shopItemData->purchaseItem() : nullptr;
    if (isSoldOut()) {
        cost->SetAsSoldOut(item.get());
    } else if (shopItemData && !shopItemData->isConsumable && isOwned()) {
        cost->SetAsOwned();
    } else if (!item) {
        cost->SetAsFree();
    } else {
        CalculateScaler();
        cost->SetCost(item.get(), scaler);
    }
    // This has to follow the cases above, because the button takes over the purchasable state of
    // the price just set.
    if (auto* button = purchaseButton.Get()) button->SetInteractable(cost->isPurchasable);
}

void ShopItemEntry::Refresh() {
    m_shownExpirationSecond = -1;   // the countdown is written anew in the next frame
    if (!shopItemData) return;
    UT::Replacements replacements;
    UT::Numbers numbers;
    UT::Macros macros;
    ConstructLocalizationReplacements(replacements, numbers, macros);
    // This may deactivate the whole tile through `CalculateScaler()`. The texts below are still
    // written, so they are current when it is shown again.
    RefreshCost();
    const bool soldOut = isSoldOut();
    UT::SetActive(soldOutRoot, soldOut);
    UT::SetAlpha(Engine::Ref<Engine::UI::Graphic>(backgroundImage.Get()), soldOut ? 0.5f : 1.0f);
    const std::string titleKey = shopItemData->titleLocalizationKey.value_or("");
    // A missing title key falls back to the entry's id, while a missing description key just
    // empties the label.
    UT::SetText(titleLabel, titleKey.empty() ? shopItemData->id() : UT::Translate(titleKey, replacements, numbers, {"NORMAL_TITLE"}));
    const std::string descriptionKey = shopItemData->descriptionLocalizationKey.value_or("");
    UT::SetText(descriptionLabel, descriptionKey.empty() ? std::string() : UT::Translate(descriptionKey, replacements, numbers));
    if (quantityLabel.Get()) UT::SetText(quantityLabel, UT::Translate("shop_pack_quantity", replacements, numbers));
    for (const auto& ref : widgets)
        if (auto* widget = ref.Get()) widget->Refresh();
}

// Sold out is checked again at the tap, not taken from the button's last state. The shop receives
// only the entry, and `ShopScreen::Purchase` looks up the quantity from the tile that holds it.
void ShopItemEntry::Purchase() {
    if (shop == nullptr || !shopItemData || isSoldOut()) return;
    shop->Purchase(shopItemData);
}

void ShopItemEntry::ConstructLocalizationReplacements(UT::Replacements& replacements, UT::Numbers& numbers, UT::Macros& macros) const {
    ConstructLocalizationReplacementsForShopItem(shopItemData.get(), considerGachaInReplacements, replacements, numbers, macros);
}

// Whatever the three containers held is discarded first. The numbers are filled in even for a null
// entry, mostly with 0, so a text can rely on the fixed names being there.
void ShopItemEntry::ConstructLocalizationReplacementsForShopItem(const ShopItemData* entry, bool, UT::Replacements& replacements,
                                                                 UT::Numbers& numbers, UT::Macros& macros) {
    replacements = {};
    numbers = {};
    macros = {};
    const double scale = CalculateScalerForShopItem(entry);
    numbers["scaler"] = scale;
    const auto item = entry ? entry->purchaseItem() : nullptr;
    double pulls = 0, cards = 0;
    if (item && item->Rewards) {
        const auto count = static_cast<long>(item->Rewards->size());
        for (long i = 0; i < count; ++i) {
            const auto& reward = (*item->Rewards)[static_cast<std::size_t>(i)];
            const double quantity = std::isfinite(reward.Quantity()) ? reward.Quantity() : 0.0;
            // Each reward is numbered from the front and from the back. The last of three is both
            // "rewardQuantity2" and "rewardQuantity-1", so a text can name the last reward without
            // knowing how many there are.
            numbers["rewardQuantity" + std::to_string(i)] = quantity;
            numbers["rewardQuantity" + std::to_string(i - count)] = quantity;
            // Pulls add up by quantity, but a card reward counts as one whatever its quantity.
            if (reward.Category == "GachaponPull") pulls += std::trunc(quantity);
            if (reward.Category == "Card") cards += 1;
            if (reward.Category == "Currency" && quantity > 0) {
                // A new key starts at 0, so several rewards in the same currency add up to one
                // number.
                numbers["rewardCurrency" + reward.Item] += quantity;
                macros.insert("containsRewardCurrency" + reward.Item);
            }
        }
    }
    // Costs are those of the whole purchase: at a price of 300 and a scale of 3 the text gets 900.
    if (item && item->UnmodifiedCost)
        for (const auto& [currency, amount] : (*item->UnmodifiedCost * scale).currencies()) numbers["cost" + currency] = amount;
    // An entry without a purchase limit keeps all three at 0, including the times purchased. With
    // a limit of 5 and 2 purchases made, 3 remain, and the rest does not drop below 0.
    double times = 0, maximum = 0, remaining = 0;
    if (entry && entry->maxPurchaseAmount.HasValue()) {
        auto manager = Hexling::Unity::Store::VuPurchaseManager::GetAsIs();
        auto context = manager && item ? manager->GetPurchaseItemContext(item.get()) : nullptr;
        times = context ? context->timesPurchased : 0;
        maximum = entry->maxPurchaseAmount.Value();
        remaining = std::max(maximum - times, 0.0);
    }
    numbers["timesPurchased"] = times;
    numbers["purchasesRemaining"] = remaining;
    numbers["maximumTimesPurchasable"] = maximum;
    // A reward of 10 pulls plus one card gives 11, or 33 at a scale of 3.
    numbers["gachaponPulls"] = pulls + cards;
    numbers["gachaponPullsScaled"] = scale * (pulls + cards);
    numbers["cards"] = cards;
    replacements["paragon"] = "";
}

// The totals keep their fractions, while the components are whole and wrap into the next larger
// one. 93784 seconds give 1 day, 2 hours, 3 minutes and 4 seconds, with a "totalHours" of about
// 26.05. Exactly 86400 seconds already use the day label.
std::string ShopItemEntry::ExpirationText(double remaining, std::map<std::string, double>& numbers) {
    const auto whole = static_cast<long long>(remaining);
    numbers = {{"totalDays", remaining / 86400.0}, {"totalHours", remaining / 3600.0}, {"totalMinutes", remaining / 60.0},
               {"totalSeconds", remaining}, {"days", static_cast<double>(whole / 86400)}, {"hours", static_cast<double>((whole / 3600) % 24)},
               {"minutes", static_cast<double>((whole / 60) % 60)}, {"seconds", static_cast<double>(whole % 60)}};
    return UT::Translate(numbers["totalDays"] >= 1 ? "expiration_label_days" : "expiration_label_hours", {}, UT::Numbers(numbers.begin(), numbers.end()));
}

void ShopItemEntry::Update() {
    if (!shopItemData || !expirationLabel.Get()) return;
    const double remaining = GetTimeUntilExpired();
    // Once the time is up, or without a countdown, the label keeps its last text.
    if (!(remaining > 0)) return;
    // The countdown shows whole seconds: written again only when the second it shows changes.
    const auto second = static_cast<long long>(remaining);
    // The last half second still shows as second 0, which differs from the reset value of -1 and
    // is therefore written.
    if (second == m_shownExpirationSecond) return;
    m_shownExpirationSecond = second;
    std::map<std::string, double> numbers;
    UT::SetText(expirationLabel, ExpirationText(remaining, numbers));
}

void ShopItemEntry::OnDestroy() {
    Hexling::Core::VuEvents::RemoveListener(*this);
    m_subscriptions.clear();
    VuBaseMonoBehaviour::OnDestroy();
}

// Called once for each count taken in `Initialize()`, and the call that brings the counter to 0
// opens the tile. A tile without a canvas group still counts but has nothing to switch.
void ShopItemEntry::FinishLoadProcess() {
    if (--loadProcessesRunning > 0) return;
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 1.0f;
        group->interactable = true;
    }
}

// The base refresh returns early without an entry, but this part still runs and then hides the
// odds button and shows the wallet. An item without any cost also keeps the wallet visible.
void ConfirmShopItemEntry::Refresh() {
    ShopItemEntry::Refresh();
    const auto item = shopItemData ? shopItemData->purchaseItem() : nullptr;
    bool hasPull = false;
    if (item && item->Rewards)
        for (const auto& reward : *item->Rewards) hasPull = hasPull || reward.Category == "GachaponPull";
    UT::SetActive(showOddsButtonRoot, hasPull);
    UT::SetActive(wallet, !(item && item->UnmodifiedCost && item->UnmodifiedCost->iapID));
}

void ConfirmShopItemEntry::ShowOdds() {
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    if (!manager || !shopItemData) return;
    Hexling::Core::EventParamsInfo args;
    // The popup takes a list of entries, so the single one is wrapped in a vector.
    args.Set("ShopItems", std::vector<std::shared_ptr<ShopItemData>>{shopItemData});
    args.Set("IgnoreTags", true);
    manager->Spawn("ui_gachapon_odds_popup", args);
}

// Goes straight to the pipeline and not through `shop->Purchase`, which in `ShopScreen` would ask
// for confirmation again and pass no completion handler. The answer may come after the popup has
// closed, and the Ref then drops it.
void ConfirmShopItemEntry::Purchase() {
    if (shop == nullptr || !shopItemData || isSoldOut()) return;
    const Engine::Ref<ConfirmShopItemEntry> self(this);
    ShopPurchasePipeline::PerformStandardPurchasePipeline(
        *shop, shopItemData,
        [self](const Hexling::Core::Store::VuPurchaseInit& request, const Hexling::Core::Store::VuPurchaseResult& result) {
            auto* tile = self.Get();
            if (tile && tile->onPurchaseComplete) tile->onPurchaseComplete(request, result);
        },
        true, scaler);
}

}  // namespace Zeph
