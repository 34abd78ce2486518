// The ranking state without a backend: its save form round trip, the live-ops retry limit,
// the streak timer and easy-opponent rule, the requests its operations queue, the checks on
// other players' records, and the PvP reward manager's rolls and rank-change popups.
#include <set>

#include "core/loader/VuSingletonUtility.h"
#include "core/math/Randomizers.h"
#include "core/math/VuRandomizer.h"
#include "pvp/rewards/PvpRewardManager.h"
#include "pvp/operations/ServerJson.h"
#include "tests/pvp/PvpBackendTest.h"
#include "tests/support/LogRecorder.h"

namespace PvpTests {
namespace {

using Hexling::Server::PlayFabControl;
using Hexling::Server::SERVER_OP;
using Hexling::Server::ServerOperation;

// Each test gets a fresh profile. LiveOps chooses the settings a ranking reads when it is built,
// and Capture takes the place of the backend, so the tests can inspect requests without sending
// them.
class RankingStateTest : public ProfileTests::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        profile = Zeph::PlayerInfo::Create();
    }
    void TearDown() override {
        // The shared ranking and the client outlive a test unless they are replaced here, and a
        // leftover statement would change the defaults the next test expects.
        Zeph::PlayerRanking::Reset();
        Hexling::Unity::VuPlayFabClient::Create("ZEPH");   // a client without a statement for the next test
        ProfileTest::TearDown();
    }
    // A backend client whose live-ops statement carries these extra entries.
    void LiveOps(const std::map<std::string, nlohmann::json>& extra) {
        // Call this before building a PlayerRanking, because the constructor reads the names and
        // the retry limit from the client's statement.
        client = Hexling::Unity::VuPlayFabClient::Create("ZEPH");
        client->liveOpsStatement = std::make_shared<Hexling::Core::LiveOps::LiveOpsStatement>();
        client->liveOpsStatement->extraGameData = extra;
    }
    // Captures what the ranking queues for a code instead of sending it.
    std::vector<ServerOperation>& Capture(SERVER_OP op) {
        // The handler answers at once, so the queue can go on to its next operation. The newest
        // handler for a code hides older ones, so a ranking that registers its own must be built
        // before the capture.
        captureTokens.push_back(PlayFabControl::RegisterHandler(op, [this](const ServerOperation& operation, PlayFabControl::Completion done) {
            captured.push_back(operation);
            done();
        }));
        // Every call returns the same list. Operations of all captured codes land in it in the
        // order they were started, and clearing one reference clears them all.
        return captured;
    }
    std::shared_ptr<Hexling::Unity::VuPlayFabClient> client;
    std::vector<Engine::Subscription> captureTokens;
    std::vector<ServerOperation> captured;
};

TEST_F(RankingStateTest, TheRetryLimitComesFromLiveOpsAlsoForPlayersWhoStoredOne) {
    struct Case { const char* name; std::map<std::string, nlohmann::json> extra; int expected; };
    // The entry may be text or a number. Text that is no number, such as "many", gives the default
    // of 3, just like a missing entry.
    const Case cases[] = {{"absent", {}, 3}, {"five", {{"PvpRetryCount", "5"}}, 5}, {"text", {{"PvpRetryCount", "many"}}, 3},
                          {"number", {{"PvpRetryCount", 7}}, 7}};
    for (const auto& c : cases) {
        LiveOps(c.extra);
        Zeph::PlayerRanking ranking;
        EXPECT_EQ(ranking.leagueInfo.RetryCount, c.expected) << c.name;
    }
    LiveOps({{"PvpRetryCount", "5"}, {"RankingLeaderboardName", "Ranking2"}});
    Zeph::PlayerRanking ranking;
    EXPECT_EQ(ranking.RankingName(), "Ranking2");
    EXPECT_EQ(ranking.WinsName(), "Wins") << "each name falls back on its own";
    // The stored limit of 2 gives way to the live-ops 5, while the counter Retries belongs to the
    // player and is restored as 1.
    ranking.Restore({{"leagueInfo", {{"RetryCount", 2}, {"Retries", 1}}}});
    EXPECT_EQ(ranking.leagueInfo.RetryCount, 5) << "the live-ops limit reaches a player who stored an older one";
    EXPECT_EQ(ranking.leagueInfo.Retries, 1);
    // There is a statement here, but it has no entries. That is enough for the stored limit of 2
    // to win over the default of 3.
    LiveOps({});
    Zeph::PlayerRanking withoutLiveOps;
    withoutLiveOps.Restore({{"leagueInfo", {{"RetryCount", 2}}}});
    EXPECT_EQ(withoutLiveOps.leagueInfo.RetryCount, 2) << "without a live-ops value the stored limit stays";
}

