#pragma once
// DeckInstance: a live deck, an ordered list of owned cards with a name (its id), a paragon
// and a deck-selection slot. The deck shares its card objects: after a rebuild they are the
// profile's owned cards themselves; decks built for opponents, stories and predefined decks
// hold cards of their own. Only the saved form (`SerializedDeckInfo`) is ever stored.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "cards/CardEnums.h"
#include "cards/SimplifiedCardInfo.h"

namespace Zeph {

class CardInstance;
struct PredefinedPlayerDeckData;

class DeckInstance {
public:
    DeckInstance() = default;
    DeckInstance(const DeckInstance& other) = default;  // same card objects in a new list
    DeckInstance& operator=(const DeckInstance& other) = default;
    // The record's id and order flag; its references read for the side, unresolved ones left out.
    DeckInstance(const PredefinedPlayerDeckData& record, PlayerTeam side);

    std::string id;                                   // also the display name
    std::string paragonID;
    std::vector<std::shared_ptr<CardInstance>> cards;
    int deckIndex = -1;                               // -1: shown in no slot
    bool isOrderFixed = false;                        // battle keeps the order; never saved

    SerializedDeckInfo Serialize() const;
    bool IsCardInDeck(const SimplifiedCardInfo& reference) const;
    bool RemoveCard(const SimplifiedCardInfo& reference);  // removes the first match
    // Re-binds every position to an owned card of the profile with the same reference, each
    // owned card used once; positions the inventory cannot supply are removed.
    void RebuildDeckFromInventory();
    // Removes the cards the inventory no longer covers; returns how many.
    int RemoveCardsNotInInventory();
};

}  // namespace Zeph
