/*
 * Passes paragon shards on to the profile and reports shard counts from it. The amount held comes
 * from the profile alone, while the amount needed combines the profile's paragon level with the
 * cost list in the card catalogue.
 */
#include "rewards/handlers/ParagonShardRewardHandler.h"

#include <cmath>

#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

void ParagonShardRewardHandler::Award(const Hexling::Core::VuReward& reward) {
    auto profile = PlayerInfo::Get();
    const double quantity = reward.Quantity();
    if (!profile || !std::isfinite(quantity)) return;
    // Fractions are dropped, so 2.9 adds 2 shards and 0.9 adds none.
    const int amount = static_cast<int>(std::trunc(quantity));
    if (amount < 1) return;   // the profile ignores such amounts as well
    profile->AddParagonShards(reward.Item, amount);
}

std::optional<int> ParagonShardRewardHandler::GetAmountOwned(const Hexling::Core::VuReward& reward) {
    auto profile = PlayerInfo::Get();
    if (!profile) return std::nullopt;
    return profile->GetParagonShards(reward.Item);
}

std::optional<int> ParagonShardRewardHandler::GetAmountNeeded(const Hexling::Core::VuReward& reward) {
    auto catalogue = CharacterManager::Get();
    auto profile = PlayerInfo::Get();
    if (!catalogue || !profile) return std::nullopt;
    const auto paragon = catalogue->GetParagonData(reward.Item);
    if (!paragon) return std::nullopt;
    const int level = profile->GetParagonLevel(reward.Item);
    // The current level is the index of the next level's cost. With three costs, level 0 reads the
    // first, level 2 the last, and level 3 gives none.
    if (level < 0 || level >= static_cast<int>(paragon->cost().size())) return std::nullopt;
    return paragon->cost()[static_cast<std::size_t>(level)];
}

}  // namespace Zeph
