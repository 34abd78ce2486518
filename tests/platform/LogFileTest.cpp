/*
 * Tests the log file module: how its files are named, how the folder is trimmed to a size budget,
 * and how entries reach the disk. The fixture redirects the static log folder into the test
 * environment, and its helpers either fill that folder with files of a chosen size or load a live
 * module. The name order matters to trimming, because the oldest file is recognised by the time in
 * its name.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/base/DateTime.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "platform/log/VuLogToFile.h"
#include "tests/support/EngineTest.h"

namespace {

using Pemble::Unity::VuLogToFile;

class LogFileTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder = env().root() / "logs";
        VuLogToFile::logFolderOverride = folder.string();
    }
    // The module is dropped before the override is reset, so it never outlives the folder setting
    // it was loaded with.
    void TearDown() override {
        VuLogToFile::Dump();
        VuLogToFile::logFolderOverride.reset();
        EngineTest::TearDown();
    }
    void WriteLog(const std::string& name, std::size_t bytes) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name) << std::string(bytes, 'x');
    }
    std::shared_ptr<VuLogToFile> Load() {
        auto module = VuLogToFile::Create();
        Hexling::Core::LoadModuleContext context;
        RunUntilDone(runtime().StartRoutine(module->LoadModule(context)));
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(context.isSuccessful);
        return module;
    }
    std::filesystem::path folder;
};

TEST_F(LogFileTest, FileNamesSortInTimeOrder) {
    using Hexling::Core::DateTime;
    const DateTime times[] = {DateTime::Parse("2025-01-09T23:59:59"), DateTime::Parse("2025-01-10T08:00:00"), DateTime::Parse("2025-12-01T00:00:00"),
                              DateTime::Parse("2026-02-01T00:00:00")};
    // Compares the names as plain strings. This works because each part of the time has a fixed
    // width and the largest unit comes first, across day, month and year changes.
    for (std::size_t i = 1; i < std::size(times); ++i) EXPECT_LT(VuLogToFile::FileNameFor(times[i - 1]), VuLogToFile::FileNameFor(times[i]));
    EXPECT_EQ(VuLogToFile::FileNameFor(times[1]), "log_2025-01-10T08-00-00.000.txt");
}

struct TrimCase {
    const char* name;
    std::vector<std::pair<std::string, std::size_t>> files;
    std::vector<std::string> kept;
};

TEST_F(LogFileTest, TrimmingDeletesTheOldestUntilTheBudgetHolds) {
    constexpr std::size_t MB = 1024 * 1024;
    // In the second case three files make 7.5 MB; deleting the oldest leaves 5 MB, which fits the
    // budget. They are listed out of order, so age must come from the name. In the third, 18 MB of
    // other files neither get deleted nor count against the 1 MB log.
    const std::vector<TrimCase> cases = {
        {"under budget", {{"log_2025-01-01T00-00-00.000.txt", 4 * MB}}, {"log_2025-01-01T00-00-00.000.txt"}},
        {"three of 2.5 MB", {{"log_2025-01-03T00-00-00.000.txt", 5 * MB / 2}, {"log_2025-01-01T00-00-00.000.txt", 5 * MB / 2}, {"log_2025-01-02T00-00-00.000.txt", 5 * MB / 2}},
         {"log_2025-01-02T00-00-00.000.txt", "log_2025-01-03T00-00-00.000.txt"}},
        {"other files stay", {{"notes.txt", 9 * MB}, {".log_hidden.txt", 9 * MB}, {"log_2025-01-01T00-00-00.000.txt", MB}},
         {".log_hidden.txt", "log_2025-01-01T00-00-00.000.txt", "notes.txt"}},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty folder, as files kept by the previous one would change
        // the total size.
        std::filesystem::remove_all(folder);
        for (const auto& [name, size] : c.files) WriteLog(name, size);
        VuLogToFile::TrimFolder(folder);
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) kept.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to match the sorted
        // expected lists.
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

TEST_F(LogFileTest, EntriesAreWrittenAtOnceAndStopAfterTheSoftReset) {
    auto module = Load();
    Hexling::Core::VuLogger::LogWarning("careful");
    Hexling::Core::VuLogger::LogError("broken");
    const auto first = module->GetSaveContent();
    EXPECT_NE(first.find("[Warning] careful\n"), std::string::npos);
    EXPECT_NE(first.find("[Error] broken\n\nStack:\n"), std::string::npos);
    Hexling::Core::VuLogger::Log("more");
    const auto second = module->GetSaveContent();
    // The earlier content must be an exact prefix of the later one: entries are appended and
    // nothing already written is changed. Reading between the log calls also shows that no entry
    // waits for the file to be closed.
    EXPECT_EQ(second.substr(0, first.size()), first);
    EXPECT_NE(second.find("[Log] more"), std::string::npos);
    const auto path = *module->savePath;
    Hexling::Core::VuEvents::DispatchEvent("rividarResetGame");
    Hexling::Core::VuLogger::Log("after the reset");
    // Reads the file through the path saved before the reset, so the check does not depend on what
    // state the module is in afterwards.
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.find("after the reset"), std::string::npos);
}

} // namespace
