#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/analytics/VuAnalytics.h"
#include "server/LocalBackendServer.h"
#include "services/backend/PlayFabSettings.h"
#include "tests/support/EngineTest.h"

namespace AnalyticsTesting {

inline constexpr const char* kSecret = "ANALYTICSSECRET0123456789ANALYTICSSECRET0123456789";

// A local backend on a free port with a temporary database, its seed folder
// holding engagement data, and the backend library pointed at it.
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
        m_server.reset();
        PlayFab::PlayFabSettings::ServerUrl.clear();
        EngineTest::TearDown();
    }
    std::filesystem::path seed() { return env().root() / "seed"; }
    void StartServer() {
        Zeph::Server::ServerOptions options;
        options.databasePath = env().root() / "server.db";
        options.seedFolder = seed();
        options.titleSecret = kSecret;
        m_server = std::make_unique<Zeph::Server::LocalBackendServer>(options);
        ASSERT_TRUE(m_server->Start());
        PlayFab::PlayFabSettings::ServerUrl = m_server->url();
    }
    void StopServer() { m_server.reset(); }
    Zeph::Server::LocalBackendServer& server() { return *m_server; }

    // Every event a collector received, oldest first, from the batches it stored.
    std::vector<nlohmann::json> Collected(const std::string& collector) {
        std::vector<nlohmann::json> events;
        for (const auto& body : m_server->CollectedEvents(collector)) {
            const auto batch = nlohmann::json::parse(body, nullptr, false);
            if (batch.is_object() && batch.contains("events"))
                for (const auto& event : batch["events"]) events.push_back(event);
        }
        return events;
    }

    std::unique_ptr<Zeph::Server::LocalBackendServer> m_server;
};

} // namespace AnalyticsTesting
