// A fresh start of the composed game, offline on the shipped data, driven to the main menu and
// through the first tutorial steps with the UI driver; the launch's order of events, its
// bounded hold and its fallbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/Composition.h"
#include "app/LaunchScene.h"
#include "core/base/HexlingConstants.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "ui/debug/VuDebugger.h"
#include "frontend/launch/Bootstrap.h"
#include "frontend/sequences/VuSequenceManager.h"
#include "profile/PlayerInfo.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/LocalBackend.h"
#include "ui/manager/VuUIManager.h"

namespace FrontendTests {
namespace {

// Scene paths as the UI driver resolves them. The tests treat a null result from Find as "not
// shown", so a renamed object in either path looks like a screen that never opened.
constexpr const char* kMenu = "UIRoot/Fullscreen/Screens/ui_main_menu_screen";
constexpr const char* kTutorial = "TutorialRoot/Tutorial/ui_tutorial_dialogue_popup";

// Composes the game but leaves the start to each test through Launch(). That gap lets a test start
// a backend or attach a journal first, and tests that change the Bootstrap object do so right
// after Launch(), before a frame has run.
class LaunchTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Zeph::ComposeServices({});
        Zeph::RegisterLaunchScene();
        // Watched before the launch scene loads, so that no early event is missed. The first four
        // names are the launch's own steps; the last one counts finished tutorial steps.
        events.Watch({"loader|LOADING_COMPLETE", "LoadersComplete", "mainSceneLoaded", "bootstrapCompleted", "simpleSequenceClipCompleted"});
    }
    // The services are released before the backend they may talk to is stopped, and the events and
    // singletons go after both. The base class comes last because SetUp started with it.
    void TearDown() override {
        Pemble::Unity::VuDebugger::Clear();
        Zeph::ReleaseServices();
        backend.Stop();   // with or without a backend: the library's settings as a fresh process has them
        Hexling::Core::VuEvents::Shutdown();
        Hexling::Core::VuSingletonUtility::Purge();
        Hexling::Unity::HexlingLoader::hooks() = {};   // the composed start-up must not reach later tests
        EngineTest::TearDown();
    }
    void Launch() { Engine::SceneManager::LoadScene(Zeph::kLaunchSceneName); }
    bool MenuShown() { return ui().Find(kMenu) != nullptr; }

    // A local backend on a free port with the shipped seed data, as the game embeds it.
    void StartBackend(int loginDelayMilliseconds) {
        TestSupport::LocalBackendOptions options;
        options.databasePath = ":memory:";
        // The seed data lies beside the resource folder, not in it: with resources in
        // "data/Resources" this gives "data/Server".
        options.seedFolder = Engine::Resources::folder().parent_path() / "Server";
        options.timeoutSeconds = 15.0;   // the library's own time-out, as the game runs with it
        // A fatal gtest assertion needs a function that returns void, and when it fails it leaves
        // this helper only, not the test that called it.
        ASSERT_TRUE(backend.Start(env().root(), options));
        // The delay applies to this one call by name. With 0 no fault is set, and 1500 ms stays
        // well inside the 15 s time-out above, so the slow login is late but still succeeds.
        if (loginDelayMilliseconds > 0) backend.server().SetFault("LoginWithCustomID", Zeph::Server::Fault{loginDelayMilliseconds});
    }

    EventRecorder events;
    LogRecorder logs;
    TestSupport::LocalBackend backend;
};

// The launch's events and the log lines of its steps, in the order they happened.
struct LaunchJournal : Hexling::Core::IEventListener {
    // Event names and log phrases share this one list, because the order between an event and a
    // log line could not be recovered from two separate ones.
    std::vector<std::string> lines;
    std::vector<std::string> phrases;
    // One id for each sink, the info sink's at 0 and the warning sink's at 1. The destructor has
    // to hand each id back to the sink that gave it.
    Hexling::Core::VuLogSinkList<Hexling::Core::LogEntry>::Id ids[2]{};
    LaunchJournal(const std::vector<std::string>& events, std::vector<std::string> logPhrases) : phrases(std::move(logPhrases)) {
        // The callback keeps its own copy of the name, since the loop's reference is gone by the
        // time the event fires.
        for (const auto& name : events)
            Hexling::Core::VuEvents::RegisterEventListener(name, *this, [this, name] { lines.push_back(name); });
        // Matches by substring but stores the phrase rather than the message, so variable text
        // such as ids or times does not disturb the exact comparison in the test. A message
        // without text counts as empty and matches no phrase used here.
        const auto keep = [this](const Hexling::Core::LogEntry& e) {
            const std::string message = e.message.value_or("");
            for (const auto& phrase : phrases)
                if (message.find(phrase) != std::string::npos) lines.push_back(phrase);
        };
        ids[0] = Hexling::Core::VuLogger::onLog().Add(keep);
        ids[1] = Hexling::Core::VuLogger::onLogWarning().Add(keep);
    }
    // The log callbacks hold a pointer to this journal, so they must be removed before it is gone;
    // a later log line would otherwise write into a destroyed list.
    ~LaunchJournal() {
        Hexling::Core::VuLogger::onLog().Remove(ids[0]);
        Hexling::Core::VuLogger::onLogWarning().Remove(ids[1]);
    }
};

