/*
 * Runs the client's user data, title data, news and publisher data calls against a local test
 * server, then checks both the request the server received and the cache the client kept. A test
 * signs in through the fixture, runs a call's routine to its end with Run, and reads the body that
 * was sent with LastRequest. Run only tells that the routine finished: a call that meets an
 * injected fault passes it too, so success has to be read from the callback or the cache. The last
 * test also posts over plain HTTP to see the answer before the library unpacks it.
 */
#include "tests/backend/BackendFixture.h"

namespace {

using BackendTesting::BackendTest;
using Hexling::Unity::VuPlayFabClient;
using Permission = VuPlayFabClient::UserDataPermission;

class DataCalls : public BackendTest {};

TEST_F(DataCalls, UploadCarriesTheHookEntriesWithTheGivenPermissionAndLeavesTheCallersTable) {
    auto client = LoggedInClient("cat-1");
    // The hook edits the table on its way out. It must work on a copy, because the caller's table
    // has to keep its single entry, as the last check shows.
    client->preprocessUploadUserData.Add([](VuPlayFabClient::StringTable& data) { data["Currencies"] = "{\"Gold\":5}"; });
    const VuPlayFabClient::StringTable mine{{"save-data", "H4sI"}};
    bool ok = false;
    ASSERT_TRUE(Run(client->UploadUserDataAsync([&](const auto& result, const auto&) { ok = result.has_value(); }, mine, Permission::Private)));
    ASSERT_TRUE(ok);
    const auto sent = LastRequest("UpdateUserData");
    EXPECT_EQ(sent["Permission"], "Private");
    EXPECT_EQ(sent["Data"], (nlohmann::json{{"Currencies", "{\"Gold\":5}"}, {"save-data", "H4sI"}}));
    // A successful upload leaves in the cache just what was sent, the hook's entry included,
    // without a download.
    EXPECT_EQ(client->userData, (VuPlayFabClient::StringTable{{"Currencies", "{\"Gold\":5}"}, {"save-data", "H4sI"}}));
    EXPECT_EQ(mine.size(), 1u);
}

TEST_F(DataCalls, PrivateEntriesNeverGoOutPublic) {
    auto client = LoggedInClient("cat-1");
    client->preprocessUploadUserData.Add([](VuPlayFabClient::StringTable& data) { data["Currencies"] = "{}"; });
    // Filled by hand, so the first case has something private to send when no table is given.
    client->userData = {{"save-data", "secret"}};
    struct Case {
        const char* name;
        std::optional<VuPlayFabClient::StringTable> custom;
        const char* permission;
        nlohmann::json data;
    } cases[] = {
        {"the cache goes out private", std::nullopt, "Private", {{"Currencies", "{}"}, {"save-data", "secret"}}},
        {"a public table goes without the hook's entries", VuPlayFabClient::StringTable{{"PVP-Deck", "deck"}}, "Public", {{"PVP-Deck", "deck"}}},
    };
    // Both cases ask for Public. With no table the cache goes out, and the request is turned to
    // Private. The second case runs after the first has left Currencies and save-data in the
    // cache, and shows that neither slips into a public table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Run(client->UploadUserDataAsync({}, c.custom, Permission::Public)));
        const auto sent = LastRequest("UpdateUserData");
        EXPECT_EQ(sent["Permission"], c.permission);
        EXPECT_EQ(sent["Data"], c.data);
    }
}

TEST_F(DataCalls, DownloadsReplaceTheirCacheOnSuccessAndKeepItOnFailure) {
    auto client = LoggedInClient("cat-1");
    // The server holds nothing for this player yet, so an empty cache after the download proves
    // that the answer replaces the table and is not merged into it.
    client->userData = {{"stale", "1"}};
    ASSERT_TRUE(Run(client->DownloadUserDataAsync()));
    EXPECT_TRUE(client->userData.empty());
    ASSERT_TRUE(Run(client->UploadUserDataAsync({}, VuPlayFabClient::StringTable{{"a", "1"}}, Permission::Private)));
    // The upload has already put the entry in the cache; clearing it makes sure the value found
    // next came from the server.
    client->userData.clear();
    ASSERT_TRUE(Run(client->DownloadUserDataAsync()));
    EXPECT_EQ(client->userData, (VuPlayFabClient::StringTable{{"a", "1"}}));
    EXPECT_EQ(LastRequest("GetUserData")["PlayFabId"], *client->playFabID());

    // The routine still runs to its end under the fault, so the refusal shows only in the cache:
    // it keeps a=1 and does not gain b=2.
    server().SetFault("UpdateUserData", {.errorCode = 1123});
    ASSERT_TRUE(Run(client->UploadUserDataAsync({}, VuPlayFabClient::StringTable{{"b", "2"}}, Permission::Private)));
    EXPECT_EQ(client->userData, (VuPlayFabClient::StringTable{{"a", "1"}}));
}

