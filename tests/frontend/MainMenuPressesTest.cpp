// Every control of the main menu pressed the way a player does, on the composed game from a
// fresh start (offline, shipped data): while the tutorial's intro runs and after it. Each press is
// received (by the step that is up, or by the control), whatever a press opens closes with the
// back key, and a finished step never comes back. A control whose screen this build lacks yet
// is hidden; once the screen's prototype is registered the test expects it to open.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Composition.h"
#include "app/LaunchScene.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "ui/debug/VuDebugger.h"
#include "frontend/mainscene/MainBaseScreen.h"
#include "frontend/sequences/VuSequenceManager.h"
#include "profile/DelayedMainMenuPopupInfo.h"
#include "profile/PlayerInfo.h"
#include "profile/ui/TutorialContentLock.h"
#include "services/backend/PlayFabHttp.h"
#include "services/backend/PlayFabSettings.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "ui/manager/VuBackActionListener.h"
#include "ui/manager/VuUIManager.h"

namespace FrontendTests {
namespace {

using Engine::UI::TapResult;
using Pemble::Unity::UI::UIResourceState;

constexpr const char* kMenu = "UIRoot/Fullscreen/Screens/ui_main_menu_screen";
constexpr const char* kBase = "UIRoot/Fullscreen/Screens/ui_main_base_screen";
constexpr const char* kTutorial = "TutorialRoot/Tutorial/ui_tutorial_dialogue_popup";
constexpr const char* kTutorialId = "ui_tutorial_dialogue_popup";
constexpr const char* kBattle = "battle";   // a press that starts a battle rather than opening a screen

// What each control of the main menu and the bar around it leads to: the prototype it opens,
// or kBattle. A control missing here fails the test, so a new button gets its row.
struct Control {
    std::string path;        // below kMenu or kBase
    std::string leadsTo;
};
const std::vector<Control>& Controls() {
    static const std::vector<Control> controls = {
        {std::string(kMenu) + "/PlayButton", kBattle},
        {std::string(kMenu) + "/Campaign", "ui_campaign_screen"},
        {std::string(kMenu) + "/Paragons", "ui_paragon_screen"},
        {std::string(kMenu) + "/Story", "ui_narrative_screen"},
        {std::string(kMenu) + "/Decks", "ui_deck_options_screen"},
        {std::string(kMenu) + "/ShowcaseArea/PvpShowcase", "ui_versus_screen"},
        {std::string(kBase) + "/BottomBar/Shop", "ui_shop_screen"},
        {std::string(kBase) + "/BottomBar/Decks", "ui_deck_options_screen"},
        {std::string(kBase) + "/BottomBar/Battle", kBattle},
        {std::string(kBase) + "/BottomBar/Quests", "ui_quest_popup"},
        {std::string(kBase) + "/BottomBar/Versus", "ui_versus_screen"},
        {std::string(kBase) + "/TopBar/Settings", "ui_settings_popup"},
        {std::string(kBase) + "/TopBar/Mail", "ui_mail_and_inventory_screen"},
        {std::string(kBase) + "/TopBar/PlayerWidget", "ui_portrait_popup"},
        {std::string(kBase) + "/TopBar/PlayerWidget/NameChange", "ui_change_name_popup"},
        {std::string(kBase) + "/TopBar/Refer", "ui_referral_popup"},
        {std::string(kBase) + "/TopBar/EnergyWallet/Bar", "ui_media_popup"},
        {std::string(kBase) + "/TopBar/PvpEnergyWallet/Bar", "ui_pvp_ad_popup"},
    };
    return controls;
}

class MainMenuPresses : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Zeph::ComposeServices({});
        Zeph::RegisterLaunchScene();
        recorder = std::make_unique<EventRecorder>();
        journal = std::make_unique<LogRecorder>();
        recorder->Watch({"simpleSequenceClipCompleted"});
        Engine::SceneManager::LoadScene(std::string(Zeph::kLaunchSceneName));
    }
    void TearDown() override {
        Pemble::Unity::VuDebugger::Clear();
        Zeph::ReleaseServices();
        PlayFab::PlayFabHttp::Shutdown();
        Hexling::Core::VuEvents::Shutdown();
        Hexling::Core::VuSingletonUtility::Purge();
        Hexling::Unity::HexlingLoader::hooks() = {};
        recorder.reset();
        journal.reset();
        EngineTest::TearDown();
    }

