/*
 * Takes a shop entry from the buy request to the player's answer. PerformStandardPurchasePipeline
 * checks the packs, asks for confirmation where the entry wants it, and sends a request to the
 * PurchaseManager; OnPurchaseResult builds the handler that reports a shortfall, updates finite
 * pools, reveals cards or shows the failure. Rebuy and reroll start from the reveal and come back
 * through the same handler. The shared canReroll flag allows one reroll per paid purchase, and
 * RewardManager's last pull carries the cards from the grant to the reveal, so it is cleared
 * before and after.
 */
#include "shop/ShopPurchasePipeline.h"

#include <algorithm>
#include <cstdio>
#include <cmath>

#include "cards/CharacterManager.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/gachapon/GachaRules.h"
#include "rewards/gachapon/GachaponMetaData.h"
#include "rules/gachapon/VuGachaponRule.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "rules/stats/VuStatManager.h"
#include "rules/tuning/VuStaticVariables.h"
#include "shop/PurchaseManager.h"
#include "shop/ads/AdEntry.h"
#include "shop/offers/VuOfferManager.h"
#include "ui/localization/VuLocalizationManager.h"

using Hexling::Core::Store::VuPurchaseInit;
using Hexling::Core::Store::VuPurchaseItem;
using Hexling::Core::Store::VuPurchaseResult;

namespace {
// A null item has no tags. Tags are compared whole and with case.
bool HasTag(const VuPurchaseItem* item, const char* tag) {
    return item && std::find(item->Tags.begin(), item->Tags.end(), tag) != item->Tags.end();
}
bool IsRealMoney(const VuPurchaseItem& item) { return item.UnmodifiedCost && item.UnmodifiedCost->iapID && !item.UnmodifiedCost->iapID->empty(); }

using Pemble::Unity::Gachapon::VuGachaponSystem;

std::shared_ptr<const Pemble::Unity::Gachapon::VuGachaponPool> PoolOf(VuGachaponSystem& system, const Hexling::Core::VuReward& reward) {
    return system.GetGachaponPool(Hexling::Core::HashedString(reward.Item));
}

const VuPurchaseItem::RewardList& RewardsOf(const VuPurchaseItem& item) {
    // The result is a reference that callers loop over, so the empty list has to outlive the call.
    static const VuPurchaseItem::RewardList none;
    return item.Rewards ? *item.Rewards : none;
}

std::string Translate(const std::string& key, const Hexling::Core::Localization::ILocalizer::Replacements& replacements = {}) {
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    return localizer ? localizer->Translate(key, replacements) : key;
}

// The names are parts of text keys: "rare" leads to the key "rare_rarity". An unlisted value falls
// back to "common".
const char* RarityName(Zeph::Rarity rarity) {
    switch (rarity) {
    case Zeph::Rarity::uncommon: return "uncommon";
    case Zeph::Rarity::rare: return "rare";
    case Zeph::Rarity::epic: return "epic";
    case Zeph::Rarity::legendary: return "legendary";
    default: return "common";
    }
}

int IntOf(const Hexling::Core::VuReward& reward) {
    const double quantity = reward.Quantity();
    // Drops the fraction, so 2.9 gives 2. Infinity and NaN have no int value and their conversion
    // would be undefined, hence the zero.
    return std::isfinite(quantity) ? static_cast<int>(quantity) : 0;
}
} // namespace

Hexling::Core::Seam<IShopPresenter>& ShopPurchasePipeline::presenter() {
    static Hexling::Core::Seam<IShopPresenter> seam;
    return seam;
}

// The analytic context of an active offer takes precedence, so the purchase is credited to that
// offer. Without an offer, or with an empty context, the popup's name is used.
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