TEST_F(RankingStateTest, WithoutAStatementEveryEntryKeepsItsDefaultWithOneInformationLine) {
    // The recorder has to exist before the ranking, since the line is logged while the ranking is
    // being built.
    TestSupport::LogRecorder recorded;
    Hexling::Unity::VuPlayFabClient::Create("ZEPH");   // offline: no statement
    Zeph::PlayerRanking ranking;
    EXPECT_EQ(ranking.RankingName(), "Ranking");
    EXPECT_EQ(ranking.WinsName(), "Wins");
    EXPECT_EQ(ranking.leagueInfo.RetryCount, 3);
    // Three settings fall back to their defaults, yet they share one line instead of logging one
    // each.
    EXPECT_EQ(recorded.Count("[PlayerRanking]"), 1);
    EXPECT_TRUE(recorded.HasInfo("[PlayerRanking] No live-ops statement yet (offline)"));
    EXPECT_FALSE(recorded.Has(Hexling::Core::LogType::Exception, "[PlayerRanking]"));
}

TEST_F(RankingStateTest, TheSaveFormRoundTrips) {
    Zeph::PlayerRanking ranking;
    ranking.ranking = 1200;
    ranking.delta = 20;
    ranking.leagueInfo.league = 7;
    ranking.leagueInfo.winsPerStage = {3, 3, 4};
    ranking.leagueInfo.lastOpponent = "B07ABC";
    ranking.leagueInfo.eosData.informationForStage = 5;
    ranking.leagueInfo.Retries = 2;
    ranking.battleSeed = 99;
    const auto stored = ranking.ToJson();
    // Both shard lists are written as null when they are unset; the keys are not left out.
    EXPECT_TRUE(stored["leagueInfo"]["completedShards"].is_null());
    EXPECT_TRUE(stored["leagueInfo"]["possibleShards"].is_null());
    EXPECT_EQ(stored["leagueInfo"]["other"], false);
    // Pins the number of entries in the stored league record. Adding or dropping a field fails
    // here and shows that the save form has changed.
    EXPECT_EQ(stored["leagueInfo"].size(), 29u);
    Zeph::PlayerRanking restored;
    // Going through text, as a real save does, also catches values that survive only as in-memory
    // JSON.
    restored.Restore(nlohmann::json::parse(stored.dump()));
    // Comparing the whole record covers the fields that are not set by hand above.
    EXPECT_EQ(restored.ToJson()["leagueInfo"], stored["leagueInfo"]);
    EXPECT_EQ(restored.ranking, 1200);
    EXPECT_EQ(restored.delta, 20);
    EXPECT_EQ(restored.battleSeed, 99);
    // Waiting was not set on the original; a restored ranking reports it by itself.
    EXPECT_TRUE(restored.Waiting());
}

