// The new-player assistant on a stage with a UI: on a fresh install its question waits for the
// end of the launch, then two seconds, so it is never hidden behind the splash; each answer is
// taken from the player's tap.
#include "backend/client/VuPlayFabClient.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/SceneObject.h"
#include "profile/ui/NewPlayerAssistant.h"
#include "tests/profile/ProfileTestSupport.h"
#include "tests/support/UiBuilders.h"
#include "tests/support/UiLayers.h"
#include "ui/manager/VuUIFrameworkTemplates.h"
#include "ui/manager/VuUIManager.h"

namespace ProfileTests {
namespace {

using Pemble::Unity::UI::VuUIManager;
using Zeph::NewPlayerAssistant;

// Plays the assistant on a canvas built by the fixture, stepping frames and tapping real buttons.
// LoadModule succeeds at once and leaves the question pending; the launch-completed event starts
// the wait, then the popup appears at this path and a tap leads to stage Done. The pending state
// is read from the class and not from one assistant, so it has to be cleared by an answer or by
// the assistant's end before the next one starts.
constexpr const char* kQuestion = "Canvas/Fullscreen/Popups/ui_simple_yesno_popup";

class NewPlayerAssistantTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        auto* loader = TestSupport::StartResourceLoader();
        // The popups registered below are made from resources, so the primary load has to finish
        // first.
        ASSERT_TRUE(WaitFor([&] { return loader->hasCompletedPrimaryLoad(); }));
        manager = VuUIManager::Create();
        auto* canvas = TestSupport::MakeCanvas("Canvas");
        // The nesting of Canvas, Fullscreen and Popups gives the first part of the path in
        // kQuestion; renaming a layer here breaks each lookup.
        TestSupport::AddUiLayer("Popups", TestSupport::AddUiLayer("Fullscreen", canvas)->sceneObject());
        RunFrames(1);
        Pemble::Unity::UI::VuUIFrameworkTemplates::Register();
        TestSupport::RegisterPopup(*manager, NewPlayerAssistant::QUESTION_POPUP, "UI/Dialogs/ui_simple_yesno_popup");
        // Removed so that the test starts as a fresh install, without the settings of an earlier
        // run.
        Engine::PlayerPrefs::DeleteKey(Zeph::PlayerInfo::LOCAL_SETTINGS_KEY);
    }
    void TearDown() override {
        // The manager goes before the base fixture takes down what it was built on, the reverse of
        // SetUp.
        manager.reset();
        VuUIManager::Dump();
        ProfileTest::TearDown();
    }
    std::shared_ptr<VuUIManager> manager;
};

