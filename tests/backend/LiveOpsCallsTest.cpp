/*
 * Checks the login report, the acknowledging of dashboard commands, the claiming of compensations
 * and the cross promotions kept in publisher data. A test plants the player's data on the server,
 * runs a client routine, and compares the callback's answer with the client's own copy and with
 * what the server holds afterwards. The rule behind many of the cases is that a failed call or an
 * unreadable list leaves the stored data as it was.
 */
#include "tests/backend/BackendFixture.h"

namespace {

using BackendTesting::BackendTest;
using Hexling::Unity::VuPlayFabClient;

class LiveOpsCalls : public BackendTest {
protected:
    // Writes one read-only entry by a server call. The ASSERT ends only this helper when it fails,
    // and the test that called it goes on.
    void SetReadOnly(const VuPlayFabClient& client, const std::string& key, const std::string& value) {
        auto answer = ServerCall("UpdateUserReadOnlyData", {{"PlayFabId", *client.playFabID()}, {"Data", {{key, value}}}});
        ASSERT_EQ(answer["code"], 200) << answer.dump();
    }
};

TEST_F(LiveOpsCalls, TheLoginReportIsKeptAndAFailedOneKeepsTheEarlierStatement) {
    auto client = LoggedInClient("cat-1");
    // The list is stored as JSON text inside a string value, and the client has to parse it.
    SetReadOnly(*client, "DashboardCommands", R"(["Command:ClearSave","Command:ForceCloudSave"])");
    std::shared_ptr<VuPlayFabClient::LiveOpsStatement> seen;
    ASSERT_TRUE(Run(client->GetLiveOpsStatementAsync([&](const auto& statement) { seen = statement; })));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->dashboardCommands, (std::vector<std::string>{"Command:ClearSave", "Command:ForceCloudSave"}));
    // Compares pointers: the callback and the static member share one statement object.
    EXPECT_EQ(VuPlayFabClient::LiveOpsStatement::last, seen);
    EXPECT_EQ(LastRequest("ExecuteCloudScript")["FunctionParameter"].contains("gameVersion"), true);

    server().SetFault("ExecuteCloudScript", {.errorCode = 1123});
    std::shared_ptr<VuPlayFabClient::LiveOpsStatement> afterFailure;
    ASSERT_TRUE(Run(client->GetLiveOpsStatementAsync([&](const auto& statement) { afterFailure = statement; })));
    // After a failure the callback receives the earlier statement, the same object and not null.
    // That the call failed is visible only in the log.
    EXPECT_EQ(afterFailure, seen);
    EXPECT_TRUE(Logged(LogType::Error, "[VuPlayFabClient] Could not get login report. Error ServiceUnavailable: Injected error")) << AllLines();
}

// The login report carries the title's extra game data (the PvP leaderboards' names, the retry
// count); without it, or with one that is not an object, the data is empty.
TEST_F(LiveOpsCalls, TheLoginReportCarriesTheTitlesExtraGameData) {
    auto client = LoggedInClient("cat-1");
    struct Case { const char* stored; nlohmann::json expected; };
    // The case without stored data has to come first, because the key stays on the server once a
    // later case has set it.
    const Case cases[] = {
        {nullptr, nlohmann::json::object()},
        {R"({"RankingLeaderboardName":"Ranking","PvpRetryCount":"3"})", {{"RankingLeaderboardName", "Ranking"}, {"PvpRetryCount", "3"}}},
        {R"(["not","an","object"])", nlohmann::json::object()},
    };
    for (const auto& c : cases) {
        if (c.stored) {
            ASSERT_EQ(ServerCall("SetTitleInternalData", {{"Key", "LiveOpsExtraGameData"}, {"Value", c.stored}})["code"], 200);
        }
        std::shared_ptr<VuPlayFabClient::LiveOpsStatement> seen;
        ASSERT_TRUE(Run(client->GetLiveOpsStatementAsync([&](const auto& statement) { seen = statement; })));
        ASSERT_TRUE(seen);
        // Begins as an object, since a default JSON value is null and would not equal the empty
        // object expected when there is no data.
        nlohmann::json got = nlohmann::json::object();
        for (const auto& [key, value] : seen->extraGameData) got[key] = value;
        EXPECT_EQ(got, c.expected) << (c.stored ? c.stored : "none stored");
    }
}

TEST_F(LiveOpsCalls, AcknowledgingRemovesOneOccurrenceHereAndOnTheServer) {
    auto client = LoggedInClient("cat-1");
    // The same command twice: acknowledging it once must leave one, not clear all equal entries.
    SetReadOnly(*client, "DashboardCommands", R"(["Command:ClearSave","Command:ClearSave"])");
    ASSERT_TRUE(Run(client->GetLiveOpsStatementAsync()));
    bool ok = false;
    ASSERT_TRUE(Run(client->AcknowledgeLiveOpsCommandsAsync({"Command:ClearSave"}, [&](bool s) { ok = s; })));
    EXPECT_TRUE(ok);
    // This looks at the client's own list, before the next fetch replaces it with the server's.
    // The two checks together show one removal on each side.
    EXPECT_EQ(client->liveOpsStatement->dashboardCommands, (std::vector<std::string>{"Command:ClearSave"}));
    ASSERT_TRUE(Run(client->GetLiveOpsStatementAsync()));
    EXPECT_EQ(client->liveOpsStatement->dashboardCommands, (std::vector<std::string>{"Command:ClearSave"}));

    // With the call refused, the local list must keep its entry; otherwise the client would forget
    // a command that the server still holds.
    server().SetFault("ExecuteCloudScript", {.errorCode = 1123});
    ASSERT_TRUE(Run(client->AcknowledgeLiveOpsCommandsAsync({"Command:ClearSave"}, [&](bool s) { ok = s; })));
    EXPECT_FALSE(ok);
    EXPECT_EQ(client->liveOpsStatement->dashboardCommands.size(), 1u);
}

