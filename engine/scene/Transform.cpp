/*
 * Works out world placement on demand by walking up the parent transforms; nothing is cached, so a
 * change to a local value shows in the next read. SetPosition undoes the arithmetic of position,
 * and both switch to the drawn rectangle for elements that LaidOut recognizes. The hierarchy calls
 * are passed on to the owning SceneObject and answer null or 0 without one.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

Transform* Transform::parent() const {
    auto* o = sceneObject();
    return o && o->parent() ? o->parent()->transform() : nullptr;
}

namespace {

// A UI element is drawn where its layout puts it: the anchors, pivot and
// anchored position in the parent's rectangle. Its world position is the
// drawn pivot point (screen pixels), and moving it shifts the anchored
// position, since the layout ignores the local position below the root.
const RectTransform* LaidOut(const Transform& t) {
    auto* rect = dynamic_cast<const RectTransform*>(&t);
    // A root has a null parent, and dynamic_cast of null is null, so roots also end here and use
    // their local position.
    if (rect == nullptr || dynamic_cast<const RectTransform*>(t.parent()) == nullptr) return nullptr;
    auto* canvas = t.sceneObject() ? t.sceneObject()->GetComponent<UI::Canvas>() : nullptr;
    if (canvas != nullptr && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) return nullptr;   // placed by the screen
    return rect;
}

// Pivot is a fraction of the drawn size: x 100, width 200 and pivot 0.25 give 150.
Vector2 DrawnPivot(const RectTransform& rect) {
    const Rect drawn = rect.worldRect();
    return {drawn.x + drawn.width * rect.pivot.x, drawn.y + drawn.height * rect.pivot.y};
}

} // namespace

Vector3 Transform::position() const {
    const Transform* p = parent();
    if (p == nullptr) return localPosition;
    // Local x 3 under a parent at 4 with scale 2 gives 4 + 3 * 2 = 10. For a laid out element only
    // z is kept from this.
    const Vector3 world = p->position() + Vector3::Scale(localPosition, p->lossyScale());
    if (auto* rect = LaidOut(*this)) {
        const Vector2 drawn = DrawnPivot(*rect);
        return {drawn.x, drawn.y, world.z};
    }
    return world;
}

// Scales multiply per axis up to the root: 2 under a parent of 3 gives 6.
Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p == nullptr ? localScale : Vector3::Scale(localScale, p->lossyScale());
}

// Turns a world position into the local one: world x 10 under a parent at 4 with scale 2 stores 3.
void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    if (p == nullptr) {
        localPosition = world;
        return;
    }
    const Vector3 origin = p->position();
    const Vector3 scale = p->lossyScale();
    // An axis scaled to zero has no inverse; it gets 0 instead of infinity or NaN.
    auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    if (auto* laidOut = LaidOut(*this)) {
        auto* rect = const_cast<RectTransform*>(laidOut);
        const Vector2 now = DrawnPivot(*rect);
        // The static_cast holds because LaidOut only accepts an element whose parent is a
        // RectTransform.
        const Vector2 parentScale = static_cast<const RectTransform*>(p)->worldScale();
        // Shifts by the difference, so anchors and pivot stay as they are: from 100 to 150 under a
        // parent scale of 2 adds 25. If either axis of that scale is zero, the anchored position
        // is left alone.
        if (parentScale.x != 0.0f && parentScale.y != 0.0f)
            rect->anchoredPosition = rect->anchoredPosition + Vector2{(world.x - now.x) / parentScale.x, (world.y - now.y) / parentScale.y};
        localPosition.z = divide(world.z - origin.z, scale.z);
        return;
    }
    localPosition = {divide(world.x - origin.x, scale.x), divide(world.y - origin.y, scale.y), divide(world.z - origin.z, scale.z)};
}

Transform* Transform::Find(std::string_view path) const {
    auto* o = sceneObject();
    auto* found = o ? o->FindChild(path) : nullptr;
    return found ? found->transform() : nullptr;
}

int Transform::childCount() const { return sceneObject() ? sceneObject()->childCount() : 0; }

Transform* Transform::GetChild(int index) const {
    auto* child = sceneObject() ? sceneObject()->GetChild(index) : nullptr;
    return child ? child->transform() : nullptr;
}

int Transform::GetSiblingIndex() const { return sceneObject() ? sceneObject()->GetSiblingIndex() : 0; }
void Transform::SetSiblingIndex(int index) { if (sceneObject()) sceneObject()->SetSiblingIndex(index); }
// The huge index is clamped by SceneObject::SetSiblingIndex to the end of the list.
void Transform::SetAsLastSibling() { if (sceneObject()) sceneObject()->SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { if (sceneObject()) sceneObject()->SetSiblingIndex(0); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (sceneObject()) sceneObject()->SetParent(parent ? parent->sceneObject() : nullptr, worldPositionStays);
}

} // namespace Engine