TEST_F(LaunchTest, AFreshStartReachesTheMainMenuAndItsFirstTutorialSteps) {
    Launch();
    // Fatal on purpose: the checks below index into the events and read the menu, which makes
    // sense only after the launch has completed.
    ASSERT_TRUE(RunUntil([&] { return events.Count("bootstrapCompleted") == 1; }, 600)) << "the launch is bounded";
    EXPECT_TRUE(MenuShown());
    // The launch in its order, each step once.
    for (const char* name : {"loader|LOADING_COMPLETE", "LoadersComplete", "mainSceneLoaded", "bootstrapCompleted"}) EXPECT_EQ(events.Count(name), 1) << name;
    // Each event was just found to have occurred once, so its index is unambiguous and comparing
    // neighbours proves the whole order.
    EXPECT_LT(events.IndexOf("loader|LOADING_COMPLETE"), events.IndexOf("LoadersComplete"));
    EXPECT_LT(events.IndexOf("LoadersComplete"), events.IndexOf("mainSceneLoaded"));
    EXPECT_LT(events.IndexOf("mainSceneLoaded"), events.IndexOf("bootstrapCompleted"));
    // The event's index also selects its parameters. The default of -1 makes a missing parameter
    // fail the two-second check instead of passing unnoticed.
    const float seconds = events.AllParams()[static_cast<std::size_t>(events.IndexOf("bootstrapCompleted"))].GetParameter<float>("secondsSinceStart", -1.0f);
    EXPECT_GE(seconds, 2.0f) << "the splash shows for at least two seconds";
    EXPECT_TRUE(logs.HasInfo("bootstrapCompleted after"));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "main");
    EXPECT_EQ(ui().Find("BootstrapCanvas"), nullptr) << "the launch scene is gone";
    // The top bar and the main menu's buttons.
    EXPECT_NE(ui().Find("UIRoot/Fullscreen/Screens/ui_main_base_screen/TopBar/EnergyWallet"), nullptr);
    EXPECT_EQ(ReadText(std::string(kMenu) + "/PlayButton/Label"), "Play");
    // Measured while the button still sits in the menu. The tutorial moves it to another canvas
    // later, and this is the place it is compared with.
    const auto playRect = dynamic_cast<Engine::RectTransform*>(ui().Find(std::string(kMenu) + "/PlayButton")->transform())->worldRect();
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(logs.errors().empty()) << logs.errors().front();

    // The welcome step of the tutorial, then the step that points at the play button.
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kTutorial) != nullptr; }, 120));
    EXPECT_EQ(ReadText(std::string(kTutorial) + "/Window/Title"), "Meow there!");
    EXPECT_EQ(Tap(std::string(kTutorial) + "/TouchTarget"), Engine::UI::TapResult::Tapped);
    // The first finished clip is the welcome step. Both steps show their popup under the same
    // path, so the wait that follows tells them apart by title.
    ASSERT_TRUE(RunUntil([&] { return events.Count("simpleSequenceClipCompleted") == 1; }, 60));
    ASSERT_TRUE(RunUntil([&] { return ReadText(std::string(kTutorial) + "/Window/Title") == "Ready?"; }, 120));
    auto* lifted = ui().Find("ShowcaseCanvas/Uninteractable/PlayButton");
    ASSERT_NE(lifted, nullptr) << "the play button is lifted above the dimmer";
    const auto liftedRect = dynamic_cast<Engine::RectTransform*>(lifted->transform())->worldRect();
    // Half a unit of tolerance allows for rounding when the button is placed under another canvas.
    EXPECT_NEAR(liftedRect.x, playRect.x, 0.5f) << "lifted, it stays in its place";
    EXPECT_NEAR(liftedRect.y, playRect.y, 0.5f);
    EXPECT_EQ(Tap(std::string(kTutorial) + "/TouchTarget"), Engine::UI::TapResult::Tapped);
    // The count runs on from the first step, so 2 means that the second step has finished as well.
    ASSERT_TRUE(RunUntil([&] { return events.Count("simpleSequenceClipCompleted") == 2; }, 60));
    EXPECT_NE(ui().Find(std::string(kMenu) + "/PlayButton"), nullptr) << "the button is back in the menu";
    auto* sequences = Pemble::Unity::Experimental::VuSequenceManager::Get();
    ASSERT_NE(sequences, nullptr);
    EXPECT_TRUE(sequences->GetControllerPersistentFlagValue(Hexling::Core::HashedString("seq_intro"), Hexling::Core::HashedString("isCompleted")));
    // The intro's last step opens the invite button through the event gate.
    const auto profile = Zeph::PlayerInfo::Get();
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->IsContentUnlocked("ReferralButton", false));
    // ...and what a player expects once it is over: card details, the editors, the battle's controls.
    for (const char* content : {"CardDetails", "CardUpgrading", "DeckEditor", "ParagonEditor", "ForfeitButton", "MainMenuPVP"})
        EXPECT_TRUE(profile->IsContentUnlocked(content, false)) << content;
    EXPECT_FALSE(logs.HasWarning("not on the allow-list"));
}

