/*
 * Helpers for dropdowns, labels, scroll views and layout elements. Scrolling to a child is the sum
 * of two parts: where the content must sit for its left or top edge to meet a point of the view,
 * minus how far the wanted point of the child lies from that edge. The search for the closest
 * child works on drawn rectangles instead, so it reflects the current scroll position. Layout
 * values travel as LayoutElementData, which ReparentWithGhost uses to give a placeholder the same
 * claim on space as the element it replaces.
 */
#include "ui/widgets/VuUIExtensions.h"

#include <limits>
#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Pemble::Unity::UI {

namespace {

Engine::RectTransform* ChildRect(Engine::RectTransform* parent, int index) {
    if (!parent) return nullptr;
    auto* child = parent->sceneObject()->GetChild(index);
    return child ? dynamic_cast<Engine::RectTransform*>(child->transform()) : nullptr;
}

// Falls back to the scroll object's own rectangle when no viewport is set. The scroll must not be
// null; callers check it first.
Engine::RectTransform* ViewOf(Engine::UI::ScrollRect* scroll) {
    if (auto* viewport = scroll->viewport.Get()) return viewport;
    return dynamic_cast<Engine::RectTransform*>(scroll->sceneObject()->transform());
}

// A point of a rectangle counted from its top-left corner (x right, y down), where it is drawn.
Engine::Vector3 PointFromTopLeft(const Engine::RectTransform& rect, float px, float py) {
    const auto drawn = rect.worldRect();
    // World y grows upwards, hence the flip: for a rectangle at y = 100 with height 50, py = 0
    // gives 150, the top, and py = 1 gives 100.
    return Engine::Vector3{drawn.x + drawn.width * px, drawn.y + drawn.height * (1.0f - py), 0.0f};
}

} // namespace

void VuUIExtensions::SetValue(Engine::UI::Dropdown* dropdown, const std::string& value) {
    if (!dropdown) throw std::invalid_argument("The dropdown is missing");
    // The first option with the text wins, and if none matches the current selection is left as it
    // is.
    for (std::size_t i = 0; i < dropdown->options.size(); ++i) {
        if (dropdown->options[i].text == value) {
            dropdown->SetValue(static_cast<int>(i));
            return;
        }
    }
}

std::string VuUIExtensions::GetValue(const Engine::UI::Dropdown* dropdown) {
    if (!dropdown) throw std::invalid_argument("The dropdown is missing");
    const int v = dropdown->value();
    // A value outside the options, such as -1 or one left over from a longer list, yields an empty
    // string.
    return v >= 0 && v < static_cast<int>(dropdown->options.size()) ? dropdown->options[static_cast<std::size_t>(v)].text : std::string();
}

void VuUIExtensions::SafeSetText(Engine::UI::Text* textLabel, const std::string& value) {
    if (textLabel) textLabel->setText(value);
}

void VuUIExtensions::SafeSetText(Hexling::Unity::AnyText& textLabel, const std::string& value) {
    if (textLabel) textLabel.setText(value);
}

float VuUIExtensions::GetHorizontalDisplacementToChildWithPivot(Engine::RectTransform* parent, int index, float preferredPivot) {
    auto* child = ChildRect(parent, index);
    if (!child) return 0.0f;
    const float w = child->size().x;
    // Steps from the child's pivot back to its left edge, then forward to the wanted fraction.
    // With x = 150, width 100 and pivot 0.5 the edge is at 100, so a preferred pivot of 0 gives
    // 100 and 1 gives 200. The result counts from the child's anchor.
    return child->anchoredPosition.x - w * child->pivot.x + w * preferredPivot;
}

float VuUIExtensions::GetVerticalDisplacementToChildWithPivot(Engine::RectTransform* parent, int index, float preferredPivot) {
    auto* child = ChildRect(parent, index);
    if (!child) return 0.0f;
    const float h = child->size().y;
    // Here the preferred pivot counts from the top while the child's own pivot counts from the
    // bottom. With y = -50, height 100 and pivot 0.5 the bottom is at -100, so 0 gives 0, the top,
    // and 1 gives -100.
    return child->anchoredPosition.y - h * child->pivot.y + (1.0f - preferredPivot) * h;
}

float VuUIExtensions::GetContentHorizontalDisplacement(Engine::RectTransform* view, Engine::RectTransform* content, float viewPivot) {
    if (!view || !content) return 0.0f;
    // Gives the anchored x that puts the content's left edge at viewPivot across the view, taking
    // the anchor as the midpoint of anchorMin and anchorMax. For a view of 400, content of 1000,
    // pivot and anchors at 0.5 and viewPivot 0 this is 500 - 200 = 300: the pivot lands at 500 and
    // the left edge at 0.
    return content->size().x * content->pivot.x - view->size().x * ((content->anchorMin.x + content->anchorMax.x) * 0.5f - viewPivot);
}

