#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalBackend.h"

namespace BackendTesting {

inline constexpr const char* kSecret = TestSupport::kBackendTestSecret;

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
        m_backend.Stop();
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

    void StartServer() { ASSERT_TRUE(m_backend.Start(env().root())); }

    Zeph::Server::LocalBackendServer& server() { return m_backend.server(); }
    void StopServer() { m_backend.Stop(); }

    // Runs a routine to its end; false when it did not end in time.
    bool Run(Engine::Routine routine, double seconds = 10.0) {
        auto handle = runtime().StartRoutine(std::move(routine));
        return WaitFor([&] { return !handle.isRunning(); }, seconds);
    }

    // A signed-in player: its id and ticket.
    std::pair<std::string, std::string> SignIn(const std::string& customId) {
        const auto login = m_backend.LogIn(customId, [this](const auto& done) { return WaitFor(done); });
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
        return m_backend.ServerCall(name, body, secret);
    }
    nlohmann::json ClientCall(const std::string& name, const nlohmann::json& body, const std::string& ticket) {
        return m_backend.ClientCall(name, body, ticket);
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
    TestSupport::LocalBackend m_backend;
    std::vector<std::pair<int, std::uint64_t>> m_sinks;
    std::vector<std::pair<int, std::string>> m_lines;
};

} // namespace BackendTesting
