#pragma once
// The PvP energy a challenge battle costs, by the player's own leaderboard position: the ranks
// list ("challengePriceScalingRanks") is walked from its last element, and the first element at
// least the position counted from 1 picks its step; the price is that step's element of the
// prices list ("challengePriceScaling") plus 1, and 1 when no step qualifies or the prices list
// is too short. The challenge popup shows this price and the battle start charges it.
#include <vector>

namespace Zeph::ChallengePrice {

int Of(const std::vector<int>& ranks, const std::vector<int>& prices, int leaderboardRank);
int ForPosition(int leaderboardRank);   // with the two tuning lists

}  // namespace Zeph::ChallengePrice
