/*
 * Adds gachapon fragments to the player's profile and works out what a box costs in fragments.
 * Award changes the balance that GetAmountOwned reads. GetAmountNeeded has no price table of its
 * own: it has GeneratePurchaseItem fill in the shop's template for the pool and reads the fragment
 * price from the result. Tuning names the template and the shop supplies it, so without either
 * there is no price.
 */
#include "rewards/handlers/GachaponFragmentRewardHandler.h"

#include <cmath>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardSeams.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::Store::Cost;
using Hexling::Core::Store::VuPurchaseItem;

namespace {

// An empty search text would match at every position and the loop would never end, hence the early
// return.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Continues behind the inserted text, so a replacement that itself contains the search
        // text is not replaced again.
        at += to.size();
    }
    return text;
}

}  // namespace

void GachaponFragmentRewardHandler::Award(const Hexling::Core::VuReward& reward) {
    const double quantity = reward.Quantity();
    // Fractions are cut off: 2.9 grants 2, while 0.9 becomes 0 and is refused below. NaN and
    // infinity have no int value and count as 0.
    const int amount = std::isfinite(quantity) ? static_cast<int>(std::trunc(quantity)) : 0;
    if (amount < 1) {
        Hexling::Core::VuLogger::LogErrorFormat("Store", "[RewardManager] Cannot give negative/zero fragments ({0} of \"{1}\")",
                                                reward.Value, reward.Item);
        return;
    }
    auto profile = PlayerInfo::Get();
    if (!profile) return;
    profile->SetAmountFragmentsForGachapon(reward.Item, profile->GetAmountFragmentsForGachapon(reward.Item) + amount);
    // Sent after the new balance is set, so a listener that reads the profile finds these
    // fragments counted.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_FRAGMENT_ADDED, PARAM_REWARD, reward);
}

std::optional<int> GachaponFragmentRewardHandler::GetAmountOwned(const Hexling::Core::VuReward& reward) {
    auto profile = PlayerInfo::Get();
    if (!profile) return std::nullopt;
    return static_cast<int>(profile->GetAmountFragmentsForGachapon(reward.Item));
}

std::optional<int> GachaponFragmentRewardHandler::GetAmountNeeded(const Hexling::Core::VuReward& reward) {
    const auto item = GeneratePurchaseItem(reward.Item);
    if (!item || !item->UnmodifiedCost) return std::nullopt;
    const auto currencies = item->UnmodifiedCost->currencies();
    // The price is found only if the template's currency name turns into exactly this key once the
    // pool ID is filled in. For pool "boxA" the key is "fragment_boxA".
    const auto found = currencies.find("fragment_" + reward.Item);
    if (found == currencies.end()) return std::nullopt;
    return static_cast<int>(found->second);
}

std::shared_ptr<VuPurchaseItem> GachaponFragmentRewardHandler::GeneratePurchaseItem(const std::string& gachaponPoolID) {
    auto* shop = RewardSeams::shop().get();
    auto tuning = Pemble::Core::VuStaticVariables::instance();
    if (!shop || !tuning) return nullptr;
    const auto templateID = tuning->GetString("fragmentToBoxPurchaseItem");
    if (!templateID) return nullptr;
    const auto templateItem = shop->GetPurchaseItem(*templateID);
    if (!templateItem) return nullptr;
    // Copying the item keeps the pool's ID out of the shop's template. Cost and rewards hang on
    // pointers, so they are rebuilt below instead of being edited through the copy.
    auto item = std::make_shared<VuPurchaseItem>(*templateItem);
    if (item->ID) item->ID = ReplaceAll(*item->ID, POOL_PLACEHOLDER, gachaponPoolID);
    auto cost = std::make_shared<Cost>();
    if (templateItem->UnmodifiedCost) {
        for (const auto& [currency, amount] : templateItem->UnmodifiedCost->currencies()) {
            Cost::Currencies one{{ReplaceAll(currency, POOL_PLACEHOLDER, gachaponPoolID), amount}};
            cost->SetCurrencies(one);
        }
    }
    // A template without a cost yields an item with an empty cost, not a null one.
    item->UnmodifiedCost = cost;
    auto rewards = std::make_shared<VuPurchaseItem::RewardList>();
    for (const auto& templateReward : templateItem->Rewards ? *templateItem->Rewards : VuPurchaseItem::RewardList{}) {
        Hexling::Core::VuReward made = templateReward.Clone();
        made.Item = ReplaceAll(made.Item, POOL_PLACEHOLDER, gachaponPoolID);
        rewards->push_back(std::move(made));
    }
    item->Rewards = std::move(rewards);
    return item;
}

}  // namespace Zeph
