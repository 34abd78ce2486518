// The PvP operator tools against the in-process backend (operator builds only): the
// matchmaking refresh of fake users and segment members, and the bot account creator.
#ifdef ZEPH_OPERATOR_TOOLS

#include "pvp/tools/PlayFabBotCreator.h"
#include "pvp/tools/PrepopulateMatchmakingServer.h"
#include "services/backend/operator/PlayFabServerAPI.h"
#include "tests/pvp/PvpBackendTest.h"

namespace PvpTests {
namespace {

// Assertions read the statistics back through ServerCall, so they check what the backend stored
// and not what a tool reports about itself.
class PvpToolsTest : public PvpBackendTest {
protected:
    nlohmann::json Statistics(const std::string& id) {
        return ServerCall("GetPlayerStatistics", {{"PlayFabId", id}})["data"]["Statistics"];
    }
    // Returns -1 when no entry has the name. The tests rely on this to prove that nothing was
    // written, which works because every value they expect to find is positive.
    static int ValueOf(const nlohmann::json& statistics, const std::string& name) {
        // A null value iterates like an empty list in nlohmann::json, so an answer without
        // statistics also ends in -1.
        for (const auto& s : statistics)
            if (s["StatisticName"] == name) return s["Value"].get<int>();
        return -1;
    }
};

TEST_F(PvpToolsTest, LeaguePowerFollowsTheLeagueRules) {
    using Tool = Zeph::Server::PrepopulateMatchmakingServer;
    // Only leagues 0 and 1 get a minimum. League 0 shows the floor (50 becomes 100), league 1 a
    // minimum above it (400 stays), and 7 and -1 lie outside the five entries and fall back to
    // 100.
    std::vector<Tool::LeagueInfo> leagues(5);
    leagues[0].MatchMaking.MinLeaguePower = 50;
    leagues[1].MatchMaking.MinLeaguePower = 400;
    struct Case { int league; int power; };
    for (const Case c : {Case{0, 100}, Case{1, 400}, Case{7, 100}, Case{-1, 100}}) EXPECT_EQ(Tool::LeaguePower(leagues, c.league), c.power) << c.league;
    EXPECT_EQ(Tool::LeaguePower({}, 0), 100) << "without league rules every power is 100";
}

TEST_F(PvpToolsTest, TheMatchmakingRefreshWritesBothStatisticsOfEveryAccountWithADeck) {
    ASSERT_EQ(ServerCall("SetTitleInternalData", {{"Key", "fakeUsers"}, {"Value", "{\"NOBODY00\": 1}"}})["code"], 200);
    // The minimum of 300 lies above the floor of 100, so the OpponentPower of 300 expected below
    // cannot come from the fallback.
    ASSERT_EQ(ServerCall("SetTitleInternalData", {{"Key", "leaguePerStageInfo"},
                                                  {"Value", R"([{"id":0,"name":"a","MatchMaking":{"MinLeaguePower":300}}])"}})["code"], 200);
    auto* object = Engine::SceneObject::Create("Prepopulate");
    auto* tool = object->AddComponent<Zeph::Server::PrepopulateMatchmakingServer>();
    tool->deckPowerStatistic = "DeckPower";
    tool->opponentPowerStatistic = "OpponentPower";
    tool->titleID = "ZEPH";
    tool->segmentID = "0123456789ABCDEF";
    tool->serverSecret = kSecret;
    ASSERT_TRUE(WaitFor([&] { return tool->finished; }, 60));
    // More than two ids leaves at least one besides NOBODY00 and the player, so the loop has an
    // account to refresh.
    ASSERT_GT(tool->usersToPopulate.size(), 2u);
    EXPECT_EQ(tool->usersToPopulate.front(), "NOBODY00") << "fake users first";
    int refreshed = 0;
    for (const auto& id : tool->usersToPopulate) {
        if (id == "NOBODY00" || id == playerId) {
            EXPECT_EQ(ValueOf(Statistics(id), "DeckPower"), -1) << "an account without a deck is skipped";
            continue;
        }
        const auto statistics = Statistics(id);
        // Deck power depends on each account's own deck, so only its lower bound is checked.
        EXPECT_GE(ValueOf(statistics, "DeckPower"), 100);
        EXPECT_EQ(ValueOf(statistics, "OpponentPower"), 300);
        ++refreshed;
    }
    // Without this count the test would also pass if the loop had skipped every account.
    EXPECT_GT(refreshed, 0);
}

TEST_F(PvpToolsTest, TheBotCreatorMakesARankedBotAndReleasesItsHold) {
    Zeph::PlayFabBotCreator::Settings settings{"https://example.invalid/bot.png", kSecret};
    // True means only that the routine ended, not that it succeeded, so callers check lastStep and
    // lastError. The settings are captured by reference, which lets the later change of the secret
    // reach the next run.
    auto run = [&](std::string name, int ranking) {
        Engine::Routine routine = Zeph::PlayFabBotCreator::CreateBotUser(std::move(name), ranking, settings);
        auto handle = Engine::Runtime::Get().StartRoutine(std::move(routine), "bot");
        return WaitFor([&] { return !handle.isRunning(); }, 30);
    };
    Hexling::Core::HexlingConstants::isProductionBuild = true;
    // The id is static and could survive from an earlier run, so it is cleared before checking
    // that nothing was made.
    Zeph::PlayFabBotCreator::lastCreatedPlayFabID.reset();
    ASSERT_TRUE(run("Nope", 10));
    EXPECT_FALSE(Zeph::PlayFabBotCreator::lastCreatedPlayFabID) << "a production build makes nothing";
    Hexling::Core::HexlingConstants::isProductionBuild = false;

    ASSERT_TRUE(run("Robo Cat", 1500));
    ASSERT_TRUE(Zeph::PlayFabBotCreator::lastCreatedPlayFabID);
    EXPECT_EQ(Zeph::PlayFabBotCreator::lastStep, Zeph::PlayFabBotCreator::Step::RankingSet);
    const auto bot = *Zeph::PlayFabBotCreator::lastCreatedPlayFabID;
    EXPECT_NE(bot, playerId);
    EXPECT_EQ(ValueOf(Statistics(bot), "Ranking"), 1500);
    EXPECT_EQ(ValueOf(Statistics(bot), "Ranking2"), 1500);
    EXPECT_EQ(ValueOf(Statistics(playerId), "Ranking2"), -1) << "the player's own account is untouched";
    const auto deck = ServerCall("GetUserData", {{"PlayFabId", bot}, {"Keys", {"PVP-Deck"}}})["data"]["Data"]["PVP-Deck"];
    // The deck is stored as JSON text inside the answer and needs a second parse.
    EXPECT_EQ(nlohmann::json::parse(deck["Value"].get<std::string>())["paragonID"], "par_lancelurr");
    EXPECT_FALSE(ProfileTests::VuSaveSystem::instance()->saveLock().IsLocked()) << "the save lock is released";

    settings.serverSecret = "WRONG";
    ASSERT_TRUE(run("Robo Two", 5));
    // lastStep names the last step that succeeded: the upload went through with the wrong secret
    // and the ranking was refused.
    EXPECT_EQ(Zeph::PlayFabBotCreator::lastStep, Zeph::PlayFabBotCreator::Step::ProfileUploaded);
    EXPECT_TRUE(Zeph::PlayFabBotCreator::lastError->starts_with("Unable to set ranking"));
    EXPECT_FALSE(ProfileTests::VuSaveSystem::instance()->saveLock().IsLocked()) << "a failed step releases the lock too";
}

TEST_F(PvpToolsTest, EachBotStepWaitsForItsAnswerAndReportsItsError) {
    auto outcome = std::make_shared<Zeph::PlayFabBotCreator::StepOutcome>();
    [[maybe_unused]] auto wait = Zeph::PlayFabBotCreator::SetStatistics(playerId, 42, kSecret, outcome);
    // The request is already under way when SetStatistics returns, before any frame is run here.
    EXPECT_TRUE(outcome->waiting);
    ASSERT_TRUE(WaitFor([&] { return !outcome->waiting; }, 30));
    EXPECT_FALSE(outcome->error);
    EXPECT_EQ(ValueOf(Statistics(playerId), "Ranking"), 42);
    EXPECT_EQ(ValueOf(Statistics(playerId), "Ranking2"), 42);

    // The same outcome is used again, so the call has to raise waiting anew; otherwise the wait
    // below would end on the first call's result.
    [[maybe_unused]] auto refused = Zeph::PlayFabBotCreator::SetStatistics(playerId, 7, "WRONG", outcome);
    ASSERT_TRUE(WaitFor([&] { return !outcome->waiting; }, 30));
    ASSERT_TRUE(outcome->error);
    // Still 42 and not 7: the refused call wrote nothing.
    EXPECT_EQ(ValueOf(Statistics(playerId), "Ranking"), 42);
}

}  // namespace
}  // namespace PvpTests

#endif
