// The battle core's set-up and phase machine: dealing the decks, drawing, the AI's choice,
// playing a card, running a phase's events, the end of a turn and the outcome checks. The
// phase streams are in PhaseStreams.cpp, casts and targets in CastsAndTargets.cpp, the card rules
// in CardRules.cpp.

#include "combat/battlecore/BattleInline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
// A card's default state: a dealt card's fields from its side to its effects' list (the last
// field) are its bytes. A constant: their copy is made of its known words (zeros from a zeroed
// register), with no loads.
constexpr CardState kDefaultCard{};
constexpr std::size_t kDealtFrom = offsetof(CardState, side);
constexpr std::size_t kDealtTo = offsetof(CardState, effects);
static_assert(std::is_standard_layout_v<CardState> && offsetof(CardState, def) < kDealtFrom &&
                  offsetof(CardState, marksRenewed) < kDealtTo && kDealtTo + sizeof(std::vector<int>) <= sizeof(CardState),
              "a dealt card's fields but its definition and its effects lie between its side and its effects");
constexpr std::size_t kDealtBytes = kDealtTo - kDealtFrom;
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

Battle::Battle(BattleTables& tables) : m_tables(tables) {
    // Room for a long battle up front; the lists keep their room from battle to battle, so
    // a later battle grows one only when it outgrows every battle before it.
    m_casts.reserve(4096);
    m_modifiers.reserve(8192);
    m_scratch.reserve(256);
    for (auto& card : m_cards) card.effects.reserve(64);
    for (auto& side : m_sides) side.lastTeamAttackUsed.reserve(2 * 256);
    // A place no deal has filled answers a card without definition: the deal's memo test then
    // covers the cards without data too.
    for (auto& places : m_dealtDefinitions)
        for (auto& known : places) known.def = &m_tables.EmptyCard();
}

Battle::~Battle() = default;

// --- what a shell calls between steps ----------------------------------------------------------

void Battle::SetSink(IBattleSink* sink) { AttachSink(sink); }

void Battle::SetAI(int sideIndex, AIType ai, bool hasAI) {
    m_sides[static_cast<std::size_t>(sideIndex)].ai = ai;
    m_sides[static_cast<std::size_t>(sideIndex)].hasAI = hasAI;
}

bool Battle::MoveCardToTop(int sideIndex, Ref card) {
    RefList& deck = m_sides[static_cast<std::size_t>(sideIndex)].deck;
    const int at = deck.IndexOf(card);
    if (at < 0) return false;
    std::swap(deck.items[static_cast<std::size_t>(at)], deck.items[static_cast<std::size_t>(deck.count - 1)]);
    return true;
}

bool Battle::CheckOutcome() { return DecideAtTurnEnd(); }

void Battle::EndTurn() { HandTurnOver(); }

const FollowUp* Battle::NextFollowUp() const {
    return m_followUpNext < m_followUpCount ? &m_followUps[static_cast<std::size_t>(m_followUpNext)] : nullptr;
}

bool Battle::CardHasEffect(Ref card, Skills skill) const { return HasEffect(card, skill); }

int Battle::paragonHealth(PlayerTeam team) const {
    const ParagonState& paragon = m_sides[static_cast<std::size_t>(SideOf(team))].paragon;
    return paragon.present ? paragon.health : 0;
}

// --- set-up --------------------------------------------------------------------------------

