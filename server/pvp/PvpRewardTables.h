#pragma once
// The league's reward tables as the PvP cloud functions hand them out: wins per stage, stage
// rewards, the per-match rewards, the season's league and leaderboard rewards.
#include <string>

#include <nlohmann/json.hpp>

namespace Zeph::Server::Pvp {

int WinsNeeded(int league);                          // wins to leave a league
nlohmann::json WinsPerStage();                       // [int], one per league
nlohmann::json StageReward(int league);              // LeagueStageReward
nlohmann::json AllStageRewards();                    // [LeagueStageReward]
nlohmann::json LeagueSeasonReward(int league);       // LeagueLeagueSeasonReward of the league's group
nlohmann::json LeagueSeasonRewards();                // one per league group
nlohmann::json LeaderboardSeasonRewards();           // [LeagueSeasonReward] for the first ten places
nlohmann::json LeaderboardRewardFor(int position);   // [VuReward]; empty outside the first ten
nlohmann::json DefaultMatchReward();                 // [VuReward]
nlohmann::json PerMatchRewards();                    // [LeagueRewardPerMatch]
nlohmann::json AppearanceFor(int league);            // Appearance
std::string LeagueName(int league);                  // "league_gold_3"

}  // namespace Zeph::Server::Pvp
