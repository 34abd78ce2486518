#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalBackend.h"
#include "tests/support/LogRecorder.h"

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
        m_log.emplace();
    }
    void TearDown() override {
        m_backend.Stop();
        m_log.reset();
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

    using LogType = Hexling::Core::LogType;
    bool Logged(LogType type, const std::string& text) const { return m_log->Has(type, text); }
    int Count(LogType type) const { return static_cast<int>(m_log->Texts(type).size()); }
    std::string AllLines() const { return m_log->Dump(); }

private:
    TestSupport::LocalBackend m_backend;
    std::optional<TestSupport::LogRecorder> m_log;   // the client's lines, from the server's start to TearDown
};

} // namespace BackendTesting
