#pragma once

#include "cards/CardData.h"
#include "cards/CardInstance.h"

namespace Zeph {

// Told when a battle side's count of unique cards of a card team changes (the HUD).
class IPlayerObserver {
public:
    virtual ~IPlayerObserver() = default;
    virtual void OnUniqueTeamCardsChanged(PlayerTeam playerTeam, CardTeam cardTeam, int uniqueCards) = 0;
};

}  // namespace Zeph
