// The lean battle core against the recorded battles: every seed played by the lean core,
// watched by a hashing sink and unwatched, must give the recorded outcome, final round,
// paragon health, event and attack counts and (watched) the hash of every notification in
// order; and a reused battle must not depend on the battle it played before.

#include <fstream>

#include <gtest/gtest.h>

#include "bench/combat/replay/LeanReplay.h"

namespace CombatTest {
namespace {

using namespace CombatReplay;

std::vector<BattleSummary> Recorded() {
    std::vector<BattleSummary> recorded;
    std::ifstream file(std::string(ZEPH_SOURCE_DIR) + "/tests/combat/data/RecordedBattles.txt");
    std::string line;
    while (std::getline(file, line)) {
        BattleSummary summary;
        if (!line.empty() && line[0] != '#' && BattleSummary::Parse(line, summary)) recorded.push_back(summary);
    }
    return recorded;
}

class LeanBattleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world = new ReplayWorld(); }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }
    void SetUp() override {
        Pemble::Core::VuStaticVariables::Dump();
        Pemble::Core::VuStaticVariables::Create();
        ReplayWorld::LoadShippedTuning();
    }
    void TearDown() override { Pemble::Core::VuStaticVariables::Dump(); }
    static ReplayWorld* world;
};
ReplayWorld* LeanBattleTest::world = nullptr;

TEST_F(LeanBattleTest, EverySeedReplaysTheRecordedBattleWatchedAndUnwatched) {
    const auto recorded = Recorded();
    ASSERT_GE(recorded.size(), 1000u);
    LeanReplay lean(*world);
    int mismatches = 0;
    for (const auto& expected : recorded) {
        const BattleSummary watched = lean.Run(expected.seed, ReplayWatch::Watched);
        BattleSummary unwatched = lean.Run(expected.seed, ReplayWatch::Unwatched);
        unwatched.eventHash = expected.eventHash;  // nobody watched: nothing to hash
        if (watched == expected && unwatched == expected) continue;
        if (++mismatches <= 5)
            ADD_FAILURE() << "seed " << expected.seed << "\n recorded  " << expected.Line() << "\n watched   "
                          << watched.Line() << "\n unwatched " << unwatched.Line();
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(LeanBattleTest, BenchmarkBattlesMatchTheEngine) {
    // The benchmark's decks: the lean core and CombatInstance give the same summaries.
    LeanReplay lean(*world);
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const BattleSummary engine = RunSeededBattle(*world, seed, ReplayWatch::Watched, ReplayIdentities::Seeded,
                                                     ReplayDecks::Benchmark);
        const BattleSummary leanWatched = lean.Run(seed, ReplayWatch::Watched, ReplayDecks::Benchmark);
        EXPECT_EQ(leanWatched, engine) << leanWatched.Line() << " vs " << engine.Line();
    }
}

TEST_F(LeanBattleTest, AReusedBattleForgetsTheBattleBefore) {
    // A seed played first by a fresh battle and again after other seeds in the same battle.
    const auto recorded = Recorded();
    ASSERT_GE(recorded.size(), 40u);
    LeanReplay fresh(*world);
    const BattleSummary first = fresh.Run(recorded[37].seed, ReplayWatch::Watched);
    LeanReplay reused(*world);
    for (std::size_t i = 0; i < 37; ++i) reused.Run(recorded[i].seed, ReplayWatch::Unwatched);
    EXPECT_EQ(reused.Run(recorded[37].seed, ReplayWatch::Watched), first);
    EXPECT_EQ(first, recorded[37]);
}

}  // namespace
}  // namespace CombatTest
