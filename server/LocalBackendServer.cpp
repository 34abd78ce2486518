// The local backend's HTTP face.
//
//   1. Schema and seed data
//   2. Answers, faults and credentials
//   3. Routes: client and server calls, the bucket, the collectors
//   4. LocalBackendServer
#include "server/LocalBackendServer.h"
#include "server/ServerExtensions.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <sys/socket.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <mutex>
#include <regex>
#include <thread>

#include "engine/platform/FileUtil.h"
#include "engine/platform/Log.h"
#include "engine/frame/WallClock.h"
#include "server/ContentSeed.h"
#include "server/HttpConnections.h"
#include "server/ServerContext.h"

namespace Zeph::Server {

namespace {

// ---- 1. Schema and seed data -------------------------------------------------

constexpr std::size_t kListingPage = 1000;   // objects per page of a bucket listing

// The statements use IF NOT EXISTS because Start() runs them on each start, also over a database
// file that already holds data. A table that exists is left as it is, so a column added here does
// not reach older databases. collected.received, storage.updated and sessions.expires are compared
// with or filled from NowMs(), in Unix milliseconds. sessions is keyed by the SHA-256 of the
// ticket, so the ticket itself is not kept there.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, custom_id_hash TEXT UNIQUE, display_name TEXT NOT NULL DEFAULT '',
  created INTEGER NOT NULL, last_login INTEGER, banned_until INTEGER);
CREATE TABLE IF NOT EXISTS sessions(ticket_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id), expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS user_data(player_id TEXT NOT NULL REFERENCES players(id), kind INTEGER NOT NULL, key TEXT NOT NULL,
  value TEXT NOT NULL, permission INTEGER NOT NULL, updated INTEGER NOT NULL, PRIMARY KEY(player_id, kind, key));
CREATE TABLE IF NOT EXISTS data_versions(player_id TEXT NOT NULL, kind INTEGER NOT NULL, version INTEGER NOT NULL, PRIMARY KEY(player_id, kind));
CREATE TABLE IF NOT EXISTS title_data(internal INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY(internal, key));
CREATE TABLE IF NOT EXISTS title_news(news_id TEXT PRIMARY KEY, title TEXT NOT NULL, body TEXT NOT NULL, timestamp INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS statistic_versions(name TEXT PRIMARY KEY, version INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS statistics(player_id TEXT NOT NULL REFERENCES players(id), name TEXT NOT NULL, version INTEGER NOT NULL,
  value INTEGER NOT NULL, updated INTEGER NOT NULL, PRIMARY KEY(player_id, name, version));
CREATE TABLE IF NOT EXISTS catalog_items(catalog TEXT NOT NULL, item_id TEXT NOT NULL, position INTEGER NOT NULL, item TEXT NOT NULL,
  PRIMARY KEY(catalog, item_id));
CREATE TABLE IF NOT EXISTS inventory(instance_id TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id), item_id TEXT NOT NULL,
  catalog TEXT NOT NULL, item_class TEXT NOT NULL, purchase_date INTEGER NOT NULL, remaining_uses INTEGER);
CREATE TABLE IF NOT EXISTS currencies(player_id TEXT NOT NULL REFERENCES players(id), code TEXT NOT NULL, amount INTEGER NOT NULL,
  PRIMARY KEY(player_id, code));
CREATE TABLE IF NOT EXISTS friends(player_id TEXT NOT NULL, friend_id TEXT NOT NULL, tags TEXT NOT NULL DEFAULT '[]', PRIMARY KEY(player_id, friend_id));
CREATE TABLE IF NOT EXISTS player_events(id INTEGER PRIMARY KEY AUTOINCREMENT, player_id TEXT NOT NULL, name TEXT NOT NULL, body TEXT NOT NULL,
  timestamp INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS push_registrations(player_id TEXT PRIMARY KEY, token_hash TEXT NOT NULL, updated INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS claimed_compensations(player_id TEXT NOT NULL, guid INTEGER NOT NULL, claimed INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS collected(id INTEGER PRIMARY KEY AUTOINCREMENT, collector TEXT NOT NULL, body TEXT NOT NULL, received INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS collected_volume(player_id TEXT NOT NULL, day INTEGER NOT NULL, bytes INTEGER NOT NULL, PRIMARY KEY(player_id, day));
CREATE TABLE IF NOT EXISTS storage(bucket TEXT NOT NULL, path TEXT NOT NULL, bytes BLOB NOT NULL, updated INTEGER NOT NULL, PRIMARY KEY(bucket, path));
)sql";

// Milliseconds since the Unix epoch: the clock's ticks are moved to that epoch first, then divided
// down, which drops the part below a millisecond. Session expiry and the collectors' day are both
// reckoned from this value.
std::int64_t NowMs() {
    return (Engine::WallClock::UtcNowTicks() - Engine::WallClock::UnixEpochTicks) / Engine::WallClock::TicksPerMillisecond;
}

// A missing folder or file is normal and gives nothing without a log line; a file that is there
// but cannot be read or parsed is logged and skipped. In both cases seeding goes on with the other
// files.
std::optional<nlohmann::json> ReadSeed(const std::filesystem::path& folder, const char* name) {
    if (folder.empty()) return std::nullopt;
    const auto path = folder / name;
    if (!std::filesystem::exists(path)) return std::nullopt;
    // Reads at most 64 MB, that is 67,108,864 bytes.
    auto text = Engine::FileUtil::ReadFile(path, 64u * 1024u * 1024u);
    if (!text) {
        Engine::Log::Error("[LocalBackend] Cannot read the seed file " + path.string());
        return std::nullopt;
    }
    // ParseBounded reports bad input as a discarded document, so it has to be tested before use.
    auto document = ParseBounded(*text);
    if (document.is_discarded()) {
        Engine::Log::Error("[LocalBackend] The seed file " + path.string() + " is not JSON (or nests too deep); skipped");
        return std::nullopt;
    }
    return document;
}

// Writes the members of one JSON object as rows; internal is 0 for the ordinary title data and 1
// for the internal set. The two share a table but not keys, since the primary key is (internal,
// key).
void SeedTitleData(Database& db, const nlohmann::json& document, int internal) {
    if (!document.is_object()) return;
    for (const auto& [key, value] : document.items()) {
        auto s = db.Prepare("INSERT OR REPLACE INTO title_data(internal, key, value) VALUES(?, ?, ?)");
        // A JSON string is stored as its bare text and other values as JSON text: "on" is stored
        // as on, without its quotes, while 5 becomes 5 and [1,2] becomes [1,2].
        s.Bind(1, internal).Bind(2, key).Bind(3, value.is_string() ? value.get<std::string>() : value.dump()).Run();
    }
}

// Fills an empty database from the seed folder once. The 'seeded' row marks it done, so later
// edits to the seed files do not reach a database that has been seeded, even if some of the files
// were missing that first time.
void Seed(Database& db, const ServerOptions& options) {
    auto seeded = db.Prepare("SELECT value FROM meta WHERE key = 'seeded'");
    if (seeded.Step()) return;
    // The rows and the 'seeded' mark are committed together. If a seed item throws halfway,
    // Commit() is not reached, and Start() catches the exception and reports the failure.
    Database::Transaction transaction(db);
    if (auto data = ReadSeed(options.seedFolder, "TitleData.json")) SeedTitleData(db, *data, 0);
    if (auto data = ReadSeed(options.seedFolder, "TitleInternalData.json")) SeedTitleData(db, *data, 1);
    if (auto news = ReadSeed(options.seedFolder, "TitleNews.json"); news && news->is_array()) {
        int index = 0;
        for (const auto& item : *news) {
            auto s = db.Prepare("INSERT OR REPLACE INTO title_news(news_id, title, body, timestamp) VALUES(?, ?, ?, ?)");
            // The index is part of the fallback argument, so it advances for items with a NewsId
            // too. In a list whose third item alone lacks one, that item becomes "news-2".
            s.Bind(1, TextOf(item, "NewsId", "news-" + std::to_string(index++)))
                .Bind(2, TextOf(item, "Title"))
                .Bind(3, TextOf(item, "Body"))
                .Bind(4, static_cast<std::int64_t>(item.value("Timestamp", std::int64_t{0})))
                .Run();
        }
    }
    if (auto catalogs = ReadSeed(options.seedFolder, "Catalogs.json"); catalogs && catalogs->is_object()) {
        for (const auto& [catalog, items] : catalogs->items()) {
            // A catalog that is not an array is passed over; the other catalogs are still stored.
            if (!items.is_array()) continue;
            int position = 0;
            for (const auto& item : items) {
                auto s = db.Prepare("INSERT OR REPLACE INTO catalog_items(catalog, item_id, position, item) VALUES(?, ?, ?, ?)");
                // position records the order in the file, counted from 0 per catalog. Two items
                // with the same ItemId in one catalog share a primary key, so the later one
                // replaces the earlier.
                s.Bind(1, catalog).Bind(2, TextOf(item, "ItemId")).Bind(3, position++).Bind(4, item.dump()).Run();
            }
        }
    }
    db.Execute("INSERT INTO meta(key, value) VALUES('seeded', '1')");
    transaction.Commit();
}

// ---- 2. Answers, faults and credentials ----------------------------------------

void Reply(httplib::Response& res, const nlohmann::json& data) {
    // The body repeats the HTTP status as "code", and the call's result sits under "data".
    // ReplyError() builds the same envelope with the error fields in place of "data".
    res.status = 200;
    res.set_content(nlohmann::json{{"code", 200}, {"status", "OK"}, {"data", data}}.dump(), "application/json");
}

// http is the status of the answer and code the API's own error number; they are independent. The
// status text knows 401, 403, 404 and everything from 500 up, and the rest reads BadRequest: an
// oversized call goes out as 413 with "BadRequest" and errorCode 1208.
void ReplyError(httplib::Response& res, int http, int code, const std::string& name, const std::string& message) {
    res.status = http;
    res.set_content(nlohmann::json{{"code", http}, {"status", http >= 500 ? "ServiceUnavailable" : http == 401 ? "Unauthorized" : http == 403 ? "Forbidden" : http == 404 ? "NotFound" : "BadRequest"}, {"error", name}, {"errorCode", code},
                                   {"errorMessage", message}}
                        .dump(),
                    "application/json");
}

// The HTTP library gzips every answer held as a body for a client that accepts gzip (the
// client's transport always does). For a small answer that costs more than it saves: each one
// sets up a deflate stream, about 256 KB of state allocated and cleared, to shrink a few dozen
// bytes. An answer below this size is sent as it is, from a content provider of known length,
// which the library never compresses; larger ones (catalogues, content, user data) still are.
constexpr std::size_t kSmallestCompressedAnswer = 1024;

// Must run after the handler has set its whole answer. The limit is exclusive: a body of 1023
// bytes is moved into a provider, one of 1024 stays a body. An empty body is left alone, which
// also keeps a content provider that ApplyFault() has already set.
void LeaveSmallAnswerUncompressed(httplib::Response& res) {
    if (res.body.empty() || res.body.size() >= kSmallestCompressedAnswer) return;
    // The type has to be read before its header is erased. Without the erase the provider would
    // add a second Content-Type beside the first.
    const std::string type = res.get_header_value("Content-Type");
    res.headers.erase("Content-Type");   // set again by the provider
    // The size is taken before the body is moved into the lambda; read afterwards, it could no
    // longer be relied on.
    const auto size = res.body.size();
    // The lambda owns the bytes, because the library calls it while writing the answer, after the
    // handler has returned. The library may ask for the answer in pieces, hence offset and length.
    res.set_content_provider(size, type, [body = std::move(res.body)](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        return sink.write(body.data() + offset, length);
    });
    // A moved-from string has no specified content, so it is cleared to leave the provider as the
    // one source of the answer.
    res.body.clear();
}

// A route's handler whose small answers go out uncompressed.
template <typename Handler>
auto Answering(Handler handler) {
    // The handler is moved into the returned closure, which the server keeps for as long as the
    // route exists. An early return inside the handler still comes back here, so short error
    // answers are treated the same way.
    return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        handler(req, res);
        LeaveSmallAnswerUncompressed(res);
    };
}

// The client calls whose commits acknowledge a save, a purchase, a grant or a spend: answered
// only once those are on the disk. Purchases, rewards and claims run as cloud functions.
const std::set<std::string> kDurableClientCalls = {"UpdateUserData", "UpdateUserPublisherData", "ExecuteCloudScript", "ConsumeItem",
                                                   "ReferralTrackPurchase"};

// An empty expected secret matches nothing, so a server without a title secret refuses the
// requests that need it. CRYPTO_memcmp takes one length for both sides, which is why the sizes
// must be equal first. Its running time does not depend on where the bytes differ, as an ordinary
// string comparison's may.
bool SameSecret(const std::string& given, const std::string& expected) {
    if (expected.empty() || given.size() != expected.size()) return false;
    return CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

// One letter followed by up to 63 letters or digits, so 64 characters at most. The route's own
// pattern accepts anything without a slash, and this narrows it before the name is looked up or
// logged.
bool IsCallName(const std::string& name) {
    static const std::regex pattern("^[A-Za-z][A-Za-z0-9]{0,63}$");
    return std::regex_match(name, pattern);
}

// True when the fault answered (or dropped) the call.
bool ApplyFault(const std::optional<Fault>& fault, httplib::Response& res) {
    // The outcomes are tried in a fixed order, and the first one set wins: closed connection,
    // garbage body, HTTP status, error code. The delay comes before all of them. A fault holding
    // just a delay or a script error returns false, and the call goes on to its normal answer.
    if (!fault) return false;
    if (fault->delayMilliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMilliseconds));
    if (fault->closeConnection) {
        // Promises 1024 bytes and then fails to deliver any, so the library gives up on the answer
        // and the client sees it break off.
        res.set_content_provider(1024, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return true;
    }
    if (fault->garbageBody) {
        res.status = 200;
        res.set_content("<html>not json", "text/html");
        return true;
    }
    if (fault->httpStatus) {
        ReplyError(res, *fault->httpStatus, 1123, "ServiceUnavailable", "Injected HTTP status");
        return true;
    }
    if (fault->errorCode) {
        ReplyError(res, 400, *fault->errorCode, "InjectedError", "Injected error");
        return true;
    }
    return false;
}

} // namespace

// ---- 3. Routes --------------------------------------------------------------------

struct LocalBackendServer::Impl {
    ServerOptions options;
    // Declared before http, so it is destroyed after it: members go in reverse order, and the
    // route handlers use the database. It is null until Start() has run.
    std::unique_ptr<Database> db;
    ConnectionServer http;
    // Runs the accept loop. It must be joined before Impl is destroyed, since destroying a
    // joinable std::thread ends the process; Stop() does so.
    std::thread thread;
    int port = 0;
    // Both call tables and openCalls are filled in the constructor and just read after that, so
    // requests on several workers use them without a lock.
    CallTable clientCalls;
    CallTable serverCalls;
    std::set<std::string> openCalls;   // client calls of the extensions that need no session
    // Guards faults, counts, lastRequests, refusalDay and refusalsLogged. It may be taken while
    // the database lock is held, as SetFaults and Collect() do. Taking the database lock while
    // holding this one would reverse that order and could deadlock.
    mutable std::mutex faultMutex;
    // Keyed by call name, or by "storage", "collect" or "cloud:" plus a cloud function's name.
    // counts uses the same keys.
    std::map<std::string, Fault> faults;
    std::map<std::string, int> counts;
    std::map<std::string, std::string> lastRequests;
    // Starts at -1, which matches no current day, so the first refusal sets it.
    std::int64_t refusalDay = -1;                 // the day refusalsLogged is of
    std::set<std::string> refusalsLogged;         // who has had a collector refusal logged that day

    // Counts the call as well as looking up its fault, so it belongs exactly once on the path of a
    // request; HasFault() looks without counting. The fault is returned as a copy, which lets
    // ApplyFault() sleep without holding the mutex.
    std::optional<Fault> FaultFor(const std::string& call) {
        std::lock_guard lock(faultMutex);
        ++counts[call];
        auto it = faults.find(call);
        if (it == faults.end()) return std::nullopt;
        return it->second;
    }

    // A fault is set for the call: it answers before any credential is looked at.
    bool HasFault(const std::string& call) const {
        std::lock_guard lock(faultMutex);
        return faults.count(call) > 0;
    }

    // The caller must hold the database lock. Problems with the ticket are thrown as ApiError and
    // not returned, so a caller that gets a value back has a session that is still running.
    std::string PlayerOfTicket(const std::string& ticket, std::int64_t now) {
        // The length is bounded before the ticket is hashed: 256 characters still pass, 257 do
        // not.
        if (ticket.empty() || ticket.size() > 256) throw ApiError::NotAuthenticated("Missing session ticket");
        auto s = db->Prepare("SELECT player_id, expires FROM sessions WHERE ticket_hash = ?");
        s.Bind(1, Sha256Hex(ticket));
        if (!s.Step()) throw ApiError::NotAuthenticated("Unknown session ticket");
        // The expiry moment itself already counts as expired: with expires 5000, a request at 4999
        // passes and one at 5000 does not.
        if (s.Int(1) <= now) throw ApiError::NotAuthenticated("The session ticket has expired");
        return s.Text(0);
    }

    // Runs one call from name to answer; reached from the route and from HandleCall(). The order
    // matters: name and size first, then the fault, then parsing, then the database lock, the
    // credential and the handler. The checks that Refusal() also makes are repeated here because
    // HandleCall() does not pass through it, and because a fault lets a request past its
    // credential check.
    void Serve(const std::string& kind, const std::string& name, const httplib::Request& req, httplib::Response& res) {
        const bool serverCall = kind == "Server";
        auto& table = serverCall ? serverCalls : clientCalls;
        // Unknown names are turned away before FaultFor(), so counts and lastRequests do not grow
        // with names a client makes up.
        if (!IsCallName(name) || !table.count(name)) return ReplyError(res, 404, 1123, "APINotFound", "No such call");
        if (req.body.size() > options.maxCallBodyBytes) return ReplyError(res, 413, 1208, "DataLengthExceeded", "The request is too large");
        auto fault = FaultFor(name);
        {
            std::lock_guard lock(faultMutex);
            // Kept before the fault is applied and before parsing, so LastRequest() also shows
            // requests that were answered by a fault or were not valid JSON.
            lastRequests[name] = req.body;
        }
        if (ApplyFault(fault, res)) return;
        try {
            // Bounded before anything walks it: the JSON library copies, compares and writes
            // documents recursively, so one nested a hundred thousand deep would take the
            // server's stack down.
            if (Engine::JsonNestingExceeds(req.body, kMaxJsonDepth))
                throw ApiError::InvalidParams("The body nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
            // An empty body stands for an empty object, so a call without parameters need not send
            // "{}".
            const auto request = req.body.empty() ? nlohmann::json::object() : ParseBounded(req.body);
            if (request.is_discarded() || !request.is_object()) throw ApiError::InvalidParams("The body is not a JSON object");
            // Held from here to the end of the handler, so calls run one after another on the
            // database, and the session that was checked stays valid while the handler runs.
            std::lock_guard lock(db->lock());
            // Set anew for each call, under the lock, because the database object is shared:
            // otherwise a call would commit with the setting the previous one left behind. Server
            // calls and the listed client calls are durable in any case, and durableEveryCommit
            // extends that to the rest.
            db->SetDurable(options.durableEveryCommit || serverCall || kDurableClientCalls.count(name) > 0);
            const auto now = NowMs();
            std::string playerId;
            if (serverCall) {
                if (!SameSecret(req.get_header_value("X-SecretKey"), options.titleSecret))
                    throw ApiError(401, 1300, "InvalidSecretKey", "Server calls need the title secret");
            } else if (name != "LoginWithCustomID" && !openCalls.count(name)) {
                playerId = PlayerOfTicket(req.get_header_value("X-Authorization"), now);
            }
            // Empty whenever there is no player: for server calls, for the login, and for
            // extension calls that need no session.
            const std::string sessionHash = playerId.empty() ? std::string() : Sha256Hex(req.get_header_value("X-Authorization"));
            // scriptError is handed to the handler, since ApplyFault() does not act on it.
            CallContext context{*db, options, request, playerId, now, fault && fault->scriptError, sessionHash};
            // A cloud function can have a fault of its own besides the one for ExecuteCloudScript,
            // and it is counted under its own key. If that fault asks for a script error, the
            // handler produces it and the fault's other settings, including its delay, are not
            // applied.
            if (name == "ExecuteCloudScript") {
                const auto function = TextOf(request, "FunctionName");
                auto functionFault = FaultFor("cloud:" + function);
                if (functionFault && functionFault->scriptError) context.scriptError = true;
                else if (ApplyFault(functionFault, res)) return;
            }
            // at() finds the name because it was checked above and the tables do not change after
            // construction.
            Reply(res, table.at(name)(context));
        } catch (const ApiError& e) {
            // An ApiError is an expected refusal and reaches the client with its own codes. Any
            // other exception is logged with its text, while the client gets a general 500 without
            // the details.
            ReplyError(res, e.httpCode, e.errorCode, e.errorName, e.what());
        } catch (const std::exception& e) {
            Engine::Log::Error("[LocalBackend] " + kind + "/" + name + " failed: " + e.what());
            ReplyError(res, 500, 1, "InternalServerError", "The call failed on the server");
        }
    }

    // Once per player and day (and once a day for posts without a credential): a refused
    // collector post is logged, the ones after it on that day are not.
    void LogCollectorRefusal(const std::string& who, std::int64_t day, const std::string& why) {
        {
            std::lock_guard lock(faultMutex);
            // The first refusal on another day empties the set, so it holds no more than one day's
            // senders.
            if (refusalDay != day) {
                refusalDay = day;
                refusalsLogged.clear();
            }
            // insert() reports false for a sender already in the set, which ends the method
            // without a log line. Refusal() and Collect() share this set, so a sender refused by
            // both is still logged once that day.
            if (!refusalsLogged.insert(who).second) return;
        }
        Engine::Log::Warning("[LocalBackend] Collector posts of " + who + " refused: " + why + " (further refusals today are not logged)");
    }

    // A post to a collector: with the title secret (an operator's tool), or with a player's
    // session ticket, each post at most maxCollectBodyBytes and each player's posts at most
    // maxCollectedBytesPerDay a day.
    void Collect(const std::string& collector, const httplib::Request& req, httplib::Response& res) {
        const auto now = NowMs();
        // Whole days since the epoch, so the day changes at midnight UTC. For example
        // 1,700,000,000,000 ms gives day 19675.
        const std::int64_t day = now / 86'400'000;
        const auto size = static_cast<std::int64_t>(req.body.size());
        // Taken before the ticket is looked up and held to the commit. Two posts of one player
        // therefore cannot both read the same used volume and together pass the day's limit.
        std::lock_guard lock(db->lock());
        db->SetDurable(options.durableEveryCommit);
        try {
            // The title secret exempts a post from the session and the day's volume, but not from
            // the size limit of a single post.
            const bool operatorTool = SameSecret(req.get_header_value("X-SecretKey"), options.titleSecret);
            std::string playerId;
            if (!operatorTool) {
                // The inner catch exists to log the refusal; the rethrown error is answered by the
                // outer one.
                try {
                    playerId = PlayerOfTicket(req.get_header_value("X-Authorization"), now);
                } catch (const ApiError& e) {
                    LogCollectorRefusal("senders without a valid session ticket", day, e.what());
                    throw;
                }
            }
            const std::string who = operatorTool ? std::string("the operator's tools") : "player " + playerId;
            if (req.body.size() > options.maxCollectBodyBytes) {
                LogCollectorRefusal(who, day, "a post of " + std::to_string(size) + " bytes is over the limit");
                throw ApiError(413, 1208, "DataLengthExceeded", "A collector post holds at most " + std::to_string(options.maxCollectBodyBytes) + " bytes");
            }
            // The volume count and the post are committed together, so a post that fails to be
            // stored does not use up any of the player's day.
            Database::Transaction transaction(*db);
            if (!operatorTool) {
                auto used = db->Prepare("SELECT bytes FROM collected_volume WHERE player_id = ? AND day = ?");
                used.Bind(1, playerId).Bind(2, day);
                const std::int64_t sent = used.Step() ? used.Int(0) : 0;
                // Reaching the limit exactly is allowed. With a limit of 1000 bytes and 900 sent,
                // a post of 100 is stored and one of 101 gets a 429; the refused post is not added
                // to the count, so a smaller one can still fit.
                if (sent + size > static_cast<std::int64_t>(options.maxCollectedBytesPerDay)) {
                    LogCollectorRefusal(who, day, "the day's volume of " + std::to_string(options.maxCollectedBytesPerDay) + " bytes is used up");
                    throw ApiError(429, 1199, "APIRequestLimitExceeded", "The day's volume for collectors is used up");
                }
                auto count = db->Prepare(
                    "INSERT INTO collected_volume(player_id, day, bytes) VALUES(?, ?, ?) ON CONFLICT(player_id, day) DO UPDATE SET bytes = bytes + excluded.bytes");
                // The first post of a day inserts the row and later ones add to it; excluded.bytes
                // is the size this insert offered. As the day is part of the key, nothing has to
                // be reset at midnight.
                count.Bind(1, playerId).Bind(2, day).Bind(3, size).Run();
            }
            auto s = db->Prepare("INSERT INTO collected(collector, body, received) VALUES(?, ?, ?)");
            s.Bind(1, collector).Bind(2, req.body).Bind(3, now).Run();
            transaction.Commit();
            Reply(res, nlohmann::json::object());
        } catch (const ApiError& e) {
            ReplyError(res, e.httpCode, e.errorCode, e.errorName, e.what());
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("[LocalBackend] collect/") + collector + " failed: " + e.what());
            ReplyError(res, 500, 1, "InternalServerError", "The post failed on the server");
        }
    }

    // What a request may send, decided from its headers before any of its body is read: the
    // route's own size limit (a call 4 MB, a collector post 1 MB, a bucket upload 64 MB, nothing
    // else a body) and the credential the route needs. None when the request may go on.
    std::optional<ApiError> Refusal(const httplib::Request& req) {
        // A body sent with Transfer-Encoding announces no total size, so it could not be held to a
        // limit here.
        if (req.has_header("Transfer-Encoding")) return ApiError(411, 1000, "LengthRequired", "A body needs a Content-Length");
        std::uint64_t length = 0;
        if (req.has_header("Content-Length")) {
            const auto text = req.get_header_value("Content-Length");
            // from_chars stops at the first character that does not fit, so the end has to be
            // compared too: "12abc" would otherwise pass as 12. A minus sign, an empty value and a
            // number beyond 64 bits are refused as well.
            const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), length);
            if (failure != std::errc() || end != text.data() + text.size() || text.empty())
                return ApiError::InvalidParams("The Content-Length is not a whole number");
        }
        // These patterns have to keep in step with the routes in Routes(). A request with a body
        // that matches none of them ends at the last check below and gets a 413, even if a route
        // exists for it. Being static, they are compiled once.
        static const std::regex call(R"(^/(Client|Server)/([^/]+)$)");
        static const std::regex collect(R"(^/collect/[a-z0-9_-]{1,32}$)");
        static const std::regex storage(R"(^/storage/[A-Za-z0-9_.-]+/.+$)");
        std::smatch match;
        const auto now = NowMs();
        try {
            if (req.method == "POST" && std::regex_match(req.path, match, call)) {
                const bool serverCall = match[1] == "Server";
                const std::string name = match[2];
                const auto& table = serverCall ? serverCalls : clientCalls;
                if (!IsCallName(name) || !table.count(name)) return ApiError(404, 1123, "APINotFound", "No such call");
                if (length > options.maxCallBodyBytes) return ApiError(413, 1208, "DataLengthExceeded", "The request is too large");
                // The size limit still holds for a call with a fault, but the credential is left
                // to Serve(), which applies the fault first. A fault that merely delays thus still
                // ends in the normal check there.
                if (HasFault(name)) return std::nullopt;
                if (serverCall) {
                    if (!SameSecret(req.get_header_value("X-SecretKey"), options.titleSecret))
                        return ApiError(401, 1300, "InvalidSecretKey", "Server calls need the title secret");
                } else if (name != "LoginWithCustomID" && !openCalls.count(name)) {
                    std::lock_guard lock(db->lock());
                    // Just the throw matters here, and the player is not kept. Serve() looks the
                    // ticket up again under its own lock, because the session may have ended while
                    // the body was arriving.
                    PlayerOfTicket(req.get_header_value("X-Authorization"), now);
                }
                return std::nullopt;
            }
            if (req.method == "POST" && std::regex_match(req.path, collect)) {
                if (HasFault("collect")) return std::nullopt;
                // The credential comes before the size, because the log line for an oversized post
                // names its sender. The day's volume is not looked at here; Collect() checks it in
                // the transaction that also adds to it.
                if (!SameSecret(req.get_header_value("X-SecretKey"), options.titleSecret)) {
                    const std::int64_t day = now / 86'400'000;
                    std::string playerId;
                    try {
                        // The lock ends with the try block, so the refusal is logged after the
                        // database has been released.
                        std::lock_guard lock(db->lock());
                        playerId = PlayerOfTicket(req.get_header_value("X-Authorization"), now);
                    } catch (const ApiError& e) {
                        LogCollectorRefusal("senders without a valid session ticket", day, e.what());
                        throw;
                    }
                    if (length > options.maxCollectBodyBytes) LogCollectorRefusal("player " + playerId, day, "a post of " + std::to_string(length) + " bytes is over the limit");
                } else if (length > options.maxCollectBodyBytes) {
                    LogCollectorRefusal("the operator's tools", now / 86'400'000, "a post of " + std::to_string(length) + " bytes is over the limit");
                }
                // Both kinds of sender get the same answer; the branches above differ in whom they
                // log.
                if (length > options.maxCollectBodyBytes)
                    return ApiError(413, 1208, "DataLengthExceeded", "A collector post holds at most " + std::to_string(options.maxCollectBodyBytes) + " bytes");
                return std::nullopt;
            }
            if ((req.method == "PUT" || req.method == "DELETE") && std::regex_match(req.path, storage)) {
                if (!SameSecret(req.get_header_value("X-SecretKey"), options.titleSecret))
                    return ApiError(401, 1300, "InvalidSecretKey", req.method == "PUT" ? "Uploads need the title secret" : "Deletions need the title secret");
                // Uploads have the largest limit, the same one the HTTP library is given in
                // Routes().
                if (req.method == "PUT" && length > options.maxBodyBytes) return ApiError(413, 1208, "DataLengthExceeded", "The upload is too large");
                if (req.method == "DELETE" && length > 0) return ApiError(413, 1208, "DataLengthExceeded", "A deletion has no body");
                return std::nullopt;
            }
        } catch (const ApiError& e) {
            // PlayerOfTicket() throws while this method reports by return value, so its errors are
            // turned into one here.
            return e;
        }
        // Reached by downloads, listings and unknown paths. Without a body they go on to routing,
        // where an unknown path gets the library's 404; with a Content-Length of 10 they are
        // refused here.
        if (length > 0) return ApiError(413, 1208, "DataLengthExceeded", "This request has no body");
        return std::nullopt;
    }

    // A refusal is the answer; a body the request announced is never read, so the connection closes after it.
    void Refuse(const httplib::Request& req, httplib::Response& res, const ApiError& refusal) {
        ReplyError(res, refusal.httpCode, refusal.errorCode, refusal.errorName, refusal.what());
        const auto length = req.get_header_value("Content-Length");
        // On a connection kept open, the unread body would be taken for the start of the next
        // request. A refusal without a body, such as one for a call sent with Content-Length 0,
        // leaves the connection usable.
        if (req.has_header("Transfer-Encoding") || (!length.empty() && length != "0")) {
            // The header tells the client that the connection ends; the call below makes the
            // server's own connection handling end it.
            res.set_header("Connection", "close");
            ConnectionServer::CloseAfterThisRequest();
        }
    }

    // Sets up the HTTP server. Start() calls it after the database is open, since the handlers use
    // it, and before the port is bound.
    void Routes() {
        // The library knows one limit for all routes, so it gets the largest; the smaller ones per
        // route are kept by Refusal().
        http.set_payload_max_length(options.maxBodyBytes);
        http.set_tcp_nodelay(true);       // answers go out in two writes; without this each waits for a delayed ACK
        // The library takes whole seconds, so 10.5 becomes 10. StartConnections() is given the
        // same setting with its fraction.
        http.set_keep_alive_timeout(static_cast<time_t>(options.idleConnectionSeconds));
        http.bodyDeadline = [](const httplib::Request& req) {
            // A bucket upload (the operator's, up to 64 MB) may take minutes; anything else seconds.
            return req.method == "PUT" ? 600.0 : 10.0;
        };
        // The library calls this before it reads the body, which lets a refusal save the transfer.
        // Unhandled passes the request on to the routes below.
        http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            const auto refusal = Refusal(req);
            if (!refusal) return httplib::Server::HandlerResponse::Unhandled;
            Refuse(req, res, *refusal);
            return httplib::Server::HandlerResponse::Handled;
        });
        // A client that waits for "100 Continue" before its body hears the refusal instead.
        http.set_expect_100_continue_handler([this](const httplib::Request& req, httplib::Response& res) {
            const auto refusal = Refusal(req);
            // 100 tells the library to ask the client for the body. Any other value means that the
            // answer already filled in by Refuse() is sent instead.
            if (!refusal) return 100;
            Refuse(req, res, *refusal);
            return res.status;
        });
        http.Post(R"(/(Client|Server)/([^/]+))", Answering([this](const httplib::Request& req, httplib::Response& res) {
            Serve(req.matches[1], req.matches[2], req, res);
        }));
        http.Get(R"(/storage/([A-Za-z0-9_.-]+)/(.+))", Answering([this](const httplib::Request& req, httplib::Response& res) {
            // One fault entry covers downloads from all buckets; uploads, deletions and listings
            // do not consult it.
            if (ApplyFault(FaultFor("storage"), res)) return;
            const std::string bucket = req.matches[1], path = req.matches[2];
            if (!IsBucketPath(path)) return ReplyError(res, 400, 1000, "InvalidParams", "Bad path");
            // Held until the bytes are copied into the answer, so an upload to the same path
            // cannot change them midway.
            std::lock_guard lock(db->lock());
            auto s = db->Prepare("SELECT bytes FROM storage WHERE bucket = ? AND path = ?");
            s.Bind(1, bucket).Bind(2, path);
            if (!s.Step()) return ReplyError(res, 404, 1047, "NotFound", "No such object");
            res.set_content(s.Text(0), "application/octet-stream");
        }));
        // A put with "X-Copy-Source: bucket/path" copies that object instead of storing the body.
        http.Put(R"(/storage/([A-Za-z0-9_.-]+)/(.+))", Answering([this](const httplib::Request& req, httplib::Response& res) {
            const std::string bucket = req.matches[1], path = req.matches[2];
            if (!SameSecret(req.get_header_value("X-SecretKey"), options.titleSecret))
                return ReplyError(res, 401, 1300, "InvalidSecretKey", "Uploads need the title secret");
            if (!IsBucketPath(path)) return ReplyError(res, 400, 1000, "InvalidParams", "Bad path");
            std::lock_guard lock(db->lock());
            db->SetDurable(true);   // an operator's upload, acknowledged like a server call
            std::string bytes = req.body;
            if (const auto source = req.get_header_value("X-Copy-Source"); !source.empty()) {
                const auto slash = source.find('/');
                // Split at the first slash: "content/a/b.bin" gives bucket "content" and path
                // "a/b.bin". Without a slash, slash + 1 would wrap round to 0 and make the whole
                // text the path, hence the test for npos.
                const std::string sourceBucket = source.substr(0, slash), sourcePath = slash == std::string::npos ? "" : source.substr(slash + 1);
                if (!IsBucketPath(sourcePath)) return ReplyError(res, 400, 1000, "InvalidParams", "Bad copy source");
                auto read = db->Prepare("SELECT bytes FROM storage WHERE bucket = ? AND path = ?");
                read.Bind(1, sourceBucket).Bind(2, sourcePath);
                if (!read.Step()) return ReplyError(res, 404, 1047, "NotFound", "No such copy source");
                // The source is read and the copy written under one hold of the lock, so the copy
                // matches a single state of the source.
                bytes = read.Text(0);
            }
            // The primary key is (bucket, path), so an upload to an existing path replaces the
            // object and its time.
            auto s = db->Prepare("INSERT OR REPLACE INTO storage(bucket, path, bytes, updated) VALUES(?, ?, ?, ?)");
            s.Bind(1, bucket).Bind(2, path).Bind(3, bytes).Bind(4, NowMs()).Run();
            Reply(res, nlohmann::json::object());
        }));
        http.Delete(R"(/storage/([A-Za-z0-9_.-]+)/(.+))", Answering([this](const httplib::Request& req, httplib::Response& res) {
            const std::string bucket = req.matches[1], path = req.matches[2];
            if (!SameSecret(req.get_header_value("X-SecretKey"), options.titleSecret))
                return ReplyError(res, 401, 1300, "InvalidSecretKey", "Deletions need the title secret");
            if (!IsBucketPath(path)) return ReplyError(res, 400, 1000, "InvalidParams", "Bad path");
            std::lock_guard lock(db->lock());
            db->SetDurable(true);
            // Deleting an object that does not exist is not an error and gets the same answer, so
            // a deletion can be repeated.
            db->Prepare("DELETE FROM storage WHERE bucket = ? AND path = ?").Bind(1, bucket).Bind(2, path).Run();
            Reply(res, nlohmann::json::object());
        }));
        // The listing of a bucket under "prefix", in key order, a page of at most kListingPage
        // objects after "marker"; "nextMarker" is empty on the last page. Needs the title secret.
        http.Get(R"(/storage/([A-Za-z0-9_.-]+))", Answering([this](const httplib::Request& req, httplib::Response& res) {
            if (!SameSecret(req.get_header_value("X-SecretKey"), options.titleSecret))
                return ReplyError(res, 401, 1300, "InvalidSecretKey", "Listings need the title secret");
            const std::string bucket = req.matches[1], prefix = req.get_param_value("prefix"), marker = req.get_param_value("marker");
            std::lock_guard lock(db->lock());
            // The prefix is compared as plain text, so "%" and "_" in it have no special meaning
            // as they would with LIKE. An empty prefix matches all paths. The marker is exclusive:
            // the page starts with the first path after it.
            auto s = db->Prepare("SELECT path, bytes, updated FROM storage WHERE bucket = ? AND substr(path, 1, length(?)) = ? AND path > ? ORDER BY path LIMIT ?");
            // Asks for one row more than a page holds. That extra row is not listed; its presence
            // shows that another page follows.
            s.Bind(1, bucket).Bind(2, prefix).Bind(3, prefix).Bind(4, marker).Bind(5, static_cast<std::int64_t>(kListingPage + 1));
            nlohmann::json contents = nlohmann::json::array();
            std::string next;
            while (s.Step()) {
                // Met when row 1001 arrives. The marker is then the last key listed, not the extra
                // one, because the next page starts strictly after it. A bucket of exactly 1000
                // objects ends with an empty marker, and one of 2500 takes three pages.
                if (contents.size() == kListingPage) {
                    next = contents.back()["key"].get<std::string>();
                    break;
                }
                const std::string bytes = s.Text(1);
                // The etag is computed from the content and not stored, so a listing reads the
                // full bytes of the objects on its page.
                contents.push_back({{"key", s.Text(0)}, {"etag", Sha256Hex(bytes)}, {"size", bytes.size()}, {"lastModified", s.Int(2)}});
            }
            Reply(res, {{"contents", contents}, {"nextMarker", next}});
        }));
        http.Post(R"(/collect/([a-z0-9_-]{1,32}))", Answering([this](const httplib::Request& req, httplib::Response& res) {
            // All collectors share the fault and the count named "collect". Posts turned away by
            // Refusal() do not get here and are not counted.
            if (ApplyFault(FaultFor("collect"), res)) return;
            Collect(req.matches[1], req, res);
        }));
    }
};

