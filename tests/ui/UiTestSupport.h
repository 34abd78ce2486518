/*
 * Gives a test a running UI manager with layers and entity ids ready to spawn, and clears the
 * shared services afterwards. SetUp works in a fixed order: serializer and loader first, then the
 * manager, the layers, one frame so they start, and last the templates and entity data. Entity
 * data refers to its template, layer and blocker by path or URI, so the strings in Register must
 * match the names given to the layers and templates. Every demo template carries a DemoPopup, even
 * the screen, so one cast reaches the hooks a spawned entity recorded.
 */
#pragma once
// The UI tests' stage: a module loader with the resource loader, the UI
// manager, a canvas with the layers Fullscreen/{Screens, Popups, Overlays}, a
// back-action listener, and a small demo template set registered in code:
// a screen, a popup (optionally with an in- and out-animation and the "Shade"
// blocker), a tooltip and a dialog that reports a result.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/VuLogger.h"
#include "core/text/VuTextTools.h"
#include "core/events/VuEvents.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/loader/HexlingLoader.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/scene/SceneObject.h"
#include "engine/frame/Time.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/UiLayers.h"
#include "ui/manager/VuBackActionListener.h"
#include "ui/manager/VuUIContentBlocker.h"
#include "ui/manager/VuUIFrameworkTemplates.h"
#include "ui/manager/VuUILayer.h"
#include "ui/manager/VuUIManager.h"

namespace UiTests {

using namespace Pemble::Unity::UI;
using Visibility = VuUIEntityData::Visibility;

// Waits a fixed number of seconds of scaled time.
class WaitAnimation : public IUGUIAnimation {
public:
    explicit WaitAnimation(float seconds) : m_seconds(seconds) {}
    Engine::Routine Animate(Engine::RectTransform*) override {
        // Counted before the wait, so an animation that is cut short still counts as a play.
        ++plays;
        auto wait = Engine::WaitForSeconds(m_seconds);
        co_yield wait;
    }
    int plays = 0;
private:
    float m_seconds;
};

// A popup whose template may ask for animations; it records its hooks.
class DemoPopup : public VuUIEntityInstance {
public:
    float animationSeconds = 0.0f;       // set on the template; 0: no animations
    int result = -1;                     // what the caller reads in onDespawned
    std::vector<std::string> calls;

    void BeginInitialize() override {
        VuUIEntityInstance::BeginInitialize();
        // Built during initialization from the seconds the template set, so 0.5 gives separate in-
        // and out-animations of half a second, each with its own play count.
        if (animationSeconds > 0.0f) {
            inAnimation = std::make_shared<WaitAnimation>(animationSeconds);
            outAnimation = std::make_shared<WaitAnimation>(animationSeconds);
        }
        result = arguments.GetParameter<int>("initialResult", -1);
        calls.push_back("BeginInitialize");
    }
    // The visibility hooks only record. A test compares the whole list, so the order of the
    // entries matters as much as their presence.
    void OnBecomeHidden() override { calls.push_back("Hidden"); }
    void OnBecomeVisible() override { calls.push_back("Visible"); }
};

class UiStage : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        loader = TestSupport::StartResourceLoader();
        // A fatal failure here ends SetUp early and the test body does not run, so no test meets
        // the null pointers below.
        ASSERT_TRUE(RunUntil([&] { return loader->hasCompletedPrimaryLoad(); }));
        manager = VuUIManager::Create();

        auto* canvas = Engine::SceneObject::Create("Canvas");
        fullscreen = AddLayer("Fullscreen", canvas);
        screens = AddLayer("Screens", fullscreen->sceneObject());
        popups = AddLayer("Popups", fullscreen->sceneObject());
        overlays = AddLayer("Overlays", fullscreen->sceneObject());
        backListener = Engine::SceneObject::Create("BackActionListener")->AddComponent<VuBackActionListener>();
        Step();   // layers and listener start

