#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zeph::Server {

// Whether the server signs the simulated store's receipts, standing in for a platform store.
// Only the game's embedded backend (and tests) enable it: a hosted backend must never sign
// receipts a client asks it to sign.
enum class SimulatedStore { Disabled, Enabled };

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
    double ticketLifetimeHours = 24.0;
    SimulatedStore simulatedStore = SimulatedStore::Disabled;
};

// A fault a test asks for on one call ("GetUserData", "ExecuteCloudScript",
// "cloud:GetLoginReport" for one cloud function, "storage" for the bucket).
struct Fault {
    int delayMilliseconds = 0;                          // wait before answering (or before failing)
    std::optional<int> errorCode = std::nullopt;                     // answer this backend error code (HTTP 400)
    std::optional<int> httpStatus = std::nullopt;                    // answer this HTTP status with an error body
    bool garbageBody = false;                           // answer 200 with a body that is not JSON
    bool closeConnection = false;                       // drop the connection mid-answer
    bool scriptError = false;                           // cloud functions: fail inside the function
};

// The local backend: the client and server calls of the game's backend over
// HTTP (cpp-httplib), stored in SQLite, plus a content bucket and analytics
// collectors. Start() listens on its own threads; calls are served one at a
// time against the database. Thread-safe.
//
// Trap: faults are for tests only; they are set in-process, never over HTTP.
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

    void SetFault(const std::string& call, Fault fault);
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