// ---- 4. LocalBackendServer --------------------------------------------------------

LocalBackendServer::LocalBackendServer(ServerOptions options) : m_impl(std::make_unique<Impl>()) {
    m_impl->options = std::move(options);
    // A copy: later changes by SetFault() and the others leave the configured options.faults as
    // they were.
    m_impl->faults = m_impl->options.faults;
    AddClientCalls(m_impl->clientCalls);
    AddServerCalls(m_impl->serverCalls);
    // {"Faults": {call: fault}}: these faults and no others, from now on.
    m_impl->serverCalls["SetFaults"] = [impl = m_impl.get()](CallContext& c) {
        const auto it = c.request.find("Faults");
        std::string error;
        auto faults = it == c.request.end() ? std::nullopt : FaultsOf(*it, &error);
        // Missing and malformed faults are both refused here, before anything is changed, so the
        // faults in force stay as they were.
        if (!faults) throw ApiError::InvalidParams(it == c.request.end() ? std::string("Faults is required") : "Faults: " + error);
        nlohmann::json names = nlohmann::json::array();
        for (const auto& [call, fault] : *faults) names.push_back(call);
        Engine::Log::Warning("[LocalBackend] Faults set from outside: " + (names.empty() ? std::string("none") : names.dump()));
        // Held just for the exchange. The names were collected and logged before it, since the
        // move empties the source.
        std::lock_guard lock(impl->faultMutex);
        impl->faults = std::move(*faults);
        return nlohmann::json{{"Faults", names}};
    };
    // Extensions come last, so they find the built-in calls already in the tables.
    for (const auto& extension : Extensions()) {
        if (extension.addClientCalls) extension.addClientCalls(m_impl->clientCalls);
        if (extension.addServerCalls) extension.addServerCalls(m_impl->serverCalls);
        m_impl->openCalls.insert(extension.callsWithoutSession.begin(), extension.callsWithoutSession.end());
    }
}

