#pragma once
// Replacement draw piles of the home side for developers (read by the side's draw in
// development builds only): one card over and over, or random cards of one team. And a
// developer's observer that keeps each side's field short.
#include <memory>
#include <vector>

#include "cards/CardData.h"
#include "cards/CardEnums.h"
#include "combat/ICombatObserver.h"
#include "combat/PlayerInstance.h"

namespace Zeph {

class ConstantCardDebugDeck final : public IDebugDeck {
public:
    explicit ConstantCardDebugDeck(const std::string& cardID);        // the definition looked up now
    std::shared_ptr<CombatCardInstance> DrawCard(PlayerTeam side) override;   // none without a definition

    CardDataPtr cardData;
};

class ConstantTeamDebugDeck final : public IDebugDeck {
public:
    explicit ConstantTeamDebugDeck(CardTeam team);                   // the team's cards at fusion level 1
    std::shared_ptr<CombatCardInstance> DrawCard(PlayerTeam side) override;   // uniformly random; none when empty

    std::vector<CardDataPtr> data;
};

namespace Debugging {

// Attached by hand (`Attach`) to a battle: when the battle reaches BeforeCombat, every field card
// of the home side and then of the away side at a lane of `fieldLimit` or more (counting from 0)
// takes damage equal to its health, as a system event of no damage type. Nothing attaches it by
// itself.
class FieldCardLimiter final : public CombatDebugTool {
public:
    int fieldLimit = 2;

    void OnPhaseChanged(CombatPhase phase, CombatInstance& combatInstance) override;
};

}  // namespace Debugging

}  // namespace Zeph
