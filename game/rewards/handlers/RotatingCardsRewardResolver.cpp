/*
 * Draws the cards of a rotating shop offer from a gachapon pool and keeps the draw for the rest of
 * the rotation. The reward's Item names both the pool and the shop item set. ResolveReward
 * compares the set's rotation number with the one saved in RotatingCardsInfo, then either returns
 * the saved picks or draws, tags, sorts and stores new ones. The saved record is therefore what
 * keeps the offer the same between calls.
 */
#include "rewards/handlers/RotatingCardsRewardResolver.h"

#include <algorithm>

#include "cards/CardData.h"
#include "cards/CharacterManager.h"
#include "core/math/VuMathTools.h"
#include "core/text/TextSplit.h"
#include "core/text/VuTextTools.h"
#include "persistence/serialization/SaveValueText.h"
#include "rewards/RewardSeams.h"
#include "rewards/handlers/RotatingCardsInfo.h"
#include "rules/gachapon/VuGachaponSystem.h"

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuReward;
using namespace Pemble::Unity::Gachapon;

namespace {

std::shared_ptr<const VuGachaponPool> FindPool(const std::string& poolID) {
    auto system = VuGachaponSystem::Get();
    return system ? system->GetGachaponPool(HashedString(poolID)) : nullptr;
}

// A missing catalogue or an unknown card ranks as Rarity::none.
int CardRarity(const VuReward& reward) {
    auto catalogue = CharacterManager::Get();
    const auto definition = catalogue ? catalogue->GetCardData(reward.Item) : nullptr;
    return definition ? static_cast<int>(definition->rarity) : static_cast<int>(Rarity::none);
}

}  // namespace

// "{poolA:setB}" gives pool "poolA" and shop item set "setB". Only the first colon separates;
// without one the whole text is the pool ID and CanResolveReward refuses the reward.
RotatingCardsRewardResolver::Target RotatingCardsRewardResolver::Parse(const VuReward& reward) {
    std::string item = reward.Item;
    std::erase(item, '{');
    std::erase(item, '}');
    const std::size_t colon = item.find(':');
    if (colon == std::string::npos) return Target{item, std::string(), false};
    return Target{item.substr(0, colon), item.substr(colon + 1), true};
}

VuGachaponPuller::Rules RotatingCardsRewardResolver::ConstructRules(const VuGachaponPool& pool) {
    VuGachaponPuller::Rules rules;
    rules.push_back(std::make_shared<VuGachaRuleNoDuplicates>());
    // Variants named like "Budget_GreaterThanEqual_500" each add a budget rule, here with goal
    // 500. Names with fewer than three parts, another prefix or a goal that is not an integer are
    // passed over.
    for (const auto& [variantName, variantPool] : pool.variants) {
        const auto parts = Hexling::Core::SplitText(variantName.AsString(), "_");
        if (parts.size() < 3 || parts[0] != "Budget") continue;
        const auto goal = Hexling::Core::Serialization::SaveValueText::TryParseInvariantInt(parts[2]);
        if (!goal) continue;
        const auto op = Hexling::Core::VuTextTools::ParseEnum<Hexling::Core::Math::MathOperator>(
            parts[1], Hexling::Core::Math::MathOperator::GreaterThanEqual);
        rules.push_back(std::make_shared<VuGachaRulePoolVariantForBudget>(true, 0, *goal, op, variantName));
    }
    return rules;
}

// Orders cards by ascending rarity after everything else: an epic card, a shard and a common card
// become shard, common, epic. Equal items must compare false both ways, as std::stable_sort needs
// a strict ordering.
bool RotatingCardsRewardResolver::ComesBefore(const VuReward& lhs, const VuReward& rhs) {
    const bool lhsCard = lhs.Category == "Card";
    const bool rhsCard = rhs.Category == "Card";
    if (lhsCard != rhsCard) return rhsCard;   // non-cards first
    if (!lhsCard) return false;               // two non-cards are equivalent
    return CardRarity(lhs) < CardRarity(rhs);
}

bool RotatingCardsRewardResolver::CanResolveReward(const VuReward& reward) {
    if (reward.Category != "RotatingCards") return false;
    const Target target = Parse(reward);
    return target.hasSeparator && FindPool(target.poolID) != nullptr;
}

bool RotatingCardsRewardResolver::IsSoldOut(const VuReward& reward) {
    // Loading stores a fresh record when the profile has no readable one, so even this query can
    // write to the profile.
    const auto info = RotatingCardsInfo::LoadFromProfile(Parse(reward).poolID);
    return info && info->isSoldOut;
}

std::optional<std::vector<VuReward>> RotatingCardsRewardResolver::ResolveReward(const VuReward& reward) {
    const Target target = Parse(reward);
    const auto pool = FindPool(target.poolID);
    auto* shop = RewardSeams::shop().get();
    IRewardShopItemSet* set = shop ? shop->GetShopItemSet(target.shopItemSetID) : nullptr;
    auto system = VuGachaponSystem::Get();
    if (!pool || !set || !system) return std::nullopt;
    auto info = RotatingCardsInfo::LoadFromProfile(target.poolID);
    if (!info) return std::nullopt;

    // The rotation number read next is only the last known one, so a dirty set is brought up to
    // date first.
    if (set->IsDirty()) set->FindVisibleShopItems();
    const int rotation = set->lastKnownRotationNumber();
    // Both conditions matter: once the picks are cleared within a rotation, the code goes on to a
    // new draw and leaves timesRefreshed as it is.
    if (info->lastCycleNumber == rotation && info->lastPickedRewards) return info->lastPickedRewards;
    if (info->lastCycleNumber != rotation) {
        info->timesRefreshed = 0;
        info->lastCycleNumber = rotation;
    }
    info->isSoldOut = false;
    auto drawn = system->PullGachapon(pool, reward.Quantity(), ConstructRules(*pool));
    if (!drawn) {
        RotatingCardsInfo::StoreInProfile(target.poolID, *info);
        return std::nullopt;
    }
    std::vector<VuReward> picked;
    picked.reserve(drawn->size());
    for (const VuReward& one : *drawn) {
        VuReward copy = one.Clone();   // the pool's own records stay untouched
        copy.SetMetaData("rewardFromShopSet", target.shopItemSetID);
        picked.push_back(std::move(copy));
    }
    // The stable sort keeps non-cards, and cards of equal rarity, in the order they were drawn.
    std::stable_sort(picked.begin(), picked.end(), &RotatingCardsRewardResolver::ComesBefore);
    // The sorted list is what gets saved, so later calls in this rotation return the same cards in
    // the same order.
    info->lastPickedRewards = picked;
    RotatingCardsInfo::StoreInProfile(target.poolID, *info);
    return picked;
}

}  // namespace Zeph
