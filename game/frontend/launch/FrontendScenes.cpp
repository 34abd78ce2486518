// The scenes of the front end.
//   Launch   the kept UI root (screen, popup and overlay layers, the tutorial layer), the back
//            key, the sequence manager and the start-up controller with its splash canvas
//   Main     the main scene's controller, navigator, showcase containers and touch blocker
#include "frontend/launch/FrontendScenes.h"

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/launch/Bootstrap.h"
#include "frontend/mainscene/DistractionsBlocker.h"
#include "frontend/mainscene/MainScene.h"
#include "frontend/mainscene/MainSceneNavigator.h"
#include "frontend/mainscene/VuGhostContainer.h"
#include "frontend/sequences/VuSequenceManager.h"
#include "ui/manager/VuBackActionListener.h"
#include "ui/manager/VuUILayer.h"
#include "ui/widgets/VuSafeArea.h"

namespace Zeph {

namespace {

using Engine::RectTransform;
using Engine::SceneObject;
using Engine::Vector2;

RectTransform* Stretched(SceneObject& object) {
    auto* rect = object.AddComponent<RectTransform>();
    rect->anchorMin = Vector2{0, 0};
    rect->anchorMax = Vector2{1, 1};
    rect->sizeDelta = Vector2{};
    rect->anchoredPosition = Vector2{};
    return rect;
}

SceneObject* Canvas(const std::string& name, int sortingOrder, bool kept) {
    auto* object = SceneObject::Create(name);
    object->AddComponent<RectTransform>();
    auto* scaler = object->AddComponent<Engine::UI::CanvasScaler>();
    scaler->uiScaleMode = Engine::UI::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vector2{FrontendScenes::kReferenceWidth, FrontendScenes::kReferenceHeight};
    scaler->matchWidthOrHeight = 0.5f;
    auto* canvas = object->AddComponent<Engine::UI::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->UpdateScreenPlacement();
    if (kept) object->AddComponent<Hexling::Unity::VuDontDestroyOnLoad>();
    return object;
}

Pemble::Unity::UI::VuUILayer* Layer(const std::string& id, SceneObject* parent) {
    auto* object = SceneObject::Create(id, parent);
    Stretched(*object);
    auto* layer = object->AddComponent<Pemble::Unity::UI::VuUILayer>();
    layer->m_id = id;
    return layer;
}

SceneObject* Child(SceneObject* parent, const std::string& name) {
    auto* object = SceneObject::Create(name, parent);
    Stretched(*object);
    return object;
}

void BuildSplashCanvas() {
    auto* canvas = Canvas("BootstrapCanvas", FrontendScenes::kSplashSortingOrder, false);
    auto* blank = Child(canvas, "BlankSplash");
    auto* blankImage = blank->AddComponent<Engine::UI::Image>();
    blankImage->setSprite(Engine::Resources::Load<Engine::Sprite>("Art/Backgrounds/bg_main"));
    auto* container = Child(canvas, "SplashContainer");
    auto* tipObject = SceneObject::Create("TipText", canvas);
    auto* tipRect = tipObject->AddComponent<RectTransform>();
    tipRect->anchorMin = Vector2{0, 0};
    tipRect->anchorMax = Vector2{1, 1};
    tipRect->sizeDelta = Vector2{};
    auto* tip = tipObject->AddComponent<Engine::UI::Text>();
    tip->setFontSize(44);
    tip->setAlignment(Engine::UI::TextAnchor::MiddleCenter);
    tip->setColor(Engine::Color{1, 1, 1, 0.95f});
    tip->raycastTarget = false;
    tipObject->SetActive(false);

    auto* bootstrap = canvas->AddComponent<Bootstrap>();
    bootstrap->splashscreenPrefabContainer = dynamic_cast<RectTransform*>(container->transform());
    bootstrap->splashscreenTipText = tipRect;
    bootstrap->blankSplashImage = blankImage;
    bootstrap->downloadProgressLabel = tip;
    bootstrap->logoSprite = Engine::Resources::Load<Engine::Sprite>("Art/Logo");
}

}  // namespace

void FrontendScenes::BuildLaunchFrontEnd() {
    // The UI root outlives scene changes: screens spawned here stay across the move to the main
    // scene and back from battles.
    // Each UI canvas measures the device's safe area once for the screens placed on it.
    auto* root = Canvas("UIRoot", kScreensSortingOrder, true);
    root->AddComponent<Hexling::Unity::UI::VuSafeAreaCalculator>();
    auto* fullscreen = Layer("Fullscreen", root);
    Layer("Screens", fullscreen->sceneObject());
    Layer("Popups", fullscreen->sceneObject());
    // Overlays (tooltips, loading screens) are drawn and touched above the tutorial's dimmer and
    // the widgets it lifts, so what they show stays readable while a tutorial step is up.
    auto* overlays = Layer("Overlays", fullscreen->sceneObject());
    auto* overlaysCanvas = overlays->sceneObject()->AddComponent<Engine::UI::Canvas>();
    overlaysCanvas->overrideSorting = true;
    overlaysCanvas->sortingOrder = kOverlaysSortingOrder;
    // Questions the launch asks while its splash is up (a sign-in that keeps failing) are drawn
    // and touched above the splash.
    auto* prompts = Layer("Prompts", fullscreen->sceneObject());
    auto* promptsCanvas = prompts->sceneObject()->AddComponent<Engine::UI::Canvas>();
    promptsCanvas->overrideSorting = true;
    promptsCanvas->sortingOrder = kPromptsSortingOrder;
    auto* tutorialCanvas = Canvas("TutorialRoot", kTutorialSortingOrder, true);
    tutorialCanvas->AddComponent<Hexling::Unity::UI::VuSafeAreaCalculator>();
    Layer("Tutorial", tutorialCanvas);

    auto* backKey = SceneObject::Create("BackActionListener");
    backKey->AddComponent<Hexling::Unity::VuDontDestroyOnLoad>();
    backKey->AddComponent<Pemble::Unity::UI::VuBackActionListener>();

    // The tutorial reads saved flags as it starts, so it loads after the profile's save.
    auto* sequences = SceneObject::Create("SequenceManager");
    sequences->SetActive(false);
    sequences->AddComponent<Hexling::Unity::VuDontDestroyOnLoad>();
    auto* manager = sequences->AddComponent<Pemble::Unity::Experimental::VuSequenceManager>();
    manager->m_loadPriority = kSequenceManagerPriority;
    sequences->SetActive(true);

    BuildSplashCanvas();
}

void FrontendScenes::BuildMainScene() {
    auto* controller = SceneObject::Create("MainScene");
    controller->AddComponent<MainScene>();
    controller->AddComponent<MainSceneNavigator>();

    // Lifted widgets sit above the tutorial's dimmer; the non-touchable container lets touches
    // through to the tutorial popup's touch area laid over the widget.
    auto* showcase = Canvas("ShowcaseCanvas", kShowcaseSortingOrder, false);
    auto* ghosts = showcase->AddComponent<GhostContainer>();
    auto* untouchable = Child(showcase, "Uninteractable");
    auto* group = untouchable->AddComponent<Engine::UI::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    auto* touchable = Child(showcase, "Interactable");
    ghosts->uninteractableContainer = untouchable->transform();
    ghosts->interactableContainer = touchable->transform();

    auto* blockerCanvas = Canvas("DistractionsBlockerCanvas", kBlockerSortingOrder, false);
    auto* blockerObject = Child(blockerCanvas, "DistractionsBlocker");
    auto* blockerImage = blockerObject->AddComponent<Engine::UI::Image>();
    blockerImage->setColor(Engine::Color{0, 0, 0, 0});
    auto* blockerGroup = blockerObject->AddComponent<Engine::UI::CanvasGroup>();
    blockerGroup->blocksRaycasts = false;
    auto* blocker = blockerObject->AddComponent<DistractionsBlocker>();
    blocker->canvasGroup = blockerGroup;
}

void FrontendScenes::RegisterMainScene() {
    for (const char* name : {kMainSceneName, kMainSceneAlias})
        Engine::SceneManager::RegisterScene(name, [](Engine::Scene) { BuildMainScene(); });
}

}  // namespace Zeph
