#pragma once

// One side of a battle: its paragon, its deck turned into battle cards and shuffled once, its
// hand (drawing order), its field (lane order), the record of what it played, its AI and its
// player observers. Created and disposed by `CombatInstance`; the battle core's shell keeps
// its lists in step with the core. Main thread only.
//
// Trap: the lists follow the core: a played card takes the lane after the last occupied one,
// and a dead card's removal moves every later card one lane down.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cards/CardData.h"
#include "cards/DeckInstance.h"
#include "cards/ParagonInstance.h"
#include "cards/TeamSkillData.h"
#include "combat/CombatCardInstance.h"
#include "combat/ICardObserver.h"
#include "combat/ICombatObserver.h"
#include "combat/IPlayerObserver.h"
#include "core/base/HashedString.h"

namespace Hexling::Core::Math {
class IRandomizer;
}

namespace Zeph {

class CombatAI;
enum class CombatType : int;

// Development-build replacement of a side's draw pile.
class IDebugDeck {
public:
    virtual ~IDebugDeck() = default;
    virtual std::shared_ptr<CombatCardInstance> DrawCard(PlayerTeam playerTeam) = 0;
};

class PlayerInstance final {
public:
    // The order the battle core dealt a deck in: for each place of the draw pile, the card's
    // place in the deck's list of cards taken last card first (as the side takes them).
    struct DealtOrder {
        std::array<std::uint8_t, 32> places{};
        int count = 0;
    };
    // Adopts and resets the paragon, copies the deck into new battle cards and shuffles them
    // (unless the deck's order is fixed) with the given randomizer. The side of a battle the
    // battle core dealt is given the core's order instead (no draws) and a paragon the battle
    // adopted already (AdoptParagon).
    PlayerInstance(std::shared_ptr<ParagonInstance> paragon, const DeckInstance& deck, PlayerTeam playerTeam,
                   Hexling::Core::Math::IRandomizer& randomizer, const DealtOrder* dealt = nullptr);
    // A short battle identity for the paragon, its team reputations and health reset.
    static void AdoptParagon(ParagonInstance& paragon);
    ~PlayerInstance();

    const Hexling::Core::HashedString& guid() const { return m_guid; }
    void setGuid(Hexling::Core::HashedString value) { m_guid = std::move(value); }
    ParagonInstance* paragon() const { return m_paragon.get(); }
    const std::shared_ptr<ParagonInstance>& paragonPtr() const { return m_paragon; }
    void setParagon(std::shared_ptr<ParagonInstance> value) { m_paragon = std::move(value); }
    PlayerTeam playerTeam() const { return m_playerTeam; }

    std::vector<CombatCardPtr>& deckCards() { return m_deckCards; }          // the draw pile; last = top
    const std::vector<CombatCardPtr>& handCards() const { return m_handCards; }
    const std::vector<CombatCardPtr>& fieldCards() const { return m_fieldCards; }
    const std::vector<CombatCardPtr>& allCardsPlayed() const { return m_allCardsPlayed; }
    int totalAmountOfUniqueCardsPlayed() const { return static_cast<int>(m_playedCards.size()); }
    const std::vector<std::pair<CardTeam, int>>& teamCardsPlayed() const { return m_teamCardsPlayed; }

    void RegisterPlayerObserver(IPlayerObserver* observer);
    void RemovePlayerObserver(IPlayerObserver* observer);
    void RemoveAllObservers();                                               // player and card observers
    void RecordCardPlayed(const CombatCardInstance& card);
    void ShuffleDeck(std::vector<CombatCardPtr>& deckList);
    void ArrangeDeck(const DealtOrder& dealt);  // the draw pile in the core's order
    void Dispose();

    // --- team tallies ------------------------------------------------------------------
    const int* UniqueTeamCount(CardTeam team) const;  // the unique count of a team, none when absent

    // --- fields ------------------------------------------------------------------------
    std::vector<std::pair<CardTeam, int>> uniqueTeamCards;  // in first-count order
    std::vector<CardTeam> teamsPlayed;
    std::shared_ptr<CombatAI> ai;
    std::shared_ptr<IDebugDeck> debugDeck;
    const CardInstance* lastPlayedCard = nullptr;
    bool hasPlayedCard = false;
    CombatCardPtr currentCardPlayed;
    CombatType combatType{};  // the battle's type

    friend class BattleShell;  // keeps the lists in step with the battle core

private:
    int Range(int lo, int hi);
    void TakeLists();      // the lists of an earlier battle's side, emptied
    void GiveListsBack();  // for the next battle's side
    static const int* FindCount(const std::vector<std::pair<CardTeam, int>>& table, CardTeam team);
    int& CountRef(std::vector<std::pair<CardTeam, int>>& table, CardTeam team);
    // The three steps of a shuffle, on the cards' positions (see ShuffleDeck).
    using Positions = std::vector<std::uint32_t>;
    void CutDeck(Positions& originalDeck, Positions& topCut, Positions& botCut);
    void ShuffleUp(Positions& tempDeck, Positions& topCut, Positions& botCut);
    void RiffleDeck(Positions& originalDeck, Positions& topCut, Positions& botCut);

    Hexling::Core::Math::IRandomizer* m_randomizer;
    std::vector<IPlayerObserver*> m_playerObservers;
    std::vector<CombatCardPtr> m_deckCards;
    std::vector<CombatCardPtr> m_handCards;
    std::vector<CombatCardPtr> m_fieldCards;
    std::vector<std::string> m_playedCards;
    std::vector<CombatCardPtr> m_allCardsPlayed;
    std::vector<std::pair<CardTeam, int>> m_teamCardsPlayed;
    PlayerTeam m_playerTeam = PlayerTeam::Invalid;
    Hexling::Core::HashedString m_guid;
    std::shared_ptr<ParagonInstance> m_paragon;
    bool m_disposed = false;
};

}  // namespace Zeph
