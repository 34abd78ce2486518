#pragma once

// One side of a battle: its paragon, its deck turned into battle cards and shuffled once, its
// hand (drawing order), its field (lane order), the record of what it played, its AI and its
// player observers. Created and disposed by `CombatInstance`; the battle core's shell keeps
// its lists and tallies in step with the core, and its operations (drawing, playing, removing
// the dead, the random picks, the team-skill queries) act on the core's side. It observes the
// cards it has played (the battle counts the opponent's defeated cards). Main thread only.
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
#include "combat/Generator.h"
#include "combat/ICardObserver.h"
#include "combat/ICombatObserver.h"
#include "combat/IPlayerObserver.h"
#include "core/base/HashedString.h"

namespace Hexling::Core::Math {
class IRandomizer;
}

namespace Zeph {

class BattleShell;
class CombatAI;
class CombatInstance;
enum class CombatType : int;

// Development-build replacement of a side's draw pile.
class IDebugDeck {
public:
    virtual ~IDebugDeck() = default;
    virtual std::shared_ptr<CombatCardInstance> DrawCard(PlayerTeam playerTeam) = 0;
};

class PlayerInstance final : public ICardObserver {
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
    ~PlayerInstance() override;

    CombatInstance* battle() const { return m_battle; }  // the battle the side is of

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

    // --- drawing, playing, the field (PlayerOperations.cpp) -------------------------------
    // The top card of the pile into the hand, reset (outside production builds a debug deck's
    // card instead); none from an empty pile.
    CombatCardPtr DrawCardFromDeck();
    // A hand card to the end of the field, with the play's tallies and notifications; false when
    // it is not in the hand. The position is where it comes from (not used by the side).
    bool PlayCardToField(const CombatCardPtr& cardInstance, const WorldPosition& worldPos);
    void RemoveDeadCards();                                   // the dead leave the field (later lanes move down) and are reset
    // --- random picks ---------------------------------------------------------------------
    CombatCardPtr GetRandomFieldCard(CardTeam team, bool isParagon);  // a living, visible card of the team (hidden too for a paragon without team)
    CombatCardPtr GetRandomDamagedCard(CardTeam team);        // a living card below its maximum health
    CombatCardPtr GetRandomDebuffedFieldCard(CardTeam team);  // a living, visible, debuffed card; up to 50 draws
    int GetRandomNumber(int numberOfCards);                   // a lane weighted by randomWeights
    // --- team tallies and the team-skill preview (Part of the team-skill rules) ------------
    int GetTotalUniqueCardsIfCardPlayed(const CombatCardInstance& cardInstance, const std::vector<CardTeam>* usedTeams,
                                        int adaptValue) const;  // the unique count the card stands for
    CardTeam LastTeamAttackTeam(CardTeam team) const;         // the team an Adapt card of the team adapts to
    void SetLastTeamAttackTeam(CardTeam team);                // the team's skills fired
    // The team skills the hand card would fire if played now, each with its team; lazily.
    Generator<std::pair<TeamSkill, CardTeam>> GetTeamSkillsIfPlayedCard(const CombatCardInstance& cardInstance) const;
    Generator<CardSkill> GetTeamCardSkillsIfPlayedCard(const CombatCardInstance& cardInstance) const;  // the same as card skills
    bool HasCardBeenPlayedBefore(const CardInstance& instance);  // the repeat check of the last unique play
    int GetFieldAdaptValue(CardTeam team) const;              // the Adapt intensities of the field's cards of other teams
    int GetAmountOfAdaptCardsOnField(CardTeam currentCardTeam, const std::string& currentCardBaseID) const;
    CardTeam GetHighestTeamCounter(const std::vector<CardTeam>& usedCardTeam) const;  // of the teams not used, the last played

    // --- the side as its played cards' observer: nothing to show ----------------------------
    void OnHealthChanged(CardInstance&, int, int, DamageType) override {}
    void OnAttackChanged(CardInstance&, int, int) override {}
    void OnSummoningSicknessChanged(CardInstance&) override {}
    void OnDied(CardInstance&) override {}  // the battle counts the opponent's defeated cards
    void StopFX(const std::string&, AnimActionID, bool, AnimHint, const std::string&) override {}
    void StatusIcon(const std::string&, int, bool) override {}
    void HasSkill(Skills, bool) override {}
    void SetTeamSkills(CardInstance&, const std::vector<CardSkill>&, bool) override {}
    void OnSilencedStatusChanged(CardInstance&, bool) override {}
    void OnSkillCooldownChanged(Skills, int, bool) override {}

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
    const CardInstance* lastCard = nullptr;  // lastPlayedCard as the last repeat check saw it
    std::vector<int> randomWeights;          // one "targetWeight" per field card, refilled at each play
    CombatCardPtr currentCardPlayed;
    CombatType combatType{};  // the battle's type

    friend class BattleShell;  // keeps the lists in step with the battle core
    friend class CombatInstance;  // tells the side its battle

private:
    BattleShell* Shell() const;  // the shell of the side's battle on the core; none
    int SideIndex() const { return m_playerTeam == PlayerTeam::AwayTeam ? 1 : 0; }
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
    CombatInstance* m_battle = nullptr;
};

}  // namespace Zeph
