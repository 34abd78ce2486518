// A fresh start of the composed game, offline on the shipped data, driven to the main menu and
// through the first tutorial steps with the UI driver; the launch's order of events, its
// bounded hold and its fallbacks.
#include <gtest/gtest.h>

#include "app/Composition.h"
#include "app/LaunchScene.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/scene/Scene.h"
#include "frontend/launch/Bootstrap.h"
#include "frontend/sequences/VuSequenceManager.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "ui/manager/VuUIManager.h"

namespace FrontendTests {
namespace {

constexpr const char* kMenu = "UIRoot/Fullscreen/Screens/ui_main_menu_screen";
constexpr const char* kTutorial = "TutorialRoot/Tutorial/ui_tutorial_dialogue_popup";

class LaunchTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Zeph::ComposeServices({});
        Zeph::RegisterLaunchScene();
        events.Watch({"loader|LOADING_COMPLETE", "LoadersComplete", "mainSceneLoaded", "bootstrapCompleted", "simpleSequenceClipCompleted"});
    }
    void TearDown() override {
        Zeph::ReleaseServices();
        Hexling::Core::VuEvents::Shutdown();
        Hexling::Core::VuSingletonUtility::Purge();
        Hexling::Unity::HexlingLoader::hooks() = {};   // the composed start-up must not reach later tests
        EngineTest::TearDown();
    }
    void Launch() { Engine::SceneManager::LoadScene(Zeph::kLaunchSceneName); }
    bool MenuShown() { return ui().Find(kMenu) != nullptr; }

    EventRecorder events;
    LogRecorder logs;
};

TEST_F(LaunchTest, AFreshStartReachesTheMainMenuAndItsFirstTutorialSteps) {
    Launch();
    ASSERT_TRUE(RunUntil([&] { return events.Count("bootstrapCompleted") == 1; }, 600)) << "the launch is bounded";
    EXPECT_TRUE(MenuShown());
    // The launch in its order, each step once.
    for (const char* name : {"loader|LOADING_COMPLETE", "LoadersComplete", "mainSceneLoaded", "bootstrapCompleted"}) EXPECT_EQ(events.Count(name), 1) << name;
    EXPECT_LT(events.IndexOf("loader|LOADING_COMPLETE"), events.IndexOf("LoadersComplete"));
    EXPECT_LT(events.IndexOf("LoadersComplete"), events.IndexOf("mainSceneLoaded"));
    EXPECT_LT(events.IndexOf("mainSceneLoaded"), events.IndexOf("bootstrapCompleted"));
    const float seconds = events.params[static_cast<std::size_t>(events.IndexOf("bootstrapCompleted"))].GetParameter<float>("secondsSinceStart", -1.0f);
    EXPECT_GE(seconds, 2.0f) << "the splash shows for at least two seconds";
    EXPECT_TRUE(logs.HasInfo("bootstrapCompleted after"));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "main");
    EXPECT_EQ(ui().Find("BootstrapCanvas"), nullptr) << "the launch scene is gone";
    // The top bar and the main menu's buttons.
    EXPECT_NE(ui().Find("UIRoot/Fullscreen/Screens/ui_main_base_screen/TopBar/EnergyWallet"), nullptr);
    EXPECT_EQ(ReadText(std::string(kMenu) + "/PlayButton/Label"), "Play");
    EXPECT_TRUE(logs.errors.empty()) << logs.errors.front();

    // The welcome step of the tutorial, then the step that points at the play button.
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kTutorial) != nullptr; }, 120));
    EXPECT_EQ(ReadText(std::string(kTutorial) + "/Window/Title"), "Meow there!");
    EXPECT_EQ(Tap(std::string(kTutorial) + "/TouchTarget"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return events.Count("simpleSequenceClipCompleted") == 1; }, 60));
    ASSERT_TRUE(RunUntil([&] { return ReadText(std::string(kTutorial) + "/Window/Title") == "Ready?"; }, 120));
    EXPECT_NE(ui().Find("ShowcaseCanvas/Uninteractable/PlayButton"), nullptr) << "the play button is lifted above the dimmer";
    EXPECT_EQ(Tap(std::string(kTutorial) + "/TouchTarget"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return events.Count("simpleSequenceClipCompleted") == 2; }, 60));
    EXPECT_NE(ui().Find(std::string(kMenu) + "/PlayButton"), nullptr) << "the button is back in the menu";
    auto* sequences = Pemble::Unity::Experimental::VuSequenceManager::Get();
    ASSERT_NE(sequences, nullptr);
    EXPECT_TRUE(sequences->GetControllerPersistentFlagValue(Hexling::Core::HashedString("seq_intro"), Hexling::Core::HashedString("isCompleted")));
}

TEST_F(LaunchTest, AHeldTransitionLastsABoundedTimeWithAWarning) {
    Launch();
    auto* bootstrap = Engine::Runtime::Get().FindObjectsOfType<Zeph::Bootstrap>().front();
    bootstrap->maximumTransitionHold = 3.0f;
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("bootstrapSetCanTransition", "canTransition", false);
    ASSERT_TRUE(RunUntil([&] { return events.Count("loader|LOADING_COMPLETE") == 1; }, 600));
    RunFrames(60);
    EXPECT_EQ(events.Count("LoadersComplete"), 0) << "held";
    ASSERT_TRUE(RunUntil([&] { return events.Count("bootstrapCompleted") == 1; }, 1200));
    EXPECT_TRUE(logs.HasWarning("The transition was held for 3 s"));
    EXPECT_TRUE(MenuShown());
}

TEST_F(LaunchTest, AMainSceneThatCannotLoadFallsBackToTheMainScene) {
    Launch();
    auto* bootstrap = Engine::Runtime::Get().FindObjectsOfType<Zeph::Bootstrap>().front();
    bootstrap->mainSceneToLoad = "NoSuchScene";
    ASSERT_TRUE(RunUntil([&] { return events.Count("bootstrapCompleted") == 1; }, 600));
    EXPECT_TRUE(logs.HasError("The scene \"NoSuchScene\" could not be loaded; loading \"main\" instead"));
    EXPECT_TRUE(MenuShown());
}

TEST_F(LaunchTest, ALaunchMissionWithoutACampaignGoesToTheMainMenu) {
    Launch();
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("bootstrapToMission", "mission", std::string("m_unknown"), "story", std::string("s"));
    ASSERT_TRUE(RunUntil([&] { return events.Count("bootstrapCompleted") == 1; }, 600));
    EXPECT_TRUE(MenuShown());
}

}  // namespace
}  // namespace FrontendTests
