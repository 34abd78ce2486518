#pragma once
// The composed game (app/'s services and launch scene) on a test's engine, offline on the shipped
// data: launched at set-up as a player's phone starts it, released at tear-down, and the helpers
// the whole-game flow tests share: the intro tapped through, the UI manager's entities, a tap at
// an object's centre, the back key, waits for a screen to show or go, where an object lies, the
// paragon screen opened from the main menu.
//
// Header-only: a test program that includes it takes the objects of app/ and links the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Composition.h"
#include "app/LaunchScene.h"
#include "collection/ParagonInfoScreen.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/events/EventSystem.h"
#include "profile/PlayerInfo.h"
#include "services/backend/PlayFabHttp.h"
#include "services/backend/PlayFabSettings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/EventRecorder.h"
#include "ui/debug/VuDebugger.h"
#include "ui/manager/VuUIManager.h"

namespace TestSupport {

class ComposedGameTest : public EngineTest {
protected:
    static constexpr const char* kTutorialStep = "TutorialRoot/Tutorial/ui_tutorial_dialogue_popup";
    static constexpr const char* kMainMenu = "UIRoot/Fullscreen/Screens/ui_main_menu_screen";

    // Events recorded from the launch on (beside the launch's and the intro's own), for every
    // launch of the test; a restart counts on from the first start.
    explicit ComposedGameTest(std::vector<std::string> watched = {}) : m_watched(std::move(watched)) {
        m_watched.insert(m_watched.begin(), {"bootstrapCompleted", "simpleSequenceClipCompleted"});
    }

    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Launch());
    }
    void TearDown() override {
        Close();
        EngineTest::TearDown();
    }

    // The game from its launch scene to the end of the start-up. Offline it takes frames only;
    // against a backend, `seconds` of real time bound the wait for its answers.
    void Launch(double seconds = 0.0) {
        Zeph::ComposeServices({});
        Zeph::RegisterLaunchScene();
        const int launches = events.Count("bootstrapCompleted");
        events.Watch(m_watched);
        Engine::SceneManager::LoadScene(Zeph::kLaunchSceneName);
        const auto launched = [&] { return events.Count("bootstrapCompleted") == launches + 1; };
        ASSERT_TRUE(seconds > 0.0 ? WaitFor(launched, seconds) : RunUntil(launched, 900)) << "the launch ends";
    }
    // What the game holds of the engine and the process, let go before the runtime goes.
    void Close() {
        Pemble::Unity::VuDebugger::Clear();
        Zeph::ReleaseServices();
        PlayFab::PlayFabHttp::Shutdown();
        PlayFab::PlayFabSettings::ResetSession();
        Hexling::Core::VuEvents::Shutdown();
        Hexling::Core::VuSingletonUtility::Purge();
        Hexling::Unity::HexlingLoader::hooks() = {};
    }
    // The game stopped and started again on the same folders.
    void Restart() {
        Close();
        RestartRuntime();
        ASSERT_NO_FATAL_FAILURE(Launch());
    }

    // The intro's two steps, tapped through as a player does. A returning player has no intro:
    // with `mayBeDone`, no step showing ends it quietly.
    enum class Intro { New, MayBeDone };
    void PassIntro(Intro intro = Intro::New) {
        for (int step = 1; step <= 2; ++step) {
            const bool shown = RunUntil([&] { return ui().Find(std::string(kTutorialStep) + "/TouchTarget") != nullptr; }, 240);
            if (!shown && intro == Intro::MayBeDone) return;
            ASSERT_TRUE(shown) << "step " << step;
            ASSERT_EQ(Tap(std::string(kTutorialStep) + "/TouchTarget"), Engine::UI::TapResult::Tapped) << "step " << step;
            ASSERT_TRUE(RunUntil([&] { return events.Count("simpleSequenceClipCompleted") == step; }, 120)) << "step " << step;
        }
        RunFor(1.0f);   // the last step's popup has gone
    }

    template <class T>
    T* Entity(const std::string& id) {
        auto manager = Pemble::Unity::UI::VuUIManager::Get();
        auto handle = manager ? manager->GetHandleForID(id) : nullptr;
        return handle ? dynamic_cast<T*>(handle->entity()) : nullptr;
    }
    bool Shown(const std::string& path) {
        auto* object = ui().Find(path);
        return object && object->activeInHierarchy();
    }
    bool Opens(const std::string& path, int frames = 240) {
        return RunUntil([&] { return Shown(path); }, frames);
    }
    bool Closes(const std::string& path, int frames = 240) {
        return RunUntil([&] { return ui().Find(path) == nullptr; }, frames);
    }
    // The paragon screen from the main menu's Paragons button (unlocked for the player first),
    // once its opening has run; null, with the failure said, when it does not open.
    Zeph::ParagonInfoScreen* OpenParagonScreen() {
        auto profile = Zeph::PlayerInfo::Get();
        if (!profile) {
            ADD_FAILURE() << "no player profile";
            return nullptr;
        }
        profile->UnlockContent("MainMenuParagon");
        if (Tap(std::string(kMainMenu) + "/Paragons") != Engine::UI::TapResult::Tapped) {
            ADD_FAILURE() << "the main menu's Paragons button takes no tap";
            return nullptr;
        }
        auto* screen = Entity<Zeph::ParagonInfoScreen>(Zeph::ParagonInfoScreen::PROTOTYPE_ID);
        if (screen == nullptr) {
            ADD_FAILURE() << "the paragon screen does not open";
            return nullptr;
        }
        RunFor(0.6f);
        return screen;
    }
    // Where an object lies on the screen; an empty rectangle when it is not there.
    Engine::Rect RectOf(const std::string& path) {
        auto* object = ui().Find(path);
        auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
        return rect ? rect->worldRect() : Engine::Rect{};
    }
    // The back key, as a player presses it: presses closer together than the listener's minimum
    // time count once.
    void Back() {
        RunFor(0.6f);
        ui().PressKey(Engine::KeyCode::Escape);
    }
    // A tap at the centre of an object, for rows whose objects share their names; true when the
    // tap reached the object or one of its children. What the tap hits is read before it lands:
    // a press that starts a battle takes the screen away.
    bool TapOn(Engine::SceneObject* object) {
        auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
        if (rect == nullptr) return false;
        const auto r = rect->worldRect();
        const Engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        auto* system = Engine::UI::EventSystem::current();
        bool reached = false;
        for (auto* o = system ? system->RaycastTop(at) : nullptr; o != nullptr; o = o->parent())
            if (o == object) reached = true;
        ui().TapPoint(at);
        return reached;
    }

    EventRecorder events;

private:
    std::vector<std::string> m_watched;
};

} // namespace TestSupport
