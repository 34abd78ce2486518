// What is watched is what is computed: seeded campaign battles played in the battle scene with
// its presentation attached, to their end, end as the same battles computed headless from the
// same set-up and seed (the replay tool's summary of each, and its hash over all of them), and
// the end of battle settles both on the same numbers. The scene stops showing at the strike
// that fells a paragon; the rest of that phase still runs, so every attack is counted.
#include "campaign/BattleEnd.h"
#include "combat/CombatAI.h"
#include "core/math/Randomizers.h"
#include "tests/battle/BattleStage.h"

namespace BattleTests {
namespace {

class WatchedBattleTest : public BattleStage {};

// A set-up of its own for the headless run: the same cards and paragons, none of the objects
// the watched battle changes.
Zeph::CombatInfo Copy(const Zeph::CombatInfo& info) {
    Zeph::CombatInfo copy = info;
    copy.playerDeck = std::make_shared<Zeph::DeckInstance>(*info.playerDeck);
    copy.opponentDeck = std::make_shared<Zeph::DeckInstance>(*info.opponentDeck);
    for (auto* paragon : {&copy.playerParagonInstance, &copy.opponentParagonInstance}) {
        const auto& original = **paragon;
        *paragon = std::make_shared<Zeph::ParagonInstance>(original.playerTeam, original.paragonData, original.upgradeLevel + 1, original.skinID);
    }
    return copy;
}

CombatReplay::BattleSummary Summarize(const Zeph::CombatInstance& battle, std::uint64_t seed) {
    CombatReplay::BattleSummary summary;
    summary.seed = seed;
    summary.outcome = static_cast<int>(battle.phase());
    summary.round = battle.round();
    summary.homeHealth = battle.paragon(Zeph::PlayerTeam::HomeTeam)->health();
    summary.awayHealth = battle.paragon(Zeph::PlayerTeam::AwayTeam)->health();
    summary.events = battle.eventsRun();
    summary.attacks = battle.attacksRun();
    return summary;
}

TEST_F(WatchedBattleTest, AWatchedBattleEndsAsItsHeadlessReplay) {
    const std::vector<std::string> missions = {"story_alley_b_m1", "story_alley_b_m2", "story_alley_b_m3", "story_harbour_b_m1",
                                               "story_harbour_b_m2", "story_harbour_b_m3", "story_alley_s_m1", "story_harbour_s_m1"};
    profile->combatTimeScaleIndex = 2;   // the fastest speed: fewer frames, the same battle
    CombatReplay::ReplayHash watchedHash, headlessHash;
    std::array<char, CombatReplay::BattleSummary::kLineRoom> line;
    int battles = 0;
    for (int round = 0; round < 2; ++round) {
        for (const auto& mission : missions) {
            ASSERT_TRUE(EnterMission(mission)) << mission;
            auto* controller = Controller();
            const Engine::Ref<Zeph::MainCombatBehaviour> watched(controller);
            controller->ToggleAutoPlay();
            const auto setup = Copy(campaign->combatInfo);
            const auto seed = controller->battleSeed;
            ASSERT_GE(controller->combatInstance()->combatObservers().size(), 1u) << "the presentation watches";
            ASSERT_TRUE(RunToOutcome()) << mission;
            const auto seen = Summarize(*controller->combatInstance(), seed);

            Zeph::CombatInstance headless(setup, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(seed));
            headless.SetAI(Zeph::PlayerTeam::HomeTeam, Zeph::CombatAI::Create(Zeph::AIType::Standard));
            headless.SetAI(Zeph::PlayerTeam::AwayTeam, Zeph::CombatAI::Create(setup.opponentAIType));
            headless.isBattleSkipped = true;
            headless.RunToOutcome();
            const auto computed = Summarize(headless, seed);
            EXPECT_EQ(seen.Line(), computed.Line()) << mission << " seed " << seed;
            const auto settledWatched = Zeph::FinishedBattle::Of(*controller->combatInstance(), controller->combatInstance()->phase());
            const auto settledComputed = Zeph::FinishedBattle::Of(headless, headless.phase());
            EXPECT_EQ(settledWatched.opponentCardsLost, settledComputed.opponentCardsLost) << mission << " seed " << seed;
            EXPECT_EQ(settledWatched.teamCardsPlayed, settledComputed.teamCardsPlayed) << mission << " seed " << seed;
            watchedHash.Add(seen.Write(line));
            headlessHash.Add(computed.Write(line));
            ++battles;

            ASSERT_TRUE(RunUntil([&] { return ui().Find(kWinLose) != nullptr; }, 600));
            const int loads = events.Count("mainSceneLoaded");
            ASSERT_TRUE(LeaveTheBattle([&] { return events.Count("mainSceneLoaded") == loads + 1 && watched.Get() == nullptr; }));
        }
    }
    EXPECT_EQ(battles, 16);
    EXPECT_EQ(watchedHash.value(), headlessHash.value());
}

}  // namespace
}  // namespace BattleTests
