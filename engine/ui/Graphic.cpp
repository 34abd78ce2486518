/*
 * Ties a graphic to its surroundings: its rectangle and canvas are looked up on demand, points are
 * tested against that rectangle, and enabling or disabling it asks for a layout rebuild.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Engine::UI {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vector2 screenPoint) const {
    auto* rt = rectTransform();
    return rt != nullptr && rt->worldRect().Contains(screenPoint);
}

void Graphic::SetLayoutDirty() {
    if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void Graphic::OnEnable() {
    Behaviour::OnEnable();
    SetVerticesDirty();
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    // The rebuild is requested before the base class does its own disabling, mirroring the order
    // in OnEnable.
    SetLayoutDirty();
    Behaviour::OnDisable();
}

} // namespace Engine::UI
