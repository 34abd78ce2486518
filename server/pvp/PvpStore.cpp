// PvP tables: players, matches, seasons and their standings; the season roll-over by server
// time; small readers of title and user data.
#include "server/pvp/PvpStore.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace Zeph::Server::Pvp {

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS pvp_players(player_id TEXT PRIMARY KEY, ranking INTEGER NOT NULL, league INTEGER NOT NULL,
  league_wins INTEGER NOT NULL, win_streak INTEGER NOT NULL, streak_timer INTEGER NOT NULL, challenge_count INTEGER NOT NULL,
  energy INTEGER NOT NULL, energy_updated INTEGER NOT NULL, deck_power INTEGER NOT NULL, is_bot INTEGER NOT NULL,
  games INTEGER NOT NULL, updated INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS pvp_players_by_ranking ON pvp_players(ranking);
CREATE TABLE IF NOT EXISTS pvp_matches(player_id TEXT PRIMARY KEY, opponent_id TEXT NOT NULL, seed INTEGER NOT NULL,
  is_challenge INTEGER NOT NULL, playing INTEGER NOT NULL, home TEXT NOT NULL, away TEXT NOT NULL, entered INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS pvp_results(id INTEGER PRIMARY KEY AUTOINCREMENT, player_id TEXT NOT NULL, opponent_id TEXT NOT NULL,
  seed INTEGER NOT NULL, claimed_win INTEGER NOT NULL, recorded_win INTEGER NOT NULL, recorded INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS pvp_seasons(season INTEGER PRIMARY KEY, starts INTEGER NOT NULL, ends INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS pvp_standings(season INTEGER NOT NULL, player_id TEXT NOT NULL, league INTEGER NOT NULL,
  position INTEGER NOT NULL, games INTEGER NOT NULL, claimed INTEGER NOT NULL, PRIMARY KEY(season, player_id));
CREATE TABLE IF NOT EXISTS pvp_shards(player_id TEXT PRIMARY KEY, owned TEXT NOT NULL, not_owned TEXT NOT NULL);
)sql";

namespace {

int CurrentStatisticVersion(Database& db, const std::string& name) {
    auto s = db.Prepare("SELECT version FROM statistic_versions WHERE name = ?");
    s.Bind(1, name);
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

void WriteStatistic(Database& db, const std::string& playerId, const std::string& name, int value, std::int64_t nowMs) {
    auto s = db.Prepare("INSERT OR REPLACE INTO statistics(player_id, name, version, value, updated) VALUES(?, ?, ?, ?, ?)");
    s.Bind(1, playerId).Bind(2, name).Bind(3, CurrentStatisticVersion(db, name)).Bind(4, value).Bind(5, nowMs).Run();
}

}  // namespace

std::optional<int> LeaderboardPosition(Database& db, const std::string& playerId, const std::string& statistic) {
    const int version = CurrentStatisticVersion(db, statistic);
    auto own = db.Prepare("SELECT value, updated FROM statistics WHERE player_id = ? AND name = ? AND version = ?");
    own.Bind(1, playerId).Bind(2, statistic).Bind(3, version);
    if (!own.Step()) return std::nullopt;
    const auto value = own.Int(0), updated = own.Int(1);
    auto ahead = db.Prepare("SELECT COUNT(*) FROM statistics WHERE name = ? AND version = ? AND "
                            "(value > ? OR (value = ? AND (updated < ? OR (updated = ? AND player_id < ?))))");
    ahead.Bind(1, statistic).Bind(2, version).Bind(3, value).Bind(4, value).Bind(5, updated).Bind(6, updated).Bind(7, playerId);
    return ahead.Step() ? std::optional<int>(static_cast<int>(ahead.Int(0))) : std::nullopt;
}

namespace {

std::int64_t SeasonLengthMs(Database& db) {
    double hours = 336.0;
    if (const auto text = TitleData(db, "pvpSeasonLengthHours")) {
        try {
            hours = std::stod(*text);
        } catch (const std::exception&) {
            hours = 336.0;
        }
    }
    hours = std::clamp(hours, 1.0 / 60.0, 24.0 * 365.0);
    return static_cast<std::int64_t>(hours * 3600.0 * 1000.0);
}

// Keeps each player's standing in the closing season and lowers every league by one group.
void CloseSeason(Database& db, const Season& season, std::int64_t nowMs) {
    struct Row { std::string id; int league; int games; };
    std::vector<Row> rows;
    {
        auto s = db.Prepare("SELECT player_id, league, games FROM pvp_players ORDER BY league DESC, league_wins DESC, ranking DESC, player_id");
        while (s.Step()) rows.push_back({s.Text(0), static_cast<int>(s.Int(1)), static_cast<int>(s.Int(2))});
    }
    int position = 0;
    for (const auto& row : rows) {
        auto insert = db.Prepare(
            "INSERT OR REPLACE INTO pvp_standings(season, player_id, league, position, games, claimed) VALUES(?, ?, ?, ?, ?, 0)");
        insert.Bind(1, season.number).Bind(2, row.id).Bind(3, row.league).Bind(4, row.games > 0 ? position++ : -1).Bind(5, row.games).Run();
        auto player = LoadPlayer(db, row.id, nowMs);
        player.league = std::max(0, player.league - 5);
        player.leagueWins = 0;
        player.gamesThisSeason = 0;
        SavePlayer(db, player, nowMs);
    }
}

}  // namespace

PlayerState LoadPlayer(Database& db, const std::string& playerId, std::int64_t nowMs) {
    PlayerState state;
    state.playerId = playerId;
    state.energyUpdated = nowMs;
    auto s = db.Prepare(
        "SELECT ranking, league, league_wins, win_streak, streak_timer, challenge_count, energy, energy_updated, deck_power, is_bot, games "
        "FROM pvp_players WHERE player_id = ?");
    s.Bind(1, playerId);
    if (s.Step()) {
        state.ranking = static_cast<int>(s.Int(0));
        state.league = static_cast<int>(s.Int(1));
        state.leagueWins = static_cast<int>(s.Int(2));
        state.winStreak = static_cast<int>(s.Int(3));
        state.streakTimer = s.Int(4);
        state.challengeCount = static_cast<int>(s.Int(5));
        state.energy = static_cast<int>(s.Int(6));
        state.energyUpdated = s.Int(7);
        state.deckPower = static_cast<int>(s.Int(8));
        state.isBot = s.Int(9) != 0;
        state.gamesThisSeason = static_cast<int>(s.Int(10));
    }
    if (state.streakTimer != 0 && state.streakTimer <= nowMs) {
        state.winStreak = 0;
        state.streakTimer = 0;
    }
    RefreshEnergy(state, nowMs);
    return state;
}

void SavePlayer(Database& db, const PlayerState& state, std::int64_t nowMs) {
    auto s = db.Prepare(
        "INSERT OR REPLACE INTO pvp_players(player_id, ranking, league, league_wins, win_streak, streak_timer, challenge_count, energy, "
        "energy_updated, deck_power, is_bot, games, updated) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    s.Bind(1, state.playerId).Bind(2, state.ranking).Bind(3, state.league).Bind(4, state.leagueWins).Bind(5, state.winStreak);
    s.Bind(6, state.streakTimer).Bind(7, state.challengeCount).Bind(8, state.energy).Bind(9, state.energyUpdated);
    s.Bind(10, state.deckPower).Bind(11, state.isBot ? 1 : 0).Bind(12, state.gamesThisSeason).Bind(13, nowMs).Run();
    WriteStatistic(db, state.playerId, "Ranking", state.ranking, nowMs);
    WriteStatistic(db, state.playerId, "League", state.league, nowMs);
    WriteStatistic(db, state.playerId, "LeagueWins", state.leagueWins, nowMs);
    WriteStatistic(db, state.playerId, "LeagueRanking", state.league * 100 + state.leagueWins, nowMs);
    WriteStatistic(db, state.playerId, "DailyChallengeCount", state.challengeCount, nowMs);
}

void SaveEnergy(Database& db, const PlayerState& state, std::int64_t nowMs) {
    auto s = db.Prepare("UPDATE pvp_players SET energy = ?, energy_updated = ?, updated = ? WHERE player_id = ?");
    s.Bind(1, state.energy).Bind(2, state.energyUpdated).Bind(3, nowMs).Bind(4, state.playerId).Run();
    if (db.changes() == 0) SavePlayer(db, state, nowMs);
}

void RefreshEnergy(PlayerState& state, std::int64_t nowMs) {
    if (state.energy >= kEnergyMaximum) {
        state.energyUpdated = nowMs;
        return;
    }
    if (nowMs <= state.energyUpdated) return;
    const std::int64_t periods = (nowMs - state.energyUpdated) / kEnergyPeriodMs;
    if (periods <= 0) return;
    const std::int64_t energy = std::min<std::int64_t>(kEnergyMaximum, state.energy + periods);
    state.energyUpdated = energy >= kEnergyMaximum ? nowMs : state.energyUpdated + periods * kEnergyPeriodMs;
    state.energy = static_cast<int>(energy);
}

std::int64_t NextEnergyAt(const PlayerState& state) {
    return state.energy >= kEnergyMaximum ? 0 : state.energyUpdated + kEnergyPeriodMs;
}

std::optional<Match> LoadMatch(Database& db, const std::string& playerId) {
    auto s = db.Prepare("SELECT opponent_id, seed, is_challenge, playing, home, away FROM pvp_matches WHERE player_id = ?");
    s.Bind(1, playerId);
    if (!s.Step()) return std::nullopt;
    Match match;
    match.opponentId = s.Text(0);
    match.seed = static_cast<std::uint32_t>(s.Int(1));
    match.isChallenge = s.Int(2) != 0;
    match.playing = s.Int(3) != 0;
    match.home = ParseBounded(s.Text(4));
    match.away = ParseBounded(s.Text(5));
    return match;
}

void SaveMatch(Database& db, const std::string& playerId, const Match& match, std::int64_t nowMs) {
    auto s = db.Prepare(
        "INSERT OR REPLACE INTO pvp_matches(player_id, opponent_id, seed, is_challenge, playing, home, away, entered) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    s.Bind(1, playerId).Bind(2, match.opponentId).Bind(3, static_cast<std::int64_t>(match.seed)).Bind(4, match.isChallenge ? 1 : 0);
    s.Bind(5, match.playing ? 1 : 0).Bind(6, match.home.dump()).Bind(7, match.away.dump()).Bind(8, nowMs).Run();
}

void DeleteMatch(Database& db, const std::string& playerId) {
    auto s = db.Prepare("DELETE FROM pvp_matches WHERE player_id = ?");
    s.Bind(1, playerId).Run();
}

Season CurrentSeason(Database& db, std::int64_t nowMs) {
    Season season;
    {
        auto s = db.Prepare("SELECT season, starts, ends FROM pvp_seasons ORDER BY season DESC LIMIT 1");
        if (s.Step()) season = {static_cast<int>(s.Int(0)), s.Int(1), s.Int(2)};
    }
    const std::int64_t length = SeasonLengthMs(db);
    if (season.number == 0) {
        season = {1, nowMs, nowMs + length};
        auto insert = db.Prepare("INSERT INTO pvp_seasons(season, starts, ends) VALUES(?, ?, ?)");
        insert.Bind(1, season.number).Bind(2, season.starts).Bind(3, season.ends).Run();
        return season;
    }
    if (nowMs < season.ends) return season;
    CloseSeason(db, season, nowMs);
    // Seasons that passed with nobody calling are skipped over whole.
    const std::int64_t skipped = (nowMs - season.ends) / length;
    Season next{season.number + 1, season.ends + skipped * length, season.ends + (skipped + 1) * length};
    auto insert = db.Prepare("INSERT INTO pvp_seasons(season, starts, ends) VALUES(?, ?, ?)");
    insert.Bind(1, next.number).Bind(2, next.starts).Bind(3, next.ends).Run();
    return next;
}

std::optional<std::string> TitleData(Database& db, const std::string& key) {
    auto s = db.Prepare("SELECT value FROM title_data WHERE internal = 0 AND key = ?");
    s.Bind(1, key);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

std::optional<nlohmann::json> PublicRecord(Database& db, const std::string& playerId, const std::string& key) {
    const auto text = ReadUserValue(db, playerId, DataKind::User, key);
    if (!text || text->empty() || text->size() > kMaxRecordBytes) return std::nullopt;
    auto record = ParseBounded(*text);
    if (record.is_discarded() || !record.is_object()) return std::nullopt;
    return record;
}

std::string DisplayName(Database& db, const std::string& playerId) {
    auto s = db.Prepare("SELECT display_name FROM players WHERE id = ?");
    s.Bind(1, playerId);
    return s.Step() ? s.Text(0) : std::string();
}

bool IsOperator(Database& db, const std::string& playerId) {
    const auto flag = ReadUserValue(db, playerId, DataKind::ReadOnly, "pvpOperator");
    return flag && *flag == "true";
}

bool VersionLower(const std::string& version, const std::string& than) {
    auto parts = [](const std::string& text) {
        std::array<long, 3> numbers{0, 0, 0};
        std::istringstream in(text);
        std::string part;
        for (std::size_t i = 0; i < numbers.size() && std::getline(in, part, '.'); ++i) {
            try {
                numbers[i] = std::stol(part);
            } catch (const std::exception&) {
                return std::array<long, 3>{0, 0, 0};
            }
        }
        return numbers;
    };
    return parts(version) < parts(than);
}

}  // namespace Zeph::Server::Pvp
