// What a player or an outsider can send the local backend: bodies nested to break a recursive
// reader, whole numbers past their fields, statistics the server keeps, balances past their
// maximum, and posts to the collectors without a credential or beyond their bounds.
#include "tests/backend/BackendFixture.h"

#include "server/pvp/SavedHoldings.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using BackendTesting::BackendTest;
using BackendTesting::kSecret;

// Status 0 with a null body means that no answer came. A reply that is not JSON keeps its status
// but has a discarded body.
struct RawAnswer {
    int status = 0;
    nlohmann::json body;
};

class HostileRequests : public BackendTest {
protected:
    // Takes the body as finished text rather than a JSON value, so a test can send nesting or
    // plain filler exactly as it wants it on the wire.
    RawAnswer Post(const std::string& path, const httplib::Headers& headers, const std::string& body) {
        httplib::Client http("127.0.0.1", server().port());
        auto res = http.Post(path.c_str(), headers, body, "application/json");
        if (!res) return {};
        return {res->status, nlohmann::json::parse(res->body, nullptr, false)};
    }
    // Nested(3) gives "[[[1]]]": depth counts the arrays, and the text is twice the depth plus the
    // inner part long.
    static std::string Nested(std::size_t depth, const std::string& inner = "1") {
        return std::string(depth, '[') + inner + std::string(depth, ']');
    }
    std::int64_t Balance(const std::string& player, const std::string& code) {
        const auto inventory = ServerCall("GetUserInventory", {{"PlayFabId", player}});
        const auto& balances = inventory["data"]["VirtualCurrency"];
        // A currency the player never received is missing from the inventory and counts as 0, so a
        // refused first grant reads as 0 here.
        return balances.contains(code) ? balances[code].get<std::int64_t>() : 0;
    }
    // Nothing means the player has no such statistic, which is different from a stored 0. Tests
    // rely on this to show that a refused write left no trace.
    std::optional<std::int64_t> Statistic(const std::string& player, const std::string& name) {
        const auto answer = ServerCall("GetPlayerStatistics", {{"PlayFabId", player}, {"StatisticNames", {name}}});
        for (const auto& s : answer["data"]["Statistics"])
            if (s["StatisticName"] == name) return s["Value"].get<std::int64_t>();
        return std::nullopt;
    }
};

