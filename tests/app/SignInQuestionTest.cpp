// The composed game against a backend nobody answers: after its silent sign-in retries the
// launch asks whether to try again, and the question is seen and answered above the loading
// splash instead of waiting unseen behind it.
#include <gtest/gtest.h>

#include <string>

#include "app/Composition.h"
#include "app/LaunchScene.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/scene/Scene.h"
#include "services/backend/PlayFabHttp.h"
#include "services/backend/PlayFabSettings.h"
#include "tests/support/EngineTest.h"
#include "ui/debug/VuDebugger.h"

namespace {

constexpr const char* kQuestion = "UIRoot/Fullscreen/Prompts/ui_simple_yesno_popup";

class SignInQuestion : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayFab::PlayFabSettings::ServerUrl = "http://127.0.0.1:1";   // nothing listens there
        PlayFab::PlayFabSettings::TimeoutSeconds = 1.0;
        Zeph::ComposeServices({});
        Zeph::RegisterLaunchScene();
        Engine::SceneManager::LoadScene(Zeph::kLaunchSceneName);
    }
    void TearDown() override {
        Pemble::Unity::VuDebugger::Clear();
        Zeph::ReleaseServices();
        PlayFab::PlayFabHttp::Shutdown();
        PlayFab::PlayFabSettings::ServerUrl.clear();
        PlayFab::PlayFabSettings::ResetSession();
        PlayFab::PlayFabSettings::TimeoutSeconds = 15.0;
        Hexling::Core::VuEvents::Shutdown();
        Hexling::Core::VuSingletonUtility::Purge();
        Hexling::Unity::HexlingLoader::hooks() = {};
        EngineTest::TearDown();
    }
};

TEST_F(SignInQuestion, TheRetryQuestionIsAnsweredAboveTheSplash) {
    ASSERT_TRUE(WaitFor([&] { return ui().Find(kQuestion) != nullptr; }, 60.0)) << "the question after the silent retries";
    ASSERT_NE(ui().Find("BootstrapCanvas"), nullptr) << "asked while the splash is still up";
    RunFor(1.0f);
    EXPECT_EQ(Tap(std::string(kQuestion) + "/No"), Engine::UI::TapResult::Tapped) << "the splash does not cover the question";
    ASSERT_TRUE(WaitFor([&] { return ui().Find(kQuestion) == nullptr; }, 10.0));
}

}  // namespace
