#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/analytics/VuAnalytics.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalBackend.h"

namespace AnalyticsTesting {

inline constexpr const char* kSecret = "ANALYTICSSECRET0123456789ANALYTICSSECRET0123456789";

// A local backend on a free port with a temporary database, its seed folder
// holding engagement data, the backend library pointed at it, and a signed-in
// player whose session ticket the collectors take (ticket()).
class CollectorTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directories(seed());
        std::ofstream(seed() / "Engagements.json") << R"({
            "gameLoaded": {"heading": "Welcome", "message": "/* kind=message */{\"body\":\"Hello\",\"rewards\":[{\"Category\":\"Currency\"}]}"},
            "deckEdited": {"parameters": {"currency_soft": 50}}})";
        StartServer();
    }
    void TearDown() override {
        Hexling::Core::Analytics::VuAnalytics::Shutdown();
        m_backend.Stop();
        EngineTest::TearDown();
    }
    std::filesystem::path seed() { return env().root() / "seed"; }
    void StartServer() {
        TestSupport::LocalBackendOptions options;
        options.titleSecret = kSecret;
        options.timeoutSeconds = 15.0;
        ASSERT_TRUE(m_backend.Start(env().root(), options));
        // The same player at every start (the database is kept), with a fresh ticket.
        const auto login = m_backend.ClientCall("LoginWithCustomID", {{"TitleId", "ZEPH"}, {"CustomId", "collector-player"}, {"CreateAccount", true}}, "");
        ASSERT_EQ(login["code"], 200) << login.dump();
        m_ticket = login["data"]["SessionTicket"];
    }
    const std::string& ticket() const { return m_ticket; }
    void StopServer() { m_backend.Stop(); }
    Zeph::Server::LocalBackendServer& server() { return m_backend.server(); }

    // Every event a collector received, oldest first, from the batches it stored.
    std::vector<nlohmann::json> Collected(const std::string& collector) {
        std::vector<nlohmann::json> events;
        for (const auto& body : server().CollectedEvents(collector)) {
            const auto batch = nlohmann::json::parse(body, nullptr, false);
            if (batch.is_object() && batch.contains("events"))
                for (const auto& event : batch["events"]) events.push_back(event);
        }
        return events;
    }

    TestSupport::LocalBackend m_backend;
    std::string m_ticket;
};

} // namespace AnalyticsTesting