// The soft reset (a sign-in as another account restarts the game through it) purges the
// singletons: the ranking goes with them, and the next player's is built from their own record,
// not carried over with the last player's league and results.
TEST_F(RankingStateTest, TheSoftResetDropsTheRankingAndTheNextOneComesFromTheNewProfile) {
    auto& first = Zeph::PlayerRanking::Get();
    first.ranking = 1500;
    first.leagueInfo.league = 7;
    // Store writes the first player's values into the current profile, so the test also shows that
    // they do not return from there after the purge.
    first.Store();
    Hexling::Core::VuSingletonUtility::Purge();

    // A separate object serves only to produce a record in the save form; it is not the shared
    // instance.
    Zeph::PlayerRanking stored;
    stored.ranking = 1100;
    stored.leagueInfo.league = 2;
    profile = Zeph::PlayerInfo::Create();
    // The record must be in the profile before Get is called, because the first Get after a purge
    // builds the ranking from it.
    profile->playerRankingRecord = stored.ToJson();
    auto& next = Zeph::PlayerRanking::Get();
    EXPECT_EQ(next.ranking, 1100);
    EXPECT_EQ(next.leagueInfo.league, 2);

    // A player without a record starts from the defaults.
    Hexling::Core::VuSingletonUtility::Purge();
    profile = Zeph::PlayerInfo::Create();
    // Compared with a newly built ranking and not with fixed numbers, so the test holds when the
    // defaults change.
    EXPECT_EQ(Zeph::PlayerRanking::Get().ranking, Zeph::PlayerRanking().ranking);
    EXPECT_EQ(Zeph::PlayerRanking::Get().leagueInfo.league, Zeph::PlayerRanking().leagueInfo.league);
}

TEST_F(RankingStateTest, StreakTimerAndEasyOpponentRule) {
    Zeph::PlayerRanking ranking;
    // The equality is exact, so it depends on the clock standing still between the two calls. With
    // no timer set, the answer is ten minutes from now.
    EXPECT_EQ(ranking.GetStreakTimer(), Hexling::Core::DateTime::Now() + Hexling::Core::TimeSpan::FromMinutes(10));
    // The value is in milliseconds since the Unix epoch; 86,400,000 is exactly one day.
    ranking.SetStreakTimer(86'400'000);
    EXPECT_EQ(ranking.GetStreakTimer(), Hexling::Core::DateTime::FromUnixTimeMilliseconds(86'400'000));
    for (int retries = 0; retries <= 5; ++retries) {
        ranking.leagueInfo.Retries = retries;
        // Using up the default limit of 3 is not enough: 3 still gives false, and 4 is the first
        // count that forces a bot.
        EXPECT_EQ(ranking.ForceBot(), retries > 3) << retries;
    }
}

TEST_F(RankingStateTest, OperationsQueueTheirRequests) {
    Zeph::PlayerRanking ranking;   // its own handlers first; the captures hide them
    auto& ops = Capture(SERVER_OP::DEBUG_EndMySeason);
    Capture(SERVER_OP::PLR_Top100);
    Capture(SERVER_OP::LDR_Get);
    Capture(SERVER_OP::PLR_GetEndOfSeasonLeagueRewardsFor);
    struct Case { bool dryRun; int position; int league; int write; };
    // Write is a sum of flags: 1 for a given position, 2 for a given league and 4 for a dry run. A
    // value of -1 means not given, while position 0 counts as given. So dry run with position 3 is
    // 4 + 1 = 5, and position 0 with league 2 is 1 + 2 = 3.
    for (const Case c : {Case{false, -1, -1, 0}, Case{true, 3, -1, 5}, Case{false, 0, 2, 3}, Case{true, 1, 1, 7}})
        ranking.DebugEndMySeason(c.dryRun, c.position, c.league);
    // The queue sends one operation at a time, so the four requests need some frames to arrive.
    ASSERT_TRUE(RunUntil([&] { return ops.size() == 4; }));
    const int writes[] = {0, 5, 3, 7};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ops[i].request<Zeph::Server::DebugEndMySeasonRequest>()->Write, writes[i]);
    // Empties the shared list, so the indexes below start again at 0.
    ops.clear();
    // A counter above zero makes the reset by GetLadder visible.
    ranking.leagueInfo.Retries = 4;
    ranking.GetTop100(50);
    ranking.GetLadder(10);
    ranking.GetEndOfSeasonLeagueRewardsFor(12);
    ASSERT_TRUE(RunUntil([&] { return ops.size() == 3; }));
    EXPECT_EQ(ops[0].request<Zeph::Server::Top100Request>()->Count, 50);
    EXPECT_EQ(ops[1].request<Zeph::Server::LadderGetRequest>()->Size, 10);
    EXPECT_EQ(ranking.leagueInfo.Retries, 0) << "asking for the ladder resets the retry counter";
    EXPECT_EQ(ops[2].request<Zeph::Server::LeagueGetSeasonEndRewardsForRequest>()->stage, 12);
    // The client version is not set by the caller; it appears when the request is turned into
    // JSON.
    EXPECT_EQ(Hexling::Server::ToJson(*ops[0].request<Zeph::Server::Top100Request>())["clientVersion"],
              Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z"));
}