TEST_F(LiveOpsCalls, AnUnreadableCommandListOnTheServerIsNeverOverwritten) {
    auto client = LoggedInClient("cat-1");
    SetReadOnly(*client, "DashboardCommands", "not a list");
    // Set to true at first, so that the false below can only come from the callback.
    bool ok = true;
    ASSERT_TRUE(Run(client->AcknowledgeLiveOpsCommandsAsync({"Command:ClearSave"}, [&](bool s) { ok = s; })));
    EXPECT_FALSE(ok);
    // Read by a server call, past the client's caches, to see the text that is really stored.
    auto stored = ServerCall("GetUserReadOnlyData", {{"PlayFabId", *client->playFabID()}});
    EXPECT_EQ(stored["data"]["Data"]["DashboardCommands"]["Value"], "not a list");
}

TEST_F(LiveOpsCalls, CompensationsAreListedThenClaimedOnce) {
    auto client = LoggedInClient("cat-1");
    SetReadOnly(*client, "DashboardCompensations", R"([{"guid":7,"rewards":[{"Category":"Currency","Item":"Gold","Value":"50"}]}])");
    std::optional<std::vector<VuPlayFabClient::VuCompensation>> listed;
    ASSERT_TRUE(Run(client->GetCompensationsAsync([&](const auto& c) { listed = c; })));
    ASSERT_TRUE(listed && listed->size() == 1);
    EXPECT_EQ((*listed)[0].guid, 7u);
    auto compensation = std::make_shared<VuPlayFabClient::VuCompensation>((*listed)[0]);
    std::vector<bool> claims;
    ASSERT_TRUE(Run(client->ClaimCompensationAsync(compensation, [&](bool s) { claims.push_back(s); })));
    // The same compensation is claimed again without a new listing, so the refusal can't come from
    // the list having been refreshed.
    ASSERT_TRUE(Run(client->ClaimCompensationAsync(compensation, [&](bool s) { claims.push_back(s); })));
    EXPECT_EQ(claims, (std::vector<bool>{true, false}));

    const int sent = server().callCount("ExecuteCloudScript");
    bool nullClaim = true;
    // Stepped by hand: the first MoveNext already ends the routine, so a null compensation is
    // answered with false at once and no script call is sent.
    auto routine = client->ClaimCompensationAsync(nullptr, [&](bool s) { nullClaim = s; });
    EXPECT_FALSE(routine.MoveNext());
    EXPECT_FALSE(nullClaim);
    EXPECT_EQ(server().callCount("ExecuteCloudScript"), sent);
}

TEST_F(LiveOpsCalls, CrossPromotionsAreAddedOnceAndAcknowledgedIgnoringCase) {
    auto client = LoggedInClient("cat-1");
    VuPlayFabClient::VuCrossPromotion promotion;
    promotion.guid = 11;
    promotion.target = "OtherGame";
    std::vector<bool> answers;
    auto record = [&](bool s) { answers.push_back(s); };
    // Four calls in a row: the first add succeeds and the repeated one is refused, then the first
    // acknowledgement removes the entry and the second finds none left. The target is written
    // "othergame" although it was added as "OtherGame".
    ASSERT_TRUE(Run(client->AddCrossPromotionsForTargetAsync(promotion, record)));
    ASSERT_TRUE(Run(client->AddCrossPromotionsForTargetAsync(promotion, record)));
    ASSERT_TRUE(Run(client->AcknowledgeCrossPromotionsForTargetAsync("othergame", record)));
    ASSERT_TRUE(Run(client->AcknowledgeCrossPromotionsForTargetAsync("othergame", record)));
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false}));
    // An emptied list is kept as the text "[]"; the key itself stays.
    EXPECT_EQ(client->publisherData["CrossPromotions"], "[]");
}

TEST_F(LiveOpsCalls, AnUnreadableOrUnfetchedPromotionListIsNotReplaced) {
    auto client = LoggedInClient("cat-1");
    // Text that begins like JSON but can't be parsed.
    ASSERT_TRUE(Run(client->UploadPublisherDataAsync({}, VuPlayFabClient::StringTable{{"CrossPromotions", "{broken"}})));
    VuPlayFabClient::VuCrossPromotion promotion;
    promotion.guid = 3;
    std::vector<bool> answers;
    ASSERT_TRUE(Run(client->AddCrossPromotionsForTargetAsync(promotion, [&](bool s) { answers.push_back(s); })));
    // The first add fetched the list but could not read it; for the second the fetch itself fails.
    // Both must answer false and write nothing, or the stored text would be lost.
    server().SetFault("GetUserPublisherData", {.errorCode = 1123});
    ASSERT_TRUE(Run(client->AddCrossPromotionsForTargetAsync(promotion, [&](bool s) { answers.push_back(s); })));
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    // The fault has to go before the download, as it would hit that call too.
    server().ClearFaults();
    ASSERT_TRUE(Run(client->DownloadUserPublisherDataAsync()));
    EXPECT_EQ(client->publisherData["CrossPromotions"], "{broken");
}

} // namespace
