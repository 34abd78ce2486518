/*
 * Exercises crash reporting from the crash itself to the report sent on the next start, then the
 * dependency check that gates the Firebase destination. The crash half lets a forked child die so
 * that a pending file is left on disk, then loads the crash module in the parent and inspects what
 * a local backend received. The modules keep static state such as the log folder override and the
 * last dependency status, so tests reset it to stay independent of each other. Redaction is
 * checked on its own and again inside the full report.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "analytics/destinations/ServiceDestinations.h"
#include "core/analytics/VuAnalytics.h"
#include "platform/crash/CrashHandler.h"
#include "platform/crash/ServiceBootstrap.h"
#include "platform/crash/VuAppCenterCrashes.h"
#include "platform/log/VuLogToFile.h"
#include "services/backend/PlayFabSettings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalBackend.h"

namespace {

using Hexling::Unity::VuAppCenterCrashes;

// Points the log folder into the environment's temporary root, so a test controls exactly which
// log files the crash module can find.
class CrashReportTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Pemble::Unity::VuLogToFile::logFolderOverride = (env().root() / "logs").string();
    }
    // The handler and module go first, while the log folder override still holds. The server
    // address is cleared too, because it is static and would otherwise carry over from a test that
    // started a backend into later ones.
    void TearDown() override {
        Pemble::Unity::CrashHandler::Uninstall();
        VuAppCenterCrashes::Dump();
        Pemble::Unity::VuLogToFile::logFolderOverride.reset();
        PlayFab::PlayFabSettings::ServerUrl.clear();
        EngineTest::TearDown();
    }
};

struct RedactCase {
    std::string in, out;
};

TEST_F(CrashReportTest, RedactionRemovesTokensAndIdentifiers) {
    // Only the sensitive value is replaced. The key, the quotes around a JSON value and the
    // punctuation after it survive, so "guid 3f25...3301." keeps its final full stop. The last
    // case guards against redacting too much: ordinary words and a short number like 42 pass
    // unchanged.
    const std::vector<RedactCase> cases = {
        {"ticket=ABCDEF123456 ok", "ticket=[redacted] ok"},
        {"\"SessionTicket\": \"9f8e7d\"", "\"SessionTicket\": \"[redacted]\""},
        {"mail cat@zephyra.test now", "mail [redacted] now"},
        {"player 0123456789abcdef0123", "player [redacted]"},
        {"guid 3f2504e0-4f89-11d3-9a0c-0305e82c3301.", "guid [redacted]."},
        {"nothing secret here: 42 cats", "nothing secret here: 42 cats"},
    };
    for (const auto& c : cases) EXPECT_EQ(VuAppCenterCrashes::Redact(c.in), c.out) << c.in;
}

TEST_F(CrashReportTest, ACrashIsReportedOnTheNextStartRedactedAndWithoutTheSave) {
    const auto crashFolder = VuAppCenterCrashes::CrashFolder();
    // The previous run's log, and a save file that must never leave the device.
    std::filesystem::create_directories(env().root() / "logs");
    // Two logs are needed because the report attaches the one before the newest. The file dated
    // the 14th plays the crashed run, and the file dated the 15th plays the run that is now
    // starting.
    std::ofstream(env().root() / "logs" / "log_2025-01-14T10-00-00.000.txt") << "[Log] Logged in with ticket=SECRET123456\n";
    std::ofstream(env().root() / "logs" / "log_2025-01-15T10-00-00.000.txt") << "[Log] this run\n";

    // The signal has to be real, and it would end the test process, so a child takes it. The crash
    // file it writes outlives it and is all that the parent picks up.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Pemble::Unity::CrashHandler::Install(crashFolder, "1.2.3");
        Pemble::Unity::CrashHandler::RecordLogLine("login token=abcdefabcdef1234 accepted");
        ::raise(SIGSEGV);
        // Reached only if the raised signal does not end the child. The child then exits normally,
        // WIFSIGNALED is false and the parent's assertion fails, instead of the child running the
        // rest of the test a second time.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The child must die from the original signal, so the handler may not swallow it or turn it
    // into a plain exit.
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(crashFolder) / "pending.crash"));

    TestSupport::LocalBackend backend;
    ASSERT_TRUE(backend.Start(env().root()));

    auto crashes = VuAppCenterCrashes::Create();
    crashes->unhandledExceptions = false;
    // Sending the save is switched on deliberately, so the missing saveFile.vlm at the end shows
    // that even this setting does not put the file in the report.
    crashes->sendSave = true;
    Hexling::Core::LoadModuleContext context;
    RunUntilDone(runtime().StartRoutine(crashes->LoadModule(context)));
    // The load routine can finish before the event reaches the server, so arrival is waited for
    // separately.
    ASSERT_TRUE(WaitFor([&] { return !backend.server().CollectedEvents("crashes").empty(); }));
    // The pending file is gone once the report has been delivered, so a later start does not find
    // the same crash again.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(crashFolder) / "pending.crash"));

    const auto batch = nlohmann::json::parse(backend.server().CollectedEvents("crashes").front());
    const auto& report = batch["events"][0]["parameters"];
    const std::string text = report["report"];
    EXPECT_NE(text.find("signal: 11"), std::string::npos);
    EXPECT_NE(text.find("version: 1.2.3"), std::string::npos);
    EXPECT_NE(text.find("stack:"), std::string::npos);
    EXPECT_NE(text.find("token=[redacted] accepted"), std::string::npos);
    // Searching for the raw token catches a leak anywhere in the report text, not just on the line
    // that the previous check matched.
    EXPECT_EQ(text.find("abcdefabcdef1234"), std::string::npos);
    // The exact match proves two things: the ticket was redacted in the attachment as well, and
    // the "this run" log was not the one chosen.
    EXPECT_EQ(report["attachments"]["log.txt"], "[Log] Logged in with ticket=[redacted]\n");
    EXPECT_FALSE(report["attachments"].contains("saveFile.vlm"));
}

TEST_F(CrashReportTest, ThePreviousLogIsTheOneBeforeTheLastInNameOrder) {
    auto crashes = VuAppCenterCrashes::Create();
    const auto folder = env().root() / "logs";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(crashes->GetPreviousLogContent(0), "No Log Found for Index 0");
    // The later-dated file is written first on purpose. Picking by write order would return
    // "second" as the previous log, while picking by name returns "first". With just one file
    // there is no previous log, so the message stays the same as for an empty folder.
    std::ofstream(folder / "log_2025-01-02T00-00-00.000.txt") << "second";
    EXPECT_EQ(crashes->GetPreviousLogContent(0), "No Log Found for Index 0");
    std::ofstream(folder / "log_2025-01-01T00-00-00.000.txt") << "first";
    EXPECT_EQ(crashes->GetPreviousLogContent(0), "first");
}

} // namespace

namespace {

TEST(ServiceBootstrapTest, TheDependencyCheckIsStoredOnceItHasAnswered) {
    using Hexling::Unity::DependencyStatus;
    using Hexling::Unity::VuFirebaseDependencyResolver;
    // The status is static and a stored answer wins over the simulated one, so it must be empty
    // before the first check.
    VuFirebaseDependencyResolver::lastDependencyStatus.reset();
    VuFirebaseDependencyResolver::simulatedStatus = DependencyStatus::UnavailableDisabled;
    EXPECT_EQ(VuFirebaseDependencyResolver::CheckDependency(), DependencyStatus::UnavailableDisabled);
    EXPECT_FALSE(VuFirebaseDependencyResolver::lastDependencyStatus.has_value()) << "the immediate check stores nothing";
    TestSupport::EngineEnvironment env;
    auto resolver = VuFirebaseDependencyResolver::Create();
    Hexling::Core::LoadModuleContext context;
    env.RunUntilDone(env.runtime().StartRoutine(resolver->LoadModule(context)));
    EXPECT_FALSE(context.isSuccessful);
    EXPECT_EQ(context.errorMessage, "UnavailableDisabled");
    VuFirebaseDependencyResolver::simulatedStatus = DependencyStatus::Available;
    // The simulated status is now Available, yet the answer stays UnavailableDisabled: loading the
    // module stored the first result, and later checks return that.
    EXPECT_EQ(VuFirebaseDependencyResolver::CheckDependency(), DependencyStatus::UnavailableDisabled);
    VuFirebaseDependencyResolver::lastDependencyStatus.reset();
    VuFirebaseDependencyResolver::Dump();
}

TEST(ServiceBootstrapTest, TheFirebaseDestinationJoinsTheFanOutOnlyWithItsDependencies) {
    using Hexling::Unity::DependencyStatus;
    using Hexling::Unity::VuFirebaseDependencyResolver;
    using Hexling::Unity::Analytics::VuFirebaseAnalyticsDestination;
    struct Case {
        DependencyStatus status;
        bool registered;
    };
    for (const Case c : {Case{DependencyStatus::Available, true}, Case{DependencyStatus::UnavailablePermission, false}}) {
        TestSupport::EngineEnvironment env;
        // Writing the stored status directly stands for a check that has already answered, so no
        // resolver has to be loaded here.
        VuFirebaseDependencyResolver::lastDependencyStatus = c.status;
        auto firebase = VuFirebaseAnalyticsDestination::Create();
        Hexling::Core::LoadModuleContext context;
        env.RunUntilDone(env.runtime().StartRoutine(firebase->LoadModule(context)));
        EXPECT_EQ(context.isSuccessful, c.registered) << ToString(c.status);
        EXPECT_EQ(VuFirebaseAnalyticsDestination::areDependenciesMet, c.registered);
        EXPECT_EQ(Hexling::Core::Analytics::VuAnalytics::AnalyticDestinations().size(), c.registered ? 1u : 0u);
        if (!c.registered) {
            EXPECT_EQ(context.errorMessage, ToString(c.status));
        }
        // The list of destinations is static. Without this shutdown, the one registered in the
        // Available pass would still be counted in the UnavailablePermission pass, which expects
        // 0.
        Hexling::Core::Analytics::VuAnalytics::Shutdown();
        VuFirebaseAnalyticsDestination::Dump();
    }
    VuFirebaseDependencyResolver::lastDependencyStatus.reset();
}

} // namespace