// The backend as the launch meets it: none, one that answers at once, one whose login is slow.
struct BackendCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores, as gtest demands.
    const char* name;
    bool backend;
    // Read only when a backend is started; the "absent" case leaves it at 0.
    int loginDelayMilliseconds;
};

class LaunchWithBackendTest : public LaunchTest, public ::testing::WithParamInterface<BackendCase> {};

TEST_P(LaunchWithBackendTest, TheLaunchKeepsItsOrder) {
    const std::string offline = "No backend is configured. Continuing offline";
    const std::string loggedIn = "Successfully logged into source";
    const auto& c = GetParam();
    // The backend has to be up before Launch(), since the launch itself looks for it and logs in.
    if (c.backend) StartBackend(c.loginDelayMilliseconds);
    const std::vector<std::string> steps = {"loader|LOADING_COMPLETE", "LoadersComplete", "mainSceneLoaded", "bootstrapCompleted"};
    // Attached just before the launch. As a local it is destroyed at the end of the test body, so
    // its log callbacks are gone before TearDown dismantles the event system.
    LaunchJournal journal(steps, {offline, loggedIn});
    Launch();
    // A slow answer arrives in real time, off the simulated clock.
    ASSERT_TRUE(WaitFor([&] { return events.Count("bootstrapCompleted") == 1; }, 30.0)) << "the launch is bounded";
    // The log phrase comes first, then the four events. For "slow" that is the login line,
    // loader|LOADING_COMPLETE, LoadersComplete, mainSceneLoaded and bootstrapCompleted, so even a
    // login 1.5 s late must precede the loader's end.
    std::vector<std::string> expected{c.backend ? loggedIn : offline};
    expected.insert(expected.end(), steps.begin(), steps.end());
    // Comparing the full lists also catches a repeated step, or both phrases turning up in one
    // launch.
    EXPECT_EQ(journal.lines, expected);
    EXPECT_TRUE(MenuShown());
    EXPECT_TRUE(logs.errors().empty()) << logs.errors().front();
    if (c.backend) {
        // Exactly one call, in the slow case too: waiting for the answer must not send a second
        // login.
        EXPECT_EQ(backend.server().callCount("LoginWithCustomID"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LaunchWithBackendTest,
                         ::testing::Values(BackendCase{"absent", false, 0}, BackendCase{"present", true, 0}, BackendCase{"slow", true, 1500}),
                         [](const ::testing::TestParamInfo<BackendCase>& info) { return std::string(info.param.name); });

TEST_F(LaunchTest, TheDebugPanelsLanguageChoiceSwitchesTheTutorialsTexts) {
    Launch();
    ASSERT_TRUE(RunUntil([&] { return events.Count("bootstrapCompleted") == 1; }, 600));
    ASSERT_FALSE(Hexling::Core::HexlingConstants::isProductionBuild.load()) << "the shipped settings are a development build";
    using Pemble::Unity::VuDebugger;
    // Pressed before the popup is up, so this first part covers text that is in German from the
    // moment it is shown.
    EXPECT_EQ(VuDebugger::Press("Change Language", "de"), VuDebugger::Pressed::done);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kTutorial) != nullptr; }, 120));
    EXPECT_EQ(ReadText(std::string(kTutorial) + "/Window/Title"), "Miau!");

    // A switch while the popup shows: its title and text follow, like its prompt.
    const std::string prompt = std::string(kTutorial) + "/Window/TapPrompt";
    EXPECT_EQ(VuDebugger::Press("Change Language", "en"), VuDebugger::Pressed::done);
    // The prompt serves as the signal that the switch has reached the open popup; the title and
    // the description are read only after it.
    ASSERT_TRUE(RunUntil([&] { return ReadText(prompt) == "Tap to continue"; }, 60));
    EXPECT_EQ(ReadText(std::string(kTutorial) + "/Window/Title"), "Meow there!");
    // A search from the end limited to position 0 is a "starts with" test, so the rest of the
    // description may change freely.
    EXPECT_EQ(ReadText(std::string(kTutorial) + "/Window/Description").rfind("Welcome to Zephyra!", 0), 0u);
    EXPECT_EQ(VuDebugger::Press("Change Language", "de"), VuDebugger::Pressed::done);
    ASSERT_TRUE(RunUntil([&] { return ReadText(prompt) == "Tippen zum Fortfahren"; }, 60));
    EXPECT_EQ(ReadText(std::string(kTutorial) + "/Window/Title"), "Miau!");
    VuDebugger::Clear();
}