TEST_F(HostileRequests, ABodyNestedPastTheLimitIsRefusedWithTheEnvelopeAndTheServerGoesOn) {
    auto [alice, ticket] = SignIn("alice");
    const httplib::Headers asAlice{{"X-Authorization", ticket}};
    const httplib::Headers withSecret{{"X-SecretKey", kSecret}};
    const std::string deep = Nested(100'000);   // about 200 KB, well inside the size limit
    // The object around Body is a level of its own. Nested(128) therefore makes 129 levels and is
    // refused, while Nested(127) makes 128 and is accepted after the loop.
    const struct {
        const char* what;
        std::string path;
        httplib::Headers headers;
        std::string body;
    } cases[] = {
        {"a whole body", "/Client/UpdateUserData", asAlice, deep},
        {"an event's body", "/Client/WritePlayerEvent", asAlice, R"({"EventName":"e","Body":)" + deep + "}"},
        {"a cloud function's parameter", "/Client/ExecuteCloudScript", asAlice, R"({"FunctionName":"GetLoginReport","FunctionParameter":)" + deep + "}"},
        {"a server call", "/Server/UpdateUserData", withSecret, R"({"PlayFabId":")" + alice + R"(","Data":)" + deep + "}"},
        {"one level past the limit", "/Client/WritePlayerEvent", asAlice, R"({"EventName":"e","Body":)" + Nested(128) + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = Post(c.path, c.headers, c.body);
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(answer.body["code"], 400);
        EXPECT_EQ(answer.body["error"], "InvalidParams");
        EXPECT_EQ(answer.body["errorCode"], 1000);
        // The error code alone would also fit other bad parameters; the word in the message shows
        // that depth was the reason.
        EXPECT_NE(answer.body["errorMessage"].get<std::string>().find("deeper"), std::string::npos) << answer.body.dump();
        // An ordinary call after each refusal shows that the server survived that body.
        EXPECT_EQ(ClientCall("GetTime", {}, ticket)["code"], 200);
    }
    // At the limit the body is read as usual.
    EXPECT_EQ(Post("/Client/WritePlayerEvent", asAlice, R"({"EventName":"deepest","Body":)" + Nested(127) + "}").status, 200);
    // Two of the refused bodies were player events too. Finding just "deepest" shows that neither
    // of them was recorded.
    EXPECT_EQ(server().PlayerEvents(alice), (std::vector<std::string>{"deepest"}));
}

TEST_F(HostileRequests, AStoredTextNestedPastTheLimitIsNeverWalked) {
    auto [alice, ticket] = SignIn("alice");
    // A player's own cross-promotion list, read back by the login report.
    ASSERT_EQ(ClientCall("UpdateUserPublisherData", {{"Data", {{"CrossPromotions", Nested(100'000)}}}}, ticket)["code"], 200);
    const auto report = ClientCall("ExecuteCloudScript", {{"FunctionName", "GetLoginReport"}}, ticket);
    ASSERT_EQ(report["code"], 200) << report.dump().substr(0, 300);
    EXPECT_TRUE(report["data"]["FunctionResult"]["crossPromotions"].empty());
    EXPECT_EQ(ClientCall("GetTime", {}, ticket)["code"], 200);
}

TEST_F(HostileRequests, WholeNumbersOutsideTheirFieldsAreRefusedNeverWrapped) {
    auto [alice, ticket] = SignIn("alice");
    // Cut to 32 bits, 2^32+5 becomes 5, a believable amount. A server that narrowed before
    // checking would accept it without a sign.
    const std::uint64_t wrapsToFive = (std::uint64_t{1} << 32) + 5;
    // One past each end of the 32-bit range. Narrowed, 2147483648 would turn into -2147483648, and
    // -2147483649 into 2147483647.
    const std::int64_t pastInt = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    const std::int64_t belowInt = std::int64_t{std::numeric_limits<std::int32_t>::min()} - 1;
    // All calls are made while this array is being built, so each one has reached the server
    // before the loop checks the first answer.
    const struct {
        const char* what;
        nlohmann::json answer;
    } cases[] = {
        {"a grant of 2^32+5", ServerCall("AddUserVirtualCurrency", {{"PlayFabId", alice}, {"VirtualCurrency", "GO"}, {"Amount", wrapsToFive}})},
        {"a grant of 2^31", ServerCall("AddUserVirtualCurrency", {{"PlayFabId", alice}, {"VirtualCurrency", "GO"}, {"Amount", pastInt}})},
        {"a statistic of 2^31", ClientCall("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "Score"}, {"Value", pastInt}}}}}, ticket)},
        {"a statistic below -2^31", ClientCall("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "Score"}, {"Value", belowInt}}}}}, ticket)},
        {"a news count of 2^32+5", ClientCall("GetTitleNews", {{"Count", wrapsToFive}}, ticket)},
        {"a leaderboard page of 2^64-1", ClientCall("GetLeaderboard", {{"StatisticName", "Score"}, {"MaxResultsCount", std::numeric_limits<std::uint64_t>::max()}}, ticket)},
        {"a consume count of 2^32+1", ClientCall("ConsumeItem", {{"ItemInstanceId", "x"}, {"ConsumeCount", (std::uint64_t{1} << 32) + 1}}, ticket)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.answer["code"], 400) << c.answer.dump();
        EXPECT_EQ(c.answer["errorCode"], 1000);
        EXPECT_NE(c.answer["errorMessage"].get<std::string>().find("between"), std::string::npos) << c.answer.dump();
    }
    // The refusals must also have stored nothing: a wrapped grant would show up here as 5.
    EXPECT_EQ(Balance(alice, "GO"), 0);
    EXPECT_FALSE(Statistic(alice, "Score").has_value());
    // A compensation numbered past 32 bits is not the one numbered 5.
    ASSERT_EQ(ServerCall("UpdateUserReadOnlyData", {{"PlayFabId", alice}, {"Data", {{"DashboardCompensations", R"([{"guid":5}])"}}}})["code"], 200);
    const auto claim = ClientCall("ExecuteCloudScript", {{"FunctionName", "ClaimCompensation"}, {"FunctionParameter", {{"guid", wrapsToFive}}}}, ticket);
    EXPECT_TRUE(claim["data"].contains("Error")) << claim.dump();
    const auto left = ServerCall("GetUserReadOnlyData", {{"PlayFabId", alice}})["data"]["Data"]["DashboardCompensations"]["Value"];
    EXPECT_EQ(left, R"([{"guid":5}])");
}

TEST(SavedHoldingsNumbers, NumbersPastAnIntInTheCloudSaveAreNotReadAsOthers) {
    // 4294967298 is 2^32+2 and 4294967301 is 2^32+5, so narrowing would invent level 2 and skin 5.
    // 1e30 is a floating-point number beyond any 64-bit integer. Of the three skins only 7 may
    // remain.
    const nlohmann::json save{{"ownedParagons", R"({"par_a": 4294967298, "par_b": 3})"},
                              {"paragonOwnedSkins", R"({"par_a": [4294967301, 7, 1e30]})"}};
    const auto holdings = Zeph::Server::Pvp::HoldingsOfSave(save);
    ASSERT_TRUE(holdings.has_value());
    EXPECT_EQ(holdings->paragonSkins.at("par_a"), (std::set<int>{7}));
    // A level out of range is kept as an entry of 0 rather than dropped, so at() finds it, and
    // OwnedParagons then leaves that paragon out.
    EXPECT_EQ(holdings->paragonLevels.at("par_a"), 0);
    EXPECT_EQ(holdings->paragonLevels.at("par_b"), 3);
    EXPECT_EQ(holdings->OwnedParagons(), (std::set<std::string>{"par_b"}));
}

TEST_F(HostileRequests, StatisticsTheServerKeepsAreRefusedFromClientCalls) {
    auto [alice, ticket] = SignIn("alice");
    // These two settings add to the names the server keeps: the leaderboard name brings in
    // SeasonRank and the list brings in Ranking2. The test sets nothing up for the other five
    // names in the loop.
    ASSERT_EQ(ServerCall("SetTitleInternalData", {{"Key", "LiveOpsExtraGameData"}, {"Value", R"({"RankingLeaderboardName":"SeasonRank"})"}})["code"], 200);
    ASSERT_EQ(ServerCall("SetTitleInternalData", {{"Key", "ServerOwnedStatistics"}, {"Value", R"(["Ranking2"])"}})["code"], 200);
    for (const char* owned : {"Ranking", "League", "LeagueWins", "LeagueRanking", "DailyChallengeCount", "SeasonRank", "Ranking2"}) {
        SCOPED_TRACE(owned);
        const auto refused = ClientCall("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", owned}, {"Value", 99999}}}}}, ticket);
        EXPECT_EQ(refused["code"], 403) << refused.dump();
        EXPECT_EQ(refused["error"], "NotAuthorized");
        EXPECT_EQ(refused["errorCode"], 1089);
        // This has to come before the server's own write below, which creates the statistic with
        // 7.
        EXPECT_FALSE(Statistic(alice, owned).has_value());
        // The server's own calls still write them.
        EXPECT_EQ(ServerCall("UpdatePlayerStatistics", {{"PlayFabId", alice}, {"Statistics", {{{"StatisticName", owned}, {"Value", 7}}}}})["code"], 200);
        EXPECT_EQ(Statistic(alice, owned), 7);
    }
    // One owned statistic in a batch refuses the whole batch.
    const auto mixed = ClientCall("UpdatePlayerStatistics",
                                  {{"Statistics", {{{"StatisticName", "Score"}, {"Value", 3}}, {{"StatisticName", "League"}, {"Value", 9}}}}}, ticket);
    EXPECT_EQ(mixed["code"], 403);
    EXPECT_FALSE(Statistic(alice, "Score").has_value());
    // The same Score on its own is accepted, so League was what refused the batch.
    EXPECT_EQ(ClientCall("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "Score"}, {"Value", 3}}}}}, ticket)["code"], 200);
    EXPECT_EQ(Statistic(alice, "Score"), 3);
}

// Input that only looks like what the title uses: statistic names that differ from one the
// server keeps by case, a space, a NUL or full-width letters; a grant without an amount; a
// bucket path with a backslash for a separator. Each is refused and nothing is stored.
TEST_F(HostileRequests, LooseInputIsRefusedAndNothingIsStored) {
    auto [alice, ticket] = SignIn("alice");
    // The explicit length of 8 keeps the NUL and the letters after it; built from the literal
    // alone, the string would end at "Rank".
    const std::string nul("Rank\0ing", 8);
    // 403 is for a well-formed name that equals a kept one apart from case, and 400 for a name
    // that is malformed. "Ranking " gets 400 although it resembles a kept name, so the form
    // decides first.
    const struct {
        const char* what;
        std::string name;
        int status;
    } names[] = {
        {"another case", "ranking", 403},
        {"all capitals", "LEAGUE", 403},
        {"a trailing space", "Ranking ", 400},
        {"a space inside", "League Wins", 400},
        {"a NUL", nul, 400},
        {"full-width letters", "\xef\xbc\xb2\xef\xbd\x81\xef\xbd\x8e\xef\xbd\x8b", 400},   // "Ｒａｎｋ"
        {"a leading digit", "1Ranking", 400},
        {"too long", std::string(65, 'a'), 400},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(c.what);
        const auto refused = ClientCall("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", c.name}, {"Value", 5}}}}}, ticket);
        EXPECT_EQ(refused["code"], c.status) << refused.dump();
        EXPECT_FALSE(Statistic(alice, c.name).has_value());
        // A malformed name is refused even with the server's own credentials. The 403 names are
        // left out here, because that refusal concerns client calls.
        if (c.status == 400) {
            EXPECT_EQ(ServerCall("IncrementPlayerStatisticVersion", {{"StatisticName", c.name}})["code"], 400);
        }
    }
    // An underscore and a digit are fine after the first letter, so the rule on names is not
    // simply letters only.
    EXPECT_EQ(ClientCall("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "Score_2"}, {"Value", 3}}}}}, ticket)["code"], 200);
    EXPECT_EQ(Statistic(alice, "Score_2"), 3);

    // A null, a number written as text and a negative number: none of them may be converted into
    // an amount or treated as 0.
    for (const auto& amount : {nlohmann::json(nullptr), nlohmann::json("5"), nlohmann::json(-1)}) {
        SCOPED_TRACE(amount.dump());
        const auto refused = ServerCall("AddUserVirtualCurrency", {{"PlayFabId", alice}, {"VirtualCurrency", "SC"}, {"Amount", amount}});
        EXPECT_EQ(refused["code"], 400) << refused.dump();
    }
    EXPECT_EQ(ServerCall("AddUserVirtualCurrency", {{"PlayFabId", alice}, {"VirtualCurrency", "SC"}})["code"], 400) << "no Amount at all";
    EXPECT_EQ(Balance(alice, "SC"), 0);

    httplib::Client http("127.0.0.1", server().port());
    // The client must not encode the paths again, so that the raw backslash and %5C reach the
    // server as two different spellings.
    http.set_url_encode(false);
    const httplib::Headers withSecret{{"X-SecretKey", kSecret}};
    for (const char* path : {"/storage/content/GAME\\evil.txt", "/storage/content/GAME%5Cevil.txt", "/storage/content/%5Cevil.txt"}) {
        SCOPED_TRACE(path);
        // The put carries the secret, so a 400 is about the path and not about a missing
        // credential.
        const auto put = http.Put(path, withSecret, "bytes", "application/octet-stream");
        ASSERT_TRUE(put);
        EXPECT_EQ(put->status, 400) << put->body;
        const auto get = http.Get(path);
        ASSERT_TRUE(get);
        EXPECT_EQ(get->status, 400);
    }
    const auto listing = http.Get("/storage/content?prefix=GAME", withSecret);
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->body.find("evil"), std::string::npos) << listing->body;
}

TEST_F(HostileRequests, BalancesAndStatisticsStopAtTheTitlesMaximum) {
    const auto [alice, ticket] = SignIn("alice");
    // Lambdas cannot capture structured bindings before C++20, hence the plain copies.
    const std::string player = alice, session = ticket;   // for the lambdas below
    ASSERT_EQ(ServerCall("SetTitleInternalData", {{"Key", "VirtualCurrencyMaximum"}, {"Value", "100"}})["code"], 200);
    ASSERT_EQ(ServerCall("SetTitleInternalData", {{"Key", "StatisticMaximum"}, {"Value", "1000"}})["code"], 200);
    auto grant = [&](int amount) { return ServerCall("AddUserVirtualCurrency", {{"PlayFabId", player}, {"VirtualCurrency", "GO"}, {"Amount", amount}}); };
    EXPECT_EQ(grant(60)["data"]["Balance"], 60);
    // 60 + 41 is 101, one past the maximum. The grant is refused whole, not cut down to the 40
    // that would fit, so the balance stays at 60. The next grant of 40 lands exactly on 100, which
    // is allowed.
    const auto past = grant(41);
    EXPECT_EQ(past["code"], 400);
    EXPECT_NE(past["errorMessage"].get<std::string>().find("maximum of 100"), std::string::npos) << past.dump();
    EXPECT_EQ(Balance(alice, "GO"), 60);
    EXPECT_EQ(grant(40)["data"]["Balance"], 100);
    auto write = [&](int value) { return ClientCall("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "Score"}, {"Value", value}}}}}, session); };
    EXPECT_EQ(write(1000)["code"], 200);
    EXPECT_EQ(write(1001)["code"], 400);
    // The maximum holds for the server's calls as well as for the player's.
    EXPECT_EQ(ServerCall("UpdatePlayerStatistics", {{"PlayFabId", alice}, {"Statistics", {{{"StatisticName", "Score"}, {"Value", 1001}}}}})["code"], 400);
    EXPECT_EQ(Statistic(alice, "Score"), 1000);

    // A maximum above what the game's whole numbers hold, or one that is not a number, is taken as that.
    const std::pair<const char*, const char*> maxima[] = {{"99999999999", "G1"}, {"lots", "G2"}};
    for (const auto& entry : maxima) {
        const char* maximum = entry.first;
        // Each maximum gets a currency of its own, so both start from 0. A first grant of
        // 2147483647 fits and one more does not, which shows that the limit in force is the
        // largest 32-bit number for either setting.
        const char* code = entry.second;
        SCOPED_TRACE(maximum);
        ASSERT_EQ(ServerCall("SetTitleInternalData", {{"Key", "VirtualCurrencyMaximum"}, {"Value", maximum}})["code"], 200);
        auto grantOf = [&](int amount) { return ServerCall("AddUserVirtualCurrency", {{"PlayFabId", player}, {"VirtualCurrency", code}, {"Amount", amount}}); };
        EXPECT_EQ(grantOf(std::numeric_limits<std::int32_t>::max())["code"], 200);
        EXPECT_EQ(grantOf(1)["code"], 400);
        EXPECT_EQ(Balance(alice, code), std::numeric_limits<std::int32_t>::max());
    }
}

TEST_F(HostileRequests, CollectorsTakeOnlyATicketOrTheSecretWithinTheirBounds) {
    auto [alice, ticket] = SignIn("alice");
    const std::string batch = R"({"events":[{"name":"gameStarted"}]})";
    // The wrong secret has the right length and differs only in its characters. The oversized
    // bodies are one byte past 1 MB; the exact megabyte sent further down is accepted.
    const struct {
        const char* what;
        httplib::Headers headers;
        std::string body;
        int status;
    } cases[] = {
        {"no credential", {}, batch, 401},
        {"a made-up ticket", {{"X-Authorization", std::string(64, 'a')}}, batch, 401},
        {"a wrong secret", {{"X-SecretKey", std::string(std::strlen(kSecret), 'X')}}, batch, 401},
        {"the player's ticket", {{"X-Authorization", ticket}}, batch, 200},
        {"the title secret", {{"X-SecretKey", kSecret}}, batch, 200},
        {"a post over 1 MB", {{"X-Authorization", ticket}}, std::string(1024 * 1024 + 1, 'x'), 413},
        {"a post over 1 MB with the secret", {{"X-SecretKey", kSecret}}, std::string(1024 * 1024 + 1, 'x'), 413},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = Post("/collect/deltadna", c.headers, c.body);
        EXPECT_EQ(answer.status, c.status);
        if (c.status != 200) {
            EXPECT_EQ(answer.body["code"], c.status) << answer.body.dump();
        }
    }
    // Two posts were accepted, each with a single event. The refused ones added none.
    EXPECT_EQ(server().CollectedEvents("deltadna").size(), 2u);
    // Two posts without a valid ticket, one refusal line; one per player for the oversized posts.
    EXPECT_EQ(logs().Count(Engine::LogLevel::Warning, "Collector posts of senders without a valid session ticket refused"), 1u);
    EXPECT_EQ(logs().Count(Engine::LogLevel::Warning, "Collector posts of player " + alice + " refused"), 1u);
    EXPECT_EQ(logs().Count(Engine::LogLevel::Warning, "Collector posts of the operator's tools refused"), 1u);

    // A player's day: 16 posts of 1 MB fill it; the next is refused, logged once, and the
    // title secret still posts.
    const std::string megabyte(1024 * 1024, 'x');
    const httplib::Headers asAlice{{"X-Authorization", ticket}};
    int accepted = 0;
    while (accepted < 40 && Post("/collect/deltadna", asAlice, megabyte).status == 200) ++accepted;   // bounded: a server that never refuses ends the loop too
    // The day holds 16 MB. The first batch used 35 bytes of it, so 15 whole megabytes fit and a
    // 16th would end 35 bytes over. The oversized post refused earlier cannot have counted, or
    // only 14 would have fitted.
    EXPECT_EQ(accepted, 15);   // the first small batch counted too
    EXPECT_EQ(Post("/collect/deltadna", asAlice, megabyte).status, 429);
    // After this post 15.5 MB and 35 bytes are used, so the whole megabyte that follows is refused
    // again. The refused posts in between take nothing from the day.
    EXPECT_EQ(Post("/collect/deltadna", asAlice, std::string(megabyte.size() / 2, 'x')).status, 200);   // what is left of the day still takes a smaller post
    EXPECT_EQ(Post("/collect/deltadna", asAlice, megabyte).status, 429);
    // The refusal for size and those for the full day share one line per player.
    EXPECT_EQ(logs().Count(Engine::LogLevel::Warning, "Collector posts of player " + alice + " refused"), 1u);   // still the one line
    // Alice's full day limits neither the title secret nor another player: both posts below still
    // go through.
    EXPECT_EQ(Post("/collect/deltadna", {{"X-SecretKey", kSecret}}, megabyte).status, 200);
    auto [bob, bobTicket] = SignIn("bob");
    EXPECT_EQ(Post("/collect/deltadna", {{"X-Authorization", bobTicket}}, batch).status, 200);
    AdvanceWallClock(24 * 3600);
    EXPECT_EQ(Post("/collect/deltadna", asAlice, batch).status, 401);   // the ticket itself has expired by then
    // Signing in replaces the ticket, but asAlice still holds a copy of the old one, so the last
    // post builds its header anew.
    std::tie(alice, ticket) = SignIn("alice");
    EXPECT_EQ(Post("/collect/deltadna", {{"X-Authorization", ticket}}, batch).status, 200);   // a new day
}

} // namespace
