/*
 * Answers what a catalogue entry sells right now and whether a player may see it. The answers are
 * worked out afresh on each call from the purchase manager, offer manager, time tracker and
 * profile; the entry itself caches just its unresolved purchase item and whether that item is
 * custom. The visibility check draws the rest together: it needs a resolvable purchase item first,
 * then weighs offers, variants, time window, earlier purchases and tutorial progress. A manager
 * that does not exist yet generally reads as nothing bought, no offer running or window closed.
 */
#include "shop/catalogue/ShopItemData.h"

#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/settings/VuPlatformConstants.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rules/time/VuContinuousTimeTracker.h"
#include "shop/PurchaseManager.h"
#include "shop/offers/VuOfferManager.h"

using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;
using Hexling::Core::Store::VuPurchaseItem;
using Hexling::Unity::Store::VuOfferManager;
using Hexling::Unity::Store::VuPurchaseManager;

namespace {
// Needs both the switch and a non-production build, so a production build ignores the switch.
bool ShowHiddenItems() { return PurchaseManager::shouldShowHiddenItemsInShop && !Hexling::Core::HexlingConstants::isProductionBuild; }

// Gives 0 when the manager, the item or its context is missing, so callers cannot tell "never
// bought" from "not known yet".
int TimesBought(const std::string& purchaseItemID) {
    auto manager = VuPurchaseManager::GetAsIs();
    if (!manager) return 0;
    auto item = manager->GetPurchaseItem(purchaseItemID);
    auto context = item ? manager->GetPurchaseItemContext(item.get()) : nullptr;
    return context ? context->timesPurchased : 0;
}

bool IsCustom(const VuReward& reward) { return reward.GetMetaData<bool>("isCustom", false); }

std::string Describe(const VuReward& reward) { return "[" + reward.Category + ", " + reward.Item + ", " + reward.Value + "]"; }

Zeph::ICustomRewardResolver* ResolverFor(const VuReward& reward) {
    auto rewards = Zeph::RewardManager::instance();
    return rewards ? rewards->GetCustomRewardResolver(reward) : nullptr;
}

// An unknown window or a missing tracker counts as closed, which hides the entry that names it.
bool InTimeWindow(const std::string& timeWindowID) {
    auto* tracker = Pemble::Unity::VuContinuousTimeTracker::Get();
    auto* group = tracker ? tracker->GetTimeRestrictionGroup(timeWindowID) : nullptr;
    return group && group->IsValid(group->currentTime());
}

bool IsMobilePlatform() {
    const auto platform = Hexling::Core::VuPlatformConstants::GetCurrentPlatform(false);
    return platform && (*platform == Hexling::Core::VuPlatformConstants::IOS || *platform == Hexling::Core::VuPlatformConstants::ANDROID);
}
} // namespace

// A variant "sale" of "gems" gives "gems:sale". GetActiveVariant builds the same form to look
// variants up, so the two must change together.
std::string ShopItemData::key() const {
    if (!variantID || variantID->empty()) return id();
    return id() + ":" + *variantID;
}

std::shared_ptr<VuPurchaseItem> ShopItemData::purchaseItem() const {
    // Only a found item is kept, so a read made before the manager or the item exists is simply
    // tried again on the next call.
    if (!m_purchaseItem)
        if (auto manager = VuPurchaseManager::GetAsIs()) {
            m_purchaseItem = manager->GetPurchaseItem(purchaseItemID);
            if (m_purchaseItem) m_hasCustomRewards = IsPurchaseItemCustom(*m_purchaseItem);
        }
    if (m_purchaseItem && m_hasCustomRewards) return ResolveCustomPurchaseItem(*m_purchaseItem);
    return m_purchaseItem;
}

bool ShopItemData::IsPurchaseItemCustom(const VuPurchaseItem& item) {
    if (!item.Rewards) return false;
    for (const auto& reward : *item.Rewards)
        if (IsCustom(reward)) return true;
    return false;
}

// One custom reward that cannot be resolved drops the whole item: callers get null rather than a
// bundle with a part missing, and IsVisibleInShop then hides the entry.
std::shared_ptr<VuPurchaseItem> ShopItemData::ResolveCustomPurchaseItem(const VuPurchaseItem& item) {
    auto copy = std::make_shared<VuPurchaseItem>(item);   // own tags, cost and cloned rewards
    if (!copy->Rewards) return copy;
    auto& rewards = *copy->Rewards;
    for (std::size_t index = 0; index < rewards.size(); ++index) {
        if (!IsCustom(rewards[index])) continue;
        const VuReward custom = rewards[index];
        auto* resolver = ResolverFor(custom);
        if (!resolver) {
            VuLogger::LogError("Store", "[ShopItemData] Unable to find reward resolver " + Describe(custom));
            return nullptr;
        }
        auto resolved = resolver->ResolveReward(custom);
        if (!resolved) {
            VuLogger::LogWarning("Store", "[ShopItemData] Unable to resolve reward " + Describe(custom));
            return nullptr;
        }
        rewards.erase(rewards.begin() + static_cast<std::ptrdiff_t>(index));
        rewards.insert(rewards.begin() + static_cast<std::ptrdiff_t>(index), resolved->begin(), resolved->end());
        // Go on after what was put in (a resolved reward is not resolved again); with nothing put
        // in, the next reward sits at this index (the unsigned wrap is undone by the loop).
        index = index + resolved->size() - 1;
    }
    return copy;
}