LocalBackendServer::~LocalBackendServer() { Stop(); }

// Brings the server up in steps that depend on one another: database and seed, routes, port,
// workers, accept loop. When it returns false, error holds the reason if the caller passed a
// pointer, and the accept thread has not been started.
bool LocalBackendServer::Start(std::string* error) {
    try {
        // Without a path the database lives in memory, and its data is gone once it is closed.
        m_impl->db = std::make_unique<Database>(m_impl->options.databasePath.empty() ? std::filesystem::path(":memory:") : m_impl->options.databasePath);
        m_impl->db->Execute(kSchema);
        for (const auto& extension : Extensions())
            if (!extension.schema.empty()) m_impl->db->Execute(extension.schema);
        // The schemas, the extensions' included, must exist before any seeding. Seed() skips a
        // database that is already seeded; the two seeding steps after it are called on each
        // start.
        Seed(*m_impl->db, m_impl->options);
        SeedContentBucket(*m_impl->db, m_impl->options, NowMs());
        for (const auto& extension : Extensions())
            if (extension.seed) extension.seed(*m_impl->db, m_impl->options, NowMs());
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        Engine::Log::Error(std::string("[LocalBackend] Cannot open the database: ") + e.what());
        return false;
    }
    m_impl->Routes();
    const auto& o = m_impl->options;
    int listening = -1;
    // Replaces the library's own socket setup, so the default options are applied by hand. The
    // callback runs during the bind call below, while the local it captures by reference still
    // exists, and hands out the socket that the library keeps to itself.
    m_impl->http.set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    // A configured port is used as given; 0 lets the system choose, and the chosen number is what
    // port() and url() report. Failure is -1 on both paths.
    m_impl->port = o.port > 0 ? (m_impl->http.bind_to_port(o.host, o.port) ? o.port : -1) : m_impl->http.bind_to_any_port(o.host);
    if (m_impl->port <= 0) {
        if (error) *error = "Cannot listen on " + o.host + ":" + std::to_string(o.port);
        return false;
    }
    // The HTTP library listens with a queue of 5 connections: when more players than that connect
    // at once, the kernel drops the rest half-open and their requests fail unanswered. The queue
    // is made as long as the system allows.
    if (listening >= 0) ::listen(listening, SOMAXCONN);
    ConnectionLimits limits;
    limits.headerDeadlineSeconds = o.headerDeadlineSeconds;
    limits.idleSeconds = o.idleConnectionSeconds;
    limits.maxConnections = o.maxConnections;
    limits.workers = o.workerThreads;
    // Must come before the accept loop starts, as accepted connections are handed to the parking
    // thread and workers set up here.
    m_impl->http.StartConnections(limits);
    // The thread uses Impl through a raw pointer, which holds because Stop(), also called by the
    // destructor, joins it before Impl goes away.
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->http.listen_after_bind(); });
    // Stop() only reaches a server that is already in its accept loop.
    for (int i = 0; i < 2000 && !m_impl->http.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Engine::Log::Info("[LocalBackend] Listening on " + url());
    return true;
}

