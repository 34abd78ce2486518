/*
 * Runs entrance and exit animations, a scale pulser and a canvas-measuring component on the
 * UiStage fixture. The tests move time by hand with Step and RunFor, then read alpha, scale,
 * position or handle state. The waits are chosen against the animation lengths, so changing a
 * duration means changing the waits too.
 */
#include "tests/ui/UiTestSupport.h"

#include "ui/animation/UIAnimations.h"

namespace UiTests {
namespace {

class FadingPopup : public VuUIEntityInstance {
public:
    void BeginInitialize() override {
        VuUIEntityInstance::BeginInitialize();
        inAnimation = UGUIFadeAnimation::FadeIn(0.3f);
        outAnimation = UGUIScaleAnimation::ShrinkOut(0.3f);
    }
};

using UIAnimationTest = UiStage;

TEST_F(UIAnimationTest, EntranceAndExitEndExactlyAtTheirFinishValues) {
    Engine::Prototypes::Register("UI/Demo/Fading", [](Engine::SceneObject& root) {
        root.AddComponent<Engine::RectTransform>();
        root.AddComponent<FadingPopup>();
    });
    Register("ui_fading", "", Visibility::Always, "UI/Demo/Fading", "ui://Fullscreen/Popups.layer");
    auto handle = manager->Spawn("ui_fading");
    auto* entity = handle->entity();
    // Only 0.05 s of the 0.3 s fade has run, so alpha must still be short of 1.
    Step(0.05f);
    EXPECT_LT(entity->canvasGroup()->alpha, 1.0f);
    RunFor(0.5f);
    EXPECT_EQ(handle->state(), UIResourceState::Visible);
    // Compared exactly: the fade has to set its finish value, not stop at the last step before it.
    EXPECT_EQ(entity->canvasGroup()->alpha, 1.0f);
    manager->DespawnHandle(handle);
    // 0.2 s of the 0.3 s exit leaves the handle Terminating; the next 0.3 s passes the end.
    RunFor(0.2f);
    EXPECT_EQ(handle->state(), UIResourceState::Terminating);
    RunFor(0.3f);
    EXPECT_EQ(handle->state(), UIResourceState::Terminated);
}

TEST_F(UIAnimationTest, FallInStartsOneLayerWidthAway) {
    auto* layerRect = dynamic_cast<Engine::RectTransform*>(fullscreen->sceneObject()->transform());
    layerRect->sizeDelta = Engine::Vector2{1080, 1920};
    auto handle = manager->Spawn("ui_demo_popup");
    auto fall = UGUILerpAnimation::FallIn(*handle->entity(), 0.5f, UIAnimationLab::Left, true);
    // The layer is 1080 wide, so a start on the left lies at the popup's x minus 1080.
    EXPECT_EQ(fall->fromLocation.x, handle->entity()->transform()->localPosition.x - 1080.0f);
    EXPECT_EQ(fall->toLocation, handle->entity()->transform()->localPosition);
}

TEST_F(UIAnimationTest, ScalePulserPulsesAroundTheMiddleAndDetachRestores) {
    auto* object = Engine::SceneObject::Create("Pulse");
    object->transform()->localScale = Engine::Vector3{2, 2, 2};
    auto* pulser = object->AddComponent<ScalePulser>();
    pulser->scaleMinMagnitude = 1.0f;
    pulser->scaleMaxMagnitude = 1.1f;
    Step(0.0f);
    // The middle is (1.0 + 1.1) / 2 = 1.05. It replaces the old x of 2 and does not multiply it,
    // while z keeps 2.
    EXPECT_NEAR(object->transform()->localScale.x, 1.05f, 1e-5f);
    EXPECT_EQ(object->transform()->localScale.z, 2.0f);
    RunFor(0.25f);
    EXPECT_GT(object->transform()->localScale.x, 1.05f);
    pulser->Detach();
    EXPECT_EQ(object->transform()->localScale, (Engine::Vector3{2, 2, 2}));
}

TEST_F(UIAnimationTest, TheLabMeasuresItsCanvasOrNothing) {
    auto* lab = Engine::SceneObject::Create("Lab")->AddComponent<UIAnimationLab>();
    // Without a canvas both measures are zero.
    EXPECT_EQ(lab->HeightUnits(), 0.0f);
    EXPECT_EQ(lab->WidthUnits(), 0.0f);
    auto* canvasObject = Engine::SceneObject::Create("LabCanvas");
    canvasObject->AddComponent<Engine::RectTransform>();
    lab->canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
    Step();
    EXPECT_GT(lab->HeightUnits(), 0.0f);
    EXPECT_GT(lab->WidthUnits(), 0.0f);
    EXPECT_EQ(UIAnimationLab::Get(), lab);
    UIAnimationLab::Dump();
}

} // namespace
} // namespace UiTests
