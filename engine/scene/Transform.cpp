#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace Engine {

Transform* Transform::parent() const {
    auto* o = sceneObject();
    return o && o->parent() ? o->parent()->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    if (p == nullptr) return localPosition;
    return p->position() + Vector3::Scale(localPosition, p->lossyScale());
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p == nullptr ? localScale : Vector3::Scale(localScale, p->lossyScale());
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    if (p == nullptr) {
        localPosition = world;
        return;
    }
    const Vector3 origin = p->position();
    const Vector3 scale = p->lossyScale();
    auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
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
void Transform::SetAsLastSibling() { if (sceneObject()) sceneObject()->SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { if (sceneObject()) sceneObject()->SetSiblingIndex(0); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (sceneObject()) sceneObject()->SetParent(parent ? parent->sceneObject() : nullptr, worldPositionStays);
}

} // namespace Engine