// Builds a bundle of several purchases in one item. With a scaler of 3, a cost of 100 becomes 300,
// a reward of 50 coins becomes 150, and one "Card" reward becomes three entries.
std::shared_ptr<VuPurchaseItem> ShopPurchasePipeline::AdjustedItem(const VuPurchaseItem& item, double scaler) {
    auto adjusted = std::make_shared<VuPurchaseItem>(item);
    // The copied item still shares its reward list and cost with the source, so both get new
    // objects; changing them in place would alter the catalogue's item.
    adjusted->Rewards = std::make_shared<VuPurchaseItem::RewardList>();
    adjusted->UnmodifiedCost = std::make_shared<Hexling::Core::Store::Cost>((item.UnmodifiedCost ? *item.UnmodifiedCost : Hexling::Core::Store::Cost()) * scaler);
    for (const auto& reward : item.Rewards ? *item.Rewards : VuPurchaseItem::RewardList{}) {
        if (reward.Category == "Card") {
            // Cards are repeated rather than multiplied, so each copy stays a reward of its own.
            for (int i = 0; i < static_cast<int>(std::trunc(scaler)); ++i) adjusted->Rewards->push_back(reward.Clone());
        } else {
            auto scaled = reward.Clone();
            scaled.SetQuantity(reward.Quantity() * scaler);
            adjusted->Rewards->push_back(scaled);
        }
    }
    return adjusted;
}

namespace {
// The paragon of the item's first paragon-skin reward whose paragon exists, shown with that skin.
std::shared_ptr<Zeph::ParagonView> SkinToConfirm(const VuPurchaseItem& item) {
    auto catalogue = Zeph::CharacterManager::Get();
    if (!catalogue || !item.Rewards) return nullptr;
    for (const auto& reward : *item.Rewards) {
        if (reward.Category != "ParagonSkin") continue;
        // For this category the quantity holds the skin's number, not a count. It is limited to 0
        // to 1000 before the conversion to int, and a non-finite value gives 0.
        const double skin = reward.Quantity();
        if (auto paragon = catalogue->GetParagonData(reward.Item))
            return std::make_shared<Zeph::ParagonView>(paragon, std::isfinite(skin) ? static_cast<int>(std::clamp(skin, 0.0, 1000.0)) : 0);
    }
    return nullptr;
}
} // namespace

void ShopPurchasePipeline::PerformStandardPurchasePipeline(IShop& shop, const std::shared_ptr<ShopItemData>& entry, Callback callback, bool confirmed,
                                                           double scaler) {
    // A fresh purchase earns a new reroll; Reroll takes it away again.
    canReroll = true;
    auto item = entry ? entry->purchaseItem() : nullptr;
    auto manager = PurchaseManager::Get();
    if (!item || !manager) return;
    auto* view = presenter().get();
    // Tested before the confirmation, so the player is not asked to confirm a pack that has
    // nothing to give.
    if (IsAnyGachaponPackEmpty(*item)) {
        if (view) view->ShowMessage("pack_out_of_cards_title", "pack_out_of_cards_desc");
        return;
    }
    const bool wantsConfirmation = entry->confirmDescriptionLocalizationKey && !entry->confirmDescriptionLocalizationKey->empty();
    // Without a presenter nobody could confirm, so the purchase goes ahead. When the popup is
    // shown this call buys nothing; buying takes another call with `confirmed` set.
    if (!confirmed && wantsConfirmation && view) {
        // The first matching rule picks the popup: several at once, a paragon skin, a card preview, plain.
        ShopConfirmationArguments arguments;
        std::string prototype = "ui_confirm_purchase_popup";
        if (HasTag(item.get(), "Multi")) {
            prototype = "ui_multi_confirm_purchase_popup";
        } else if (auto skin = SkinToConfirm(*item)) {
            prototype = "ui_paragon_skin_purchase_popup";
            arguments.paragonView = std::move(skin);
        } else if (entry->useRolodex) {
            prototype = "ui_cards_preview_popup";
        }
        view->ShowConfirmation(prototype, shop, entry, arguments);
        return;
    }
    // Goes up before the request is sent, as the answer may come at once. The result handler takes
    // it down for success and failure alike.
    if (IsRealMoney(*item) && view) view->ShowWait(true);
    // Drops the cards of an earlier pull, so that the reveal cannot show them as part of this
    // purchase.
    if (HasTag(item.get(), "CardFan")) Zeph::RewardManager::ClearLast();
    std::shared_ptr<VuPurchaseItem> bought = item;
    double costScalar = scaler;
    // The scaler counts only for items tagged "AdjustCostToMax". Above 1 it is built into the
    // item, and the cost scalar must be 1 or the price would be multiplied twice: 3 times 100 is
    // already 300. At 1 or below the plain item is bought with the scaler as cost scalar. Untagged
    // items ignore it.
    if (HasTag(item.get(), "AdjustCostToMax") && scaler > 1) {
        bought = AdjustedItem(*item, scaler);
        costScalar = 1;
    } else if (!HasTag(item.get(), "AdjustCostToMax")) {
        costScalar = 1;
    }
    VuPurchaseInit request(bought, costScalar, shop.analyticPurchaseContext(), GetReasonForPurchase(entry), entry);
    manager->PurchaseItem(request, OnPurchaseResult(shop, entry, std::move(callback)));
}