void LocalBackendServer::Stop() {
    // Makes Stop() harmless when Start() failed or was not called, and when it is called a second
    // time, as the destructor does after an explicit Stop().
    if (!m_impl->thread.joinable()) return;
    // The order is needed: stop() ends the accept loop, join() waits until no new connection can
    // be handed over, and then the connections and their workers are shut down.
    m_impl->http.stop();
    m_impl->thread.join();
    m_impl->http.StopConnections();
}

// 0 before Start() and -1 after a failed bind; url() builds its address from the same value.
int LocalBackendServer::port() const { return m_impl->port; }
std::string LocalBackendServer::url() const { return "http://" + m_impl->options.host + ":" + std::to_string(m_impl->port); }
const ServerOptions& LocalBackendServer::options() const { return m_impl->options; }

// Runs a call in the process, without a socket. It goes straight to Serve(), so the credential in
// the headers is still checked there, but the checks before routing and the handling of small
// answers are left out. The answer is therefore found in res.body whatever its size. Start() must
// have opened the database.
LocalBackendServer::Answer LocalBackendServer::HandleCall(const std::string& kind, const std::string& name, const std::string& body,
                                                          const std::vector<std::pair<std::string, std::string>>& headers) {
    // Serve() takes any kind other than "Server" for a client call, so other kinds have to be
    // stopped here.
    if (kind != "Client" && kind != "Server") return {404, ""};
    httplib::Request req;
    req.method = "POST";
    req.path = "/" + kind + "/" + name;
    req.body = body;
    for (const auto& [header, value] : headers) req.headers.emplace(header, value);
    httplib::Response res;
    m_impl->Serve(kind, name, req, res);
    return {res.status, res.body};
}

