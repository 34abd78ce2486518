// The new-player assistant on a stage with a UI: on a fresh install its question waits for the
// end of the launch, then two seconds, so it is never hidden behind the splash; each answer is
// taken from the player's tap.
#include "backend/client/VuPlayFabClient.h"
#include "core/assets/VuUnityResourceAssetLoader.h"
#include "core/loader/HexlingLoader.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "profile/ui/NewPlayerAssistant.h"
#include "tests/profile/ProfileTestSupport.h"
#include "tests/support/UiBuilders.h"
#include "ui/manager/VuUIFrameworkTemplates.h"
#include "ui/manager/VuUILayer.h"
#include "ui/manager/VuUIManager.h"

namespace ProfileTests {
namespace {

using Pemble::Unity::UI::VuUIManager;
using Zeph::NewPlayerAssistant;

constexpr const char* kQuestion = "Canvas/Fullscreen/Popups/ui_simple_yesno_popup";

class NewPlayerAssistantTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        auto* loaderObject = Engine::SceneObject::Create("HexlingLoader");
        auto* loader = loaderObject->AddComponent<Hexling::Unity::HexlingLoader>();
        loader->Register(Hexling::Unity::VuUnityResourceAssetLoader::Create(), 0);
        ASSERT_TRUE(WaitFor([&] { return loader->hasCompletedPrimaryLoad(); }));
        manager = VuUIManager::Create();
        auto* canvas = TestSupport::MakeCanvas("Canvas");
        AddLayer("Popups", AddLayer("Fullscreen", canvas));
        RunFrames(1);
        Pemble::Unity::UI::VuUIFrameworkTemplates::Register();
        Pemble::Unity::UI::VuUIEntityData question;
        question.id = NewPlayerAssistant::QUESTION_POPUP;
        question.visibility = Pemble::Unity::UI::VuUIEntityData::Visibility::FrontOfLayer;
        question.prefabPath = "UI/Dialogs/ui_simple_yesno_popup";
        question.layerURI = "ui://Fullscreen/Popups.layer";
        manager->RegisterEntityData(question);
        Engine::PlayerPrefs::DeleteKey(Zeph::PlayerInfo::LOCAL_SETTINGS_KEY);
    }
    void TearDown() override {
        manager.reset();
        VuUIManager::Dump();
        ProfileTest::TearDown();
    }
    Engine::SceneObject* AddLayer(const std::string& id, Engine::SceneObject* parent) {
        auto* object = Engine::SceneObject::Create(id, parent);
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        object->AddComponent<Pemble::Unity::UI::VuUILayer>()->m_id = id;
        return object;
    }
    std::shared_ptr<VuUIManager> manager;
};

TEST_F(NewPlayerAssistantTest, AFreshInstallIsAskedAfterTheLaunchAndTheAnswerIsThePlayers) {
    struct Case {
        const char* button;
        bool makesClient;
    } cases[] = {{"No", false}, {"Yes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto* object = Engine::SceneObject::Create("Assistant");
        auto* assistant = object->AddComponent<NewPlayerAssistant>();
        Hexling::Core::LoadModuleContext context;
        auto loading = runtime().StartRoutine(assistant->LoadModule(context), "assistant");
        Step();
        EXPECT_TRUE(context.isSuccessful) << "the launch never waits for the answer";
        for (int i = 0; i < 12; ++i) Step(1.0f);
        EXPECT_EQ(ui().Find(kQuestion), nullptr) << "nothing is asked while the splash covers the popups";

        Hexling::Core::VuEvents::DispatchEvent(NewPlayerAssistant::EVENT_LAUNCH_COMPLETED);
        RunFrames(60);
        EXPECT_EQ(ui().Find(kQuestion), nullptr) << "two seconds after the launch, not at once";
        ASSERT_TRUE(WaitFor([&] { return ui().Find(kQuestion) != nullptr; }));
        EXPECT_FALSE(ReadText(std::string(kQuestion) + "/Description").empty());
        EXPECT_EQ(Tap(std::string(kQuestion) + "/" + c.button), Engine::UI::TapResult::Tapped);
        ASSERT_TRUE(WaitFor([&] { return assistant->stage() == NewPlayerAssistant::Stage::Done; }));
        EXPECT_EQ(Hexling::Unity::VuPlayFabClient::last() != nullptr, c.makesClient);
        if (c.makesClient) {
            EXPECT_TRUE(Logged("is not available")) << "no cloud-account popup is registered here";
        }

        Hexling::Core::VuEvents::DispatchEvent(NewPlayerAssistant::EVENT_LAUNCH_COMPLETED);
        for (int i = 0; i < 12; ++i) Step(1.0f);
        EXPECT_EQ(ui().Find(kQuestion), nullptr) << "asked once per start";
        Engine::Object::Destroy(object);
        Step();
    }
}

}  // namespace
}  // namespace ProfileTests
