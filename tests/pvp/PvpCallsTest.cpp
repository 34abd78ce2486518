// Each league, ladder and matchmaking call against the in-process backend: what the request
// asks, what the answer changes in the league record.
#include "pvp/ranking/PvpOpponentBackend.h"
#include "pvp/ranking/PvpSeams.h"
#include "pvp/operations/ServerJson.h"
#include "tests/pvp/PvpBackendTest.h"

namespace PvpTests {
namespace {

// Drives one ranking object against the backend and reads results from two places: the fields an
// answer fills in, and events sent when it arrives. ReadyRanking comes before the queries that
// need a refreshed league. Calls return before their answer is there, so a test waits on a
// condition before it checks. Listeners and hooks capture test locals by reference and are taken
// out again before the test ends. The opponent queries also depend on profile->pvpPlayerHistory,
// which tests clear or fill to steer who is offered.
class PvpCallsTest : public PvpBackendTest {};

TEST_F(PvpCallsTest, TheInitialRefreshFillsTheLeagueRecord) {
    auto& ranking = ReadyRanking();
    // The flags are worked out when the table is built, so the ranking must be refreshed first.
    // The loop uses EXPECT, so one run names every field left empty.
    struct Check { const char* field; bool filled; };
    const Check checks[] = {{"winsPerStage", !ranking.leagueInfo.winsPerStage.empty()},
                            {"stageRewards", !ranking.leagueInfo.stageRewards.empty()},
                            {"allStageRewards", !ranking.leagueInfo.allStageRewards.empty()},
                            {"seasonRewards", !ranking.leagueInfo.seasonRewards.empty()},
                            {"crateRewards", !ranking.leagueInfo.crateRewards.empty()},
                            {"perBattleRewards", !ranking.leagueInfo.perBattleRewards.empty()},
                            {"defaultReward", !ranking.leagueInfo.defaultReward.empty()},
                            {"eosData", !ranking.leagueInfo.eosData.rewards.empty()},
                            {"statistics", ranking.leagueInfo.valid},
                            {"seasonEnd", ranking.haveServerEnds()}};
    for (const auto& check : checks) EXPECT_TRUE(check.filled) << check.field;
    EXPECT_EQ(ranking.ranking, 1000);
    EXPECT_EQ(ranking.leagueInfo.winsPerStage.size(), 25u);
}

TEST_F(PvpCallsTest, TopHundredAndLadder) {
    auto& ranking = ReadyRanking();
    ranking.GetTop100(5);
    ASSERT_TRUE(WaitFor([&] { return QueueIdle() && ranking.leagueInfo.haveTop100; }));
    EXPECT_EQ(ranking.leagueInfo.top100.size(), 5u);
    EXPECT_GE(ranking.leagueInfo.top100.front().StatValue, ranking.leagueInfo.top100.back().StatValue);

    // Empty until the event comes, which tells "no answer yet" from an answer with an empty
    // ladder.
    std::optional<Zeph::Server::LadderGetResult> ladder;
    struct Listener : Hexling::Core::IEventListener {} listener;
    // Registered before GetLadder asks, so the answer cannot pass unheard. The lambda writes to a
    // local, hence RemoveListener at the end.
    Hexling::Core::VuEvents::RegisterEventListener("ladderGet", listener, Hexling::Core::EventWithMessage([&](Hexling::Core::EventParamsInfo info) {
        ladder = ParamOf<Zeph::Server::LadderGetResult>(info.Get(0));
    }));
    ranking.GetLadder(4);
    ASSERT_TRUE(WaitFor([&] { return ladder.has_value(); }));
    EXPECT_EQ(ladder->Status, Zeph::Server::LadderGetStatus::Success);
    EXPECT_LE(ladder->Ladder.size(), 4u);
    // A smaller Position is a better place. With the player at 3, an entry at 2 passes and one at
    // 3 fails, so the player's own row may not be listed either.
    for (const auto& entry : ladder->Ladder) EXPECT_LT(entry.Position, ladder->PlayerPosition) << "players above on the ladder";
    Hexling::Core::VuEvents::RemoveListener(listener);
}

TEST_F(PvpCallsTest, TheOpponentQueryLeavesOutRecentOpponentsAndOffersTheWeakestBotsAfterRetries) {
    auto& ranking = ReadyRanking();
    const auto first = QueryOpponents();
    ASSERT_EQ(first.size(), 3u);
    // Emptied first so that the history holds exactly the three offered IDs, whatever the query
    // before left in it.
    profile->pvpPlayerHistory.clear();
    for (const auto& opponent : first) profile->pvpPlayerHistory.push_back(opponent.playFabID);
    for (const auto& opponent : QueryOpponents())
        EXPECT_EQ(std::count(profile->pvpPlayerHistory.begin(), profile->pvpPlayerHistory.end(), opponent.playFabID), 0)
            << "a recent opponent is not offered while others are left";
    // Without this the three opponents above would still be left out, and the weakest bot could be
    // among them.
    profile->pvpPlayerHistory.clear();
    // One past the limit: with a RetryCount of 3, Retries becomes 4 and the query switches to easy
    // opponents.
    ranking.leagueInfo.Retries = ranking.leagueInfo.RetryCount + 1;
    const auto easy = QueryOpponents();
    ASSERT_FALSE(easy.empty());
    // Neighbours may share a rank: 800, 800, 850 passes, 850, 800 does not.
    for (std::size_t i = 1; i < easy.size(); ++i) EXPECT_LE(easy[i - 1].rankValue, easy[i].rankValue) << "weakest first";
    EXPECT_EQ(easy.front().rankValue, 800);
}

TEST_F(PvpCallsTest, AnOpponentsNameReachesRichTextEscaped) {
    // A second account is set up over plain HTTP, beside the test's own client, and its session
    // ticket goes with each later request.
    httplib::Client http("127.0.0.1", backend.port());
    auto login = http.Post("/Client/LoginWithCustomID", R"({"TitleId":"ZEPH","CustomId":"markup","CreateAccount":true})", "application/json");
    ASSERT_TRUE(login);
    const auto other = nlohmann::json::parse(login->body)["data"];
    const httplib::Headers session{{"X-Authorization", other["SessionTicket"].get<std::string>()}};
    ASSERT_TRUE(http.Post("/Client/UpdateUserTitleDisplayName", session, R"({"DisplayName":"<color=red>Boss</color>"})", "application/json"));
    // The player's own record serves as the other account's deck, so only the name sets this
    // opponent apart.
    auto record = Hexling::Server::ToJson(profile->CreatePVPProfile(nullptr));
    // The deck is stored as JSON text inside the JSON request, hence the inner dump. Public
    // permission lets other players' data requests read it.
    ASSERT_TRUE(http.Post("/Client/UpdateUserData", session,
                          nlohmann::json{{"Data", {{"PVP-Deck", record.dump()}}}, {"Permission", "Public"}}.dump(), "application/json"));
    ASSERT_TRUE(http.Post("/Client/GetPlayerStatistics", session, "{}", "application/json"));   // it joins the league
    ReadyRanking();
    bool seen = false;
    // One query offers only a few opponents, so up to five are made. The history is cleared after
    // each so that nobody is left out as recent.
    for (int i = 0; i < 5 && !seen; ++i) {
        for (const auto& opponent : QueryOpponents()) {
            // Matched by ID, since the name is the very thing expected to come back changed.
            if (opponent.playFabID != other["PlayFabId"].get<std::string>()) continue;
            seen = true;
            EXPECT_NE(opponent.opponentName, "<color=red>Boss</color>");
            EXPECT_EQ(opponent.opponentName.find("<color"), std::string::npos) << "no tag can open from a name";
        }
        profile->pvpPlayerHistory.clear();
    }
    EXPECT_TRUE(seen) << "the player with the markup name was offered";
}

TEST_F(PvpCallsTest, AnOutdatedClientIsToldByTheOpponentQuery) {
    SetTitleData("minimumPVPVersion", "3.0.0");
    Zeph::PlayerRanking::Get();
    // A counter and not a flag, so that a second event for the same query would fail the test.
    int tooOld = 0;
    struct Listener : Hexling::Core::IEventListener {} listener;
    Hexling::Core::VuEvents::RegisterEventListener("rankingClientToOld", listener, Hexling::Core::EventWithoutMessage([&] { ++tooOld; }));
    EXPECT_TRUE(QueryOpponents().empty());
    EXPECT_EQ(tooOld, 1);
    EXPECT_EQ(profile->lastKnownPVPMinimumVersion, Hexling::Core::Version("3.0.0"));
    Hexling::Core::VuEvents::RemoveListener(listener);
}

TEST_F(PvpCallsTest, FightPvpOpensTheFirstOpponentThroughTheMainScenesEntryUnlessTheHookIsSet) {
    // Stands in for the main scene: it records each battle and returns true as if it had opened.
    struct Entry : Zeph::IPvpBattleEntry {
        std::vector<std::pair<Zeph::CombatInfo, bool>> opened;
        bool GoPVP(const Zeph::CombatInfo& battle, bool isChallenge) override {
            opened.emplace_back(battle, isChallenge);
            return true;
        }
    } entry;
    // The token is declared after the entry and so is destroyed before it.
    auto token = Zeph::PvpSeams::battleEntry().Install(entry);
    ReadyRanking();
    const auto opponents = QueryOpponents();
    // With at least two on offer, "the first opponent" is a real choice.
    ASSERT_GE(opponents.size(), 2u);

    catalogue->FightPVP(std::vector<Zeph::Server::PVPOpponent>{});
    catalogue->FightPVP(std::nullopt);
    EXPECT_TRUE(entry.opened.empty()) << "no opponent, no battle";

    catalogue->FightPVP(opponents);
    ASSERT_EQ(entry.opened.size(), 1u);
    // These names refer into entry.opened, where another push_back could move the elements. They
    // are read only before the next FightPVP.
    const auto& [battle, isChallenge] = entry.opened.front();
    EXPECT_FALSE(isChallenge);
    EXPECT_EQ(battle.combatType, Zeph::CombatType::PVP);
    // An assertion, because the lines below follow these pointers.
    ASSERT_TRUE(battle.opponentParagonInstance && battle.playerParagonInstance && battle.playerDeck && battle.opponentDeck);
    EXPECT_EQ(battle.opponentParagonInstance->paragonData->id, opponents.front().paragonID) << "the first opponent";
    EXPECT_EQ(battle.playerParagonInstance->paragonData->id, "par_lancelurr");
    EXPECT_EQ(battle.playerDeck->cards.size(), 20u);

    std::vector<std::string> hooked;
    // The hook outlives the test, while its lambda holds a reference to the local vector. It must
    // be set back to nullptr before the test returns.
    Zeph::PvpOpponentBackend::startBattle = [&](const Zeph::Server::PVPOpponent& opponent) {
        hooked.push_back(opponent.playFabID);
        return true;
    };
    catalogue->FightPVP(opponents);
    Zeph::PvpOpponentBackend::startBattle = nullptr;
    // Comparing whole vectors checks both that the hook ran once and whom it got.
    EXPECT_EQ(hooked, std::vector<std::string>{opponents.front().playFabID});
    EXPECT_EQ(entry.opened.size(), 1u) << "the battle front end's hook takes the battle";
}

}  // namespace
}  // namespace PvpTests
