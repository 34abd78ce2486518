#pragma once

// The battle AIs: a side that has one plays its card without a human. In WaitingForCard the
// battle asks the side's AI for one hand card and plays it. The AIs look only at the hand;
// the fields are passed but not used. None holds state. The battle never asks with an empty
// hand.

#include <functional>
#include <memory>
#include <vector>

#include "cards/StoryDeckData.h"   // AIType, shared with the story decks
#include "combat/CombatCardInstance.h"

namespace Hexling::Core::Math {
class IRandomizer;
}

namespace Zeph {

using CombatCardList = std::vector<CombatCardPtr>;

class CombatAI {
public:
    virtual ~CombatAI() = default;
    // The chosen hand card, or none.
    virtual CombatCardPtr PlayCard(const CombatCardList& myHand, const CombatCardList& myField,
                                   const CombatCardList& opponentsField) = 0;

    // The AI for a battle description's type; unknown values log and give the standard AI.
    static std::shared_ptr<CombatAI> Create(AIType type);

    // Source of the random picks; the battle sets its own before it asks, none means the
    // active randomizer.
    Hexling::Core::Math::IRandomizer* randomizer = nullptr;

protected:
    int RandomIndex(int count) const;  // uniform in [0, count)
};

// Plays the one card with the largest skill count, else health plus attack, upgrade level,
// health, attack; a tie on all five gives a random hand card.
class StandardAI final : public CombatAI {
public:
    CombatCardPtr PlayCard(const CombatCardList& myHand, const CombatCardList& myField,
                           const CombatCardList& opponentsField) override;
    // The single card with the largest value; none on a tie for the largest.
    static CombatCardPtr FindCardFromCriteria(const CombatCardList& cards,
                                              const std::function<int(const CombatCardInstance&)>& quantifyFunctor);
};

// Plays a uniformly random hand card.
class RandomHandAI final : public CombatAI {
public:
    CombatCardPtr PlayCard(const CombatCardList& myHand, const CombatCardList& myField,
                           const CombatCardList& opponentsField) override;
};

// Plays the first (oldest) hand card.
class IterativeHandAI final : public CombatAI {
public:
    CombatCardPtr PlayCard(const CombatCardList& myHand, const CombatCardList& myField,
                           const CombatCardList& opponentsField) override;
};

}  // namespace Zeph
