#pragma once
// The saved forms of cards and decks. Cards are saved and exchanged only as references (a
// definition id and an upgrade level); turning a saved form back into cards always makes new
// owned cards with new identities.
//
//   SimplifiedCardInfo  {"id", "upgrade"}                      one card reference
//   SerializedCardsInfo {"simplifiedCard": {...}, "count": n}  a stack of equal references
//   SerializedDeckInfo  {"id", "paragonID", "cards": [...], "deckIndex"}  a saved deck
//
// Readers accept members in any order; a missing member keeps its default.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardEnums.h"
#include "core/json/JsonRecord.h"

namespace Zeph {

class CardInstance;
class DeckInstance;

struct SimplifiedCardInfo {
    std::string id;   // card definition id
    int upgrade = 0;  // 0-based upgrade level

    // A new owned card for the side, or none (logged) when the catalogue lacks the id or the
    // level lies outside the definition's health table.
    std::shared_ptr<CardInstance> Deserialize(PlayerTeam side) const;
    int estimatedPowerLevel() const { return CalculatePowerLevel(CardPowerAlgorithm::default_); }
    // Card power estimate; `default_` defers to the tuning value "powerAlgorithm".
    int CalculatePowerLevel(CardPowerAlgorithm algorithm) const;

    friend bool operator==(const SimplifiedCardInfo&, const SimplifiedCardInfo&) = default;
};

struct SimplifiedCardInfoHasher {
    std::size_t operator()(const SimplifiedCardInfo& value) const noexcept {
        return std::hash<std::string>{}(value.id) * 31u + static_cast<std::size_t>(value.upgrade);
    }
};

struct SerializedCardsInfo {
    SimplifiedCardInfo simplifiedCard;
    int count = 0;

    // `count` new owned cards (none for a count below 1); unresolvable references add nothing
    // and log once per attempt.
    std::vector<std::shared_ptr<CardInstance>> Deserialize(PlayerTeam side) const;

    // Stacks are equal when their references are; the count takes no part.
    friend bool operator==(const SerializedCardsInfo& a, const SerializedCardsInfo& b) {
        return a.simplifiedCard == b.simplifiedCard;
    }
};

struct SerializedDeckInfo {
    std::string id;         // the deck's name
    std::string paragonID;  // empty when none was chosen
    std::vector<SerializedCardsInfo> cards;
    int deckIndex = 0;

    // A new deck with this id, paragon and slot, its cards read stack by stack for the side.
    DeckInstance Deserialize(PlayerTeam side) const;
    // Same number of stacks and every stack of lhs equals some stack of rhs (counts ignored).
    static bool HaveSameCards(const SerializedDeckInfo& lhs, const SerializedDeckInfo& rhs);
};

ZEPH_JSON_RECORD(SimplifiedCardInfo, id, upgrade)
ZEPH_JSON_RECORD(SerializedCardsInfo, simplifiedCard, count)
ZEPH_JSON_RECORD(SerializedDeckInfo, id, paragonID, cards, deckIndex)

}  // namespace Zeph