float VuUIExtensions::GetContentVerticalDisplacement(Engine::RectTransform* view, Engine::RectTransform* content, float viewPivot) {
    if (!view || !content) return 0.0f;
    // The vertical counterpart aligns the content's top edge, and viewPivot counts from the
    // bottom, so 1 is the top of the view. For a view of 300, content of 900, pivot and anchors at
    // 0.5 and viewPivot 1 the result is 150 - 450 = -300, which brings both top edges together.
    return view->size().y * (viewPivot - (content->anchorMin.y + content->anchorMax.y) * 0.5f) - content->size().y * (1.0f - content->pivot.y);
}

float VuUIExtensions::GetContentHorizontalDisplacement(Engine::RectTransform* view, Engine::RectTransform* content, float viewPivot,
                                                       float childPivot, int childIndex) {
    // Subtracting the child's offset puts the child's point, not the content's edge, on the view
    // point. The child's offset counts from its own anchor, so the sum holds for children anchored
    // to the content's left edge.
    return GetContentHorizontalDisplacement(view, content, viewPivot) - GetHorizontalDisplacementToChildWithPivot(content, childIndex, childPivot);
}

float VuUIExtensions::GetContentVerticalDisplacement(Engine::RectTransform* view, Engine::RectTransform* content, float viewPivot,
                                                     float childPivot, int childIndex) {
    // This overload takes viewPivot from the top and turns it round for the helper, which counts
    // from the bottom. Children need to be anchored to the content's top edge for the sum to hold.
    return GetContentVerticalDisplacement(view, content, 1.0f - viewPivot) - GetVerticalDisplacementToChildWithPivot(content, childIndex, childPivot);
}

void VuUIExtensions::MoveChildIntoView(Engine::UI::ScrollRect* scroll, int index, HorizontalJustification justification) {
    auto* content = scroll ? scroll->content.Get() : nullptr;
    if (!content) return;
    const float p = PivotOf(justification);
    // The same fraction serves view and child, so left meets left and centre meets centre. Only x
    // is written, and it is not limited to the scroll range here. A child without a rectangle
    // counts as offset 0.
    content->anchoredPosition.x =
        GetContentHorizontalDisplacement(ViewOf(scroll), content, p) - GetHorizontalDisplacementToChildWithPivot(content, index, p);
}

void VuUIExtensions::MoveChildIntoView(Engine::UI::ScrollRect* scroll, int index, VerticalJustification justification) {
    auto* content = scroll ? scroll->content.Get() : nullptr;
    if (!content) return;
    const float p = PivotOf(justification);
    // The fraction p counts from the top, so it is reversed for the view term and passed unchanged
    // for the child term.
    content->anchoredPosition.y =
        GetContentVerticalDisplacement(ViewOf(scroll), content, 1.0f - p) - GetVerticalDisplacementToChildWithPivot(content, index, p);
}

