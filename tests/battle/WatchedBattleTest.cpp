// What is watched is what is computed: seeded campaign battles played in the battle scene with
// its presentation attached, to their end, end as the same battles computed headless from the
// same set-up and seed (the replay tool's summary of each, and its hash over all of them). A
// watched phase stops once the strike that fells a paragon has been shown, where the headless
// one lets the phase's remaining attacks run on against the fallen paragon: the watched battle
// may count a few attacks fewer, only at its very end, and nothing else may differ.
#include "combat/CombatAI.h"
#include "core/math/Randomizers.h"
#include "tests/battle/BattleStage.h"

namespace BattleTests {
namespace {

class WatchedBattleTest : public BattleStage {};

constexpr std::uint64_t kMostLanes = 8;   // more lanes than any field of these missions holds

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
            auto computed = Summarize(headless, seed);
            EXPECT_LE(seen.events, computed.events) << mission << " seed " << seed;
            EXPECT_EQ(computed.events - seen.events, computed.attacks - seen.attacks) << "only attacks are left out";
            EXPECT_LE(computed.attacks - seen.attacks, 2u * kMostLanes) << "only the last phase's attacks are left out";
            computed.events = seen.events;
            computed.attacks = seen.attacks;
            EXPECT_EQ(seen.Line(), computed.Line()) << mission << " seed " << seed;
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
