// The lean battle's set-up and phase machine: dealing the decks, drawing, the AI's choice,
// playing a card, running a phase's events, the end of a turn and the outcome checks. The
// phase streams are in LeanStreams.cpp, casts and targets in LeanCasts.cpp, the card rules
// in LeanCards.cpp.

#include "combat/core/LeanBattle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "cards/CardInstance.h"
#include "cards/CardModelSeams.h"
#include "core/base/VuLogger.h"
#include "core/math/IRandomizer.h"

namespace Zeph::BattleCore {

namespace {
constexpr int kMaxRounds = 256;

// A dealt card's running strengths zeroed by whole-vector stores, two at a time: a fill of the
// row is a string store per card, a copy of a zero row a load for every store.
void ZeroStrengths(std::array<double, kKinds>& row) {
    typedef double Pair __attribute__((vector_size(16)));
    constexpr Pair zero{};
    static_assert(sizeof(row) % sizeof(Pair) == 0, "the row is whole pairs");
    for (std::size_t at = 0; at < sizeof(row); at += sizeof(Pair)) std::memcpy(reinterpret_cast<char*>(row.data()) + at, &zero, sizeof(Pair));
}
// Every card ref in order: a deck dealt from ref `first` holds the run from there (the copy of a
// deck's width from `first` stays within the table).
constexpr std::array<Ref, kMaxCards + kMaxSideCards> kRefsInOrder = [] {
    std::array<Ref, kMaxCards + kMaxSideCards> refs{};
    for (std::size_t i = 0; i < refs.size(); ++i) refs[i] = static_cast<Ref>(i);
    return refs;
}();
// The shuffle-up's upper end for a deck of n cards: the ceiling of 0.4f * n, as the float product
// rounds (made at compile time with the same float arithmetic; n is at most a deck's width).
constexpr std::array<int, kMaxSideCards + 1> kCutEnds = [] {
    std::array<int, kMaxSideCards + 1> ends{};
    for (std::size_t n = 0; n < ends.size(); ++n) {
        const float v = 0.4f * static_cast<float>(n);
        const int whole = static_cast<int>(v);
        ends[n] = static_cast<float>(whole) < v ? whole + 1 : whole;
    }
    return ends;
}();
static_assert(kCutEnds[4] == 2 && kCutEnds[5] == 2 && kCutEnds[6] == 3 && kCutEnds[20] == 8 && kCutEnds[32] == 13,
              "the ceiling of 0.4f * n");
}  // namespace

LeanBattle::LeanBattle(BattleTables& tables) : m_tables(tables) {
    // Room for a long battle up front; the lists keep their room from battle to battle, so
    // a later battle grows one only when it outgrows every battle before it.
    m_casts.reserve(4096);
    m_modifiers.reserve(8192);
    m_scratch.reserve(256);
    for (auto& card : m_cards) card.effects.reserve(64);
    for (auto& side : m_sides) side.lastTeamAttackUsed.reserve(2 * 256);
}

LeanBattle::~LeanBattle() = default;

int LeanBattle::paragonHealth(PlayerTeam team) const {
    const ParagonState& paragon = m_sides[static_cast<std::size_t>(SideOf(team))].paragon;
    return paragon.present ? paragon.health : 0;
}

// --- set-up --------------------------------------------------------------------------------

void LeanBattle::Start(const SideSetup& home, const SideSetup& away, Hexling::Core::Math::IRandomizer& randomizer,
                       std::optional<PlayerTeam> startingTeam, IBattleSink* sink) {
    m_randomizer = &randomizer;
    // A derived class may draw differently: only the class itself takes the inline path.
    m_system = typeid(randomizer) == typeid(Hexling::Core::Math::VuSystemRandomizer)
                   ? static_cast<Hexling::Core::Math::VuSystemRandomizer*>(&randomizer)
                   : nullptr;
    m_sink = sink;
    m_castCount = 0;
    m_modifierCount = 0;
    m_cardCount = 0;  // each card's state is set afresh when its deck is dealt
    m_round = 0;
    m_directCard = 0;
    m_doCoolDowns = false;
    m_timesNothingChanged = 0;
    m_lastOpponentCards = 0;
    m_lastCurrentCards = 0;
    m_lastHomeHealth = -1;
    m_lastAwayHealth = -1;
    m_eventsRun = 0;
    m_attacksRun = 0;
    m_turn = startingTeam ? *startingTeam : (Range(0, 100) % 2 == 0 ? PlayerTeam::HomeTeam : PlayerTeam::AwayTeam);
    m_phase = CombatPhase::Setup;
    m_cardSink = sink && sink->HearsCardChanges() ? sink : nullptr;
    m_heardEvents = sink ? sink->HeardEvents() : 0u;

    const bool bonuses = CardModelSeams::bonusSource().get() && CardModelSeams::IsBattleLive();
    const SideSetup* setups[2] = {&home, &away};
    for (int s = 0; s < 2; ++s) {
        SideState& side = m_sides[static_cast<std::size_t>(s)];
        const SideSetup& setup = *setups[s];
        side.team = s == 0 ? PlayerTeam::HomeTeam : PlayerTeam::AwayTeam;
        side.ai = setup.ai;
        side.hasAI = setup.hasAI;
        side.deck.count = side.hand.count = side.field.count = side.allPlayed.count = 0;
        side.playedBaseCount = 0;
        side.uniqueTeamCount = 0;
        side.lastTeamAttackUsed.clear();
        side.hasPlayedCard = false;
        side.handBySkills.fill(0);
        side.paragon = ParagonState{};
        if (setup.paragon) {
            side.paragon.present = true;
            side.paragon.instance = setup.paragon;
            side.paragon.level = &m_tables.Paragon(*setup.paragon);
            side.paragon.health = side.paragon.level->health;
        }
        if (!setup.deck) continue;
        const auto& cards = setup.deck->cards;
        if (cards.size() > static_cast<std::size_t>(kMaxSideCards))
            Hexling::Core::VuLogger::LogErrorFormat("Combat", "A deck of {0} cards: the battle takes the last {1}",
                                                    static_cast<int>(cards.size()), kMaxSideCards);
        // The count and the next card in locals (a card's byte stores may alias the members);
        // the deck's refs run on from the first dealt, written in one copy after the deal.
        const int first = m_cardCount;
        int next = first;
        for (auto it = cards.rbegin(); it != cards.rend() && next - first < kMaxSideCards; ++it) {
            if (!*it) continue;
            const auto ref = static_cast<Ref>(next++);
            CardState& card = m_cards[ref];
            const CardData* data = (*it)->data().get();
            const CardLevel* def = data ? &m_tables.Card((*it)->data(), (*it)->upgradeLevel) : &m_tables.EmptyCard();
            // The team bonus applies only while a battle is live and a bonus source is installed,
            // as the card model answers; otherwise the table values.
            const bool bonused = data && bonuses;
            // The fresh state in the fields' order, so that neighbouring stores go together.
            card.def = def;
            card.side = static_cast<std::uint8_t>(s);
            card.onField = card.silenced = card.dealtDamageThisRound = card.hasChallenged = card.hasCounterAttacked = false;
            card.level = (*it)->upgradeLevel;
            card.maxHealth = bonused ? (*it)->maxHealth() : def->health;
            card.baseAttack = bonused ? (*it)->baseAttack() : def->attack;
            card.health = card.attack = card.sickness = card.invisibility = 0;
            card.directCardNumber = -1;
            card.cooldown.fill(0);
            card.hasCooldown.fill(false);
            card.doubleAttackCooldown = 0;
            card.hasDoubleAttackCooldown = false;
            card.reapply.fill(-1);
            card.effects.clear();
            card.effectFlags = 0;
            card.marksRenewed = false;
            ZeroStrengths(m_sums[ref]);
        }
        m_cardCount = next;
        side.deck.count = next - first;
        std::memcpy(side.deck.items.data(), kRefsInOrder.data() + first, kMaxSideCards);
        if (!setup.deck->isOrderFixed) {
            const int shuffles = Range(4, 7);
            for (int i = 0; i < shuffles; ++i) Shuffle(side.deck);
        }
    }
}

// The cut, the shuffle-up and the riffle of a deck, with the draws of PlayerInstance's shuffle.
// The cut and the shuffle-up are one placement of the cards by fixed-width copies; the riffle
// then takes from that order into the deck.
void LeanBattle::Shuffle(RefList& deck) {
    constexpr std::size_t kWidth = kMaxSideCards;  // every copy moves a whole deck's width
    const auto n = static_cast<std::size_t>(deck.count);
    Ref* const cards = deck.items.data();
    const std::size_t half = n / 2;
    // The deck twice in a row: the cut (the bottom half on top of the top half) is the window
    // from `half`. Zeroed, so the bytes the copies carry past the cards are the same every time.
    std::array<Ref, 3 * kWidth> twice{};
    std::memcpy(twice.data(), cards, kWidth);
    std::memcpy(twice.data() + n, cards, kWidth);
    const Ref* order = twice.data() + half;
    // Shuffle-up: the run from s to e goes on top of the rest. Each copy starts where the one
    // before ended, so the width each carries past its run is written over by the next.
    std::array<Ref, 2 * kWidth> up{};
    if (n >= 4) {
        const auto s = static_cast<std::size_t>(Range(2, kCutEnds[n]));
        const auto e = static_cast<std::size_t>(Range(static_cast<int>(s), static_cast<int>(n) - 1));
        std::memcpy(up.data(), order + s, kWidth);
        std::memcpy(up.data() + (e - s), order, kWidth);
        std::memcpy(up.data() + e, order + e, kWidth);
        order = up.data();
    }
    // Riffle: one to two cards at a time from each half in turn, the bottom half first; a half
    // that has run out is passed over without a draw, and the riffle ends when both have. A draw
    // of two is Range(1, 3) == 2; the system generator answers it without the floating-point range,
    // its position held through the riffle. Once one half is out, the other's turns still draw
    // but its cards go over as they are, in one copy.
    std::array<Ref, 2 * kWidth> out;
    const auto riffle = [&](auto&& drawsTwo) {
        std::size_t top = 0, bottom = half, size = 0;
        // While both halves hold two cards or more, a take needs no test of its half's end: two
        // cards go over and the places move by the draw, one or two (a second card that was not
        // taken is written over by the next take). No branch on the draw.
        while (bottom + 2 <= n && top + 2 <= half) {
            std::size_t take = 1 + static_cast<std::size_t>(drawsTwo());
            std::memcpy(out.data() + size, order + bottom, 2);
            size += take;
            bottom += take;
            take = 1 + static_cast<std::size_t>(drawsTwo());
            std::memcpy(out.data() + size, order + top, 2);
            size += take;
            top += take;
        }
        while (bottom < n && top < half) {
            bool two = drawsTwo();
            out[size++] = order[bottom++];
            if (two && bottom < n) out[size++] = order[bottom++];
            two = drawsTwo();
            out[size++] = order[top++];
            if (two && top < half) out[size++] = order[top++];
        }
        const std::size_t from = bottom < n ? bottom : top;
        std::size_t left = bottom < n ? n - bottom : half - top;
        std::memcpy(out.data() + size, order + from, kWidth);
        while (left > 0) left -= drawsTwo() && left > 1 ? 2 : 1;
    };
    if (Hexling::Core::Math::VuSystemRandomizer* const system = m_system) {
        // A riffle draws at most one number per card: within the generator's running pass, no
        // draw needs the test for the pass's end.
        Hexling::Core::Math::MersenneTwister64::Run numbers = system->Numbers();
        if (numbers.Holds(n)) {
            // A pointer of the riffle's own through the made numbers: a register through the loop.
            const std::uint64_t* const row = numbers.Row();
            const std::uint64_t* at = row;
            riffle([&at] { return Hexling::Core::Math::VuSystemRandomizer::IsTwoOfOneToThree(*at++); });
            numbers.Took(static_cast<std::size_t>(at - row));
        } else
            riffle([&numbers] { return Hexling::Core::Math::VuSystemRandomizer::IsTwoOfOneToThree(numbers()); });
    } else {
        riffle([this] { return m_randomizer->Range(1, 3) == 2; });
    }
    std::memcpy(cards, out.data(), kWidth);
}

// --- the phase machine -----------------------------------------------------------------------

CombatPhase LeanBattle::RunToOutcome() {
    for (;;) {
        switch (m_phase) {
            case CombatPhase::Setup: StepSetup(); break;
            case CombatPhase::PlayerDraw: StepPlayerDraw(); break;
            case CombatPhase::WaitingForCard:
                if (!m_sides[static_cast<std::size_t>(Current())].hasAI &&
                    !m_sides[static_cast<std::size_t>(Current())].hand.empty())
                    return m_phase;  // a side without an AI plays by hand
                StepWaitingForCard();
                break;
            case CombatPhase::WaitingForCardToLand: SetPhase(CombatPhase::BeforeCombat); break;
            case CombatPhase::BeforeCombat:
            case CombatPhase::Combat: RunPhaseStream(); break;
            case CombatPhase::AfterCombat: StepAfterCombat(); break;
            case CombatPhase::RoundCleanup: StepRoundCleanup(); break;
            default: return m_phase;
        }
    }
}

void LeanBattle::SetPhase(CombatPhase phase) {
    m_phase = phase;
    if (m_sink) m_sink->OnPhaseChanged(phase, *this);
}

void LeanBattle::StepSetup() {
    for (int i = 0; i < m_tables.startingHandSize; ++i) {
        DrawCard(Current());
        DrawCard(Opposing());
    }
    SetPhase(CombatPhase::PlayerDraw);
    m_round = 1;
    if (m_sink) m_sink->OnTurnChanged(m_turn, m_round, *this);
}

void LeanBattle::DrawCard(int sideIndex) { DrawCardOf<true>(sideIndex); }

template <bool kMayTell>
void LeanBattle::DrawCardOf(int sideIndex) {
    SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    if (side.deck.empty()) return;
    const Ref card = side.deck.back();
    --side.deck.count;
    // The hand has room: a side has at most kMaxSideCards cards, and this one was in the deck.
    ++side.handBySkills[static_cast<std::size_t>(m_cards[card].def->skillCount)];
    side.hand.push_back(card);
    RestoreCard<kMayTell>(card);  // a deck card carries nothing else to undo (the deal cleared it; no cast lands at 0 health)
    if (m_sink) m_sink->OnDrewCard(side.team, card, *this);
}

void LeanBattle::ResetCard(Ref ref) { ResetCardOf<true>(ref); }

template <bool kMayTell>
void LeanBattle::ResetCardOf(Ref ref) {
    RestoreCard<kMayTell>(ref);
    CardState& card = m_cards[ref];
    card.effects.clear();
    card.effectFlags = 0;
    card.reapply.fill(-1);
}

template <bool kMayTell>
void LeanBattle::RestoreCard(Ref ref) {
    CardState& card = m_cards[ref];
    // Full health, as a heal of the whole maximum: a card's health is never below 0 (every
    // change clamps it), so the heal leaves the maximum when that is not below 0 and changes
    // nothing when it is.
    const int maximum = card.maxHealth;
    const int previous = card.health;
    if (maximum >= 0 && previous != maximum) {
        card.health = maximum;
        if (kMayTell && m_cardSink)
            TellHealthChanged(ref, previous, HealthChange{DamageType::Initialized, Skills::none, false, -maximum});
    }
    SetAttack<kMayTell>(ref, card.baseAttack);
    card.sickness = card.def->sickness;
}

// The turn's start: the sickness countdown and the effects lasting to it, then the draw, and
// once a turn the running cooldowns. The cooldowns count down in the same pass over the field
// as the sickness (nothing between reads them; the draw's card is in the hand). Without a sink
// hearing card changes the countdown and the draw have none of its tests.
void LeanBattle::StepPlayerDraw() {
    if (m_cardSink)
        TurnStartOf<true>();
    else
        TurnStartOf<false>();
}

template <bool kMayTell>
void LeanBattle::TurnStartOf() {
    if (m_round == kMaxRounds) {
        SetPhase(CombatPhase::NoContest);
        return;
    }
    const bool coolDowns = !m_doCoolDowns;
    m_doCoolDowns = true;
    const int current = Current();  // in a local: the countdowns' stores may alias the turn
    const RefList& field = m_sides[static_cast<std::size_t>(current)].field;  // no card joins or leaves it here
    for (int i = 0; i < field.count; ++i) {
        const Ref ref = field[i];
        CardState& card = m_cards[ref];
        // A sink hearing card changes is told of the sickness countdown and the removal before
        // the card's cooldowns count down; with none the cooldowns go first (they read and write
        // nothing those two read or change).
        if constexpr (kMayTell) {
            ReduceSummoningSickness<kMayTell>(ref);
            RemoveStartOfTurnSkills(ref);
        }
        // Few cards ever start a cooldown: the four flags are read together (the first two
        // slots' in one load) and a card with none is passed by.
        std::uint16_t firstSlots = 0;
        std::memcpy(&firstSlots, card.hasCooldown.data(), sizeof(firstSlots));
        const bool running = (static_cast<unsigned>(firstSlots) | static_cast<unsigned>(card.hasCooldown[2]) |
                              static_cast<unsigned>(card.hasDoubleAttackCooldown)) != 0;
        if (coolDowns && running && card.health > 0) {
            // Each running cooldown counts down by one (a flag is 0 or 1: no branch per slot).
            card.cooldown[0] -= static_cast<int>(card.hasCooldown[0]);
            card.cooldown[1] -= static_cast<int>(card.hasCooldown[1]);
            card.cooldown[2] -= static_cast<int>(card.hasCooldown[2]);
            card.doubleAttackCooldown -= static_cast<int>(card.hasDoubleAttackCooldown);
        }
        if constexpr (!kMayTell) {
            ReduceSummoningSickness<kMayTell>(ref);
            RemoveStartOfTurnSkills(ref);
        }
    }
    m_directCard = 0;
    DrawCardOf<kMayTell>(current);
    SetPhase(CombatPhase::WaitingForCard);
}

static_assert(std::tuple_size_v<decltype(CardLevel::slots)> + 1 == std::tuple_size_v<decltype(SideState::handBySkills)>,
              "the hand's tally has a place for every skill count a card level has (none to all its slots)");

Ref LeanBattle::ChooseCard(int sideIndex) {
    const SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    const RefList& hand = side.hand;
    if (hand.empty()) return kNoRef;
    const auto randomIndex = [this](int count) { return count <= 1 ? 0 : Range(0, count); };
    // The chosen card's place in the hand (kept for the play that follows).
    const auto place = [&]() -> int {
        switch (side.ai) {
            case AIType::Iterative: return 0;
            case AIType::Random: return randomIndex(hand.count);
            default: break;
        }
        // The criteria in turn (skill count, health and attack, level, health, attack): the first
        // with a single best card decides. The skill counts are read from the hand's tally: the
        // highest present decides when one card has it, the first of the hand (its only one).
        const auto& bySkills = side.handBySkills;
        int most = static_cast<int>(bySkills.size()) - 1;
        while (most > 0 && bySkills[static_cast<std::size_t>(most)] == 0) --most;
        if (bySkills[static_cast<std::size_t>(most)] == 1)
            for (int i = 0; i < hand.count; ++i)
                if (m_cards[hand[i]].def->skillCount == most) return i;
        int pick = 0;
        const auto decides = [&](auto value) {
            int best = 0;
            int bestValue = value(m_cards[hand[0]]);
            bool tie = false;
            for (int i = 1; i < hand.count; ++i) {
                const int v = value(m_cards[hand[i]]);
                if (v > bestValue) {
                    best = i;
                    bestValue = v;
                    tie = false;
                } else if (v == bestValue) {
                    tie = true;
                }
            }
            pick = best;
            return !tie;
        };
        if (decides([](const CardState& c) { return c.health + c.attack; }) ||
            decides([](const CardState& c) { return c.level; }) || decides([](const CardState& c) { return c.health; }) ||
            decides([](const CardState& c) { return c.attack; }))
            return pick;
        return randomIndex(hand.count);
    };
    const int at = place();
    m_chosenAt = at;
    return hand[at];
}

void LeanBattle::StepWaitingForCard() {
    SideState& side = m_sides[static_cast<std::size_t>(Current())];
    if (side.hand.empty()) {
        SetPhase(CombatPhase::BeforeCombat);
        return;
    }
    const Ref card = ChooseCard(Current());
    if (card != kNoRef) PlayCard(Current(), card);
}

bool LeanBattle::PlayCard(int sideIndex, Ref ref) {
    if (sideIndex != Current() || m_phase != CombatPhase::WaitingForCard) return false;
    SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    // Mostly the card the AI has just chosen: looked for first where the choice found it.
    const int chosen = m_chosenAt;
    const int inHand = chosen < side.hand.count && side.hand[chosen] == ref ? chosen : side.hand.IndexOf(ref);
    if (inHand < 0) return false;
    CardState& card = m_cards[ref];
    // What the play asks of the card's level, read before the lists' byte stores (which may alias it).
    const CardLevel& def = *card.def;
    const std::uint32_t base = def.baseKey;
    const CardTeam team = def.team;
    side.hand.EraseAt(inHand);
    --side.handBySkills[static_cast<std::size_t>(def.skillCount)];
    side.field.push_back(ref);
    card.onField = true;
    side.allPlayed.push_back(ref);
    side.hasPlayedCard = true;
    const int bases = side.playedBaseCount;
    int at = 0;
    while (at < bases && side.playedBases[static_cast<std::size_t>(at)] != base) ++at;
    if (at == bases) {  // the first of its base the side plays
        if (bases < kMaxSideCards) {
            side.playedBases[static_cast<std::size_t>(bases)] = base;
            side.playedBaseCount = bases + 1;
        }
        const int teams = side.uniqueTeamCount;
        int t = 0;
        while (t < teams && side.uniqueTeam[static_cast<std::size_t>(t)].first != team) ++t;
        if (t < teams)
            ++side.uniqueTeam[static_cast<std::size_t>(t)].second;
        else if (teams < kTeams) {
            side.uniqueTeam[static_cast<std::size_t>(teams)] = {team, 1};
            side.uniqueTeamCount = teams + 1;
        }
    }
    if (m_sink) m_sink->OnPlayedCard(side.team, ref, *this);
    SetPhase(CombatPhase::WaitingForCardToLand);
    return true;
}

// --- running a phase ----------------------------------------------------------------------

void LeanBattle::FinishPhaseStream() {
    const CombatPhase running = m_phase;
    if (running == CombatPhase::Combat) {
        SetPhase(CombatPhase::AfterCombat);
        return;
    }
    // The no-change check once the phase's events have run. Damage to either paragon counts
    // as a change.
    const SideState& current = m_sides[static_cast<std::size_t>(Current())];
    const SideState& opposing = m_sides[static_cast<std::size_t>(Opposing())];
    const int homeHealth = paragonHealth(PlayerTeam::HomeTeam);
    const int awayHealth = paragonHealth(PlayerTeam::AwayTeam);
    if (opposing.field.count != m_lastOpponentCards || current.field.count != m_lastCurrentCards ||
        homeHealth != m_lastHomeHealth || awayHealth != m_lastAwayHealth) {
        m_lastOpponentCards = opposing.field.count;
        m_lastCurrentCards = current.field.count;
        m_lastHomeHealth = homeHealth;
        m_lastAwayHealth = awayHealth;
        m_timesNothingChanged = 0;
    } else if (current.hand.empty() && opposing.hand.empty()) {
        ++m_timesNothingChanged;
        if (m_timesNothingChanged >= m_tables.maxTimesNoChange) {
            SetPhase(CombatPhase::GameTied);
            m_timesNothingChanged = 0;
            return;
        }
    }
    const SideState& home = m_sides[0];
    const SideState& away = m_sides[1];
    if (current.hand.empty() && opposing.hand.empty() && current.field.empty() && opposing.field.empty() &&
        home.paragon.present && away.paragon.present && home.paragon.health > 0 && away.paragon.health > 0) {
        SetPhase(CombatPhase::GameTied);
        if (m_sink) m_sink->OnFinished(*this);
        return;
    }
    SetPhase(CombatPhase::Combat);
}

void LeanBattle::FinishWith(CombatPhase outcome) {
    SetPhase(outcome);
    if (m_sink) m_sink->OnFinished(*this);
}

void LeanBattle::StepAfterCombat() {
    if (CheckOutcome()) return;
    DamageOverTime();
    EndTurn();
}

void LeanBattle::RemoveDeadCards(int sideIndex) {
    const RefList& field = m_sides[static_cast<std::size_t>(sideIndex)].field;
    const int count = field.count;
    int i = 0;
    while (i < count && m_cards[field[i]].health >= 1) ++i;
    if (i == count) return;
    if (m_cardSink)
        TakeDeadCards<true>(sideIndex, i);
    else
        TakeDeadCards<false>(sideIndex, i);
}

template <bool kMayTell>
void LeanBattle::TakeDeadCards(int sideIndex, int first) {
    RefList& field = m_sides[static_cast<std::size_t>(sideIndex)].field;
    const int count = field.count;
    int i = first;
    // From the first dead card on, the dead leave in field order, each told, taken out and reset
    // before the next is looked at (a reset changes only its own card: the later cards' health
    // reads as it did); the live ones move up in the same pass.
    int kept = i;
    for (; i < count; ++i) {
        const Ref ref = field[i];
        if (m_cards[ref].health >= 1) {
            field.items[static_cast<std::size_t>(kept++)] = ref;
            continue;
        }
        if (kMayTell && m_cardSink) m_cardSink->OnCardLeftField(ref, *this);
        m_cards[ref].onField = false;
        ResetCardOf<kMayTell>(ref);
    }
    field.count = kept;
}

void LeanBattle::StepRoundCleanup() {
    // The side whose turn just ended was walked at its end: looked at again only when it had a dead card.
    const int clean = m_cleanSide;
    m_cleanSide = -1;
    if (clean != 0) RemoveDeadCards(0);
    if (clean != 1) RemoveDeadCards(1);
    SetPhase(CombatPhase::PlayerDraw);
    if (m_sink) m_sink->OnTurnChanged(m_turn, m_round, *this);
}

}  // namespace Zeph::BattleCore
