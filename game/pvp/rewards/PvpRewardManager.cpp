/*
 * Reacts to rank changes and rolls the two extra PvP drops. LoadModule subscribes the handler,
 * which updates the profile, queues a popup and hands a copy of the rewards to a coroutine on the
 * PlayFab queue object. Both rolls take their odds from the tuning variables and end in the same
 * gachapon pull. The box shard roll keeps its growing chance in the player profile, while the
 * leader shard roll works its chance out from the current win streak and stores nothing.
 */
#include "pvp/rewards/PvpRewardManager.h"

#include <algorithm>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/math/VuRandomizer.h"
#include "core/reflection/TypeRegistry.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/operations/PlayFabControl.h"
#include "rewards/RewardManager.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/localization/VuLocalizationManager.h"

ZEPH_REGISTER_TYPE(Zeph::PvpRewardManager, "Zeph.PvpRewardManager",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;

namespace {

// A missing tuning object or key reads as 0, so a caller cannot tell an absent value from a real
// 0.
float TuningFloat(const char* key) {
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    float value = 0.0f;
    return tuning && tuning->TryGetFloat(key, value, 0.0f) ? value : 0.0f;
}

int TuningInt(const char* key) {
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    std::int32_t value = 0;
    return tuning && tuning->TryGetInt(key, value, 0) ? value : 0;
}

// Without a localizer the key itself becomes the shown text.
std::string Translate(const std::string& key) {
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    return localizer ? localizer->Translate(key) : key;
}

}  // namespace

// The registered handler captures this, so it has to be removed before the object is gone.
PvpRewardManager::~PvpRewardManager() { VuEvents::RemoveListener(*this); }

Engine::Routine PvpRewardManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    context.isSuccessful = true;
    VuEvents::RegisterEventListener(PVP_RANK_CHANGE, *this,
                                    Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo event) { UpdatePlayerPvpRank(event); }));
    PlayerRanking::Get();   // the profile reports deck power to it from now on
    co_return;
}

void PvpRewardManager::UpdatePlayerPvpRank(const Hexling::Core::EventParamsInfo& event) {
    std::vector<VuReward> rewards;   // a copy: the sender empties its list after the dispatch
    if (const auto* list = event.Get(PlayerRanking::EVENT_RANK_UP_REWARD)) {
        std::string error;
        list->TryGet(rewards, error);
    }
    const int newRank = event.GetParameter<int>(PlayerRanking::EVENT_RANKING_GOT_NEW_RANK, 0);
    const auto profile = PlayerInfo::Get();
    // Without a profile neither the popup nor the reveal is queued.
    if (!profile) return;
    // The record never falls here: with 7 stored, a new rank of 5 leaves 7 and a new rank of 8
    // makes it 8.
    profile->highestPvpRankAchieved = std::max(profile->highestPvpRankAchieved, newRank);
    DelayedMainMenuPopupInfo popup;
    popup.priority = PRIORITY_RANK_UP;
    popup.prototypeID = RANK_UP_POPUP;
    popup.arguments["rankUp"] = std::to_string(newRank);
    profile->delayedPopupQueue.Enqueue(std::move(popup));
    // The list is a parameter and not a capture. A coroutine keeps its parameters in its own
    // frame, while captures would go with the lambda object when this handler returns, a second
    // before they are read.
    auto reveal = [](std::vector<VuReward> copied) -> Engine::Routine {
        auto second = Engine::WaitForSeconds(1.0f);
        co_yield second;
        if (copied.empty()) co_return;
        RewardManager::EnqueueRewardsPopup(RewardManager::ConstructDelayedRewardsPopup(PRIORITY_RANK_UP_REWARDS, &copied, false, true,
                                                                                       Translate("rank_up_reward_header")));
    };
    Hexling::Server::PlayFabControl::Instance().StartCoroutine(reveal(std::move(rewards)), "PvpRewardManager.RankUpRewards");
}

std::vector<VuReward> PvpRewardManager::Pull(const std::string& poolID) const {
    auto system = Pemble::Unity::Gachapon::VuGachaponSystem::Get();
    // A null system also gives a null pool, so the one check below covers both before system is
    // used.
    const auto pool = system ? system->GetGachaponPool(HashedString(poolID)) : nullptr;
    if (!pool) {
        VuLogger::LogWarningFormat("PVP", "[PvpRewardManager] No gachapon pool `{0}` to pull a PvP drop from", poolID);
        return {};
    }
    const auto pulled = system->PullGachapon(pool, 1.0, RewardManager::ConstructGachaponRules(pool, true, nullptr));
    return pulled ? *pulled : std::vector<VuReward>{};
}

std::vector<VuReward> PvpRewardManager::RandomBoxShard() {
    const auto profile = PlayerInfo::Get();
    if (!profile) return {};
    // With a base of 5 and a step of 2, the chance is 5 on the first roll, 7 after one miss and 9
    // after two. A draw equal to the chance still wins.
    const float chance = TuningFloat("startPvpBoxShardChance") + profile->incrementPvpShardChance;
    const float draw = Hexling::Core::Math::VuRandomizer::Range(0.0f, TuningFloat("maxWeightPvpLeaderShard"));
    if (draw <= chance) {
        // The grown part returns to 0 before the pull, so the next roll starts from the base
        // chance again.
        profile->incrementPvpShardChance = 0.0f;
        return Pull(BOX_SHARD_POOL);
    }
    profile->incrementPvpShardChance += TuningFloat("incrementChanceBoxShard");
    VuLogger::Debug("PVP", "[PvpRewardManager] Box shard chance raised to " + std::to_string(profile->incrementPvpShardChance));
    return {};
}

std::vector<VuReward> PvpRewardManager::GetRandomLeaderShard() {
    // The cap stops the chance from growing with a long streak: with a base of 3, a step of 2 and
    // a cap of 5, a streak of 8 gives 3 + 2 * 5 = 13.
    const int streak = std::min(PlayerRanking::Get().GetWinStreak(), TuningInt("winStreakCap"));
    const float chance = TuningFloat("startPvpLeaderShardChance") + TuningFloat("incrementChancePvpLeaderShard") * static_cast<float>(streak);
    const float draw = Hexling::Core::Math::VuRandomizer::Range(0.0f, TuningFloat("maxWeightPvpLeaderShard"));
    // A winning draw still gives nothing while no box ID has been set.
    if (draw > chance || currentParagonShardBoxID.empty()) return {};
    return Pull(currentParagonShardBoxID);
}

}  // namespace Zeph