std::vector<std::string> LocalBackendServer::CallNames(const std::string& kind) const {
    std::vector<std::string> names;
    // Any kind but "Server" lists the client calls, including those added by extensions.
    for (const auto& [name, handler] : kind == "Server" ? m_impl->serverCalls : m_impl->clientCalls) names.push_back(name);
    return names;
}

// Replaces the whole fault of this one call and leaves the others; it applies from the next
// request that looks it up.
void LocalBackendServer::SetFault(const std::string& call, Fault fault) {
    std::lock_guard lock(m_impl->faultMutex);
    m_impl->faults[call] = fault;
}

void LocalBackendServer::ReplaceFaults(std::map<std::string, Fault> faults) {
    std::lock_guard lock(m_impl->faultMutex);
    m_impl->faults = std::move(faults);
}

// The counts and the remembered requests are kept, so a test can still read them afterwards.
void LocalBackendServer::ClearFaults() {
    std::lock_guard lock(m_impl->faultMutex);
    m_impl->faults.clear();
}

// Counts requests that reached the fault lookup, including those a fault answered or that failed
// later. Requests refused from their headers are not among them.
int LocalBackendServer::callCount(const std::string& call) const {
    std::lock_guard lock(m_impl->faultMutex);
    auto it = m_impl->counts.find(call);
    return it == m_impl->counts.end() ? 0 : it->second;
}