void Battle::Start(const SideSetup& home, const SideSetup& away, Hexling::Core::Math::IRandomizer& randomizer,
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
        // The count, the next card and the deck's places in locals (a card's stores may alias the
        // members and the deck's list); the deck's refs run on from the first dealt, written in one
        // copy after the deal. A deck of no more places than a side holds needs no count of them.
        const int first = m_cardCount;
        int next = first;
        const auto* const front = cards.data();
        const auto* at = front + cards.size();
        const auto deal = [&](auto bonused, auto capped) {
            DealtDefinition* known = m_dealtDefinitions[static_cast<std::size_t>(s)].data();
            while (at != front) {
                if (capped && next - first == kMaxSideCards) break;
                const CardInstance* const instance = (--at)->get();
                if (!instance) continue;
                // By the count's own index (no narrowing to a ref): the card's and its strengths' places
                // step along with the deal.
                const auto place = static_cast<std::size_t>(next++);
                CardState& card = m_cards[place];
                const CardData* const data = instance->data().get();
                const int level = instance->upgradeLevel;
                // The place's last definition when the data and level are the same (every entry
                // without data holds the empty card); otherwise the tables' (or the empty card, for a
                // card without data), and the place keeps it.
                const CardLevel* def = known->def;
                if (known->data != data || known->level != level) {
                    def = data ? &m_tables.Card(instance->data(), level) : &m_tables.EmptyCard();
                    *known = DealtDefinition{data, level, def};
                }
                ++known;
                // The default state but for the definition, side, level and numbers (its fields
                // from the side on in one copy), the effects' list emptied (it keeps its room).
                // The team bonus applies only while a battle is live and a bonus source is
                // installed, as the card model answers; otherwise the table values.
                card.def = def;
                std::memcpy(reinterpret_cast<char*>(&card) + kDealtFrom, reinterpret_cast<const char*>(&kDefaultCard) + kDealtFrom,
                            kDealtBytes);
                card.side = static_cast<std::uint8_t>(s);
                card.level = level;
                card.maxHealth = bonused && data ? instance->maxHealth() : def->health;
                card.baseAttack = bonused && data ? instance->baseAttack() : def->attack;
                card.effects.clear();
                ZeroStrengths(m_sums[place]);
            }
        };
        const bool capped = cards.size() > static_cast<std::size_t>(kMaxSideCards);
        if (bonuses)
            capped ? deal(std::true_type{}, std::true_type{}) : deal(std::true_type{}, std::false_type{});
        else
            capped ? deal(std::false_type{}, std::true_type{}) : deal(std::false_type{}, std::false_type{});
        m_cardCount = next;
        side.deck.count = next - first;
        std::memcpy(side.deck.items.data(), kRefsInOrder.data() + first, kMaxSideCards);
        if (!setup.deck->isOrderFixed) Shuffle(side.deck, Range(4, 7));
    }
}

