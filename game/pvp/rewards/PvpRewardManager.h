#pragma once
// PvpRewardManager: the PvP side of the reward flow. On a rank change it queues the rank-up
// popup and, a second later, the reveal of the rank-up rewards (already granted by the
// ranking state), and records the highest rank reached; for a won PvP battle it rolls the two
// extra drops (a box shard whose chance grows after every miss, and a leader shard whose
// chance grows with the win streak). A plain module, loaded by type name; main thread only.
// The rewards of the rank change are copied during the dispatch: the sender empties its list
// right after.
#include <string>
#include <vector>

#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "persistence/economy/VuReward.h"

namespace Zeph {

class PvpRewardManager : public Hexling::Core::VuNonBehaviourSingletonModule<PvpRewardManager>, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PVP_RANK_CHANGE = "PVPRankChange";
    static constexpr const char* BOX_SHARD_POOL = "gacha_pool_pvp_fragment_drops";
    static constexpr const char* RANK_UP_POPUP = "pvp_rank_up_popup";
    static constexpr int PRIORITY_RANK_UP = 102;
    static constexpr int PRIORITY_RANK_UP_REWARDS = 103;

    PvpRewardManager() = default;
    ~PvpRewardManager() override;

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // listens for rank changes; done at once
    void UpdatePlayerPvpRank(const Hexling::Core::EventParamsInfo& event);            // the rank-change handler
    std::vector<Hexling::Core::VuReward> RandomBoxShard();                            // empty or one pull
    std::vector<Hexling::Core::VuReward> GetRandomLeaderShard();                      // empty or one pull

    std::string currentParagonShardBoxID;

private:
    std::vector<Hexling::Core::VuReward> Pull(const std::string& poolID) const;
};

}  // namespace Zeph