TEST_F(RankingStateTest, OwnedAndUnownedParagonsForShards) {
    // A level of 1 is what makes this paragon count as owned.
    profile->SetParagonLevel("par_lancelurr", 1);
    Zeph::PlayerRanking ranking;
    auto& ops = Capture(SERVER_OP::PLR_SetShardList);
    ranking.SetOwnedAndUnowned();
    ASSERT_TRUE(RunUntil([&] { return !ops.empty(); }));
    const auto* request = ops.back().request<Zeph::Server::SetShardListRequest>();
    // The typed access gives null when the operation carries another request type, so this must
    // hold before the fields are read.
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->Reset);
    EXPECT_EQ(request->Owned, std::vector<std::string>{"par_lancelurr"});
    // A paragon belongs to one list only, so an owned one must be missing from the other.
    EXPECT_EQ(std::count(request->NotOwned.begin(), request->NotOwned.end(), "par_lancelurr"), 0);
    EXPECT_GT(request->NotOwned.size(), 3u);
}

TEST_F(RankingStateTest, OtherPlayersRecordsAreCheckedBeforeUse) {
    // Builds a new valid record for each case. Each case then changes one thing, so a refusal can
    // only come from that change.
    auto good = [this] {
        Zeph::Server::PVPOpponent record;
        record.paragonID = "par_lancelurr";
        record.paragonLevel = 1;
        // Each entry is a card id, its upgrade and its count. Two entries of ten cards pass, while
        // the case that keeps only the first is too small.
        record.deck.cards = {{{"kit01", 0}, 10}, {{"kit02", 0}, 10}};
        record.opponentName = "Tabby";
        return record;
    };
    struct Case { const char* name; std::function<void(Zeph::Server::PVPOpponent&)> change; bool fightable; };
    const Case cases[] = {
        {"good", [](auto&) {}, true},
        {"level zero", [](auto& r) { r.paragonLevel = 0; }, false},
        {"unknown paragon", [](auto& r) { r.paragonID = "par_nobody"; }, false},
        {"starting paragon", [](auto& r) { r.paragonID = "par_whiskerton"; }, false},
        {"unknown card", [](auto& r) { r.deck.cards[0].simplifiedCard.id = "zzz99"; }, false},
        {"upgrade out of range", [](auto& r) { r.deck.cards[0].simplifiedCard.upgrade = 99; }, false},
        {"too few cards", [](auto& r) { r.deck.cards.resize(1); }, false},
        {"negative stack", [](auto& r) { r.deck.cards[0].count = -5; }, false},
        {"huge stack", [](auto& r) { r.deck.cards[0].count = 100000; }, false},
    };
    for (const auto& c : cases) {
        auto record = good();
        c.change(record);
        // The check takes the record by reference and may correct it, which the skin check below
        // depends on.
        EXPECT_EQ(Zeph::Server::CheckOpponentRecord(record), c.fightable) << c.name;
    }
    auto skinned = good();
    // Neither an unknown skin nor markup in the name makes a record unfit to fight; the skin is
    // put back to 0.
    skinned.paragonSkinID = 5;
    skinned.opponentName = "<color=red>Boss</color>";
    ASSERT_TRUE(Zeph::Server::CheckOpponentRecord(skinned));
    EXPECT_EQ(skinned.paragonSkinID, 0) << "a skin the paragon lacks is corrected";
}

