/*
 * Checks the client's leaderboard, inventory and catalogue calls, and the helpers that read
 * discounts and script logs. The leaderboard tests sign in several players, submit scores and look
 * at the rows cached by the one client that asks. The inventory tests first grant items and
 * currency by server calls, then follow them through the client's callbacks, while catalogues are
 * looked up in the list the client keeps. Failures are injected or provoked to show what remains
 * afterwards.
 */
#include "tests/backend/BackendFixture.h"

#include "backend/VuPlayFabExtensions.h"

namespace {

using BackendTesting::BackendTest;
using Hexling::Unity::VuPlayFabClient;
using Hexling::Unity::VuPlayFabExtensions;

class Leaderboards : public BackendTest {};

// Turns a row into name:score@position, such as "Kit:50@0", so one comparison covers the order,
// the score and the position the server gave.
std::vector<std::string> Names(const std::vector<VuPlayFabClient::PlayerLeaderboardEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.DisplayName + ":" + std::to_string(e.StatValue) + "@" + std::to_string(e.Position));
    return out;
}

TEST_F(Leaderboards, HighestScoreFirstEarlierWritesWinTiesAndOldVersionsStayReadable) {
    std::vector<std::shared_ptr<VuPlayFabClient>> players;
    // Tom and Ash share 30 points, so their order rests only on who wrote first.
    const std::pair<const char*, int> scores[] = {{"Tom", 30}, {"Kit", 50}, {"Ash", 30}};
    for (const auto& [name, score] : scores) {
        auto p = LoggedInClient(name);
        ASSERT_TRUE(Run(p->SetDisplayNameAsync(name)));
        ASSERT_TRUE(Run(p->SubmitScoreAsync("Ranking", score)));
        // Moves the clock on between the writes, so that the tied scores carry different times.
        AdvanceWallClock(1);
        players.push_back(p);
    }
    auto& me = players[0];
    // Submitting a score doesn't fill the cache; there are no rows until the first fetch.
    EXPECT_FALSE(me->leaderboard().has_value());
    ASSERT_TRUE(Run(me->GetLeaderboardAsync("Ranking", 0, 10, std::nullopt)));
    ASSERT_TRUE(me->leaderboard().has_value());
    EXPECT_EQ(Names(*me->leaderboard()), (std::vector<std::string>{"Kit:50@0", "Tom:30@1", "Ash:30@2"}));
    EXPECT_FALSE(LastRequest("GetLeaderboard").contains("Version"));

    // Begins a new version of the statistic. The current board then holds only scores sent after
    // this, so Ash's 5 stands alone, while the earlier scores stay under version 0.
    ASSERT_EQ(ServerCall("IncrementPlayerStatisticVersion", {{"StatisticName", "Ranking"}})["code"], 200);
    ASSERT_TRUE(Run(players[2]->SubmitScoreAsync("Ranking", 5)));
    ASSERT_TRUE(Run(me->GetLeaderboardAsync("Ranking", 0, 10, std::nullopt)));
    EXPECT_EQ(Names(*me->leaderboard()), (std::vector<std::string>{"Ash:5@0"}));
    // Start 1, one row, version 0: out of Kit, Tom, Ash that is Tom. His position stays 1 because
    // it counts from the top of the board, not of the page.
    ASSERT_TRUE(Run(me->GetLeaderboardAsync("Ranking", 1, 1, 0)));
    EXPECT_EQ(Names(*me->leaderboard()), (std::vector<std::string>{"Tom:30@1"}));
    EXPECT_EQ(LastRequest("GetLeaderboard")["Version"], 0);

    // A failed fetch keeps the rows of the last good one, here the single row from version 0.
    server().SetFault("GetLeaderboard", {.errorCode = 1123});
    ASSERT_TRUE(Run(me->GetLeaderboardAsync("Ranking", 0, 10, std::nullopt)));
    EXPECT_EQ(Names(*me->leaderboard()), (std::vector<std::string>{"Tom:30@1"}));
}

TEST_F(Leaderboards, AroundThePlayerAndAmongFriendsUseTheirOwnCaches) {
    std::vector<std::shared_ptr<VuPlayFabClient>> players;
    for (int i = 0; i < 5; ++i) {
        auto p = LoggedInClient("p" + std::to_string(i));
        // Scores fall from 100 for p0 to 60 for p4, which puts the asking player in last place.
        ASSERT_TRUE(Run(p->SubmitScoreAsync("League", 100 - i * 10)));
        players.push_back(p);
    }
    auto& me = players[4];
    ASSERT_TRUE(Run(me->AddFriendAsync(*players[0]->playFabID())));
    ASSERT_TRUE(Run(me->GetLeaderboardAroundPlayerAsync("League", 3, std::nullopt)));
    ASSERT_TRUE(Run(me->GetFriendLeaderboardAsync("League", 0, 10, std::nullopt, false, false)));
    // Three rows around the last place would be p3, p4 and one below. Nobody is below, so two come
    // back and the player's own row is the last.
    ASSERT_EQ(me->leaderboardAroundUser()->size(), 2u);
    EXPECT_EQ(me->leaderboardAroundUser()->back().PlayFabId, *me->playFabID());
    // The friends' board includes the player: p0 with 100 leads, and the asking player follows
    // with 60.
    ASSERT_EQ(me->friendLeaderboard()->size(), 2u);
    EXPECT_EQ(me->friendLeaderboard()->front().PlayFabId, *players[0]->playFabID());
    // Neither of the two calls may touch the cache of the plain leaderboard.
    EXPECT_FALSE(me->leaderboard().has_value());
    const auto sent = LastRequest("GetFriendLeaderboard");
    EXPECT_EQ(sent["IncludeFacebookFriends"], false);
    EXPECT_EQ(sent["IncludeSteamFriends"], false);
}

