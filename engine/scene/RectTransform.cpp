#include "engine/scene/RectTransform.h"

#include "engine/scene/SceneObject.h"

namespace Engine {

Rect RectTransform::rect() const {
    // The parent's rectangle (a root takes its own size delta as the whole size).
    float parentWidth = 0.0f;
    float parentHeight = 0.0f;
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) {
        const Rect pr = p->rect();
        parentWidth = pr.width;
        parentHeight = pr.height;
    }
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
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) {
        const Rect pr = p->rect();
        parentExtent = axis == Axis::Horizontal ? pr.width : pr.height;
    }
    if (axis == Axis::Horizontal) sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentExtent;
    else sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentExtent;
}

} // namespace Engine
