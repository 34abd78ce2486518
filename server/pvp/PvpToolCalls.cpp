// Calls the PvP operator tools make: accounts registered with a user name and password, the
// avatar address, one page of a player segment, and any player's statistics read and written
// with the title secret.
#include <algorithm>

#include "server/ServerExtensions.h"
#include "server/pvp/PvpStore.h"

namespace Zeph::Server::Pvp {

namespace {

constexpr int kSegmentPage = 100;

const char* const kToolSchema = R"sql(
CREATE TABLE IF NOT EXISTS pvp_registered(username TEXT PRIMARY KEY, player_id TEXT NOT NULL, password_hash TEXT NOT NULL, salt TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS pvp_avatars(player_id TEXT PRIMARY KEY, url TEXT NOT NULL);
)sql";

nlohmann::json RegisterPlayFabUser(CallContext& c) {
    const auto username = TextOf(c.request, "Username");
    const auto password = TextOf(c.request, "Password");
    if (username.size() < 3 || username.size() > 20) throw ApiError::InvalidParams("Username must be 3 to 20 characters");
    if (password.size() < 6 || password.size() > 100) throw ApiError::InvalidParams("Password must be 6 to 100 characters");
    auto taken = c.db.Prepare("SELECT 1 FROM pvp_registered WHERE username = ?");
    taken.Bind(1, username);
    if (taken.Step()) throw ApiError(400, 1009, "UsernameNotAvailable", "The user name is taken");
    std::string playerId = RandomHex(8);
    std::transform(playerId.begin(), playerId.end(), playerId.begin(), ::toupper);
    const auto displayName = TextOf(c.request, "DisplayName").substr(0, 25);
    auto insert = c.db.Prepare("INSERT INTO players(id, display_name, created) VALUES(?, ?, ?)");
    insert.Bind(1, playerId).Bind(2, displayName).Bind(3, c.nowMs).Run();
    const auto salt = RandomHex(16);
    auto account = c.db.Prepare("INSERT INTO pvp_registered(username, player_id, password_hash, salt) VALUES(?, ?, ?, ?)");
    account.Bind(1, username).Bind(2, playerId).Bind(3, Sha256Hex(salt + password)).Bind(4, salt).Run();
    const std::string ticket = RandomHex(32);
    const auto expires = c.nowMs + static_cast<std::int64_t>(c.options.ticketLifetimeHours * 3600.0 * 1000.0);
    auto session = c.db.Prepare("INSERT INTO sessions(ticket_hash, player_id, expires) VALUES(?, ?, ?)");
    session.Bind(1, Sha256Hex(ticket)).Bind(2, playerId).Bind(3, expires).Run();
    return {{"PlayFabId", playerId}, {"SessionTicket", ticket}, {"Username", username}};
}

nlohmann::json UpdateAvatarUrl(CallContext& c) {
    const auto url = TextOf(c.request, "ImageUrl");
    if (url.empty() || url.size() > 1024) throw ApiError::InvalidParams("ImageUrl must be 1 to 1024 characters");
    auto s = c.db.Prepare("INSERT OR REPLACE INTO pvp_avatars(player_id, url) VALUES(?, ?)");
    s.Bind(1, c.playerId).Bind(2, url).Run();
    return nlohmann::json::object();
}

void AddToolClientCalls(CallTable& calls) {
    calls["RegisterPlayFabUser"] = RegisterPlayFabUser;
    calls["UpdateAvatarUrl"] = UpdateAvatarUrl;
}

// Every player is in every segment here; pages of 100, the token is the next offset.
nlohmann::json GetPlayersInSegment(CallContext& c) {
    if (TextOf(c.request, "SegmentId").empty()) throw ApiError::InvalidParams("SegmentId is required");
    int offset = 0;
    if (const auto token = TextOf(c.request, "ContinuationToken"); !token.empty()) {
        try {
            offset = std::max(0, std::stoi(token));
        } catch (const std::exception&) {
            throw ApiError::InvalidParams("ContinuationToken is not one this server gave");
        }
    }
    auto s = c.db.Prepare("SELECT id FROM players ORDER BY created, id LIMIT ? OFFSET ?");
    s.Bind(1, kSegmentPage + 1).Bind(2, offset);
    nlohmann::json profiles = nlohmann::json::array();
    bool more = false;
    while (s.Step()) {
        if (static_cast<int>(profiles.size()) == kSegmentPage) {
            more = true;
            break;
        }
        profiles.push_back({{"PlayerId", s.Text(0)}});
    }
    nlohmann::json answer{{"PlayerProfiles", profiles}, {"ProfilesInSegment", profiles.size()}};
    if (more) answer["ContinuationToken"] = std::to_string(offset + kSegmentPage);
    return answer;
}

std::string TargetPlayer(CallContext& c) {
    const auto id = TextOf(c.request, "PlayFabId");
    if (id.empty() || !PlayerExists(c.db, id)) throw ApiError::AccountNotFound();
    return id;
}

nlohmann::json ServerGetPlayerStatistics(CallContext& c) {
    const auto id = TargetPlayer(c);
    const auto names = TextListOf(c.request, "StatisticNames");
    auto s = c.db.Prepare("SELECT s.name, s.value, s.version FROM statistics s LEFT JOIN statistic_versions v ON v.name = s.name "
                          "WHERE s.player_id = ? AND s.version = COALESCE(v.version, 0) ORDER BY s.name");
    s.Bind(1, id);
    nlohmann::json list = nlohmann::json::array();
    while (s.Step())
        if (!names || std::find(names->begin(), names->end(), s.Text(0)) != names->end())
            list.push_back({{"StatisticName", s.Text(0)}, {"Value", s.Int(1)}, {"Version", s.Int(2)}});
    return {{"PlayFabId", id}, {"Statistics", list}};
}

nlohmann::json ServerUpdatePlayerStatistics(CallContext& c) {
    const auto id = TargetPlayer(c);
    const auto it = c.request.find("Statistics");
    if (it == c.request.end() || !it->is_array() || it->empty() || it->size() > 50) throw ApiError::InvalidParams("Statistics must hold 1 to 50 updates");
    const auto maximum = MaximumStatistic(c.db);
    Database::Transaction transaction(c.db);
    for (const auto& update : *it) {
        const auto name = TextOf(update, "StatisticName");
        const auto value = IntOf(update, "Value");
        if (name.empty() || name.size() > 64 || !value) throw ApiError::InvalidParams("Each update needs StatisticName and Value");
        if (*value > maximum) throw ApiError::InvalidParams("Value is above the statistic maximum of " + std::to_string(maximum));
        auto version = c.db.Prepare("SELECT version FROM statistic_versions WHERE name = ?");
        version.Bind(1, name);
        const std::int64_t current = version.Step() ? version.Int(0) : 0;
        auto s = c.db.Prepare("INSERT OR REPLACE INTO statistics(player_id, name, version, value, updated) VALUES(?, ?, ?, ?, ?)");
        s.Bind(1, id).Bind(2, name).Bind(3, current).Bind(4, *value).Bind(5, c.nowMs).Run();
    }
    transaction.Commit();
    return nlohmann::json::object();
}

void AddToolServerCalls(CallTable& calls) {
    calls["GetPlayersInSegment"] = GetPlayersInSegment;
    calls["GetPlayerStatistics"] = ServerGetPlayerStatistics;
    calls["UpdatePlayerStatistics"] = ServerUpdatePlayerStatistics;
}

const bool kRegistered = RegisterExtension({
    .name = "pvp-tools",
    .schema = kToolSchema,
    .addClientCalls = AddToolClientCalls,
    .addServerCalls = AddToolServerCalls,
    .cloudFunctions = {},
    .seed = nullptr,
});

}  // namespace

}  // namespace Zeph::Server::Pvp
