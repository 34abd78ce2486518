// Whole PvP rounds against the in-process backend: a seeded bot is found, entered, played,
// fought headless and reported; the rank changes by the replayed outcome; rank-up rewards are
// granted once; a claimed win the replay does not confirm is recorded as the replay says.
#include <set>

#include "pvp/operations/ServerJson.h"
#include "tests/pvp/PvpBackendTest.h"

namespace PvpTests {
namespace {

class PvpRoundTest : public PvpBackendTest {
protected:
    void SetUp() override {
        titleData = {{"pvpWinsPerLeague", "1"}};
        PvpBackendTest::SetUp();
    }
    // Plays rounds (refilling PvP energy by server time) until one is won.
    std::optional<Round> PlayUntilWin(const Zeph::Server::PVPOpponent& opponent, int attempts = 12) {
        for (int i = 0; i < attempts; ++i) {
            AdvanceWallClock(1800);   // one PvP energy point back
            const auto round = PlayRound(opponent);
            if (!round.fought) return std::nullopt;
            if (round.won) return round;
        }
        return std::nullopt;
    }
};

TEST_F(PvpRoundTest, AFreshBackendOffersSeededBotsOfSeveralStrengths) {
    ReadyRanking();
    const auto opponents = QueryOpponents();
    ASSERT_FALSE(opponents.empty());
    std::set<int> ranks;
    for (const auto& opponent : opponents) {
        EXPECT_FALSE(opponent.playFabID.empty());
        EXPECT_FALSE(opponent.opponentName.empty());
        EXPECT_GE(opponent.paragonLevel, 1);
        ranks.insert(opponent.rankValue);
    }
    EXPECT_GT(ranks.size(), 1u);
}

TEST_F(PvpRoundTest, AFullRoundChangesTheRankByTheReplayedOutcomeAndGrantsRankUpRewardsOnce) {
    auto& ranking = ReadyRanking();
    EXPECT_EQ(ranking.pvpServerStatus(), Zeph::Server::ServerStatus::online);
    const auto opponents = QueryOpponents();
    ASSERT_FALSE(opponents.empty());
    const double softBefore = profile->SoftCurrency();
    const int leagueBefore = ranking.leagueInfo.league;
    const auto round = PlayUntilWin(opponents.front());
    ASSERT_TRUE(round.has_value()) << "no round was won against the seeded bot";
    EXPECT_EQ(ranking.delta, 20);
    EXPECT_EQ(ranking.ranking, round->rankingBefore + 20);
    EXPECT_EQ(ranking.leagueInfo.league, leagueBefore + 1);
    ASSERT_EQ(CountPvp("PVPRankChange"), 1);
    const auto granted = ParamOf<std::vector<Hexling::Core::VuReward>>(LastPvp("PVPRankChange")->Get("rankUpReward"));
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(ParamOf<int>(LastPvp("PVPRankChange")->Get("ranking_new_rank")), leagueBefore + 1);
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), softBefore + granted.front().Quantity());
    EXPECT_TRUE(ranking.leagueInfo.claimableRewards.empty());
    EXPECT_TRUE(profile->playerRankingRecord->at("leagueInfo").at("claimableRewards").empty()) << "the saved record holds nothing to grant again";

    // A restored ranking grants nothing again (the reset destroys the ranking `ranking` refers to).
    const auto rankBefore = ranking.ranking;
    Zeph::PlayerRanking::Reset();
    auto& restored = ReadyRanking();
    EXPECT_EQ(restored.ranking, rankBefore);
    RunFor(1.0f);
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), softBefore + granted.front().Quantity());
}

TEST_F(PvpRoundTest, AForgedWinIsRecordedAsTheReplaySays) {
    auto& ranking = ReadyRanking();
    const auto opponents = QueryOpponents();
    ASSERT_FALSE(opponents.empty());
    // Every round is claimed as a win; the first one the replay finds lost shows the refusal.
    // The match seeds are the server's own, so enough rounds are fought that one is lost.
    for (int i = 0; i < 40; ++i) {
        AdvanceWallClock(1800);   // one PvP energy point back
        const int before = ranking.ranking;
        const int rankUps = CountPvp("PVPRankChange");
        const auto real = PlayRound(opponents.back(), true);
        ASSERT_TRUE(real.fought);
        if (!real.won) {
            EXPECT_EQ(ranking.ranking, std::max(0, before - 15)) << "the backend recorded the loss the replay found";
            EXPECT_EQ(CountPvp("PVPRankChange"), rankUps) << "a forged win ranks nobody up";
            EXPECT_TRUE(Logged("does not confirm the claimed win"));
            return;
        }
    }
    GTEST_SKIP() << "every round against this bot was won, so no win could be forged";
}

