// A data folder that cannot hold saves ends the start before any module loads.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/DataFolderCheck.h"

namespace {

namespace fs = std::filesystem;

class DataFolderCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name joins the process id and the test's name, so tests running side by side
        // keep apart. Leftovers under the same name go first; the plain file serves as a path that
        // can never be a folder.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("zeph-datafolder-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(root);
        fs::create_directories(root);
        std::ofstream(root / "plain-file") << "not a folder";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

TEST_F(DataFolderCheckTest, UsableFoldersPassAndMissingOnesAreCreated) {
    // One folder that exists, one missing a single level and one missing its parents too.
    for (const fs::path& folder : {root, root / "new", root / "deeper" / "still" / "new"}) {
        SCOPED_TRACE(folder.string());
        EXPECT_EQ(Zeph::CheckDataFolder(folder), std::nullopt);
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_TRUE(fs::is_empty(folder) || folder == root);  // the probe is gone
    }
    // The iterator does not descend, so "deeper" counts once. A probe left in the root, which the
    // emptiness check above lets pass, would make this four.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 3);  // plain-file, new, deeper
}

TEST_F(DataFolderCheckTest, FoldersThatCannotHoldFilesAreRefusedWithTheReason) {
    const struct {
        fs::path folder;
        const char* reason;
    } cases[] = {
        {root / "plain-file", "it cannot be created"},   // a file stands where the folder should be
        {root / "plain-file" / "saves", "it cannot be created"},
        {fs::path(), "no folder was given"},
        {"/proc/zeph-no-such-folder", "it cannot be created"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.string());
        const auto problem = Zeph::CheckDataFolder(c.folder);
        ASSERT_TRUE(problem.has_value());
        // rfind with position 0 matches only at the start, so the message may go on after the
        // reason.
        EXPECT_EQ(problem->rfind(c.reason, 0), 0u) << *problem;
    }
}

TEST_F(DataFolderCheckTest, TheGameStopsWithStatusTwoBeforeAnyModuleLoads) {
    const fs::path log = root / "game.log";
    // The quotes keep paths whole in the shell, and 2>&1 catches the message on either stream. The
    // log lies in the usable root, so it can be written although the data folder is refused.
    const std::string command = std::string("'") + ZEPH_GAME_EXECUTABLE + "' --headless --frames 30 --data-dir '" +
                                (root / "plain-file" / "saves").string() + "' --log-file '" + log.string() + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    // The pipe is read to its end before pclose, or a chatty child could be cut off while writing.
    std::array<char, 512> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(output.find("the data folder " + (root / "plain-file" / "saves").string() + " cannot be used: it cannot be created"),
              std::string::npos)
        << output;

    std::ifstream in(log);
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This has to hold first: the two absences below would also pass on a log that was never
    // written.
    EXPECT_NE(logged.find("cannot be used"), std::string::npos);
    EXPECT_EQ(logged.find("HexlingLoader"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("Stopped after"), std::string::npos) << logged;
}

TEST_F(DataFolderCheckTest, TheGameRunsWithAUsableFolder) {
    // SetUp does not make "data", so the run starts with a missing folder.
    const std::string command = std::string("'") + ZEPH_GAME_EXECUTABLE + "' --headless --frames 5 --data-dir '" +
                                (root / "data").string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
