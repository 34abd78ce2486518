/*
 * Keeps three flags (pressed, hovered, selected), fed by pointer and selection events, and derives
 * one state from them together with the interactable rule. The event handlers update a flag and
 * then call UpdateVisuals, which works the state out afresh and sends the matching tint to the
 * target graphic. A left press also asks the event system for the selection, which comes back
 * through OnSelect.
 */
#include "engine/ui/controls/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/events/EventSystem.h"

namespace Engine::UI {

void Selectable::Awake() {
    Behaviour::Awake();
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    Behaviour::OnEnable();
    UpdateVisuals();
}

void Selectable::OnDisable() {
    m_pointerDown = false;
    m_pointerInside = false;
    Behaviour::OnDisable();
}

void Selectable::SetInteractable(bool value) {
    if (value == m_interactable) return;
    m_interactable = value;
    // Ends a held press, so that switching the control on again before the release does not show
    // it as pressed.
    if (!value) m_pointerDown = false;
    UpdateVisuals();
}

bool Selectable::IsInteractable() const {
    return m_interactable && sceneObject() != nullptr && CombinedGroupState(*sceneObject()).interactable;
}

SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority: a selected control under the pointer reports
    // Selected, and Highlighted shows only when it is neither pressed nor selected.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pointerDown) return SelectionState::Pressed;
    if (m_selected) return SelectionState::Selected;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisuals() {
    if (transition != Transition::ColorTint) return;
    auto* g = targetGraphic.Get();
    if (g == nullptr) return;
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
    case SelectionState::Normal: break;
    }
    const float m = colors.colorMultiplier;
    // The multiplier scales alpha too: a disabled alpha of 0.5 with a multiplier of 2 gives 1.
    g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::Select() {
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(sceneObject());
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    m_pointerDown = true;
    Select();
    // Needed when the object was already selected: Select then returns early and no OnSelect
    // repaints it.
    UpdateVisuals();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    m_pointerDown = false;
    UpdateVisuals();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    UpdateVisuals();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    UpdateVisuals();
}

void Selectable::OnSelect() {
    m_selected = true;
    UpdateVisuals();
}

void Selectable::OnDeselect() {
    m_selected = false;
    UpdateVisuals();
}

} // namespace Engine::UI