TEST_F(RankingStateTest, ARankChangeQueuesTheRankUpPopupAndRecordsTheHighestRank) {
    auto manager = Zeph::PvpRewardManager::Create();
    Hexling::Core::LoadModuleContext context;
    auto load = manager->LoadModule(context);
    // Steps the loading routine to its end by hand, without running engine frames.
    while (load.MoveNext()) {}
    EXPECT_TRUE(context.isSuccessful);
    profile->highestPvpRankAchieved = 6;
    // The ranks lie on both sides of the stored 6. Rank 4 must leave it alone and rank 9 must
    // raise it, so the result is 9, whereas each of the two queues a popup.
    for (int newRank : {4, 9}) {
        std::vector<Hexling::Core::VuReward> rewards;
        Hexling::Core::VuEvents::DispatchEventWithNamedParameters("PVPRankChange", "rankUpReward", rewards, "ranking_new_rank", newRank,
                                                                  "leagueReferenceName", std::string("league_silver_2"));
    }
    EXPECT_EQ(profile->highestPvpRankAchieved, 9);
    int rankUps = 0;
    // Emptying the queue also proves that no other kind of popup was added.
    while (profile->delayedPopupQueue.Count() > 0) {
        const auto popup = profile->delayedPopupQueue.Dequeue();
        EXPECT_EQ(popup.priority, 102);
        EXPECT_EQ(popup.prototypeID, "pvp_rank_up_popup");
        ++rankUps;
    }
    EXPECT_EQ(rankUps, 2) << "a lower rank still shows its popup";
    Zeph::PvpRewardManager::Dump();
}

TEST_F(RankingStateTest, TheBoxShardChanceGrowsAfterEachMissAndResetsOnAHit) {
    Pemble::Core::VuStaticVariables::Dump();
    auto tuning = Pemble::Core::VuStaticVariables::Create();
    // The chance starts at 10 and gains 5 with each miss, against a top weight of 100. After 18
    // misses it is 10 + 18 * 5 = 100, so the limit of 50 rolls below leaves ample room.
    tuning->AddPair("startPvpBoxShardChance", "10");
    tuning->AddPair("incrementChanceBoxShard", "5");
    tuning->AddPair("maxWeightPvpLeaderShard", "100");
    auto manager = Zeph::PvpRewardManager::Create();
    profile->incrementPvpShardChance = 0.0f;
    // A draw above 10 + accumulated misses; one of 0 hits at once.
    Hexling::Core::Math::ScopedRandomizer high(std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(1));
    // The seed is fixed, so the draws repeat from run to run, but the test does not depend on
    // which roll hits.
    int misses = 0;
    while (misses < 50) {
        const float before = profile->incrementPvpShardChance;
        manager->RandomBoxShard();
        // Zero can only mean a hit, because every miss leaves the value at 5 or more.
        if (profile->incrementPvpShardChance == 0.0f) break;
        EXPECT_FLOAT_EQ(profile->incrementPvpShardChance, before + 5.0f);
        ++misses;
    }
    EXPECT_LT(misses, 50) << "the chance reaches the top of the draw";
    EXPECT_FLOAT_EQ(profile->incrementPvpShardChance, 0.0f);
    Zeph::PvpRewardManager::Dump();
}

}  // namespace
}  // namespace PvpTests
