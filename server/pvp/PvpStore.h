#pragma once
// The backend's PvP state in its database: each player's ranking, league, streak and PvP
// energy, the match in progress (the decks and seed its result is replayed from), the
// seasons with their end by server time and the standings each closed season left. Called
// inside one backend call (its lock and transaction held).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ServerContext.h"

namespace Zeph::Server::Pvp {

constexpr int kLeagueCount = 25;
constexpr int kEnergyMaximum = 5;
constexpr int kMatchCost = 1;
constexpr std::int64_t kEnergyPeriodMs = 30LL * 60 * 1000;
constexpr std::int64_t kStreakLifetimeMs = 60LL * 60 * 1000;
constexpr int kStartRanking = 1000;
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

extern const char* const kSchema;

struct PlayerState {
    std::string playerId;
    int ranking = kStartRanking;
    int league = 0;
    int leagueWins = 0;
    int winStreak = 0;
    std::int64_t streakTimer = 0;
    int challengeCount = 0;
    int energy = kEnergyMaximum;
    std::int64_t energyUpdated = 0;
    int deckPower = 0;
    bool isBot = false;
    int gamesThisSeason = 0;
};

struct Match {
    std::string opponentId;
    std::uint32_t seed = 0;
    bool isChallenge = false;
    bool playing = false;
    nlohmann::json home;
    nlohmann::json away;
};

struct Season {
    int number = 0;
    std::int64_t starts = 0;
    std::int64_t ends = 0;
};

PlayerState LoadPlayer(Database& db, const std::string& playerId, std::int64_t nowMs);   // a new record for a new player
void SavePlayer(Database& db, const PlayerState& state, std::int64_t nowMs);            // also the statistics the game reads
// Only the PvP energy of the state: a player with no PvP record yet gets one (as SavePlayer).
void SaveEnergy(Database& db, const PlayerState& state, std::int64_t nowMs);
void RefreshEnergy(PlayerState& state, std::int64_t nowMs);                             // whole periods since the last update
std::int64_t NextEnergyAt(const PlayerState& state);                                    // 0 when full

std::optional<Match> LoadMatch(Database& db, const std::string& playerId);
void SaveMatch(Database& db, const std::string& playerId, const Match& match, std::int64_t nowMs);
void DeleteMatch(Database& db, const std::string& playerId);

// The current season; closes every season whose end has passed (standings kept, leagues
// lowered) and opens the next one. The length is title data "pvpSeasonLengthHours" (336).
Season CurrentSeason(Database& db, std::int64_t nowMs);

// The player's 0-based place on a statistic's current leaderboard, ranked as the leaderboard
// calls rank it (highest value first, earlier writes first on ties); none when the player has
// no value there.
std::optional<int> LeaderboardPosition(Database& db, const std::string& playerId, const std::string& statistic);

std::optional<std::string> TitleData(Database& db, const std::string& key);
// The public record under a key, bounded and parsed; none when absent or not a JSON object.
std::optional<nlohmann::json> PublicRecord(Database& db, const std::string& playerId, const std::string& key);
std::string DisplayName(Database& db, const std::string& playerId);
bool IsOperator(Database& db, const std::string& playerId);                             // read-only data "pvpOperator" = "true"
// "x.y.z" texts compared by number; a text that does not parse counts as 0.0.0.
bool VersionLower(const std::string& version, const std::string& than);

}  // namespace Zeph::Server::Pvp
