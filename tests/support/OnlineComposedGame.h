#pragma once
// The composed game against the local backend in the test program: the server started on the
// shipped seed with its database under the test's folder, then the game launched against it as a
// player's phone starts it; at tear-down the game and the engine go first, so their clients close
// their kept-alive connections and the server then stops at once.
//
// Each frame first waits for the backend's answers in flight, as the headless game does: the
// game's own time-outs count simulated frames, so a number of frames names the same point of the
// game however busy the machine is and a slow server cannot run them out.
//
// Header-only: a test program that includes it links the game, the server and the backend
// libraries itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/frame/Runtime.h"
#include "engine/object/Signal.h"
#include "fixtures/ShippedData.h"
#include "services/backend/PlayFabHttp.h"
#include "tests/support/ComposedGame.h"
#include "tests/support/LocalBackend.h"

namespace TestSupport {

// Any composed-game fixture (ComposedGameTest or one of its own on top of it), online.
template <class Game = ComposedGameTest>
class OnlineGameTest : public Game {
protected:
    // Real seconds the launch may take for the backend's answers.
    static constexpr double kLaunchSeconds = 60.0;

    using Game::Game;

    // The backend's options before it starts; by default the shipped seed, the database under
    // the test's folder and the library's usual time-out.
    virtual void ConfigureBackend(LocalBackendOptions&) {}

    void SetUp() override {
        this->EngineTest::SetUp();
        LocalBackendOptions options;
        options.seedFolder = std::filesystem::path(Fixtures::ResourcesFolder()).parent_path() / "Server";
        options.databasePath = this->env().root() / "backend" / "server.db";
        ConfigureBackend(options);
        ASSERT_TRUE(backend.Start(this->env().root(), options)) << "the local backend listens";
        WaitForAnswersBeforeEachFrame();
        ASSERT_NO_FATAL_FAILURE(this->Launch(kLaunchSeconds));
    }
    void TearDown() override {
        m_answers = {};
        this->Close();
        this->EngineTest::TearDown();
        backend.Stop();
    }
    // The game stopped and started again on the same folders, against the same server.
    void Restart() {
        m_answers = {};
        this->Close();
        this->RestartRuntime();
        WaitForAnswersBeforeEachFrame();
        ASSERT_NO_FATAL_FAILURE(this->Launch(kLaunchSeconds));
    }

    LocalBackend backend;

private:
    void WaitForAnswersBeforeEachFrame() {
        m_answers = this->runtime().AddStageHook(Engine::FrameStage::AdvanceClocks, [] { PlayFab::PlayFabHttp::WaitForAnswers(); });
    }

    Engine::Subscription m_answers;
};

using OnlineComposedGameTest = OnlineGameTest<ComposedGameTest>;

} // namespace TestSupport
