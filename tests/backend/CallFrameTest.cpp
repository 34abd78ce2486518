/*
 * Checks how calls of a VuPlayFabClient end, and what they leave behind in the client and in the
 * library, against the local backend. Each test signs in or creates clients, often plants a fault
 * for one named call, runs the call's routine to its end and then reads three sources: the
 * callback, the client's error event and the server's own record of requests. The session ticket
 * lives in static library settings shared between clients, so several tests check which client's
 * state the library holds.
 */
#include "tests/backend/BackendFixture.h"

namespace {

using BackendTesting::BackendTest;
using Hexling::Unity::VuPlayFabClient;
using PlayFab::PlayFabErrorCode;

class CallFrame : public BackendTest {};

TEST_F(CallFrame, AFailedCallReportsTheErrorOnceBeforeTheCallbackAndTheCallbackBeforeTheEnd) {
    auto client = LoggedInClient("cat-1");
    // Planted after the sign-in and keyed by call name, so only the download of user data meets
    // it.
    server().SetFault("GetUserData", {.errorCode = 1123});
    std::vector<std::string> order;
    // The event handler and the callback write to one vector, so comparing it checks both the
    // order and that neither ran twice.
    client->onErrorOccured.Add([&](const PlayFab::PlayFabError& e) { order.push_back("error " + std::to_string(static_cast<int>(e.Error))); });
    auto handle = runtime().StartRoutine(client->DownloadUserDataAsync([&](const auto& result, const auto& error) {
        order.push_back(result ? "result" : "callback with error");
        EXPECT_TRUE(error.has_value());
    }));
    ASSERT_TRUE(WaitFor([&] { return !handle.isRunning(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"error 1123", "callback with error"}));
    EXPECT_TRUE(Logged(LogType::Error, "[VuPlayFabClient] Error downloading user data: ServiceUnavailable, \"Injected error\"")) << AllLines();
}

TEST_F(CallFrame, ACallWithoutASessionIsAnsweredAtOnceAndSendsNothing) {
    auto signedIn = LoggedInClient("cat-1");   // the library now holds a session of another client
    auto client = VuPlayFabClient::Create("ZEPH");
    int callbacks = 0, errors = 0;
    client->onErrorOccured.Add([&](const auto& e) {
        ++errors;
        EXPECT_EQ(e.Error, PlayFabErrorCode::NotAuthenticated);
    });
    // Kept in hand instead of being started on the runtime, so that a call which suspended even
    // once would show at MoveNext.
    auto routine = client->GetServerTime([&](const auto& time) {
        ++callbacks;
        EXPECT_FALSE(time.has_value());
    });
    EXPECT_FALSE(routine.MoveNext());   // ends in its first step: nothing to wait for
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(errors, 1);
    // The library still holds the other client's ticket; a zero count shows the call did not go
    // out under that session.
    EXPECT_EQ(server().callCount("GetTime"), 0);
}

TEST_F(CallFrame, LogoutForgetsTheSessionInTheClientAndTheLibraryButKeepsTheIdentity) {
    auto client = LoggedInClient("cat-1");
    const auto id = client->playFabID();
    // The ticket has to be in the library before Logout, or finding it gone afterwards would prove
    // nothing.
    ASSERT_TRUE(Run(client->DownloadTitleDataAsync()));
    EXPECT_FALSE(PlayFab::PlayFabSettings::ClientSessionTicket.empty());
    client->Logout();
    EXPECT_FALSE(client->isLoggedIn());
    EXPECT_EQ(client->playFabID(), id);
    EXPECT_TRUE(PlayFab::PlayFabSettings::ClientSessionTicket.empty());
    EXPECT_EQ(client->lastLoginMethod, VuPlayFabClient::LoginMethod::None);
}

TEST_F(CallFrame, ACloudFunctionThatFailsInsideIsASuccessfulCallCarryingTheScriptError) {
    auto client = LoggedInClient("cat-1");
    // The prefix aims the fault at one cloud function, where the other tests name a backend call.
    server().SetFault("cloud:GetLoginReport", {.scriptError = true});
    int errors = 0;
    client->onErrorOccured.Add([&](const auto&) { ++errors; });
    std::optional<VuPlayFabClient::ExecuteCloudScriptResult> seen;
    // Starts as true so that a callback that never ran fails the check below.
    bool hadError = true;
    ASSERT_TRUE(Run(client->ExecuteCloudScriptAsync("GetLoginReport", nlohmann::json::object(), false, [&](const auto& result, const auto& error) {
        seen = result;
        hadError = error.has_value();
    })));
    ASSERT_TRUE(seen && seen->Error);
    EXPECT_FALSE(hadError);
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(Logged(LogType::Error, "[VuPlayFabClient] Error when executing cloud function \"GetLoginReport\". (JavascriptException) `Injected failure`")) << AllLines();
}

TEST_F(CallFrame, OnlyASpecificRevisionIsSentWithItsNumber) {
    auto client = LoggedInClient("cat-1");
    struct Case {
        VuPlayFabClient::CloudScriptRevisionOption option;
        const char* selection;
        bool sendsRevision;
    } cases[] = {{VuPlayFabClient::CloudScriptRevisionOption::Live, "Live", false},
                 {VuPlayFabClient::CloudScriptRevisionOption::Specific, "Specific", true}};
    for (const auto& c : cases) {
        // Both cases pass revision 5. With Live the number must be dropped from the request, with
        // Specific it must arrive as 5.
        ASSERT_TRUE(Run(client->ExecuteCloudScriptAsync("GetCompensations", c.option, 5, {{"x", 1}}, true, {})));
        const auto sent = LastRequest("ExecuteCloudScript");
        EXPECT_EQ(sent["RevisionSelection"], c.selection);
        EXPECT_EQ(sent.contains("SpecificRevision"), c.sendsRevision);
        // The parsed request is const, and indexing a const nlohmann::json by a key it lacks is
        // undefined, so the number is read only where it is expected.
        if (c.sendsRevision) {
            EXPECT_EQ(sent["SpecificRevision"], 5);
        }
        EXPECT_EQ(sent["FunctionParameter"]["x"], 1);
        EXPECT_EQ(sent["GeneratePlayStreamEvent"], true);
    }
}

// One planted fault and the error code the client must report for it.
struct FaultCase {
    const char* name;
    Zeph::Server::Fault fault;
    PlayFabErrorCode expected;
};

TEST_F(CallFrame, EveryInjectedFaultEndsInOneErrorAnswer) {
    // Must stay below the 800 ms delay of the first case: the client gives up after 300 ms, before
    // the answer comes.
    PlayFab::PlayFabSettings::TimeoutSeconds = 0.3;
    const FaultCase cases[] = {
        {"slower than the time-out", {.delayMilliseconds = 800}, PlayFabErrorCode::RequestTimedOut},
        {"backend error code", {.errorCode = 1002}, PlayFabErrorCode::AccountBanned},
        {"HTTP status", {.httpStatus = 503}, PlayFabErrorCode::ServiceUnavailable},
        {"garbage body", {.garbageBody = true}, PlayFabErrorCode::JsonParseError},
        {"closed connection", {.closeConnection = true}, PlayFabErrorCode::ConnectionError},
    };
    auto client = LoggedInClient("cat-1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().SetFault("GetTitleData", c.fault);
        int callbacks = 0, errors = 0;
        std::optional<PlayFab::PlayFabError> seen;
        // The handler refers to this round's counter, so it is removed before the round ends; left
        // in place, it would write to a dead variable in the next one.
        auto id = client->onErrorOccured.Add([&](const auto&) { ++errors; });
        // A marker value: a failed download must leave the title data held so far untouched.
        client->titleData = {{"kept", "yes"}};
        ASSERT_TRUE(Run(client->DownloadTitleDataAsync([&](const auto& result, const auto& error) {
            ++callbacks;
            EXPECT_FALSE(result.has_value());
            seen = error;
        })));
        // The condition is never true, so this just lets 0.05 seconds pass, in which a second,
        // late answer would still be counted.
        WaitFor([] { return false; }, 0.05);
        client->onErrorOccured.Remove(id);
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(errors, 1);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->Error, c.expected) << seen->GenerateErrorReport();
        EXPECT_EQ(client->titleData, (VuPlayFabClient::StringTable{{"kept", "yes"}}));
    }
}

TEST_F(CallFrame, ANewClientBecomesLastAndSoDoesOneApplyingItsCredentials) {
    auto first = VuPlayFabClient::Create("ZEPH");
    auto second = VuPlayFabClient::Create("");
    EXPECT_EQ(VuPlayFabClient::last(), second);
    // Moves the older client back to the front without creating a new one.
    first->ApplyPlayFabCredentials();
    EXPECT_EQ(VuPlayFabClient::last(), first);
    EXPECT_TRUE(PlayFab::PlayFabSettings::ClientSessionTicket.empty());
}

TEST_F(CallFrame, IdentityChangesRaiseEventsOnlyWhenTheValueChanges) {
    auto client = VuPlayFabClient::Create("ZEPH");
    std::vector<std::string> events;
    // The id is optional and prints as "none" when absent; the display name is a plain string, so
    // its first change has nothing before the arrow.
    client->onPlayFabIDChanged.Add([&](const auto& o, const auto& n) { events.push_back(o.value_or("none") + ">" + n.value_or("none")); });
    client->onDisplayNameChanged.Add([&](const auto& o, const auto& n) { events.push_back(o + ">" + n); });
    client->setPlayFabID(std::string("A1"));
    client->setPlayFabID(std::string("A1"));
    client->setDisplayName("Tom");
    client->setDisplayName("Tom");
    client->DropAuthentication();
    client->DropAuthentication();
    // Six calls give three events: each repeat is silent, and dropping the authentication reports
    // the id's loss but no change of the display name.
    EXPECT_EQ(events, (std::vector<std::string>{"none>A1", ">Tom", "A1>none"}));
}

} // namespace
