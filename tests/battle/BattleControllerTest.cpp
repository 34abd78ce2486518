// The battle scene controller as a player meets it: the speed, auto-play, pause and forfeit
// controls, the pause events, and a battle that starts once.
#include "engine/frame/Time.h"
#include "tests/battle/BattleStage.h"

namespace BattleTests {
namespace {

// The tests take a popup as open while Find returns an object for its path, and as closed once it
// returns null.
constexpr const char* kBattleSettings = "UIRoot/Fullscreen/Popups/ui_settings_popup_battle";

constexpr const char* kYesNo = "UIRoot/Fullscreen/Popups/ui_simple_yesno_popup";
constexpr const char* kMission = "story_alley_b_m1";

class BattleControllerTest : public BattleStage {};

TEST(BattleSpeedLabel, TheWholeSpeedNamesItsLabel) {
    // The fraction is dropped before the label is chosen, so 1.5 shares the key of 1.0.
    const std::pair<float, const char*> cases[] = {{1.0f, "combat_speed_slow"}, {1.5f, "combat_speed_slow"}, {2.0f, "combat_speed_fast"},
                                                   {3.0f, "combat_speed_fastest"}, {0.5f, ""}, {4.0f, ""}};
    for (const auto& [speed, key] : cases) EXPECT_EQ(Zeph::MainCombatBehaviour::GetSpeedIndicatorLocalizationKey(speed), key) << speed;
}

TEST_F(BattleControllerTest, TheSpeedButtonStepsThroughTheSpeedsAndTheLabelFollows) {
    // The saved index is set before the mission is entered, so that the battle starts from a known
    // step of the cycle.
    profile->combatTimeScaleIndex = 0;
    ASSERT_TRUE(EnterMission(kMission));
    auto* controller = Controller();
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f) << "the first speed plus a multiplier of 0";
    const std::string label = std::string(kHud) + "/Buttons/SpeedButton/SpeedLabel";
    EXPECT_EQ(ReadText(label), "x1");
    // Three taps go once round the speeds, from 1.0 through 1.5 and 2.0 back to 1.0. The label
    // shows the whole part, so 1.5 still reads x1; the text alone can't tell the first two steps
    // apart, which is why the scale is checked as well.
    for (const auto& [scale, text] : {std::pair{1.5f, "x1"}, std::pair{2.0f, "x2"}, std::pair{1.0f, "x1"}}) {
        ASSERT_EQ(Tap(std::string(kHud) + "/Buttons/SpeedButton"), Engine::UI::TapResult::Tapped);
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), scale);
        EXPECT_FLOAT_EQ(controller->gameplaySpeedAfterModifiers(), scale);
        EXPECT_EQ(ReadText(label), text);
    }
}

TEST_F(BattleControllerTest, ATutorialMissionRunsAtTheFirstSpeedWithoutTheBattleButtons) {
    // Index 2 is the 2.0 step of the speed button's cycle. A tutorial must come out at 1.0 in
    // spite of it, so a saved index of 0 would prove nothing here.
    profile->combatTimeScaleIndex = 2;
    ASSERT_TRUE(EnterMission("story_tutorial_b_m1"));
    EXPECT_TRUE(Controller()->isTutorialMission);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Controller()->gameplaySpeedBeforeModifiers(), 1.0f);
    for (const char* button : {"ForfeitButton", "AutoPlayButton", "SpeedButton", "SkipButton"})
        EXPECT_NE(Tap(std::string(kHud) + "/Buttons/" + button), Engine::UI::TapResult::Tapped) << button << " is hidden";
}

TEST_F(BattleControllerTest, AutoPlayTwiceLeavesTheHomeSideByHandWithAWhiteLabel) {
    ASSERT_TRUE(EnterMission(kMission));
    auto* battle = Controller()->combatInstance();
    const std::string button = std::string(kHud) + "/Buttons/AutoPlayButton";
    auto* label = ui().Find(button + "/AutoLabel")->GetComponent<Engine::UI::Text>();
    ASSERT_EQ(Tap(button), Engine::UI::TapResult::Tapped);
    // Auto-play is seen in the battle itself: the home team has an ai while it is on and none once
    // it is off. The label's green and white have to follow that state.
    EXPECT_NE(battle->homeTeam()->ai, nullptr);
    EXPECT_EQ(label->color(), (Engine::Color{0, 1, 0, 1}));
    ASSERT_EQ(Tap(button), Engine::UI::TapResult::Tapped);
    EXPECT_EQ(battle->homeTeam()->ai, nullptr);
    EXPECT_EQ(label->color(), (Engine::Color{1, 1, 1, 1}));
}

