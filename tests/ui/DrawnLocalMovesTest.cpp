// Local moves of UI elements (tweens, fall-in animations, flying numbers) show
// where the element is drawn: the layout places a UI element by its anchored
// position, so a local position means its pivot relative to its parent's pivot.
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"
#include "ui/tween/GOTweakerKinds.h"
#include "ui/tween/NumberUI.h"
#include "ui/widgets/VuRectTransformTools.h"

namespace UiTests {
namespace {

using Engine::Vector3;
using Pemble::Unity::VuRectTransformTools;
using Zeph::GOTweaker;

class DrawnLocalMovesTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::SetResolution(1080, 1920);
        auto* canvas = Engine::SceneObject::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::UI::Canvas>();
        // A 400x400 panel whose pivot sits at its lower-left corner, 100 px right of the screen's middle.
        panel = Engine::SceneObject::Create("Panel", canvas);
        auto* rect = panel->AddComponent<Engine::RectTransform>();
        rect->sizeDelta = {400, 400};
        rect->pivot = {0, 0};
        rect->anchoredPosition = {100, 0};
    }
    void TearDown() override {
        GOTweaker::ResetGlobalList();
        EngineTest::TearDown();
    }
    Engine::RectTransform* Child(const char* name) {
        auto* object = Engine::SceneObject::Create(name, panel);
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->sizeDelta = {50, 50};
        rect->anchorMin = rect->anchorMax = {1, 1};   // laid out at the panel's upper-right corner
        return rect;
    }
    static Engine::Vector2 Centre(const Engine::RectTransform* rect) {
        const auto r = rect->worldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    Engine::SceneObject* panel = nullptr;
};

TEST_F(DrawnLocalMovesTest, LocalPositionIsThePivotRelativeToTheParentsPivot) {
    auto* child = Child("Badge");
    // The panel's pivot is at (640, 960); the child's centre at the panel's corner (1040, 1360).
    EXPECT_EQ(VuRectTransformTools::GetLocalPosition(child), (Vector3{400, 400, 0}));
    VuRectTransformTools::SetLocalPosition(child, {10, 20, 3});
    EXPECT_EQ(Centre(child), (Engine::Vector2{650, 980}));
    EXPECT_EQ(child->localPosition.z, 3.0f);
    auto* plain = Engine::SceneObject::Create("Plain");
    VuRectTransformTools::SetLocalPosition(plain->transform(), {1, 2, 3});
    EXPECT_EQ(plain->transform()->localPosition, (Vector3{1, 2, 3})) << "a plain transform keeps its own local position";
}

TEST_F(DrawnLocalMovesTest, TweensAndFlyingNumbersMoveWhereTheElementIsDrawn) {
    auto* moved = Child("Moved");
    GOTweaker::Move(nullptr, moved->sceneObject(), {0, 0, 0}, {-200, 100, 0}, 0.5f, true, true, GOTweaker::MoveStyle::Linear, "", 1);
    RunFor(0.3f);
    EXPECT_NEAR(Centre(moved).x, 640.0f - 200.0f * 0.6f, 3.0f) << "drawn part of the way";
    RunFor(0.3f);
    EXPECT_EQ(Centre(moved), (Engine::Vector2{440, 1060}));

    auto* number = Child("Number");
    auto* widget = number->sceneObject()->AddComponent<Zeph::NumberUI>();
    widget->numberText = number->sceneObject()->AddComponent<Engine::UI::Text>();
    const auto start = Centre(number);
    widget->PerformStyle(Zeph::NumberUI::Style::FloatOutLeft, VuRectTransformTools::GetLocalPosition(number), 0.0f, 1.0f);
    RunFor(1.05f);
    EXPECT_NEAR(Centre(number).x, start.x - 125.0f, 1e-3f);
    EXPECT_NEAR(Centre(number).y, start.y, 1e-3f);
}

} // namespace
} // namespace UiTests
