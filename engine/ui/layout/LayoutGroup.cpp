// Layout groups. Sections: the base (children, totals, placement helpers);
// horizontal and vertical groups; the grid.

#include "engine/ui/layout/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Engine::UI {

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Throughout these groups an int axis of 0 means horizontal and 1 means vertical.
float Axis2(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
Axis ToAxis(int axis) { return axis == 0 ? Axis::Horizontal : Axis::Vertical; }

} // namespace

// --- base ----------------------------------------------------------------------

RectTransform& LayoutGroup::rectTransform() const { return *static_cast<RectTransform*>(transform()); }

// The checked cast tolerates an object without a RectTransform. The layout passes use
// rectTransform(), whose cast is unchecked, so they require one.
void LayoutGroup::SetDirty() {
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void LayoutGroup::OnEnable() {
    Behaviour::OnEnable();
    SetDirty();
}

void LayoutGroup::OnDisable() {
    SetDirty();
    Behaviour::OnDisable();
}

// Collects the children that take part in this layout. The vertical calculation and both placement
// passes reuse the list, so this must run first, and the raw pointers must stay valid until those
// passes are over.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    m_rectChildren.clear();
    for (const auto& child : sceneObject()->children()) {
        // Skipped children take neither room nor spacing.
        if (child->destroyed() || !child->activeInHierarchy()) continue;
        auto* rt = dynamic_cast<RectTransform*>(child->transform());
        if (rt == nullptr || LayoutUtility::IgnoresLayout(*rt)) continue;
        m_rectChildren.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    m_totalMin[axis] = totalMin;
    m_totalPreferred[axis] = totalPreferred;
    m_totalFlexible[axis] = totalFlexible;
}

// Returns 0, 0.5 or 1 for start, middle or end. This relies on the enum running row by row, three
// values to a row: value 5 gives 5 % 3 = 2, so 1.0 horizontally, and 5 / 3 = 1, so 0.5 vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Finds where content of the given size starts, spreading the free space by the alignment. In a
// width of 200 with 10 of padding on each side, content of 100 leaves 80 free, so centred content
// starts at 10 + 40 = 50. Content that is too large makes the surplus negative and moves the start
// back unless the alignment is 0.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const Rect r = rectTransform().rect();
    const float available = axis == 0 ? r.width : r.height;
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// The position is an inset from the left or top edge, so vertical positions grow downwards.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, Axis2(child.sizeDelta, axis));
}

// --- horizontal and vertical -----------------------------------------------------

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                                                    float& preferred, float& flexible) const {
    // A child whose size is not controlled reports its current size as both minimum and preferred,
    // so its cell never shrinks below that size.
    if (!controlSize) {
        min = Axis2(child.sizeDelta, axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, ToAxis(axis));
        preferred = LayoutUtility::GetPreferredSize(child, ToAxis(axis));
        flexible = LayoutUtility::GetFlexibleSize(child, ToAxis(axis));
    }
    // Applies to uncontrolled children too: their cell grows, and the child is then aligned inside
    // it.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

// Adds up what the group itself will report to its parent. Along the group's direction children
// add up; across it the largest one decides.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMinimum = combinedPadding, totalPref = combinedPadding, totalFlex = 0;
    // True when the axis runs across the group's direction: height in a horizontal group, width in
    // a vertical one.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (auto* child : m_rectChildren) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMinimum = std::max(min + combinedPadding, totalMinimum);
            totalPref = std::max(preferred + combinedPadding, totalPref);
            totalFlex = std::max(flexible, totalFlex);
        } else {
            totalMinimum += min + spacing;
            totalPref += preferred + spacing;
            totalFlex += flexible;
        }
    }
    // The loop added spacing after every child, the last included. Preferred sizes 50, 30 and 40
    // with padding 20 and spacing 5 reach 155, and this brings them to 150. An empty group had no
    // spacing added, so it keeps its bare padding.
    if (!alongOtherAxis && !m_rectChildren.empty()) {
        totalMinimum -= spacing;
        totalPref -= spacing;
    }
    // Keeps preferred from falling below minimum, so the range used for interpolation during
    // placement is never negative.
    totalPref = std::max(totalMinimum, totalPref);
    SetLayoutInputForAxis(totalMinimum, totalPref, totalFlex, axis);
}