namespace {
// A shuffle's rows: the deck twice in a row (the cut, the bottom half on top of the top half, is
// the window from `half`) and the shuffle-up's order. Zeroed once, so the bytes the copies carry
// past the cards are the same every time (every shuffle writes the same places, the rest stays zero).
struct ShuffleRows {
    static constexpr std::size_t kWidth = kMaxSideCards;  // every copy moves a whole deck's width
    std::array<Ref, 3 * kWidth> twice{};
    std::array<Ref, 2 * kWidth> up{};
};

// The cut and the shuffle-up of a deck of n cards: the order the riffle takes from. The
// shuffle-up's run from s to e goes on top of the rest: each copy starts where the one before
// ended, so the width each carries past its run is written over by the next.
template <class Range>
[[gnu::always_inline]] inline const Ref* CutAndShuffleUp(ShuffleRows& rows, const Ref* cards, std::size_t n, Range&& range) {
    constexpr std::size_t kWidth = ShuffleRows::kWidth;
    std::memcpy(rows.twice.data(), cards, kWidth);
    std::memcpy(rows.twice.data() + n, cards, kWidth);
    const Ref* order = rows.twice.data() + n / 2;
    if (n >= 4) {
        const auto s = static_cast<std::size_t>(range(2, kCutEnds[n]));
        const auto e = static_cast<std::size_t>(range(static_cast<int>(s), static_cast<int>(n) - 1));
        std::memcpy(rows.up.data(), order + s, kWidth);
        std::memcpy(rows.up.data() + (e - s), order, kWidth);
        std::memcpy(rows.up.data() + e, order + e, kWidth);
        order = rows.up.data();
    }
    return order;
}

#if defined(__x86_64__)
// The numbers a shuffle of n cards may read: the shuffle-up's two, then eight at a time for the riffle.
constexpr std::size_t MaskedShuffleReads(std::size_t n) { return n + 9; }

// A deck's shuffles (2 <= n <= kMaxSideCards), each while the running pass holds the numbers it
// may read; answers how many it made. The riffle: the same cards in the same places and the same
// draws as its turns one by one, from bit masks:
//  - `twos`, bit k set when draw k says two (eight numbers at a time);
//  - each draw's take in two slots of a 64-bit string, its first card always and its second when
//    it draws two: the cards' string of the halves' takes without their ends (`fromBottom`, the
//    bottom half's cards set: the takes alternate from it) and of where each take begins
//    (`starts`) are the even slots' bits and the pairs' bits gathered from the slots taken;
//  - the half that runs out first runs out at its last card's place in that string; up to there
//    the string is the riffle's, after it every card is the other half's, whose turns go on
//    drawing (one a take, up to the cards left);
//  - every place's card at once, by its index in the order from the bits.
__attribute__((target("avx2,bmi,bmi2,popcnt"))) int ShuffleByMasks(ShuffleRows& rows, Ref* cards, std::size_t n, int times,
                                                                     Hexling::Core::Math::MersenneTwister64::Run& numbers) {
    using Hexling::Core::Math::VuSystemRandomizer;
    constexpr std::uint64_t kEven = 0x5555555555555555ULL, kPairs = 0x3333333333333333ULL;
    const std::size_t half = n / 2;
    const std::uint64_t lastBottomBit = 1ULL << (n - half - 1), lastTopBit = 1ULL << (half - 1);
    const __m256i step = _mm256_set1_epi64x(2048);
    // For the places' indexes: each place's byte of the chosen mask and its bit there, the places
    // themselves, the half, and the last byte of a lane (for the running sum's carry into the next).
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i bitOfPlace = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    const __m256i places = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                                            25, 26, 27, 28, 29, 30, 31);
    const __m256i halfBytes = _mm256_set1_epi8(static_cast<char>(half));
    const __m256i lastOfLane = _mm256_set1_epi8(15);
    int done = 0;
    for (; done < times && numbers.Holds(MaskedShuffleReads(n)); ++done) {
        const std::uint64_t* const row = numbers.Row();
        const std::uint64_t* at = row;
        const Ref* const order =
            CutAndShuffleUp(rows, cards, n, [&at](int lo, int hi) { return hi <= lo ? lo : VuSystemRandomizer::RangeOf(*at++, lo, hi); });
        std::uint64_t twos = 0;
        for (std::size_t k = 0; k < n; k += 8) {
            __m256i low, high;
            std::memcpy(&low, at + k, sizeof(low));
            std::memcpy(&high, at + k + 4, sizeof(high));
            // VuSystemRandomizer::IsTwoOfOneToThree's test, four numbers at once; the eight
            // answers' words gathered in order (the in-lane gather leaves the middle pairs swapped).
            low = _mm256_and_si256(low, _mm256_add_epi64(low, step));
            high = _mm256_and_si256(high, _mm256_add_epi64(high, step));
            const __m256 gathered = _mm256_shuffle_ps(_mm256_castsi256_ps(low), _mm256_castsi256_ps(high), 0xDD);
            const __m256i ordered = _mm256_permute4x64_epi64(_mm256_castps_si256(gathered), 0xD8);
            twos |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(ordered)))) << k;
        }
        const std::uint64_t slots = kEven | _pdep_u64(twos, ~kEven);
        const std::uint64_t fromBottom = _pext_u64(kPairs, slots);
        const std::uint64_t starts = _pext_u64(kEven, slots);
        const std::uint64_t lastBottom = _tzcnt_u64(_pdep_u64(lastBottomBit, fromBottom));
        const std::uint64_t lastTop = _tzcnt_u64(_pdep_u64(lastTopBit, ~fromBottom));
        const bool topFirst = lastTop < lastBottom;
        const std::uint64_t last = topFirst ? lastTop : lastBottom;  // below n
        const std::uint64_t through = (2ULL << last) - 1;
        const std::uint64_t chosen = topFirst ? fromBottom | ~through : fromBottom & through;
        const auto turns = static_cast<std::uint64_t>(_mm_popcnt_u64(starts & through));
        const std::uint64_t left = n - last - 1;
        const std::uint64_t restStarts = _pext_u64(kEven, kEven | _pdep_u64(twos >> turns, ~kEven));
        at += turns + static_cast<std::uint64_t>(_mm_popcnt_u64(restStarts & ((1ULL << left) - 1)));
        numbers.Took(static_cast<std::size_t>(at - row));
        // Each place's card from `order` by its index there: a bottom card's is the half plus the
        // bottom cards before it, a top card's its place less them (their count a running sum of
        // the places' bytes, within each 16-byte lane and then across).
        const __m256i bottomPlaces = _mm256_cmpeq_epi8(
            _mm256_and_si256(_mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(chosen)), spread), bitOfPlace), bitOfPlace);
        __m256i count = _mm256_abs_epi8(bottomPlaces);
        count = _mm256_add_epi8(count, _mm256_slli_si256(count, 1));
        count = _mm256_add_epi8(count, _mm256_slli_si256(count, 2));
        count = _mm256_add_epi8(count, _mm256_slli_si256(count, 4));
        count = _mm256_add_epi8(count, _mm256_slli_si256(count, 8));
        count = _mm256_add_epi8(count, _mm256_shuffle_epi8(_mm256_permute2x128_si256(count, count, 0x08), lastOfLane));
        const __m256i before = _mm256_add_epi8(count, bottomPlaces);  // the bottom cards before each place
        const __m256i index = _mm256_blendv_epi8(_mm256_sub_epi8(places, before), _mm256_add_epi8(before, halfBytes), bottomPlaces);
        __m256i from;
        std::memcpy(&from, order, sizeof(from));
        const __m256i low = _mm256_shuffle_epi8(_mm256_permute2x128_si256(from, from, 0x00), index);
        const __m256i high = _mm256_shuffle_epi8(_mm256_permute2x128_si256(from, from, 0x11), index);
        const __m256i placed = _mm256_blendv_epi8(low, high, _mm256_slli_epi16(index, 3));  // index bit 4: the high lane
        std::memcpy(cards, &placed, sizeof(placed));
    }
    return done;
}
#endif
}  // namespace

