/*
 * Checks which sinks each VuLogger call reaches and what the delivered entry contains. A test
 * first subscribes, usually through CaptureAll, then logs and inspects the entries collected in
 * the fixture. Listeners, the stack trace switch and the production flag are static, so the
 * fixture clears or restores them around each test. Exceptions travel through a sink of their own
 * and produce no entry.
 */
#include "core/base/VuLogger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/base/HexlingConstants.h"

using namespace Hexling::Core;

namespace {

class VuLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        VuLogger::ClearListeners();
        // The flag is saved before a test can change it, so TearDown can put back the value the
        // process started with.
        m_production = HexlingConstants::isProductionBuild.load();
    }
    void TearDown() override {
        // The sinks added by CaptureAll hold a pointer to this fixture, so they must be gone
        // before it is destroyed, or a later log call would write into a dead object.
        VuLogger::ClearListeners();
        VuLogger::useStackTraces = false;
        HexlingConstants::isProductionBuild = m_production;
    }
    // All three levels feed one vector, which keeps the order of calls across levels. Call this
    // before logging, since earlier messages are not replayed.
    void CaptureAll() {
        VuLogger::onLog().Add([this](const LogEntry& e) { entries.push_back(e); });
        VuLogger::onLogWarning().Add([this](const LogEntry& e) { entries.push_back(e); });
        VuLogger::onLogError().Add([this](const LogEntry& e) { entries.push_back(e); });
    }
    std::vector<LogEntry> entries;
    bool m_production = true;
};

TEST_F(VuLoggerTest, OneArgumentFormsUseUncategorizedAndTheLevel) {
    CaptureAll();
    VuLogger::Log("[A] info");
    VuLogger::LogWarning("Time", "[B] warning");
    // A null message still yields an entry, with the message absent instead of empty.
    VuLogger::LogError(nullptr);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].category, "Uncategorized");
    EXPECT_EQ(entries[0].logType, LogType::Info);
    EXPECT_EQ(entries[0].message, "[A] info");
    EXPECT_EQ(entries[1].category, "Time");
    EXPECT_EQ(entries[1].logType, LogType::Warning);
    EXPECT_EQ(entries[2].logType, LogType::Error);
    EXPECT_FALSE(entries[2].message.has_value());
    EXPECT_NE(entries[0].guid, entries[1].guid);
}

TEST_F(VuLoggerTest, DebugLogsOnlyOutsideProductionBuilds) {
    CaptureAll();
    // The flag is read on every call, so one test can switch it both ways. Debug messages that
    // pass arrive as Info entries.
    HexlingConstants::isProductionBuild = true;
    VuLogger::Debug("dropped");
    VuLogger::DebugFormat("Cat", "dropped {0}", 1);
    EXPECT_TRUE(entries.empty());
    HexlingConstants::isProductionBuild = false;
    VuLogger::Debug("kept");
    VuLogger::DebugFormat("Cat", "kept {0}", 2);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].logType, LogType::Info);
    EXPECT_EQ(entries[1].message, "kept 2");
}

TEST_F(VuLoggerTest, EntriesGoOnlyToTheirLevelsSinksInSubscriptionOrder) {
    std::vector<std::string> calls;
    VuLogger::onLog().Add([&](const LogEntry&) { calls.push_back("first"); });
    const auto second = VuLogger::onLog().Add([&](const LogEntry&) { calls.push_back("second"); });
    VuLogger::onLogError().Add([&](const LogEntry&) { calls.push_back("error"); });
    VuLogger::Log("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    // Add returns a handle that removes just that subscription. Using it a second time reports
    // false and leaves the first listener in place.
    EXPECT_TRUE(VuLogger::onLog().Remove(second));
    EXPECT_FALSE(VuLogger::onLog().Remove(second));
    calls.clear();
    VuLogger::Log("y");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(VuLoggerTest, FormatFillsNumberedPlaceholdersInvariantly) {
    CaptureAll();
    // Placeholders count from 0 and start after the pattern, so the category is not one of them.
    // {1:0.00} prints 4.5 as 4.50 with a point in any locale.
    VuLogger::LogFormat("Store", "[Shop] {0} costs {1:0.00} ({2})", "gem pack", 4.5, 12);
    VuLogger::LogWarningFormat("Store", "[Shop] missing {0}", "x");
    // A bad pattern does not throw or lose the message: one entry still arrives at the requested
    // level, quoting the pattern.
    VuLogger::LogErrorFormat("Store", "[Shop] broken {5}", "x");  // names a missing argument
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].message, "[Shop] gem pack costs 4.50 (12)");
    EXPECT_EQ(entries[0].category, "Store");
    EXPECT_EQ(entries[1].logType, LogType::Warning);
    EXPECT_EQ(entries[2].logType, LogType::Error);
    EXPECT_EQ(entries[2].message, "[VuLogger] Bad format pattern: [Shop] broken {5}");
}

