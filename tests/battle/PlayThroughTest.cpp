// A player's way through one battle: Play on the main menu, the deck loading screen, the battle
// with each of its controls pressed once, the win/lose screen, the reward reveal and back to
// the menu.
#include "combat/CombatInstance.h"
#include "engine/frame/Time.h"
#include "engine/ui/controls/Button.h"
#include "tests/battle/BattleStage.h"

namespace BattleTests {
namespace {

// Either this entry or the play button counts as being at the menu, both when the game opens and
// when the battle has been left.
constexpr const char* kCampaignBattle = "UIRoot/Fullscreen/Screens/ui_campaign_screen/Stories/StoryEntry/Battle";
constexpr const char* kPlay = "UIRoot/Fullscreen/Screens/ui_main_menu_screen/PlayButton";
constexpr const char* kLoading = "UIRoot/Fullscreen/Overlays/ui_duel_loading_screen";
constexpr const char* kYesNo = "UIRoot/Fullscreen/Popups/ui_simple_yesno_popup";
constexpr const char* kBattleSettings = "UIRoot/Fullscreen/Popups/ui_settings_popup_battle";

class PlayThroughTest : public BattleStage {};

TEST_F(PlayThroughTest, PlayLeadsThroughDeckLoadingAndABattleWithEveryControlBackToTheMenu) {
    // A player past the tutorial who has won each story's first battle.
    profile->completedCampaigns.push_back("story_tutorial_b");
    // The first mission of each story's first campaign goes on the completed list. The chain of
    // checks skips a story that is null, has no campaigns, has no campaign data or has no
    // missions, so front() is never called on an empty list.
    for (const auto* story : campaign->GetAllStoryData())
        if (const auto* first = story && !story->campaignID.empty() ? campaign->GetCampaignData(story->campaignID.front()) : nullptr; first && !first->missionID.empty())
            profile->missionsCompleted.push_back(first->missionID.front());
    campaign->combatInfo = {};   // the battle set up at launch was the tutorial's
    // One press of the speed button is expected to give 1.5 below, which holds only if the index
    // starts from a known place.
    profile->combatTimeScaleIndex = 0;

    // The game opens on the main menu (a campaign screen in its way goes with the back key).
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kPlay) != nullptr || ui().Find(kCampaignBattle) != nullptr; }, 1200));
    if (ui().Find(kPlay) == nullptr) ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kPlay) != nullptr; }, 600));
    RunFor(1.0f);
    // The menu's tutorial steps, tapped through: the last gives the lifted play button back.
    for (int step = 0; step < 6 && ui().Find(kTutorial) != nullptr; ++step) {
        // Each pass taps once and gives the next step a second to appear. The loop stops as soon
        // as the tutorial is gone, and after six taps at the latest, so a stuck step can't hang
        // the test.
        Tap(std::string(kTutorial) + "/TouchTarget");
        RunFor(1.0f);
    }
    // Six taps may not finish the dialogue, so it is also despawned by its ID. The wait below
    // still demands that the tutorial object is gone and the play button is found before Play is
    // pressed.
    Pemble::Unity::UI::VuUIManager::Get()->DespawnAllIDs("ui_tutorial_dialogue_popup");
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kTutorial) == nullptr && ui().Find(kPlay) != nullptr; }, 240));

    // Taken before the battle starts, because the return is recognised by exactly one more load:
    // with 1 counted here, the way back must bring the count to 2.
    const int loads = events.Count("mainSceneLoaded");
    // The lambda after << runs only if the assertion fails. It then lists the children of the
    // three UI layers, which shows what was open when the tap did not reach the button.
    ASSERT_EQ(Tap(kPlay), Engine::UI::TapResult::Tapped) << [&] {
        std::string open;
        for (const char* layer : {"UIRoot/Fullscreen/Screens", "UIRoot/Fullscreen/Popups", "UIRoot/Fullscreen/Overlays"})
            if (auto* o = ui().Find(layer))
                for (int i = 0; i < o->childCount(); ++i) open += o->GetChild(i)->name() + " ";
        return open;
    }();
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kLoading) != nullptr; }, 30)) << "the deck loading screen comes first";
    // While the loading screen is up there is no battle controller yet, so the next wait checks
    // for null before it reads isGameRunning.
    EXPECT_EQ(Controller(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Controller() != nullptr && Controller()->isGameRunning; }, 600));
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kLoading) == nullptr; }, 300)) << "and goes once the battle is up";
    ASSERT_NE(campaign->combatInfo.mission, nullptr);
    EXPECT_EQ(campaign->combatInfo.mission->id, "story_alley_b_m2") << "the campaign's next battle";
    // These raw pointers are good only while the battle stands. Nothing below uses them once
    // LeaveTheBattle has waited for Controller() to become null.
    auto* controller = Controller();
    auto* battle = controller->combatInstance();
    const std::string buttons = std::string(kHud) + "/Buttons/";

    // The give-up and skip buttons answer while the battle waits for the player's card.
    const auto ready = [&](const char* button) {
        // The button is looked up again on each call, and a missing object or component gives
        // false, so the lambda can be polled before the button exists.
        auto* object = ui().Find(buttons + button);
        auto* control = object ? object->GetComponent<Engine::UI::Button>() : nullptr;
        return control && control->IsInteractable();
    };

    ASSERT_EQ(Tap(buttons + "SpeedButton"), Engine::UI::TapResult::Tapped);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.5f);

    ASSERT_EQ(Tap(buttons + "PauseButton"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kBattleSettings) != nullptr; }, 120)) << "the pause menu is the battle settings";
    EXPECT_TRUE(controller->isPaused);
    Pemble::Unity::UI::VuUIManager::Get()->DespawnID("ui_settings_popup_battle");
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kBattleSettings) == nullptr; }, 120));
    // The popup being gone is not yet the end of the pause for this test: half a second passes
    // before the battle is expected to run again.
    RunFor(0.5f);
    EXPECT_FALSE(controller->isPaused) << "closed: the battle goes on";

    ASSERT_TRUE(RunUntil([&] { return ready("ForfeitButton"); }, 600));
    ASSERT_EQ(Tap(buttons + "ForfeitButton"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kYesNo) != nullptr; }, 300));
    RunFor(0.5f);
    // The answer is No because the battle has to survive the prompt: auto play and skip are still
    // to be pressed in it.
    ASSERT_EQ(Tap(std::string(kYesNo) + "/No"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kYesNo) == nullptr; }, 300));
    EXPECT_TRUE(controller->isGameRunning) << "no: the battle goes on";

    RunFor(0.5f);   // the prompt's shade fades out
    ASSERT_EQ(Tap(buttons + "AutoPlayButton"), Engine::UI::TapResult::Tapped);
    // The same button switches both ways. The home team's ai pointer shows the state: set while
    // the side plays itself, null when the player has it back.
    EXPECT_NE(battle->homeTeam()->ai, nullptr) << "the home side plays itself";
    RunFor(2.0f);
    ASSERT_EQ(Tap(buttons + "AutoPlayButton"), Engine::UI::TapResult::Tapped);
    EXPECT_EQ(battle->homeTeam()->ai, nullptr) << "and by hand again";

    ASSERT_TRUE(RunUntil([&] { return ready("SkipButton"); }, 1200));
    ASSERT_EQ(Tap(buttons + "SkipButton"), Engine::UI::TapResult::Tapped);
    EXPECT_FALSE(controller->isGameRunning) << "the skip ends the battle in the frame of the press";
    // Asserted before the lookup below, so that IndexOf has an event to find and the index into
    // the list is valid.
    ASSERT_EQ(events.Count("combatFinished"), 1);
    const auto& finished = events.events()[static_cast<std::size_t>(events.IndexOf("combatFinished"))].second;
    EXPECT_TRUE(finished.GetParameter<bool>("wasSkipped", false));

    ASSERT_TRUE(RunUntil([&] { return ui().Find(kWinLose) != nullptr; }, 600));
    // Read while the win/lose screen is still open, since leaving the battle takes it away. A
    // skipped battle may end either way, so the result is kept and compared with the number of
    // claims instead of being fixed in advance.
    const bool won = ui().Find(std::string(kWinLose) + "/Window/WinBanner") != nullptr;
    int claims = 0;
    ASSERT_TRUE(LeaveTheBattle([&] { return events.Count("mainSceneLoaded") == loads + 1 && Controller() == nullptr; }, 1200, &claims));
    EXPECT_EQ(claims > 0, won) << "a won mission's rewards are revealed on the way back";
    EXPECT_TRUE(RunUntil([&] { return ui().Find(kPlay) != nullptr || ui().Find(kCampaignBattle) != nullptr; }, 600)) << "back at the menu";
}

}  // namespace
}  // namespace BattleTests
