#pragma once
// What the field and the HUD share about the battle's cards: the owning pointer of a card the
// battle reports by reference, and whether the player may open a card's details now.
#include <memory>
#include <string>

#include "cards/CardEnums.h"

namespace Zeph {

class ICombatController;
class CombatCardInstance;
class CardUI;

// The battle's own pointer to a card of the side (its hand first, then its field); none when
// the controller is not a running battle or the side holds no such card.
std::shared_ptr<CombatCardInstance> ShareCard(ICombatController* controller, PlayerTeam side, const CombatCardInstance& card);

// The side's enumeration name ("HomeTeam", "AwayTeam"), as tags and event names spell it.
std::string SideName(PlayerTeam side);

// A card widget from the scene's card pool, anchored at its parent's centre as the battle's
// card template makes it (the pool anchors the widgets it takes back at a corner); none
// without a pool.
CardUI* TakeCardWidget();

// A card widget the battle no longer shows goes back to the scene's card pool (deactivated,
// unbound, its tweens and tags cleared), so the next drawn or played card reuses it instead of
// building a widget from its template; without a pool it is destroyed.
void ReturnCardWidget(CardUI& card);

// The battle waits for the player's card, on the player's turn, outside a tutorial mission.
bool CanShowCardDetails(ICombatController* controller, PlayerTeam turn);

}  // namespace Zeph
