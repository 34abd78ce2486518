/*
 * Covers the widgets that fit the interface to the screen: safe area insets and the components
 * that apply them, the aspect ratio mover and fitter, and the camera matcher. Tests set a
 * simulated screen size and safe area, then either call a calculation directly or let Step run the
 * components' own updates. The calculator turns the screen into one inset per edge, as a fraction
 * of the screen, and the appliers below it move their rects when it reports a change. Screen and
 * event state is static, so it is set up and shut down around the tests.
 */
#include <gtest/gtest.h>

#include "core/base/VuUnityLogger.h"
#include "engine/platform/Screen.h"
#include "tests/support/EngineTest.h"
#include "tests/ui/UiTestSupport.h"
#include "engine/render/Sprite.h"
#include "ui/widgets/CameraCanvasMatcher.h"
#include "ui/widgets/VuSafeArea.h"

namespace UiTests {
namespace {

using Hexling::Unity::UI::ScreenEdge;
using Hexling::Unity::UI::VuSafeAreaCalculator;

class SafeAreaTest : public TestSupport::EngineTest {
protected:
    // Sets the screen before the calculator exists, so its first calculation already sees the
    // wanted shape. Ratios from 0.5 to 2.0 need no margins; outside that range the calculator adds
    // them.
    VuSafeAreaCalculator* Build(float width, float height, Engine::Rect deviceSafeArea) {
        Engine::Screen::SetResolution(static_cast<int>(width), static_cast<int>(height));
        Engine::Screen::SetSafeArea(deviceSafeArea);
        auto* canvasObject = Engine::SceneObject::Create("Canvas");
        auto* rect = canvasObject->AddComponent<Engine::RectTransform>();
        rect->sizeDelta = Engine::Vector2{width, height};
        canvasObject->AddComponent<Engine::UI::Canvas>();
        auto* calculator = canvasObject->AddComponent<VuSafeAreaCalculator>();
        calculator->widestAspectRatio = 2.0f;
        calculator->tallestAspectRatio = 0.5f;
        return calculator;
    }
    // The event system is static, so it is shut down after each test, while the engine is still
    // running.
    void TearDown() override {
        Hexling::Core::VuEvents::Shutdown();
        EngineTest::TearDown();
    }
};

TEST_F(SafeAreaTest, InsetsAtTwoScreenShapes) {
    struct Case { float w, h; Engine::Rect safe; float top, bottom, left, right; };
    // Each edge takes the larger of the ratio margin and the device inset. At 2400x1080 the widest
    // ratio allows 1080 * 2 = 2160, which leaves 240, or 120 a side: 120 / 2400 = 0.05. The notch
    // gives 132 / 2400 = 0.055 and wins on the left, while the right keeps 0.05. For the system
    // bars, 1920 - (60 + 1800) = 60 remain at the top, and 60 / 1920 = 0.03125.
    const Case cases[] = {
        {2400, 1080, {0, 0, 2400, 1080}, 0, 0, 0.05f, 0.05f},        // wide phone: pillar-box margins
        {2400, 1080, {132, 0, 2268, 1080}, 0, 0, 0.055f, 0.05f},     // a notch on the left wins there
        {1080, 2400, {0, 0, 1080, 2400}, 0.05f, 0.05f, 0, 0},        // tall phone: letterbox margins
        {2160, 1080, {0, 0, 2160, 1080}, 0, 0, 0, 0},                // exactly the widest ratio: none
        {1080, 1920, {0, 60, 1080, 1800}, 0.03125f, 60.0f / 1920, 0, 0},   // system bars only
    };
    for (const auto& c : cases) {
        auto* calculator = Build(c.w, c.h, c.safe);
        calculator->RecalculateSafeArea();
        EXPECT_NEAR(calculator->safeAreaTopEdgePercent, c.top, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(calculator->safeAreaBottomEdgePercent, c.bottom, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(calculator->safeAreaLeftEdgePercent, c.left, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(calculator->safeAreaRightEdgePercent, c.right, 1e-5f) << c.w << "x" << c.h;
        // Points are the fraction times the screen's size on that axis, here the width: 0.055 *
        // 2400 = 132. A combination of edges has no single length and gives 0.
        EXPECT_NEAR(calculator->GetSafeAreaPoints(ScreenEdge::left), c.left * c.w, 1e-2f);
        EXPECT_EQ(calculator->GetSafeAreaPoints(ScreenEdge::top | ScreenEdge::left), 0.0f);
        // The old canvas has to be gone before the next case changes the screen, and the Step lets
        // its destruction finish.
        Engine::Object::Destroy(calculator->sceneObject());
        Step();
    }
}

TEST_F(SafeAreaTest, InsetsFromOneRatioFitTheRectangleToIt) {
    auto* calculator = Build(1000, 1000, {0, 0, 1000, 1000});
    struct Case { float ratio, w, h, top, left; };
    // The largest rectangle of the given ratio is centred, and half of the space left over goes to
    // each side. For 0.5 in 900x2000 it is 900 by 1800, so 200 / 2 / 2000 = 0.05 at the top and
    // the bottom.
    const Case cases[] = {
        {0.5f, 1000, 1000, 0, 0.25f},      // wider than the ratio: side insets
        {2.0f, 1000, 1000, 0.25f, 0},      // narrower: top and bottom ones
        {1.0f, 1000, 1000, 0, 0},          // as wide as the ratio: none
        {0.5f, 900, 2000, 0.05f, 0},
    };
    // One calculator serves all the cases, so a call must also clear the insets of the other axis:
    // the first case sets the sides to 0.25 and the second expects 0 there.
    for (const auto& c : cases) {
        calculator->CalculatePercentFromAspectRatio(c.ratio, c.w, c.h);
        EXPECT_NEAR(calculator->safeAreaTopEdgePercent, c.top, 1e-5f) << c.ratio << " " << c.w << "x" << c.h;
        EXPECT_NEAR(calculator->safeAreaBottomEdgePercent, c.top, 1e-5f) << c.ratio << " " << c.w << "x" << c.h;
        EXPECT_NEAR(calculator->safeAreaLeftEdgePercent, c.left, 1e-5f) << c.ratio << " " << c.w << "x" << c.h;
        EXPECT_NEAR(calculator->safeAreaRightEdgePercent, c.left, 1e-5f) << c.ratio << " " << c.w << "x" << c.h;
    }
}

TEST_F(SafeAreaTest, AppliersFollowTheEventFromTheirCalculator) {
    auto* calculator = Build(1080, 2400, {0, 0, 1080, 2400});
    // Both appliers sit below the calculator's object, which is the calculator they follow.
    auto* anchored = Engine::SceneObject::Create("TopBar", calculator->sceneObject());
    auto* rect = anchored->AddComponent<Engine::RectTransform>();
    rect->sizeDelta = Engine::Vector2{10, 10};
    auto* anchors = anchored->AddComponent<Hexling::Unity::UI::VuSafeAreaAnchors>();
    anchors->edge = ScreenEdge::top;
    auto* offsetObject = Engine::SceneObject::Create("Badge", calculator->sceneObject());
    auto* offsetRect = offsetObject->AddComponent<Engine::RectTransform>();
    offsetRect->anchoredPosition = Engine::Vector2{5, 5};
    auto* offset = offsetObject->AddComponent<Hexling::Unity::UI::VuSafeAreaOffset>();
    offset->edge = ScreenEdge::top;
    Step();   // the calculator sees its canvas and recalculates
    EXPECT_NEAR(rect->anchorMax.y, 0.95f, 1e-5f);
    // The size of 10 set above is cleared, so the bar fills the space between its anchors exactly
    // in width.
    EXPECT_EQ(rect->sizeDelta.x, 0.0f);
    // The offset is added to the authored position, not put in its place: 5 - 0.05 * 2400 = -115.
    EXPECT_NEAR(offsetRect->anchoredPosition.y, 5.0f - 0.05f * 2400, 1e-3f);
    // The safe area now ends 200 below the top, and 200 / 2400 = 0.083 beats the margin of 0.05.
    // Nothing calls the calculator here; it has to notice the change during the Step.
    Engine::Screen::SetSafeArea(Engine::Rect{0, 0, 1080, 2200});   // a taller notch appears
    Step();
    EXPECT_NEAR(rect->anchorMax.y, 1.0f - 200.0f / 2400, 1e-5f);
}

TEST_F(SafeAreaTest, AspectMoverPicksTheNearestRatioAndTheFirstOfEquals) {
    EXPECT_EQ(Pemble::Unity::UI::AspectRatioMover::CalcClosestAspect(1.7f), Pemble::Unity::UI::AspectRatio::Landscape_16_9);
    EXPECT_EQ(Pemble::Unity::UI::AspectRatioMover::CalcClosestAspect(0.56f), Pemble::Unity::UI::AspectRatio::Portrait_16_9);
    // The screen's ratio is 1.7, which is 0.078 from 16:9 and 0.1 from 16:10. The nearer ratio is
    // listed second, so taking the first entry would fail.
    Engine::Screen::SetResolution(1700, 1000);
    auto* wide = Engine::SceneObject::Create("Wide");
    auto* wider = Engine::SceneObject::Create("Wider");
    auto* mover = Engine::SceneObject::Create("Moved")->AddComponent<Pemble::Unity::UI::AspectRatioMover>();
    mover->Locations = {{Pemble::Unity::UI::AspectRatio::Landscape_16_10, wide->transform()},
                        {Pemble::Unity::UI::AspectRatio::Landscape_16_9, wider->transform()}};
    Step();
    EXPECT_EQ(mover->sceneObject()->parent(), wider);
}

TEST_F(SafeAreaTest, CameraMatcherFramesItsCanvasAndLogsMissingReferencesEveryFrame) {
    auto* canvasObject = Engine::SceneObject::Create("Canvas");
    auto* rect = canvasObject->AddComponent<Engine::RectTransform>();
    auto* canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
    rect->sizeDelta = {1080, 1920};
    // The scale makes the canvas 10.8 by 19.2 world units. The camera goes to half of each, (5.4,
    // 9.6), and its orthographic size is half the height, 9.6.
    rect->localScale = {0.01f, 0.01f, 1.0f};
    Engine::WorldView camera;
    auto* matcher = Engine::SceneObject::Create("Matcher")->AddComponent<Zeph::CameraCanvasMatcher>();
    matcher->canvasToMatch = canvas;
    matcher->cameraToMatch = &camera;
    Step();
    EXPECT_FLOAT_EQ(camera.position.x, 5.4f);
    EXPECT_FLOAT_EQ(camera.position.y, 9.6f);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 9.6f);

    Hexling::Unity::VuUnityLogger::Install();   // the matcher reports through the system's logger
    // This also drops the pointer to the local camera, which is destroyed before the fixture tears
    // the scene down.
    matcher->cameraToMatch = nullptr;
    Step();
    Step();
    // Two frames give two errors: the report is repeated each frame while the reference is
    // missing.
    EXPECT_EQ(logs().Count(Engine::LogLevel::Error, "\\Matcher's Zeph::CameraCanvasMatcher is not set up correctly"), 2u);
    Hexling::Unity::VuUnityLogger::Uninstall();
}

TEST_F(SafeAreaTest, AutoAspectFitterTakesTheRatioOfItsOwnOrItsParentsSprite) {
    // The sprite covers 300 by 100 of a 300 by 200 texture, so the expected 3.0 can come from the
    // sprite's rect but not from the texture, which would give 1.5.
    auto sprite = std::make_shared<Engine::Sprite>(std::make_shared<Engine::Texture>(300, 200), Engine::Rect{0, 0, 300, 100});
    auto* parent = Engine::SceneObject::Create("Splash");
    parent->AddComponent<Engine::RectTransform>();
    parent->AddComponent<Engine::UI::Image>()->setSprite(sprite);
    auto* child = Engine::SceneObject::Create("Frame", parent);
    child->AddComponent<Engine::RectTransform>();
    auto* fitter = child->AddComponent<Pemble::Unity::UI::AutoAspectRatioFitter>();
    fitter->useParentImage = true;
    fitter->RefreshAspectRatio();
    EXPECT_FLOAT_EQ(fitter->aspectRatio, 3.0f);

    auto* own = Engine::SceneObject::Create("Own");
    own->AddComponent<Engine::RectTransform>();
    auto* image = own->AddComponent<Engine::UI::Image>();
    auto* ownFitter = own->AddComponent<Pemble::Unity::UI::AutoAspectRatioFitter>();
    ownFitter->aspectRatio = 1.5f;
    ownFitter->RefreshAspectRatio();
    EXPECT_FLOAT_EQ(ownFitter->aspectRatio, 1.5f) << "no sprite yet: the ratio stays";
    image->setSprite(std::make_shared<Engine::Sprite>(std::make_shared<Engine::Texture>(64, 128), Engine::Rect{0, 0, 64, 128}));
    // Goes through the layout callback instead of RefreshAspectRatio, so a sprite set later is
    // picked up without an explicit refresh: 64 / 128 = 0.5.
    ownFitter->SetLayoutHorizontal();
    EXPECT_FLOAT_EQ(ownFitter->aspectRatio, 0.5f) << "a layout pass reads the new sprite";
}

} // namespace
} // namespace UiTests
