// A battle side: construction and shuffling, drawing, playing, random field picks, card
// deaths, disposal; then the team-skill tallies and queries that the preview and the
// paragon's team-skill stream share.

#include "combat/PlayerInstance.h"

#include <algorithm>
#include <cmath>

#include "cards/CharacterManager.h"
#include "combat/CombatInfo.h"
#include "combat/CombatServices.h"
#include "combat/state/BattlePool.h"
#include "combat/state/RecycledLists.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/math/IRandomizer.h"

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;

PlayerInstance::PlayerInstance(std::shared_ptr<ParagonInstance> paragon, const DeckInstance& deck, PlayerTeam playerTeam,
                               Hexling::Core::Math::IRandomizer& randomizer, const DealtOrder* dealt)
    : m_randomizer(&randomizer), m_playerTeam(playerTeam) {
    m_guid = CombatCardInstance::NewBattleIdentity("side");
    m_paragon = std::move(paragon);
    if (m_paragon) {
        if (!dealt) AdoptParagon(*m_paragon);
        m_paragon->playerInstance = this;
    }
    TakeLists();
    const auto& cards = deck.cards;
    // Room for the whole deck in every list the cards pass through, so a battle does not
    // grow them card by card.
    m_deckCards.reserve(cards.size());
    m_handCards.reserve(cards.size());
    m_fieldCards.reserve(cards.size());
    m_allCardsPlayed.reserve(cards.size());
    m_playedCards.reserve(cards.size());
    teamsPlayed.reserve(8);
    m_teamCardsPlayed.reserve(8);
    for (auto it = cards.rbegin(); it != cards.rend(); ++it)
        if (*it) m_deckCards.push_back(MakePooled<CombatCardInstance>(**it));
    if (dealt) {
        ArrangeDeck(*dealt);
    } else if (!deck.isOrderFixed) {
        const int shuffles = Range(4, 7);
        for (int i = 0; i < shuffles; ++i) ShuffleDeck(m_deckCards);
    }
}

void PlayerInstance::AdoptParagon(ParagonInstance& paragon) {
    // A short battle identity, like the cards': the paragon's id is copied into every event
    // aimed at it. Its number is taken now, in turn with the battle's other identities; its
    // text is written when somebody first reads it.
    paragon.setGuidOnRead(CombatCardInstance::TakeBattleIdentityNumber(),
                          [](std::uint32_t number) { return CombatCardInstance::BattleIdentity("para", number); });
    paragon.playerInstance = nullptr;
    // The reset empties the team reputations; their nodes are kept for this battle's, which
    // are often the same teams.
    RecycledNodes<decltype(paragon.currentTeamRep)>::Park(paragon.currentTeamRep);
    paragon.ResetParagon();
}

PlayerInstance::~PlayerInstance() {
    if (m_paragon && m_paragon->playerInstance == this) m_paragon->playerInstance = nullptr;
    GiveListsBack();
}

// The side's lists come from the ones the previous battle's sides gave back (see
// RecycledLists), so after the first battle they have their room already.
void PlayerInstance::TakeLists() {
    for (auto* list : {&m_deckCards, &m_handCards, &m_fieldCards, &m_allCardsPlayed}) RecycledLists<CombatCardPtr>::Take(*list);
    RecycledLists<std::string>::Take(m_playedCards);
    RecycledLists<CardTeam>::Take(teamsPlayed);
    for (auto* list : {&m_teamCardsPlayed, &uniqueTeamCards}) RecycledLists<std::pair<CardTeam, int>>::Take(*list);
    uniqueTeamCards.reserve(8);
}

void PlayerInstance::GiveListsBack() {
    for (auto* list : {&m_deckCards, &m_handCards, &m_fieldCards, &m_allCardsPlayed}) RecycledLists<CombatCardPtr>::Give(*list);
    RecycledLists<std::string>::Give(m_playedCards);
    RecycledLists<CardTeam>::Give(teamsPlayed);
    for (auto* list : {&m_teamCardsPlayed, &uniqueTeamCards}) RecycledLists<std::pair<CardTeam, int>>::Give(*list);
}

int PlayerInstance::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    return m_randomizer->Range(lo, hi);
}

// --- shuffling -------------------------------------------------------------------------

namespace {
using Positions = std::vector<std::uint32_t>;

// The deck's top half into `topCut`, the rest into `botCut`; the deck is rebuilt from the
// cuts right after.
void SplitInHalves(const Positions& deck, Positions& topCut, Positions& botCut) {
    const auto half = deck.begin() + static_cast<std::ptrdiff_t>(deck.size() / 2);
    topCut.assign(deck.begin(), half);
    botCut.assign(half, deck.end());
}

// The bottom cut on top of the top cut becomes the deck; both cuts are emptied.
void Restack(Positions& deck, Positions& topCut, Positions& botCut) {
    deck.assign(botCut.begin(), botCut.end());
    deck.insert(deck.end(), topCut.begin(), topCut.end());
    topCut.clear();
    botCut.clear();
}

// Lists a shuffle works in, kept between shuffles (main thread, like the battle).
struct ShuffleLists {
    Positions order, topCut, botCut;
    std::vector<CombatCardPtr> cards;
};
ShuffleLists& Lists() {
    thread_local ShuffleLists lists;
    return lists;
}
}  // namespace

