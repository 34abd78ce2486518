#pragma once
// ParagonShardRewardHandler: grants "ParagonShard" rewards into the profile (which unlocks or
// levels the paragon as its shard costs are reached) and tells the shop how many shards the
// player holds and how many the next level costs.
#include "rewards/handlers/CategoryRewardHandler.h"

namespace Zeph {

class ParagonShardRewardHandler : public CategoryRewardHandler {
public:
    ParagonShardRewardHandler() : CategoryRewardHandler("ParagonShard") {}
    void Award(const Hexling::Core::VuReward& reward) override;
    std::optional<int> GetAmountOwned(const Hexling::Core::VuReward& reward) override;
    std::optional<int> GetAmountNeeded(const Hexling::Core::VuReward& reward) override;   // none at the top level
};

}  // namespace Zeph
