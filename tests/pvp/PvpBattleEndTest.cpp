// The end of a PvP battle: the gold a win pays by league entry and win streak (table of league
// states), the gold of a loss, and whole headless battles against the in-process backend that
// grant their gold and shards and report the result once.
#include <fstream>

#include "pvp/PvpBattleEnd.h"
#include "pvp/rewards/PvpRewardManager.h"
#include "rewards/RewardManager.h"
#include "persistence/save/VuLoadingContext.h"
#include "rules/stats/VuStatManager.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "tests/pvp/PvpBackendTest.h"
#include "tests/support/EventRecorder.h"

namespace PvpTests {
namespace {

using Hexling::Core::HashedString;
using Hexling::Core::VuReward;
using Zeph::PvpBattleEnd;

// Sums every matching reward, so split payments count together, and gives 0 when none matches.
double Quantity(const std::vector<VuReward>& rewards, const std::string& category, const std::string& item) {
    double total = 0;
    for (const auto& reward : rewards) total += reward.Category == category && reward.Item == item ? reward.Quantity() : 0;
    return total;
}

// Carries no opponent and no modifiers, so rewards computed from it show the plain amounts.
Zeph::CampaignCombatInfo PvpSetup() {
    Zeph::CampaignCombatInfo setup;
    setup.combatType = Zeph::CombatType::PVP;
    return setup;
}

class PvpBattleRewardsTest : public ProfileTests::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        profile = Zeph::PlayerInfo::Create();
    }
    void TearDown() override {
        // The ranking is a static instance; without the reset, the league and streak set by one
        // test would carry over into the next.
        Zeph::PlayerRanking::Reset();
        ProfileTest::TearDown();
    }
    // A tuning table of only these values.
    void Tuning(const std::map<std::string, std::string>& values) {
        // The current table is dropped first, so a key left out of the values is really absent
        // rather than answered by the shipped tuning.
        Pemble::Core::VuStaticVariables::Dump();
        auto table = Pemble::Core::VuStaticVariables::Create();
        for (const auto& [key, value] : values) table->AddPair(key, value);
    }
};

