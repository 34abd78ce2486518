#pragma once
// The battlefield's touch area: passes a press, a release and a tap on the field to the HUD
// (a touch held on the field lowers the hand to show it; a tap lowers it at once).
#include "battle/hud/CombatUI.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/events/EventHandlers.h"

namespace Zeph {

class BattlefieldTouchArea final : public Engine::Behaviour,
                                   public Engine::UI::IPointerDownHandler,
                                   public Engine::UI::IPointerUpHandler,
                                   public Engine::UI::IPointerClickHandler {
public:
    std::uint32_t uiRoles() const override { return 0; }
    Engine::Ref<CombatUI> combatUI;
    void OnPointerDown(Engine::UI::PointerEventData&) override;
    void OnPointerUp(Engine::UI::PointerEventData&) override;
    void OnPointerClick(Engine::UI::PointerEventData&) override;
};

}  // namespace Zeph
