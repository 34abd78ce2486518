/*
 * Keeps a deck's card list in step with the owned cards by comparing the references that Simplify
 * makes, not object identity. Lookup and removal stop at the first match, while the two inventory
 * passes walk the whole list and erase what the inventory cannot supply. RebuildDeckFromInventory
 * also swaps in the owned objects; RemoveCardsNotInInventory leaves the remaining objects as they
 * are.
 */
#include "cards/DeckInstance.h"

#include <algorithm>

#include "cards/CardInstance.h"
#include "cards/CardModelSeams.h"
#include "cards/StoryDeckData.h"

namespace Zeph {

DeckInstance::DeckInstance(const PredefinedPlayerDeckData& record, PlayerTeam side)
    : id(record.id), isOrderFixed(record.isOrderFixed) {
    for (const auto& reference : record.cards) {
        if (auto card = reference.Deserialize(side)) cards.push_back(std::move(card));
    }
}

SerializedDeckInfo DeckInstance::Serialize() const {
    return SerializedDeckInfo{id, paragonID, CardInstance::SerializeMultipleCards(cards), deckIndex};
}

bool DeckInstance::IsCardInDeck(const SimplifiedCardInfo& reference) const {
    return std::any_of(cards.begin(), cards.end(),
                       [&](const std::shared_ptr<CardInstance>& card) { return card && card->Simplify() == reference; });
}

bool DeckInstance::RemoveCard(const SimplifiedCardInfo& reference) {
    auto it = std::find_if(cards.begin(), cards.end(),
                           [&](const std::shared_ptr<CardInstance>& card) { return card && card->Simplify() == reference; });
    if (it == cards.end()) return false;
    cards.erase(it);
    return true;
}

void DeckInstance::RebuildDeckFromInventory() {
    auto pool = CardModelSeams::OwnedCards();
    std::size_t position = 0;
    while (position < cards.size()) {
        // An empty position is looked up as a default reference and is removed when nothing
        // matches it.
        const auto reference = cards[position] ? cards[position]->Simplify() : SimplifiedCardInfo{};
        auto match = std::find_if(pool.begin(), pool.end(), [&](const std::shared_ptr<CardInstance>& owned) {
            return owned && owned->Simplify() == reference;
        });
        if (match != pool.end()) {
            cards[position] = *match;
            // Taking the match out of the local pool stops two positions from sharing one owned
            // card: a deck listing a card twice keeps only the first when one copy is owned.
            pool.erase(match);
            ++position;
        } else {
            // The position is not advanced, because erasing moves the next card into it.
            cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(position));
        }
    }
}

int DeckInstance::RemoveCardsNotInInventory() {
    auto stacks = CardInstance::SerializeMultipleCards(CardModelSeams::OwnedCards());
    int removed = 0;
    std::size_t position = 0;
    while (position < cards.size()) {
        const auto reference = cards[position] ? cards[position]->Simplify() : SimplifiedCardInfo{};
        auto stack = std::find_if(stacks.begin(), stacks.end(),
                                  [&](const SerializedCardsInfo& s) { return s.simplifiedCard == reference; });
        if (stack != stacks.end() && stack->count > 0) {
            // Each kept card uses up one copy of its stack: three equal cards against a count of 2
            // keep the first two, and the third is removed and counted.
            --stack->count;
            ++position;
        } else {
            cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(position));
            ++removed;
        }
    }
    return removed;
}

}  // namespace Zeph
