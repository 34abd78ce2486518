#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "server/LocalBackendServer.h"
#include "services/backend/PlayFabClientAPI.h"
#include "services/backend/PlayFabHttp.h"
#include "services/backend/PlayFabSettings.h"
#include "tests/support/EngineTest.h"

namespace BackendTesting {

inline constexpr const char* kSecret = "TESTSECRET0123456789TESTSECRET0123456789TESTSECRET";

// A local backend on a free port with a temporary database and seed data, the
// backend library pointed at it, and the client's log lines captured.
class BackendTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteSeed();
        StartServer();
        using Hexling::Core::VuLogger;
        m_sinks.push_back({0, VuLogger::onLog().Add([this](const auto& e) { m_lines.emplace_back(0, e.message.value_or("")); })});
        m_sinks.push_back({1, VuLogger::onLogError().Add([this](const auto& e) { m_lines.emplace_back(1, e.message.value_or("")); })});
        m_sinks.push_back({2, VuLogger::onLogException().Add([this](const std::exception& e) { m_lines.emplace_back(2, e.what()); })});
    }
    void TearDown() override {
        PlayFab::PlayFabHttp::Shutdown();
        m_server.reset();
        PlayFab::PlayFabSettings::ServerUrl.clear();
        PlayFab::PlayFabSettings::ResetSession();
        PlayFab::PlayFabSettings::TimeoutSeconds = 15.0;
        using Hexling::Core::VuLogger;
        VuLogger::onLog().Remove(m_sinks[0].second);
        VuLogger::onLogError().Remove(m_sinks[1].second);
        VuLogger::onLogException().Remove(m_sinks[2].second);
        EngineTest::TearDown();
    }

    void WriteSeed() {
        const auto seed = env().root() / "seed";
        std::filesystem::create_directories(seed);
        std::ofstream(seed / "TitleData.json") << R"({"minimumPVPVersion":"1.2.0","fakeUsers":{"count":3}})";
        std::ofstream(seed / "TitleInternalData.json") << R"({"botSecret":"internal"})";
        std::ofstream(seed / "TitleNews.json") << R"([{"NewsId":"n1","Title":"Cats","Body":"Purr","Timestamp":1700000000000}])";
        std::ofstream(seed / "Catalogs.json") << R"({"Main":[{"ItemId":"potion","ItemClass":"Consumable","Consumable":{"UsageCount":3},
            "VirtualCurrencyPrices":{"RM":199},"CustomData":"{\"DiscountedPrices\":{\"spring\":99}}"},{"ItemId":"hat","ItemClass":"Wearable"}],
            "Event":[{"ItemId":"hat","ItemClass":"EventHat"}]})";
    }

    void StartServer() {
        Zeph::Server::ServerOptions options;
        options.databasePath = env().root() / "server.db";
        options.seedFolder = env().root() / "seed";
        options.titleSecret = kSecret;
        m_server = std::make_unique<Zeph::Server::LocalBackendServer>(options);
        ASSERT_TRUE(m_server->Start());
        PlayFab::PlayFabSettings::ServerUrl = m_server->url();
        PlayFab::PlayFabSettings::TimeoutSeconds = 5.0;
    }

    Zeph::Server::LocalBackendServer& server() { return *m_server; }
    void StopServer() {
        PlayFab::PlayFabHttp::Shutdown();   // closes the kept-alive connections, so the server stops at once
        m_server.reset();
    }

    // Runs a routine to its end; false when it did not end in time.
    bool Run(Engine::Routine routine, double seconds = 10.0) {
        auto handle = runtime().StartRoutine(std::move(routine));
        return WaitFor([&] { return !handle.isRunning(); }, seconds);
    }

    // A signed-in player: its id and ticket.
    std::pair<std::string, std::string> SignIn(const std::string& customId) {
        std::optional<PlayFab::ClientModels::LoginResult> login;
        PlayFab::PlayFabClientAPI::LoginWithCustomID({"ZEPH", customId, true}, [&](const auto& r) { login = r; },
                                                     [](const PlayFab::PlayFabError& e) { ADD_FAILURE() << e.GenerateErrorReport(); });
        EXPECT_TRUE(WaitFor([&] { return login.has_value(); }));
        return login ? std::make_pair(login->PlayFabId, login->SessionTicket) : std::make_pair(std::string(), std::string());
    }
    std::shared_ptr<Hexling::Unity::VuPlayFabClient> LoggedInClient(const std::string& customId) {
        auto client = Hexling::Unity::VuPlayFabClient::Create("ZEPH");
        auto [id, ticket] = SignIn(customId);
        client->StartSession(ticket, id, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
        return client;
    }

    // A server call straight over HTTP, as an operator tool would make it.
    nlohmann::json ServerCall(const std::string& name, const nlohmann::json& body, const std::string& secret = kSecret) {
        httplib::Client http("127.0.0.1", m_server->port());
        auto res = http.Post(("/Server/" + name).c_str(), httplib::Headers{{"X-SecretKey", secret}}, body.is_null() ? "{}" : body.dump(), "application/json");
        if (!res) return nlohmann::json{{"code", 0}};
        return nlohmann::json::parse(res->body, nullptr, false);
    }
    nlohmann::json ClientCall(const std::string& name, const nlohmann::json& body, const std::string& ticket) {
        httplib::Client http("127.0.0.1", m_server->port());
        auto res = http.Post(("/Client/" + name).c_str(), httplib::Headers{{"X-Authorization", ticket}}, body.is_null() ? "{}" : body.dump(), "application/json");
        if (!res) return nlohmann::json{{"code", 0}};
        return nlohmann::json::parse(res->body, nullptr, false);
    }
    nlohmann::json LastRequest(const std::string& call) { return nlohmann::json::parse(server().LastRequest(call), nullptr, false); }

    bool Logged(int level, const std::string& text) const {
        for (const auto& [l, line] : m_lines)
            if (l == level && line.find(text) != std::string::npos) return true;
        return false;
    }
    int Count(int level) const {
        int n = 0;
        for (const auto& entry : m_lines) n += entry.first == level ? 1 : 0;
        return n;
    }
    std::string AllLines() const {
        std::string out;
        for (const auto& [l, line] : m_lines) out += line + "\n";
        return out;
    }

private:
    std::unique_ptr<Zeph::Server::LocalBackendServer> m_server;
    std::vector<std::pair<int, std::uint64_t>> m_sinks;
    std::vector<std::pair<int, std::string>> m_lines;
};

} // namespace BackendTesting