void PlayerInstance::ArrangeDeck(const DealtOrder& dealt) {
    if (dealt.count != static_cast<int>(m_deckCards.size())) {
        VuLogger::LogError("Combat", "The battle core dealt a deck the side does not hold: its draw pile stays unshuffled");
        return;
    }
    std::vector<CombatCardPtr>& cards = Lists().cards;
    cards.assign(m_deckCards.begin(), m_deckCards.end());
    for (int i = 0; i < dealt.count; ++i) {
        const std::uint8_t place = dealt.places[static_cast<std::size_t>(i)];
        m_deckCards[static_cast<std::size_t>(i)] = place < cards.size() ? cards[place] : nullptr;
    }
    cards.clear();
}

void PlayerInstance::CutDeck(Positions& deck, Positions& topCut, Positions& botCut) {
    SplitInHalves(deck, topCut, botCut);
    Restack(deck, topCut, botCut);
}

void PlayerInstance::ShuffleUp(Positions& deck, Positions& topCut, Positions& botCut) {
    const int n = static_cast<int>(deck.size());
    if (n < 4) return;
    const int s = Range(2, static_cast<int>(std::ceil(0.4f * static_cast<float>(n))));
    const int e = Range(s, n - 1);
    // The run of e - s cards from position s goes to the bottom cut, the rest in order to the top.
    botCut.insert(botCut.end(), deck.begin() + s, deck.begin() + e);
    topCut.insert(topCut.end(), deck.begin(), deck.begin() + s);
    topCut.insert(topCut.end(), deck.begin() + e, deck.end());
    Restack(deck, topCut, botCut);
}

void PlayerInstance::RiffleDeck(Positions& deck, Positions& topCut, Positions& botCut) {
    const std::size_t n = deck.size();
    SplitInHalves(deck, topCut, botCut);
    deck.clear();
    std::size_t topFront = 0, botFront = 0;
    bool useBottom = true;
    while (deck.size() < n) {
        auto& cut = useBottom ? botCut : topCut;
        auto& front = useBottom ? botFront : topFront;
        if (front < cut.size()) {
            const int k = Range(1, 3);
            for (int i = 0; i < k && front < cut.size(); ++i) deck.push_back(cut[front++]);
        }
        useBottom = !useBottom;
    }
    topCut.clear();
    botCut.clear();
}

void PlayerInstance::ShuffleDeck(std::vector<CombatCardPtr>& deckList) {
    // The cut, shuffle-up and riffle move the cards' positions, then the cards follow once.
    ShuffleLists& lists = Lists();
    Positions order;
    order.swap(lists.order);  // a shuffle started inside this one finds no list and makes its own
    order.resize(deckList.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    CutDeck(order, lists.topCut, lists.botCut);
    ShuffleUp(order, lists.topCut, lists.botCut);
    RiffleDeck(order, lists.topCut, lists.botCut);
    std::vector<CombatCardPtr> cards;
    cards.swap(lists.cards);
    cards.assign(std::make_move_iterator(deckList.begin()), std::make_move_iterator(deckList.end()));
    for (std::size_t i = 0; i < order.size(); ++i) deckList[i] = std::move(cards[order[i]]);
    cards.clear();
    lists.cards.swap(cards);
    lists.order.swap(order);
}

void PlayerInstance::RegisterPlayerObserver(IPlayerObserver* observer) {
    if (observer) m_playerObservers.push_back(observer);
}

void PlayerInstance::RemovePlayerObserver(IPlayerObserver* observer) {
    auto it = std::find(m_playerObservers.begin(), m_playerObservers.end(), observer);
    if (it != m_playerObservers.end()) m_playerObservers.erase(it);
}

void PlayerInstance::RemoveAllObservers() {
    m_playerObservers.clear();
    for (auto* list : {&m_deckCards, &m_handCards, &m_fieldCards})
        for (const auto& card : *list) card->RemoveAllObservers();
}

void PlayerInstance::RecordCardPlayed(const CombatCardInstance& card) {
    const CardTeam team = card.data() ? card.data()->team : CardTeam::None;
    if (team != CardTeam::None) ++CountRef(m_teamCardsPlayed, team);
}

// --- disposal ------------------------------------------------------------------------------

void PlayerInstance::Dispose() {
    if (m_disposed) return;
    m_disposed = true;
    // Observers are dropped first: at disposal the presentation may already be gone.
    for (auto* list : {&m_deckCards, &m_handCards, &m_fieldCards})
        for (const auto& card : *list) {
            card->RemoveAllObservers();
            card->SetUpNumbers();
        }
    for (auto* list : {&m_deckCards, &m_handCards, &m_fieldCards}) {
        for (const auto& card : *list) card->Dispose();
        list->clear();
    }
    m_playerObservers.clear();
    m_playedCards.clear();
    m_teamCardsPlayed.clear();
    for (const auto& card : m_allCardsPlayed) card->Dispose();
    m_allCardsPlayed.clear();
    uniqueTeamCards.clear();
    if (m_paragon && m_paragon->playerInstance == this) m_paragon->playerInstance = nullptr;
    m_paragon.reset();
    debugDeck.reset();
    lastPlayedCard = nullptr;
    ai.reset();
    currentCardPlayed.reset();
    teamsPlayed.clear();
}

// --- team tallies ---------------------------------------------------------------------------

const int* PlayerInstance::FindCount(const std::vector<std::pair<CardTeam, int>>& table, CardTeam team) {
    for (const auto& entry : table)
        if (entry.first == team) return &entry.second;
    return nullptr;
}

int& PlayerInstance::CountRef(std::vector<std::pair<CardTeam, int>>& table, CardTeam team) {
    for (auto& entry : table)
        if (entry.first == team) return entry.second;
    table.emplace_back(team, 0);
    return table.back().second;
}

const int* PlayerInstance::UniqueTeamCount(CardTeam team) const { return FindCount(uniqueTeamCards, team); }

}  // namespace Zeph
