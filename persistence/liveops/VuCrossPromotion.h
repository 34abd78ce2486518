#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/time/DateTime.h"
#include "persistence/economy/VuReward.h"

namespace Hexling::Core::LiveOps {

// A cross-promotion waiting for this player: a backend title receives it and it gives rewards.
struct VuCrossPromotion {
    std::uint32_t guid = 0;
    std::string target;                                     // the receiving game's backend title identifier
    std::optional<Hexling::Core::DateTime> expiration;      // when it ends, when it ends at all
    std::vector<Hexling::Core::VuReward> rewards;
};

} // namespace Hexling::Core::LiveOps
