// Each league, ladder and matchmaking call against the in-process backend: what the request
// asks, what the answer changes in the league record.
#include "tests/pvp/PvpBackendTest.h"

namespace PvpTests {
namespace {

class PvpCallsTest : public PvpBackendTest {};

TEST_F(PvpCallsTest, TheInitialRefreshFillsTheLeagueRecord) {
    auto& ranking = ReadyRanking();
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

    std::optional<Zeph::Server::LadderGetResult> ladder;
    struct Listener : Hexling::Core::IEventListener {} listener;
    Hexling::Core::VuEvents::RegisterEventListener("ladderGet", listener, Hexling::Core::EventWithMessage([&](Hexling::Core::EventParamsInfo info) {
        ladder = ParamOf<Zeph::Server::LadderGetResult>(info.Get(0));
    }));
    ranking.GetLadder(4);
    ASSERT_TRUE(WaitFor([&] { return ladder.has_value(); }));
    EXPECT_EQ(ladder->Status, Zeph::Server::LadderGetStatus::Success);
    EXPECT_LE(ladder->Ladder.size(), 4u);
    for (const auto& entry : ladder->Ladder) EXPECT_LT(entry.Position, ladder->PlayerPosition) << "players above on the ladder";
    Hexling::Core::VuEvents::RemoveListener(listener);
}

TEST_F(PvpCallsTest, TheOpponentQueryLeavesOutRecentOpponentsAndOffersTheWeakestBotsAfterRetries) {
    auto& ranking = ReadyRanking();
    const auto first = QueryOpponents();
    ASSERT_EQ(first.size(), 3u);
    profile->pvpPlayerHistory.clear();
    for (const auto& opponent : first) profile->pvpPlayerHistory.push_back(opponent.playFabID);
    for (const auto& opponent : QueryOpponents())
        EXPECT_EQ(std::count(profile->pvpPlayerHistory.begin(), profile->pvpPlayerHistory.end(), opponent.playFabID), 0)
            << "a recent opponent is not offered while others are left";
    profile->pvpPlayerHistory.clear();
    ranking.leagueInfo.Retries = ranking.leagueInfo.RetryCount + 1;
    const auto easy = QueryOpponents();
    ASSERT_FALSE(easy.empty());
    for (std::size_t i = 1; i < easy.size(); ++i) EXPECT_LE(easy[i - 1].rankValue, easy[i].rankValue) << "weakest first";
    EXPECT_EQ(easy.front().rankValue, 800);
}

TEST_F(PvpCallsTest, AnOutdatedClientIsToldByTheOpponentQuery) {
    SetTitleData("minimumPVPVersion", "3.0.0");
    Zeph::PlayerRanking::Get();
    int tooOld = 0;
    struct Listener : Hexling::Core::IEventListener {} listener;
    Hexling::Core::VuEvents::RegisterEventListener("rankingClientToOld", listener, Hexling::Core::EventWithoutMessage([&] { ++tooOld; }));
    EXPECT_TRUE(QueryOpponents().empty());
    EXPECT_EQ(tooOld, 1);
    EXPECT_EQ(profile->lastKnownPVPMinimumVersion, Hexling::Core::Version("3.0.0"));
    Hexling::Core::VuEvents::RemoveListener(listener);
}

}  // namespace
}  // namespace PvpTests
