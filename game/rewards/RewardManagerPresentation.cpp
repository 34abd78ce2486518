// Reward reveal requests, the held-back wallet display and the display order of rewards.
#include <algorithm>
#include <cmath>

#include "core/base/VuLogger.h"
#include "core/json/JsonCodec.h"
#include "core/text/VuTextTools.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/RewardSeams.h"
#include "rewards/gachapon/GachaponMetaData.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

using Hexling::Core::VuLogger;
using Pemble::Unity::UI::VuUIHandlePtr;

namespace {

// An Item that names no wallet currency gives no value; the callers decide what that means.
// GetCurrenciesInRewards skips such a reward, while GetRewardPriority ranks it as Soft.
std::optional<CurrencyType> CurrencyNamed(const std::string& name) {
    const auto value = Hexling::Core::Json::EnumFromName<CurrencyType>(name);
    return value;
}

// Has to agree with the maximum that the energy refill grant adds, since the amount held back from
// the wallet display is taken from here.
double EnergyMaximum(bool pvp) {
    if (const auto* energy = RewardSeams::energy().get()) return pvp ? energy->maxPVPEnergy() : energy->maxEnergy();
    auto profile = PlayerInfo::Get();
    if (!profile || !profile->SecureWallet) return 0.0;
    return profile->SecureWallet->Get(pvp ? CurrencyType::MaxPVPEnergy : CurrencyType::MaxEnergy);
}

// Returns the zero-based position of the first match, or -1 when the value is missing.
// GetRewardPriority uses the -1 as it stands, so it shifts the rank rather than signalling an
// error.
template <class T>
int PositionOf(const std::vector<T>& table, const T& value) {
    const auto found = std::find(table.begin(), table.end(), value);
    return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

}  // namespace

// The order is the display order, first entry first. GetRewardPriority multiplies the position by
// 100, so moving an entry re-ranks the ones around it.
const std::vector<std::string>& RewardManager::rewardCategoryPriority() {
    static const std::vector<std::string> table{"Paragon", "DeckSlot", "Card", "ParagonShard", "ParagonProficiencyExp",
                                                "GachaponPull", "InventoryItem", "OfflinePVPRefill", "EnergyRefill", "Currency"};
    return table;
}

// Orders rewards inside the Currency category. The position is added to a multiple of 100, so the
// table has to stay well below 100 entries or currencies would run into the next category's range.
const std::vector<CurrencyType>& RewardManager::rewardCurrencyPriority() {
    static const std::vector<CurrencyType> table{CurrencyType::DeckSizeMaximum, CurrencyType::MaxEnergy, CurrencyType::Ad,
                                                 CurrencyType::Upgrade, CurrencyType::Hard, CurrencyType::Soft,
                                                 CurrencyType::Energy};
    return table;
}

// Categories in which two rewards for the same Item may be joined into one. Cards are absent:
// their quantity is an upgrade level, and adding two levels would not describe two cards.
const std::vector<std::string>& RewardManager::mergableRewardCategories() {
    static const std::vector<std::string> table{"Currency", "ParagonShard", "InventoryItem", "GachaponFragment"};
    return table;
}

// Copies the rewards into the reveal and swaps gachapon pulls for what they produced, then chooses
// the box and its texts. The rewards have to be awarded beforehand, because the contents of a pull
// come from lastGachaponPull. A null list is logged, yet the box data is still filled in and
// returned with no rewards.
GachaResultPopupAnimationData RewardManager::ConstructGachaponRewardAnimation(const Rewards* rewards, bool requiresClick,
                                                                             bool showBox, std::optional<std::string> headerLabel,
                                                                             Engine::Ref<Engine::SceneObject> headerObject,
                                                                             std::optional<std::string> delayHeaderLabel,
                                                                             bool isPVPBox) {
    GachaResultPopupAnimationData data;
    auto manager = instance();
    if (!rewards) {
        VuLogger::LogError(LOG_CATEGORY, "ConstructGachaponRewardAnimation called with no or null reward list");
    } else {
        bool hadPull = false;
        for (const VuReward& reward : *rewards) {
            if (reward.Category == CATEGORY_GACHAPON_PULL) {
                hadPull = true;
                continue;
            }
            data.rewards.push_back(reward);
        }
        // The contents are appended once, after the other rewards, however many pull rewards the
        // list holds; they are those of the most recent pull. If no pull is stored, the pull
        // reward drops out of the reveal.
        if (hadPull && manager && manager->lastGachaponPull) {
            data.rewards.insert(data.rewards.end(), manager->lastGachaponPull->begin(), manager->lastGachaponPull->end());
        }
    }
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    auto tuningText = [&tuning](const char* key) {
        return tuning ? tuning->GetString(key).value_or(std::string()) : std::string();
    };
    // The pool's box keys, each falling back to the default box's value when the pool lacks it
    // (an empty name would select the PvP box instead).
    const nlohmann::json* metadata = manager && manager->lastUsedGachaponPool ? &manager->lastUsedGachaponPool->metadata : nullptr;
    // Each key is decided on its own, so a pool may name its own box prefab and still use the
    // default animation.
    auto boxText = [&](const char* poolKey, const char* defaultKey) {
        if (metadata) {
            if (auto text = GachaponExtensions::GetText(*metadata, poolKey)) return *text;
        }
        return tuningText(defaultKey);
    };
    data.boxPrefabName = boxText(GachaponMetaDataConstants::POOL_EFFECT_PREFAB, "defaultBoxPrefabName");
    data.boxAssetBundleID = boxText(GachaponMetaDataConstants::POOL_BUNDLE_ID, "defaultBoxBundleID");
    data.animName = boxText(GachaponMetaDataConstants::POOL_ANIMATION, "defaultBoxAnimName");
    const float defaultScale = tuning ? tuning->GetFloat("defaultBoxRewardScale") : 1.0f;
    const auto poolScale = metadata ? GachaponExtensions::GetNumber(*metadata, GachaponMetaDataConstants::POOL_REWARD_SCALE) : std::nullopt;
    // The pool's scale comes first, then the tuning value. If there is no tuning, or its value is
    // not finite, the scale is 1.
    data.rewardScale = poolScale ? static_cast<float>(*poolScale) : (std::isfinite(defaultScale) ? defaultScale : 1.0f);
    // Comes after the lookups so that it overrides both the pool's box and the default one. The
    // reward scale chosen above is kept.
    if (isPVPBox) {
        data.boxPrefabName.clear();
        data.boxAssetBundleID.clear();
        data.animName.clear();
    }
    data.headerLabel = std::move(headerLabel);
    data.delayedHeaderLabel = std::move(delayHeaderLabel);
    data.headerObject = headerObject;
    data.waitForTap = requiresClick;
    data.skipBoxOpen = !showBox;
    return data;
}

// Assembles the request without showing it; the caller passes it to EnqueueRewardsPopup or spawns
// it. Asking for the wallet delay takes effect at once, during this call, and the request carries
// the hold until it is released.
RewardPresentationRequest RewardManager::ConstructDelayedRewardsPopup(int priority, const Rewards* rewards, bool requiresClick,
                                                                     bool showBox, std::optional<std::string> headerLabel,
                                                                     std::optional<std::string> delayHeaderLabel,
                                                                     Engine::Ref<Engine::SceneObject> headerObject,
                                                                     Hexling::Core::EventParam questInstance, int subquestIndex,
                                                                     bool isPvpBox, bool delayWalletUIUntilDone) {
    RewardPresentationRequest request;
    request.priority = priority;
    request.animationData.push_back(ConstructGachaponRewardAnimation(rewards, requiresClick, showBox, std::move(headerLabel),
                                                                     headerObject, std::move(delayHeaderLabel), isPvpBox));
    request.questInstance = std::move(questInstance);
    request.subquestIndex = subquestIndex;
    if (delayWalletUIUntilDone && rewards) request.heldBack = DelayAddingCurrenciesFromRewardsToWalletUI(*rewards);
    return request;
}

VuUIHandlePtr RewardManager::PresentRewards(const Rewards* rewards, bool requiresClick, bool showBox,
                                            std::optional<std::string> headerLabel, Engine::Ref<Engine::SceneObject> headerObject,
                                            std::optional<std::string> delayHeaderLabel, bool delayWalletUIUntilDone) {
    // Shows the reveal straight away instead of queueing it, with priority 0, no quest, a subquest
    // index of -1 and the regular box. The wallet delay is passed as false and applied on the next
    // line, so the amounts are held back once and not twice.
    RewardPresentationRequest request = ConstructDelayedRewardsPopup(0, rewards, requiresClick, showBox, std::move(headerLabel),
                                                                     std::move(delayHeaderLabel), headerObject, {}, -1, false, false);
    if (delayWalletUIUntilDone && rewards) request.heldBack = DelayAddingCurrenciesFromRewardsToWalletUI(*rewards);
    return request.Spawn();
}

// Takes the request by value and moves it into the queue, so the queue becomes its owner and the
// caller should not use its own copy of the hold afterwards.
void RewardManager::EnqueueRewardsPopup(RewardPresentationRequest request) {
    if (auto* queue = RewardSeams::popupQueue().get()) {
        queue->Enqueue(std::move(request));
        return;
    }
    VuLogger::LogWarning(LOG_CATEGORY, "[RewardManager] No popup queue; the reward reveal is dropped");
    // The reveal that would have ended the hold will not be shown, so the hold is released here;
    // otherwise the wallet display would go on leaving out amounts the player already has.
    if (request.heldBack) request.heldBack->Release();
}

// Forgets the last pull so that a later reveal cannot show it again. The card list is emptied
// rather than set to null, because AwardCard records cards only while that list exists.
void RewardManager::ClearLast() {
    auto manager = instance();
    if (!manager) return;
    manager->lastUsedGachaponPool = nullptr;
    if (manager->lastGachaponCardInstances) manager->lastGachaponCardInstances->clear();
    // The list is cleared in place, so anyone else sharing this pointer sees it become empty.
    // Reveals built earlier keep their rewards, since they hold copies.
    if (manager->lastGachaponPull && !manager->lastGachaponPull->empty()) manager->lastGachaponPull->clear();
}

// The hold changes what the wallet display shows, not what the player owns. Keep the returned
// pointer: it is the handle through which the amounts are released.
std::shared_ptr<HeldBackWalletAmounts> RewardManager::DelayAddingCurrenciesFromRewardsToWalletUI(const Rewards& rewards) {
    return HeldBackWalletAmounts::Hold(GetCurrenciesInRewards(rewards));
}

void RewardManager::RemoveDelayedCurrenciesFromRewardsToWalletUI(const Rewards& rewards) {
    auto profile = PlayerInfo::Get();
    if (!profile) return;
    for (const auto& [currency, amount] : GetCurrenciesInRewards(rewards)) {
        // The list gives positive amounts, while this call takes a negative one, hence the sign
        // change: a reward of 50 lowers the delayed amount by 50.
        profile->delayedCurrenciesForWalletWidget.ImposeAddNegativeCurrency(currency, -amount);
    }
}

// Lists what the rewards add to wallet currencies, one pair per reward in their order. Two Soft
// rewards of 50 and 25 give two pairs, not one of 75, so a caller that needs totals has to add
// them up.
std::vector<std::pair<CurrencyType, double>> RewardManager::GetCurrenciesInRewards(const Rewards& rewards) {
    std::vector<std::pair<CurrencyType, double>> currencies;
    for (const VuReward& reward : rewards) {
        if (reward.Category == CATEGORY_CURRENCY) {
            // A currency that is no wallet member (a fragment currency) has no place in the display hold.
            const auto currency = CurrencyNamed(reward.Item);
            const double amount = reward.Quantity();
            // Zero, negative and non-finite amounts are left out, so a bad quantity cannot distort
            // the display.
            if (currency && std::isfinite(amount) && amount > 0) currencies.emplace_back(*currency, amount);
        } else if (reward.Category == CATEGORY_ENERGY_REFILL) {
            // A refill carries no amount of its own here; the full maximum stands for it, the same
            // amount AwardEnergyRefill adds.
            currencies.emplace_back(CurrencyType::Energy, EnergyMaximum(false));
        } else if (reward.Category == CATEGORY_PVP_ENERGY_REFILL) {
            currencies.emplace_back(CurrencyType::PVPEnergy, EnergyMaximum(true));
        }
    }
    return currencies;
}

// A lower number is shown earlier. "Card" is at position 2 and gives 200; Currency is at position
// 9, so Hard gives 900 + 4 = 904 and Soft 905. A category missing from the table gives -100 and
// comes before Paragon at 0. A wallet currency missing from its table gives 899.
int RewardManager::GetRewardPriority(const VuReward& reward) {
    int priority = 100 * PositionOf(rewardCategoryPriority(), reward.Category);
    if (reward.Category == CATEGORY_CURRENCY) {
        const CurrencyType currency = CurrencyNamed(reward.Item).value_or(CurrencyType::Soft);
        priority += PositionOf(rewardCurrencyPriority(), currency);
    }
    return priority;
}

// Returns a sorted copy and leaves the input as it was. Each rank is computed once and stored
// beside its reward, instead of being worked out again in every comparison. The sort is stable, so
// rewards of equal rank, such as two cards, keep their given order.
RewardManager::Rewards RewardManager::SortRewardsByHighestPriority(const Rewards& rewards) {
    std::vector<std::pair<int, VuReward>> keyed;
    keyed.reserve(rewards.size());
    for (const VuReward& reward : rewards) keyed.emplace_back(GetRewardPriority(reward), reward);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Rewards sorted;
    sorted.reserve(keyed.size());
    for (auto& [key, reward] : keyed) sorted.push_back(std::move(reward));
    return sorted;
}

// Two rewards may merge when category and Item are equal, the category is in the mergeable table
// and both quantities are numbers. The NaN test matters because adding NaN would turn the whole
// merged amount into NaN.
bool RewardManager::CanMergeStandardFunctor(const VuReward& lhs, const VuReward& rhs) {
    const auto& mergable = mergableRewardCategories();
    return lhs.Category == rhs.Category && lhs.Item == rhs.Item &&
           std::find(mergable.begin(), mergable.end(), lhs.Category) != mergable.end() && !std::isnan(lhs.Quantity()) &&
           !std::isnan(rhs.Quantity());
}

// Testing one side is enough, since the standard check requires both categories to be equal.
bool RewardManager::MergeOnlyCurrenciesFunctor(const VuReward& lhs, const VuReward& rhs) {
    return lhs.Category == CATEGORY_CURRENCY && CanMergeStandardFunctor(lhs, rhs);
}

// The categories that count as important come from tuning. If the tuning or its list is missing,
// or the rewards are empty, the answer is false.
bool RewardManager::ContainsImportantRewards(const Rewards& rewards) {
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    const auto important = tuning ? tuning->GetStringList("importantSubQuestRewardCategories") : std::nullopt;
    if (!important) return false;
    return std::any_of(rewards.begin(), rewards.end(), [&important](const VuReward& reward) {
        return std::find(important->begin(), important->end(), reward.Category) != important->end();
    });
}

}  // namespace Zeph
