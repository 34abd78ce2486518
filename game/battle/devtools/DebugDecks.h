#pragma once
// Replacement draw piles of the home side for developers (read by the side's draw in
// development builds only): one card over and over, or random cards of one team.
#include <memory>
#include <vector>

#include "cards/CardData.h"
#include "cards/CardEnums.h"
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

}  // namespace Zeph
