// 150 players at once against the stand-alone server: to the end of their rounds, and with the
// server killed (SIGKILL, as a crash leaves it) in the middle and started again on the same
// database. Either way every write the server acknowledged is there afterwards, nothing is
// there that was never sent, the balances add up and the database passes its integrity check.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bench/server/LoadClients.h"
#include "tests/support/ServerProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSecret = "LOADSECRET0123456789LOADSECRET0123456789LOADSECRET";
constexpr int kPlayers = 150;

class ServerUnderLoad : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zeph-server-load-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "seed");
        std::ofstream(root / "seed" / "Catalogs.json") << LoadTesting::kLoadCatalogs;
    }
    void TearDown() override {
        if (HasFailure() && server.running()) std::cerr << server.Log();
        if (server.running()) server.Kill();
        fs::remove_all(root);
    }

    bool StartServer(int port = 0) {
        TestSupport::ServerProcessOptions options;
        options.executable = ZEPH_SERVER_EXECUTABLE;
        options.database = root / "server.db";
        options.seedFolder = root / "seed";
        options.titleSecret = kSecret;
        options.port = port;
        const bool started = server.Start(options);
        EXPECT_TRUE(started) << server.error();
        return started;
    }
    LoadTesting::LoadOptions Load(int rounds) const {
        LoadTesting::LoadOptions options;
        options.port = server.port();
        options.titleSecret = kSecret;
        options.clients = kPlayers;
        options.rounds = rounds;
        return options;
    }
    // "ok", or what SQLite's check found, read with a connection of its own.
    std::string IntegrityCheck() const {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((root / "server.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return "cannot open the database";
        }
        std::string result;
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] ? values[0] : "";
                return 0;
            },
            &result, nullptr);
        sqlite3_close(db);
        return result;
    }
    static std::string Lines(const std::vector<std::string>& problems) {
        std::string text;
        for (std::size_t i = 0; i < problems.size() && i < 20; ++i) text += problems[i] + "\n";
        return text;
    }

    fs::path root;
    TestSupport::ServerProcess server;
};

TEST_F(ServerUnderLoad, EveryAcknowledgedWriteOf150PlayersIsThereAndTheBalancesAddUp) {
    ASSERT_TRUE(StartServer());
    const auto run = LoadTesting::RunLoad(Load(3));
    EXPECT_EQ(run.failures, 0);
    int signedIn = 0;
    for (const auto& player : run.players) signedIn += !player.playerId.empty();
    EXPECT_EQ(signedIn, kPlayers);
    const auto problems = LoadTesting::Verify(run, server.port(), kSecret, /*exact=*/true);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
    EXPECT_TRUE(server.Stop()) << server.Log();
    EXPECT_EQ(IntegrityCheck(), "ok");
}

TEST_F(ServerUnderLoad, AServerKilledInTheMiddleKeepsEveryAcknowledgedWriteOnceStartedAgain) {
    ASSERT_TRUE(StartServer());
    std::atomic<bool> stop{false};
    std::atomic<int> acknowledged{0};
    auto options = Load(1000);   // more rounds than run before the kill
    options.stop = &stop;
    options.acknowledged = &acknowledged;
    options.timeoutSeconds = 10;
    LoadTesting::LoadRun run;
    std::thread players([&] { run = LoadTesting::RunLoad(options); });
    // Mid-run: every player is signed in and a few rounds in.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (acknowledged.load() < kPlayers * 4 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int port = server.port();
    server.Kill();
    stop = true;
    players.join();
    EXPECT_GE(acknowledged.load(), kPlayers * 4) << "the kill came before the load was under way";
    EXPECT_GT(run.failures, 0) << "no call was cut off by the kill";

    EXPECT_EQ(IntegrityCheck(), "ok");
    ASSERT_TRUE(StartServer(port));
    const auto problems = LoadTesting::Verify(run, server.port(), kSecret, /*exact=*/false);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
    // The restarted server takes the players' next writes.
    auto again = Load(1);
    const auto next = LoadTesting::RunLoad(again);
    EXPECT_EQ(next.failures, 0);
    EXPECT_TRUE(server.Stop()) << server.Log();
    EXPECT_EQ(IntegrityCheck(), "ok");
}

} // namespace