TEST_F(DataCalls, TitleDataAndReadOnlyDataAreReadFromTheirCaches) {
    auto client = LoggedInClient("cat-1");
    // The getter reads the cache and nothing else, so it has no value until a download has filled
    // it.
    EXPECT_FALSE(client->GetTitleData("minimumPVPVersion").has_value());
    ASSERT_TRUE(Run(client->DownloadTitleDataAsync()));
    EXPECT_EQ(client->GetTitleData("minimumPVPVersion"), "1.2.0");
    EXPECT_EQ(client->GetTitleData("fakeUsers"), "{\"count\":3}");
    EXPECT_FALSE(client->GetTitleData("botSecret").has_value());   // internal data stays on the server
    // Written by a server call, after which the client sees the value only through its own
    // download.
    ServerCall("UpdateUserReadOnlyData", {{"PlayFabId", *client->playFabID()}, {"Data", {{"League", "gold"}}}});
    ASSERT_TRUE(Run(client->DownloadReadOnlyUserDataAsync()));
    EXPECT_EQ(client->GetReadOnlyUserData("League"), "gold");
    EXPECT_FALSE(client->GetReadOnlyUserData("missing").has_value());
}

TEST_F(DataCalls, TitleNewsIsNoneWhileInFlightAndSendsNoCountWhenNoneIsGiven) {
    auto client = LoggedInClient("cat-1");
    // An empty list rather than none, so the check during the request can tell that starting the
    // download reset it.
    client->titleNews = std::vector<VuPlayFabClient::TitleNewsItem>{};
    std::optional<std::vector<VuPlayFabClient::TitleNewsItem>> seen;
    // Started without Run because the test has to look while the request is under way. The routine
    // has already run up to its first wait when StartRoutine returns.
    auto handle = runtime().StartRoutine(client->DownloadTitleNewsAsync(std::nullopt, [&](const auto& news, const auto&) { seen = news; }));
    EXPECT_FALSE(client->titleNews.has_value());
    ASSERT_TRUE(WaitFor([&] { return !handle.isRunning(); }));
    ASSERT_TRUE(seen.has_value());
    ASSERT_EQ(seen->size(), 1u);
    EXPECT_EQ((*seen)[0].Title, "Cats");
    // With no count given the field is left out of the request, not sent as null or 0.
    EXPECT_FALSE(LastRequest("GetTitleNews").contains("Count"));
}

TEST_F(DataCalls, PublisherDataUploadsTheCacheWhenGivenNoTableAndSendsNoPlayerId) {
    auto client = LoggedInClient("cat-1");
    client->publisherData = {{"k", "v"}};
    ASSERT_TRUE(Run(client->UploadPublisherDataAsync({})));
    EXPECT_EQ(LastRequest("UpdateUserPublisherData")["Data"], (nlohmann::json{{"k", "v"}}));
    client->publisherData.clear();
    ASSERT_TRUE(Run(client->DownloadUserPublisherDataAsync()));
    EXPECT_EQ(client->publisherData, (VuPlayFabClient::StringTable{{"k", "v"}}));
    // The player is known from the session here, while the user data download above does name its
    // PlayFabId.
    EXPECT_FALSE(LastRequest("GetUserPublisherData").contains("PlayFabId"));
}

} // namespace

// The transport accepts gzip: the server sends a small answer as it is and compresses a large
// one, and the library reads both.
TEST_F(DataCalls, SmallAnswersComeUncompressedLargeOnesGzippedAndTheLibraryReadsBoth) {
    // Signing in apart from the client gives the test the ticket, so the raw request below can use
    // the same session as the client.
    auto [id, ticket] = SignIn("cat-1");
    auto client = VuPlayFabClient::Create("ZEPH");
    client->StartSession(ticket, id, VuPlayFabClient::LoginMethod::Custom);
    std::string large;
    // The text varies but keeps repeating "card-": i = 0, 1, 2 give card-0, card-919, card-838.
    // That leaves gzip enough to gain on.
    for (int i = 0; large.size() < 6000; ++i) large += "card-" + std::to_string(i * 7919 % 1000) + ",";
    struct Case {
        const char* name;
        std::string value;
        bool gzipped;
    } cases[] = {{"small", "1", false}, {"large", large, true}};
    httplib::Client http("127.0.0.1", server().port());
    http.set_decompress(false);   // the answer as it came over the wire
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Run(client->UploadUserDataAsync({}, VuPlayFabClient::StringTable{{"a", c.value}}, Permission::Private)));
        // Gzip is offered in both cases, so a difference in the encoding comes from the server's
        // choice by size.
        auto raw = http.Post("/Client/GetUserData", httplib::Headers{{"X-Authorization", ticket}, {"Accept-Encoding", "gzip"}},
                             "{}", "application/json");
        ASSERT_TRUE(raw);
        EXPECT_EQ(raw->status, 200);
        // The header lookup gives an empty string when the header is missing, which is what an
        // uncompressed answer looks like.
        EXPECT_EQ(raw->get_header_value("Content-Encoding"), c.gzipped ? "gzip" : "");
        EXPECT_EQ(raw->get_header_value_count("Content-Type"), 1u);
        // Compressed bytes can't be parsed as JSON here, so only their size is checked: a body
        // shorter than the value it carries must have been compressed.
        if (!c.gzipped) EXPECT_EQ(nlohmann::json::parse(raw->body)["data"]["Data"]["a"]["Value"], c.value);
        else EXPECT_LT(raw->body.size(), c.value.size());

        // Emptied because the upload already cached the value; the comparison then tests what the
        // library read from the answer.
        client->userData.clear();
        ASSERT_TRUE(Run(client->DownloadUserDataAsync()));
        EXPECT_EQ(client->userData, (VuPlayFabClient::StringTable{{"a", c.value}}));
    }
}
