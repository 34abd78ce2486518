// The game's executable against a stand-alone backend that misbehaves: its sign-in or its data
// calls failing in every way the server's faults file and the operator's "SetFaults" call allow,
// and the server killed (SIGKILL) in the middle of a run and started again. Each run ends on its
// frame with status 0, its log says what went wrong, and the progress saved on the device is
// there for the next run.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "tests/support/ServerProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSecret = "FAULTYSECRET0123456789FAULTYSECRET0123456789FAULTY";

struct GameRun {
    int status = -1;
    std::string log;
};

class GameAgainstAFaultyBackend : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zeph-backend-faults-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        if (HasFailure()) std::cerr << "--- the server's log ---\n" << server.Log();
        if (server.running()) server.Kill();
        fs::remove_all(root);
    }

    bool StartServer(const fs::path& faultsFile = {}, int port = 0) {
        TestSupport::ServerProcessOptions options;
        options.executable = ZEPH_SERVER_EXECUTABLE;
        options.database = root / "server.db";
        options.seedFolder = fs::path(ZEPH_SOURCE_DIR) / "data" / "Server";
        options.faultsFile = faultsFile;
        options.titleSecret = kSecret;
        options.port = port;
        const bool started = server.Start(options);
        EXPECT_TRUE(started) << server.error();
        return started;
    }
    // The operator's call: these faults, and no others, from now on.
    void SetFaults(const std::string& faults) {
        httplib::Client http("127.0.0.1", server.port());
        auto answer = http.Post("/Server/SetFaults", httplib::Headers{{"X-SecretKey", kSecret}}, R"({"Faults":)" + faults + "}", "application/json");
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200) << answer->body;
    }
    fs::path LogPath(const std::string& name) const { return root / (name + ".log"); }
    // The game headless on the device's data folder (the same for every run of a test), against the server.
    std::string Command(const std::string& name, int frames) const {
        return "env XDG_CONFIG_HOME='" + (root / "config").string() + "' '" + ZEPH_GAME_EXECUTABLE + "' --headless --backend " + server.url() +
               " --frames " + std::to_string(frames) + " --data-dir '" + (root / "device").string() + "' --log-file '" + LogPath(name).string() +
               "' > /dev/null 2>&1";
    }
    GameRun Finish(const std::string& name, int status) const {
        GameRun run;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream file(LogPath(name));
        std::stringstream text;
        text << file.rdbuf();
        run.log = text.str();
        return run;
    }
    GameRun RunGame(const std::string& name, int frames = 600) const { return Finish(name, std::system(Command(name, frames).c_str())); }

    // The number of the save the run loaded; -1 when it loaded none.
    static int LoadedSaveNumber(const std::string& log) {
        const std::regex loaded(R"(\[VuSaveSystem\] Successfully loaded save\. Format: [0-9]+, Number: ([0-9]+))");
        int number = -1;
        for (auto it = std::sregex_iterator(log.begin(), log.end(), loaded); it != std::sregex_iterator(); ++it) number = std::stoi((*it)[1].str());
        return number;
    }
    static bool Holds(const std::string& log, const std::string& text) { return log.find(text) != std::string::npos; }
    // Saves kept aside as damaged: none of these runs may damage one.
    int KeptAsideSaves() const {
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(root / "device"))
            if (entry.path().filename().string().find(".unreadable-") != std::string::npos) ++kept;
        return kept;
    }
    // A healthy run after the faulty ones: the device's save, at least as far on as before.
    void ExpectTheProgressKept(int before) {
        SetFaults("{}");
        const auto after = RunGame("healthy-again");
        EXPECT_EQ(after.status, 0);
        EXPECT_TRUE(Holds(after.log, "Successfully logged into source")) << after.log;
        EXPECT_FALSE(Holds(after.log, "No save was found")) << after.log;
        EXPECT_GE(LoadedSaveNumber(after.log), before) << after.log;
        EXPECT_EQ(KeptAsideSaves(), 0);
    }

    fs::path root;
    TestSupport::ServerProcess server;
};

