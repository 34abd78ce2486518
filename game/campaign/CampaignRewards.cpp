/*
 * Forwards grants, pull records and popups to the reward manager and holds no state of its own.
 * Grants prefer the manager, then the profile, and log an error when neither exists. A caller that
 * must grant without disturbing the last pull calls TakeLastPull, grants, then hands the result to
 * RestoreLastPull.
 */
#include "campaign/CampaignRewards.h"

#include <exception>

#include "campaign/quests/QuestInstance.h"
#include "core/base/VuLogger.h"
#include "profile/PlayerInfo.h"
#include "rewards/RewardManager.h"
#include "rewards/presentation/HeldBackWalletAmounts.h"

namespace Zeph {

using Hexling::Core::VuLogger;

namespace {
// Travels inside SavedPull as a void pointer, so RestoreLastPull may cast back only what
// TakeLastPull produced.
struct LastPullState {
    std::shared_ptr<RewardManager::Rewards> pull;
    std::optional<RewardManager::CardList> cards;
};
}  // namespace

void CampaignRewards::Award(const Hexling::Core::VuReward& reward) {
    try {
        if (const auto manager = RewardManager::instance()) {
            manager->Award(reward);
            return;
        }
        if (const auto profile = PlayerInfo::Get()) {
            profile->AwardReward(reward);
            return;
        }
        VuLogger::LogErrorFormat("Store", "[CampaignRewards] Nothing can grant \"{0}\" \"{1}\"", reward.Category, reward.Item);
    } catch (const std::exception& failure) {
        VuLogger::LogErrorFormat("Store", "[CampaignRewards] Granting \"{0}\" \"{1}\" failed: {2}", reward.Category, reward.Item,
                                 std::string(failure.what()));
    }
}

void CampaignRewards::ClearLast() { RewardManager::ClearLast(); }

CampaignRewards::PullRecord CampaignRewards::lastGachaponPull() {
    const auto manager = RewardManager::instance();
    // The record shares ownership of the manager's list, not a copy of it, so comparing two
    // records by pointer tells whether a new pull happened.
    return manager ? PullRecord(manager->lastGachaponPull) : nullptr;
}

CampaignRewards::SavedPull CampaignRewards::TakeLastPull() {
    const auto manager = RewardManager::instance();
    if (!manager) return {};
    auto state = std::make_shared<LastPullState>();
    // Leaves a fresh empty list rather than null, so lastGachaponPull still returns a record while
    // the old one is out.
    state->pull = std::exchange(manager->lastGachaponPull, std::make_shared<RewardManager::Rewards>());
    state->cards = std::exchange(manager->lastGachaponCardInstances, RewardManager::CardList{});
    return {state};
}

void CampaignRewards::RestoreLastPull(SavedPull saved) {
    const auto manager = RewardManager::instance();
    auto state = std::static_pointer_cast<LastPullState>(saved.state);
    if (!manager || !state) return;
    // Moves out of the state, which copies of a SavedPull share, so one saved pull serves for one
    // restore.
    manager->lastGachaponPull = std::move(state->pull);
    manager->lastGachaponCardInstances = std::move(state->cards);
}

void CampaignRewards::QueueRewardsPopup(const PopupRequest& request) {
    // An empty key becomes no header at all, which differs from passing an empty header text.
    const std::optional<std::string> header = request.headerKey.empty() ? std::nullopt : std::optional<std::string>(request.headerKey);
    Hexling::Core::EventParam quest;
    if (request.quest) quest = Hexling::Core::EventParam(request.quest);
    RewardManager::EnqueueRewardsPopup(RewardManager::ConstructDelayedRewardsPopup(
        request.priority, &request.rewards, request.requiresClick, request.showBox, header, std::nullopt, {}, quest,
        request.subquestIndex, request.isPvpBox, request.delayWalletDisplay));
}

std::shared_ptr<HeldBackWalletAmounts> CampaignRewards::DelayAddingCurrenciesFromRewardsToWalletUI(const RewardList& rewards) {
    return RewardManager::DelayAddingCurrenciesFromRewardsToWalletUI(rewards);
}

}  // namespace Zeph
