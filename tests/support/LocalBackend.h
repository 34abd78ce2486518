#pragma once
// The local backend inside a test program: a server on a free port with its database and seed
// folder under the test's own folder (or where the options say), the backend library pointed at
// it, and the raw calls and sign-in that backend tests make. Stopping closes the library's
// kept-alive connections first, so the server stops at once, and puts the library's settings back
// as a fresh process has them; a later Start on the same root finds the database it left.
//
// Header-only: a test program that includes it links the server and backend libraries itself.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/frame/Runtime.h"
#include "server/LocalBackendServer.h"
#include "server/pvp/BattleReplay.h"
#include "services/backend/PlayFabClientAPI.h"
#include "services/backend/PlayFabHttp.h"
#include "services/backend/PlayFabSettings.h"

namespace TestSupport {

inline constexpr const char* kBackendTestSecret = "TESTSECRET0123456789TESTSECRET0123456789TESTSECRET";

struct LocalBackendOptions {
    std::string titleSecret = kBackendTestSecret;
    std::filesystem::path databasePath;    // empty: "server.db" under the root; ":memory:" for a throw-away database
    std::filesystem::path seedFolder;      // empty: "seed" under the root, created if missing (the test writes its seed there)
    std::filesystem::path contentFolder;   // empty: the server serves no shipped content
    std::string contentVersion;            // the game version the content bucket is filled for; empty: this build's
    Zeph::Server::SimulatedStore simulatedStore = Zeph::Server::SimulatedStore::Disabled;
    double timeoutSeconds = 5.0;           // the backend library's time-out while the test runs
    std::optional<std::uint32_t> pvpMatchSeed;   // every PvP match's battle seed; none: the server draws one per match
};

class LocalBackend {
public:
    LocalBackend() = default;
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;
    ~LocalBackend() {
        if (running()) Stop();
    }

    // Starts the server with its database and seed folder under root unless the options name
    // others; false when it cannot listen. A running server is stopped first.
    bool Start(const std::filesystem::path& root, const LocalBackendOptions& options = {}) {
        if (running()) Stop();
        m_options = options;
        m_seed = options.seedFolder.empty() ? root / "seed" : options.seedFolder;
        if (options.seedFolder.empty()) std::filesystem::create_directories(m_seed);
        Zeph::Server::ServerOptions server;
        server.databasePath = options.databasePath.empty() ? root / "server.db" : options.databasePath;
        if (server.databasePath != ":memory:" && server.databasePath.has_parent_path())
            std::filesystem::create_directories(server.databasePath.parent_path());
        server.seedFolder = m_seed;
        server.titleSecret = options.titleSecret;
        server.contentFolder = options.contentFolder;
        server.contentVersion = options.contentVersion;
        server.simulatedStore = options.simulatedStore;
        server.pvpMatchSeed = options.pvpMatchSeed;
        // PvP replays run on the game's main thread, as with the game's embedded backend: the
        // battle they fight shares the game's catalogue, statistics and event bus.
        if (auto* runtime = Engine::Runtime::Current()) m_replays = Zeph::Server::BattleReplay::RunOnMainThread(runtime->dispatchQueue());
        m_server = std::make_unique<Zeph::Server::LocalBackendServer>(server);
        if (!m_server->Start()) {
            m_server.reset();
            m_replays = {};
            return false;
        }
        PlayFab::PlayFabSettings::ServerUrl = m_server->url();
        PlayFab::PlayFabSettings::TimeoutSeconds = options.timeoutSeconds;
        return true;
    }

    // Also when nothing runs: the library's settings go back as a fresh process has them (call it
    // before the engine runtime goes away).
    void Stop() {
        PlayFab::PlayFabHttp::Shutdown();
        m_server.reset();
        m_replays = {};
        PlayFab::PlayFabSettings::ServerUrl.clear();
        PlayFab::PlayFabSettings::ResetSession();
        PlayFab::PlayFabSettings::TimeoutSeconds = 15.0;
    }

    bool running() const { return m_server != nullptr; }
    Zeph::Server::LocalBackendServer& server() { return *m_server; }
    const Zeph::Server::LocalBackendServer& server() const { return *m_server; }
    int port() const { return m_server->port(); }
    const std::filesystem::path& seedFolder() const { return m_seed; }
    const std::string& titleSecret() const { return m_options.titleSecret; }

    // A server call straight over HTTP, as an operator tool makes it; {"code":0} when unreachable.
    nlohmann::json ServerCall(const std::string& name, const nlohmann::json& body, const std::string& secret) {
        return Post("/Server/" + name, {{"X-SecretKey", secret}}, body);
    }
    nlohmann::json ServerCall(const std::string& name, const nlohmann::json& body) { return ServerCall(name, body, m_options.titleSecret); }
    nlohmann::json ClientCall(const std::string& name, const nlohmann::json& body, const std::string& ticket) {
        return Post("/Client/" + name, {{"X-Authorization", ticket}}, body);
    }

    // Signs a player in by custom id through the backend library; waitFor runs frames until the
    // answer came (the fixture's own wait). Adds a test failure when the login fails.
    std::optional<PlayFab::ClientModels::LoginResult> LogIn(const std::string& customId,
                                                            const std::function<bool(const std::function<bool()>&)>& waitFor) {
        std::optional<PlayFab::ClientModels::LoginResult> login;
        bool failed = false;
        PlayFab::PlayFabClientAPI::LoginWithCustomID({"ZEPH", customId, true}, [&](const auto& r) { login = r; },
                                                     [&](const PlayFab::PlayFabError& e) {
                                                         failed = true;
                                                         ADD_FAILURE() << e.GenerateErrorReport();
                                                     });
        EXPECT_TRUE(waitFor([&] { return login.has_value() || failed; })) << "no answer to the login of " << customId;
        return login;
    }

private:
    nlohmann::json Post(const std::string& path, const httplib::Headers& headers, const nlohmann::json& body) {
        httplib::Client http("127.0.0.1", m_server->port());
        auto res = http.Post(path.c_str(), headers, body.is_null() ? "{}" : body.dump(), "application/json");
        if (!res) return nlohmann::json{{"code", 0}};
        return nlohmann::json::parse(res->body, nullptr, false);
    }

    LocalBackendOptions m_options;
    std::filesystem::path m_seed;
    std::unique_ptr<Zeph::Server::LocalBackendServer> m_server;
    Engine::Subscription m_replays;   // the replays' main thread while the server runs
};

} // namespace TestSupport
