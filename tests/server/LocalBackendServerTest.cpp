/*
 * Checks who may read, write, upload and sign in on a running local backend. SignIn yields a
 * player's id and session ticket; client calls carry that ticket, while server calls rest on the
 * title secret, which ServerCall supplies when a test passes no credential. Some tests stop and
 * restart the server midway to see what its database file keeps. Time passes by moving the
 * fixture's wall clock, so nothing waits for a ticket to expire.
 */
#include "tests/backend/BackendFixture.h"

#include <cstring>

#include "engine/platform/FileUtil.h"

namespace {

using BackendTesting::BackendTest;
using BackendTesting::kSecret;

class LocalBackend : public BackendTest {};

TEST_F(LocalBackend, APlayerReadsOnlyAnotherPlayersPublicDataAndWritesOnlyTheirOwn) {
    auto [alice, aliceTicket] = SignIn("alice");
    auto [bob, bobTicket] = SignIn("bob");
    // Written without a Permission, this key stays private, while the next write adds a Public
    // one. Bob is then shown 1 key and alice 2, so a write merges into the stored data.
    ASSERT_EQ(ClientCall("UpdateUserData", {{"Data", {{"save-data", "private"}}}}, aliceTicket)["code"], 200);
    ASSERT_EQ(ClientCall("UpdateUserData", {{"Data", {{"PVP-Deck", "deck"}}}, {"Permission", "Public"}}, aliceTicket)["code"], 200);

    const auto asBob = ClientCall("GetUserData", {{"PlayFabId", alice}}, bobTicket);
    EXPECT_EQ(asBob["data"]["Data"].size(), 1u);
    EXPECT_TRUE(asBob["data"]["Data"].contains("PVP-Deck"));
    const auto asAlice = ClientCall("GetUserData", {{"PlayFabId", alice}}, aliceTicket);
    EXPECT_EQ(asAlice["data"]["Data"].size(), 2u);

    // The body names alice but the ticket is bob's, and the ticket decides whose data is written.
    // The call still answers 200, so alice's value has to be read back to see where the write
    // went.
    ASSERT_EQ(ClientCall("UpdateUserData", {{"PlayFabId", alice}, {"Data", {{"save-data", "bob was here"}}}}, bobTicket)["code"], 200);
    EXPECT_EQ(ClientCall("GetUserData", {}, aliceTicket)["data"]["Data"]["save-data"]["Value"], "private");   // bob wrote his own
    EXPECT_TRUE(ClientCall("GetUserPublisherData", {{"PlayFabId", alice}}, bobTicket)["data"]["Data"].empty());
}

TEST_F(LocalBackend, EveryCallIsRefusedWithoutItsCredential) {
    auto [alice, ticket] = SignIn("alice");
    // The calls run while this table is being filled, so the loop below checks answers that are
    // already in. The wrong secret is as long as the real one and cannot be turned away for its
    // length alone.
    struct Case {
        const char* name;
        nlohmann::json answer;
        int code;
    } cases[] = {
        {"client call without a ticket", ClientCall("GetUserData", {}, ""), 1074},
        {"client call with a made-up ticket", ClientCall("GetUserData", {}, std::string(64, 'a')), 1074},
        {"server call without the secret", ServerCall("GetUserData", {{"PlayFabId", alice}}, ""), 1300},
        {"server call with a wrong secret", ServerCall("GetUserData", {{"PlayFabId", alice}}, std::string(std::strlen(kSecret), 'X')), 1300},
        {"client ticket on a server call", ServerCall("GetUserData", {{"PlayFabId", alice}}, ticket), 1300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.answer["errorCode"], c.code) << c.answer.dump();
    }
    EXPECT_EQ(ServerCall("GetUserData", {{"PlayFabId", alice}})["code"], 200);
}

TEST_F(LocalBackend, TicketsExpireAndAreNotStoredInTheClear) {
    auto [alice, ticket] = SignIn("alice");
    EXPECT_GE(ticket.size(), 32u);   // 128 bits or more as hex
    EXPECT_EQ(ClientCall("GetTime", {}, ticket)["code"], 200);
    StopServer();
    const auto db = Engine::FileUtil::ReadFile(env().root() / "server.db");
    ASSERT_TRUE(db.has_value());
    EXPECT_EQ(db->find(ticket), std::string::npos);
    EXPECT_EQ(db->find("alice"), std::string::npos);   // the custom identifier is kept hashed
    StartServer();
    // The ticket outlives the restart, so sessions come back from the database even though the
    // ticket's own text is not in it.
    EXPECT_EQ(ClientCall("GetTime", {}, ticket)["code"], 200);
    AdvanceWallClock(25 * 3600);
    EXPECT_EQ(ClientCall("GetTime", {}, ticket)["errorCode"], 1074);
}

TEST_F(LocalBackend, TheDatabaseSurvivesARestartAndSeedsOnlyOnce) {
    auto [alice, ticket] = SignIn("alice");
    ASSERT_EQ(ClientCall("UpdateUserData", {{"Data", {{"save-data", "v1"}}}}, ticket)["code"], 200);
    // Changes title data at run time to catch a second seeding: a restart that wrote a starting
    // value for this key again would replace 2.0.0.
    ASSERT_EQ(ServerCall("SetTitleData", {{"Key", "minimumPVPVersion"}, {"Value", "2.0.0"}})["code"], 200);
    StopServer();
    StartServer();
    auto [again, newTicket] = SignIn("alice");
    EXPECT_EQ(again, alice);
    EXPECT_EQ(ClientCall("GetUserData", {}, newTicket)["data"]["Data"]["save-data"]["Value"], "v1");
    EXPECT_EQ(ClientCall("GetTitleData", {}, newTicket)["data"]["Data"]["minimumPVPVersion"], "2.0.0");
}

TEST_F(LocalBackend, TheBucketServesWhatTheSecretUploadedAndCollectorsKeepWhatTheyGet) {
    httplib::Client http("127.0.0.1", server().port());
    auto refused = http.Put("/storage/content/GAME/1.0/endpointRouting.json", "{}", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    auto put = http.Put("/storage/content/GAME/1.0/endpointRouting.json", httplib::Headers{{"X-SecretKey", kSecret}}, "{\"a\":1}", "application/json");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200);
    auto got = http.Get("/storage/content/GAME/1.0/endpointRouting.json");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->body, "{\"a\":1}");
    EXPECT_EQ(http.Get("/storage/content/GAME/missing.json")->status, 404);
    // %2F decodes to a slash, so this path would climb out of the content folder. Expecting 400
    // rather than 404 means the path itself is refused, not looked up and found missing.
    EXPECT_EQ(http.Get("/storage/content/..%2F..%2Fetc/passwd")->status, 400);