    static Pemble::Unity::UI::VuUIManager& Manager() { return *Pemble::Unity::UI::VuUIManager::Get(); }
    static UIResourceState Step() {
        if (!Pemble::Unity::UI::VuUIManager::Get()) return UIResourceState::Invalid;
        auto handle = Manager().GetHandleForID(kTutorialId);
        return handle ? handle->state() : UIResourceState::Invalid;
    }
    // The prototype ids spawned now, tutorial popups aside.
    static std::set<std::string> Spawned() {
        std::set<std::string> ids;
        for (const auto& data : Manager().registeredEntities())
            if (data.id != kTutorialId && Manager().IsIDSpawned(data.id)) ids.insert(data.id);
        return ids;
    }
    static bool Registered(const std::string& id) {
        const auto all = Manager().registeredEntities();
        return std::any_of(all.begin(), all.end(), [&](const auto& data) { return data.id == id; });
    }
    // Taps the control where a player's finger would land: on the control lifted above the
    // tutorial's dimmer when a step points at it (what the tap reaches is the step's), in its
    // place otherwise (the driver's result: whether the tap reached the control itself).
    TapResult Press(const std::string& path) {
        const auto name = path.substr(path.rfind('/') + 1);
        if (auto* lifted = ui().Find("ShowcaseCanvas/Uninteractable/" + name)) {
            ui().TapPoint(ui().CenterOf(*lifted));
            return TapResult::Blocked;
        }
        return Tap(path);
    }
    bool WaitForStep(const std::string& title) {
        return RunUntil([&] { return Step() == UIResourceState::Visible && ReadText(std::string(kTutorial) + "/Window/Title") == title; }, 300);
    }
    void FinishIntro() {
        ASSERT_TRUE(WaitForStep("Meow there!"));
        ASSERT_EQ(Tap(std::string(kTutorial) + "/TouchTarget"), TapResult::Tapped);
        ASSERT_TRUE(WaitForStep("Ready?"));
        ASSERT_EQ(Tap(std::string(kTutorial) + "/TouchTarget"), TapResult::Tapped);
        ASSERT_TRUE(RunUntil([&] { return ClipsCompleted() == 2; }, 60));
        RunFrames(10);
    }
    // After a press: what it opened closes with the back key, and nothing of the tutorial is left
    // in the way (the step stays down, the back key is not held by it).
    void CloseWithBackKeyAndCheck(const std::set<std::string>& opened, const std::string& what) {
        for (int i = 0; i < 5 && !opened.empty(); ++i) {
            ui().PressKey(Engine::KeyCode::Escape);
            RunFrames(30);   // beyond the back key's interval and any out-animation
            const auto now = Spawned();
            if (std::none_of(opened.begin(), opened.end(), [&](const std::string& id) { return now.count(id) > 0; })) break;
        }
        const auto now = Spawned();
        for (const auto& id : opened) EXPECT_EQ(now.count(id), 0u) << what << ": the back key did not close " << id;
        EXPECT_NE(Step(), UIResourceState::Visible) << what << ": a finished tutorial step came back";
    }

    int ClipsCompleted() const { return recorder->Count("simpleSequenceClipCompleted"); }
    const LogRecorder& log() const { return *journal; }

    std::unique_ptr<EventRecorder> recorder;
    std::unique_ptr<LogRecorder> journal;
};

TEST_F(MainMenuPresses, EveryControlOfTheMenuIsListed) {
    FinishIntro();
    std::vector<std::string> unknown;
    for (const auto& path : ui().ListClickable()) {
        if (path.rfind(kMenu, 0) != 0 && path.rfind(kBase, 0) != 0) continue;
        const bool known = std::any_of(Controls().begin(), Controls().end(), [&](const Control& c) { return c.path == path; });
        if (!known) unknown.push_back(path);
    }
    EXPECT_TRUE(unknown.empty()) << "a control without a row in Controls(): " << unknown.front();
}

