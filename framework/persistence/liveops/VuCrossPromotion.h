#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/collections/VuNullable.h"
#include "core/json/JsonRecord.h"
#include "core/base/DateTime.h"
#include "persistence/economy/VuReward.h"

namespace Hexling::Core::LiveOps {

// A cross-promotion waiting for this player: a backend title receives it and it gives rewards.
struct VuCrossPromotion {
    std::uint32_t guid = 0;
    std::string target;                                     // the receiving game's backend title identifier
    Hexling::Core::VuNullable<Hexling::Core::DateTime> expiration;   // when it ends, when it ends at all
    std::vector<Hexling::Core::VuReward> rewards;
};

ZEPH_JSON_RECORD(VuCrossPromotion, guid, target, expiration, rewards)

} // namespace Hexling::Core::LiveOps