int VuUIExtensions::GetChildClosestToPivot(Engine::UI::ScrollRect* scroll, float viewPivotX, float viewPivotY,
                                           std::optional<float> childPivotX, std::optional<float> childPivotY) {
    auto* content = scroll ? scroll->content.Get() : nullptr;
    auto* view = scroll ? ViewOf(scroll) : nullptr;
    if (!content || !view) return -1;
    const auto target = PointFromTopLeft(*view, viewPivotX, viewPivotY);
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < content->sceneObject()->childCount(); ++i) {
        auto* child = ChildRect(content, i);
        if (!child) continue;
        const auto point = PointFromTopLeft(*child, childPivotX.value_or(child->pivot.x), childPivotY.value_or(child->pivot.y));
        const auto d = point - target;
        // Squared distance is enough for comparing and saves the root. The strict comparison below
        // means that of two equally near children the one with the lower index is returned; -1
        // remains if no child has a rectangle.
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int VuUIExtensions::GetChildClosestToEdge(Engine::UI::ScrollRect* scroll, HorizontalJustification horizontal, VerticalJustification vertical) {
    const float x = PivotOf(horizontal), y = PivotOf(vertical);
    return GetChildClosestToPivot(scroll, x, y, x, y);
}

LayoutElementData VuUIExtensions::GetLayoutData(const Engine::UI::LayoutElement& e) {
    // Filled by position, so the order must match the fields of LayoutElementData.
    return {e.ignoreLayout(), e.minWidth(), e.minHeight(), e.preferredWidth(), e.preferredHeight(), e.flexibleWidth(), e.flexibleHeight()};
}

LayoutElementData VuUIExtensions::GetLayoutData(Engine::RectTransform* rect) {
    if (!rect) return LayoutElementData::empty();
    if (auto* element = rect->sceneObject()->GetComponent<Engine::UI::LayoutElement>()) return GetLayoutData(*element);
    using Engine::UI::LayoutUtility;
    // Without a layout element the values come from whatever else on the object takes part in
    // layout, and ignoreLayout is taken as false.
    return {false, LayoutUtility::GetMinWidth(*rect), LayoutUtility::GetMinHeight(*rect), LayoutUtility::GetPreferredWidth(*rect),
            LayoutUtility::GetPreferredHeight(*rect), LayoutUtility::GetFlexibleWidth(*rect), LayoutUtility::GetFlexibleHeight(*rect)};
}

void VuUIExtensions::SetLayoutData(Engine::UI::LayoutElement& e, const LayoutElementData& d) {
    e.SetIgnoreLayout(d.ignoreLayout);
    e.SetMinWidth(d.minWidth);
    e.SetMinHeight(d.minHeight);
    e.SetPreferredWidth(d.preferredWidth);
    e.SetPreferredHeight(d.preferredHeight);
    e.SetFlexibleWidth(d.flexibleWidth);
    e.SetFlexibleHeight(d.flexibleHeight);
}

// Moves the element to another parent and leaves a placeholder with its name, geometry and layout
// values in the old slot, so its former siblings do not close the gap. Nothing here keeps the
// ghost, so the caller must hold on to the returned object to remove it later.
Engine::SceneObject* VuUIExtensions::ReparentWithGhost(Engine::RectTransform* rect, Engine::Transform* parent) {
    if (!rect) return nullptr;
    auto* element = rect->sceneObject();
    auto* oldParent = element->parent();
    auto* ghost = Engine::SceneObject::Create(element->name() + "(Ghost)");
    auto* ghostRect = ghost->AddComponent<Engine::RectTransform>();
    // Everything is read before the move, since changing the parent replaces the sibling index and
    // can alter the rectangle's values.
    const int sibling = element->GetSiblingIndex();
    const auto sizeDelta = rect->sizeDelta;
    const auto anchorMin = rect->anchorMin, anchorMax = rect->anchorMax;
    const auto pivot = rect->pivot;
    const auto anchoredPosition = rect->anchoredPosition;
    const auto localPosition = rect->localPosition;
    const auto worldPosition = rect->position();
    const auto localScale = rect->localScale;
    const auto rotation = rect->localRotationZ;
    const auto layout = GetLayoutData(rect);
    element->SetParent(parent ? parent->sceneObject() : nullptr, true);
    ghost->SetParent(oldParent, false);
    // Set after the parent, because the index is a place among that parent's children.
    ghost->SetSiblingIndex(sibling);
    ghostRect->anchorMin = anchorMin;
    ghostRect->anchorMax = anchorMax;
    ghostRect->pivot = pivot;
    ghostRect->sizeDelta = sizeDelta;
    ghostRect->anchoredPosition = anchoredPosition;
    ghostRect->localPosition = localPosition;
    ghostRect->localScale = localScale;
    ghostRect->localRotationZ = rotation;
    const auto empty = LayoutElementData::empty();
    // A layout element is added only when some value departs from the empty preset; otherwise the
    // ghost would carry a component that says nothing.
    const bool differs = layout.ignoreLayout != empty.ignoreLayout || layout.minWidth != empty.minWidth || layout.minHeight != empty.minHeight ||
                         layout.preferredWidth != empty.preferredWidth || layout.preferredHeight != empty.preferredHeight ||
                         layout.flexibleWidth != empty.flexibleWidth || layout.flexibleHeight != empty.flexibleHeight;
    if (differs) SetLayoutData(*ghost->AddComponent<Engine::UI::LayoutElement>(), layout);
    // Only a parent with a layout group needs this: the rebuild arranges it with the ghost in the
    // slot.
    if (oldParent && oldParent->GetComponent<Engine::UI::LayoutGroup>()) {
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        if (auto* oldRect = dynamic_cast<Engine::RectTransform*>(oldParent->transform()))
            Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*oldRect);
        // Both anchors meet in one point, so the element no longer stretches with its new parent.
        // The world position is written last because changes to anchors and size can shift the
        // rectangle.
        rect->anchorMin = Engine::Vector2{0.5f, 0.5f};
        rect->anchorMax = Engine::Vector2{0.5f, 0.5f};
        rect->sizeDelta = sizeDelta;
        rect->SetPosition(worldPosition);
    }
    return ghost;
}

} // namespace Pemble::Unity::UI