// The cut, the shuffle-up and the riffle of a deck, `times` over, with the draws of
// PlayerInstance's shuffle. The cut and the shuffle-up are one placement of the cards by
// fixed-width copies; the riffle then takes from that order into the deck.
void Battle::Shuffle(RefList& deck, int times) {
    constexpr std::size_t kWidth = ShuffleRows::kWidth;
    const auto n = static_cast<std::size_t>(deck.count);
    Ref* const cards = deck.items.data();
    const std::size_t half = n / 2;
    ShuffleRows rows;
    std::array<Ref, 2 * kWidth> out;
    // One shuffle. Riffle: one to two cards at a time from each half in turn, the bottom half
    // first; a half that has run out is passed over without a draw, and the riffle ends when both
    // have. A draw of two is Range(1, 3) == 2; the system generator answers it without the
    // floating-point range. Once one half is out, the other's turns still draw but its cards go
    // over as they are, in one copy.
    const auto once = [&](auto&& range, auto&& drawsTwo) {
        const Ref* const order = CutAndShuffleUp(rows, cards, n, range);
        std::size_t top = 0, bottom = half, size = 0;
        // While both halves hold two cards or more, a take needs no test of its half's end: two
        // cards go over and the places move by the draw, one or two (a second card that was not
        // taken is written over by the next take). No branch on the draw. The halves' last places
        // for it are set once (the top half holds two cards or more, so the bottom half does).
        if (half >= 2) {
            const std::size_t bottomLast = n - 2, topLast = half - 2;
            while (bottom <= bottomLast && top <= topLast) {
                std::size_t take = 1 + static_cast<std::size_t>(drawsTwo());
                std::memcpy(out.data() + size, order + bottom, 2);
                size += take;
                bottom += take;
                take = 1 + static_cast<std::size_t>(drawsTwo());
                std::memcpy(out.data() + size, order + top, 2);
                size += take;
                top += take;
            }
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
        // The half's turns: two cards go when the draw says two and two are left, the last one alone.
        while (left > 1) left -= 1 + static_cast<std::size_t>(drawsTwo());
        if (left == 1) drawsTwo();
        std::memcpy(cards, out.data(), kWidth);
    };
    using Hexling::Core::Math::VuSystemRandomizer;
    if (VuSystemRandomizer* const system = m_system) {
        // The generator's position held through the shuffles. A shuffle draws at most one number
        // per card and two for the shuffle-up: within the generator's running pass, no draw needs
        // the test for the pass's end, and a pointer of the shuffle's own walks the made numbers
        // (a register through the loops).
        Hexling::Core::Math::MersenneTwister64::Run numbers = system->Numbers();
        int i = 0;
#if defined(__x86_64__)
        // The riffles from bit masks where the processor has their instructions.
        if (n >= 2 && Hexling::Core::Math::MersenneTwister64::WideVectors()) i = ShuffleByMasks(rows, cards, n, times, numbers);
#endif
        for (; i < times; ++i) {
            if (numbers.Holds(n + 2)) {
                const std::uint64_t* const row = numbers.Row();
                const std::uint64_t* at = row;
                once([&at](int lo, int hi) { return hi <= lo ? lo : VuSystemRandomizer::RangeOf(*at++, lo, hi); },
                     [&at] { return VuSystemRandomizer::IsTwoOfOneToThree(*at++); });
                numbers.Took(static_cast<std::size_t>(at - row));
            } else {
                once([&numbers](int lo, int hi) { return hi <= lo ? lo : VuSystemRandomizer::RangeOf(numbers(), lo, hi); },
                     [&numbers] { return VuSystemRandomizer::IsTwoOfOneToThree(numbers()); });
            }
        }
    } else {
        for (int i = 0; i < times; ++i)
            once([this](int lo, int hi) { return Range(lo, hi); }, [this] { return m_randomizer->Range(1, 3) == 2; });
    }
}

// --- the phase machine -----------------------------------------------------------------------

namespace {

// The bare run: no frames, nothing waits.
struct NoFrames {
    bool Begin(bool /*stepStart*/) { return true; }
    bool Landed() const { return true; }
    bool Waiting() const { return false; }
    bool Resume() { return true; }
    bool DeathWait() { return true; }
    void TurnEnds() {}
    void HandOver() {}
};

// The frames of a FrameTally, counted as the run goes. While both timers are at or below 0 a
// frame steps by `seconds` alone and the phase timer stays at or below 0 (only a death's wait
// sets a timer in such a run): such plain frames are only counted, one count down each, and
// their subtractions from the phase timer and additions to the time so far made in the same
// order when the phase timer is next read exactly or set, or the run stops (nothing else reads
// the timers meanwhile). The two counts are the only state kept in locals; the timers and the
// rest stay in the tally (a float kept in a register across the steps' calls would be saved
// and restored around each).
class TalliedFrames {
public:
    using Tally = Battle::FrameTally;
    explicit TalliedFrames(Tally& tally) : m_tally(tally) { SeeTimer(); }

    void Leave() {
        Settle();
        m_tally.frames = m_tally.maxFrames - Left();
    }
    // The next frame, with its timers (and the time so far when it starts a step of its own);
    // false when the run has no frame left.
    bool Begin(bool stepStart) {
        if (--m_plainLeft >= 0) {
            if (stepStart) ++m_soFarDue;
            return true;
        }
        m_plainLeft = 0;
        return BeginTimed(stepStart);
    }
    bool Landed() const { return m_plain || m_tally.phaseTimer <= 0; }  // plain: at or below 0
    bool Waiting() const { return m_tally.wait != Tally::Wait::None; }
    // A card died of the turn's end effects in this frame: the wait's frames, then the
    // hand-over's; false when the run has no frame left before the hand-over.
    bool DeathWait() {
        m_tally.frames = m_tally.maxFrames - Left();
        m_tally.phaseTimer = m_tally.deathDuration;  // the counted frames' subtractions would be overwritten
        SeeTimer();
        m_tally.wait = Tally::Wait::Death;
        return WaitFrames();
    }
    // The frame just begun goes on with the wait an earlier run left: true when it hands the turn over.
    bool Resume() {
        if (m_tally.wait == Tally::Wait::HandOver) {
            m_tally.wait = Tally::Wait::None;
            return true;
        }
        Settle();
        if (m_tally.phaseTimer < 0) m_tally.wait = Tally::Wait::HandOver;
        return WaitFrames();
    }
    void TurnEnds() { m_tally.turnEnded = true; }
    void HandOver() { m_tally.handedOver = true; }

private:
    // A frame's step with both timers at or below 0.
    static float PlainStep(const Tally& tally) { return tally.seconds + 0.0f; }
    int Left() const { return m_plain ? m_plainLeft : m_tally.maxFrames - m_tally.frames; }
    // Whether the next frames are plain, from the phase timer as it now stands (the tally's
    // frames up to date). This and Settle are always in line, the work they call out of line
    // taking the tally, not the frames: with no call given the frames' address, their counts
    // are locals of the loop.
    __attribute__((always_inline)) void SeeTimer() {
        const int plain = PlainFrames(m_tally);
        m_plain = plain >= 0;
        m_plainLeft = m_plain ? plain : 0;
        m_settledAt = m_plainLeft;
    }
    // The frames the run may still begin when the next ones are plain, else -1.
    static int PlainFrames(const Tally& tally) {
        const bool plain = tally.secondsUntilAction <= 0 && PlainStep(tally) > 0 && tally.phaseTimer <= 0;
        return plain ? tally.maxFrames - tally.frames : -1;
    }
    // A frame that is not plain (or none, when no frame is left).
    bool BeginTimed(bool stepStart) {
        if (m_plain || m_tally.frames >= m_tally.maxFrames) return false;  // plain: none left
        Settle();
        ++m_tally.frames;
        float wait = 0.0f;
        if (wait < m_tally.phaseTimer) wait = m_tally.phaseTimer;
        if (wait < m_tally.secondsUntilAction) wait = m_tally.secondsUntilAction;
        const float step = m_tally.seconds + wait;
        m_tally.phaseTimer -= step;
        if (stepStart) m_tally.secondsSoFar += step;
        SeeTimer();
        return true;
    }
    // The wait's frames, each reading the phase timer exactly.
    bool WaitFrames() {
        while (m_tally.wait == Tally::Wait::Death) {
            if (!Begin(true)) return false;
            Settle();
            if (m_tally.phaseTimer < 0) m_tally.wait = Tally::Wait::HandOver;
        }
        if (!Begin(true)) return false;
        m_tally.wait = Tally::Wait::None;
        return true;
    }
    __attribute__((always_inline)) void Settle() {
        SettleTimers(m_tally, m_settledAt - m_plainLeft, m_soFarDue);
        m_settledAt = m_plainLeft;
        m_soFarDue = 0;
    }
    static void SettleTimers(Tally& tally, int timerDue, int soFarDue) {
        const float step = PlainStep(tally);
        for (; timerDue > 0; --timerDue) tally.phaseTimer -= step;
        for (; soFarDue > 0; --soFarDue) tally.secondsSoFar += step;
    }

    Tally& m_tally;
    int m_plainLeft = 0;  // plain: the frames the run may still begin; else 0
    int m_soFarDue = 0;   // plain frames that start a step, their time not yet added
    int m_settledAt = 0;  // m_plainLeft when the phase timer last held every frame's subtraction
    bool m_plain = false;  // the next frame steps by PlainStep
};

}  // namespace

// Nobody can read a strength between the run's steps: only the kinds a rule reads get entries.
CombatPhase Battle::RunToOutcome() {
    NoFrames frames;
    const std::uint32_t entryKinds = m_entryKinds;
    m_entryKinds = kReadKinds;
    const CombatPhase phase = RunFrames(frames);
    m_entryKinds = entryKinds;
    return phase;
}

CombatPhase Battle::RunToOutcome(FrameTally& tally) {
    TalliedFrames frames(tally);
    AttachSink(nullptr);
    m_notes.paragonHit = {};
    m_notes.teamsFired = {};
    m_notes.reputationTeams = {};
    const std::uint32_t entryKinds = m_entryKinds;
    m_entryKinds = kReadKinds;
    const CombatPhase phase = RunFrames(frames);
    m_entryKinds = entryKinds;
    frames.Leave();
    return phase;
}

// Each step in a frame of its own. A frame of the loop's own starts a step (its time counts to
// the time so far); the steps that follow one in the same turn (a card landing, the streams,
// the turn's end, the clean-up and the draw after a hand-over) run in the frames after it,
// which do not.
template <class Frames>
CombatPhase Battle::RunFrames(Frames& frames) {
    for (;;) {
        const CombatPhase phase = m_phase;
        if (phase != CombatPhase::Setup && (phase < CombatPhase::PlayerDraw || phase > CombatPhase::RoundCleanup))
            return phase;  // decided (or not a phase the loop steps)
        if (phase == CombatPhase::WaitingForCard && !m_sides[static_cast<std::size_t>(Current())].hasAI &&
            !m_sides[static_cast<std::size_t>(Current())].hand.empty())
            return phase;  // a side without an AI plays by hand
        if (!frames.Begin(true)) return phase;
        switch (phase) {
            case CombatPhase::Setup: StepSetup(); break;
            case CombatPhase::PlayerDraw: StepPlayerDraw(); break;
            case CombatPhase::RoundCleanup: StepRoundCleanup(); break;
            case CombatPhase::WaitingForCard:
                StepWaitingForCard();
                // A played card lands in the next frame.
                if (m_phase != CombatPhase::WaitingForCardToLand || !frames.Begin(false)) break;
                [[fallthrough]];
            case CombatPhase::WaitingForCardToLand:
                if (!frames.Landed()) break;
                SetPhase(CombatPhase::BeforeCombat);
                if (!frames.Begin(false)) break;
                [[fallthrough]];
            case CombatPhase::BeforeCombat:
            case CombatPhase::Combat:
                RunPhaseStream();
                if (m_phase == CombatPhase::Combat && frames.Begin(false)) RunPhaseStream();
                if (m_phase != CombatPhase::AfterCombat || !frames.Begin(false)) break;
                [[fallthrough]];
            case CombatPhase::AfterCombat:
                if (frames.Waiting()) {
                    if (!frames.Resume()) return m_phase;
                } else {
                    frames.TurnEnds();
                    if (DecideAtTurnEnd()) return m_phase;
                    if (DamageOverTime() && !frames.DeathWait()) return m_phase;
                }
                frames.HandOver();
                HandTurnOver();
                if (!frames.Begin(false)) break;
                StepRoundCleanup();
                if (!frames.Begin(false)) break;
                StepPlayerDraw();
                break;
            default: return phase;
        }
    }
}

void Battle::SetPhase(CombatPhase phase) {
    m_phase = phase;
    if (m_sink) m_sink->OnPhaseChanged(phase, *this);
}

void Battle::StepSetup() {
    for (int i = 0; i < m_tables.startingHandSize; ++i) {
        DrawCard(Current());
        DrawCard(Opposing());
    }
    SetPhase(CombatPhase::PlayerDraw);
    m_round = 1;
    if (m_sink) m_sink->OnTurnChanged(m_turn, m_round, *this);
}

void Battle::DrawCard(int sideIndex) { DrawCardOf<true>(sideIndex); }

template <bool kMayTell>
void Battle::DrawCardOf(int sideIndex) {
    SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    if (m_drawSource) {
        const Ref instead = m_drawSource->DrawInstead(sideIndex, *this);
        if (instead != IDrawSource::kDrawFromPile) {
            if (instead != kNoRef && m_sink) m_sink->OnDrewCard(side.team, instead, *this);
            return;
        }
    }
    if (side.deck.empty()) return;
    const Ref card = side.deck.back();
    --side.deck.count;
    // The hand has room: a side has at most kMaxSideCards cards, and this one was in the deck.
    ++side.handBySkills[static_cast<std::size_t>(m_cards[card].def->skillCount)];
    side.hand.PushWithRoom(card);
    RestoreCard<kMayTell>(card);  // a deck card carries nothing else to undo (the deal cleared it; no cast lands at 0 health)
    if (m_sink) m_sink->OnDrewCard(side.team, card, *this);
}

void Battle::ResetCard(Ref ref) { ResetCardOf<true>(ref); }

template <bool kMayTell>
void Battle::ResetCardOf(Ref ref) {
    RestoreCard<kMayTell>(ref);
    CardState& card = m_cards[ref];
    card.effects.clear();
    card.effectFlags = 0;
    card.reapply.fill(-1);
}

template <bool kMayTell>
void Battle::RestoreCard(Ref ref) {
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
void Battle::StepPlayerDraw() {
    if (m_cardSink)
        TurnStartOf<true>();
    else
        TurnStartOf<false>();
}

template <bool kMayTell>
void Battle::TurnStartOf() {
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
        // Few cards ever start a cooldown: the four flags, side by side, are read as one word and
        // a card with none is passed by.
        std::uint32_t flags = 0;
        std::memcpy(&flags, reinterpret_cast<const char*>(&card) + offsetof(CardState, hasCooldown), sizeof(flags));
        if (coolDowns && flags != 0 && card.health > 0) {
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

static_assert(std::is_standard_layout_v<CardState> && std::tuple_size_v<decltype(CardState::hasCooldown)> == 3 &&
                  offsetof(CardState, hasDoubleAttackCooldown) == offsetof(CardState, hasCooldown) + 3 && sizeof(bool) == 1,
              "the turn start reads a card's four cooldown flags as one word");
static_assert(std::tuple_size_v<decltype(CardLevel::slots)> + 1 == std::tuple_size_v<decltype(SideState::handBySkills)>,
              "the hand's tally has a place for every skill count a card level has (none to all its slots)");

Ref Battle::ChooseCard(int sideIndex) {
    const RefList& hand = m_sides[static_cast<std::size_t>(sideIndex)].hand;
    if (hand.empty()) return kNoRef;
    const int at = ChosenPlace(sideIndex);
    m_chosenAt = at;  // kept for the play that follows
    return hand[at];
}

// The hand place of the side's AI's card (the hand has cards).
inline int Battle::ChosenPlace(int sideIndex) {
    const SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    const RefList& hand = side.hand;
    const auto randomIndex = [this](int count) { return count <= 1 ? 0 : Range(0, count); };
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
    return place();
}

void Battle::StepWaitingForCard() {
    SideState& side = m_sides[static_cast<std::size_t>(Current())];
    if (side.hand.empty()) {
        SetPhase(CombatPhase::BeforeCombat);
        return;
    }
    // The loop steps this while the side is to play, and the choice (of a hand with cards) says
    // where its card is: played with none of PlayCard's tests.
    const int at = ChosenPlace(Current());
    PlayCardAt(Current(), at, side.hand[at]);
}

bool Battle::PlayCard(int sideIndex, Ref ref) {
    if (sideIndex != Current() || m_phase != CombatPhase::WaitingForCard) return false;
    const SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    // Mostly the card the AI has just chosen: looked for first where the choice found it.
    const int chosen = m_chosenAt;
    const int inHand = chosen < side.hand.count && side.hand[chosen] == ref ? chosen : side.hand.IndexOf(ref);
    if (inHand < 0) return false;
    PlayCardAt(sideIndex, inHand, ref);
    return true;
}

inline void Battle::PlayCardAt(int sideIndex, int inHand, Ref ref) {
    PlaceOnFieldAt(sideIndex, inHand, ref);
    if (m_sink) m_sink->OnPlayedCard(m_sides[static_cast<std::size_t>(sideIndex)].team, ref, *this);
    SetPhase(CombatPhase::WaitingForCardToLand);
}

// The play's lists and tallies: the card from its hand place to the end of the field, among the
// side's plays, and counted once for its base and team when it is the first of its base.
inline void Battle::PlaceOnFieldAt(int sideIndex, int inHand, Ref ref) {
    SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    CardState& card = m_cards[ref];
    // What the play asks of the card's level, read before the lists' byte stores (which may alias it).
    const CardLevel& def = *card.def;
    const std::uint32_t base = def.baseKey;
    const CardTeam team = def.team;
    side.hand.EraseAt(inHand);
    --side.handBySkills[static_cast<std::size_t>(def.skillCount)];
    side.field.PushWithRoom(ref);
    card.onField = true;
    side.allPlayed.PushWithRoom(ref);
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
}

// --- running a phase ----------------------------------------------------------------------

void Battle::FinishPhaseStream() {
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

void Battle::FinishWith(CombatPhase outcome) {
    SetPhase(outcome);
    if (m_sink) m_sink->OnFinished(*this);
}

void Battle::RemoveDeadCards(int sideIndex) {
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
void Battle::TakeDeadCards(int sideIndex, int first) {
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

void Battle::StepRoundCleanup() {
    // The side whose turn just ended was walked at its end: looked at again only when it had a dead card.
    const int clean = m_cleanSide;
    m_cleanSide = -1;
    if (clean != 0) RemoveDeadCards(0);
    if (clean != 1) RemoveDeadCards(1);
    SetPhase(CombatPhase::PlayerDraw);
    if (m_sink) m_sink->OnTurnChanged(m_turn, m_round, *this);
}

// --- between steps: drawing and playing ---------------------------------------------------------

Ref Battle::DrawFor(int sideIndex, bool toldAsDraw) {
    const RefList& hand = m_sides[static_cast<std::size_t>(sideIndex)].hand;
    const int before = hand.count;
    IBattleSink* const sink = m_sink;
    if (!toldAsDraw) m_sink = nullptr;  // the draw's own notification left out; the card's changes still told
    DrawCardOf<true>(sideIndex);
    m_sink = sink;
    return hand.count > before ? hand.back() : kNoRef;
}

void Battle::SetDrawSource(IDrawSource* source) { m_drawSource = source; }

// A card set up as the deal sets one up, at the battle's next place, into the side's hand and reset.
Ref Battle::JoinCard(int sideIndex, const CardInstance& instance) {
    int cards = 0;
    for (int i = 0; i < m_cardCount; ++i) cards += m_cards[static_cast<std::size_t>(i)].side == sideIndex ? 1 : 0;
    if (m_cardCount >= kMaxCards || cards >= kMaxSideCards) {
        Hexling::Core::VuLogger::LogError("Combat", "The battle holds no more cards: the card drawn is left out");
        return kNoRef;
    }
    const auto place = static_cast<std::size_t>(m_cardCount++);
    const Ref ref = static_cast<Ref>(place);
    CardState& card = m_cards[place];
    const CardData* const data = instance.data().get();
    const int level = instance.upgradeLevel;
    const CardLevel* def = data ? &m_tables.Card(instance.data(), level) : &m_tables.EmptyCard();
    card.def = def;
    std::memcpy(reinterpret_cast<char*>(&card) + kDealtFrom, reinterpret_cast<const char*>(&kDefaultCard) + kDealtFrom, kDealtBytes);
    card.side = static_cast<std::uint8_t>(sideIndex);
    card.level = level;
    const bool bonuses = CardModelSeams::bonusSource().get() && CardModelSeams::IsBattleLive();
    card.maxHealth = bonuses && data ? instance.maxHealth() : def->health;
    card.baseAttack = bonuses && data ? instance.baseAttack() : def->attack;
    card.effects.clear();
    ZeroStrengths(m_sums[place]);
    SideState& side = m_sides[static_cast<std::size_t>(sideIndex)];
    ++side.handBySkills[static_cast<std::size_t>(def->skillCount)];
    side.hand.PushWithRoom(ref);
    RestoreCard<true>(ref);
    return ref;
}

bool Battle::PlaceOnField(int sideIndex, Ref card) {
    const int inHand = m_sides[static_cast<std::size_t>(sideIndex)].hand.IndexOf(card);
    if (inHand < 0) return false;
    PlaceOnFieldAt(sideIndex, inHand, card);
    return true;
}

void Battle::RemoveDeadCardsOf(int sideIndex) {
    if (m_cleanSide == sideIndex) m_cleanSide = -1;  // the turn end's finding no longer holds
    RemoveDeadCards(sideIndex);
}

void Battle::SetPhaseBetweenSteps(CombatPhase phase) { SetPhase(phase); }

void Battle::SetTurnBetweenSteps(PlayerTeam turn) {
    if (turn == PlayerTeam::HomeTeam || turn == PlayerTeam::AwayTeam) m_turn = turn;
}

void Battle::SetLane(int lane) { m_directCard = lane; }

void Battle::ResetCardState(Ref card) {
    if (card < kMaxCards) ResetCard(card);
}

}  // namespace Zeph::BattleCore