TEST_F(LaunchTest, TheMenuBarsKeepClearOfTheScreensNotchAndHomeIndicator) {
    Launch();
    ASSERT_TRUE(RunUntil([&] { return events.Count("bootstrapCompleted") == 1; }, 600));
    const std::string base = "UIRoot/Fullscreen/Screens/ui_main_base_screen";
    // A missing object, or one without a RectTransform, gives an empty rectangle. The height
    // checks below turn that into a failure rather than a comparison with zeros.
    const auto rectOf = [&](const std::string& path) {
        auto* object = ui().Find(path);
        auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
        return rect ? rect->worldRect() : Engine::Rect{};
    };
    const float screenHeight = static_cast<float>(Engine::Screen::height());
    // The default phone first (as the menu is spawned), then insets changed while it shows.
    struct Case { float top, bottom; };
    const Case cases[] = {{Engine::Screen::kDefaultInsetTop, Engine::Screen::kDefaultInsetBottom}, {240, 110}, {0, 0}};
    for (const auto& c : cases) {
        // The default case sets nothing, so it checks the layout as spawned. The other two change
        // the insets of a menu already showing and give it a few frames to follow.
        if (c.top != Engine::Screen::kDefaultInsetTop) {
            Engine::Screen::SetSafeAreaInsets(c.top, c.bottom);
            RunFrames(3);
        }
        const auto top = rectOf(base + "/TopBar");
        const auto bottom = rectOf(base + "/BottomBar");
        ASSERT_GT(top.height, 0.0f);
        ASSERT_GT(bottom.height, 0.0f);
        // Here y grows upwards and is a rectangle's lower edge, so y plus height is the upper one.
        // With insets of 240 and 110 the top bar must end 240 below the screen's top and the
        // bottom bar must start at 110.
        EXPECT_NEAR(top.y + top.height, screenHeight - c.top, 1.0f) << "the top bar hangs from the safe area's top, inset " << c.top;
        EXPECT_NEAR(bottom.y, c.bottom, 1.0f) << "the bottom bar stands on the safe area's bottom, inset " << c.bottom;
        const auto title = rectOf(std::string(kMenu) + "/Title");
        EXPECT_LT(title.y + title.height, top.y) << "the menu's title stays below the top bar";
        // The lowest of the menu's buttons shown (one whose screen this build lacks is hidden).
        float lowestY = screenHeight;
        for (const char* button : {"Campaign", "Paragons", "Story", "Decks"})
            if (ui().Find(std::string(kMenu) + "/" + button)) lowestY = std::min(lowestY, rectOf(std::string(kMenu) + "/" + button).y);
        EXPECT_GT(lowestY, bottom.y + bottom.height) << "the menu's lowest buttons stay above the bottom bar, insets " << c.top << ", " << c.bottom;
    }
}

