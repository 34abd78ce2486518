// The profile's card and deck operations, the gachapon bookkeeping and paragon shards.
#include <algorithm>
#include <map>

#include "cards/CardData.h"
#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "core/base/TextFormat.h"
#include "core/events/VuEvents.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

using Hexling::Core::VuEvents;

// Manages the owned cards, the named decks and the records of gachapon pulls. Cards are shared
// pointers that the inventory and the decks hold in common, so deck membership is tested by
// pointer, while ownership goes by base id and duplicates by simplified description. Decks are key
// and deck pairs that FindDeck searches in order; the pointer it returns leads into that list, so
// do not hold it while decks are added or removed. Renaming or removing a deck also updates the
// ids of the equipped and defending decks.
DeckInstance* PlayerInfo::FindDeck(const std::string& id) {
    for (auto& [key, deck] : decks) {
        if (key == id) return &deck;
    }
    return nullptr;
}

// Both sides are reduced to their base id, so owning one variant of a card counts as owning the
// others with that base. Entries without card data are skipped.
bool PlayerInfo::HasCard(const std::string& cardID) const {
    const auto base = CharacterManager::GetCardBaseID(cardID);
    return std::any_of(cardInventory.begin(), cardInventory.end(), [&base](const auto& card) {
        return card && card->data() && CharacterManager::GetCardBaseID(card->data()->id) == base;
    });
}

bool PlayerInfo::IsCardOwned(const SimplifiedCardInfo& reference) const { return HasCard(reference.id); }

bool PlayerInfo::IsCardInDeck(const std::shared_ptr<CardInstance>& card) const {
    return std::any_of(decks.begin(), decks.end(), [&card](const auto& entry) {
        const auto& cards = entry.second.cards;
        return std::find(cards.begin(), cards.end(), card) != cards.end();
    });
}

bool PlayerInfo::RemoveCard(const std::shared_ptr<CardInstance>& card) {
    const auto found = std::find(cardInventory.begin(), cardInventory.end(), card);
    // Null is refused even if the search matched, because a null argument would compare equal to a
    // null entry in the inventory.
    if (!card || found == cardInventory.end()) return false;
    cardInventory.erase(found);
    // Decks hold the same pointers, so the card is taken out of each deck too; otherwise a deck
    // could go on using a card the player no longer owns.
    for (auto& [id, deck] : decks) std::erase(deck.cards, card);
    return true;
}

bool PlayerInfo::DoesCardHaveDuplicate(const CardInstance& card) const {
    const auto reference = card.Simplify();
    const auto count = std::count_if(cardInventory.begin(), cardInventory.end(),
                                     [&reference](const auto& owned) { return owned && owned->Simplify() == reference; });
    // An owned card matches itself, so one match means no duplicate and the second match is the
    // first real copy.
    return count >= 2;
}

std::vector<std::shared_ptr<CardInstance>> PlayerInfo::GetCardsNotInDeck() const {
    std::vector<std::shared_ptr<CardInstance>> cards;
    for (const auto& card : cardInventory) {
        if (card && !IsCardInDeck(card)) cards.push_back(card);
    }
    return cards;
}

int PlayerInfo::CountNumberOfFusableCardPairsInList(const std::vector<std::shared_ptr<CardInstance>>& cards) {
    // Groups are found by linear search, which asks only for equality of the simplified cards, not
    // an order or a hash.
    std::vector<std::pair<SimplifiedCardInfo, int>> counts;
    for (const auto& card : cards) {
        if (!card || !card->canBeFused()) continue;
        const auto reference = card->Simplify();
        auto found = std::find_if(counts.begin(), counts.end(), [&reference](const auto& entry) { return entry.first == reference; });
        if (found == counts.end()) counts.emplace_back(reference, 1);
        else ++found->second;
    }
    int pairs = 0;
    // Halving happens per group, so odd leftovers of different cards never pair up: groups of 5
    // and 3 give 2 + 1 = 3 pairs, not 4.
    for (const auto& [reference, count] : counts) pairs += count / 2;
    return pairs;
}

