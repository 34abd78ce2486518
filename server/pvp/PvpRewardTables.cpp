#include "server/pvp/PvpRewardTables.h"

#include <algorithm>

#include "server/pvp/PvpStore.h"

namespace Zeph::Server::Pvp {

namespace {

const char* const kGroups[] = {"bronze", "silver", "gold", "platinum", "diamond"};

nlohmann::json Currency(const char* item, int amount) {
    return {{"Category", "Currency"}, {"Item", item}, {"Value", std::to_string(amount)}};
}

int Clamped(int league) { return std::clamp(league, 0, kLeagueCount - 1); }

}  // namespace

int WinsNeeded(int league) { return 3 + Clamped(league) / 5; }

nlohmann::json WinsPerStage() {
    nlohmann::json list = nlohmann::json::array();
    for (int league = 0; league < kLeagueCount; ++league) list.push_back(WinsNeeded(league));
    return list;
}

std::string LeagueName(int league) {
    const int index = Clamped(league);
    return std::string("league_") + kGroups[index / 5] + "_" + std::to_string(5 - index % 5);
}

nlohmann::json AppearanceFor(int league) {
    const std::string group = kGroups[Clamped(league) / 5];
    return {{"rewardTitleLoc", LeagueName(league) + "_title"}, {"trophyName", "trophy_" + group}, {"chestName", "chest_" + group},
            {"prefab", "league_reward_" + group}, {"bundle", "league_rewards"}, {"backgroundImage", "league_bg_" + group}};
}

nlohmann::json StageReward(int league) {
    const int index = Clamped(league);
    return {{"stage", index}, {"reward", nlohmann::json::array({Currency("Soft", 100 * (index + 1))})}, {"appearance", AppearanceFor(index)}};
}

nlohmann::json AllStageRewards() {
    nlohmann::json list = nlohmann::json::array();
    for (int league = 0; league < kLeagueCount; ++league) list.push_back(StageReward(league));
    return list;
}

nlohmann::json LeagueSeasonReward(int league) {
    const int group = Clamped(league) / 5;
    return {{"league", group * 5}, {"reward", nlohmann::json::array({Currency("Hard", 10 * (group + 1)), Currency("Soft", 500 * (group + 1))})},
            {"appearance", AppearanceFor(group * 5)}};
}

nlohmann::json LeagueSeasonRewards() {
    nlohmann::json list = nlohmann::json::array();
    for (int group = 0; group < kLeagueCount / 5; ++group) list.push_back(LeagueSeasonReward(group * 5));
    return list;
}

nlohmann::json LeaderboardRewardFor(int position) {
    if (position < 0 || position >= 10) return nlohmann::json::array();
    return nlohmann::json::array({Currency("Hard", 100 - 9 * position)});
}

nlohmann::json LeaderboardSeasonRewards() {
    nlohmann::json list = nlohmann::json::array();
    for (int rank = 0; rank < 10; ++rank)
        list.push_back({{"rank", rank + 1}, {"reward", LeaderboardRewardFor(rank)}, {"appearance", AppearanceFor(kLeagueCount - 1)}});
    return list;
}

nlohmann::json DefaultMatchReward() { return nlohmann::json::array({Currency("Soft", 25)}); }

nlohmann::json PerMatchRewards() {
    return nlohmann::json::array({{{"after", 3}, {"reward", nlohmann::json::array({Currency("Soft", 50)})}},
                                  {{"after", 5}, {"reward", nlohmann::json::array({Currency("Soft", 100)})}}});
}

}  // namespace Zeph::Server::Pvp