TEST_F(BattleControllerTest, APhasedPauseHoldsTheBattleAtItsPhaseUntilResumed) {
    ASSERT_TRUE(EnterMission(kMission));
    auto* battle = Controller()->combatInstance();
    // Auto-play keeps the battle moving without a player, so that it can reach the phase it is to
    // be held at.
    Controller()->ToggleAutoPlay();
    // With a phase parameter the pause waits: the battle runs on until it reaches that phase and
    // stops there. The phase travels as an int.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("pauseCombat", std::string("phase"), static_cast<int>(Zeph::CombatPhase::Combat));
    ASSERT_TRUE(RunUntil([&] { return battle->phase() == Zeph::CombatPhase::Combat; }, 6000));
    // The round is compared along with the phase, because a battle that had gone right round to
    // Combat again would pass a check on the phase alone.
    const int round = battle->round();
    RunFrames(300);
    EXPECT_EQ(battle->phase(), Zeph::CombatPhase::Combat) << "held at the phase";
    EXPECT_EQ(battle->round(), round);
    Hexling::Core::VuEvents::DispatchEvent("resumeCombat");
    ASSERT_TRUE(RunUntil([&] { return battle->phase() != Zeph::CombatPhase::Combat; }, 6000));

    // Without a parameter the pause takes hold in whatever phase the battle is in. The count of
    // stepped frames shows it, since a phase can last many frames even in a running battle.
    Hexling::Core::VuEvents::DispatchEvent("pauseCombat");
    const auto phase = battle->phase();
    const int frames = battle->framesStepped();
    RunFrames(120);
    EXPECT_EQ(battle->phase(), phase);
    EXPECT_EQ(battle->framesStepped(), frames) << "nothing advances";
    Hexling::Core::VuEvents::DispatchEvent("resumeCombat");
    RunFrames(2);
    EXPECT_GT(battle->framesStepped(), frames);
}

TEST_F(BattleControllerTest, AForfeitAsksFirstAndEndsTheBattleOnlyOnYes) {
    ASSERT_TRUE(EnterMission(kMission));
    auto* controller = Controller();
    // No comes first, since the battle has to outlive that answer for the prompt to be asked again
    // and answered with Yes.
    for (const bool yes : {false, true}) {
        Hexling::Core::VuEvents::DispatchEvent("forfeitBattle");
        ASSERT_TRUE(RunUntil([&] { return ui().Find(kYesNo) != nullptr; }, 60));
        EXPECT_EQ(ReadText(std::string(kYesNo) + "/Header/Title"), "Give up?");
        RunFrames(10);
        EXPECT_TRUE(controller->isGameRunning) << "the battle goes on while the prompt is open";
        ASSERT_EQ(Tap(std::string(kYesNo) + (yes ? "/Yes" : "/No")), Engine::UI::TapResult::Tapped);
        // The popup takes some frames to leave, so the result is read after it has gone and two
        // more frames have run.
        ASSERT_TRUE(RunUntil([&] { return ui().Find(kYesNo) == nullptr; }, 120));
        RunFrames(2);
        EXPECT_EQ(controller->isGameRunning, !yes);
    }
    // One event over both answers: the No round has sent none.
    ASSERT_EQ(events.Count("combatFinished"), 1);
    const auto& finished = events.events()[static_cast<std::size_t>(events.IndexOf("combatFinished"))].second;
    EXPECT_EQ(finished.GetParameter<std::string>("reason", ""), "forfeit");
    // The fallback is the opposite of the expected value, so a missing parameter fails the check
    // too.
    EXPECT_FALSE(finished.GetParameter<bool>("wasSkipped", true));
}

// The pause control opens the battle settings popup, which holds the battle until it closes.
TEST_F(BattleControllerTest, ABattleStartsOnceAndItsPauseControlHoldsItWhileTheBattleSettingsAreOpen) {
    ASSERT_TRUE(EnterMission(kMission));
    EXPECT_EQ(events.Count("combatStarted"), 1);
    // A second start is tried both ways, by a direct call and by the signal; the count must stay
    // at 1 after both.
    Controller()->StartCombat();
    Hexling::Core::VuEvents::DispatchEvent("startCombatSignal");
    EXPECT_EQ(events.Count("combatStarted"), 1);
    ASSERT_EQ(Tap(std::string(kHud) + "/Buttons/PauseButton"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kBattleSettings) != nullptr; }, 120));
    EXPECT_TRUE(Controller()->isPaused);
    // Round and phase are taken once the pause is in force, as the battle still ran while the
    // popup was opening.
    const int round = Controller()->combatInstance()->round();
    const auto phase = Controller()->combatInstance()->phase();
    RunFor(3.0f);
    EXPECT_EQ(Controller()->combatInstance()->round(), round) << "held while the popup is open";
    EXPECT_EQ(Controller()->combatInstance()->phase(), phase);
    // The popup is closed by its id and not by a button of its own, so the resume has to come from
    // the closing itself.
    Pemble::Unity::UI::VuUIManager::Get()->DespawnID("ui_settings_popup_battle");
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kBattleSettings) == nullptr; }, 120));
    RunFrames(2);
    EXPECT_FALSE(Controller()->isPaused) << "closed: the battle goes on";
}

}  // namespace
}  // namespace BattleTests
