#pragma once

// The description of one battle: the two paragons and decks, the side that moves first
// (absent: drawn at random), the battle type and the opponent's AI type. A value record; the
// battle keeps a copy. The battle scene builds it for campaign and PvP battles.

#include <memory>
#include <optional>

#include "cards/DeckInstance.h"
#include "cards/ParagonInstance.h"
#include "combat/CombatAI.h"

namespace Zeph {

enum class CombatType : int { PVE = 0, PVP = 1 };

const char* ToString(CombatType type);

struct CombatInfo {
    std::shared_ptr<ParagonInstance> playerParagonInstance;
    std::shared_ptr<DeckInstance> playerDeck;
    std::shared_ptr<ParagonInstance> opponentParagonInstance;
    std::shared_ptr<DeckInstance> opponentDeck;
    std::optional<PlayerTeam> startingTeam;
    CombatType combatType = CombatType::PVE;
    AIType opponentAIType = AIType::Standard;
};

}  // namespace Zeph
