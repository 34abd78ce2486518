/*
 * Turns a leaderboard position counted from 0 into the energy price of a challenge, using two
 * parallel lists read from the tuning table.
 */
#include "profile/ChallengePrice.h"

#include "rules/tuning/VuStaticVariables.h"

namespace Zeph::ChallengePrice {

int Of(const std::vector<int>& ranks, const std::vector<int>& prices, int leaderboardRank) {
    // With ranks {100, 50, 10} and position 19, 10 is below 20 but 50 is not, so the price is 1 +
    // prices[1].
    for (int i = static_cast<int>(ranks.size()) - 1; i >= 0; --i) {
        if (ranks[static_cast<std::size_t>(i)] >= leaderboardRank + 1)
            return i < static_cast<int>(prices.size()) ? 1 + prices[static_cast<std::size_t>(i)] : 1;
    }
    return 1;
}

int ForPosition(int leaderboardRank) {
    auto table = Pemble::Core::VuStaticVariables::instance();
    const auto ranks = table ? table->GetList<int>("challengePriceScalingRanks").value_or(std::vector<int>{}) : std::vector<int>{};
    const auto prices = table ? table->GetList<int>("challengePriceScaling").value_or(std::vector<int>{}) : std::vector<int>{};
    return Of(ranks, prices, leaderboardRank);
}

}  // namespace Zeph::ChallengePrice
