#pragma once
// The PvP energy a challenge battle costs, by the player's own leaderboard position (counted
// from 0): the ranks list ("challengePriceScalingRanks") is walked from its last element, and the
// first element at least the position counted from 1 picks its step; the price is that step's
// element of the prices list ("challengePriceScaling") plus 1, and 1 when no step qualifies or
// the prices list is too short. A player without a position (not on the leaderboard yet, -1)
// is at the lowest rank: no step qualifies. A price is never above `most`, the most PvP energy
// the player can hold (when above 0), so every challenge can be paid with a full bar.
//
// The one formula for the challenge popup's price and the backend's charge: both call it with
// the same tuning lists, so it is all here, in the header.
#include <algorithm>
#include <vector>

#include "rules/tuning/VuStaticVariables.h"

namespace Zeph::ChallengePrice {

inline int Of(const std::vector<int>& ranks, const std::vector<int>& prices, int leaderboardRank, int most = 0) {
    int price = 1;
    if (leaderboardRank >= 0) {
        for (int i = static_cast<int>(ranks.size()) - 1; i >= 0; --i) {
            if (ranks[static_cast<std::size_t>(i)] < leaderboardRank + 1) continue;
            if (i < static_cast<int>(prices.size())) price = 1 + prices[static_cast<std::size_t>(i)];
            break;
        }
    }
    return most > 0 ? std::clamp(price, 1, most) : std::max(price, 1);
}

// With the two tuning lists.
inline int ForPosition(int leaderboardRank, int most) {
    auto table = Pemble::Core::VuStaticVariables::instance();
    const auto ranks = table ? table->GetList<int>("challengePriceScalingRanks").value_or(std::vector<int>{}) : std::vector<int>{};
    const auto prices = table ? table->GetList<int>("challengePriceScaling").value_or(std::vector<int>{}) : std::vector<int>{};
    return Of(ranks, prices, leaderboardRank, most);
}

}  // namespace Zeph::ChallengePrice
