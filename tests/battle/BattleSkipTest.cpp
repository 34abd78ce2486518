// Skipping a battle: the rest of it within the frame of the press, by the standard AI, with
// nothing shown; the main thread's time limit and the watchdog that looks at one step.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "combat/CombatAI.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"
#include "rules/stats/VuStatManager.h"
#include "tests/battle/BattleStage.h"

namespace BattleTests {
namespace {

constexpr const char* kMission = "story_alley_b_m1";

class BattleSkipTest : public BattleStage {
protected:
    void TearDown() override {
        Zeph::MainCombatBehaviour::onSimulationHung = nullptr;
        BattleStage::TearDown();
    }
    double Stat(const std::string& name) {
        const auto stats = Pemble::Core::VuStatManager::instance();
        return stats ? stats->GetStat("game", name, 0.0) : 0.0;
    }
    const Hexling::Core::EventParamsInfo& Finished() { return events.events()[static_cast<std::size_t>(events.IndexOf("combatFinished"))].second; }
};

// Plays like the standard AI but takes its time over its first card: one engine step that lasts.
class SlowAI final : public Zeph::CombatAI {
public:
    Zeph::CombatCardPtr PlayCard(const Zeph::CombatCardList& hand, const Zeph::CombatCardList& field, const Zeph::CombatCardList& theirs) override {
        if (!slept) std::this_thread::sleep_for(std::chrono::milliseconds(150));
        slept = true;
        return standard.PlayCard(hand, field, theirs);
    }
    bool slept = false;
    Zeph::StandardAI standard;
};

TEST_F(BattleSkipTest, AStorysFirstBattleHasNoSkipButton) {
    ASSERT_TRUE(EnterMission(kMission));
    EXPECT_NE(Tap(std::string(kHud) + "/Buttons/SkipButton"), Engine::UI::TapResult::Tapped);
    EXPECT_TRUE(Controller()->isGameRunning);
}

TEST_F(BattleSkipTest, TheSkipButtonEndsTheBattleInTheFrameOfThePress) {
    profile->missionsCompleted.push_back("story_alley_b_m2");   // a story's battles can be skipped once one is won
    ASSERT_TRUE(EnterMission(kMission));
    auto* controller = Controller();
    RunFrames(30);
    ASSERT_EQ(Tap(std::string(kHud) + "/Buttons/SkipButton"), Engine::UI::TapResult::Tapped);
    EXPECT_FALSE(controller->isGameRunning) << "over within the frame";
    EXPECT_TRUE(controller->WasBattleSkipped());
    ASSERT_EQ(events.Count("combatFinished"), 1);
    EXPECT_TRUE(Finished().GetParameter<bool>("wasSkipped", false));
    EXPECT_NE(Finished().GetParameter<std::string>("reason", ""), "forfeit");
    EXPECT_LT(events.IndexOf("resetDraggableCards"), events.IndexOf("combatFinished"));
    ASSERT_NE(controller->combatInstance(), nullptr);
    EXPECT_TRUE(controller->combatInstance()->isAutoCompleting());
    EXPECT_TRUE(controller->combatInstance()->combatObservers().empty()) << "nothing is shown any more";
    EXPECT_EQ(controller->simulationPanicThread, nullptr);

    controller->CompleteGame();
    EXPECT_FALSE(controller->shouldPlayGameTillCompletion) << "a finished battle is not skipped again";
}

// The frame of a skip builds the win/lose screen from memory: its template and the picture
// sheets it draws from are held from the battle's set-up through the asset sweeps of loading.
// So are the team-skill popup's template and its skill row's, for the frame a team skill fires.
TEST_F(BattleSkipTest, TheWinLoseScreensAndTeamSkillPopupsTemplatesStayLoadedWhileTheBattleRuns) {
    ASSERT_TRUE(EnterMission(kMission));
    Engine::Resources::UnloadUnusedAssets();
    const auto prototypes = Engine::Resources::FindObjectsOfTypeAll<Engine::Prototype>();
    for (const char* name : {"ui_win_lose_screen", "ui_team_skill_popup", "ui_team_skill_list_entry"})
        EXPECT_TRUE(std::any_of(prototypes.begin(), prototypes.end(), [&](const auto& p) { return p->name() == name; })) << name;
    // The currency icons of its reward entries: a sheet the battle's own field and HUD do not use.
    const auto atlases = Engine::Resources::FindObjectsOfTypeAll<Engine::SpriteAtlas>();
    EXPECT_TRUE(std::any_of(atlases.begin(), atlases.end(), [](const auto& a) { return a->name().find("Currencies") != std::string::npos; }));
}

TEST_F(BattleSkipTest, ASkipAfterAutoPlayEndsWithTheStandardAIOnTheHomeSide) {
    ASSERT_TRUE(EnterMission(kMission));
    auto* controller = Controller();
    controller->ToggleAutoPlay();
    controller->CompleteGame();
    auto* ai = controller->combatInstance()->homeTeam()->ai.get();
    EXPECT_NE(dynamic_cast<Zeph::StandardAI*>(ai), nullptr);
    Step();
    EXPECT_FALSE(controller->isGameRunning);
}

// A skip its time limit cuts short ends as no contest: a forfeit, a loss for every statistic.
TEST_F(BattleSkipTest, ASkipCutShortByItsLimitIsAForfeitThatEndsTheWinStreaks) {
    Retune({{"combatSimulationInterrupt", "0"}});
    ASSERT_TRUE(EnterMission(kMission));
    auto* controller = Controller();
    if (auto stats = Pemble::Core::VuStatManager::instance()) stats->SetStatValue("WonStreakCombat", 2);
    const double lostStreak = Stat("LostStreakCombat"), lost = Stat("LostPVE");
    controller->CompleteGame();
    Step();
    ASSERT_FALSE(controller->isGameRunning);
    EXPECT_TRUE(logs.HasError("The simulation has exceeded it's maximum runtime. Killing"));
    EXPECT_EQ(Finished().GetParameter<std::string>("reason", ""), "forfeit");
    EXPECT_TRUE(Finished().GetParameter<bool>("wasSkipped", false));
    EXPECT_EQ(controller->combatInstance()->phase(), Zeph::CombatPhase::NoContest);
    EXPECT_DOUBLE_EQ(Stat("LostStreakCombat"), lostStreak + 1);
    EXPECT_DOUBLE_EQ(Stat("WonStreakCombat"), 0);
    EXPECT_DOUBLE_EQ(Stat("LostPVE"), lost + 1);
}

TEST_F(BattleSkipTest, ASkipWithoutAUsableLimitStillEnds) {
    Retune({{"combatSimulationInterrupt", "soon"}});
    ASSERT_TRUE(EnterMission(kMission));
    auto* controller = Controller();
    controller->CompleteGame();
    Step();
    EXPECT_FALSE(controller->isGameRunning);
    EXPECT_TRUE(logs.HasWarning("No usable \"combatSimulationInterrupt\""));
    EXPECT_NE(Finished().GetParameter<std::string>("reason", ""), "forfeit");
}

TEST_F(BattleSkipTest, TheWatchdogRunsOnlyWhenAllowedAndLooksAtOneStep) {
    struct Case {
        const char* allow;
        bool slow;
        bool thread;
        bool hung;
    };
    for (const Case c : {Case{"false", false, false, false}, Case{"true", false, true, false}, Case{"true", true, true, true}}) {
        Retune({{"allowCombatSimulationPanic", c.allow}, {"combatSimulationPanicTime", "0.05"}, {"combatSimulationInterrupt", "30"}});
        std::atomic<int> hung{0};
        Zeph::MainCombatBehaviour::onSimulationHung = [&hung](float) { ++hung; };
        ASSERT_TRUE(EnterMission(kMission)) << c.allow;
        auto* controller = Controller();
        if (c.slow) controller->combatInstance()->SetAI(Zeph::PlayerTeam::AwayTeam, std::make_shared<SlowAI>());
        controller->CompleteGame();
        EXPECT_EQ(controller->simulationPanicThread != nullptr, c.thread) << c.allow;
        Step();
        EXPECT_FALSE(controller->isGameRunning);
        EXPECT_EQ(controller->simulationPanicThread, nullptr) << "stopped at the end";
        EXPECT_FALSE(Zeph::MainCombatBehaviour::isSimulationRunning.load());
        EXPECT_EQ(hung.load() > 0, c.hung) << "a step of 150 ms outlives a limit of 50 ms; many quick steps do not";
        // Back to the main scene for the next case.
        ASSERT_TRUE(RunUntil([&] { return ui().Find(kWinLose) != nullptr; }, 600));
        const int loads = events.Count("mainSceneLoaded");
        ASSERT_TRUE(LeaveTheBattle([&] { return events.Count("mainSceneLoaded") == loads + 1 && Controller() == nullptr; }));
    }
}

}  // namespace
}  // namespace BattleTests
