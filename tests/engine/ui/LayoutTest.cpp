/*
 * Checks how rectangles are placed from anchors, pivots and offsets, and how canvas scaling,
 * layout groups and fitters size them. The usual path is to build a parent with a group or fitter,
 * add children with preferred sizes, run Step() to lay them out, and compare the results with
 * numbers worked out by hand. Children are measured from their parent's lower-left corner with y
 * growing upwards, so the first row of a column has the highest y. Later tests cover when layout
 * runs again, who hears of a size change, and elements defined outside the toolkit.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/layout/Fitters.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiBuilders.h"

namespace {

using Engine::Rect;
using Engine::RectTransform;
using Engine::Vector2;
using namespace Engine::UI;
using TestSupport::MakeBox;
using TestSupport::MakeCanvas;
using TestSupport::MakeRect;

// A rect relative to its parent's lower-left corner, in screen pixels.
Rect InParent(const RectTransform& rt) {
    // The parent has to be a RectTransform, since the cast is unchecked. Both rectangles are in
    // screen pixels, so on a scaled canvas the result is in pixels too, not in canvas units.
    const Rect p = static_cast<const RectTransform*>(rt.parent())->worldRect();
    const Rect w = rt.worldRect();
    return {w.x - p.x, w.y - p.y, w.width, w.height};
}

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f) << label;
    EXPECT_NEAR(actual.y, expected.y, 0.05f) << label;
    EXPECT_NEAR(actual.width, expected.width, 0.05f) << label;
    EXPECT_NEAR(actual.height, expected.height, 0.05f) << label;
}

class Layout : public TestSupport::EngineTest {
protected:
    Engine::SceneObject* canvas = nullptr;
    void SetUp() override {
        // The base set-up comes first, as the canvas is built in the runtime that the base fixture
        // prepares.
        EngineTest::SetUp();
        canvas = MakeCanvas();
    }
    // The authored size, 40 by 20, differs on purpose from the preferred sizes passed in, so a
    // result shows whether the group sized the child or left it alone.
    RectTransform* Child(RectTransform* parent, const std::string& name, float prefW, float prefH) {
        auto* rt = MakeBox(parent->sceneObject(), name, {}, {40, 20});
        auto* e = rt->sceneObject()->AddComponent<LayoutElement>();
        e->SetPreferredWidth(prefW);
        e->SetPreferredHeight(prefH);
        return rt;
    }
};

TEST_F(Layout, AnchorsPivotsAndOffsetsPlaceRectsInTheParent) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect expected;
    };
    // In "offset band" the width is 400 - 40 = 360. The pivot lies at x = 200 + 10 and y = 200 -
    // 10, the middle of the top edge, so the lower-left corner is at 210 - 180 = 30 and 190 - 30 =
    // 160.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {150, 75, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {10, 10, 380, 180}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {50, 50}, {10, 20}, {10, 20, 50, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-5, -5}, {345, 145, 50, 50}},
        {"horizontal band", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 40}, {0, 0}, {0, 80, 400, 40}},
        {"top-left pivot at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 100}, {0, 0}, {200, 0, 100, 100}},
        {"offset band", {0, 1}, {1, 1}, {0.5f, 1}, {-40, 30}, {10, -10}, {30, 160, 360, 30}},
    };
    auto* parent = MakeBox(canvas, "Parent", {}, {400, 200});
    // Centred on the screen: 540 - 200 = 340 and 960 - 100 = 860.
    ExpectRect(parent->worldRect(), {340, 860, 400, 200}, "parent");
    for (const auto& c : cases) {
        auto* rt = MakeRect(parent->sceneObject(), c.name, c.anchorMin, c.anchorMax, c.sizeDelta, c.anchoredPosition);
        rt->pivot = c.pivot;
        ExpectRect(InParent(*rt), c.expected, c.name);
        // Offsets describe the same placement.
        const Vector2 min = rt->offsetMin(), max = rt->offsetMax();
        // Starts with zero size and position, so the two offsets alone have to bring back the
        // placement.
        auto* copy = MakeRect(parent->sceneObject(), std::string(c.name) + " copy", c.anchorMin, c.anchorMax, {0, 0}, {0, 0});
        // Set before the offsets: the same size and anchored position around another pivot would
        // give a shifted rectangle.
        copy->pivot = c.pivot;
        copy->SetOffsetMin(min);
        copy->SetOffsetMax(max);
        ExpectRect(InParent(*copy), c.expected, std::string(c.name) + " from offsets");
    }
}

TEST_F(Layout, CanvasScalerMatchesWidthOrHeightInLogSpace) {
    // With a match of 0.5 the width ratio is 1 and the height ratio 4. Halfway in log space is
    // sqrt(4) = 2, where a plain average would give 2.5.
    struct Case { float match; Vector2 reference; float expected; };
    const Case cases[] = {
        {0.0f, {540, 960}, 2.0f},                 // width: 1080 / 540
        {1.0f, {1080, 960}, 2.0f},                // height: 1920 / 960
        {0.5f, {1080, 480}, 2.0f},                // sqrt(1 * 4)
    };
    for (const auto& c : cases) {
        CanvasScaler scaler;
        scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = c.reference;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScale({1080, 1920}, 420), c.expected, 1e-4) << c.match;
    }
    // Both screen ratios are 2, so the scale is 2 whatever the match. The canvas stays 540 units
    // wide, and a box of 100 units is drawn 200 pixels wide from 540 - 100 = 440.
    auto* scaled = MakeCanvas("Scaled", 1, {540, 960});
    Step();
    auto* rt = static_cast<RectTransform*>(scaled->transform());
    EXPECT_NEAR(rt->rect().width, 540, 0.01f);
    auto* box = MakeBox(scaled, "Box", {0, 0}, {100, 100});
    ExpectRect(box->worldRect(), {440, 860, 200, 200}, "a 100-unit box is 200 pixels");
}

// One group set-up and where its three children should land. When controlSize is false the
// children keep their authored 40 by 20; forceExpand and controlSize each apply to both axes.
struct GroupCase {
    const char* name;
    RectOffset padding;
    float spacing;
    TextAnchor alignment;
    bool forceExpand;
    bool controlSize;
    bool reverse;
    Rect expected[3];
};

TEST_F(Layout, HorizontalGroupPlacesChildrenByPaddingSpacingAlignmentAndExpansion) {
    const float third = 400.0f / 3.0f;
    // In the centred case the padding is left, right, top, bottom. The row needs 3 * 50 + 2 * 5 =
    // 160 of the 370 left inside, so it starts at 10 + 210 / 2 = 115. Vertically 80 is left for a
    // height of 30, which gives 15 + 25 = 40.
    const GroupCase cases[] = {
        {"defaults expand", {}, 0, TextAnchor::UpperLeft, true, true, false,
         {{0, 0, third, 100}, {third, 0, third, 100}, {2 * third, 0, third, 100}}},
        {"preferred sizes", {}, 0, TextAnchor::UpperLeft, false, true, false, {{0, 70, 50, 30}, {50, 70, 50, 30}, {100, 70, 50, 30}}},
        {"padding, spacing, centred", {10, 20, 5, 15}, 5, TextAnchor::MiddleCenter, false, true, false,
         {{115, 40, 50, 30}, {170, 40, 50, 30}, {225, 40, 50, 30}}},
        {"lower right", {}, 0, TextAnchor::LowerRight, false, true, false, {{250, 0, 50, 30}, {300, 0, 50, 30}, {350, 0, 50, 30}}},
        {"sizes left to the children", {}, 0, TextAnchor::UpperLeft, true, false, false,
         {{0, 80, 40, 20}, {third, 80, 40, 20}, {2 * third, 80, 40, 20}}},
        {"reversed", {}, 0, TextAnchor::UpperLeft, false, true, true, {{100, 70, 50, 30}, {50, 70, 50, 30}, {0, 70, 50, 30}}},
    };
    for (const auto& c : cases) {
        // The groups of all cases pile up at the same place on one canvas; this does no harm
        // because each child is measured against its own group.
        auto* group = MakeBox(canvas, c.name, {}, {400, 100});
        auto* g = group->sceneObject()->AddComponent<HorizontalLayoutGroup>();
        g->padding = c.padding;
        g->spacing = c.spacing;
        g->childAlignment = c.alignment;
        g->childForceExpandWidth = g->childForceExpandHeight = c.forceExpand;
        g->childControlWidth = g->childControlHeight = c.controlSize;
        g->reverseArrangement = c.reverse;
        RectTransform* kids[3];
        for (int i = 0; i < 3; ++i) kids[i] = Child(group, "C" + std::to_string(i), 50, 30);
        Step();
        for (int i = 0; i < 3; ++i) ExpectRect(InParent(*kids[i]), c.expected[i], std::string(c.name) + " child " + std::to_string(i));
    }
}

TEST_F(Layout, VerticalGroupRunsTopToBottomAndReportsItsTotals) {
    auto* group = MakeBox(canvas, "Column", {}, {400, 200});
    auto* g = group->sceneObject()->AddComponent<VerticalLayoutGroup>();
    g->padding = {0, 0, 5, 0};
    g->spacing = 10;
    g->childForceExpandWidth = g->childForceExpandHeight = false;
    RectTransform* kids[3];
    for (int i = 0; i < 3; ++i) kids[i] = Child(group, "R" + std::to_string(i), 50, 30);
    // Created after the three rows, so once active it becomes the fourth row and moves none of
    // them.
    auto* hidden = Child(group, "Hidden", 50, 30);
    hidden->sceneObject()->SetActive(false);
    // Stays active but asks to be left out, so it adds neither height nor spacing to the totals,
    // before or after the hidden row appears.
    auto* ignored = Child(group, "Ignored", 50, 30);
    ignored->sceneObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    Step();
    // The first row's lower edge is 200 - 5 - 30 = 165, and each further row is 30 + 10 lower. The
    // fourth lands at 165 - 120 = 45.
    for (int i = 0; i < 3; ++i) ExpectRect(InParent(*kids[i]), {0, 165.0f - 40.0f * static_cast<float>(i), 50, 30}, "row " + std::to_string(i));
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(*group), 5 + 3 * 30 + 2 * 10);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*group), 50);
    // Activating a child marks the group: the next frame makes room for it.
    hidden->sceneObject()->SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(*group), 5 + 4 * 30 + 3 * 10);
    ExpectRect(InParent(*hidden), {0, 45, 50, 30}, "activated row");
}

TEST_F(Layout, GridFillsCellsFromItsStartCornerAndAxis) {
    struct Case {
        const char* name;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Constraint constraint;
        TextAnchor alignment;
        Vector2 expectedFirst, expectedLast;   // lower-left corners of children 0 and 4
    };
    // Five cells in two columns make three rows, a block of 210 by 170. Centred in 400 by 300 it
    // leaves 95 at the side and 65 below, so child 4, in the bottom row, is at {95, 65}. The
    // flexible case fits three columns, 320 wide; counting from the lower right, child 0 is at x =
    // 220 and child 4, second in the upper row, at x = 110.
    const Case cases[] = {
        {"two columns", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Constraint::FixedColumnCount, TextAnchor::UpperLeft, {0, 250}, {0, 130}},
        {"two columns centred", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Constraint::FixedColumnCount, TextAnchor::MiddleCenter,
         {95, 185}, {95, 65}},
        {"flexible from the lower right", GridLayoutGroup::Corner::LowerRight, GridLayoutGroup::Constraint::Flexible, TextAnchor::UpperLeft,
         {220, 190}, {110, 250}},
    };
    for (const auto& c : cases) {
        auto* grid = MakeBox(canvas, c.name, {}, {400, 300});
        auto* g = grid->sceneObject()->AddComponent<GridLayoutGroup>();
        g->cellSize = {100, 50};
        g->spacing = {10, 10};
        g->startCorner = c.corner;
        g->constraint = c.constraint;
        // Matters for the fixed-column cases only; the flexible case ends up with three columns
        // despite the 2.
        g->constraintCount = 2;
        g->childAlignment = c.alignment;
        RectTransform* kids[5];
        for (int i = 0; i < 5; ++i) kids[i] = MakeBox(grid->sceneObject(), "Cell" + std::to_string(i), {}, {10, 10});
        Step();
        const Rect first = InParent(*kids[0]), last = InParent(*kids[4]);
        ExpectRect(first, {c.expectedFirst.x, c.expectedFirst.y, 100, 50}, std::string(c.name) + " first");
        ExpectRect(last, {c.expectedLast.x, c.expectedLast.y, 100, 50}, std::string(c.name) + " last");
    }
}

TEST_F(Layout, FittersSizeTheirRectToContentOrAspect) {
    // A column that fits its content, inside which each row fits its own content (nested groups).
    auto* column = MakeBox(canvas, "Column", {}, {10, 10});
    auto* v = column->sceneObject()->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandHeight = v->childForceExpandWidth = false;
    v->spacing = 4;
    // Uses the size that the group on the same object reports, so the authored 10 by 10 is
    // replaced. The rows' sizes have to be known before the column's can be right.
    auto* fit = column->sceneObject()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int r = 0; r < 2; ++r) {
        auto* row = MakeRect(column->sceneObject(), "Row" + std::to_string(r));
        auto* h = row->sceneObject()->AddComponent<HorizontalLayoutGroup>();
        h->childForceExpandHeight = h->childForceExpandWidth = false;
        h->spacing = 2;
        for (int i = 0; i < 3; ++i) Child(row, "Item" + std::to_string(i), 20, 30);
    }
    Step();
    EXPECT_NEAR(column->rect().width, 3 * 20 + 2 * 2, 0.01f);
    EXPECT_NEAR(column->rect().height, 2 * 30 + 4, 0.01f);
    auto* row1 = column->Find("Row1");
    ASSERT_NE(row1, nullptr);
    // Each row is 3 * 20 + 2 * 2 = 64 wide. The second is the lower one, so it starts at y = 0,
    // and its last item follows two items and two gaps: 2 * 22 = 44.
    ExpectRect(InParent(*static_cast<RectTransform*>(row1)), {0, 0, 64, 30}, "second row");
    ExpectRect(InParent(*static_cast<RectTransform*>(row1->Find("Item2"))), {44, 0, 20, 30}, "last item of the second row");

    struct AspectCase { AspectRatioFitter::AspectMode mode; float ratio; Vector2 size; };
    // The parent is 400 by 200 and the child 200 by 50. The first two modes keep one side of the
    // child and derive the other: 200 / 2 = 100 and 50 * 2 = 100. The last two take a square from
    // the parent: the largest that fits inside, or the smallest that covers it.
    const AspectCase aspects[] = {
        {AspectRatioFitter::AspectMode::WidthControlsHeight, 2, {200, 100}},
        {AspectRatioFitter::AspectMode::HeightControlsWidth, 2, {100, 50}},
        {AspectRatioFitter::AspectMode::FitInParent, 1, {200, 200}},
        {AspectRatioFitter::AspectMode::EnvelopeParent, 1, {400, 400}},
    };
    for (const auto& a : aspects) {
        auto* parent = MakeBox(canvas, "AspectParent", {}, {400, 200});
        auto* rt = MakeBox(parent->sceneObject(), "Fitted", {}, {200, 50});
        auto* f = rt->sceneObject()->AddComponent<AspectRatioFitter>();
        f->aspectMode = a.mode;
        f->aspectRatio = a.ratio;
        Step();
        EXPECT_NEAR(rt->rect().width, a.size.x, 0.01f) << static_cast<int>(a.mode);
        EXPECT_NEAR(rt->rect().height, a.size.y, 0.01f) << static_cast<int>(a.mode);
    }
}

TEST_F(Layout, AFrameWithNothingMarkedRebuildsNothingAndAChangeRebuildsOnlyItsRoot) {
    auto* a = MakeBox(canvas, "A", {}, {400, 100});
    a->sceneObject()->AddComponent<HorizontalLayoutGroup>();
    auto* b = MakeBox(canvas, "B", {}, {400, 100});
    b->sceneObject()->AddComponent<HorizontalLayoutGroup>();
    auto* item = Child(a, "Item", 50, 30);
    // B never changes after the first layout, so a count of 1 below shows that changing the item
    // in A left B's root alone.
    Child(b, "Other", 50, 30);
    Step();
    auto* ui = Engine::UI::UISystem::Current();
    RunFrames(3);
    // The count is for the latest frame, not a running total: it goes to 1 on a change and back to
    // 0 one frame later.
    EXPECT_EQ(ui->layoutRootsRebuilt(), 0);
    item->sceneObject()->GetComponent<LayoutElement>()->SetPreferredWidth(80);
    Step();
    EXPECT_EQ(ui->layoutRootsRebuilt(), 1);
    Step();
    EXPECT_EQ(ui->layoutRootsRebuilt(), 0);
    // A new screen size re-lays the whole canvas.
    Engine::Screen::SetResolution(720, 1280);
    Step();
    // One root, although two groups sit on the canvas, because the canvas itself is laid out from
    // the top.
    EXPECT_EQ(ui->layoutRootsRebuilt(), 1);
    EXPECT_NEAR(static_cast<RectTransform*>(canvas->transform())->rect().width, 720, 0.01f);
}

TEST_F(Layout, DimensionListenersHearWhenTheirRectChangesSize) {
    auto* group = MakeBox(canvas, "Group", {}, {400, 100});
    group->sceneObject()->AddComponent<HorizontalLayoutGroup>();
    auto* item = Child(group, "Item", 50, 30);
    int heard = 0;
    auto token = item->RegisterDimensionsChangedCallback([&] { ++heard; });
    Step();
    // The group expands its only child to 400 by 100. Width and height both change, yet the
    // listener is called once.
    EXPECT_EQ(heard, 1);   // laid out from its authored 40x20
    RunFrames(2);
    EXPECT_EQ(heard, 1);
    item->sceneObject()->GetComponent<LayoutElement>()->SetPreferredWidth(80);
    // While the width is expanded, the item fills all 400 whatever it prefers, so the new
    // preferred width would change nothing and no call would come.
    group->sceneObject()->GetComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
    // Asks for a new layout after the group's own setting was assigned. All three changes come
    // before one Step(), so they lead to a single call.
    group->sceneObject()->GetComponent<HorizontalLayoutGroup>()->SetDirty();
    Step();
    EXPECT_EQ(heard, 2);
    EXPECT_NEAR(item->rect().width, 80, 0.01f);
}

} // namespace

namespace {

// A game-side layout element that declares no UI roles of its own.
class SquareSlot : public Engine::Behaviour, public Engine::UI::ILayoutElement {
public:
    float side = 70;
    // Only the preferred sizes carry a real value; the minimum and flexible ones answer -1, so the
    // slot's size comes from side.
    float minWidth() const override { return -1; }
    float preferredWidth() const override { return side; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return -1; }
    float preferredHeight() const override { return side; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 1; }
};

TEST_F(Layout, ComponentsOutsideTheToolkitTakePartInLayout) {
    auto* row = MakeBox(canvas, "Row", {}, {400, 100});
    auto* h = row->sceneObject()->AddComponent<HorizontalLayoutGroup>();
    h->childForceExpandWidth = h->childForceExpandHeight = false;
    auto* a = MakeBox(row->sceneObject(), "A", {}, {10, 10});
    a->sceneObject()->AddComponent<SquareSlot>();
    auto* b = MakeBox(row->sceneObject(), "B", {}, {10, 10});
    b->sceneObject()->AddComponent<SquareSlot>()->side = 30;
    // The slots were authored 10 by 10, so the sizes below can come only from their side values.
    // Both hang from the top of the row: 100 - 70 = 30 and 100 - 30 = 70.
    Step();
    ExpectRect(InParent(*a), {0, 30, 70, 70}, "first slot");
    ExpectRect(InParent(*b), {70, 70, 30, 30}, "second slot");
}

} // namespace
