// The client calls: each reads the request, acts for the session's player only,
// and returns the answer's data.
//
//   1. Sign-in
//   2. User, title and publisher data
//   3. Account, social, events, push, time
//   4. Statistics and leaderboards
//   5. Inventory and catalogues
//   6. Cloud functions
#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/platform/Log.h"
#include "server/ServerContext.h"

namespace Zeph::Server {

namespace {

// ---- 1. Sign-in ---------------------------------------------------------------

nlohmann::json LoginWithCustomID(CallContext& c) {
    if (TextOf(c.request, "TitleId") != c.options.titleId) throw ApiError(400, 1004, "InvalidTitleId", "Unknown title");
    const std::string customId = TextOf(c.request, "CustomId");
    if (customId.empty() || customId.size() > 100) throw ApiError::InvalidParams("CustomId must be 1 to 100 characters");
    // The table is searched by hash and never holds the id itself. The "custom:" prefix is part of
    // the hashed text, so changing it would make the existing accounts impossible to find.
    const std::string idHash = Sha256Hex("custom:" + customId);
    // One transaction spans the lookup, a new player, the session and the purge. The errors thrown
    // below leave before Commit.
    Database::Transaction transaction(c.db);
    auto find = c.db.Prepare("SELECT id, last_login, banned_until FROM players WHERE custom_id_hash = ?");
    find.Bind(1, idHash);
    std::string playerId;
    bool created = false;
    std::optional<std::int64_t> lastLogin;
    if (find.Step()) {
        playerId = find.Text(0);
        // Read before the row is stamped further down, so the answer reports the previous sign-in
        // and leaves the time out for a first one.
        if (!find.IsNull(1)) lastLogin = find.Int(1);
        // A null or past banned_until is no ban, and a ban that ends exactly now no longer counts.
        // The check stands before the session insert, so a banned player gets no ticket.
        if (!find.IsNull(2) && find.Int(2) > c.nowMs) throw ApiError(403, 1002, "AccountBanned", "The account is banned");
    } else {
        // An unknown id creates a player only when the request asks for it; otherwise the client
        // learns that no account exists.
        if (!BoolOf(c.request, "CreateAccount")) throw ApiError::AccountNotFound();
        playerId = RandomHex(8);
        std::transform(playerId.begin(), playerId.end(), playerId.begin(), ::toupper);
        auto insert = c.db.Prepare("INSERT INTO players(id, custom_id_hash, created) VALUES(?, ?, ?)");
        insert.Bind(1, playerId).Bind(2, idHash).Bind(3, c.nowMs).Run();
        created = true;
    }
    // The client receives the ticket itself while the sessions table keeps its hash, so the ticket
    // cannot be read back from the database later.
    const std::string ticket = RandomHex(32);
    // Hours become milliseconds to match nowMs: a lifetime of 24 hours adds 86,400,000. Fractions
    // of an hour work too, since the product is cast only at the end.
    const auto expires = c.nowMs + static_cast<std::int64_t>(c.options.ticketLifetimeHours * 3600.0 * 1000.0);
    auto session = c.db.Prepare("INSERT INTO sessions(ticket_hash, player_id, expires) VALUES(?, ?, ?)");
    session.Bind(1, Sha256Hex(ticket)).Bind(2, playerId).Bind(3, expires).Run();
    auto stamp = c.db.Prepare("UPDATE players SET last_login = ? WHERE id = ?");
    stamp.Bind(1, c.nowMs).Bind(2, playerId).Run();
    // Sign-in also clears the expired sessions of all players. The row just inserted survives as
    // long as the configured lifetime is above zero.
    auto purge = c.db.Prepare("DELETE FROM sessions WHERE expires <= ?");
    purge.Bind(1, c.nowMs).Run();
    transaction.Commit();
    Engine::Log::Info("[LocalBackend] Player " + playerId + (created ? " created and signed in" : " signed in"));
    nlohmann::json out{{"SessionTicket", ticket}, {"PlayFabId", playerId}, {"NewlyCreated", created}};
    if (lastLogin) out["LastLoginTime"] = IsoTime(*lastLogin);
    return out;
}

// ---- 2. User, title and publisher data -------------------------------------------

CallHandler ReadData(DataKind kind, bool otherPlayersPublic) {
    // The two captured values fix what a handler may read. When otherPlayersPublic is false, a
    // PlayFabId in the request is ignored and the caller's own data is returned.
    return [kind, otherPlayersPublic](CallContext& c) {
        std::string target = otherPlayersPublic ? TextOf(c.request, "PlayFabId", c.playerId) : c.playerId;
        // An id sent as an empty string means the caller, just like an absent one.
        if (target.empty()) target = c.playerId;
        // The existence check applies to other players only, and the same flag tells ReadUserData
        // that the reader is not the owner.
        const bool other = target != c.playerId;
        if (other && !PlayerExists(c.db, target)) throw ApiError::AccountNotFound();
        return nlohmann::json{{"Data", ReadUserData(c.db, target, kind, TextListOf(c.request, "Keys"), other)},
                              {"DataVersion", DataVersion(c.db, target, kind)}};
    };
}

CallHandler WriteData(DataKind kind) {
    // The player written to is the session's, never one named in the request. Data and
    // KeysToRemove default to JSON null, and Permission to "Private". The version in the answer is
    // read after the commit, so it reflects this write.
    return [kind](CallContext& c) {
        Database::Transaction transaction(c.db);
        WriteUserData(c.db, c.playerId, kind, c.request.value("Data", nlohmann::json()), TextOf(c.request, "Permission", "Private"),
                      c.request.value("KeysToRemove", nlohmann::json()), c.nowMs);
        transaction.Commit();
        return nlohmann::json{{"DataVersion", DataVersion(c.db, c.playerId, kind)}};
    };
}

// Without a key list all rows of the chosen group are returned, while an empty list matches none.
// Requested keys that do not exist are left out without an error.
nlohmann::json ReadTitleData(Database& db, int internal, const std::optional<std::vector<std::string>>& keys) {
    auto s = db.Prepare("SELECT key, value FROM title_data WHERE internal = ? ORDER BY key");
    s.Bind(1, internal);
    nlohmann::json data = nlohmann::json::object();
    while (s.Step()) {
        const auto key = s.Text(0);
        if (keys && std::find(keys->begin(), keys->end(), key) == keys->end()) continue;
        data[key] = s.Text(1);
    }
    return data;
}

// Passing 0 keeps internal rows, such as "DisplayNameRules", out of the answer even when the
// client asks for them by name.
nlohmann::json GetTitleData(CallContext& c) { return {{"Data", ReadTitleData(c.db, 0, TextListOf(c.request, "Keys"))}}; }

nlohmann::json GetTitleNews(CallContext& c) {
    // A count of 500 becomes 100 and -3 becomes 0. The lower bound matters because SQLite reads a
    // negative LIMIT as no limit.
    const int count = std::clamp(IntOf(c.request, "Count").value_or(10), 0, 100);
    // The news_id settles the order of items with the same timestamp, so repeated calls agree.
    auto s = c.db.Prepare("SELECT news_id, title, body, timestamp FROM title_news ORDER BY timestamp DESC, news_id LIMIT ?");
    s.Bind(1, count);
    nlohmann::json news = nlohmann::json::array();
    while (s.Step()) news.push_back({{"NewsId", s.Text(0)}, {"Title", s.Text(1)}, {"Body", s.Text(2)}, {"Timestamp", IsoTime(s.Int(3))}});
    return {{"News", news}};
}

// ---- 3. Account, social, events, push, time ------------------------------------------

// The display-name rules: the internal title data "DisplayNameRules" ({"minLength", "maxLength",
// "characters", "bannedWords"}), else 3 to 25 letters, digits and underscores.
struct DisplayNameRules {
    std::size_t minLength = 3, maxLength = 25;
    std::string characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
    std::vector<std::string> bannedWords;
};

// Each member is taken over on its own, and one that is missing or of the wrong type keeps its
// default: {"minLength": 5} gives names of 5 to 25 characters. Negative or fractional lengths are
// not unsigned numbers and are passed over.
DisplayNameRules ReadDisplayNameRules(Database& db) {
    DisplayNameRules rules;
    auto s = db.Prepare("SELECT value FROM title_data WHERE internal = 1 AND key = 'DisplayNameRules'");
    if (!s.Step()) return rules;
    const auto j = ParseBounded(s.Text(0));
    if (!j.is_object()) return rules;
    if (j.contains("minLength") && j["minLength"].is_number_unsigned()) rules.minLength = j["minLength"].get<std::size_t>();
    if (j.contains("maxLength") && j["maxLength"].is_number_unsigned()) rules.maxLength = j["maxLength"].get<std::size_t>();
    if (j.contains("characters") && j["characters"].is_string()) rules.characters = j["characters"].get<std::string>();
    // Empty words are dropped because an empty string is found in every name and would refuse them
    // all.
    if (j.contains("bannedWords") && j["bannedWords"].is_array())
        for (const auto& word : j["bannedWords"])
            if (word.is_string() && !word.get<std::string>().empty()) rules.bannedWords.push_back(word.get<std::string>());
    return rules;
}

// The bytes pass through unsigned char because std::tolower is undefined for negative values other
// than EOF.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Checks the length, then the characters, banned words and uniqueness, and reports the first rule
// broken. The name is stored as typed, but compared in lower case.
nlohmann::json UpdateUserTitleDisplayName(CallContext& c) {
    const auto name = TextOf(c.request, "DisplayName");
    const auto rules = ReadDisplayNameRules(c.db);
    // size() counts bytes, which equals characters as long as the allowed set is plain ASCII, as
    // the default set is.
    if (name.size() < rules.minLength || name.size() > rules.maxLength)
        throw ApiError::InvalidParams("DisplayName must be " + std::to_string(rules.minLength) + " to " + std::to_string(rules.maxLength) + " characters");
    if (name.find_first_not_of(rules.characters) != std::string::npos) throw ApiError::InvalidParams("DisplayName holds a character that is not allowed");
    const auto lower = Lower(name);
    // Words match anywhere in the name, whatever the case: a banned "bat" also refuses "Combat7".
    for (const auto& word : rules.bannedWords)
        if (lower.find(Lower(word)) != std::string::npos) throw ApiError(400, 1242, "ProfaneDisplayName", "DisplayName holds a word that is not allowed");
    // Leaving out the caller's own row lets players change just the case of their name, say from
    // "Ann" to "ANN". For anyone else "ann" is then taken.
    auto taken = c.db.Prepare("SELECT 1 FROM players WHERE lower(display_name) = ? AND id != ?");
    taken.Bind(1, lower).Bind(2, c.playerId);
    if (taken.Step()) throw ApiError(400, 1058, "NameNotAvailable", "Name not available");
    auto s = c.db.Prepare("UPDATE players SET display_name = ? WHERE id = ?");
    s.Bind(1, name).Bind(2, c.playerId).Run();
    return {{"DisplayName", name}};
}

nlohmann::json WritePlayerEvent(CallContext& c) {
    const auto name = TextOf(c.request, "EventName");
    if (name.empty() || name.size() > 64) throw ApiError::InvalidParams("EventName must be 1 to 64 characters");
    // The body is stored as JSON text, and an absent one as an empty object.
    auto s = c.db.Prepare("INSERT INTO player_events(player_id, name, body, timestamp) VALUES(?, ?, ?, ?)");
    s.Bind(1, c.playerId).Bind(2, name).Bind(3, c.request.value("Body", nlohmann::json::object()).dump()).Bind(4, c.nowMs).Run();
    // The id is made for the answer alone; the stored event does not carry it.
    return {{"EventId", RandomHex(8)}};
}

nlohmann::json RegisterPush(CallContext& c) {
    const auto token = TextOf(c.request, "DeviceToken");
    if (token.empty()) throw ApiError::InvalidParams("DeviceToken is required");
    // Only a hash of the token is kept, so the row shows that a device was registered but cannot
    // be used to address it.
    auto s = c.db.Prepare("INSERT OR REPLACE INTO push_registrations(player_id, token_hash, updated) VALUES(?, ?, ?)");
    s.Bind(1, c.playerId).Bind(2, Sha256Hex(token)).Bind(3, c.nowMs).Run();
    return nlohmann::json::object();
}

// An unknown player gives an empty name instead of an error, so Entries can still list the row.
std::string DisplayNameOf(Database& db, const std::string& playerId) {
    auto s = db.Prepare("SELECT display_name FROM players WHERE id = ?");
    s.Bind(1, playerId);
    return s.Step() ? s.Text(0) : std::string();
}

// Friendship runs one way: these are the players this player has added, and they need not have
// added the player in return.
std::vector<std::string> FriendIds(Database& db, const std::string& playerId) {
    auto s = db.Prepare("SELECT friend_id FROM friends WHERE player_id = ? ORDER BY friend_id");
    s.Bind(1, playerId);
    std::vector<std::string> out;
    while (s.Step()) out.push_back(s.Text(0));
    return out;
}

nlohmann::json GetFriendsList(CallContext& c) {
    // The inner join leaves out friends whose player row no longer exists.
    auto s = c.db.Prepare("SELECT f.friend_id, p.display_name, f.tags FROM friends f JOIN players p ON p.id = f.friend_id WHERE f.player_id = ? ORDER BY f.friend_id");
    s.Bind(1, c.playerId);
    nlohmann::json friends = nlohmann::json::array();
    while (s.Step()) {
        auto tags = ParseBounded(s.Text(2));
        // Stored tags that are not a JSON array are sent as an empty list, so the client can rely
        // on the type.
        friends.push_back({{"FriendPlayFabId", s.Text(0)}, {"TitleDisplayName", s.Text(1)}, {"Tags", tags.is_array() ? tags : nlohmann::json::array()}});
    }
    return {{"Friends", friends}};
}

// Shared by the calls that add, remove or tag a friend. An empty id, the caller's own id and an
// unknown player all end in the same not-found error.
std::string FriendOf(CallContext& c) {
    const auto friendId = TextOf(c.request, "FriendPlayFabId");
    if (friendId.empty() || friendId == c.playerId || !PlayerExists(c.db, friendId)) throw ApiError::AccountNotFound();
    return friendId;
}

nlohmann::json AddFriend(CallContext& c) {
    // Adding a friend who is already listed is no error: the insert is ignored and the answer says
    // Created false.
    auto s = c.db.Prepare("INSERT OR IGNORE INTO friends(player_id, friend_id) VALUES(?, ?)");
    s.Bind(1, c.playerId).Bind(2, FriendOf(c)).Run();
    // changes() reports on the latest statement, so no other write may come between Run and this
    // line.
    return {{"Created", c.db.changes() > 0}};
}

nlohmann::json RemoveFriend(CallContext& c) {
    // Removing a player who exists but is not on the list deletes nothing and still succeeds.
    auto s = c.db.Prepare("DELETE FROM friends WHERE player_id = ? AND friend_id = ?");
    s.Bind(1, c.playerId).Bind(2, FriendOf(c)).Run();
    return nlohmann::json::object();
}

nlohmann::json SetFriendTags(CallContext& c) {
    const auto friendId = FriendOf(c);
    // The new list replaces the old one as a whole, so a request without Tags clears them.
    const auto tags = TextListOf(c.request, "Tags").value_or(std::vector<std::string>{});
    auto s = c.db.Prepare("UPDATE friends SET tags = ? WHERE player_id = ? AND friend_id = ?");
    s.Bind(1, nlohmann::json(tags).dump()).Bind(2, c.playerId).Bind(3, friendId).Run();
    // No matching row means that the player exists but is not the caller's friend. Setting the
    // same tags again passes, because SQLite counts matched rows even when their values stay the
    // same.
    if (c.db.changes() == 0) throw ApiError::AccountNotFound();
    return nlohmann::json::object();
}

// Looks the account up by PlayFabId first, then by title display name, and takes the caller when
// the request names nobody.
nlohmann::json GetAccountInfo(CallContext& c) {
    std::string target = TextOf(c.request, "PlayFabId");
    const auto displayName = TextOf(c.request, "TitleDisplayName");
    if (target.empty() && !displayName.empty()) {
        // This comparison is exact, unlike the one that guards new names, and the oldest account
        // wins if several match.
        auto s = c.db.Prepare("SELECT id FROM players WHERE display_name = ? ORDER BY created LIMIT 1");
        s.Bind(1, displayName);
        if (!s.Step()) throw ApiError::AccountNotFound();
        target = s.Text(0);
    }
    // A user name or e-mail address blocks the fallback to the caller. Without this test, a search
    // for someone else would return the caller's own account.
    if (target.empty() && TextOf(c.request, "Username").empty() && TextOf(c.request, "Email").empty()) target = c.playerId;
    if (target.empty()) throw ApiError::AccountNotFound();   // no user names or e-mail addresses are kept here
    auto s = c.db.Prepare("SELECT id, display_name, created FROM players WHERE id = ?");
    s.Bind(1, target);
    if (!s.Step()) throw ApiError::AccountNotFound();
    return {{"AccountInfo",
             {{"PlayFabId", s.Text(0)}, {"Created", IsoTime(s.Int(2))}, {"TitleInfo", {{"DisplayName", s.Text(1)}, {"Created", IsoTime(s.Int(2))}}}}}};
}

// Answers with an empty list whatever ids are sent, so the client finds no matching players.
nlohmann::json GetPlayFabIDsFromKongregateIDs(CallContext&) { return {{"Data", nlohmann::json::array()}}; }

// Uses the call's own timestamp, the same one that stamps the writes of other calls.
nlohmann::json GetTime(CallContext& c) { return {{"Time", IsoTime(c.nowMs)}}; }

// ---- 4. Statistics and leaderboards --------------------------------------------------

int CurrentVersion(Database& db, const std::string& name) {
    // A statistic without a version row is at version 0, so a new statistic needs no set-up before
    // its first write.
    auto s = db.Prepare("SELECT version FROM statistic_versions WHERE name = ?");
    s.Bind(1, name);
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

nlohmann::json UpdatePlayerStatistics(CallContext& c) {
    auto it = c.request.find("Statistics");
    // The iterator check must come first, since the later conditions read through it. An empty
    // list is refused as well as one above 50.
    if (it == c.request.end() || !it->is_array() || it->empty() || it->size() > 50) throw ApiError::InvalidParams("Statistics must hold 1 to 50 updates");
    const auto maximum = MaximumStatistic(c.db);
    // The updates share one transaction, and any invalid entry throws before Commit. A list whose
    // third entry is bad therefore does not commit the first two.
    Database::Transaction transaction(c.db);
    for (const auto& update : *it) {
        const auto name = TextOf(update, "StatisticName");
        const auto value = IntOf(update, "Value");
        if (name.empty() || !value) throw ApiError::InvalidParams("Each update needs StatisticName and Value");
        if (!IsStatisticName(name)) throw ApiError::InvalidParams("A StatisticName is a letter, then letters, digits or underscores (at most 64)");
        // The standings the server keeps from results it checked itself are never the client's to set.
        if (IsServerOwnedStatistic(c.db, name)) throw ApiError::NotAuthorized("The statistic " + name + " is kept by the server");
        if (*value > maximum) throw ApiError::InvalidParams("Value is above the statistic maximum of " + std::to_string(maximum));
        // A request may leave the version out and gets the current one. Naming an older version
        // fails, so closed standings stay as they were.
        const int current = CurrentVersion(c.db, name);
        if (auto version = IntOf(update, "Version"); version && *version != current)
            throw ApiError(400, 1306, "StatisticVersionClosedForWrites", "Only the current version of a statistic can be written");
        // The value is written as sent, neither added to an earlier one nor compared with it. The
        // fresh updated time also counts in Ranking, where the earlier write wins a tie.
        auto s = c.db.Prepare("INSERT OR REPLACE INTO statistics(player_id, name, version, value, updated) VALUES(?, ?, ?, ?, ?)");
        s.Bind(1, c.playerId).Bind(2, name).Bind(3, current).Bind(4, *value).Bind(5, c.nowMs).Run();
    }
    transaction.Commit();
    return nlohmann::json::object();
}

// Holds no position: a player's rank is the index in the vector that Ranking returns.
struct Ranked {
    std::string playerId;
    int value;
};

// The ranking of a statistic version: highest value first, earlier writes first on ties.
std::vector<Ranked> Ranking(Database& db, const std::string& name, int version, const std::vector<std::string>* only) {
    // Ending the order with player_id leaves no ties, so pages fetched one after another neither
    // repeat nor skip players while the standings stay unchanged.
    auto s = db.Prepare("SELECT player_id, value FROM statistics WHERE name = ? AND version = ? ORDER BY value DESC, updated ASC, player_id ASC");
    s.Bind(1, name).Bind(2, version);
    std::vector<Ranked> out;
    while (s.Step()) {
        Ranked r{s.Text(0), static_cast<int>(s.Int(1))};
        // Others are dropped before positions exist, so a friends' ranking counts 0, 1, 2 within
        // the circle, not among all players. A null only keeps everyone.
        if (only && std::find(only->begin(), only->end(), r.playerId) == only->end()) continue;
        out.push_back(std::move(r));
    }
    return out;
}

// Positions are zero-based and refer to the whole ranking, not to the page. With 25 ranked
// players, first 20 and count 10 give positions 20 to 24, and a start past the end gives an empty
// list. Names are looked up for the page alone.
nlohmann::json Entries(Database& db, const std::vector<Ranked>& ranking, std::size_t first, std::size_t count) {
    nlohmann::json entries = nlohmann::json::array();
    for (std::size_t i = first; i < ranking.size() && i < first + count; ++i) {
        const auto name = DisplayNameOf(db, ranking[i].playerId);
        entries.push_back({{"PlayFabId", ranking[i].playerId}, {"DisplayName", name}, {"Position", static_cast<int>(i)},
                           {"StatValue", ranking[i].value}, {"Profile", {{"PlayerId", ranking[i].playerId}, {"DisplayName", name}}}});
    }
    return entries;
}

// Where a leaderboard page starts, and whose standings it ranks.
enum class LeaderboardStart { AtPosition, AroundPlayer };   // "StartPosition", or centred on "PlayFabId" (the caller)
enum class LeaderboardCircle { Everyone, Friends };          // every player, or the caller and their friends

CallHandler Leaderboard(LeaderboardStart start, LeaderboardCircle circleOf) {
    return [start, circleOf](CallContext& c) {
        // One handler serves four calls: the two captured choices decide whose standings are
        // ranked and how the first row is found, and the rest is shared.
        const bool friendsOnly = circleOf == LeaderboardCircle::Friends;
        const auto name = TextOf(c.request, "StatisticName");
        if (name.empty()) throw ApiError::InvalidParams("StatisticName is required");
        // Older versions can still be read by number, although UpdatePlayerStatistics no longer
        // writes to them.
        const int version = IntOf(c.request, "Version").value_or(CurrentVersion(c.db, name));
        const std::size_t count = static_cast<std::size_t>(std::clamp(IntOf(c.request, "MaxResultsCount").value_or(10), 0, 100));
        // Declared outside the branch because Ranking gets a pointer to it.
        std::vector<std::string> circle;
        if (friendsOnly) {
            circle = FriendIds(c.db, c.playerId);
            // FriendIds does not include the caller, who would otherwise be missing from their own
            // friends' board.
            circle.push_back(c.playerId);
        }
        const auto ranking = Ranking(c.db, name, version, friendsOnly ? &circle : nullptr);
        std::size_t first = 0;
        if (start == LeaderboardStart::AroundPlayer) {
            const auto target = TextOf(c.request, "PlayFabId", c.playerId);
            auto it = std::find_if(ranking.begin(), ranking.end(), [&](const Ranked& r) { return r.playerId == target; });
            // A player without a value in this version counts as position 0, so the page shows the
            // top of the board.
            const std::size_t at = it == ranking.end() ? 0 : static_cast<std::size_t>(it - ranking.begin());
            // Centres the page on the player: with count 10, position 30 starts the page at 25,
            // and position 3 starts it at 0. The comparison keeps the unsigned subtraction from
            // wrapping. Near the end the page gets shorter instead of moving up.
            first = at > count / 2 ? at - count / 2 : 0;
        } else {
            // The clamp comes before the cast, since a negative number would become a huge
            // unsigned one.
            first = static_cast<std::size_t>(std::max(0, IntOf(c.request, "StartPosition").value_or(0)));
        }
        return nlohmann::json{{"Leaderboard", Entries(c.db, ranking, first, count)}, {"Version", version}};
    };
}

// ---- 5. Inventory and catalogues ------------------------------------------------------

nlohmann::json GetUserInventory(CallContext& c);

nlohmann::json ConsumeItem(CallContext& c) {
    const auto instance = TextOf(c.request, "ItemInstanceId");
    // A missing count becomes 0 and fails the next test, so nothing is consumed by default.
    const auto count = IntOf(c.request, "ConsumeCount").value_or(0);
    if (count <= 0) throw ApiError::InvalidParams("ConsumeCount must be positive");
    // The uses are read and written in one transaction, as the new number is worked out from the
    // one just read.
    Database::Transaction transaction(c.db);
    auto s = c.db.Prepare("SELECT remaining_uses FROM inventory WHERE instance_id = ? AND player_id = ?");
    // Binding the player makes an item of someone else look the same as one that does not exist.
    // The statements below can then go by instance id alone.
    s.Bind(1, instance).Bind(2, c.playerId);
    if (!s.Step()) throw ApiError::ItemNotFound();
    // A null remaining_uses marks an item without a use count, which cannot be consumed. Asking
    // for 3 when 2 are left fails as a whole and takes nothing.
    if (s.IsNull(0) || s.Int(0) < count) throw ApiError(400, 1234, "NoRemainingUses", "The item has not that many uses left");
    const auto left = s.Int(0) - count;
    // Using up the last use deletes the item, while the answer still reports 0 left. Taking 2 of 3
    // uses updates the row to 1.
    if (left == 0) {
        auto remove = c.db.Prepare("DELETE FROM inventory WHERE instance_id = ?");
        remove.Bind(1, instance).Run();
    } else {
        auto update = c.db.Prepare("UPDATE inventory SET remaining_uses = ? WHERE instance_id = ?");
        update.Bind(1, left).Bind(2, instance).Run();
    }
    transaction.Commit();
    return {{"ItemInstanceId", instance}, {"RemainingUses", left}};
}

nlohmann::json GetCatalogItems(CallContext& c) {
    // A catalogue without rows gives an empty list, not an error, and the position column sets the
    // order in which the client sees the items.
    auto s = c.db.Prepare("SELECT item FROM catalog_items WHERE catalog = ? ORDER BY position");
    s.Bind(1, TextOf(c.request, "CatalogVersion", "Main"));
    nlohmann::json catalog = nlohmann::json::array();
    while (s.Step()) catalog.push_back(ParseBounded(s.Text(0)));
    return {{"Catalog", catalog}};
}

// ---- 6. Cloud functions ----------------------------------------------------------------

nlohmann::json ExecuteCloudScript(CallContext& c) {
    const auto name = TextOf(c.request, "FunctionName");
    // An unknown function fails the call itself. Once the function has started, its failures are
    // reported inside a successful answer under "Error", so clients must check for both.
    if (!HasCloudFunction(name)) throw ApiError(400, 1192, "CloudScriptNotFound", "No such cloud function");
    const auto started = std::chrono::steady_clock::now();
    nlohmann::json result{{"FunctionName", name}, {"Revision", 1}, {"Logs", nlohmann::json::array()}};
    try {
        // Lets a context flag force the failure path before the function or its transaction
        // starts.
        if (c.scriptError) throw CloudScriptError("Injected failure");
        // Lives inside the try block, so an exception leaves its scope without Commit before the
        // error is put into the answer.
        Database::Transaction transaction(c.db);
        result["FunctionResult"] = RunCloudFunction(c, name, c.request.value("FunctionParameter", nlohmann::json::object()));
        transaction.Commit();
    } catch (const CloudScriptError& e) {
        result["Error"] = {{"Error", "JavascriptException"}, {"Message", e.what()}, {"StackTrace", "at " + name}};
    } catch (const ApiError& e) {
        // Keeps the name of the API error, so the client can tell a refused action from a script
        // failure. Exceptions of other types pass through to the caller.
        result["Error"] = {{"Error", e.errorName}, {"Message", e.what()}, {"StackTrace", "at " + name}};
    }
    // Measured on success and failure alike, with a steady clock that changes to the system time
    // do not disturb.
    result["ExecutionTimeSeconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

} // namespace

// Stands outside the unnamed namespace, so code in other files can link to it and ask for any
// player's inventory.
nlohmann::json InventoryOf(Database& db, const std::string& playerId) {
    auto s = db.Prepare("SELECT item_id, instance_id, item_class, catalog, purchase_date, remaining_uses FROM inventory WHERE player_id = ? ORDER BY purchase_date, instance_id");
    s.Bind(1, playerId);
    nlohmann::json items = nlohmann::json::array();
    while (s.Step()) {
        nlohmann::json item{{"ItemId", s.Text(0)}, {"ItemInstanceId", s.Text(1)}, {"ItemClass", s.Text(2)}, {"CatalogVersion", s.Text(3)},
                            {"PurchaseDate", IsoTime(s.Int(4))}};
        // The member is left out for items without a use count, so its absence does not mean 0.
        if (!s.IsNull(5)) item["RemainingUses"] = s.Int(5);
        items.push_back(std::move(item));
    }
    auto currencies = db.Prepare("SELECT code, amount FROM currencies WHERE player_id = ? ORDER BY code");
    currencies.Bind(1, playerId);
    // Starts as an object so that a player without currencies gets {} and not null.
    nlohmann::json balances = nlohmann::json::object();
    while (currencies.Step()) balances[currencies.Text(0)] = currencies.Int(1);
    return {{"PlayFabId", playerId}, {"Inventory", items}, {"VirtualCurrency", balances}};
}

namespace {
// Defines the function declared earlier; both unnamed namespace blocks are the same namespace
// within this file. The owner's id is removed because the caller asked for their own items.
nlohmann::json GetUserInventory(CallContext& c) {
    auto out = InventoryOf(c.db, c.playerId);
    out.erase("PlayFabId");
    return out;
}
} // namespace

// Fills the table that maps a call's name to its handler. The keys are the names clients send, so
// they must not change, and assigning by key replaces a handler already registered under that
// name.
void AddClientCalls(CallTable& calls) {
    calls["LoginWithCustomID"] = LoginWithCustomID;
    calls["ExecuteCloudScript"] = ExecuteCloudScript;
    calls["GetUserData"] = ReadData(DataKind::User, true);
    // Read-only data gets a read handler but no write handler among these calls, so clients cannot
    // change it through UpdateUserData.
    calls["GetUserReadOnlyData"] = ReadData(DataKind::ReadOnly, true);
    // Publisher data is the one kind here that is limited to the caller's own.
    calls["GetUserPublisherData"] = ReadData(DataKind::Publisher, false);
    calls["UpdateUserData"] = WriteData(DataKind::User);
    calls["UpdateUserPublisherData"] = WriteData(DataKind::Publisher);
    calls["GetTitleData"] = GetTitleData;
    calls["GetTitleNews"] = GetTitleNews;
    calls["UpdateUserTitleDisplayName"] = UpdateUserTitleDisplayName;
    calls["WritePlayerEvent"] = WritePlayerEvent;
    calls["AndroidDevicePushNotificationRegistration"] = RegisterPush;
    calls["GetFriendsList"] = GetFriendsList;
    calls["AddFriend"] = AddFriend;
    calls["RemoveFriend"] = RemoveFriend;
    calls["SetFriendTags"] = SetFriendTags;
    calls["GetAccountInfo"] = GetAccountInfo;
    calls["GetPlayFabIDsFromKongregateIDs"] = GetPlayFabIDsFromKongregateIDs;
    calls["GetTime"] = GetTime;
    calls["UpdatePlayerStatistics"] = UpdatePlayerStatistics;
    calls["GetLeaderboard"] = Leaderboard(LeaderboardStart::AtPosition, LeaderboardCircle::Everyone);
    calls["GetLeaderboardAroundPlayer"] = Leaderboard(LeaderboardStart::AroundPlayer, LeaderboardCircle::Everyone);
    calls["GetFriendLeaderboard"] = Leaderboard(LeaderboardStart::AtPosition, LeaderboardCircle::Friends);
    calls["GetFriendLeaderboardAroundPlayer"] = Leaderboard(LeaderboardStart::AroundPlayer, LeaderboardCircle::Friends);
    calls["GetUserInventory"] = GetUserInventory;
    calls["ConsumeItem"] = ConsumeItem;
    calls["GetCatalogItems"] = GetCatalogItems;
}

} // namespace Zeph::Server