// One sold-out custom reward is enough to make the whole item sold out. A reward without a
// resolver does not count as sold out here, though ResolveCustomPurchaseItem fails on it.
bool ShopItemData::IsCustomPurchaseItemSoldOut(const VuPurchaseItem& item) {
    if (!item.Rewards) return false;
    for (const auto& reward : *item.Rewards) {
        if (!IsCustom(reward)) continue;
        if (auto* resolver = ResolverFor(reward); resolver && resolver->IsSoldOut(reward)) return true;
    }
    return false;
}

// Gives the same answer for a master and for its variants, because a variant first goes to its
// master's list. When several variants have an active offer, the first in that list wins.
std::optional<std::string> ShopItemData::GetActiveVariant() const {
    auto manager = PurchaseManager::Get();
    const ShopItemData* master = this;
    // Keeps the looked-up master alive while the raw pointer to it is in use.
    std::shared_ptr<ShopItemData> held;
    // A variant's master is the entry keyed by the bare id; a consistent catalogue has it.
    if (master->variantID && !master->variantID->empty()) {
        held = manager ? manager->GetShopItemData(master->id()) : nullptr;
        if (!held) return std::nullopt;
        master = held.get();
    }
    auto offers = VuOfferManager::GetAsIs();
    if (!offers || !manager) return std::nullopt;
    for (const auto& name : master->variants) {
        auto variant = manager->GetShopItemData(master->id() + ":" + name);
        if (variant && offers->GetActiveOfferForShopItem(*variant)) return name;
    }
    return std::nullopt;
}

bool ShopItemData::AreAnyExcludedItemsOwned() const {
    for (const auto& id : excludedPurchaseItems)
        if (TimesBought(id) > 0) return true;
    return false;
}

bool ShopItemData::IsSoldOut() const {
    const int bought = TimesBought(purchaseItemID.value_or(""));
    // A set limit decides alone, whatever isConsumable says: with a limit of 3, two purchases
    // leave the item on sale and the third sells it out. Without a limit a consumable never sells
    // out.
    if (maxPurchaseAmount.HasValue()) return bought >= maxPurchaseAmount.Value();
    return !isConsumable && bought > 0;
}

bool ShopItemData::IsVisibleInShop(bool canUseMasterVariantInstead, bool checkOffersForVisibility) const {
    const auto item = purchaseItem();
    if (!item) return false;
    if (ShowHiddenItems()) return true;
    auto offers = VuOfferManager::GetAsIs();
    if (offers && !canUseMasterVariantInstead && checkOffersForVisibility) {
        auto offer = offers->GetActiveOfferForShopItem(*this);
        // An offer that forces visibility skips every check below, even isVisible, but it still
        // cannot bring back an entry whose excluded items the player owns.
        if (offer && VuOfferManager::GetPayloadBool(offer->payload, VuOfferManager::PAYLOAD_KEY_FORCE_SHOP_ITEM_VISIBLE) && !AreAnyExcludedItemsOwned())
            return true;
    }
    if (!isVisible) return false;
    if (!canUseMasterVariantInstead) {
        const auto active = GetActiveVariant();
        const bool isMaster = !variantID || variantID->empty();
        // While an offer runs on "gems:sale", the active variant is "sale": the master "gems" is
        // hidden and only that variant passes. With no such offer the master passes and its
        // variants are hidden.
        if (isMaster ? active.has_value() : active != variantID) return false;
    }
    if (timeWindowID && !timeWindowID->empty() && !InTimeWindow(*timeWindowID)) return false;
    if (!requiredPurchaseItems.empty()) {
        bool any = false;
        // One of the required purchases is enough, whereas one owned excluded item below is enough
        // to hide the entry.
        for (const auto& id : requiredPurchaseItems) any = any || TimesBought(id) > 0;
        if (!any) return false;
    }
    if (AreAnyExcludedItemsOwned()) return false;
    auto profile = Zeph::PlayerInfo::GetAsIs();
    // All required content must be unlocked, and a missing profile fails this test; the excluded
    // content below is skipped without a profile.
    for (const auto& content : requiredTutorialContent)
        if (!profile || !profile->IsContentUnlocked(content, true)) return false;
    for (const auto& content : excludedTutorialContent)
        if (profile && profile->IsContentUnlocked(content, true)) return false;
    // Entries paid for by watching an advert are shown on iOS and Android only; an unknown
    // platform counts as not mobile.
    if (item->UnmodifiedCost && item->UnmodifiedCost->kind() == Hexling::Core::Store::Cost::Kind::Ad && !IsMobilePlatform()) return false;
    return true;
}
