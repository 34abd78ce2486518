/*
 * Picks the hand card that a computer-played side puts down. A factory maps the configured type to
 * one of three strategies, which share one random index helper in the base class. The standard
 * strategy runs its criteria in a fixed order over the whole hand and needs a clear winner; the
 * other two take a random card or the front one. An empty hand gives null in all three.
 */
#include "combat/CombatAI.h"

#include "core/base/VuLogger.h"
#include "core/math/IRandomizer.h"
#include "core/math/VuRandomizer.h"

namespace Zeph {

std::shared_ptr<CombatAI> CombatAI::Create(AIType type) {
    switch (type) {
        case AIType::Random:
            return std::make_shared<RandomHandAI>();
        case AIType::Iterative:
            return std::make_shared<IterativeHandAI>();
        case AIType::Standard:
            return std::make_shared<StandardAI>();
    }
    Hexling::Core::VuLogger::LogFormat("Combat", "Unknown AI type \"{0}\", using standard instead", static_cast<int>(type));
    return std::make_shared<StandardAI>();
}

int CombatAI::RandomIndex(int count) const {
    // Also covers a count of zero, where index 0 is no valid element, so callers rule out an empty
    // hand first.
    if (count <= 1) return 0;
    if (randomizer) return randomizer->Range(0, count);
    return Hexling::Core::Math::VuRandomizer::Range(0, count);
}

CombatCardPtr StandardAI::FindCardFromCriteria(const CombatCardList& cards,
                                               const std::function<int(const CombatCardInstance&)>& quantify) {
    CombatCardPtr best;
    int bestValue = 0;
    // Tells whether the current maximum is shared. A larger value clears it: 3, 3, 5 picks the 5,
    // while 2, 5, 5 gives null.
    bool tie = false;
    for (const auto& card : cards) {
        const int value = quantify(*card);
        if (!best || value > bestValue) {
            best = card;
            bestValue = value;
            tie = false;
        } else if (value == bestValue) {
            tie = true;
        }
    }
    return tie ? nullptr : best;
}

CombatCardPtr StandardAI::PlayCard(const CombatCardList& hand, const CombatCardList&, const CombatCardList&) {
    if (hand.empty()) return nullptr;
    // The order is the priority: a later criterion is asked only when all earlier ones tied at the
    // top.
    static const std::function<int(const CombatCardInstance&)> criteria[] = {
        [](const CombatCardInstance& c) { return c.skillCount(); },
        [](const CombatCardInstance& c) { return c.health() + c.attack(); },
        [](const CombatCardInstance& c) { return c.upgradeLevel; },
        [](const CombatCardInstance& c) { return c.health(); },
        [](const CombatCardInstance& c) { return c.attack(); },
    };
    for (const auto& criterion : criteria)
        if (auto card = FindCardFromCriteria(hand, criterion)) return card;
    return hand[static_cast<std::size_t>(RandomIndex(static_cast<int>(hand.size())))];
}

CombatCardPtr RandomHandAI::PlayCard(const CombatCardList& hand, const CombatCardList&, const CombatCardList&) {
    if (hand.empty()) return nullptr;
    return hand[static_cast<std::size_t>(RandomIndex(static_cast<int>(hand.size())))];
}

CombatCardPtr IterativeHandAI::PlayCard(const CombatCardList& hand, const CombatCardList&, const CombatCardList&) {
    return hand.empty() ? nullptr : hand.front();
}

}  // namespace Zeph