        RegisterTemplates();
        Register("ui_demo_screen", "", Visibility::Newest, "UI/Demo/DemoScreen", "ui://Fullscreen/Screens.layer");
        // Both popups name the same blocker URI, so they share one shade, the one Shade() looks
        // up.
        Register("ui_demo_popup", "DismissablePopup", Visibility::FrontOfLayer, "UI/Demo/DemoPopup",
                 "ui://Fullscreen/Popups.layer", "ui://Fullscreen/Popups/Shade.blocker");
        Register("ui_demo_popup_animated", "DismissablePopup", Visibility::FrontOfLayer, "UI/Demo/DemoPopupAnimated",
                 "ui://Fullscreen/Popups.layer", "ui://Fullscreen/Popups/Shade.blocker");
        Register("ui_demo_tooltip", "tooltip", Visibility::Always, "UI/Demo/DemoPopup", "ui://Fullscreen/Overlays.layer");
        Register("ui_demo_hidden", "", Visibility::Never, "UI/Demo/DemoPopup", "ui://Fullscreen/Overlays.layer");
    }

    void TearDown() override {
        // Events, serializer and localizer are static and outlive the fixture; left set, they
        // would leak into the next test.
        Hexling::Core::VuEvents::Shutdown();
        Hexling::Core::VuTextTools::jsonSerializer.reset();
        Hexling::Core::VuTextTools::localizer.reset();
        EngineTest::TearDown();
    }

    // Makes the stage's root a canvas and stretches its layers over it, as the game's canvas is.
    void CoverScreenWithCanvas() {
        auto* canvasObject = fullscreen->sceneObject()->parent();
        canvasObject->AddComponent<Engine::RectTransform>();
        canvasObject->AddComponent<Engine::UI::Canvas>();
        for (auto* layer : {fullscreen, screens, popups, overlays}) {
            // The cast is unchecked and relies on the layers having a RectTransform. Anchors from
            // 0 to 1 with a zero sizeDelta give a layer its parent's size: under a parent 1080
            // wide, (1 - 0) * 1080 + 0 = 1080.
            auto* rect = static_cast<Engine::RectTransform*>(layer->transform());
            rect->anchorMin = Engine::Vector2{0, 0};
            rect->anchorMax = Engine::Vector2{1, 1};
            rect->sizeDelta = Engine::Vector2{0, 0};
        }
    }

    static VuUILayer* AddLayer(const std::string& id, Engine::SceneObject* parent) {
        return TestSupport::AddUiLayer(id, parent, TestSupport::LayerFit::AsCreated);
    }

    static void RegisterTemplates() {
        auto popup = [](float seconds, VuUIEntityInstance::BackAction action) {
            // Captures by value, because the builder is kept in the prototype registration and
            // runs after the outer lambda's parameters are gone.
            return [seconds, action](Engine::SceneObject& root) {
                root.AddComponent<Engine::RectTransform>();
                auto* entity = root.AddComponent<DemoPopup>();
                entity->animationSeconds = seconds;
                entity->registerBackAction = true;
                entity->backAction = action;
            };
        };
        Engine::Prototypes::Register("UI/Demo/DemoScreen", popup(0.0f, VuUIEntityInstance::BackAction::DoNothing));
        Engine::Prototypes::Register("UI/Demo/DemoPopup", popup(0.0f, VuUIEntityInstance::BackAction::Despawn));
        Engine::Prototypes::Register("UI/Demo/DemoPopupAnimated", popup(0.5f, VuUIEntityInstance::BackAction::Despawn));
        Engine::Prototypes::Register("UI/Demo/NoEntity", [](Engine::SceneObject& root) { root.AddComponent<Engine::RectTransform>(); });
        VuUIFrameworkTemplates::Register();
        // Comes after the framework templates, since nothing registered above it provides this
        // path, and needs the manager that SetUp has already created.
        VuUIManager::Get()->RegisterContentBlocker(Engine::Prototypes::Get("UI/Blockers/Shade"));
    }

    void Register(const std::string& id, const std::string& category, Visibility visibility, const std::string& prefab,
                  const std::string& layer, const std::string& blocker = "") {
        VuUIEntityData data;
        data.id = id;
        data.category = category;
        data.visibility = visibility;
        data.prefabPath = prefab;
        data.layerURI = layer;
        data.contentBlockerURI = blocker;
        manager->RegisterEntityData(data);
    }

    // Null when the entity is missing or of another type, but the handle itself must not be null.
    static DemoPopup* Popup(const VuUIHandlePtr& handle) { return dynamic_cast<DemoPopup*>(handle->entity()); }
    VuShadeContentBlocker* Shade() {
        return dynamic_cast<VuShadeContentBlocker*>(manager->GetResource("ui://Fullscreen/Popups/Shade.blocker"));
    }

    // Apart from the manager, which is shared, these are borrowed pointers to objects the engine
    // holds; they are set in SetUp and must not be used after TearDown.
    Hexling::Unity::HexlingLoader* loader = nullptr;
    std::shared_ptr<VuUIManager> manager;
    VuUILayer* fullscreen = nullptr;
    VuUILayer* screens = nullptr;
    VuUILayer* popups = nullptr;
    VuUILayer* overlays = nullptr;
    VuBackActionListener* backListener = nullptr;
};

} // namespace UiTests
