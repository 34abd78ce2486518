/*
 * Looks the HUD up again through combatUI on each pointer event, so touches that arrive without a
 * live HUD are dropped without effect.
 */
#include "battle/hud/BattlefieldTouchArea.h"

#include "battle/hud/CombatUI.h"

namespace Zeph {

void BattlefieldTouchArea::OnPointerDown(Engine::UI::PointerEventData&) {
    if (auto* hud = combatUI.Get()) hud->MouseDown();
}

void BattlefieldTouchArea::OnPointerUp(Engine::UI::PointerEventData&) {
    if (auto* hud = combatUI.Get()) hud->MouseUp();
}

void BattlefieldTouchArea::OnPointerClick(Engine::UI::PointerEventData&) {
    if (auto* hud = combatUI.Get()) hud->OnClickBattleField();
}

}  // namespace Zeph
