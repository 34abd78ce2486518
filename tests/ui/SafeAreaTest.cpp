#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "tests/support/EngineTest.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/widgets/VuSafeArea.h"

namespace UiTests {
namespace {

using Hexling::Unity::UI::ScreenEdge;
using Hexling::Unity::UI::VuSafeAreaCalculator;

class SafeAreaTest : public TestSupport::EngineTest {
protected:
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
    void TearDown() override {
        Hexling::Core::VuEvents::Shutdown();
        EngineTest::TearDown();
    }
};

TEST_F(SafeAreaTest, InsetsAtTwoScreenShapes) {
    struct Case { float w, h; Engine::Rect safe; float top, bottom, left, right; };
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
        EXPECT_NEAR(calculator->GetSafeAreaPoints(ScreenEdge::left), c.left * c.w, 1e-2f);
        EXPECT_EQ(calculator->GetSafeAreaPoints(ScreenEdge::top | ScreenEdge::left), 0.0f);
        Engine::Object::Destroy(calculator->sceneObject());
        Step();
    }
}

TEST_F(SafeAreaTest, AppliersFollowTheEventFromTheirCalculator) {
    auto* calculator = Build(1080, 2400, {0, 0, 1080, 2400});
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
    EXPECT_EQ(rect->sizeDelta.x, 0.0f);
    EXPECT_NEAR(offsetRect->anchoredPosition.y, 5.0f - 0.05f * 2400, 1e-3f);
    Engine::Screen::SetSafeArea(Engine::Rect{0, 0, 1080, 2200});   // a taller notch appears
    Step();
    EXPECT_NEAR(rect->anchorMax.y, 1.0f - 200.0f / 2400, 1e-5f);
}

TEST_F(SafeAreaTest, AspectMoverPicksTheNearestRatioAndTheFirstOfEquals) {
    EXPECT_EQ(Pemble::Unity::UI::AspectRatioMover::CalcClosestAspect(1.7f), Pemble::Unity::UI::AspectRatio::Landscape_16_9);
    EXPECT_EQ(Pemble::Unity::UI::AspectRatioMover::CalcClosestAspect(0.56f), Pemble::Unity::UI::AspectRatio::Portrait_16_9);
    Engine::Screen::SetResolution(1700, 1000);
    auto* wide = Engine::SceneObject::Create("Wide");
    auto* wider = Engine::SceneObject::Create("Wider");
    auto* mover = Engine::SceneObject::Create("Moved")->AddComponent<Pemble::Unity::UI::AspectRatioMover>();
    mover->Locations = {{Pemble::Unity::UI::AspectRatio::Landscape_16_10, wide->transform()},
                        {Pemble::Unity::UI::AspectRatio::Landscape_16_9, wider->transform()}};
    Step();
    EXPECT_EQ(mover->sceneObject()->parent(), wider);
}

} // namespace
} // namespace UiTests