class Inventory : public BackendTest {};

TEST_F(Inventory, ConsumingPassesTheRemainingUsesAndAFailureGivesNone) {
    auto client = LoggedInClient("cat-1");
    auto granted = ServerCall("GrantItemsToUser", {{"PlayFabId", *client->playFabID()}, {"ItemIds", {"potion"}}});
    ASSERT_EQ(granted["code"], 200) << granted.dump();
    ServerCall("AddUserVirtualCurrency", {{"PlayFabId", *client->playFabID()}, {"VirtualCurrency", "GO"}, {"Amount", 40}});
    std::optional<std::vector<VuPlayFabClient::ItemInstance>> items;
    std::optional<std::map<std::string, int>> currencies;
    ASSERT_TRUE(Run(client->GetInventoryAsync([&](const auto& i, const auto& c, const auto&) {
        items = i;
        currencies = c;
    })));
    // Stops here if the item is missing, since the lines below index the list and read the
    // optional.
    ASSERT_TRUE(items && items->size() == 1);
    EXPECT_EQ((*items)[0].RemainingUses, 3);
    EXPECT_EQ((*currencies)["GO"], 40);

    std::vector<std::optional<int>> left;
    auto record = [&](const std::optional<int>& uses, const auto&) { left.push_back(uses); };
    // The first call takes 2 of the 3 uses and reports 1. The second asks for 2 when only 1 is
    // left, so it fails and passes none, not the old count.
    ASSERT_TRUE(Run(client->ConsumeInventoryItemAsync((*items)[0].ItemInstanceId, 2, record)));
    ASSERT_TRUE(Run(client->ConsumeInventoryItemAsync((*items)[0].ItemInstanceId, 2, record)));
    EXPECT_EQ(left, (std::vector<std::optional<int>>{1, std::nullopt}));
}

TEST_F(Inventory, CataloguesKeepTheirFirstPlaceAndAreSearchedInThatOrder) {
    auto client = LoggedInClient("cat-1");
    EXPECT_FALSE(client->FindCatalogueItem("hat").has_value());
    ASSERT_TRUE(Run(client->GetCatalogueItemsAsync(std::string("Event"))));
    ASSERT_TRUE(Run(client->GetCatalogueItemsAsync(std::string("Main"))));
    // Fetching Event again replaces its entry where it stands: the list stays at two catalogues,
    // and Event keeps the first place that decides the search below.
    ASSERT_TRUE(Run(client->GetCatalogueItemsAsync(std::string("Event"))));
    ASSERT_EQ(client->catalogueItems.size(), 2u);
    EXPECT_EQ(client->catalogueItems[0].first, "Event");
    // Both catalogues have a hat. Without a name the first catalogue in the list wins; with a name
    // only that one is searched, and an unknown name finds nothing.
    EXPECT_EQ(client->FindCatalogueItem("hat")->ItemClass, "EventHat");
    EXPECT_EQ(client->FindCatalogueItem("hat", std::string("Main"))->ItemClass, "Wearable");
    EXPECT_FALSE(client->FindCatalogueItem("hat", std::string("Nope")).has_value());
    const auto potion = client->FindCatalogueItem("potion");
    ASSERT_TRUE(potion.has_value());
    EXPECT_EQ(potion->VirtualCurrencyPrices.at(VuPlayFabClient::CURRENCY_CODE_REAL_MONEY), 199u);
    EXPECT_EQ(VuPlayFabExtensions::GetDiscountedPrices(&*potion), (std::map<std::string, double>{{"spring", 99.0}}));
}

TEST_F(Inventory, DiscountedPricesAreNeverNone) {
    struct Case {
        const char* customData;
        std::map<std::string, double> expected;
        // Empty text counts as no data and is not logged, while text that can't be parsed logs one
        // exception. Both give an empty map.
        bool logsException;
    } cases[] = {
        {"", {}, false},
        {"{}", {}, false},
        {"not json", {}, true},
        {R"({"DiscountedPrices":{"a":150,"b":2.5},"Other":1})", {{"a", 150.0}, {"b", 2.5}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customData);
        VuPlayFabClient::CatalogItem item;
        item.CustomData = c.customData;
        // Log lines add up over the cases, so only the difference counts.
        const int before = Count(LogType::Exception);
        EXPECT_EQ(VuPlayFabExtensions::GetDiscountedPrices(&item), c.expected);
        EXPECT_EQ(Count(LogType::Exception) - before, c.logsException ? 1 : 0);
    }
    // A null item gives an empty map too, so a caller can search the result without a check.
    EXPECT_TRUE(VuPlayFabExtensions::GetDiscountedPrices(nullptr).empty());
    PlayFab::ClientModels::ExecuteCloudScriptResult result;
    EXPECT_EQ(VuPlayFabExtensions::GetEncodedLog(&result), "");
    // Each entry becomes "Level: message" and ends with a newline, the last one included. A result
    // without logs, or a null one, gives an empty string.
    result.Logs = {{"Info", "started", {}}, {"Error", "failed", {}}};
    EXPECT_EQ(VuPlayFabExtensions::GetEncodedLog(&result), "Info: started\nError: failed\n");
    EXPECT_EQ(VuPlayFabExtensions::GetEncodedLog(nullptr), "");
}

} // namespace
