/*
 * Holds the league state as one value that PlayerRanking writes under "leagueInfo" and replaces
 * whole on Restore, once the stored record has been read without error. LeaderboardData sits
 * apart: it has no JSON form, and its names are set again from the live-ops statement for each new
 * ranking.
 */
#pragma once
// The league state the PvP answers fill and the PvP screens read, kept whole in the save.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pvp/operations/ServerRecords.h"

namespace Zeph {

struct PVPLeagueData {
    bool valid = false;
    bool active = false;
    bool other = false;
    int league = 0;
    int wins = 0;
    int rank = 0;
    std::vector<Server::LeagueStageReward> stageRewards;
    std::vector<Server::LeagueStageReward> allStageRewards;
    std::vector<Server::LeagueLeagueSeasonReward> crateRewards;
    std::vector<Server::LeagueSeasonReward> seasonRewards;
    std::vector<Server::LeagueRewardPerMatch> perBattleRewards;
    std::vector<Hexling::Core::VuReward> defaultReward;
    std::vector<Hexling::Core::VuReward> claimableRewards;
    std::vector<Hexling::Core::VuReward> seasonLeaderboardRewards;
    std::vector<Hexling::Core::VuReward> seasonLeagueRewards;
    std::vector<Server::Appearance> seasonLeagueAppearance;
    std::vector<int> winsPerStage;
    struct EndOfSeasonRewardsInfo {
        int informationForStage = 0;
        std::vector<Hexling::Core::VuReward> rewards;
        Server::Appearance appearance;
    } eosData;
    // Starts at -1, which no real count can be, so it stays distinct from 0 played.
    int ChallengesPlayed = -1;
    std::string lastOpponent;
    bool isPVPChallenge = false;
    bool haveTop100 = false;
    std::vector<Server::PlayerLeaderboardEntry> top100;
    // Unset means no list is held, which differs from a list that is empty.
    std::optional<std::vector<std::string>> completedShards;
    std::optional<std::vector<std::string>> possibleShards;
    // Unix time in milliseconds; at 0, GetStreakTimer answers ten minutes from now instead.
    std::int64_t streakTimer = 0;
    int winStreak = 0;
    // On Restore a live-ops limit beats the stored one: stored 5 with live-ops 2 gives 2, and
    // without a live-ops value 5 stays.
    int RetryCount = 3;
    int Retries = 0;
};
// A member added to a struct but not to its list here would return to its default after a restart.
ZEPH_JSON_RECORD(PVPLeagueData::EndOfSeasonRewardsInfo, informationForStage, rewards, appearance)
ZEPH_JSON_RECORD(PVPLeagueData, valid, active, other, league, wins, rank, stageRewards, allStageRewards, crateRewards, seasonRewards,
                 perBattleRewards, defaultReward, claimableRewards, seasonLeaderboardRewards, seasonLeagueRewards, seasonLeagueAppearance,
                 winsPerStage, eosData, ChallengesPlayed, lastOpponent, isPVPChallenge, haveTop100, top100, completedShards, possibleShards,
                 streakTimer, winStreak, RetryCount, Retries)

struct LeaderboardData {
    // ReadLiveOps repeats these four defaults as its fallbacks, so change both together.
    std::string RankingName = "Ranking";
    std::string WinsName = "Wins";
    std::string LosesName = "Loses";
    std::string LeagueRankingName = "LeagueRanking";
};

}  // namespace Zeph
