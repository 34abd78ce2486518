#pragma once
// A button: onClick fires on a left click while the button is interactable.

#include "engine/ui/UIEvent.h"
#include "engine/ui/controls/Selectable.h"

namespace Engine::UI {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;
    void OnPointerClick(PointerEventData& data) override;
};

} // namespace Engine::UI