    ASSERT_EQ(http.Post("/collect/deltadna", "{\"eventName\":\"gameStarted\"}", "application/json")->status, 200);
    EXPECT_EQ(server().CollectedEvents("deltadna"), (std::vector<std::string>{"{\"eventName\":\"gameStarted\"}"}));
}

TEST_F(LocalBackend, OversizedAndMalformedBodiesAreRefusedUnread) {
    auto [alice, ticket] = SignIn("alice");
    httplib::Client http("127.0.0.1", server().port());
    // One byte over the limit, which is read from the server's options so that the test follows a
    // changed limit. The text is not JSON either, so a 413 shows that size is judged before
    // content.
    const std::string huge(server().options().maxCallBodyBytes + 1, 'x');
    auto big = http.Post("/Client/UpdateUserData", httplib::Headers{{"X-Authorization", ticket}}, huge, "application/json");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    auto bad = http.Post("/Client/UpdateUserData", httplib::Headers{{"X-Authorization", ticket}}, "[1,2", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(nlohmann::json::parse(bad->body)["errorCode"], 1000);
    EXPECT_EQ(ClientCall("UpdateUserData", {{"Data", {{"k", 5}}}}, ticket)["errorCode"], 1000);
    EXPECT_EQ(ClientCall("UpdateUserData", {{"Data", {{"k'); DROP TABLE players;--", "v"}}}}, ticket)["code"], 200);
    // The 1 entry is the key with SQL in it, stored as plain text; the refused writes left nothing
    // behind.
    EXPECT_EQ(ClientCall("GetUserData", {}, ticket)["data"]["Data"].size(), 1u);
}

TEST_F(LocalBackend, BannedPlayersCannotSignIn) {
    auto [alice, ticket] = SignIn("alice");
    ASSERT_EQ(ServerCall("BanUsers", {{"Bans", {{{"PlayFabId", alice}, {"DurationInHours", 2}}}}})["code"], 200);
    std::optional<PlayFab::PlayFabError> error;
    PlayFab::PlayFabClientAPI::LoginWithCustomID({"ZEPH", "alice", false}, {}, [&](const auto& e) { error = e; });
    ASSERT_TRUE(WaitFor([&] { return error.has_value(); }));
    EXPECT_EQ(error->Error, PlayFab::PlayFabErrorCode::AccountBanned);
    // The ban also ends the session opened before it, so the old ticket fails like an expired one.
    EXPECT_EQ(ClientCall("GetTime", {}, ticket)["errorCode"], 1074);
}

// The debug cloud functions act only for accounts the server's own data marks as developers; a
// player cannot mark themselves by writing the group into their own data.
TEST_F(LocalBackend, DebugFunctionsAreRefusedForAccountsNotMarkedAsDevelopers) {
    auto [alice, ticket] = SignIn("alice");
    // Players can write this store themselves, so UserGroups must count for nothing here. The
    // save-data value and the wins statistic are there to go missing if a refused function did its
    // work anyway.
    ASSERT_EQ(ClientCall("UpdateUserData", {{"Data", {{"save-data", "kept"}, {"UserGroups", R"(["Developer"])"}}}}, ticket)["code"], 200);
    ASSERT_EQ(ClientCall("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "wins"}, {"Value", 7}}}}}, ticket)["code"], 200);
    auto board = [&] {
        return ClientCall("GetLeaderboard", {{"StatisticName", "wins"}, {"StartPosition", 0}, {"MaxResultsCount", 10}}, ticket)["data"]["Leaderboard"];
    };
    ASSERT_EQ(board().size(), 1u);
    auto run = [&](const char* function) {
        return ClientCall("ExecuteCloudScript", {{"FunctionName", function}, {"FunctionParameter", nlohmann::json::object()}}, ticket);
    };
    for (const char* function : {"ClearStatistics", "ClearProfile", "DebugMoveTime", "MonthlyLeagueResetPlayerTest", "TestEndOfSeason"}) {
        SCOPED_TRACE(function);
        const auto answer = run(function);
        // The refusal travels inside a successful call: code is 200 and data holds an Error.
        ASSERT_EQ(answer["code"], 200) << answer.dump();
        EXPECT_TRUE(answer["data"].contains("Error")) << answer.dump();
    }
    EXPECT_EQ(ClientCall("GetUserData", {}, ticket)["data"]["Data"]["save-data"]["Value"], "kept");
    EXPECT_EQ(board().size(), 1u);

    ASSERT_EQ(ServerCall("UpdateUserReadOnlyData", {{"PlayFabId", alice}, {"Data", {{"UserGroups", R"(["Developer"])"}}}})["code"], 200);
    const auto cleared = run("ClearProfile");
    EXPECT_FALSE(cleared["data"].contains("Error")) << cleared.dump();
    // Clearing also removes the UserGroups entry the player wrote, so the developer rights used
    // below rest on the read-only data alone.
    EXPECT_TRUE(ClientCall("GetUserData", {}, ticket)["data"]["Data"].empty());
    EXPECT_TRUE(board().empty());
    EXPECT_FALSE(run("ClearStatistics")["data"].contains("Error"));
    EXPECT_TRUE(ClientCall("GetUserReadOnlyData", {}, ticket)["data"]["Data"].contains("UserGroups"));   // still a developer
}

} // namespace