// Empty both when the call was not made and when its last body was empty; callCount() tells the
// two apart. Storage and collector requests are not recorded here.
std::string LocalBackendServer::LastRequest(const std::string& call) const {
    std::lock_guard lock(m_impl->faultMutex);
    auto it = m_impl->lastRequests.find(call);
    return it == m_impl->lastRequests.end() ? std::string() : it->second;
}

std::vector<std::string> LocalBackendServer::CollectedEvents(const std::string& collector) const {
    // The workers use the same database, so reading from another thread needs the lock too. The
    // database has to be open, that is Start() must have run.
    std::lock_guard lock(m_impl->db->lock());
    // id grows with each insert, so the bodies come back in the order they were stored, even when
    // several arrived in the same millisecond.
    auto s = m_impl->db->Prepare("SELECT body FROM collected WHERE collector = ? ORDER BY id");
    s.Bind(1, collector);
    std::vector<std::string> out;
    while (s.Step()) out.push_back(s.Text(0));
    return out;
}

std::vector<std::string> LocalBackendServer::PlayerEvents(const std::string& playFabId) const {
    std::lock_guard lock(m_impl->db->lock());
    // Returns the names alone, oldest first; a player without events, or an unknown one, gives an
    // empty list.
    auto s = m_impl->db->Prepare("SELECT name FROM player_events WHERE player_id = ? ORDER BY id");
    s.Bind(1, playFabId);
    std::vector<std::string> out;
    while (s.Step()) out.push_back(s.Text(0));
    return out;
}

} // namespace Zeph::Server
