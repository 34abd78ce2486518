#pragma once
// The versus screen's fixture: the composed game against the local backend in the program (its
// seeded bots), launched as a player's phone starts it, with the helpers its tests share: the
// intro tapped through, Versus opened from the main menu up to the first opponent, the screen
// and its tile, what shows, and frames drawn off-screen for the gallery's pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/client/VuPlayFabClient.h"
#include "battle/MainCombatBehaviour.h"
#include "battle/hud/CombatUI.h"
#include "combat/CombatInstance.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "fixtures/ShippedData.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ui/ChallengeTab.h"
#include "pvp/ui/LeaderboardPopup.h"
#include "pvp/ui/LeagueRewardPopup.h"
#include "pvp/ui/PvpRewardPopup.h"
#include "pvp/ui/PvpRankUpPopup.h"
#include "pvp/ui/VersusEntry.h"
#include "pvp/ui/VersusScreen.h"
#include "rewards/ui/UiTools.h"
#include "services/backend/PlayFabHttp.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/OnlineComposedGame.h"
#include "ui/manager/VuUIManager.h"

namespace PvpTests {

using Engine::UI::TapResult;
using Pemble::Unity::UI::UIResourceState;
using Pemble::Unity::UI::VuUIManager;
using Zeph::VersusScreen;

constexpr const char* kBase = "UIRoot/Fullscreen/Screens/ui_main_base_screen";
constexpr const char* kVersus = "UIRoot/Fullscreen/Screens/ui_versus_screen";
constexpr const char* kTutorial = "TutorialRoot/Tutorial/ui_tutorial_dialogue_popup";
constexpr const char* kWinLose = "UIRoot/Fullscreen/Screens/ui_win_lose_screen";

class VersusScreens : public TestSupport::OnlineComposedGameTest {
protected:
    VersusScreens()
        : TestSupport::OnlineComposedGameTest({VersusScreen::EVENT_LOAD_COMPLETED, "enterPvpMatch", "playingPvpMatch", "PVPRankChange",
                                               "battleSelected", "combatStarted", "combatFinished", "failedToEnterCombatBecauseNoEnergy",
                                               "ladderGet", "ladderGetPlayer", Zeph::ChallengeTab::EVENT_LOAD_COMPLETED,
                                               "rankingMySeasonRewards"}) {}
    // The server serves the shipped content too; the journal records from before the launch.
    void ConfigureBackend(TestSupport::LocalBackendOptions& options) override { options.contentFolder = Fixtures::ResourcesFolder(); }
    void SetUp() override {
        journal = std::make_unique<TestSupport::LogRecorder>();
        TestSupport::OnlineComposedGameTest::SetUp();
    }
    void TearDown() override {
        drawing = {};
        pictures.reset();
        TestSupport::OnlineComposedGameTest::TearDown();
        journal.reset();
    }
    bool Until(const std::function<bool()>& predicate, double seconds = 20.0) { return WaitFor(predicate, seconds); }
    bool WaitForStep(const std::string& title) {
        return Until([&] {
            auto handle = VuUIManager::Get() ? VuUIManager::Get()->GetHandleForID("ui_tutorial_dialogue_popup") : nullptr;
            return handle && handle->state() == UIResourceState::Visible && ReadText(std::string(kTutorial) + "/Window/Title") == title;
        });
    }
    void FinishIntro() {
        ASSERT_TRUE(WaitForStep("Meow there!"));
        ASSERT_EQ(Tap(std::string(kTutorial) + "/TouchTarget"), TapResult::Tapped);
        ASSERT_TRUE(WaitForStep("Ready?"));
        ASSERT_EQ(Tap(std::string(kTutorial) + "/TouchTarget"), TapResult::Tapped);
        ASSERT_TRUE(Until([&] { return events.Count("simpleSequenceClipCompleted") == 2; }));
        RunFrames(10);
    }
    // Versus from the bar, up to the first opponent on its tile.
    void OpenVersus() {
        FinishIntro();
        ASSERT_EQ(Tap(std::string(kBase) + "/BottomBar/Versus"), TapResult::Tapped);
        ASSERT_TRUE(Until([&] { return Screen() && Tile() && Tile()->initialized(); })) << "an opponent arrives";
        // Tutorial prompts in front of the arena, tapped away until the fight button takes taps.
        auto fightReachable = [&] {
            const auto clickable = ui().ListClickable();
            return std::find(clickable.begin(), clickable.end(), std::string(kVersus) + "/Main/Opponent0/Fight") != clickable.end();
        };
        ASSERT_TRUE(Until([&] {
            if (ui().Find(std::string(kTutorial) + "/TouchTarget")) Tap(std::string(kTutorial) + "/TouchTarget");
            return fightReachable();
        })) << Clickable();
        // A new player's default name, which the entry needs.
        ASSERT_TRUE(Until([&] { return !Zeph::PlayerInfo::Get()->playerName().empty(); }));
        RunFrames(5);
    }
    static VersusScreen* Screen() {
        auto manager = VuUIManager::Get();
        auto handle = manager ? manager->GetHandleForID(VersusScreen::PROTOTYPE_ID) : nullptr;
        return handle && handle->isAlive() ? dynamic_cast<VersusScreen*>(handle->entity()) : nullptr;
    }
    static Zeph::VersusEntry* Tile() {
        auto* screen = Screen();
        return screen && !screen->preLoadedVersusEntries.empty() ? screen->preLoadedVersusEntries.front().Get() : nullptr;
    }
    static bool Shown(const Engine::Ref<Engine::SceneObject>& object) { return object.Get() && object.Get()->activeInHierarchy(); }
    template <class C>
    static bool Shown(const Engine::Ref<C>& component) { return component.Get() && component.Get()->sceneObject()->activeInHierarchy(); }
    std::string Clickable() {
        std::string out;
        for (const auto& path : ui().ListClickable()) out += "\n  " + path;
        if (auto manager = VuUIManager::Get())
            for (const auto& handle : manager->uiHandles())
                if (handle && handle->isAlive()) out += "\n  spawned " + handle->entity()->entityData.id;
        return out;
    }
    static bool Spawned(const char* id) { return VuUIManager::Get() && VuUIManager::Get()->IsIDSpawned(id); }

    // Frames drawn off-screen at the phone's 1080x1920, for the picture probes.
    void DrawOffscreen() {
        Engine::Screen::SetResolution(1080, 1920);
        std::string error;
        pictures = Engine::SceneRenderer::CreateOffscreen(1080, 1920, &error);
        ASSERT_NE(pictures, nullptr) << error;
        drawing = pictures->Install();
    }
    // The frame for the gallery, when ZEPH_TEST_PICTURES names a folder.
    static void Keep(const Engine::Texture& picture, const std::string& name) {
        if (const char* folder = std::getenv("ZEPH_TEST_PICTURES"); folder && *folder)
            picture.SavePng(std::filesystem::path(folder) / (name + ".png"));
    }

    std::unique_ptr<Engine::SceneRenderer> pictures;
    Engine::Subscription drawing;
    std::unique_ptr<TestSupport::LogRecorder> journal;
};

}  // namespace PvpTests
