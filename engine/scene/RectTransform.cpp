/*
 * Resolves anchors, pivot and size delta into rectangles, first in local units, then in screen
 * pixels. Sizes are recomputed from the parent chain on each call, so a write to the public fields
 * shows at once. The world-space queries all go through WorldPlacement, which carries position and
 * scale down from the topmost rect transform. Size listeners work by comparison: a stored last
 * size is checked when NotifyIfDimensionsChanged is called.
 */
#include "engine/scene/RectTransform.h"

#include <array>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UISystem.h"

namespace Engine {

namespace {

// Null both for a root and below a plain Transform; callers then treat the parent's size as zero.
const RectTransform* ParentRect(const RectTransform& rt) { return dynamic_cast<const RectTransform*>(rt.parent()); }

} // namespace

RectTransform::~RectTransform() {
    // The signal is created together with the watch, so its presence tells whether there is a
    // watch to undo.
    if (m_dimensionsChanged) UI::UISystem::UnwatchDimensions(this);
}

Rect RectTransform::rect() const {
    // The parent's rectangle (a root takes its own size delta as the whole size).
    float parentWidth = 0.0f;
    float parentHeight = 0.0f;
    if (m_canvasScale <= 0.0f) {
        if (auto* p = ParentRect(*this)) {
            const Rect pr = p->rect();
            parentWidth = pr.width;
            parentHeight = pr.height;
        }
    }
    // The anchors claim a share of the parent and sizeDelta is added to it: anchors 0.25 to 0.75
    // in a parent 800 wide with sizeDelta 20 give 420, and pivot 0.5 puts x at -210.
    const float width = (anchorMax.x - anchorMin.x) * parentWidth + sizeDelta.x;
    const float height = (anchorMax.y - anchorMin.y) * parentHeight + sizeDelta.y;
    return {-pivot.x * width, -pivot.y * height, width, height};
}

Vector2 RectTransform::size() const {
    const Rect r = rect();
    return {r.width, r.height};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    float parentExtent = 0.0f;
    if (auto* p = ParentRect(*this)) {
        const Rect pr = p->rect();
        parentExtent = axis == Axis::Horizontal ? pr.width : pr.height;
    }
    // Solves the width formula of rect() for sizeDelta: size 300 with anchors 0 to 1 in a parent
    // 800 wide stores -500. The result holds for the parent's present size; stretched anchors
    // still follow later changes.
    if (axis == Axis::Horizontal) sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentExtent;
    else sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentExtent;
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;   // y is up: the top is the far end
    const float anchor = fromEnd ? 1.0f : 0.0f;
    const float pivotAxis = horizontal ? pivot.x : pivot.y;
    if (horizontal) {
        // With both anchors on one edge the parent's share is zero, so sizeDelta is the size
        // itself.
        anchorMin.x = anchorMax.x = anchor;
        sizeDelta.x = size;
        // Places the pivot so that the near edge lies inset units inside. Size 100, inset 10 and
        // pivot 0.5 give 60 from the left, or -60 from the right, where inward is negative.
        anchoredPosition.x = fromEnd ? -inset - size * (1.0f - pivotAxis) : inset + size * pivotAxis;
    } else {
        anchorMin.y = anchorMax.y = anchor;
        sizeDelta.y = size;
        anchoredPosition.y = fromEnd ? -inset - size * (1.0f - pivotAxis) : inset + size * pivotAxis;
    }
}

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1.0f - pivot.x), anchoredPosition.y + sizeDelta.y * (1.0f - pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // Moves one corner and keeps the other: size shrinks by the offset and the pivot shifts by its
    // share. With offsets -50 and 50 and pivot 0.5, setting the minimum to -30 gives size 80 at
    // position 10, so the maximum stays 50.
    const Vector2 offset = value - offsetMin();
    sizeDelta = sizeDelta - offset;
    anchoredPosition = anchoredPosition + Vector2{offset.x * (1.0f - pivot.x), offset.y * (1.0f - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    sizeDelta = sizeDelta + offset;
    anchoredPosition = anchoredPosition + Vector2{offset.x * pivot.x, offset.y * pivot.y};
}

RectTransform::Placement RectTransform::WorldPlacement() const {
    // Walk up to the top rect transform (or the root canvas), then place downward.
    constexpr std::size_t kMaxDepth = 128;
    std::array<const RectTransform*, kMaxDepth> chain{};
    std::size_t n = 0;
    const RectTransform* at = this;
    while (at != nullptr && n < kMaxDepth) {
        // chain[0] is this object and chain[n - 1] the topmost one reached. The array bounds the
        // walk: past 128 levels the last one stored is treated as the top.
        chain[n++] = at;
        if (at->m_canvasScale > 0.0f) break;
        at = ParentRect(*at);
    }
    const RectTransform* top = chain[n - 1];
    Placement placement;
    if (top->m_canvasScale > 0.0f) {
        const float s = top->m_canvasScale;
        placement.scale = {s * top->localScale.x, s * top->localScale.y};
        // Screen origin is the bottom-left corner, so the canvas pivot lands at half its pixel
        // size: 1280 units at scale 1.5 give 960.
        placement.pivot = {top->sizeDelta.x * s * 0.5f, top->sizeDelta.y * s * 0.5f};
    } else {
        placement.scale = {top->localScale.x, top->localScale.y};
        placement.pivot = {top->localPosition.x, top->localPosition.y};
    }
    Rect parentRect = top->rect();
    // The test runs before the decrement, so the first index is n - 2 and a chain of one skips the
    // loop without the unsigned index wrapping.
    for (std::size_t i = n - 1; i-- > 0;) {
        const RectTransform* child = chain[i];
        const Vector2 parentSize{parentRect.width, parentRect.height};
        // The anchor reference point, taken between the two anchors by the pivot: in a parent from
        // -400 to 400, anchors 0 to 1 with pivot 0.5 give 0.
        const Vector2 ref{parentRect.x + parentSize.x * (child->anchorMin.x + (child->anchorMax.x - child->anchorMin.x) * child->pivot.x),
                          parentRect.y + parentSize.y * (child->anchorMin.y + (child->anchorMax.y - child->anchorMin.y) * child->pivot.y)};
        const Vector2 local = ref + child->anchoredPosition;
        // The offset is in the parent's units, so it must use the scale gathered so far, before
        // the child's own localScale is multiplied in.
        placement.pivot = {placement.pivot.x + local.x * placement.scale.x, placement.pivot.y + local.y * placement.scale.y};
        placement.scale = {placement.scale.x * child->localScale.x, placement.scale.y * child->localScale.y};
        const float w = (child->anchorMax.x - child->anchorMin.x) * parentSize.x + child->sizeDelta.x;
        const float h = (child->anchorMax.y - child->anchorMin.y) * parentSize.y + child->sizeDelta.y;
        parentRect = {-child->pivot.x * w, -child->pivot.y * h, w, h};
    }
    return placement;
}

Rect RectTransform::worldRect() const {
    const Placement p = WorldPlacement();
    const Rect r = rect();
    return {p.pivot.x + r.x * p.scale.x, p.pivot.y + r.y * p.scale.y, r.width * p.scale.x, r.height * p.scale.y};
}

Vector2 RectTransform::worldScale() const { return WorldPlacement().scale; }

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    // corners must have room for four entries; the parameter is a plain pointer and its size isn't
    // checked.
    const Rect w = worldRect();
    corners[0] = {w.x, w.y, 0};
    corners[1] = {w.x, w.y + w.height, 0};
    corners[2] = {w.x + w.width, w.y + w.height, 0};
    corners[3] = {w.x + w.width, w.y, 0};
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
    const Placement p = WorldPlacement();
    // A zero scale can't be inverted; 1 stands in to avoid the division, leaving the plain pixel
    // distance from the pivot.
    const float sx = p.scale.x != 0.0f ? p.scale.x : 1.0f;
    const float sy = p.scale.y != 0.0f ? p.scale.y : 1.0f;
    return {(screenPoint.x - p.pivot.x) / sx, (screenPoint.y - p.pivot.y) / sy};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    const Rect w = worldRect();
    // Far edges count as inside here, unlike in Rect::Contains.
    return screenPoint.x >= w.x && screenPoint.y >= w.y && screenPoint.x <= w.x + w.width && screenPoint.y <= w.y + w.height;
}

Subscription RectTransform::RegisterDimensionsChangedCallback(std::function<void()> callback) {
    if (!m_dimensionsChanged) {
        m_dimensionsChanged = std::make_unique<Signal<>>();
        // The size at the first registration is the baseline, so registering doesn't itself cause
        // a call. Later callbacks share the signal and the baseline.
        m_lastSize = size();
        UI::UISystem::WatchDimensions(this);
    }
    return m_dimensionsChanged->Connect(std::move(callback));
}

void RectTransform::NotifyIfDimensionsChanged() {
    if (!m_dimensionsChanged) return;
    const Vector2 now = size();
    if (now == m_lastSize) return;
    // Stored before emitting, so a callback that gets back here compares against the new size and
    // doesn't repeat the same change.
    m_lastSize = now;
    m_dimensionsChanged->Emit();
}

} // namespace Engine