int PlayerInfo::CountNumberOfFusableCardPairs() const { return CountNumberOfFusableCardPairsInList(cardInventory); }

bool PlayerInfo::SetDeckToUse(const std::string& deckID) {
    if (!FindDeck(deckID)) return false;
    currentDeckInUse = deckID;
    return true;
}

bool PlayerInfo::ChangeDeckName(const std::string& oldName, const std::string& newName) {
    // Refused rather than overwriting: a rename onto an existing name would lose that deck.
    if (newName.empty() || oldName == newName || FindDeck(newName) || !FindDeck(oldName)) return false;
    for (auto& [key, deck] : decks) {
        if (key != oldName) continue;
        // Lookups use the key while the deck carries its own id, so both must change together.
        key = newName;
        deck.id = newName;
        break;
    }
    if (currentDeckInUse == oldName) currentDeckInUse = newName;
    if (currentDefendDeckInUse == oldName) currentDefendDeckInUse = newName;
    VuEvents::DispatchEventWithNamedParameters("nameChanged", std::string("deckNewName"), newName);
    return true;
}

bool PlayerInfo::RemoveDeck(const std::string& deckID) {
    const auto found = std::find_if(decks.begin(), decks.end(), [&deckID](const auto& entry) { return entry.first == deckID; });
    if (found == decks.end()) return false;
    decks.erase(found);
    // The equipped and defending decks must stay decks the list holds.
    auto firstDeck = [this]() -> std::optional<std::string> {
        for (const auto& [id, deck] : decks) {
            if (!id.empty()) return id;
        }
        return std::nullopt;
    };
    // The deck is already erased here, so the replacement cannot be the removed one. With no named
    // deck left, the id becomes none.
    if (currentDeckInUse == deckID) currentDeckInUse = firstDeck();
    // Must follow the equipped deck's repair: the defending deck takes over the equipped one,
    // which may just have been replaced.
    if (currentDefendDeckInUse == deckID) currentDefendDeckInUse = currentDeckInUse ? currentDeckInUse : firstDeck();
    return true;
}

double PlayerInfo::GetAmountFragmentsForGachapon(const std::string& poolID) const {
    if (!SecureWallet) return 0;
    return SecureWallet->Get(Hexling::Core::HashedString(Hexling::Core::Format(GACHAPON_FRAGMENT_CURRENCY_FORMAT, poolID)));
}

void PlayerInfo::SetAmountFragmentsForGachapon(const std::string& poolID, double amount) {
    SecureWallet->Set(Hexling::Core::HashedString(Hexling::Core::Format(GACHAPON_FRAGMENT_CURRENCY_FORMAT, poolID)), amount);
}

void PlayerInfo::AddCardToRecentPullHistory(const std::string& cardID) {
    // An earlier entry is dropped before the id goes to the front, so a repeat moves rather than
    // doubles: A, B, C with B pulled again becomes B, A, C.
    std::erase(recentlyPulledCardIDs, cardID);
    recentlyPulledCardIDs.insert(recentlyPulledCardIDs.begin(), cardID);
    if (recentlyPulledCardIDs.size() > static_cast<std::size_t>(RECENT_CARD_HISTORY_SIZE))
        recentlyPulledCardIDs.resize(RECENT_CARD_HISTORY_SIZE);
}

// Index 0 is the latest pull; -1 means the card is not in the trimmed history.
int PlayerInfo::GetIndexOfRecentlyPulledCard(const std::string& cardID) const {
    const auto found = std::find(recentlyPulledCardIDs.begin(), recentlyPulledCardIDs.end(), cardID);
    return found == recentlyPulledCardIDs.end() ? -1 : static_cast<int>(found - recentlyPulledCardIDs.begin());
}

int PlayerInfo::GetNumberOfNormalGachaponPulls(const std::string& boxID) const {
    const auto found = normalGachaponPulls.find(boxID);
    return found == normalGachaponPulls.end() ? 0 : found->second;
}

}  // namespace Zeph
