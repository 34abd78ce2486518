// The referral service of the local backend: its users, the invites they send, the installs
// that came through an invite, and the purchases reported to it.
//
//   1. Tables, errors and bounds
//   2. Identity tokens (a backend client call) and their check
//   3. Users: start, identities, private properties
//   4. Invites and referrals
//   5. Purchases
//
// The service knows players only through its "playfab" identity, whose access token the backend
// issues to a logged-in session ("GetReferralIdentityToken"); a token is random, stored as its
// SHA-256, and stays valid only while that session lives. Every call that reads or changes
// referral state proves its player with such a token, so nobody acts as a player by naming them.
// Referral records are keyed by player: a player is referred once, never by themselves, and an
// invitee is told the link parameters the service stored with the invite (the inviter's player id
// among them, written by the service), not what the link text claims.
#include <algorithm>
#include <regex>

#include "server/ServerContext.h"
#include "server/ServerExtensions.h"
#include "services/referral/InviteLink.h"
#include "services/referral/ReferralErrors.h"

namespace Zeph::Server {

namespace {

// ---- 1. Tables, errors and bounds -------------------------------------------------------

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS referral_tokens(token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL, session_hash TEXT NOT NULL,
  expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS referral_users(user_id TEXT PRIMARY KEY, player_id TEXT UNIQUE, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS referral_user_properties(user_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,
  PRIMARY KEY(user_id, key));
CREATE TABLE IF NOT EXISTS referral_invites(invite_id TEXT PRIMARY KEY, referrer_player TEXT NOT NULL, referrer_user TEXT NOT NULL,
  params TEXT NOT NULL, invite_text TEXT NOT NULL, channel TEXT NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS referrals(referred_player TEXT PRIMARY KEY, referred_user TEXT NOT NULL, invite_id TEXT NOT NULL,
  referrer_player TEXT NOT NULL, is_reinstall INTEGER NOT NULL, created INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS referrals_by_referrer ON referrals(referrer_player, created);
CREATE TABLE IF NOT EXISTS referral_purchases(id INTEGER PRIMARY KEY AUTOINCREMENT, player_id TEXT NOT NULL, body TEXT NOT NULL,
  received INTEGER NOT NULL);
)sql";

constexpr const char* kProvider = "playfab";
constexpr std::int64_t kTokenLifetimeMs = 60LL * 60 * 1000;
constexpr std::size_t kMaxTokenLength = 256;
constexpr std::size_t kMaxLinkParams = 16;
constexpr std::size_t kMaxParamValueBytes = 8 * 1024;
constexpr std::size_t kMaxInviteTextBytes = 1024;
constexpr std::size_t kMaxPropertyValueBytes = 1024;
constexpr std::size_t kMaxPurchaseBytes = 4 * 1024;
constexpr int kMaxReferredUsers = 1000;
constexpr const char* kReferrerParam = "referrer_playfab_id";

ApiError InvalidIdentity() { return {401, GetSocial::ERROR_INVALID_IDENTITY, "InvalidReferralIdentity", "The referral identity is not valid"}; }
ApiError UnknownUser() { return {400, GetSocial::ERROR_USER_NOT_FOUND, "ReferralUserNotFound", "No such referral user"}; }
ApiError OtherIdentity() { return {409, GetSocial::ERROR_USER_HAS_OTHER_IDENTITY, "ReferralUserHasIdentity", "The user already holds another identity of this provider"}; }
ApiError InvalidLink() { return {400, GetSocial::ERROR_INVALID_INVITE_LINK, "InvalidInviteLink", "The invite link is not valid"}; }
ApiError SelfReferral() { return {400, GetSocial::ERROR_SELF_REFERRAL, "SelfReferral", "A player cannot accept their own invite"}; }

bool IsName(const std::string& text, std::size_t maxLength) {
    static const std::regex name("[A-Za-z0-9_]+");
    return !text.empty() && text.size() <= maxLength && std::regex_match(text, name);
}

bool IsUserId(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// ---- 2. Identity tokens -----------------------------------------------------------------

// Backend client call: a referral identity token for the caller, tied to the caller's session.
nlohmann::json GetReferralIdentityToken(CallContext& c) {
    auto session = c.db.Prepare("SELECT expires FROM sessions WHERE ticket_hash = ? AND player_id = ?");
    session.Bind(1, c.sessionHash).Bind(2, c.playerId);
    if (c.sessionHash.empty() || !session.Step()) throw ApiError::NotAuthenticated("No session");
    const auto expires = std::min(session.Int(0), c.nowMs + kTokenLifetimeMs);
    const std::string token = RandomHex(16);
    Database::Transaction transaction(c.db);
    auto purge = c.db.Prepare("DELETE FROM referral_tokens WHERE expires <= ?");
    purge.Bind(1, c.nowMs).Run();
    auto insert = c.db.Prepare("INSERT INTO referral_tokens(token_hash, player_id, session_hash, expires) VALUES(?, ?, ?, ?)");
    insert.Bind(1, Sha256Hex(token)).Bind(2, c.playerId).Bind(3, c.sessionHash).Bind(4, expires).Run();
    transaction.Commit();
    return {{"Provider", kProvider}, {"UserId", c.playerId}, {"AccessToken", token}};
}

// The player the request's "Identity" {Provider, UserId, AccessToken} proves: the token was
// issued by the backend for that player and its session is still open.
std::string ProvenPlayer(CallContext& c) {
    const auto found = c.request.find("Identity");
    if (found == c.request.end() || !found->is_object()) throw InvalidIdentity();
    const auto provider = TextOf(*found, "Provider");
    const auto userId = TextOf(*found, "UserId");
    const auto token = TextOf(*found, "AccessToken");
    if (provider != kProvider || userId.empty() || token.empty() || token.size() > kMaxTokenLength) throw InvalidIdentity();
    auto s = c.db.Prepare(
        "SELECT t.player_id FROM referral_tokens t JOIN sessions s ON s.ticket_hash = t.session_hash AND s.player_id = t.player_id "
        "WHERE t.token_hash = ? AND t.expires > ? AND s.expires > ?");
    s.Bind(1, Sha256Hex(token)).Bind(2, c.nowMs).Bind(3, c.nowMs);
    if (!s.Step() || s.Text(0) != userId) throw InvalidIdentity();
    return userId;
}

// ---- 3. Users ---------------------------------------------------------------------------

std::optional<std::string> UserOfPlayer(Database& db, const std::string& playerId) {
    auto s = db.Prepare("SELECT user_id FROM referral_users WHERE player_id = ?");
    s.Bind(1, playerId);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

std::string NewUser(Database& db, std::int64_t nowMs, const std::optional<std::string>& playerId) {
    const std::string userId = RandomHex(16);
    auto s = db.Prepare("INSERT INTO referral_users(user_id, player_id, created) VALUES(?, ?, ?)");
    s.Bind(1, userId);
    if (playerId) s.Bind(2, *playerId);
    else s.BindNull(2);
    s.Bind(3, nowMs).Run();
    return userId;
}

// {UserId, Identities: {provider: id}, PrivateProperties: {key: value}}
nlohmann::json UserRecord(Database& db, const std::string& userId) {
    auto s = db.Prepare("SELECT player_id FROM referral_users WHERE user_id = ?");
    s.Bind(1, userId);
    if (!s.Step()) throw UnknownUser();
    nlohmann::json identities = nlohmann::json::object();
    if (!s.IsNull(0)) identities[kProvider] = s.Text(0);
    nlohmann::json properties = nlohmann::json::object();
    auto p = db.Prepare("SELECT key, value FROM referral_user_properties WHERE user_id = ? ORDER BY key");
    p.Bind(1, userId);
    while (p.Step()) properties[p.Text(0)] = p.Text(1);
    return {{"UserId", userId}, {"Identities", identities}, {"PrivateProperties", properties}};
}

// The player's service user, made when they have none yet.
std::string UserForPlayer(CallContext& c, const std::string& playerId) {
    if (auto user = UserOfPlayer(c.db, playerId)) return *user;
    return NewUser(c.db, c.nowMs, playerId);
}

// {UserId?} -> {UserId}: the install's user when it is known, else a new anonymous one.
nlohmann::json ReferralInit(CallContext& c) {
    const auto known = TextOf(c.request, "UserId");
    if (IsUserId(known)) {
        auto s = c.db.Prepare("SELECT 1 FROM referral_users WHERE user_id = ?");
        s.Bind(1, known);
        if (s.Step()) return {{"UserId", known}};
    }
    Database::Transaction transaction(c.db);
    const auto userId = NewUser(c.db, c.nowMs, std::nullopt);
    transaction.Commit();
    return {{"UserId", userId}};
}

// {UserId, Identity} -> the user record, or {ConflictUserId} when the player belongs to another user.
nlohmann::json ReferralAddIdentity(CallContext& c) {
    const auto playerId = ProvenPlayer(c);
    const auto userId = TextOf(c.request, "UserId");
    if (!IsUserId(userId)) throw UnknownUser();
    Database::Transaction transaction(c.db);
    auto s = c.db.Prepare("SELECT player_id FROM referral_users WHERE user_id = ?");
    s.Bind(1, userId);
    if (!s.Step()) throw UnknownUser();
    if (!s.IsNull(0) && s.Text(0) == playerId) return UserRecord(c.db, userId);
    if (!s.IsNull(0)) throw OtherIdentity();
    if (const auto other = UserOfPlayer(c.db, playerId)) return {{"ConflictUserId", *other}};
    auto link = c.db.Prepare("UPDATE referral_users SET player_id = ? WHERE user_id = ?");
    link.Bind(1, playerId).Bind(2, userId).Run();
    transaction.Commit();
    return UserRecord(c.db, userId);
}

// {UserId, Identity}: the user gives up its "playfab" identity. Referral records belong to
// players, not users, so this changes nothing a player owns.
nlohmann::json ReferralRemoveIdentity(CallContext& c) {
    ProvenPlayer(c);
    const auto userId = TextOf(c.request, "UserId");
    if (!IsUserId(userId)) throw UnknownUser();
    auto s = c.db.Prepare("UPDATE referral_users SET player_id = NULL WHERE user_id = ?");
    s.Bind(1, userId).Run();
    return UserRecord(c.db, userId);
}

// {Identity} -> the record of the proven player's user (made when there is none).
nlohmann::json ReferralSwitchUser(CallContext& c) {
    const auto playerId = ProvenPlayer(c);
    Database::Transaction transaction(c.db);
    const auto userId = UserForPlayer(c, playerId);
    transaction.Commit();
    return UserRecord(c.db, userId);
}

// {Identity, Key, Value} -> the user record.
nlohmann::json ReferralSetPrivateProperty(CallContext& c) {
    const auto playerId = ProvenPlayer(c);
    const auto key = TextOf(c.request, "Key");
    const auto value = TextOf(c.request, "Value");
    if (!IsName(key, 64) || value.size() > kMaxPropertyValueBytes) throw ApiError::InvalidParams("Key must be a name of up to 64 characters and Value at most 1 KB");
    Database::Transaction transaction(c.db);
    const auto userId = UserForPlayer(c, playerId);
    auto s = c.db.Prepare("INSERT OR REPLACE INTO referral_user_properties(user_id, key, value) VALUES(?, ?, ?)");
    s.Bind(1, userId).Bind(2, key).Bind(3, value).Run();
    transaction.Commit();
    return UserRecord(c.db, userId);
}

// ---- 4. Invites and referrals -------------------------------------------------------------

// {Identity, LinkParams: {name: text}, InviteText, Channel} -> {Link}
nlohmann::json ReferralCreateInvite(CallContext& c) {
    const auto playerId = ProvenPlayer(c);
    nlohmann::json params = nlohmann::json::object();
    if (const auto found = c.request.find("LinkParams"); found != c.request.end() && !found->is_null()) {
        if (!found->is_object() || found->size() > kMaxLinkParams) throw ApiError::InvalidParams("LinkParams must be an object of at most 16 texts");
        for (auto it = found->begin(); it != found->end(); ++it) {
            if (!IsName(it.key(), 64) || !it.value().is_string() || it.value().get_ref<const std::string&>().size() > kMaxParamValueBytes)
                throw ApiError::InvalidParams("Each link parameter is a name of up to 64 characters with a text of at most 8 KB");
            params[it.key()] = it.value();
        }
    }
    params[kReferrerParam] = playerId;
    const auto inviteText = TextOf(c.request, "InviteText");
    const auto channel = TextOf(c.request, "Channel");
    if (inviteText.size() > kMaxInviteTextBytes) throw ApiError::InvalidParams("InviteText is at most 1 KB");
    if (!IsName(channel, 32)) throw ApiError::InvalidParams("Channel must be a name of up to 32 characters");
    Database::Transaction transaction(c.db);
    const auto userId = UserForPlayer(c, playerId);
    const auto inviteId = RandomHex(GetSocial::INVITE_ID_LENGTH / 2);
    auto s = c.db.Prepare(
        "INSERT INTO referral_invites(invite_id, referrer_player, referrer_user, params, invite_text, channel, created) VALUES(?, ?, ?, ?, ?, ?, ?)");
    s.Bind(1, inviteId).Bind(2, playerId).Bind(3, userId).Bind(4, params.dump()).Bind(5, inviteText).Bind(6, channel).Bind(7, c.nowMs).Run();
    transaction.Commit();
    return {{"Link", GetSocial::MakeInviteLink(inviteId)}};
}

nlohmann::json ReferralAnswer(Database& db, const std::string& inviteId, bool isReinstall) {
    auto s = db.Prepare("SELECT referrer_user, params, channel FROM referral_invites WHERE invite_id = ?");
    s.Bind(1, inviteId);
    if (!s.Step()) return {{"ReferralData", nullptr}};
    return {{"ReferralData",
             {{"ReferrerUserId", s.Text(0)},
              {"ReferrerChannelId", s.Text(2)},
              {"IsReinstall", isReinstall},
              {"IsGuaranteedMatch", true},
              {"LinkParams", ParseBounded(s.Text(1))}}}};
}

// {Identity, Link?} -> {ReferralData: {...} or null}. The first accepted invite stays the
// player's referral for good; later links are not read.
nlohmann::json ReferralGetReferralData(CallContext& c) {
    const auto playerId = ProvenPlayer(c);
    Database::Transaction transaction(c.db);
    auto existing = c.db.Prepare("SELECT invite_id, is_reinstall FROM referrals WHERE referred_player = ?");
    existing.Bind(1, playerId);
    if (existing.Step()) return ReferralAnswer(c.db, existing.Text(0), existing.Int(1) != 0);
    const auto link = TextOf(c.request, "Link");
    if (link.empty()) return {{"ReferralData", nullptr}};
    const auto inviteId = GetSocial::ParseInviteLink(link);
    if (!inviteId) throw InvalidLink();
    auto invite = c.db.Prepare("SELECT referrer_player, created FROM referral_invites WHERE invite_id = ?");
    invite.Bind(1, *inviteId);
    if (!invite.Step()) throw InvalidLink();
    const auto referrer = invite.Text(0);
    const auto inviteCreated = invite.Int(1);
    if (referrer == playerId) throw SelfReferral();
    // A player whose account is older than the invite had the game already: a reinstall.
    auto account = c.db.Prepare("SELECT created FROM players WHERE id = ?");
    account.Bind(1, playerId);
    const bool isReinstall = account.Step() && account.Int(0) < inviteCreated;
    const auto userId = UserForPlayer(c, playerId);
    auto insert = c.db.Prepare(
        "INSERT INTO referrals(referred_player, referred_user, invite_id, referrer_player, is_reinstall, created) VALUES(?, ?, ?, ?, ?, ?)");
    insert.Bind(1, playerId).Bind(2, userId).Bind(3, *inviteId).Bind(4, referrer).Bind(5, isReinstall ? 1 : 0).Bind(6, c.nowMs).Run();
    transaction.Commit();
    return ReferralAnswer(c.db, *inviteId, isReinstall);
}

// {Identity} -> {ReferredUsers: [{Id, IsReinstall}]}, oldest first.
nlohmann::json ReferralGetReferredUsers(CallContext& c) {
    const auto playerId = ProvenPlayer(c);
    auto s = c.db.Prepare("SELECT referred_user, is_reinstall FROM referrals WHERE referrer_player = ? ORDER BY created, rowid LIMIT ?");
    s.Bind(1, playerId).Bind(2, kMaxReferredUsers);
    nlohmann::json users = nlohmann::json::array();
    while (s.Step()) users.push_back({{"Id", s.Text(0)}, {"IsReinstall", s.Int(1) != 0}});
    return {{"ReferredUsers", users}};
}

// ---- 5. Purchases -------------------------------------------------------------------------

// {Identity, Purchase: {...}}: kept for the operator's reading.
nlohmann::json ReferralTrackPurchase(CallContext& c) {
    const auto playerId = ProvenPlayer(c);
    const auto found = c.request.find("Purchase");
    if (found == c.request.end() || !found->is_object()) throw ApiError::InvalidParams("Purchase must be an object");
    const auto body = found->dump();
    if (body.size() > kMaxPurchaseBytes) throw ApiError::InvalidParams("Purchase is at most 4 KB");
    auto s = c.db.Prepare("INSERT INTO referral_purchases(player_id, body, received) VALUES(?, ?, ?)");
    s.Bind(1, playerId).Bind(2, body).Bind(3, c.nowMs).Run();
    return nlohmann::json::object();
}

void AddReferralClientCalls(CallTable& calls) {
    calls["GetReferralIdentityToken"] = GetReferralIdentityToken;
    calls["ReferralInit"] = ReferralInit;
    calls["ReferralAddIdentity"] = ReferralAddIdentity;
    calls["ReferralRemoveIdentity"] = ReferralRemoveIdentity;
    calls["ReferralSwitchUser"] = ReferralSwitchUser;
    calls["ReferralSetPrivateProperty"] = ReferralSetPrivateProperty;
    calls["ReferralCreateInvite"] = ReferralCreateInvite;
    calls["ReferralGetReferralData"] = ReferralGetReferralData;
    calls["ReferralGetReferredUsers"] = ReferralGetReferredUsers;
    calls["ReferralTrackPurchase"] = ReferralTrackPurchase;
}

// The referral service's own calls prove their player with the identity, not a session ticket.
const bool registered = RegisterExtension({.name = "referral",
                                           .schema = kSchema,
                                           .addClientCalls = AddReferralClientCalls,
                                           .callsWithoutSession = {"ReferralInit", "ReferralAddIdentity", "ReferralRemoveIdentity",
                                                                   "ReferralSwitchUser", "ReferralSetPrivateProperty", "ReferralCreateInvite",
                                                                   "ReferralGetReferralData", "ReferralGetReferredUsers",
                                                                   "ReferralTrackPurchase"}});

} // namespace

} // namespace Zeph::Server