// Each control pressed once on its own fresh game after the intro: the press reaches the
// control, opens its screen (a control whose screen this build lacks is hidden), and the back
// key closes what it opened.
TEST_F(MainMenuPresses, AfterTheIntroEachControlAnswersAndTheBackKeyClosesWhatItOpened) {
    for (std::size_t i = 0; i < Controls().size(); ++i) {
        const Control& control = Controls()[i];
        SCOPED_TRACE(control.path);
        if (i > 0) {   // a fresh game for each control
            TearDown();
            SetUp();
        }
        FinishIntro();
        if (control.leadsTo != kBattle && !Registered(control.leadsTo)) {
            // A control whose screen this build lacks yet is hidden, not left dead.
            EXPECT_EQ(ui().Find(control.path), nullptr) << "shown, but its screen is not in this build";
            continue;
        }
        if (ui().Find(control.path) == nullptr) continue;   // not shown in this state of the game (a showcase)
        const auto clickable = ui().ListClickable();
        if (std::find(clickable.begin(), clickable.end(), control.path) == clickable.end()) {
            // Greyed out behind a content lock a fresh player has not opened yet: inert, and it looks it.
            auto* lock = ui().Find(control.path)->GetComponent<Zeph::TutorialContentLock>();
            ASSERT_NE(lock, nullptr) << "shown, not clickable, and not behind a content lock";
            EXPECT_FALSE(Zeph::PlayerInfo::Get()->IsContentUnlocked(lock->contentLock, true));
            continue;
        }
        const auto before = Spawned();
        const auto warningsBefore = log().warnings().size();
        ASSERT_EQ(Press(control.path), TapResult::Tapped) << "the press did not reach the control";
        RunFrames(3);
        std::set<std::string> opened;
        for (const auto& id : Spawned())
            if (before.count(id) == 0) opened.insert(id);
        const auto allWarnings = log().warnings();
        const std::vector<std::string> warnings(allWarnings.begin() + static_cast<std::ptrdiff_t>(warningsBefore), allWarnings.end());
        const auto saidSo = [&warnings](const std::string& text) {
            return std::any_of(warnings.begin(), warnings.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
        };
        if (control.leadsTo == kBattle) {
            // A battle that starts shows its loading screen (gone already when the battle scene
            // was quick to load); one that cannot start says why.
            const bool inBattle = ui().Find("Duel") != nullptr;
            EXPECT_TRUE(inBattle || opened.count("ui_duel_loading_screen") || opened.count("ui_simple_okay_popup") ||
                        saidSo("[MainScene] No battle is set up"))
                << "the press started no battle and said nothing";
            if (inBattle || opened.count("ui_duel_loading_screen")) continue;   // the battle scene takes over
        } else {
            EXPECT_EQ(opened.count(control.leadsTo), 1u) << "its screen did not open";
        }
        CloseWithBackKeyAndCheck(opened, control.path);
        EXPECT_NE(ui().Find(kMenu), nullptr) << "the main menu is not back";
    }
}

// While the intro runs, a press lands on the step that is up: the welcome step closes on a tap
// anywhere (and the tap opens nothing below it), the play step takes only the play button.
// The back key never closes a step, and each finished step stays finished.
TEST_F(MainMenuPresses, DuringTheIntroEachPressIsTakenByTheStepThatIsUp) {
    for (std::size_t i = 0; i < Controls().size(); ++i) {
        const Control& control = Controls()[i];
        SCOPED_TRACE(control.path);
        if (i > 0) {
            TearDown();
            SetUp();
        }
        ASSERT_TRUE(WaitForStep("Meow there!"));
        if (ui().Find(control.path) == nullptr) continue;
        const auto before = Spawned();
        ui().PressKey(Engine::KeyCode::Escape);
        RunFrames(15);
        EXPECT_EQ(Step(), UIResourceState::Visible) << "the back key closed a tutorial step";
        Press(control.path);
        EXPECT_TRUE(RunUntil([&] { return ClipsCompleted() == 1; }, 30)) << "the welcome step did not take the tap";
        EXPECT_EQ(Spawned(), before) << "a tap that closed the step also pressed what lay below it";

        ASSERT_TRUE(WaitForStep("Ready?"));
        const bool isPlay = control.path == std::string(kMenu) + "/PlayButton";
        Press(control.path);
        RunFrames(5);
        if (isPlay) {
            EXPECT_EQ(ClipsCompleted(), 2) << "the play step did not take the play button";
        } else {
            EXPECT_EQ(Step(), UIResourceState::Visible) << "the play step let another control through";
            EXPECT_EQ(Spawned(), before) << "a tap beside the play button opened something";
            EXPECT_FALSE(log().HasWarning("[MainScene] No battle is set up")) << "a tap beside the play button pressed it";
            ASSERT_EQ(Tap(std::string(kTutorial) + "/TouchTarget"), TapResult::Tapped);
            ASSERT_TRUE(RunUntil([&] { return ClipsCompleted() == 2; }, 30));
        }
        RunFrames(10);
        EXPECT_NE(Step(), UIResourceState::Visible) << "the intro's last step came back";
        EXPECT_TRUE(Zeph::PlayerInfo::Get()->IsContentUnlocked("ReferralButton", true));
    }
}

// The intro's steps and the popups around them wait for each other instead of overlapping: a
// popup queued while a step is up opens once the step is done; the next step waits until that
// popup is closed (the popup stays touchable meanwhile) and then comes.
TEST_F(MainMenuPresses, APopupAndATutorialStepWaitForEachOther) {
    ASSERT_TRUE(WaitForStep("Meow there!"));
    Zeph::DelayedMainMenuPopupInfo record;
    record.prototypeID = "ui_referral_popup";
    Zeph::PlayerInfo::Get()->delayedPopupQueue.Enqueue(record);
    RunFrames(10);
    EXPECT_FALSE(Manager().IsIDSpawned("ui_referral_popup")) << "a queued popup opened over a tutorial step";
    ASSERT_EQ(Tap(std::string(kTutorial) + "/TouchTarget"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return Manager().IsIDSpawned("ui_referral_popup"); }, 30)) << "the popup did not open after the step";
    RunFrames(30);
    EXPECT_NE(Step(), UIResourceState::Visible) << "the next step came over the popup";
    EXPECT_FALSE(ui().ListClickable().empty()) << "nothing can be touched while the step waits for the popup";
    ui().PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return !Manager().IsIDSpawned("ui_referral_popup"); }, 60)) << "the back key did not close the popup";
    EXPECT_TRUE(WaitForStep("Ready?")) << "the step did not come once the popup was closed";
}