ShopPurchasePipeline::Callback ShopPurchasePipeline::OnPurchaseResult(IShop& shop, std::shared_ptr<ShopItemData> entry, Callback callback) {
    // The shop is held by reference, so it must live until the answer arrives and for as long as
    // the reveal's buttons can be pressed. The entry and the callback are held by value.
    return [&shop, entry, callback](const VuPurchaseInit& request, const VuPurchaseResult& result) {
        if (auto* view = presenter().get()) view->ShowWait(false);
        if (result.isSuccessful()) {
            // A box that could not fill the pull: the player hears it (and that the rest of the price went back).
            if (auto manager = PurchaseManager::Get(); manager && manager->lastGrantFellShort())
                if (auto* view = presenter().get())
                    view->ShowMessage("pack_short_title", manager->lastShortfallRefunded() ? "pack_short_refunded_desc" : "pack_short_desc");
            TrackFusedGachaponPulls(request, result);
            bool offerWasActive = false;
            // Asked before the reveal and handed on to it, because an active offer rules out the
            // rebuy button.
            if (auto offers = Hexling::Unity::Store::VuOfferManager::GetAsIs(); offers && request.shopItem)
                offerWasActive = offers->GetActiveOfferForShopItem(*request.shopItem) != nullptr;
            if (HasTag(request.purchaseItem.get(), "CountsAsFinitePull")) RemoveFiniteGachaponPulls(request, result);
            if (HasTag(request.purchaseItem.get(), "CardFan")) RevealCards(shop, entry, request, offerWasActive, callback);
            // Must follow RevealCards, which copies the last pull's cards out of the
            // RewardManager.
            Zeph::RewardManager::ClearLast();
        } else {
            ProcessPurchaseFailure(request.purchaseItem.get(), result);
        }
        // Runs last and on failure too, so the caller has to look at the result code.
        if (callback) callback(request, result);
    };
}