TEST_F(LaunchTest, ATooltipShownDuringATutorialStepDrawsAboveItsDimmer) {
    Launch();
    ASSERT_TRUE(RunUntil([&] { return events.Count("bootstrapCompleted") == 1; }, 600));
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kTutorial) != nullptr; }, 120));
    using Pemble::Unity::VuDebugger;
    EXPECT_EQ(VuDebugger::Press("Show Tooltip"), VuDebugger::Pressed::done);
    const char* tooltipPath = "UIRoot/Fullscreen/Overlays/Tooltip";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(tooltipPath) != nullptr; }, 30));
    // Canvases draw (and take touches) by sorting order: the tooltip's above the tutorial's and
    // above the canvas of the widgets a tutorial step lifts over the dimmer.
    const auto order = [&](const char* path) {
        auto* object = ui().Find(path);
        auto* canvas = object ? object->GetComponentInParent<Engine::UI::Canvas>() : nullptr;
        return canvas ? canvas->effectiveSortingOrder() : -1000;
    };
    EXPECT_GT(order(tooltipPath), order(kTutorial));
    EXPECT_GT(order(tooltipPath), order("ShowcaseCanvas"));
    // Guards the next check: a menu that was not found would give -1000 and so pass as lying under
    // the tutorial.
    EXPECT_GT(order(kMenu), -1000);
    EXPECT_LT(order(kMenu), order(kTutorial)) << "screens stay under the tutorial";
    // Its text is the player's language, and it stands above the button it points at.
    const auto rectOf = [&](const std::string& path) {
        auto* object = ui().Find(path);
        auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
        return rect ? rect->worldRect() : Engine::Rect{};
    };
    RunFrames(40);   // the pop-in is over and the box laid out
    EXPECT_EQ(ReadText(tooltipPath), "Tap Play to start a battle against the next cat of the campaign.");
    const auto box = rectOf(tooltipPath);
    const auto label = rectOf(std::string(kMenu) + "/PlayButton/Label");
    ASSERT_GT(box.height, 0.0f);
    // The tooltip's lower edge must be at or above the label's upper edge.
    EXPECT_GE(box.y, label.y + label.height) << "the tooltip covers the play button's label";
    EXPECT_EQ(VuDebugger::Press("Change Language", "de"), VuDebugger::Pressed::done);
    RunFrames(5);
    // The tooltip is requested again after the switch, so this checks a newly shown text and not
    // the update of one already open.
    EXPECT_EQ(VuDebugger::Press("Show Tooltip"), VuDebugger::Pressed::done);
    RunFrames(40);
    EXPECT_EQ(ReadText(tooltipPath), "Tippe auf Spielen, um gegen die nächste Katze der Kampagne anzutreten.");
    VuDebugger::Clear();
}

TEST_F(LaunchTest, AHeldTransitionLastsABoundedTimeWithAWarning) {
    Launch();
    // The launch scene's objects exist as soon as Launch() returns, so the limit can be changed
    // before the launch uses it.
    auto* bootstrap = Engine::Runtime::Get().FindObjectsOfType<Zeph::Bootstrap>().front();
    bootstrap->maximumTransitionHold = 3.0f;
    // Nothing in this test ever permits the transition again, so only the time limit can end the
    // hold.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("bootstrapSetCanTransition", "canTransition", false);
    ASSERT_TRUE(RunUntil([&] { return events.Count("loader|LOADING_COMPLETE") == 1; }, 600));
    // These frames have to fit inside the 3 s hold; with a shorter limit the check below could
    // meet a launch that has already moved on.
    RunFrames(60);
    EXPECT_EQ(events.Count("LoadersComplete"), 0) << "held";
    ASSERT_TRUE(RunUntil([&] { return events.Count("bootstrapCompleted") == 1; }, 1200));
    // The warning quotes the limit set above, so the two have to change together.
    EXPECT_TRUE(logs.HasWarning("The transition was held for 3 s"));
    EXPECT_TRUE(MenuShown());
}

TEST_F(LaunchTest, AMainSceneThatCannotLoadFallsBackToTheMainScene) {
    Launch();
    auto* bootstrap = Engine::Runtime::Get().FindObjectsOfType<Zeph::Bootstrap>().front();
    // Replaced before any frame runs, so the launch meets the unknown name when it comes to load
    // its main scene.
    bootstrap->mainSceneToLoad = "NoSuchScene";
    ASSERT_TRUE(RunUntil([&] { return events.Count("bootstrapCompleted") == 1; }, 600));
    // An error is expected here, which is why this test does not ask for an empty error log as the
    // others do. Completion and the menu show that the fallback worked.
    EXPECT_TRUE(logs.HasError("The scene \"NoSuchScene\" could not be loaded; loading \"main\" instead"));
    EXPECT_TRUE(MenuShown());
}

TEST_F(LaunchTest, ALaunchMissionWithoutACampaignGoesToTheMainMenu) {
    Launch();
    // Sent after Launch(), once the launch scene is loaded, and before its first frame. The values
    // are explicit strings so that the parameters are not stored as character pointers.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters("bootstrapToMission", "mission", std::string("m_unknown"), "story", std::string("s"));
    ASSERT_TRUE(RunUntil([&] { return events.Count("bootstrapCompleted") == 1; }, 600));
    EXPECT_TRUE(MenuShown());
}

}  // namespace
}  // namespace FrontendTests
