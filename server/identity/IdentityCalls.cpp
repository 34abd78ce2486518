// The identity area of the local backend: the stand-ins of the outside identity
// providers obtain their tokens here, and the sign-in, link and unlink calls of
// every identity kind check them.
//
//   1. Tables and token checks
//   2. Provider endpoint (tokens for a simulated identity)
//   3. Sign-in calls
//   4. Link and unlink calls
//   5. Account identities in GetAccountInfo
//
// A provider token is random (128 bits), stored only as its SHA-256 and bound
// to one provider and one identity. A Google server auth code is accepted once;
// access tokens and social-platform player ids until they expire. A token the
// server never issued, or one issued for another provider, is refused, so a
// client cannot sign in to an identity by naming it.
#include <algorithm>

#include "engine/platform/Log.h"
#include "server/ServerContext.h"
#include "server/ServerExtensions.h"

namespace Zeph::Server {

namespace {

// ---- 1. Tables and token checks --------------------------------------------------

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS identity_tokens(token_hash TEXT PRIMARY KEY, provider TEXT NOT NULL, kind TEXT NOT NULL, identity TEXT NOT NULL,
  expires INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS linked_identities(provider TEXT NOT NULL, identity TEXT NOT NULL, player_id TEXT NOT NULL REFERENCES players(id),
  PRIMARY KEY(provider, identity), UNIQUE(provider, player_id));
)sql";

constexpr std::int64_t kCodeLifetimeMs = 10LL * 60 * 1000;
constexpr std::int64_t kAccessLifetimeMs = 60LL * 60 * 1000;
constexpr std::int64_t kPlayerIdLifetimeMs = 365LL * 24 * 3600 * 1000;
constexpr std::int64_t kRefreshWindowMs = 90LL * 24 * 3600 * 1000;   // an expired access token may still be renewed this long
constexpr std::size_t kMaxTokenLength = 256;

ApiError InvalidToken(const std::string& provider) { return {401, 1409, "InvalidIdentityToken", "The " + provider + " token is not valid"}; }
ApiError NotSupported() { return {400, 1160, "NotSupported", "This identity kind is not available"}; }

std::string IssueToken(Database& db, const std::string& provider, const std::string& kind, const std::string& identity, std::int64_t nowMs,
                       std::int64_t lifetimeMs) {
    const std::string token = RandomHex(16);
    auto s = db.Prepare("INSERT INTO identity_tokens(token_hash, provider, kind, identity, expires) VALUES(?, ?, ?, ?, ?)");
    s.Bind(1, Sha256Hex(token)).Bind(2, provider).Bind(3, kind).Bind(4, identity).Bind(5, nowMs + lifetimeMs).Run();
    return token;
}

// The identity a token stands for; a single-use kind is spent by the check.
std::string CheckToken(Database& db, const std::string& provider, const std::string& kind, const std::string& token, std::int64_t nowMs,
                       bool singleUse) {
    if (token.empty() || token.size() > kMaxTokenLength) throw InvalidToken(provider);
    auto s = db.Prepare("SELECT identity, expires, used FROM identity_tokens WHERE token_hash = ? AND provider = ? AND kind = ?");
    s.Bind(1, Sha256Hex(token)).Bind(2, provider).Bind(3, kind);
    if (!s.Step() || s.Int(1) <= nowMs || (singleUse && s.Int(2) != 0)) throw InvalidToken(provider);
    const std::string identity = s.Text(0);
    if (singleUse) {
        auto spend = db.Prepare("UPDATE identity_tokens SET used = 1 WHERE token_hash = ?");
        spend.Bind(1, Sha256Hex(token)).Run();
    }
    return identity;
}

// The identity a sign-in or link of `provider` proves, from its request.
std::string ProvenIdentity(CallContext& c, const std::string& provider) {
    const auto& r = c.request;
    if (provider == "google") {
        const auto code = TextOf(r, "ServerAuthCode");
        if (!code.empty()) return CheckToken(c.db, "google", "code", code, c.nowMs, true);
        return CheckToken(c.db, "google", "access", TextOf(r, "AccessToken"), c.nowMs, false);
    }
    if (provider == "facebook") return CheckToken(c.db, "facebook", "access", TextOf(r, "AccessToken"), c.nowMs, false);
    if (provider == "googleplay") return CheckToken(c.db, "googleplay", "player", TextOf(r, "AndroidDeviceId"), c.nowMs, false);
    if (provider == "gamecenter") {
        const auto id = r.contains("PlayerId") ? TextOf(r, "PlayerId") : TextOf(r, "GameCenterId");
        return CheckToken(c.db, "gamecenter", "player", id, c.nowMs, false);
    }
    throw NotSupported();
}

std::optional<std::string> PlayerOfIdentity(Database& db, const std::string& provider, const std::string& identity) {
    auto s = db.Prepare("SELECT player_id FROM linked_identities WHERE provider = ? AND identity = ?");
    s.Bind(1, provider).Bind(2, identity);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

// The identity of a provider that the player's account carries, as it is shown back.
std::optional<std::string> IdentityOfPlayer(Database& db, const std::string& provider, const std::string& playerId) {
    auto s = db.Prepare("SELECT identity FROM linked_identities WHERE provider = ? AND player_id = ?");
    s.Bind(1, provider).Bind(2, playerId);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

// ---- 2. Provider endpoint -------------------------------------------------------------

// {Provider, Identity} -> the provider's tokens for that identity.
nlohmann::json IdentityIssueToken(CallContext& c) {
    const auto provider = TextOf(c.request, "Provider");
    const auto identity = TextOf(c.request, "Identity");
    if (identity.empty() || identity.size() > 128) throw ApiError::InvalidParams("Identity must be 1 to 128 characters");
    Database::Transaction transaction(c.db);
    nlohmann::json out = nlohmann::json::object();
    if (provider == "google") {
        out["ServerAuthCode"] = IssueToken(c.db, provider, "code", identity, c.nowMs, kCodeLifetimeMs);
        out["AccessToken"] = IssueToken(c.db, provider, "access", identity, c.nowMs, kAccessLifetimeMs);
    } else if (provider == "facebook") {
        out["AccessToken"] = IssueToken(c.db, provider, "access", identity, c.nowMs, kAccessLifetimeMs);
        out["AccessTokenExpires"] = c.nowMs + kAccessLifetimeMs;
    } else if (provider == "googleplay" || provider == "gamecenter") {
        out["PlayerId"] = IssueToken(c.db, provider, "player", identity, c.nowMs, kPlayerIdLifetimeMs);
    } else {
        throw NotSupported();
    }
    transaction.Commit();
    return out;
}

// {Provider, AccessToken} -> a fresh access token for the same identity. The old token is
// spent; one that expired less than the refresh window ago may still be renewed.
nlohmann::json IdentityRefreshToken(CallContext& c) {
    const auto provider = TextOf(c.request, "Provider");
    if (provider != "facebook") throw NotSupported();
    const auto token = TextOf(c.request, "AccessToken");
    if (token.empty() || token.size() > kMaxTokenLength) throw InvalidToken(provider);
    Database::Transaction transaction(c.db);
    auto find = c.db.Prepare("SELECT identity, expires, used FROM identity_tokens WHERE token_hash = ? AND provider = ? AND kind = 'access'");
    find.Bind(1, Sha256Hex(token)).Bind(2, provider);
    if (!find.Step() || find.Int(2) != 0 || find.Int(1) + kRefreshWindowMs <= c.nowMs) throw InvalidToken(provider);
    const std::string identity = find.Text(0);
    auto spend = c.db.Prepare("UPDATE identity_tokens SET used = 1, expires = MIN(expires, ?) WHERE token_hash = ?");
    spend.Bind(1, c.nowMs).Bind(2, Sha256Hex(token)).Run();
    nlohmann::json out{{"AccessToken", IssueToken(c.db, provider, "access", identity, c.nowMs, kAccessLifetimeMs)},
                       {"AccessTokenExpires", c.nowMs + kAccessLifetimeMs}};
    transaction.Commit();
    return out;
}

// ---- 3. Sign-in calls -----------------------------------------------------------------------

std::string NewPlayer(Database& db, std::int64_t nowMs) {
    std::string playerId = RandomHex(8);
    std::transform(playerId.begin(), playerId.end(), playerId.begin(), ::toupper);
    auto insert = db.Prepare("INSERT INTO players(id, created) VALUES(?, ?)");
    insert.Bind(1, playerId).Bind(2, nowMs).Run();
    return playerId;
}

// Opens a session for the player: the ticket, the login stamp and the optional profile.
nlohmann::json OpenSession(CallContext& c, const std::string& playerId, bool created) {
    auto find = c.db.Prepare("SELECT last_login, banned_until, display_name FROM players WHERE id = ?");
    find.Bind(1, playerId);
    if (!find.Step()) throw ApiError::AccountNotFound();
    if (!find.IsNull(1) && find.Int(1) > c.nowMs) throw ApiError(403, 1002, "AccountBanned", "The account is banned");
    std::optional<std::int64_t> lastLogin;
    if (!find.IsNull(0)) lastLogin = find.Int(0);
    const std::string displayName = find.Text(2);
    const std::string ticket = RandomHex(32);
    const auto expires = c.nowMs + static_cast<std::int64_t>(c.options.ticketLifetimeHours * 3600.0 * 1000.0);
    auto session = c.db.Prepare("INSERT INTO sessions(ticket_hash, player_id, expires) VALUES(?, ?, ?)");
    session.Bind(1, Sha256Hex(ticket)).Bind(2, playerId).Bind(3, expires).Run();
    auto stamp = c.db.Prepare("UPDATE players SET last_login = ? WHERE id = ?");
    stamp.Bind(1, c.nowMs).Bind(2, playerId).Run();
    nlohmann::json out{{"SessionTicket", ticket}, {"PlayFabId", playerId}, {"NewlyCreated", created}};
    if (lastLogin) out["LastLoginTime"] = IsoTime(*lastLogin);
    const auto info = c.request.find("InfoRequestParameters");
    if (info != c.request.end() && info->is_object() && info->value("GetPlayerProfile", false)) {
        nlohmann::json profile{{"PlayerId", playerId}};
        if (!displayName.empty()) profile["DisplayName"] = displayName;
        out["InfoResultPayload"] = {{"PlayerProfile", profile}};
    }
    return out;
}

CallHandler SignIn(std::string provider) {
    return [provider](CallContext& c) {
        if (TextOf(c.request, "TitleId") != c.options.titleId) throw ApiError(400, 1004, "InvalidTitleId", "Unknown title");
        Database::Transaction transaction(c.db);
        const std::string identity = ProvenIdentity(c, provider);
        bool created = false;
        auto playerId = PlayerOfIdentity(c.db, provider, identity);
        if (!playerId) {
            if (!BoolOf(c.request, "CreateAccount")) throw ApiError::AccountNotFound();
            playerId = NewPlayer(c.db, c.nowMs);
            auto link = c.db.Prepare("INSERT INTO linked_identities(provider, identity, player_id) VALUES(?, ?, ?)");
            link.Bind(1, provider).Bind(2, identity).Bind(3, *playerId).Run();
            created = true;
        }
        auto out = OpenSession(c, *playerId, created);
        transaction.Commit();
        Engine::Log::Info("[LocalBackend] Player " + *playerId + " signed in with a " + provider + " identity");
        return out;
    };
}

nlohmann::json RefuseSignIn(CallContext&) { throw NotSupported(); }

// The device's custom id is a credential: like the core sign-in, this area keeps only its hash.
std::string CustomIdHash(const std::string& customId) { return Sha256Hex("custom:" + customId); }

// ---- 4. Link and unlink calls ------------------------------------------------------------

void Link(CallContext& c, const std::string& provider, const std::string& identity) {
    const bool force = BoolOf(c.request, "ForceLink");
    const auto owner = PlayerOfIdentity(c.db, provider, identity);
    if (owner && *owner == c.playerId) return;
    if (owner && !force) throw ApiError(400, 1011, "AccountAlreadyLinked", "The identity is already linked to another account");
    const auto current = IdentityOfPlayer(c.db, provider, c.playerId);
    if (current && !force) throw ApiError(400, 1012, "LinkedAccountAlreadyClaimed", "The account already carries an identity of this kind");
    auto drop = c.db.Prepare("DELETE FROM linked_identities WHERE provider = ? AND (identity = ? OR player_id = ?)");
    drop.Bind(1, provider).Bind(2, identity).Bind(3, c.playerId).Run();
    auto add = c.db.Prepare("INSERT INTO linked_identities(provider, identity, player_id) VALUES(?, ?, ?)");
    add.Bind(1, provider).Bind(2, identity).Bind(3, c.playerId).Run();
}

CallHandler LinkProvider(std::string provider) {
    return [provider](CallContext& c) {
        Database::Transaction transaction(c.db);
        Link(c, provider, ProvenIdentity(c, provider));
        transaction.Commit();
        return nlohmann::json::object();
    };
}

nlohmann::json LinkCustomID(CallContext& c) {
    const auto customId = TextOf(c.request, "CustomId");
    if (customId.empty() || customId.size() > 100) throw ApiError::InvalidParams("CustomId must be 1 to 100 characters");
    Database::Transaction transaction(c.db);
    const std::string idHash = CustomIdHash(customId);
    auto owner = c.db.Prepare("SELECT id FROM players WHERE custom_id_hash = ?");
    owner.Bind(1, idHash);
    if (owner.Step() && owner.Text(0) != c.playerId && !BoolOf(c.request, "ForceLink"))
        throw ApiError(400, 1011, "AccountAlreadyLinked", "The identity is already linked to another account");
    Link(c, "custom", idHash);
    // The core sign-in finds accounts by the custom id's hash: move it with the link.
    auto clear = c.db.Prepare("UPDATE players SET custom_id_hash = NULL WHERE custom_id_hash = ? OR id = ?");
    clear.Bind(1, idHash).Bind(2, c.playerId).Run();
    auto set = c.db.Prepare("UPDATE players SET custom_id_hash = ? WHERE id = ?");
    set.Bind(1, idHash).Bind(2, c.playerId).Run();
    transaction.Commit();
    return nlohmann::json::object();
}

bool HasCustomID(Database& db, const std::string& playerId) {
    auto s = db.Prepare("SELECT custom_id_hash FROM players WHERE id = ?");
    s.Bind(1, playerId);
    return s.Step() && !s.IsNull(0);
}

CallHandler Unlink(std::string provider) {
    return [provider](CallContext& c) {
        Database::Transaction transaction(c.db);
        const bool customOnAccount = provider == "custom" && HasCustomID(c.db, c.playerId);
        if (!customOnAccount && !IdentityOfPlayer(c.db, provider, c.playerId)) throw ApiError(400, 1014, "AccountNotLinked", "The account carries no such identity");
        auto drop = c.db.Prepare("DELETE FROM linked_identities WHERE provider = ? AND player_id = ?");
        drop.Bind(1, provider).Bind(2, c.playerId).Run();
        if (provider == "custom") {
            auto clear = c.db.Prepare("UPDATE players SET custom_id_hash = NULL WHERE id = ?");
            clear.Bind(1, c.playerId).Run();
        }
        transaction.Commit();
        return nlohmann::json::object();
    };
}

nlohmann::json RefuseLink(CallContext&) { throw NotSupported(); }

// ---- 5. Account identities in GetAccountInfo --------------------------------------------------

// The account's own identities are added to its own account information only.
CallHandler WithIdentities(CallHandler core) {
    return [core](CallContext& c) {
        auto out = core(c);
        auto& info = out["AccountInfo"];
        if (!info.is_object() || info.value("PlayFabId", std::string()) != c.playerId) return out;
        // Only the custom id's hash is kept: the account shows that it has one, not which.
        if (HasCustomID(c.db, c.playerId)) info["CustomIdInfo"] = nlohmann::json::object();
        const std::pair<const char*, std::pair<const char*, const char*>> kinds[] = {
            {"google", {"GoogleInfo", "GoogleId"}},
            {"facebook", {"FacebookInfo", "FacebookId"}},     {"googleplay", {"AndroidDeviceInfo", "AndroidDeviceId"}},
            {"gamecenter", {"GameCenterInfo", "GameCenterId"}},
        };
        for (const auto& [provider, field] : kinds)
            if (auto identity = IdentityOfPlayer(c.db, provider, c.playerId)) info[field.first] = {{field.second, *identity}};
        return out;
    };
}

void AddIdentityCalls(CallTable& calls) {
    calls["IdentityIssueToken"] = IdentityIssueToken;
    calls["IdentityRefreshToken"] = IdentityRefreshToken;
    calls["LoginWithGoogleAccount"] = SignIn("google");
    calls["LoginWithFacebook"] = SignIn("facebook");
    calls["LoginWithAndroidDeviceID"] = SignIn("googleplay");
    calls["LoginWithGameCenter"] = SignIn("gamecenter");
    // Accounts registered with a user name (the PvP bot tools) are the PvP area's calls.
    for (const char* refused : {"LoginWithSteam", "LoginWithKongregate", "LoginWithPlayFab", "LoginWithEmailAddress"})
        calls[refused] = RefuseSignIn;
    calls["LinkCustomID"] = LinkCustomID;
    calls["LinkGoogleAccount"] = LinkProvider("google");
    calls["LinkFacebookAccount"] = LinkProvider("facebook");
    calls["LinkAndroidDeviceID"] = LinkProvider("googleplay");
    calls["LinkGameCenterAccount"] = LinkProvider("gamecenter");
    calls["LinkSteamAccount"] = RefuseLink;
    calls["UnlinkCustomID"] = Unlink("custom");
    calls["UnlinkGoogleAccount"] = Unlink("google");
    calls["UnlinkFacebookAccount"] = Unlink("facebook");
    calls["UnlinkAndroidDeviceID"] = Unlink("googleplay");
    calls["UnlinkGameCenterAccount"] = Unlink("gamecenter");
    calls["UnlinkSteamAccount"] = Unlink("steam");
    if (calls.count("GetAccountInfo")) calls["GetAccountInfo"] = WithIdentities(calls["GetAccountInfo"]);
}

const bool registered = RegisterExtension({
    .name = "identity",
    .schema = kSchema,
    .addClientCalls = AddIdentityCalls,
    .addServerCalls = nullptr,
    .callsWithoutSession = {"IdentityIssueToken", "IdentityRefreshToken", "LoginWithGoogleAccount", "LoginWithFacebook", "LoginWithAndroidDeviceID", "LoginWithGameCenter",
                            "LoginWithSteam", "LoginWithKongregate", "LoginWithPlayFab", "LoginWithEmailAddress", "RegisterPlayFabUser"},
    .cloudFunctions = {},
    .seed = nullptr,
});

} // namespace

} // namespace Zeph::Server