TEST_F(GameAgainstAFaultyBackend, FailingSignInsAndDataCallsLeaveTheGameRunningAndItsProgressKept) {
    ASSERT_TRUE(StartServer());
    const auto first = RunGame("first");
    ASSERT_EQ(first.status, 0);
    ASSERT_TRUE(Holds(first.log, "Successfully logged into source")) << first.log;
    const int saved = LoadedSaveNumber(first.log);
    ASSERT_GE(saved, 0) << first.log;
    ASSERT_TRUE(fs::exists(root / "device" / "vulmar-save.vlm"));

    const struct {
        const char* what;
        std::string faults;
        std::vector<std::string> said;   // what the log says went wrong
        bool signsIn;
    } cases[] = {
        {"the sign-in's connection closed", R"({"LoginWithCustomID": {"closeConnection": true}})",
         {"Error logging in PlayFab user: ConnectionError"}, false},
        {"the sign-in answered with garbage", R"({"LoginWithCustomID": {"garbageBody": true}})", {"Error logging in PlayFab user: JsonParseError"}, false},
        {"the sign-in refused with 503", R"({"LoginWithCustomID": {"httpStatus": 503}})", {"Error logging in PlayFab user: ServiceUnavailable"}, false},
        {"the data calls failing each its own way",
         R"({"GetUserData": {"errorCode": 1123}, "UpdateUserData": {"httpStatus": 503}, "GetTitleData": {"garbageBody": true},
             "ExecuteCloudScript": {"closeConnection": true}, "GetUserInventory": {"delayMilliseconds": 200, "httpStatus": 500}})",
         {"Error downloading user data: ServiceUnavailable", "Failed to upload user data. ServiceUnavailable",
          "Error downloading title data: JsonParseError", "Error executing cloud function: ConnectionError"},
         true},
    };
    int number = saved;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetFaults(c.faults);
        const auto run = RunGame(std::string("faulty-") + std::to_string(&c - cases));
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(Holds(run.log, "Stopped after 600 frames")) << run.log;
        for (const auto& line : c.said) EXPECT_TRUE(Holds(run.log, line)) << line << "\n" << run.log;
        EXPECT_EQ(Holds(run.log, "Successfully logged into source"), c.signsIn);
        EXPECT_FALSE(Holds(run.log, "No save was found")) << run.log;
        if (c.signsIn) {
            // Signed in but without the cloud's data: the game plays on the device's save.
            EXPECT_GE(LoadedSaveNumber(run.log), number) << run.log;
            number = std::max(number, LoadedSaveNumber(run.log));
        }
        EXPECT_TRUE(fs::exists(root / "device" / "vulmar-save.vlm"));
    }
    ExpectTheProgressKept(number);
}

TEST_F(GameAgainstAFaultyBackend, AServerKilledMidRunAndStartedAgainLeavesTheGameRunningAndItsProgressKept) {
    // The first start holds the login report back long enough for the kill to land while the
    // game waits for it.
    std::ofstream(root / "faults.json") << R"({"cloud:GetLoginReport": {"delayMilliseconds": 4000}})";
    ASSERT_TRUE(StartServer(root / "faults.json"));
    const int port = server.port();
    int status = -1;
    std::thread game([&] { status = std::system(Command("killed", 900).c_str()); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto signedIn = [&] {
        std::ifstream file(LogPath("killed"));
        std::stringstream text;
        text << file.rdbuf();
        return Holds(text.str(), "Successfully logged into source");
    };
    while (!signedIn() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    server.Kill();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const bool restarted = StartServer({}, port);
    game.join();
    ASSERT_TRUE(restarted);
    const auto run = Finish("killed", status);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Holds(run.log, "Successfully logged into source")) << run.log;
    EXPECT_TRUE(Holds(run.log, "Stopped after 900 frames")) << run.log;
    EXPECT_TRUE(Holds(run.log, "Could not get login report. Error ConnectionError")) << run.log;
    const int number = LoadedSaveNumber(run.log);
    EXPECT_GE(number, 0) << run.log;
    ExpectTheProgressKept(number);
}

} // namespace