void ShopPurchasePipeline::RevealCards(IShop& shop, const std::shared_ptr<ShopItemData>& entry, const VuPurchaseInit& request, bool offerWasActive,
                                       const Callback& callback) {
    auto* view = presenter().get();
    const auto item = request.purchaseItem;
    if (!view || !item) return;
    ShopCardReveal reveal;
    // The purchase manager granted the rewards before answering, so the last pull is this purchase's.
    if (auto rewards = Zeph::RewardManager::instance(); rewards && rewards->lastGachaponCardInstances) reveal.cards = *rewards->lastGachaponCardInstances;
    const auto rarity = Zeph::CharacterManager::GetHighestRarityFromList(reveal.cards);
    // A pull whose best card is common gets no header. A rare one fills "gacha_header" with the
    // text of "rare_rarity".
    if (static_cast<int>(rarity) >= static_cast<int>(Zeph::Rarity::uncommon))
        reveal.header = Translate("gacha_header", {{"rarity", Translate(std::string(RarityName(rarity)) + "_rarity")}});
    if (reveal.cards.size() == 1) reveal.delayedHeader = reveal.header;
    reveal.rewards = RewardsOf(*item);
    // A separate copy, because the reveal is moved into the view below while the card count and
    // the reroll still need the list.
    const auto pulled = reveal.cards;
    const double costScalar = request.costScalar;
    // Runs when the animation ends, so presenter and manager are fetched again rather than
    // captured, and the wallet is checked as it stands by then.
    reveal.onRewardDropAnimationFinished = [&shop, entry, request, pulled, offerWasActive, callback, costScalar] {
        auto* popup = presenter().get();
        auto manager = PurchaseManager::Get();
        const auto bought = request.purchaseItem;
        if (!popup || !manager || !bought) return;
        const auto* cost = bought->UnmodifiedCost.get();
        const auto scaled = cost ? *cost * costScalar : Hexling::Core::Store::Cost();
        const bool affordable = cost && manager->HasEnoughCurrency(&scaled);
        // Rebuying is offered only for an affordable price in virtual currency, and not for an
        // item that is tagged against it, was under an offer or has sold out.
        if (affordable && cost->kind() == Hexling::Core::Store::Cost::Kind::VirtualCurrency && !HasTag(bought.get(), "DontBuyAgain") && !offerWasActive &&
            !IsItemSoldOut(bought.get())) {
            popup->SetupRebuyButton(bought, 1, [&shop, entry, request, callback] {
                auto again = PurchaseManager::Get();
                if (!again) return;
                canReroll = true;
                // The item in the request already contains any scaling, so a threefold purchase
                // repeats as threefold with a cost scalar of 1. The call goes straight to the
                // manager without a new confirmation, which is why canReroll is set here as well.
                again->PurchaseItem(VuPurchaseInit(request.purchaseItem, 1, shop.analyticPurchaseContext(), GetReasonForPurchase(entry), request.shopItem),
                                    OnPurchaseResult(shop, entry, callback));
            });
        }
        // After a reroll the flag is false, so the second reveal does not offer another one.
        if (canReroll && HasTag(bought.get(), "Rerollable") && Zeph::AdEntry::canWatchAds()) {
            popup->SetupRerollButton("Reroll_heroic", [&shop, request, pulled, callback] { Reroll(shop, request, pulled, callback); });
        }
    };
    view->RevealCards(std::move(reveal));
    // The number in the event name is the count of cards revealed, not the scaler: item "pack"
    // with three cards sends "adjusted_item_bought:pack:x3". A single card sends nothing.
    if (HasTag(item.get(), "AdjustCostToMax") && pulled.size() >= 2)
        Hexling::Core::VuEvents::DispatchEvent("adjusted_item_bought:" + item->ID.value_or("") + ":x" + std::to_string(pulled.size()));
}

bool ShopPurchasePipeline::IsAnyGachaponPackEmpty(const VuPurchaseItem& item) {
    auto system = VuGachaponSystem::GetAsIs();
    if (!system) return false;
    for (const auto& reward : RewardsOf(item)) {
        if (reward.Category != "GachaponPull") continue;
        const auto pool = PoolOf(*system, reward);
        if (!pool) continue;
        const auto rules = Zeph::RewardManager::ConstructGachaponRules(pool, true);
        // One pack without a possible result is enough to stop the whole item, even if its other
        // packs could still give something. Rewards with an unknown pool are passed over.
        if (system->PredictGachaponOptions(pool, reward.Quantity(), rules).empty()) return true;
    }
    return false;
}