// The energy bars of the top bar offer energy for an advert: inert and greyed while adverts are
// locked, and once they are open the campaign bar opens the advert popup, the PvP bar (shown while
// the versus screen is up) the PvP one.
TEST_F(MainMenuPresses, TheEnergyBarsOpenTheirAdvertPopupsOnceAdvertsAreOpen) {
    FinishIntro();
    const std::string campaignBar = std::string(kBase) + "/TopBar/EnergyWallet/Bar";
    const std::string pvpBar = std::string(kBase) + "/TopBar/PvpEnergyWallet/Bar";
    const auto clickable = [&](const std::string& path) {
        const auto all = ui().ListClickable();
        return std::find(all.begin(), all.end(), path) != all.end();
    };
    auto profile = Zeph::PlayerInfo::Get();
    ASSERT_NE(profile, nullptr);
    if (!profile->IsContentUnlocked("AdPopup", true)) {
        EXPECT_FALSE(clickable(campaignBar)) << "the bar answers while adverts are locked";
        profile->UnlockContent("AdPopup");
        RunFrames(3);
    }
    ASSERT_TRUE(clickable(campaignBar)) << "the bar stays inert once adverts are open";
    ASSERT_EQ(Tap(campaignBar), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return Manager().IsIDSpawned("ui_media_popup"); }, 30)) << "the campaign bar opened nothing";
    EXPECT_FALSE(Manager().IsIDSpawned("ui_pvp_ad_popup"));
    CloseWithBackKeyAndCheck({"ui_media_popup"}, campaignBar);

    ASSERT_EQ(Tap(std::string(kBase) + "/BottomBar/Versus"), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return Manager().IsIDSpawned("ui_versus_screen") && ui().Find(pvpBar) != nullptr; }, 60))
        << "the PvP energy bar is not shown on the versus screen";
    RunFrames(30);
    ASSERT_TRUE(clickable(pvpBar));
    ASSERT_EQ(Tap(pvpBar), TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return Manager().IsIDSpawned("ui_pvp_ad_popup"); }, 30)) << "the PvP bar opened nothing";
    EXPECT_FALSE(Manager().IsIDSpawned("ui_media_popup"));
}