TEST_F(VuLoggerTest, RichEntriesCarryTagAndPayload) {
    CaptureAll();
    VuLogger::LogRich(HashedString("battle"), "Combat", "[Combat] turn", 42);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].richLogTag, HashedString("battle"));
    // any_cast needs the exact stored type, so the payload must have been kept as an int; another
    // type would throw.
    EXPECT_EQ(std::any_cast<int>(entries[0].richLogPayload), 42);
}

TEST_F(VuLoggerTest, ExceptionsReachExceptionSinksWithoutAnEntry) {
    CaptureAll();
    std::vector<std::string> seen;
    // The text is copied inside the callback because the exception is a temporary that ends with
    // the LogException call.
    VuLogger::onLogException().Add([&](const std::exception& e) { seen.push_back(e.what()); });
    VuLogger::LogException(std::runtime_error("boom"));
    EXPECT_EQ(seen, std::vector<std::string>{"boom"});
    EXPECT_TRUE(entries.empty());
}

// Logging from a named type gives the stack capture a type and a method name that the test can
// look for.
struct Reporter {
    static void Report() { Hexling::Core::VuLogger::Log("[Reporter] hello"); }
};

TEST_F(VuLoggerTest, StackCaptureRecordsTheCallingTypeAndLine) {
    CaptureAll();
    VuLogger::useStackTraces = true;
    Reporter::Report();
    VuLogger::useStackTraces = false;
    VuLogger::Log("plain");
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_TRUE(entries[0].callingType.has_value());
    EXPECT_NE(entries[0].callingType->find("Reporter"), std::string::npos);
    EXPECT_GT(entries[0].line, 0);
    EXPECT_NE(entries[0].file.find("VuLoggerTest.cpp"), std::string::npos);
    // Searching backwards from position 0 matches only at the start, so this is a prefix check:
    // the trace must open with the calling type followed by the method Report.
    EXPECT_EQ(entries[0].stackTrace.rfind(*entries[0].callingType + ":Report (at ", 0), 0u) << entries[0].stackTrace;
    // With the switch off, nothing is captured: the type is absent, the line is 0 and the trace is
    // empty.
    EXPECT_FALSE(entries[1].callingType.has_value());
    EXPECT_EQ(entries[1].line, 0);
    EXPECT_TRUE(entries[1].stackTrace.empty());
}

TEST_F(VuLoggerTest, GameVersionUnassignedLogsOnceAndGivesZero) {
    CaptureAll();
    // The reset makes the version unassigned whatever ran before. Both reads then give zero, but
    // only the first logs, so one entry is expected.
    HexlingConstants::ResetGameVersion();
    EXPECT_EQ(HexlingConstants::gameVersion(), Version(0u));
    EXPECT_EQ(HexlingConstants::gameVersion(), Version(0u));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message->rfind("[Constants] gameVersion has not been assigned.", 0), 0u);
    HexlingConstants::SetGameVersion(Version("1.4.0"));
    EXPECT_EQ(HexlingConstants::gameVersion().ToString("x.y.z"), "1.4.0");
    EXPECT_EQ(HexlingConstants::hexlingVersionCodename(), "2.5.2 (Sallowmere Thrennic)");
    // The assigned version is static too, so it is cleared again for the tests that follow.
    HexlingConstants::ResetGameVersion();
}

}  // namespace
