/*
 * Grants rewards to the current player profile and prepares the main-menu popup that announces
 * them. If a request asks for it, building the popup also adds the currency amounts to the
 * profile's held-back totals, and the popup's callback takes the same amounts off again. Granting
 * and holding back are independent: Award does not touch those totals. Each operation fetches the
 * profile anew, so nothing is kept between calls.
 */
#include "campaign/CampaignRewards.h"

#include <cmath>
#include <exception>

#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

using Hexling::Core::VuLogger;

// Returns nothing, so a caller can't tell a grant from a failure: a missing profile and a standard
// exception both end in the log.
void CampaignRewards::Award(const Hexling::Core::VuReward& reward) {
    const auto profile = PlayerInfo::Get();
    if (!profile) {
        VuLogger::LogErrorFormat("Store", "[CampaignRewards] No profile to grant \"{0}\" \"{1}\"", reward.Category, reward.Item);
        return;
    }
    try {
        profile->AwardReward(reward);
    } catch (const std::exception& failure) {
        VuLogger::LogErrorFormat("Store", "[CampaignRewards] Granting \"{0}\" \"{1}\" failed: {2}", reward.Category, reward.Item,
                                 std::string(failure.what()));
    }
}

CampaignRewards::PullRecord CampaignRewards::lastGachaponPull() { return nullptr; }

CampaignRewards::SavedPull CampaignRewards::TakeLastPull() { return {}; }

void CampaignRewards::RestoreLastPull(SavedPull) {}

DelayedMainMenuPopupInfo CampaignRewards::ConstructDelayedRewardsPopup(const PopupRequest& request) {
    DelayedMainMenuPopupInfo info;
    info.priority = request.priority;
    info.prototypeID = REWARD_POPUP_PROTOTYPE;
    info.arguments["requiresClick"] = request.requiresClick ? "true" : "false";
    info.arguments["showBox"] = request.showBox ? "true" : "false";
    if (!request.headerKey.empty()) info.arguments["header"] = request.headerKey;
    info.arguments["subquestIndex"] = std::to_string(request.subquestIndex);
    info.arguments["isPvpBox"] = request.isPvpBox ? "true" : "false";
    // The amounts are held from this moment, before the popup is shown, so the callback has to run
    // once to release them.
    if (request.delayWalletDisplay) DelayAddingCurrenciesFromRewardsToWalletUI(request.rewards);
    // Copied because the callback can run after the request is gone.
    const auto rewards = request.rewards;
    const bool release = request.delayWalletDisplay;
    info.callback = [rewards, release] {
        if (release) RemoveDelayedCurrenciesFromRewardsToWalletUI(rewards);
    };
    return info;
}

namespace {
void AddHeldBack(const CampaignRewards::RewardList& rewards, double sign) {
    const auto profile = PlayerInfo::Get();
    if (!profile) return;
    auto& held = profile->delayedCurrenciesForWalletWidget;
    for (const auto& reward : rewards) {
        if (reward.Category != "Currency") continue;
        const double amount = reward.Quantity();
        // A NaN or infinite amount would spoil the running total for good, and a negative one
        // would reverse the sign.
        if (!std::isfinite(amount) || amount <= 0) continue;
        const Hexling::Core::HashedString key(reward.Item);
        // Repeated currencies add up: two rewards of 100 hold 200. The total stops at zero, so
        // releasing 80 when 50 is held leaves 0, not -30.
        const double now = held.Get(key) + sign * amount;
        held.Set(key, now > 0 ? now : 0);
    }
}
}  // namespace

void CampaignRewards::DelayAddingCurrenciesFromRewardsToWalletUI(const RewardList& rewards) { AddHeldBack(rewards, 1.0); }

void CampaignRewards::RemoveDelayedCurrenciesFromRewardsToWalletUI(const RewardList& rewards) { AddHeldBack(rewards, -1.0); }

}  // namespace Zeph
