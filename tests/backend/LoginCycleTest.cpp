/*
 * Follows the login manager from its load through login cycles to the heartbeat: which sources it
 * tries, what it remembers and how it deals with failures. NewManager makes a manager from
 * settings, Load runs its loading with the first login, and RunLogin runs a further cycle. The
 * manager of these tests notes every failed-login request in loginRequests and answers from
 * loginAnswers. The stored source name and PlayFabID outlive a manager, so a second manager in one
 * test plays the part of a restarted game. Server faults and simulated Google outcomes bring about
 * the failures.
 */
#include "tests/backend/LoginFixture.h"

namespace {

using namespace LoginTesting;
using Resolution = Manager::LoginFailedResolution;
using Result = Manager::CloudConflictResult;
using Identity::SimulatedOutcome;

TEST_F(LoginTest, AFreshInstallLogsInByDeviceIdAndRemembersTheSource) {
    auto& manager = NewManager(Settings({CustomSource()}));
    ASSERT_TRUE(Load(manager));
    ASSERT_TRUE(manager.isLoggedIn());
    // The source name and the ID are kept outside the manager, ready for the next start.
    EXPECT_EQ(Manager::lastAuthenticationSourceName(), "CustomID");
    EXPECT_EQ(Manager::lastUsedPlayFabID(), manager.playFabID());
    EXPECT_EQ(manager.clientAPI()->lastLoginMethod, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
    EXPECT_EQ(LastRequest("LoginWithCustomID")["CustomId"], Engine::SystemInfo::deviceUniqueIdentifier());
    EXPECT_FALSE(manager.reconnectLock()->IsLocked()) << "the load and the cycle release their locks";
    EXPECT_TRUE(manager.loginRequests.empty());
}

TEST_F(LoginTest, OfflineTheLoadSucceedsAndTheIdShowsWithAStar) {
    auto& manager = NewManager(Settings({CustomSource()}));
    ASSERT_TRUE(Load(manager));
    const auto id = manager.playFabID();
    NewManager(Settings({CustomSource()}));
    auto& offline = NewManager(Settings({CustomSource()}));
    // An HTTP failure in place of a PlayFab error, as if the service were out of reach.
    server().SetFault("LoginWithCustomID", {.httpStatus = 503});
    ASSERT_TRUE(Load(offline)) << "a failed login never fails the load";
    EXPECT_FALSE(offline.isLoggedIn());
    // With no session, the manager shows the ID remembered from the last login and marks it with
    // the star.
    EXPECT_EQ(offline.playFabID(), id + "*");
    ASSERT_EQ(offline.loginRequests.size(), 1u);
    // The login during a load counts as loud, so its failure is put to the prompt as one the
    // player may see.
    EXPECT_FALSE(offline.loginRequests[0].isLoginSilent);
}

TEST_F(LoginTest, TheFailurePromptsAnswersDecideWhatTheCycleDoesNext) {
    struct Case {
        // Used up in order, one for each prompt, so the number of answers is also the number of
        // cycles that fail.
        std::vector<Resolution> answers;
        std::size_t prompts;
        bool rememberedSource;
        bool stopped;
    };
    // Retrying the last source and then going offline makes two failed cycles and so two prompts.
    // Only retryAny forgets the remembered source, and only panicAndStop leaves the manager
    // stopped.
    const Case cases[] = {
        {{Resolution::continueOffline}, 1, true, false},
        {{Resolution::retryLastLoggedIn, Resolution::continueOffline}, 2, true, false},
        {{Resolution::panicAndStop}, 1, true, true},
        {{Resolution::retryAny, Resolution::continueOffline}, 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // The stored name and the faults outlive a manager, so they are put back before each case.
        Engine::PlayerPrefs::SetString(Manager::PREF_LAST_AUTH_SOURCE, "CustomID");
        server().ClearFaults();
        auto& manager = NewManager(Settings({CustomSource()}));
        ASSERT_TRUE(Load(manager));
        // Set after the load, so that the load logs in normally and only the cycle started below
        // fails.
        server().SetFault("LoginWithCustomID", {.errorCode = 1123});
        manager.loginAnswers = c.answers;
        ASSERT_TRUE(RunLogin(manager, false));
        ASSERT_EQ(manager.loginRequests.size(), c.prompts);
        // Cycles are counted from 1: the first prompt carries 1, the one after a retry carries 2.
        for (std::size_t i = 0; i < c.prompts; ++i) EXPECT_EQ(manager.loginRequests[i].loginCycles, static_cast<int>(i) + 1);
        EXPECT_EQ(manager.loginRequests[0].loginEvents.size(), 1u);
        EXPECT_EQ(manager.loginRequests[0].expectedAuthenticationSourceName, "CustomID");
        EXPECT_EQ(!Manager::lastAuthenticationSourceName().empty(), c.rememberedSource);
        // Stopping shows as a reconnect lock that stays behind with panicAndStop in its name. The
        // other answers must leave no such lock, or later reconnects would be held up.
        const auto locks = manager.reconnectLock()->GetLockNames();
        EXPECT_EQ(std::any_of(locks.begin(), locks.end(), [](const std::string& name) { return name.find("panicAndStop") != std::string::npos; }), c.stopped);
        EXPECT_FALSE(manager.isLoginCycleRunning());
    }
}

TEST_F(LoginTest, ALoginIntoAnotherAccountIsUndoneWhenIdChangesAreRefused) {
    auto& first = NewManager(Settings({CustomSource()}));
    ASSERT_TRUE(Load(first));
    const auto original = first.playFabID();
    // The same device now reaches another account: its id was moved to a new one.
    Engine::PlayerPrefs::SetString("engine:deviceUniqueIdentifier", "ffffffffffffffffffffffffffffffff");
    // The second argument turns on the refusal of ID changes.
    auto& manager = NewManager(Settings({CustomSource()}, true));
    ASSERT_TRUE(Load(manager));
    // The server accepts this login, but the ID differs from the remembered one. The manager drops
    // the session and keeps the original ID, so the next start still expects the first account.
    EXPECT_FALSE(manager.isLoggedIn());
    EXPECT_EQ(Manager::lastUsedPlayFabID(), original);
    EXPECT_TRUE(Has("PlayFabLoginSourceFailedWrongID"));
    EXPECT_TRUE(Has("criticalErrorOccured ERROR_AUTHENTICATION_SOURCE_LOGGED_IN_BUT_WRONG_ID"));
    ASSERT_EQ(manager.loginRequests.size(), 1u);
    ASSERT_EQ(manager.loginRequests[0].loginEvents.size(), 1u);
    // The result is kept apart from a plain failure, so whoever handles the prompt can tell a
    // wrong account from a login that didn't work.
    EXPECT_EQ(manager.loginRequests[0].loginEvents[0].result, Manager::LoginEventResult::successButWrongID);
}

TEST_F(LoginTest, ABannedAccountEndsTheCycleWithoutAPrompt) {
    auto& manager = NewManager(Settings({CustomSource()}));
    ASSERT_TRUE(Load(manager));
    // Banned only after a good load, so it is the next cycle that meets the ban.
    ServerCall("BanUsers", {{"Bans", {{{"PlayFabId", manager.playFabID()}}}}});
    ASSERT_TRUE(RunLogin(manager, false));
    EXPECT_TRUE(manager.isBanned());
    EXPECT_TRUE(manager.loginRequests.empty());
    EXPECT_TRUE(Has("PlayFabLoginFailedAccountBanned"));
    EXPECT_TRUE(Has("criticalErrorOccured ERROR_PLAYFAB_ACCOUNT_BANNED"));
}

TEST_F(LoginTest, TheLastUsedSourceIsReconnectedOrEndsTheCycleWhenItForbidsFallingThrough) {
    struct Case {
        SimulatedOutcome google;
        bool loggedIn;
        // The login events expected in the prompt; empty when the login succeeds, as there is no
        // prompt then.
        std::vector<Manager::LoginEventResult> events;
    };
    using R = Manager::LoginEventResult;
    const Case cases[] = {
        {SimulatedOutcome::SignedIn, true, {}},
        {SimulatedOutcome::Cancelled, false, {R::failed}},
        {SimulatedOutcome::Silent, false, {R::failed}},
    };
    for (const auto& c : cases) {
        // With Google stored as the last source, the cycle tries to reconnect it, which the test
        // after this one shows it doesn't do without a stored name.
        Engine::PlayerPrefs::SetString(Manager::PREF_LAST_AUTH_SOURCE, "Google");
        recorded->Clear();
        // Drops the simulated sign-in of the case before, so that SignedIn doesn't carry over into
        // Cancelled.
        Hexling::Unity::VuGoogleSignInAPI::Dump();
        Google(c.google);
        auto& manager = NewManager(Settings({GoogleSource(false), CustomSource()}));
        // The device source comes second and would succeed, so an unchanged count proves that the
        // cycle ended at Google. The server counts over all cases, hence the value taken
        // beforehand.
        const int customBefore = server().callCount("LoginWithCustomID");
        ASSERT_TRUE(RunLogin(manager, false));
        EXPECT_EQ(manager.isLoggedIn(), c.loggedIn);
        if (c.loggedIn) {
            EXPECT_EQ(manager.clientAPI()->lastLoginMethod, Hexling::Unity::VuPlayFabClient::LoginMethod::Google);
            continue;
        }
        EXPECT_EQ(server().callCount("LoginWithCustomID"), customBefore) << "no fall-through to the device id";
        EXPECT_TRUE(Has("criticalErrorOccured ERROR_LAST_USED_AUTHENTICATION_SOURCE_WONT_CONNECT"));
        ASSERT_EQ(manager.loginRequests.size(), 1u);
        std::vector<R> results;
        for (const auto& event : manager.loginRequests[0].loginEvents) results.push_back(event.result);
        EXPECT_EQ(results, c.events);
    }
}

TEST_F(LoginTest, WithoutAStoredSourceADisconnectedSourceIsSkippedWithoutReconnecting) {
    // Google would sign in if it were asked, so zero issued tokens means that the cycle passed it
    // by.
    Google(SimulatedOutcome::SignedIn);
    auto& manager = NewManager(Settings({GoogleSource(false), CustomSource()}));
    ASSERT_TRUE(RunLogin(manager, false));
    EXPECT_EQ(server().callCount("IdentityIssueToken"), 0);
    EXPECT_EQ(manager.clientAPI()->lastLoginMethod, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
}

TEST_F(LoginTest, ASecondCycleAskedForDuringAnotherWaitsForIt) {
    auto& manager = NewManager(Settings({CustomSource()}));
    // Both routines are started before either can finish. One login request in total shows that
    // the second waited and then used the first one's login.
    auto first = runtime().StartRoutine(manager.PlatformSpecificLogin(false));
    auto second = runtime().StartRoutine(manager.PlatformSpecificLogin(true));
    ASSERT_TRUE(WaitFor([&] { return !first.isRunning() && !second.isRunning(); }));
    EXPECT_TRUE(manager.isLoggedIn());
    EXPECT_EQ(server().callCount("LoginWithCustomID"), 1);
}

TEST_F(LoginTest, TheHeartbeatRenewsAnOldLoginAndALostOne) {
    auto& manager = NewManager(Settings({CustomSource()}));
    ASSERT_TRUE(Load(manager));
    const int after = server().callCount("LoginWithCustomID");
    runtime().RunFor(3.0);
    EXPECT_EQ(server().callCount("LoginWithCustomID"), after) << "a fresh login is left alone";

    // Moves only the wall clock, far enough for the login to count as old; the heartbeat then
    // needs some run time to notice.
    AdvanceWallClock(19.0 * 3600.0);
    // Both conditions are needed: the old login may still stand when the wait begins, and the
    // count rises before the new login is complete.
    ASSERT_TRUE(WaitFor([&] { return server().callCount("LoginWithCustomID") > after && manager.isLoggedIn(); }));
    // The account reached may hold a newer cloud save: the player is asked before anything else.
    ASSERT_TRUE(WaitFor([&] { return manager.conflictPrompts == 1; }));
    EXPECT_TRUE(Has("PlayFabResolvedCloudSave 0"));
    EXPECT_TRUE(Has("PlayFabReconnectedAccount false"));

    // An expired ticket on any call drops the login; the next check logs in again.
    const int renewed = server().callCount("LoginWithCustomID");
    server().SetFault("GetTitleData", {.errorCode = 1074});
    // An ordinary data call, not a login, is what meets the expired ticket here, and it is enough
    // to end the session.
    ASSERT_TRUE(Run(manager.clientAPI()->DownloadTitleDataAsync()));
    EXPECT_FALSE(manager.isLoggedIn());
    server().ClearFaults();
    ASSERT_TRUE(WaitFor([&] { return manager.isLoggedIn(); }));
    // One more request exactly: the heartbeat must not log in again once the session is back.
    EXPECT_EQ(server().callCount("LoginWithCustomID"), renewed + 1);
}

TEST_F(LoginTest, AfterPanicTheHeartbeatNeverLogsInAgain) {
    auto& manager = NewManager(Settings({CustomSource()}));
    server().SetFault("LoginWithCustomID", {.errorCode = 1123});
    manager.loginAnswers = {Resolution::panicAndStop};
    ASSERT_TRUE(Load(manager));
    // With the fault gone a login would work, so the unchanged count shows that the panic answer
    // is what holds the heartbeat back.
    server().ClearFaults();
    const int calls = server().callCount("LoginWithCustomID");
    runtime().RunFor(5.0);
    EXPECT_EQ(server().callCount("LoginWithCustomID"), calls);
}

TEST_F(LoginTest, ASilentProviderCannotHoldAConnectForEver) {
    Google(SimulatedOutcome::Silent);
    auto settings = Hexling::Unity::PlayFab::VuPlayFabSettings::FromJson(Settings({GoogleSource(), {{"type", "VuSteamAuthenticationSource"}, {"name", "Steam"}}}));
    // References into the settings' list, so the settings must stay alive while a connect is
    // pending.
    auto& google = *settings->authenticationSources[0];
    auto& steam = *settings->authenticationSources[1];
    std::optional<bool> steamAnswer;
    steam.Connect([&](bool ok) { steamAnswer = ok; });
    EXPECT_EQ(steamAnswer, std::optional<bool>(false)) << "the desktop store answers at once";
    int answers = 0;
    std::optional<bool> googleAnswer;
    google.Connect([&](bool ok) {
        ++answers;
        googleAnswer = ok;
    });
    // After 1 second the connect is still open, and after 3 in all it has been answered with
    // false, so the time limit lies between the two.
    runtime().RunFor(1.0);
    EXPECT_FALSE(googleAnswer.has_value());
    runtime().RunFor(2.0);
    EXPECT_EQ(googleAnswer, std::optional<bool>(false));
    // Runs on well past the limit to show that the callback isn't called a second time.
    runtime().RunFor(5.0);
    EXPECT_EQ(answers, 1);
}

TEST_F(LoginTest, PlayFabIDsCompareWithoutCaseAndStars) {
    auto& manager = NewManager(Settings({CustomSource()}));
    struct Case {
        std::optional<std::string> lhs, rhs;
        bool same;
    };
    // The star and the case of letters don't count, so "abc123*" equals "ABC123". Two missing IDs
    // are the same, but a missing one never matches "ABC".
    const Case cases[] = {
        {"abc123*", "ABC123", true}, {std::nullopt, std::nullopt, true}, {"ABC", std::nullopt, false}, {"ABC", "ABD", false},
    };
    for (const auto& c : cases) EXPECT_EQ(manager.ArePlayFabIDsTheSame(c.lhs, c.rhs), c.same) << c.lhs.value_or("none") << " " << c.rhs.value_or("none");
}

} // namespace