// A batch run waits for the backend's answers before each frame, as the headless game does. The
// result's replay runs on the main thread, so it runs inside that wait: the answer does not hang
// on a frame that cannot come, and the replay's own time-out never turns the battle into a loss.
TEST_F(PvpRoundTest, AResultIsReplayedWhileTheMainThreadWaitsForItsAnswer) {
    auto& ranking = ReadyRanking();
    const auto opponents = QueryOpponents();
    ASSERT_FALSE(opponents.empty());
    const auto& opponent = opponents.front();
    const int enters = CountPvp("enterPvpMatch"), plays = CountPvp("playingPvpMatch");
    ranking.DoEnterPVP(opponent.playFabID, false);
    ASSERT_TRUE(WaitFor([&] { return CountPvp("enterPvpMatch") > enters; }));
    ASSERT_TRUE(ParamOf<bool>(LastPvp("enterPvpMatch")->Get(0)));
    ranking.PlayingPVP(ranking.GetLastOpponent(), ranking.GetPvpType());
    ASSERT_TRUE(WaitFor([&] { return CountPvp("playingPvpMatch") > plays; }));
    const auto won = Zeph::FightHeadlessPvp(profile->CreatePVPProfile(nullptr), opponent, ranking.battleSeed);
    ASSERT_TRUE(won.has_value());

    ranking.Calc(*won, opponent.playFabID, false);
    for (int frame = 0; frame < 600 && !ranking.pendingResults().empty(); ++frame) {
        Step();
        ASSERT_TRUE(PlayFab::PlayFabHttp::WaitForAnswers()) << "frame " << frame;
    }
    EXPECT_TRUE(ranking.pendingResults().empty()) << "the result was answered";
    EXPECT_FALSE(Logged("did not run the replay")) << "the replay ran inside the wait";
    EXPECT_FALSE(Logged("does not confirm")) << "the replay found the outcome the game fought";
}

TEST_F(PvpRoundTest, AResultWithoutAnEnteredMatchChangesNothing) {
    auto& ranking = ReadyRanking();
    const int before = ranking.ranking;
    ranking.battleSeed = 12345;
    ranking.Calc(true, "B07NOSUCHBOT", false);
    ASSERT_TRUE(WaitFor([&] { return ranking.pendingResults().empty(); }));
    EXPECT_EQ(ranking.ranking, before);
    EXPECT_EQ(ranking.delta, 0);
}

TEST_F(PvpRoundTest, AResultReportedWhileLoggedOutIsKeptAndSentLater) {
    auto& ranking = ReadyRanking();
    const auto opponents = QueryOpponents();
    ASSERT_FALSE(opponents.empty());
    AdvanceWallClock(3600);
    ranking.DoEnterPVP(opponents.front().playFabID, false);
    ASSERT_TRUE(WaitFor([&] { return CountPvp("enterPvpMatch") == 1; }));
    ranking.PlayingPVP(ranking.GetLastOpponent(), false);
    ASSERT_TRUE(WaitFor([&] { return CountPvp("playingPvpMatch") == 1; }));
    const auto won = Zeph::FightHeadlessPvp(profile->CreatePVPProfile(nullptr), opponents.front(), ranking.battleSeed);
    ASSERT_TRUE(won.has_value());
    client->Logout();
    ranking.Calc(*won, opponents.front().playFabID, false);
    EXPECT_TRUE(Logged("Calc Not Called."));
    ASSERT_EQ(ranking.pendingResults().size(), 1u);
    EXPECT_EQ(profile->playerRankingRecord->at("pendingResults").size(), 1u) << "kept in the saved record";
    client->StartSession(sessionTicket, playerId, Hexling::Unity::VuPlayFabClient::LoginMethod::Custom);
    const int before = ranking.ranking;
    ranking.SendPendingResults();
    ASSERT_TRUE(WaitFor([&] { return ranking.pendingResults().empty() && ranking.ranking != before; }));
    EXPECT_EQ(ranking.ranking, *won ? before + 20 : std::max(0, before - 15));
}


// A challenge costs the backend the price the challenge popup shows (here 3 for any ranked
// player), taken once when the match is played; a matched battle costs one point.
class PvpChallengePriceTest : public PvpBackendTest {
protected:
    void SetUp() override {
        tuningOverrides = {{"challengePriceScalingRanks", "[100000]"}, {"challengePriceScaling", "[2]"}};
        PvpBackendTest::SetUp();
    }
};

TEST_F(PvpChallengePriceTest, TheBackendChargesAChallengeItsPriceOnceAndRefusesItWhenShort) {
    ReadyRanking();
    const auto opponents = QueryOpponents();
    ASSERT_FALSE(opponents.empty());
    const auto deck = Hexling::Server::ToJson(profile->CreatePVPProfile(nullptr));
    const std::string opponent = opponents.front().playFabID;
    const struct {
        const char* what;
        bool challenge;
        bool enter;        // a new entry before playing
        int cost;
        bool canPlay;
        int energyAfter;
    } steps[] = {
        {"a challenge with a full bar", true, true, 3, true, 2},
        {"the same match played again", true, false, 3, false, 2},
        {"a challenge with 2 left", true, true, 3, false, 2},
        {"a matched battle with 2 left", false, true, 1, true, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const nlohmann::json request{{"clientVersion", "1.4.2"}, {"opponentID", opponent}, {"isChallenge", step.challenge}, {"deck", deck}};
        if (step.enter) {
            const auto entered = Cloud("DoEnterPVP", request);
            EXPECT_EQ(entered.value("Cost", 0), step.cost) << entered.dump();
            EXPECT_EQ(entered.value("CanPlay", !step.canPlay), step.canPlay) << entered.dump();
        }
        const auto played = Cloud("PlayingPVP", {{"clientVersion", "1.4.2"}, {"opponentID", opponent}, {"isChallenge", false}});
        EXPECT_EQ(played.value("Cost", 0), step.cost) << "the entered kind of match, whatever the request says: " << played.dump();
        EXPECT_EQ(played.value("Energy", -1), step.energyAfter) << played.dump();
    }
}

}  // namespace
}  // namespace PvpTests