bool ShopPurchasePipeline::IsItemSoldOut(const ShopItemData& entry) {
    const auto item = entry.purchaseItem();
    // A missing purchase item counts as sold out through the pointer overload. An entry that is
    // not consumable is sold out after its first purchase.
    if (IsItemSoldOut(item.get()) || (!entry.isConsumable && IsItemOwned(item.get()))) return true;
    if (entry.maxPurchaseAmount.HasValue()) {
        auto manager = Hexling::Unity::Store::VuPurchaseManager::GetAsIs();
        auto context = manager && item ? manager->GetPurchaseItemContext(item.get()) : nullptr;
        // No context means no purchases yet. With a maximum of 3, the entry is sold out once the
        // third purchase is recorded.
        if ((context ? context->timesPurchased : 0) >= entry.maxPurchaseAmount.Value()) return true;
    }
    const auto raw = entry.rawPurchaseItem();
    return raw && ShopItemData::IsCustomPurchaseItemSoldOut(*raw);
}

bool ShopPurchasePipeline::IsItemSoldOut(const Hexling::Core::Store::IShopItem* shopItem) {
    const auto* entry = dynamic_cast<const ShopItemData*>(shopItem);
    // The cast gives null for a null pointer and for another kind of shop item; both count as sold
    // out.
    return entry ? IsItemSoldOut(*entry) : true;
}

bool ShopPurchasePipeline::IsItemSoldOut(const VuPurchaseItem* purchaseItem) {
    if (!purchaseItem) return true;
    auto profile = Zeph::PlayerInfo::GetAsIs();
    auto system = VuGachaponSystem::GetAsIs();
    // The first reward that can no longer be given makes the whole item sold out. Without a
    // profile, the paragon and deck slot checks are passed over.
    for (const auto& reward : RewardsOf(*purchaseItem)) {
        if (reward.Category == "GachaponPull") {
            const auto pool = system ? PoolOf(*system, reward) : nullptr;
            // Only a finite pool can sell out. Any other pool is skipped here even if its
            // prediction is empty; IsAnyGachaponPackEmpty deals with that at purchase time.
            if (pool && Zeph::GachaponExtensions::IsFinite(*pool) &&
                system->PredictGachaponOptions(pool, reward.Quantity(), Zeph::RewardManager::ConstructGachaponRules(pool, false)).empty())
                return true;
        } else if (reward.Category == "ParagonShard") {
            auto catalogue = Zeph::CharacterManager::Get();
            const auto paragon = catalogue ? catalogue->GetParagonData(reward.Item) : nullptr;
            // The size of the health table serves as the top level: with 5 entries, shards are
            // sold out from level 5 on.
            if (profile && paragon && profile->GetParagonLevel(reward.Item) >= static_cast<int>(paragon->health.size())) return true;
        } else if (reward.Category == "ParagonSkin") {
            if (profile && profile->IsParagonSkinOwned(reward.Item, IntOf(reward))) return true;
        } else if (reward.Category == "DeckSlot") {
            auto tuning = Pemble::Core::VuStaticVariables::instance();
            std::int32_t maxSlots = 0;
            // The slots of this reward must fit in full. With a maximum of 5 and 4 already bought,
            // one more slot is allowed, but a reward of 2 would make 6 and is sold out.
            if (profile && tuning && tuning->TryGetInt("maxPurchaseableSlots", maxSlots, 0) && profile->purchasedDeckSlots + IntOf(reward) > maxSlots)
                return true;
        }
    }
    return false;
}

void ShopPurchasePipeline::TrackFusedGachaponPulls(const VuPurchaseInit& request, const VuPurchaseResult& result) {
    if (!result.isSuccessful() || !request.purchaseItem || !request.purchaseItem->UnmodifiedCost) return;
    for (const auto& [currency, amount] : request.purchaseItem->UnmodifiedCost->currencies()) {
        if (currency.find("fragment_") == std::string::npos) continue;
        if (auto stats = Pemble::Core::VuStatManager::instance()) stats->IncrementStat("GachaponPoolsFused", 1);
        // Leaves after the first fragment currency, so a purchase paid with several kinds of
        // fragments still counts as one.
        return;
    }
}