TEST_F(NewPlayerAssistantTest, AFreshInstallIsAskedAfterTheLaunchAndTheAnswerIsThePlayers) {
    struct Case {
        const char* button;
        bool makesClient;
    } cases[] = {{"No", false}, {"Yes", true}};
    // "No" has to come before "Yes": the client is looked up through a static last(), which could
    // still show the client of a "Yes" run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto* object = Engine::SceneObject::Create("Assistant");
        auto* assistant = object->AddComponent<NewPlayerAssistant>();
        Hexling::Core::LoadModuleContext context;
        auto loading = runtime().StartRoutine(assistant->LoadModule(context), "assistant");
        Step();
        EXPECT_TRUE(context.isSuccessful) << "the launch never waits for the answer";
        EXPECT_TRUE(NewPlayerAssistant::isQuestionPending()) << "the menu is not quiet before the question";
        // Twelve steps of one second are far more than the two-second wait, so the question stays
        // away because the event has not come, not because time is short.
        for (int i = 0; i < 12; ++i) Step(1.0f);
        EXPECT_EQ(ui().Find(kQuestion), nullptr) << "nothing is asked while the splash covers the popups";

        Hexling::Core::VuEvents::DispatchEvent(NewPlayerAssistant::EVENT_LAUNCH_COMPLETED);
        // These frames have to stay within the two seconds; the WaitFor below covers the rest of
        // the wait.
        RunFrames(60);
        EXPECT_EQ(ui().Find(kQuestion), nullptr) << "two seconds after the launch, not at once";
        ASSERT_TRUE(WaitFor([&] { return ui().Find(kQuestion) != nullptr; }));
        EXPECT_FALSE(ReadText(std::string(kQuestion) + "/Description").empty());
        EXPECT_EQ(Tap(std::string(kQuestion) + "/" + c.button), Engine::UI::TapResult::Tapped);
        ASSERT_TRUE(WaitFor([&] { return assistant->stage() == NewPlayerAssistant::Stage::Done; }));
        EXPECT_FALSE(NewPlayerAssistant::isQuestionPending()) << "answered, the tutorial may start";
        EXPECT_EQ(Hexling::Unity::VuPlayFabClient::last() != nullptr, c.makesClient);
        if (c.makesClient) {
            EXPECT_TRUE(Logged("is not available")) << "no cloud-account popup is registered here";
        }

        // A second event after the answer must not start the wait again, and the twelve seconds
        // give a repeated question ample time to appear.
        Hexling::Core::VuEvents::DispatchEvent(NewPlayerAssistant::EVENT_LAUNCH_COMPLETED);
        for (int i = 0; i < 12; ++i) Step(1.0f);
        EXPECT_EQ(ui().Find(kQuestion), nullptr) << "asked once per start";
        Engine::Object::Destroy(object);
        // Lets the destruction take effect before the next row creates its own assistant.
        Step();
    }
    // An assistant that goes before it could ask leaves nothing pending behind it.
    auto* object = Engine::SceneObject::Create("Assistant");
    auto* assistant = object->AddComponent<NewPlayerAssistant>();
    Hexling::Core::LoadModuleContext context;
    auto loading = runtime().StartRoutine(assistant->LoadModule(context), "assistant");
    Step();
    ASSERT_TRUE(NewPlayerAssistant::isQuestionPending());
    Engine::Object::Destroy(object);
    Step();
    EXPECT_FALSE(NewPlayerAssistant::isQuestionPending());
}


TEST_F(NewPlayerAssistantTest, ARewardRevealUpAtTheLaunchIsSeenBeforeTheQuestion) {
    TestSupport::RegisterPopup(*manager, NewPlayerAssistant::REWARD_REVEAL_POPUP, "UI/Dialogs/ui_simple_okay_popup");
    auto* object = Engine::SceneObject::Create("Assistant");
    auto* assistant = object->AddComponent<NewPlayerAssistant>();
    Hexling::Core::LoadModuleContext context;
    runtime().StartRoutine(assistant->LoadModule(context), "assistant");
    Step();
    // Open before the event arrives, so the assistant meets it when its wait begins.
    auto reveal = manager->Spawn(NewPlayerAssistant::REWARD_REVEAL_POPUP);
    ASSERT_TRUE(reveal);
    Hexling::Core::VuEvents::DispatchEvent(NewPlayerAssistant::EVENT_LAUNCH_COMPLETED);
    // Ten seconds are well past the two-second wait, so it is the open reveal that holds the
    // question back.
    for (int i = 0; i < 10; ++i) Step(1.0f);
    EXPECT_EQ(ui().Find(kQuestion), nullptr) << "not over the open reveal";
    // The stage has already moved on to asking, so the question is only held up and not dropped;
    // it follows once the reveal is despawned.
    EXPECT_EQ(assistant->stage(), NewPlayerAssistant::Stage::Asking);
    manager->DespawnHandle(reveal);
    ASSERT_TRUE(WaitFor([&] { return ui().Find(kQuestion) != nullptr; })) << "asked once the reveal is gone";
    EXPECT_EQ(Tap(std::string(kQuestion) + "/No"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(WaitFor([&] { return assistant->stage() == NewPlayerAssistant::Stage::Done; }));
}

}  // namespace
}  // namespace ProfileTests
