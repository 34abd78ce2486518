/*
 * Shared state and contract for groups that size and place child rects. A group is both measured
 * and measuring: the element getters return per-axis totals, so a group can sit inside another
 * group and be read there like any leaf. LayoutRebuilder drives the four virtual passes in a fixed
 * order, horizontal input, horizontal layout, vertical input, vertical layout, and later passes
 * build on what earlier ones stored. The row, column and grid classes override these passes, and
 * the row and column pass their work to helpers that take the axis as a parameter.
 */
#pragma once
// The base of the layout groups: padding, child alignment, the list of
// children it lays out (active, with a rect transform, not ignoring layout)
// and the totals it reports as a layout element. Setters mark the layout;
// code that writes the public fields calls SetDirty.

#include "engine/ui/UIRoles.h"
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/text/TextLayout.h"

namespace Engine { class RectTransform; }

namespace Engine::UI {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
public:
    // Each bit has its own reader: LayoutElement lets Calculate and LayoutUtility query the group,
    // LayoutController lets Control call its SetLayout methods, and LayoutGroup lets
    // MarkLayoutForRebuild climb through it. The self-controller bit is absent, so Control runs a
    // group in its second pass.
    std::uint32_t uiRoles() const override { return Role::LayoutElement | Role::LayoutController | Role::LayoutGroup; }
    // The cast to the exact base has to come before the conversion to void*, because with several
    // bases each interface can sit at a different address. The test is for equality, so a mask of
    // two roles yields null, as does Role::LayoutGroup, which is only a marker bit.
    void* uiInterface(std::uint32_t role) override {
        if (role == Role::LayoutElement) return static_cast<ILayoutElement*>(this);
        return role == Role::LayoutController ? static_cast<ILayoutController*>(this) : nullptr;
    }
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    void SetDirty();                                        // rebuild in this frame's layout stage

    void CalculateLayoutInputHorizontal() override;         // collects the children; subclasses call it first
    // Empty by default: the children were already gathered in the horizontal pass, which runs
    // first.
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return m_totalMin[0]; }
    float preferredWidth() const override { return m_totalPreferred[0]; }
    float flexibleWidth() const override { return m_totalFlexible[0]; }
    float minHeight() const override { return m_totalMin[1]; }
    float preferredHeight() const override { return m_totalPreferred[1]; }
    float flexibleHeight() const override { return m_totalFlexible[1]; }
    // At priority 0 another element on the same object overrides the group's totals with any
    // higher priority; at an equal priority the larger value wins.
    int layoutPriority() const override { return 0; }
    const std::vector<RectTransform*>& rectChildren() const { return m_rectChildren; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    RectTransform& rectTransform() const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Static, so neither overload can read the group's padding or alignment; the caller has to
    // work those into pos beforehand.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    // axis indexes a two-element array without a check: 0 is width, 1 is height.
    float totalMin(int axis) const { return m_totalMin[axis]; }
    float totalPreferred(int axis) const { return m_totalPreferred[axis]; }
    float totalFlexible(int axis) const { return m_totalFlexible[axis]; }

    // Borrowed pointers: the group does not keep the children alive, so the list is only as
    // current as the last horizontal input pass.
    std::vector<RectTransform*> m_rectChildren;

private:
    // Slot 0 is horizontal and slot 1 vertical. Until the first input pass the group reports zero
    // for each size.
    float m_totalMin[2] = {0, 0};
    float m_totalPreferred[2] = {0, 0};
    float m_totalFlexible[2] = {0, 0};
};

// Children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                       float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Children in cells of one size, filled row by row or column by column.
class GridLayoutGroup : public LayoutGroup {
public:
    // The numbers pack two sides: value % 2 is 1 for the right corners and value / 2 is 1 for the
    // lower ones, so LowerRight = 3 splits into 1 and 1. Keep them if the order of the names
    // changes.
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int axis);
};

} // namespace Engine::UI