// Cards sold directly must also leave the finite pools that contain them, or they could be pulled
// again later. For each card reward, one matching entry is pulled from each finite pool; the
// pulled result is only counted for the log, as the purchase has already granted the card.
void ShopPurchasePipeline::RemoveFiniteGachaponPulls(const VuPurchaseInit& request, const VuPurchaseResult& result) {
    auto system = VuGachaponSystem::GetAsIs();
    if (!result.isSuccessful() || !system || !request.purchaseItem) return;
    std::vector<Hexling::Core::VuReward> cards;
    for (const auto& reward : RewardsOf(*request.purchaseItem))
        if (reward.Category == "Card") cards.push_back(reward);
    if (cards.empty()) return;
    const auto finite = std::make_shared<Pemble::Unity::Gachapon::VuGachaRuleFinitePool>();
    for (const auto& pool : system->GetAllGachaponPools()) {
        if (!Zeph::GachaponExtensions::IsFinite(*pool)) continue;
        for (const auto& card : cards) {
            // The match rule limits the pull to this very card, and the finite rule goes with it.
            // Two rewards of the same card cause two pulls per pool.
            const VuGachaponSystem::Rules rules{std::make_shared<Zeph::GachaRuleMustMatchReward>(card), finite};
            const auto pulled = system->PullGachapon(pool, 1, rules);
            if (pulled && !pulled->empty())
                Hexling::Core::VuLogger::LogFormat("Gachapon", "[Shop|Gachapon] Removed {0} entries from the gachapon pool \"{1}\"", static_cast<int>(pulled->size()), pool->id);
        }
    }
}

void ShopPurchasePipeline::ProcessPurchaseFailure(const VuPurchaseItem* purchaseItem, const VuPurchaseResult& result) {
    auto* view = presenter().get();
    if (!view) return;
    if (result.resultCode == Hexling::Core::Store::PurchaseResultConstants::RESULT_NOT_ENOUGH_CURRENCY && purchaseItem && purchaseItem->UnmodifiedCost) {
        std::string missing;
        auto profile = Zeph::PlayerInfo::GetAsIs();
        for (const auto& [currency, amount] : purchaseItem->UnmodifiedCost->currencies())
            if (profile && profile->SecureWallet && amount > profile->SecureWallet->Get(Hexling::Core::HashedString(currency))) missing = currency;
        // Only these two currencies lead to the offer to buy more. Any other shortage goes on to
        // the failure text below.
        if (missing == "Soft" || missing == "Hard") {
            view->OfferUserToBuyMoreCurrency(missing);
            return;
        }
    }
    char key[64];
    // The code is padded to four digits: 7 gives "purchase_failed_code_0007".
    std::snprintf(key, sizeof key, "purchase_failed_code_%04d", static_cast<int>(result.resultCode));
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    // The specific key is used when it has a text. Without a localizer that cannot be tested, so
    // the key is passed on unchecked.
    view->ShowFailure(!localizer || localizer->HasKey(key) ? std::string(key) : std::string("purchase_failed_unknown_code"));
}

// Trades the pulled cards for a new pull of the same item. True means that the request was sent,
// not that it succeeded; the outcome reaches the callback.
bool ShopPurchasePipeline::Reroll(IShop& shop, const VuPurchaseInit& request, const std::vector<std::shared_ptr<Zeph::CardInstance>>& pulledCards,
                                  Callback callback) {
    auto manager = PurchaseManager::Get();
    auto profile = Zeph::PlayerInfo::GetAsIs();
    if (!canReroll || !manager || !profile || !HasTag(request.purchaseItem.get(), "Rerollable")) return false;
    for (const auto& card : pulledCards) profile->RemoveCard(card);
    // Must come before the purchase, whose reveal reads the flag to decide on the reroll button.
    // Going to the manager directly also matters, as the standard pipeline would set the flag
    // again.
    canReroll = false;
    auto entry = std::dynamic_pointer_cast<ShopItemData>(request.shopItem);
    // The cost scalar of 0 makes the repeat free of charge.
    VuPurchaseInit again(request.purchaseItem, 0, shop.analyticPurchaseContext(), GetReasonForPurchase(entry), request.shopItem);
    manager->PurchaseItem(again, OnPurchaseResult(shop, entry, std::move(callback)));
    return true;
}