// Places the children from the totals that CalcAlongAxis stored, so that must have run for the
// same axis.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const Rect r = rectTransform().rect();
    const float size = axis == 0 ? r.width : r.height;
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const std::size_t count = m_rectChildren.size();
    auto childAt = [&](std::size_t i) -> RectTransform& { return *m_rectChildren[reverseArrangement ? count - 1 - i : i]; };

    if (alongOtherAxis) {
        const float innerSize = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
        for (std::size_t i = 0; i < count; ++i) {
            auto& child = childAt(i);
            float min = 0, preferred = 0, flexible = 0;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // With size 100, inner size 80, minimum 20 and preferred 50, a rigid child gets 50 and
            // a flexible one 80. A minimum of 120 wins over the inner size and overflows. The
            // inner max keeps the upper bound from dropping below the lower one, which std::clamp
            // requires.
            const float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                const float offsetInCell = (required - Axis2(child.sizeDelta, axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float itemFlexibleMultiplier = 0;
    const float surplus = size - totalPreferred(axis);
    if (surplus > 0) {
        if (totalFlexible(axis) == 0) {
            // With nothing flexible, the children move as one block. The stored total already
            // includes the padding and GetStartOffset adds it again, so it is taken off here.
            pos = GetStartOffset(axis, totalPreferred(axis) - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical()));
        } else if (totalFlexible(axis) > 0) {
            // Extra room per unit of flexibility: a surplus of 100 over weights 1 and 3 gives 25
            // per unit, so those children grow by 25 and 75.
            itemFlexibleMultiplier = surplus / totalFlexible(axis);
        }
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero; the factor then stays 0 and children start from their
    // minimum.
    if (totalMin(axis) != totalPreferred(axis)) {
        // How far the children can grow from minimum to preferred. With totals of 100 and 200 and
        // a size of 150 this is 0.5, so a child with minimum 20 and preferred 60 gets 40. Below
        // the total minimum it is 0, and the children overflow.
        minMaxLerp = std::clamp((size - totalMin(axis)) / (totalPreferred(axis) - totalMin(axis)), 0.0f, 1.0f);
    }
    for (std::size_t i = 0; i < count; ++i) {
        auto& child = childAt(i);
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = Lerp(min, preferred, minMaxLerp);
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - Axis2(child.sizeDelta, axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so uncontrolled children stay in
        // evenly spaced cells.
        pos += childSize + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Must come first, because the sums below run over the child list it fills.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

// --- grid ------------------------------------------------------------------------

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(m_rectChildren.size());
    const int n = std::max(1, constraintCount);
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = n;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up to whole columns: 7 children in 3 rows need 3. The small subtraction stops a
        // quotient just above a whole number from adding a column.
        minColumns = preferredColumns = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(n) - 0.001f));
    } else {
        minColumns = 1;
        // Prefers a roughly square grid: 10 children give 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float h = static_cast<float>(padding.horizontal());
    // Each column counts with its gap and the last gap is taken off: 3 columns of 100 with spacing
    // 10 and padding 20 need 20 + 330 - 10 = 340. The -1 states no flexible size.
    SetLayoutInputForAxis(h + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          h + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(m_rectChildren.size());
    const int n = std::max(1, constraintCount);
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(n) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = n;
    } else {
        // The row count depends on the real width, so the horizontal placement pass must have set
        // it before this runs.
        const float width = rectTransform().rect().width;
        // One spacing is added because the last column has no gap after it: width 340, padding 20,
        // spacing 10 and cells of 100 give 330 / 110 = 3 columns. The 0.001 keeps rounding from
        // losing a column that fits exactly.
        const int cellCountX = std::max(1, static_cast<int>(std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                                                        (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
    }
    const float space = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int count = static_cast<int>(m_rectChildren.size());
    if (axis == 0) {
        // Sizes only; positions come with the vertical pass, once heights are known.
        for (auto* child : m_rectChildren) {
            // Both anchors sit on the parent's top left corner, so sizeDelta is the cell's actual
            // size.
            child->anchorMin = child->anchorMax = {0, 1};
            child->sizeDelta = cellSize;
        }
        return;
    }
    // The clamps below use the count as their upper bound, so it must be at least 1.
    if (count == 0) return;
    const Rect r = rectTransform().rect();
    const int n = std::max(1, constraintCount);
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = n;
        // Integer division rounded up: 7 children in 3 columns make 2 full rows and a third for
        // the remainder.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = n;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // Cells that do not advance never fill the width, so the count is unlimited and the
        // division is avoided. The clamps below bring it down to the number of children.
        cellCountX = cellSize.x + spacing.x <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((r.width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                                                   (cellSize.x + spacing.x))));
        cellCountY = cellSize.y + spacing.y <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((r.height - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) /
                                                                   (cellSize.y + spacing.y))));
    }
    // The corner's value packs two flags: the remainder mirrors columns and the quotient mirrors
    // rows, so value 2 mirrors rows only.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis = 0, actualX = 0, actualY = 0;
    if (startAxis == StartAxis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts the columns and rows really used, so that alignment works on the occupied block.
        // Five children with room for 3 columns and 4 rows use 3 by 2.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis))));
    }
    const Vector2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                           static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int posX = 0, posY = 0;
        if (startAxis == StartAxis::Horizontal) {
            // Fills one line before starting the next: with 3 cells to a line, index 4 lands in
            // column 1, row 1. The vertical start axis swaps the two roles.
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Mirrors within the used columns, so with 3 of them the first child goes to column 2.
        if (cornerX == 1) posX = actualX - 1 - posX;
        if (cornerY == 1) posY = actualY - 1 - posY;
        auto& child = *m_rectChildren[static_cast<std::size_t>(i)];
        // Both axes are written in this one pass, since the horizontal pass set no positions.
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(posX), cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(posY), cellSize.y);
    }
}

} // namespace Engine::UI