// A full-screen screen opened from the bars over another one replaces it, and the main menu does
// not come back under it: the deck options, the mail and the story bring the menu back as they
// close, which must not happen when the player went on to another screen.
TEST_F(MainMenuPresses, AScreenOpenedFromTheBarsOverAnotherReplacesItWithoutTheMenuBehind) {
    FinishIntro();
    auto profile = Zeph::PlayerInfo::Get();
    ASSERT_NE(profile, nullptr);
    for (const char* content : {"MailAndInventoryScreen", "Frontend"}) profile->UnlockContent(content);
    RunFrames(3);
    struct Hop {
        std::string control;
        std::string opens;
    };
    const std::vector<Hop> hops = {
        {std::string(kBase) + "/BottomBar/Decks", "ui_deck_options_screen"},
        {std::string(kBase) + "/BottomBar/Shop", "ui_shop_screen"},
        {std::string(kBase) + "/BottomBar/Versus", "ui_versus_screen"},
        {std::string(kBase) + "/BottomBar/Decks", "ui_deck_options_screen"},
        {std::string(kBase) + "/BottomBar/Versus", "ui_versus_screen"},
        {std::string(kBase) + "/BottomBar/Shop", "ui_shop_screen"},
        {std::string(kBase) + "/TopBar/Mail", "ui_mail_and_inventory_screen"},   // the mail covers the bottom bar
    };
    std::string from = "ui_main_menu_screen";
    for (const auto& hop : hops) {
        SCOPED_TRACE(from + " -> " + hop.opens);
        ASSERT_TRUE(RunUntil([&] { return Press(hop.control) == TapResult::Tapped; }, 60)) << "cannot press " << hop.control;
        RunFrames(60);   // past every in- and out-animation
        EXPECT_TRUE(Manager().IsIDSpawned(hop.opens)) << "its screen did not open";
        EXPECT_FALSE(Manager().IsIDSpawned("ui_main_menu_screen")) << "the main menu is open under it";
        std::vector<std::string> screens;
        for (const auto& handle : Manager().uiHandles()) {
            auto* entity = handle && handle->isAlive() ? handle->entity() : nullptr;
            if (entity && entity->entityData.category == "MainMenuScreen") screens.push_back(entity->id());
        }
        EXPECT_EQ(screens, std::vector<std::string>{hop.opens}) << "the screens of the menu's place";
        from = hop.opens;
    }
    // Closed with the back key, the last one gives the menu back.
    CloseWithBackKeyAndCheck({from}, from);
    EXPECT_TRUE(Manager().IsIDSpawned("ui_main_menu_screen")) << "the menu did not come back";
}

// The coin and gem balances of the top bar stay on one line inside their fields, each digit
// shown, however large they grow (a long number gets a smaller type, never a second line).
TEST_F(MainMenuPresses, TheBalancesShowOnOneLineHoweverLarge) {
    FinishIntro();
    auto* object = ui().Find(kBase);
    ASSERT_NE(object, nullptr);
    auto* base = object->GetComponent<Zeph::MainBaseScreen>();
    ASSERT_NE(base, nullptr);
    auto profile = Zeph::PlayerInfo::Get();
    for (const double amount : {0.0, 1000.0, 99999.0, 1234567.0}) {
        profile->SecureWallet->Set(Zeph::CurrencyType::Soft, amount);
        profile->SecureWallet->Set(Zeph::CurrencyType::Hard, amount);
        base->UpdatePlayerWidget();
        RunFrames(2);
        const std::string digits = std::to_string(static_cast<long long>(amount));
        for (auto* text : {base->softCurrencyText.Get(), base->hardCurrencyText.Get()}) {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->shownText(), digits);
            const auto& layout = text->layout();
            EXPECT_EQ(layout.lines.size(), 1u) << digits << " wraps";
            EXPECT_FALSE(layout.truncated) << digits;
            EXPECT_LE(layout.contentWidth, text->rectTransform()->rect().width + 0.5f) << digits << " runs out of its field";
        }
    }
}

}  // namespace
}  // namespace FrontendTests
