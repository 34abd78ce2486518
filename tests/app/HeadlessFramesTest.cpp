// Headless runs of the game's executable on a fresh data folder: the frames wait for the
// embedded backend's answers, so a run of N frames on the embedded backend is at the same point
// of the game as one offline (the launch ends on the same frame, the tutorial starts on the
// same frame), nothing is cut off by the run's end, and the log of that default run holds no
// warning, error or exception.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class HeadlessFrames : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zeph-headless-frames-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the game headless for the frames on a data folder of its own; the log's text.
    std::string Run(const std::string& name, const std::string& options) {
        const fs::path log = root / (name + ".log");
        const std::string command = "env XDG_CONFIG_HOME='" + (root / "config").string() + "' '" + ZEPH_GAME_EXECUTABLE +
                                    "' --headless " + options + " --data-dir '" + (root / name).string() + "' --log-file '" +
                                    log.string() + "' > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": " << command;
        std::ifstream file(log);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static int FrameOf(const std::string& log, const std::string& pattern) {
        std::smatch match;
        return std::regex_search(log, match, std::regex(pattern)) ? std::stoi(match[1].str()) : -1;
    }

    fs::path root;
};

TEST_F(HeadlessFrames, TheEmbeddedBackendReachesTheSamePointByTheSameFrameAsOffline) {
    const std::string embedded = Run("embedded", "--frames 600");
    const std::string offline = Run("offline", "--offline --frames 600");
    const std::string launchEnd = R"(bootstrapCompleted after [0-9.]+ s, frame ([0-9]+))";
    const int embeddedLaunch = FrameOf(embedded, launchEnd);
    ASSERT_GT(embeddedLaunch, 0) << embedded;
    EXPECT_EQ(embeddedLaunch, FrameOf(offline, launchEnd));
    // The backend answered inside the run: signed in, named, no call cut off by its end.
    EXPECT_NE(embedded.find("created and signed in"), std::string::npos) << embedded;
    EXPECT_NE(embedded.find("[PlayerInfo] Gave the new player the display name Cat"), std::string::npos) << embedded;
    EXPECT_EQ(embedded.find("The call was cancelled"), std::string::npos) << embedded;
    // The events kept from the start reached the embedded backend's player-event stream.
    EXPECT_NE(embedded.find("Successfully sent player event"), std::string::npos) << embedded;
    // A default run: nothing to warn about that no player did.
    for (const char* level : {"[Warning]", "[Error]", "[Exception]"}) {
        const auto at = embedded.find(level);
        EXPECT_EQ(at, std::string::npos) << embedded.substr(at == std::string::npos ? 0 : at, 300);
    }
}

TEST_F(HeadlessFrames, TwoEmbeddedRunsOfTheSameFramesEndAtTheSamePoint) {
    const std::string first = Run("first", "--frames 400");
    const std::string second = Run("second", "--frames 400");
    for (const std::string& pattern : {std::string(R"(bootstrapCompleted after [0-9.]+ s, frame ([0-9]+))"), std::string(R"(Stopped after ([0-9]+) frames)")}) {
        SCOPED_TRACE(pattern);
        const int a = FrameOf(first, pattern);
        EXPECT_GT(a, 0);
        EXPECT_EQ(a, FrameOf(second, pattern));
    }
    const auto lines = [](const std::string& log, const std::string& text) {
        int count = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
        return count;
    };
    EXPECT_EQ(lines(first, "Successfully sent player event"), lines(second, "Successfully sent player event"))
        << "the backend's answers landed in different frames";
}

}  // namespace
