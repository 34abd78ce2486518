#include "ui/manager/VuUIClickAction.h"

namespace Pemble::Unity::UI {

void VuUIClickAction::Click() {
    const auto callbacks = m_callbacks;   // a callback may despawn the dialog and clear the list
    for (const auto& callback : callbacks)
        if (callback) callback();
}

void VuUIClickAction::OnPointerClick(Engine::UI::PointerEventData& data) {
    if (!isActiveAndEnabled()) return;
    data.Use();
    Click();
}

} // namespace Pemble::Unity::UI
