/*
 * Checks that a rectangle's position() is the screen point where its pivot is drawn, and that
 * moving or reparenting it by screen place keeps this true. A table of outer and inner placements
 * supplies the geometry, covering stretched anchors, off-centre pivots, a scaled parent and a
 * scaled canvas. The fixture builds each pair on a plain or a scaled canvas, and the tests compare
 * position() both with hand-worked pixels and with a point derived from worldRect().
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiBuilders.h"

namespace {

using Engine::Rect;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;
using TestSupport::MakeCanvas;
using TestSupport::MakeRect;

struct Placement {
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    // Uniform in x and y. It stays last with a default so that most table rows can leave it out of
    // their braces.
    float scale = 1.0f;
};

RectTransform* Place(Engine::SceneObject* parent, const std::string& name, const Placement& p) {
    auto* rt = MakeRect(parent, name, p.anchorMin, p.anchorMax, p.sizeDelta, p.anchoredPosition);
    rt->pivot = p.pivot;
    rt->localScale = Vector3{p.scale, p.scale, 1.0f};
    return rt;
}

// The pivot point of the rectangle the renderer draws.
Vector2 DrawnPivot(const RectTransform& rt) {
    // worldRect() already includes each scale, so the pivot fraction is applied to pixel sizes
    // directly. This gives a second route to the point, without calling position().
    const Rect w = rt.worldRect();
    return {w.x + w.width * rt.pivot.x, w.y + w.height * rt.pivot.y};
}

void ExpectPoint(Vector3 actual, Vector2 expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << label;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << label;
}

void ExpectSameRect(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << label;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << label;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << label;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << label;
}

struct Case {
    const char* name;
    bool scaledCanvas;          // a canvas of 540 x 960 units on the 1080 x 1920 screen
    Placement outer, inner;
    // Worked out by hand from the two placements, so position() and worldRect() can't agree on a
    // wrong point unnoticed.
    Vector2 innerPivot;         // where the inner pivot is drawn, screen pixels
};

// For the rect scaled twice, the outer pivot is at (640, 960) and 200 by 100 units are drawn as
// 400 by 200 pixels. Its lower-right corner is (840, 860), and the inner offset of 5 counts
// double: (850, 870). For the scaled canvas, the offset {10, 20} puts the outer centre at (560,
// 1000), and its corner is 100 pixels back on each axis: (460, 900).
const Case kCases[] = {
    {"centred in centred", false,
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 0}}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {30, -20}},
     {570, 940}},
    {"corner anchors and pivots", false,
     {{0, 0}, {0, 0}, {0, 0}, {400, 200}, {100, 50}}, {{1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10}},
     {490, 240}},
    {"top-left child of a stretched rect", false,
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-80, -80}, {0, 0}}, {{0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -30}},
     {60, 1850}},
    {"band with an off-centre pivot", false,
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, {0, 0}}, {{0, 0.5f}, {1, 0.5f}, {0.25f, 0}, {-40, 30}, {0, 10}},
     {640, 1070}},
    {"child of a rect scaled twice", false,
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {100, 0}, 2.0f}, {{1, 0}, {1, 0}, {0, 0}, {20, 20}, {5, 5}},
     {850, 870}},
    {"on a canvas scaled twice", true,
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {10, 20}}, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {10, 10}, {0, 0}},
     {460, 900}},
};

class RectPosition : public TestSupport::EngineTest {
protected:
    Engine::SceneObject* plain = nullptr;
    Engine::SceneObject* scaled = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        plain = MakeCanvas("Plain");
        scaled = MakeCanvas("Scaled", 1, {540, 960});
        // Runs a frame before anything is placed, so that the canvas scale of 2 is in force when
        // screen positions are read.
        Step();
    }
    RectTransform* Inner(const Case& c) {
        // The outer rect isn't returned, but a test can reach it as the inner one's parent().
        auto* outer = Place(c.scaledCanvas ? scaled : plain, std::string(c.name) + " outer", c.outer);
        return Place(outer->sceneObject(), c.name, c.inner);
    }
};

TEST_F(RectPosition, PositionIsTheDrawnPivotAndSettingItMovesWhatIsDrawn) {
    for (const auto& c : kCases) {
        auto* inner = Inner(c);
        ExpectPoint(inner->position(), c.innerPivot, c.name);
        ExpectPoint(inner->position(), DrawnPivot(*inner), std::string(c.name) + ": drawn");

        const Rect before = inner->worldRect();
        const Vector2 target{c.innerPivot.x + 123.0f, c.innerPivot.y - 77.0f};
        // The target is in pixels, so the setter has to undo every scale above it: on the scaled
        // canvas a move of 123 pixels is 61.5 units.
        inner->SetPosition(Vector3{target.x, target.y, 0.0f});
        ExpectPoint(inner->position(), target, std::string(c.name) + ": set");
        ExpectSameRect(inner->worldRect(), {before.x + 123.0f, before.y - 77.0f, before.width, before.height}, std::string(c.name) + ": moved");
    }
}

TEST_F(RectPosition, ReparentingKeepsTheOnScreenPlace) {
    // Differs from the table's parents in anchor, size and scale, so keeping the anchored numbers
    // unchanged would move the drawn rectangle.
    const Placement elsewhere{{1, 0}, {1, 0}, {1, 0}, {300, 300}, {-40, 60}, 0.5f};
    for (const auto& from : kCases) {
        for (const bool toScaledCanvas : {false, true}) {
            const std::string label = std::string(from.name) + (toScaledCanvas ? " to the scaled canvas" : " to the plain canvas");
            auto* inner = Inner(from);
            // Home and the anchored position are kept before the move, because reparenting
            // replaces the parent and may rewrite the anchored position.
            auto* home = inner->parent();
            auto* other = Place(toScaledCanvas ? scaled : plain, label + " target", elsewhere);
            const Rect before = inner->worldRect();
            const Vector2 anchoredBefore = inner->anchoredPosition;
            inner->SetParent(other, true);
            // Just the pivot point is compared here: an inner rect with stretched anchors takes
            // its width from its parent. The whole rectangle is compared once it is back home.
            ExpectPoint(inner->position(), from.innerPivot, label);
            ExpectPoint(Vector3{DrawnPivot(*inner).x, DrawnPivot(*inner).y, 0}, from.innerPivot, label + ": drawn");
            // Back home it is drawn exactly as before, from the same anchored place.
            inner->SetParent(home, true);
            ExpectSameRect(inner->worldRect(), before, label + ": back");
            EXPECT_NEAR(inner->anchoredPosition.x, anchoredBefore.x, 0.01f) << label;
            EXPECT_NEAR(inner->anchoredPosition.y, anchoredBefore.y, 0.01f) << label;
        }
    }
}

} // namespace
