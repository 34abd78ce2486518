#pragma once
// What the field and the HUD share about the battle's cards: the owning pointer of a card the
// battle reports by reference, and whether the player may open a card's details now.
#include <memory>
#include <string>

#include "cards/CardEnums.h"

namespace Zeph {

class ICombatController;
class CombatCardInstance;

// The battle's own pointer to a card of the side (its hand first, then its field); none when
// the controller is not a running battle or the side holds no such card.
std::shared_ptr<CombatCardInstance> ShareCard(ICombatController* controller, PlayerTeam side, const CombatCardInstance& card);

// The side's enumeration name ("HomeTeam", "AwayTeam"), as tags and event names spell it.
std::string SideName(PlayerTeam side);

// The battle waits for the player's card, on the player's turn, outside a tutorial mission.
bool CanShowCardDetails(ICombatController* controller, PlayerTeam turn);

}  // namespace Zeph
