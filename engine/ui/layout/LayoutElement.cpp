/*
 * Setters store a value and mark the rect transform for a layout rebuild only if it changed, so
 * assigning the same size repeatedly costs no layout work.
 */
#include "engine/ui/layout/LayoutElement.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Engine::UI {

void LayoutElement::SetDirty() {
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

// Shared by the six size setters; the field is a reference to the member being changed.
void LayoutElement::Set(float& field, float value) {
    if (field == value) return;
    field = value;
    SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    if (ignore == m_ignoreLayout) return;
    m_ignoreLayout = ignore;
    SetDirty();
}

void LayoutElement::SetLayoutPriority(int v) {
    if (v == m_layoutPriority) return;
    m_layoutPriority = v;
    SetDirty();
}

void LayoutElement::OnEnable() {
    Behaviour::OnEnable();
    SetDirty();
}

void LayoutElement::OnDisable() {
    SetDirty();
    Behaviour::OnDisable();
}

} // namespace Engine::UI