TEST_F(PvpBattleRewardsTest, AWinPaysTheLeagueEntryOrTheDefaultGoldScaledByTheCappedStreak) {
    // Shipped tuning: "pvpGoldDefault" 20, "pvpGoldIncrement" 2.5, "winStreakCap" 5.
    using Entries = std::vector<Zeph::Server::LeagueRewardPerMatch>;
    // The tiers start at leagues 0 and 5. League 3 lies before 5, so the entry for 0 pays 30.
    // League 0 already meets the first entry, which leaves none before it, and the default 20
    // applies. League 7 is beyond both, and the last entry pays 60 only when the wins fill the
    // last stage: 3 of 3 does, 2 of 3 does not.
    const Entries tiers{{0, {VuReward("Currency", "Soft", "30")}}, {5, {VuReward("Currency", "Soft", "60"), VuReward("Currency", "PVP", "3")}}};
    struct Case {
        const char* name;
        Entries entries;
        int league, wins;
        std::vector<int> winsPerStage;
        int streak;
        // The expected gold, written out as base times multiplier: a streak of 2 gives 20 * 6 =
        // 120, a streak of 9 is cut to 5 and gives 20 * 13.5 = 270, and the filled last stage with
        // a streak of 1 gives 60 * 3.5 = 210.
        double soft;
    } cases[] = {
        {"no entries", {}, 3, 0, {}, 0, 20},
        {"a streak of 2", {}, 3, 0, {}, 2, 20 * (1 + 2.5 * 2)},
        {"a streak above the cap", {}, 3, 0, {}, 9, 20 * (1 + 2.5 * 5)},
        {"the entry before the first one past the league", tiers, 3, 0, {3, 3}, 0, 30},
        {"the first entry already past the league", tiers, 0, 0, {3, 3}, 0, 20},
        {"the last stage filled", tiers, 7, 3, {3, 3}, 1, 60 * (1 + 2.5)},
        {"the last stage not filled", tiers, 7, 2, {3, 3}, 0, 20},
        {"a league without stage sizes", tiers, 7, 3, {}, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one ranking, so each has to set every field it depends on, including the
        // empty lists and zeros.
        auto& ranking = Zeph::PlayerRanking::Get();
        ranking.leagueInfo.perBattleRewards = c.entries;
        ranking.leagueInfo.league = c.league;
        ranking.leagueInfo.wins = c.wins;
        ranking.leagueInfo.winsPerStage = c.winsPerStage;
        ranking.SetWinStreak(c.streak);
        const auto rewards = PvpBattleEnd::GetRewards(PvpSetup());
        ASSERT_EQ(rewards.size(), 1u) << "only the first reward of an entry, and no shard roll without a PvP reward manager";
        EXPECT_NEAR(Quantity(rewards, "Currency", "Soft"), c.soft, 1e-3);
    }
}

TEST_F(PvpBattleRewardsTest, MissingStreakTuningGivesNoMultiplierAndBonusesCapturedAtSetUpApply) {
    auto& ranking = Zeph::PlayerRanking::Get();
    ranking.SetWinStreak(3);
    // The first table lacks the cap and the second the increment. Either gap has to switch the
    // multiplier off altogether; with both present, a streak of 3 would give 8.5.
    for (const auto& tuning : {std::map<std::string, std::string>{{"pvpGoldDefault", "20"}, {"pvpGoldIncrement", "2.5"}},
                               std::map<std::string, std::string>{{"pvpGoldDefault", "20"}, {"winStreakCap", "5"}}}) {
        Tuning(tuning);
        EXPECT_FLOAT_EQ(PvpBattleEnd::StreakMultiplier(3), 1.0f);
        EXPECT_DOUBLE_EQ(Quantity(PvpBattleEnd::GetRewards(PvpSetup()), "Currency", "Soft"), 20);
    }
    Tuning({{"pvpGoldDefault", "20"}, {"pvpGoldIncrement", "2.5"}, {"winStreakCap", "5"}, {"defeatVersusGold", "10"}});
    // The doubling sits in the battle's own modifiers, so it shows that the rewards read what was
    // captured with the set-up.
    auto doubled = PvpSetup();
    doubled.modifiers.AddModifier(Pemble::Core::VuTargetedModifier(HashedString("CombatRewardCurrency_Soft"), HashedString("global"),
                                                                   Pemble::Core::VuModifier::FromPercentCompounding(2)));
    // 20 * 8.5 = 170 for the streak, doubled to 340.
    EXPECT_DOUBLE_EQ(Quantity(PvpBattleEnd::GetRewards(doubled), "Currency", "Soft"), 2 * 20 * (1 + 2.5 * 3));
    // Three cards at 10 gold make 30, doubled to 60. The streak of 3 is still set on the ranking
    // but does not raise the consolation gold.
    EXPECT_DOUBLE_EQ(Quantity(PvpBattleEnd::GetPityRewards(doubled, 3), "Currency", "Soft"), 2 * 3 * 10);
    EXPECT_TRUE(PvpBattleEnd::GetPityRewards(doubled, 0).empty()) << "an opponent who lost no card pays nothing";
}

// Whole PvP battles against the backend, ended through the battle end with the shipped drop
// pools and both shard rolls certain to hit.
class PvpBattleEndTest : public PvpBackendTest {
protected:
    void SetUp() override {
        // Both maps have to be filled before the base SetUp runs, because it sends the title data
        // to the backend. With one win per league, the first recorded win already brings a
        // rank-up.
        titleData = {{"pvpWinsPerLeague", "1"}};
        tuningOverrides = {{"maxWeightPvpLeaderShard", "0.05"}};   // every draw is at most the chances of 0.1
        PvpBackendTest::SetUp();
        granting = Zeph::RewardManager::GetOrConstruct();
        pools = Pemble::Unity::Gachapon::VuGachaponSystem::Create();
        std::vector<Pemble::Unity::Gachapon::VuGachaponPool> shippedPools;
        std::vector<Pemble::Unity::Gachapon::VuGachaponCollection> shippedCollections;
        std::ifstream poolFile(Fixtures::ResourcesFolder() + "/StaticData/GachaponPools.json");
        for (const auto& pool : nlohmann::json::parse(poolFile)) shippedPools.push_back(Pemble::Unity::Gachapon::VuGachaponPool::FromJson(pool));
        std::ifstream collectionFile(Fixtures::ResourcesFolder() + "/StaticData/GachaponCollections.json");
        for (const auto& collection : nlohmann::json::parse(collectionFile))
            shippedCollections.push_back(Pemble::Unity::Gachapon::VuGachaponCollection::FromJson(collection));
        pools->SetData(shippedPools, shippedCollections);
        // Loading from an empty context starts the pools as for a save that holds no pool state.
        Hexling::Core::Serialization::VuLoadingContext empty;
        pools->Load(empty);
        drops = Zeph::PvpRewardManager::Create();
        drops->currentParagonShardBoxID = "pvp_leader_shards";
        // Watching starts here, so the counts hold only battles finished in the test body.
        finished.Watch({"combatFinished"});
    }
    // Takes down the shard rolls, the pools and the granting in the reverse of their creation, all
    // before the base class removes the profile, the client and the backend under them.
    void TearDown() override {
        Zeph::PvpRewardManager::Dump();
        drops.reset();
        Pemble::Unity::Gachapon::VuGachaponSystem::Dump();
        pools.reset();
        granting.reset();
        Zeph::RewardManager::Dump();
        PvpBackendTest::TearDown();
    }

    std::shared_ptr<Zeph::RewardManager> granting;
    std::shared_ptr<Pemble::Unity::Gachapon::VuGachaponSystem> pools;
    std::shared_ptr<Zeph::PvpRewardManager> drops;
    TestSupport::EventRecorder finished;
};

TEST_F(PvpBattleEndTest, AHeadlessWinGrantsItsGoldAndShardsAndReportsTheResultOnce) {
    auto& ranking = ReadyRanking();
    const auto opponents = QueryOpponents();
    ASSERT_FALSE(opponents.empty());
    const auto& opponent = opponents.front();
    // Whether the player beats the bot depends on the match seed, so the test plays on until a win
    // comes up. Lost battles are checked on the way as well: they grant nothing, but still report
    // one result.
    for (int attempt = 0; attempt < 12; ++attempt) {
        SCOPED_TRACE(attempt);
        AdvanceWallClock(1800);   // one PvP energy point back
        const int enters = CountPvp("enterPvpMatch"), plays = CountPvp("playingPvpMatch");
        ranking.DoEnterPVP(opponent.playFabID, false);
        ASSERT_TRUE(WaitFor([&] { return CountPvp("enterPvpMatch") > enters; }));
        ASSERT_TRUE(ParamOf<bool>(LastPvp("enterPvpMatch")->Get(0)));
        ranking.PlayingPVP(ranking.GetLastOpponent(), false);
        ASSERT_TRUE(WaitFor([&] { return CountPvp("playingPvpMatch") > plays; }));
        const auto battle = Zeph::BuildPvpBattle(profile->CreatePVPProfile(nullptr), opponent);
        ASSERT_TRUE(battle.has_value());
        Zeph::CampaignCombatInfo setup;
        // Copies just the CombatInfo part of the built battle into the larger campaign set-up. The
        // opponent is then set separately, and the modifiers are constructed last, once both are
        // in place.
        static_cast<Zeph::CombatInfo&>(setup) = *battle;
        setup.opponent = opponent;
        setup.ConstructModifiers();
        // Fought with the seed of the entered match, so that the outcome reported below is one the
        // backend's replay can reproduce.
        const auto won = Zeph::FightHeadlessPvp(profile->CreatePVPProfile(nullptr), opponent, ranking.battleSeed);
        ASSERT_TRUE(won.has_value());

        // The balances are read before the battle ends, because FinishGame grants its rewards
        // straight away. They are read anew on each attempt, so earlier losses don't shift the
        // comparison.
        const double soft = profile->SoftCurrency();
        const double fragments = profile->GetAmountFragmentsForGachapon("box_basic") + profile->GetAmountFragmentsForGachapon("box_premium");
        const int shards = profile->GetParagonShards("par_whiskerton") + profile->GetParagonShards("par_marmalade");
        // Read before the end of the battle too, since the result can change the streak and the
        // payment is based on the streak the player entered with.
        const float multiplier = PvpBattleEnd::StreakMultiplier(ranking.GetWinStreak());
        const int rankingBefore = ranking.ranking, finishedBefore = finished.Count("combatFinished");
        Zeph::FinishedBattle battleEnd;
        battleEnd.phase = *won ? Zeph::CombatPhase::HomeTeamWon : Zeph::CombatPhase::AwayTeamWon;
        const auto outcome = PvpBattleEnd::FinishGame(setup, battleEnd);
        EXPECT_EQ(finished.Count("combatFinished"), finishedBefore + 1);
        // Has to come before the wait: no frames have been pumped since FinishGame, so the result
        // is still pending and can be counted. Once it is answered the list is empty.
        ASSERT_EQ(ranking.pendingResults().size(), 1u) << "one result goes out";
        ASSERT_TRUE(WaitFor([&] { return ranking.pendingResults().empty(); }));
        if (!*won) {
            EXPECT_TRUE(outcome.granted.empty());
            continue;
        }
        EXPECT_EQ(ranking.ranking, rankingBefore + 20) << "the backend recorded one win";
        ASSERT_EQ(outcome.granted.size(), 3u) << "the gold, the box shard and the leader shard";
        EXPECT_NEAR(outcome.granted[0].Quantity(), 20 * multiplier, 1e-3);
        EXPECT_EQ(outcome.granted[1].Category, "GachaponFragment");
        EXPECT_EQ(outcome.granted[2].Category, "ParagonShard");
        // The rank-up this first win brings pays its own rewards when the answer arrives.
        const auto rankUp = CountPvp("PVPRankChange") ? ParamOf<std::vector<VuReward>>(LastPvp("PVPRankChange")->Get("rankUpReward"))
                                                      : std::vector<VuReward>{};
        // Three parts make up the balance: what was there before, the battle's gold, and the
        // rank-up's soft currency, which arrives with the backend's answer. Leaving out the last
        // would make a correct payment look too high.
        EXPECT_DOUBLE_EQ(profile->SoftCurrency(), soft + outcome.granted[0].Quantity() + Quantity(rankUp, "Currency", "Soft"));
        // The shard may fall to either box, so the two amounts are compared as a sum; the leader
        // shards below are treated the same way.
        EXPECT_DOUBLE_EQ(profile->GetAmountFragmentsForGachapon("box_basic") + profile->GetAmountFragmentsForGachapon("box_premium"),
                         fragments + outcome.granted[1].Quantity());
        EXPECT_EQ(profile->GetParagonShards("par_whiskerton") + profile->GetParagonShards("par_marmalade"),
                  shards + static_cast<int>(outcome.granted[2].Quantity()));
        return;
    }
    FAIL() << "no battle against the seeded bot was won";
}


// A skip cut short by its time limit ends the battle as no contest: the player's forfeit. The
// game counts it as a loss and reports it as a forfeit; the backend records the loss even for
// a battle its replay finds won, so no time-out can turn a battle into no result at all.
TEST_F(PvpBattleEndTest, ATimedOutSkipIsRecordedAsAForfeitByTheGameAndTheBackend) {
    auto& ranking = ReadyRanking();
    const auto opponents = QueryOpponents();
    ASSERT_FALSE(opponents.empty());
    const auto& opponent = opponents.front();
    const auto stats = Pemble::Core::VuStatManager::GetOrConstruct();
    Hexling::Core::Serialization::VuLoadingContext loaded;   // statistics count from the first load of the save on
    stats->Load(loaded);
    for (int attempt = 0; attempt < 12; ++attempt) {
        SCOPED_TRACE(attempt);
        AdvanceWallClock(1800);   // one PvP energy point back
        const int enters = CountPvp("enterPvpMatch"), plays = CountPvp("playingPvpMatch");
        ranking.DoEnterPVP(opponent.playFabID, false);
        ASSERT_TRUE(WaitFor([&] { return CountPvp("enterPvpMatch") > enters; }));
        ASSERT_TRUE(ParamOf<bool>(LastPvp("enterPvpMatch")->Get(0)));
        ranking.PlayingPVP(ranking.GetLastOpponent(), false);
        ASSERT_TRUE(WaitFor([&] { return CountPvp("playingPvpMatch") > plays; }));
        // The real outcome is needed first: only a battle the replay finds won can show that the
        // forfeit, and not the replay, decides what is recorded.
        const auto won = Zeph::FightHeadlessPvp(profile->CreatePVPProfile(nullptr), opponent, ranking.battleSeed);
        ASSERT_TRUE(won.has_value());
        if (!*won) {   // a battle the replay finds lost shows nothing: report it and try again
            // Reporting the true loss closes this match, so the next attempt starts with no result
            // outstanding.
            ranking.Calc(false, opponent.playFabID, false);
            ASSERT_TRUE(WaitFor([&] { return ranking.pendingResults().empty(); }));
            continue;
        }
        // Both streaks start at 3 so that their fall to 0 is visible; from an untouched 0 the
        // checks below would pass without any reset.
        stats->SetStatValue("WonStreakPVP", 3);
        stats->SetStatValue("WonStreakCombat", 3);
        const double lostBefore = stats->GetStat("game", "LostPVP", 0);
        const int rankingBefore = ranking.ranking, finishedBefore = finished.Count("combatFinished");
        Zeph::CampaignCombatInfo setup;
        setup.combatType = Zeph::CombatType::PVP;
        setup.opponent = opponent;
        Zeph::FinishedBattle cutShort;
        // This phase names no winner, unlike the two phases used for a fought battle, so the loss
        // and the forfeit checked below come from FinishGame itself.
        cutShort.phase = Zeph::CombatPhase::NoContest;
        cutShort.wasSkipped = true;
        const auto outcome = PvpBattleEnd::FinishGame(setup, cutShort);

        EXPECT_FALSE(outcome.won);
        ASSERT_EQ(finished.Count("combatFinished"), finishedBefore + 1);
        EXPECT_EQ(finished.Last("combatFinished")->GetParameter<std::string>("reason", ""), "forfeit");
        EXPECT_DOUBLE_EQ(stats->GetStat("game", "LostPVP", 0), lostBefore + 1);
        EXPECT_DOUBLE_EQ(stats->GetStat("game", "WonStreakPVP", 0), 0);
        EXPECT_DOUBLE_EQ(stats->GetStat("game", "WonStreakCombat", 0), 0);
        ASSERT_EQ(ranking.pendingResults().size(), 1u) << "the result goes out";
        // The pending entry is inspected before the wait, which removes it. Both flags matter: the
        // result goes out as a loss and is marked as given up.
        EXPECT_TRUE(ranking.pendingResults().front().isForfeit);
        EXPECT_FALSE(ranking.pendingResults().front().isWin);
        ASSERT_TRUE(WaitFor([&] { return ranking.pendingResults().empty(); }));
        // A loss costs 15 points and the ranking stops at 0, so 40 becomes 25 and 10 becomes 0. A
        // recorded win would have raised it by 20 instead.
        EXPECT_EQ(ranking.ranking, std::max(0, rankingBefore - 15)) << "the backend recorded a loss, not the replay's win";
        EXPECT_EQ(ranking.GetWinStreak(), 0);
        // The log line ties the loss to the forfeit of this very match, which the ranking alone
        // could not tell from an ordinary defeat.
        EXPECT_TRUE(Logged("forfeit of the match against " + opponent.playFabID + " as a loss"));
        return;
    }
    // Reached only when all twelve battles were lost, so the forfeit was never put to the test;
    // passing silently would hide that.
    FAIL() << "no battle against the seeded bot was won";
}

}  // namespace
}  // namespace PvpTests
