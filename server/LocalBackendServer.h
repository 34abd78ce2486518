#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zeph::Server {

// Whether the server signs the simulated store's receipts, standing in for a platform store.
// Only the game's embedded backend (and tests) enable it: a hosted backend must never sign
// receipts a client asks it to sign.
enum class SimulatedStore { Disabled, Enabled };

// A fault a test or a developer asks for on one call ("GetUserData", "ExecuteCloudScript",
// "cloud:GetLoginReport" for one cloud function, "storage" for the bucket, "collect" for the
// collectors), so the game's time-outs and error paths can be tried against a misbehaving backend.
struct Fault {
    static constexpr int kLongestDelayMilliseconds = 120'000;
    int delayMilliseconds = 0;                          // wait before answering (or before failing); at most the longest delay
    std::optional<int> errorCode = std::nullopt;                     // answer this backend error code (HTTP 400)
    std::optional<int> httpStatus = std::nullopt;                    // answer this HTTP status with an error body
    bool garbageBody = false;                           // answer 200 with a body that is not JSON
    bool closeConnection = false;                       // drop the connection mid-answer
    bool scriptError = false;                           // cloud functions: fail inside the function
};

// Faults as JSON text: an object of call names (as above) to faults, each an object of the
// fields above by name ({"GetUserData": {"errorCode": 1123}, "LoginWithCustomID": {"delayMilliseconds":
// 500, "closeConnection": true}}); {} is no fault. Nothing when the text is not such an object
// (an unknown field, a value of the wrong type or out of range); error then says why.
std::optional<std::map<std::string, Fault>> ParseFaults(std::string_view text, std::string* error = nullptr);

struct ServerOptions {
    std::filesystem::path databasePath;                 // the SQLite file; ":memory:" for a throw-away server
    std::filesystem::path seedFolder;                   // title data, news and catalogues read on the first start; empty: none
    std::filesystem::path contentFolder;                // assets the content bucket is filled from, once per content version; empty: none
    std::string contentBucket = "content";
    std::string contentVersion;                         // the game version the seeded content is for ("GAME/{version}/..."); empty: this build's
    std::string titleId = "ZEPH";
    std::string titleSecret;                            // authorises server calls and bucket uploads; empty: both refused
    std::string host = "127.0.0.1";
    int port = 0;                                       // 0: a free port
    std::size_t maxBodyBytes = 64u * 1024u * 1024u;     // larger requests are refused unread (bucket uploads)
    std::size_t maxCallBodyBytes = 4u * 1024u * 1024u;  // larger client and server calls are refused
    std::size_t maxCollectBodyBytes = 1024u * 1024u;    // larger collector posts are refused
    std::size_t maxCollectedBytesPerDay = 16u * 1024u * 1024u;   // what one player may post to the collectors in a (UTC) day
    double ticketLifetimeHours = 24.0;
    // Connections: a request's headers must all arrive within headerDeadlineSeconds of its first
    // byte; a connection without a request is closed after idleConnectionSeconds (it holds no
    // worker meanwhile); at most maxConnections are open; workerThreads answer requests.
    double headerDeadlineSeconds = 5.0;
    double idleConnectionSeconds = 10.0;
    std::size_t maxConnections = 2048;
    int workerThreads = 16;
    SimulatedStore simulatedStore = SimulatedStore::Disabled;
    // Commits that acknowledge a purchase, a grant or a save (every server call; the client calls
    // that save, spend or run a cloud function) always wait for the disk; true makes every other
    // commit wait too (sign-ins, events, statistics, collectors), at milliseconds a commit (bench/README.md).
    bool durableEveryCommit = false;
    std::map<std::string, Fault> faults{};              // in force from the start (zephyra-server --faults FILE)
    std::optional<std::uint32_t> pvpMatchSeed{};        // every PvP match's battle seed (tests pin it); none: drawn per match
};

// The local backend: the client and server calls of the game's backend over
// HTTP (cpp-httplib), stored in SQLite, plus a content bucket and analytics
// collectors. Start() listens on its own threads; calls are served one at a
// time against the database. Thread-safe. Credentials and a route's size limit are checked
// from a request's headers, before any of its body is read.
//
// Faults are set in-process (SetFault, ReplaceFaults), from the options, or over HTTP by the
// server call "SetFaults" ({"Faults": {...}} as ParseFaults reads it), behind the title secret
// like every server call.
class LocalBackendServer {
public:
    explicit LocalBackendServer(ServerOptions options);
    ~LocalBackendServer();                                          // stops
    LocalBackendServer(const LocalBackendServer&) = delete;
    LocalBackendServer& operator=(const LocalBackendServer&) = delete;

    bool Start(std::string* error = nullptr);                       // open the database, seed once, listen; false on failure
    void Stop();
    int port() const;
    std::string url() const;                                        // "http://127.0.0.1:<port>"
    const ServerOptions& options() const;

    // One client or server call ("Client" or "Server", the call's name) served as the HTTP face
    // serves it, without the network: the answer's status and body. For the request handler's
    // fuzzing; the server must have started.
    struct Answer {
        int status = 0;
        std::string body;
    };
    Answer HandleCall(const std::string& kind, const std::string& name, const std::string& body,
                      const std::vector<std::pair<std::string, std::string>>& headers);
    std::vector<std::string> CallNames(const std::string& kind) const;   // the "Client" or "Server" calls served, by name

    void SetFault(const std::string& call, Fault fault);
    void ReplaceFaults(std::map<std::string, Fault> faults);       // these, and no others
    void ClearFaults();
    int callCount(const std::string& call) const;                   // calls received by name since start
    std::string LastRequest(const std::string& call) const;         // the body of the last such call (tests read the fields sent)
    std::vector<std::string> CollectedEvents(const std::string& collector) const;   // bodies posted to /collect/<collector>, oldest first
    std::vector<std::string> PlayerEvents(const std::string& playFabId) const;      // names of the player's events, oldest first

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace Zeph::Server
