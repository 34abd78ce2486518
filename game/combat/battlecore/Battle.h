#pragma once

// A battle as plain data, played by the battle rules with no presentation: both sides' cards
// in one fixed array addressed by a small index, each side's deck, hand and field as index
// lists, every status effect as a cast record with its modifier entries, and per card and
// modifier kind the running strength of the effects on it. Events are small records (kind,
// caster, targets, skill, slot, cast) made one at a time by the phase streams and resolved
// by a switch; a sink, when attached, is told every phase change, turn change, event, draw,
// play and the end, in the order a battle observer sees them.
//
// The phase streams follow the battle engine's casting order step by step (a cursor per
// phase, a cast as a step function), so every draw from the battle's randomizer comes in the
// same order with the same bounds as in `CombatInstance`.
//
// A `Battle` is reused: `Start` sets up a new battle in the lists of the last one, so a
// battle once set up takes no heap memory. `RunToOutcome` plays it to its end directly (no
// frames, no timers: a battle without animations waits for nothing).
//
// Main thread only; the tables and the randomizer must outlive the battle.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "cards/CardEnums.h"
#include "cards/DeckInstance.h"
#include "cards/ParagonInstance.h"
#include "cards/StoryDeckData.h"
#include "combat/battlecore/BattleKinds.h"
#include "combat/battlecore/BattleTables.h"
#include "core/math/Randomizers.h"

namespace Zeph::BattleCore {

using Ref = std::uint8_t;                 // a card index, or a paragon
constexpr int kMaxSideCards = 32;         // cards a side brings at most (more are left out)
constexpr int kMaxCards = 2 * kMaxSideCards;
constexpr Ref kNoRef = 0xFF;
constexpr Ref kParagonRef = 0xF0;         // + side index
constexpr int kMaxTargets = kMaxSideCards;
constexpr int kKinds = 16;

inline bool IsParagonRef(Ref ref) { return ref == kParagonRef || ref == kParagonRef + 1; }

// The modifier kinds, in the order of `ModifierKinds`.
enum class Kind : std::uint8_t {
    damage, health, bulletProof, forceField, icebeam, bewitch, invisible, pierce, scorch, poison, slime, silence, clease,
    disenchant, disenchantAll, inspire
};

// How an instant cast resolves on the card that receives it.
enum class CastClass : std::uint8_t { Attack, Defense, Special };

// A plain cast's class and the modifier kind of its event, by its skill: the skills a card or a
// paragon casts straight onto its definition's targets (each caller asks only of its own).
struct PlainCastShape {
    CastClass cls = CastClass::Special;
    Kind kind = Kind::bulletProof;
};
constexpr PlainCastShape PlainCastShapeOf(Skills id) {
    switch (id) {
        case Skills::Forcefield:
        case Skills::ForcefieldSelf:
        case Skills::ForcefieldAll: return {CastClass::Special, Kind::forceField};
        case Skills::Scratch:
        case Skills::ScratchAll:
        case Skills::HealAll:
        case Skills::Smash: return {CastClass::Defense, Kind::health};
        case Skills::BoostAll: return {CastClass::Attack, Kind::damage};
        case Skills::Weaken:
        case Skills::WeakenAll: return {CastClass::Special, Kind::bewitch};
        case Skills::Stealth: return {CastClass::Special, Kind::invisible};
        case Skills::Burn:
        case Skills::RandomBurn: return {CastClass::Special, Kind::scorch};
        case Skills::RandomPoison: return {CastClass::Special, Kind::poison};
        case Skills::DisenchantAll: return {CastClass::Special, Kind::disenchantAll};
        default: return {};  // Bulletproof
    }
}
// The same read from a table made of it once (one load at a cast, no jump).
constexpr int kShapedSkills = static_cast<int>(Skills::RandomBurn) + 1;
inline constexpr std::array<PlainCastShape, kShapedSkills> kPlainCastShapes = [] {
    std::array<PlainCastShape, kShapedSkills> shapes{};
    for (int id = 0; id < kShapedSkills; ++id) shapes[static_cast<std::size_t>(id)] = PlainCastShapeOf(static_cast<Skills>(id));
    return shapes;
}();
inline PlainCastShape PlainCastShapeAt(Skills id) {
    const auto index = static_cast<unsigned>(id);
    return index < static_cast<unsigned>(kShapedSkills) ? kPlainCastShapes[index] : PlainCastShape{};
}

// --- skill landings and casts ---
// A set of enumerators as a mask: bit n for the value n (every value below the mask's width).
template <class Mask, class E>
constexpr Mask BitsOf(std::initializer_list<E> values) {
    Mask bits = 0;
    for (const E value : values) bits |= Mask{1} << static_cast<unsigned>(value);
    return bits;
}
// The modifier kinds whose running strength a rule reads. An entry of any other kind (a heal's
// or a damage's health entry, a burn's, a poison's, a cleanse's...) changes nothing a rule
// sees, so a skill event makes none.
constexpr std::uint32_t kReadKinds = BitsOf<std::uint32_t>({Kind::damage, Kind::bulletProof, Kind::forceField, Kind::icebeam,
                                                              Kind::bewitch, Kind::invisible, Kind::pierce, Kind::silence});
inline bool IsReadKind(Kind kind) { return (kReadKinds >> static_cast<int>(kind) & 1u) != 0; }
static_assert(static_cast<int>(CastClass::Attack) == 0 && static_cast<int>(CastClass::Defense) == 1 &&
                  static_cast<int>(CastClass::Special) == 2,
              "SkillEntry::landing is indexed by cast class");

// What an event's action does.
// None: cancelled when validated (its attacker fell before it ran).
enum class Action : std::uint8_t { Attack, ParagonAttack, Skill, SelfBuff, TeamSkill, None };

// What follows an attack once it has hit, each run after the one before: the defender's
// counter-attack, then the attacker's leech.
struct FollowUp {
    enum class Kind : std::uint8_t { Counterattack, Leech };
    Kind kind = Kind::Counterattack;
    Ref attacker = kNoRef;
    Ref defender = kNoRef;
    int amount = 0;
    int coolDown = 0;  // Leech: the slot skill's
};

// One event of a phase stream.
struct EventRecord {
    EventKind kind = EventKind::None;
    Action action = Action::Attack;
    Ref caster = kNoRef;
    Ref attacker = kNoRef;
    Ref defender = kNoRef;
    Kind modifierKind = Kind::damage;
    std::int8_t slot = -1;          // the skill slot, -1 for none
    std::int8_t lane = -1;
    std::uint8_t targetCount = 0;
    Skills skill = Skills::none;    // the cast skill (Skill and SelfBuff)
    CardTeam skillTeam = CardTeam::None;
    int cast = -1;                  // the cast it performs
    int amount = 0;                 // SelfBuff: the attack it adds
    int animVariant = 1;            // Attack: the drawn variant of the attack animation (of the
                                    // paragon attack once validation turned it on the paragon)
    // TeamSkill: what the announcement tells (the team, its skill level, the paragon's
    // proficiency, the team's size and the adapt level).
    CardTeam team = CardTeam::None;
    int teamSkillLevel = 0;
    int proficiency = 0;
    int teamSize = 0;
    int adaptLevel = 0;
    std::array<Ref, kMaxTargets> targets{};
    void AddTarget(Ref ref) {
        if (targetCount < kMaxTargets) targets[targetCount++] = ref;
    }
};

// What a random pick of an own card asks of it besides being alive (and of a team, when given).
struct PlayerPickFilter {
    bool noInspireOnMe = false;  // carries no Inspire effect
    bool noRageSkill = false;    // has no Rage skill
    bool requireDamaged = false; // below its full health
    bool requireDebuff = false;  // carries a debuff
    int sickness = 99;           // at most this sickness
};

// One cast of one skill: the status effect it leaves and the modifier entries it made. What
// it carries of its definition (entry, id, type, duration, base, flags...) the rules read here.
// Aligned to 64 bytes (its size a power of two): a cast's place is its index shifted.
struct alignas(64) Cast : CastDefinition {
    CastClass cls = CastClass::Special;  // set by Battle::NewCast, as every field below
    int intensity = 0;
    int coolDown = 0;
    CardTeam team = CardTeam::None;
    Ref caster = kNoRef;                // a card or a paragon
    int firstModifier = -1;             // a list through ModifierEntry::next, the newest first
    // --- skill landings and casts ---
    Landing landing = Landing::Lasting;  // how it lands on a card (the definition's, by class)
    Skills skillId() const { return id; }
    void Define(const SkillEntry& definition) { static_cast<CastDefinition&>(*this) = definition.cast; }
};
static_assert(sizeof(Cast) == 64, "a cast's index is a shift away from its place (64 bytes)");

// One change of a card's health: its damage type, and the skill behind it (none for an
// attack's hit or a reset); `desired` is the damage asked for (negative: a heal).
struct HealthChange {
    DamageType type = DamageType::None;
    Skills skill = Skills::none;
    bool fromSkill = false;
    int desired = 0;
};

// A modifier entry counted in its card's running strength of its kind (an entry outside the
// group is never made).
struct ModifierEntry {
    double flat = 0;
    int next = -1;
    Kind kind = Kind::damage;
    Ref card = kNoRef;
};

// Aligned to a cache line: its size a power of two (128 bytes), a card's place in the battle's
// array is its index shifted, with no multiplication, at every read.
struct alignas(64) CardState {
    const CardLevel* def = nullptr;
    std::uint8_t side = 0;
    bool onField = false;
    bool silenced = false;
    bool dealtDamageThisRound = false;
    bool hasChallenged = false;
    bool hasCounterAttacked = false;
    int level = 0;
    int maxHealth = 0;   // the definition's at the level, with the team bonus of a live battle
    int baseAttack = 0;  // likewise
    int health = 0;
    int attack = 0;
    int sickness = 0;
    int invisibility = 0;
    int directCardNumber = -1;
    // Cooldowns: one per slot cast key, and the double attack's own.
    std::array<int, 3> cooldown{};
    std::array<bool, 3> hasCooldown{};
    bool hasDoubleAttackCooldown = false;  // next to the slots' flags: the turn start reads the four as one word
    int doubleAttackCooldown = 0;
    // Re-application marks of Burn, RandomBurn and Slime: -1 absent, 0 due, 1 renewed.
    std::array<std::int8_t, 3> reapply{-1, -1, -1};
    std::uint32_t effectFlags = 0;      // what the effects on the card are, together (EffectFlag bits)
    // --- turn walks ---
    bool marksRenewed = false;          // a mark was renewed (set to 1) since the owner's last turn end
    // --- set-up, attacks and the randomizer ---
    // Last: a dealt card's fields from `side` to here are a default state's bytes, copied at once.
    std::vector<int> effects;           // casts lying on the card, in the order they came
};
static_assert((sizeof(CardState) & (sizeof(CardState) - 1)) == 0,
              "a card's state outgrew 128 bytes: align it to the next power of two (an index is then still a shift)");

struct ParagonState {
    bool present = false;
    int health = 0;
    const ParagonLevel* level = nullptr;
    Ref lastCard = kNoRef;
    const ParagonInstance* instance = nullptr;
};

// A fixed list of card indices.
struct RefList {
    std::array<Ref, kMaxSideCards> items{};
    int count = 0;
    Ref operator[](int i) const { return items[static_cast<std::size_t>(i)]; }
    bool empty() const { return count == 0; }
    void push_back(Ref r) {
        if (count < kMaxSideCards) items[static_cast<std::size_t>(count++)] = r;
    }
    // A list known to have room: a side's hand and field, or its played cards (a side has at most
    // kMaxSideCards cards, each dealt once and played at most once).
    void PushWithRoom(Ref r) { items[static_cast<std::size_t>(count++)] = r; }
    Ref back() const { return items[static_cast<std::size_t>(count - 1)]; }
    void EraseAt(int i) {
        // The count in a local: a store of a card's byte may alias it, so it would be read again per move.
        const int n = count;
        for (int k = i; k + 1 < n; ++k) items[static_cast<std::size_t>(k)] = items[static_cast<std::size_t>(k + 1)];
        count = n - 1;
    }
    int IndexOf(Ref r) const {
        for (int i = 0; i < count; ++i)
            if (items[static_cast<std::size_t>(i)] == r) return i;
        return -1;
    }
};

struct SideState {
    PlayerTeam team = PlayerTeam::Invalid;
    AIType ai = AIType::Standard;
    bool hasAI = true;
    ParagonState paragon;
    RefList deck;   // last = top
    RefList hand;
    RefList field;  // lane order
    RefList allPlayed;
    std::array<std::uint32_t, kMaxSideCards> playedBases{};
    int playedBaseCount = 0;
    std::array<std::pair<CardTeam, int>, kTeams> uniqueTeam{};  // in first-count order
    int uniqueTeamCount = 0;
    std::vector<CardTeam> lastTeamAttackUsed;
    bool hasPlayedCard = false;
    // The hand's cards by their level's skill count (at most its three slots), kept by the draw
    // and the play: the AI's first criterion read without a walk of the hand.
    std::array<std::uint8_t, 4> handBySkills{};
    const int* UniqueCount(CardTeam t) const {
        for (int i = 0; i < uniqueTeamCount; ++i)
            if (uniqueTeam[static_cast<std::size_t>(i)].first == t) return &uniqueTeam[static_cast<std::size_t>(i)].second;
        return nullptr;
    }
};

class Battle;

// Told what a battle observer would see, in the same order.
class IBattleSink {
public:
    virtual ~IBattleSink() = default;
    virtual void OnPhaseChanged(CombatPhase phase, const Battle& battle) = 0;
    virtual void OnTurnChanged(PlayerTeam turn, int round, const Battle& battle) = 0;
    virtual void OnEvent(const EventRecord& event, const Battle& battle) = 0;
    virtual void OnDrewCard(PlayerTeam team, Ref card, const Battle& battle) = 0;
    virtual void OnPlayedCard(PlayerTeam team, Ref card, const Battle& battle) = 0;
    virtual void OnFinished(const Battle& battle) = 0;
    // Whether the card notifications below are heard (every one from OnCardHealthChanged to
    // OnFollowUp but the paragon's health and the team reputation): a sink answering false is
    // told none of them. Asked when the sink is attached (by Start, or by SetSink of another sink).
    virtual bool HearsCardChanges() const { return true; }
    // --- phase walks and the team-skill stream ---
    // The events heard (a bit per `Action` an event has when it is told, `EventBit`): a sink is
    // told by OnEvent only the events of those actions. Asked when the sink is attached, as above.
    virtual std::uint32_t HeardEvents() const { return kAllEvents; }
    static constexpr std::uint32_t EventBit(Action action) { return 1u << static_cast<unsigned>(action); }
    static constexpr std::uint32_t kAllEvents = ~0u;
    // A card's changes, at the moment a rule makes them (what a card observer is told).
    virtual void OnCardHealthChanged(Ref, int /*previous*/, const HealthChange&, const Battle&) {}
    virtual void OnCardDied(Ref, const Battle&) {}
    virtual void OnCardAttackChanged(Ref, int /*previous*/, const Battle&) {}
    virtual void OnCardSicknessChanged(Ref, const Battle&) {}  // told at every countdown step, changed or not
    virtual void OnCardSilenceChanged(Ref, bool /*silenced*/, const Battle&) {}  // told at every recount
    // A status effect's icon shown with the cast's intensity at that moment.
    virtual void OnCardStatusIcon(Ref, Skills, int /*amount*/, const Battle&) {}
    // An effect taken off the card's list (told for every effect the rule collected, last first).
    virtual void OnCardEffectRemoved(Ref, Skills, AnimHint, const Battle&) {}
    virtual void OnCardHasSkill(Ref, Skills, bool, const Battle&) {}
    virtual void OnCardLeftField(Ref, const Battle&) {}  // a dead card taken off at the cleanup (before its reset)
    virtual void OnParagonHealthChanged(PlayerTeam, int /*previous*/, const Battle&) {}  // told at every hit
    // A card's cast announced (where CombatInstance announces it, also when it then finds no target).
    virtual void OnCastAnnounced(Ref /*caster*/, const SlotSkill&, const Battle&) {}
    // A cast arrived on a living card (before it takes effect); its caster may be a card or a paragon.
    virtual void OnCastReceived(Ref /*card*/, const Cast&, const Battle&) {}
    // An attack's follow-up has been performed (a leech of 0 does nothing and is not told).
    virtual void OnFollowUp(const FollowUp&, const Battle&) {}
    // A paragon's reputation with a team set when its team skill fires.
    virtual void OnTeamReputation(PlayerTeam, CardTeam, int /*reputation*/, const Battle&) {}
};

// Told of each event a phase stream runs through at once (`Battle::RunPhaseStream`), once the
// event and its follow-ups have run: what a shell does after an event it shows nobody.
class IEventRunListener {
public:
    virtual ~IEventRunListener() = default;
    virtual void OnEventRun(const EventRecord& event, const Battle& battle) = 0;
};

// What a side brings to a battle.
struct SideSetup {
    const ParagonInstance* paragon = nullptr;
    const DeckInstance* deck = nullptr;
    AIType ai = AIType::Standard;
    bool hasAI = true;
};

class Battle {
public:
    explicit Battle(BattleTables& tables);
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // Sets up a battle (the same draws in the same order as CombatInstance's constructor).
    void Start(const SideSetup& home, const SideSetup& away, Hexling::Core::Math::IRandomizer& randomizer,
               std::optional<PlayerTeam> startingTeam = std::nullopt, IBattleSink* sink = nullptr);
    CombatPhase RunToOutcome();
    // The frames a presentation that steps the battle one phase step a frame would run while
    // the battle plays to its outcome here, and its timers. Each frame steps the phase timer by
    // `seconds` plus the largest of 0 and the two timers (the first of equals); a frame whose
    // step does not follow the last one's within the turn (the landing, the streams, the turn's
    // end, and the clean-up and draw after a hand-over follow it) adds the same to the time so
    // far. A played card lands once the phase timer is at or below 0; a card dying of the turn's
    // end effects sets the phase timer to `deathDuration` and holds the hand-over until a later
    // frame finds it below 0, the hand-over then taking a frame of its own. The run stops at the
    // outcome or before a frame past `maxFrames`, a wait it stops in left in `wait` (and taken up
    // from there by the next run). Nobody is told: what the paragons' side of the run would hear
    // is kept in `notes()` (see RunNotes).
    struct FrameTally {
        enum class Wait : std::uint8_t { None, Death, HandOver };  // where the turn's end stands
        float seconds = 0.0f;
        float secondsUntilAction = 0.0f;  // no frame of the run sets it
        float deathDuration = 0.0f;
        float phaseTimer = 0.0f;
        float secondsSoFar = 0.0f;
        int frames = 0;  // so far, the first included
        int maxFrames = 0;
        Wait wait = Wait::None;
        bool turnEnded = false;  // a turn's end was reached (the outcome checked)
        bool handedOver = false;  // a turn was handed over
    };
    CombatPhase RunToOutcome(FrameTally& frames);
    // What the paragons' listeners would be told, kept by the battle as it goes (plain stores
    // where a sink is told) from the start of the last tallied run: by side index, the paragons
    // hit, the teams whose skills fired and the teams whose reputation was told, as bits of
    // their CardTeam values, with the last reputation told of each.
    struct RunNotes {
        std::array<bool, 2> paragonHit{};
        std::array<std::uint32_t, 2> teamsFired{};
        std::array<std::uint32_t, 2> reputationTeams{};
        std::array<std::array<int, kTeams>, 2> reputations;  // read only under its bit in reputationTeams
        void Reputation(int sideIndex, CardTeam team, int reputation) {
            const auto side = static_cast<std::size_t>(sideIndex);
            reputations[side][static_cast<std::size_t>(team)] = reputation;
            reputationTeams[side] |= std::uint32_t{1} << static_cast<unsigned>(team);
        }
    };
    const RunNotes& notes() const { return m_notes; }
    // The sink told from now on (Start's until then); none: nobody is told.
    void SetSink(IBattleSink* sink) {
        if (sink == m_sink) return;  // attached again as it is: not asked again
        m_sink = sink;
        m_cardSink = sink && sink->HearsCardChanges() ? sink : nullptr;
        m_heardEvents = sink ? sink->HeardEvents() : 0u;
    }
    // The AI a side plays by, for a battle dealt before its AIs were known (Start's until then).
    void SetAI(int sideIndex, AIType ai, bool hasAI) {
        m_sides[static_cast<std::size_t>(sideIndex)].ai = ai;
        m_sides[static_cast<std::size_t>(sideIndex)].hasAI = hasAI;
    }

    // --- one phase step at a time, for a battle that keeps its own timers ------------------
    // What RunToOutcome does in each phase, in pieces: a shell steps them at the moments its
    // presentation allows (a card landing, a death's wait, the cleanup lock).
    void StepSetup();                            // the starting hands; PlayerDraw, round 1
    void StepPlayerDraw();                       // countdowns and cooldowns, the draw; WaitingForCard (or NoContest)
    Ref ChooseCard(int sideIndex);               // the side's AI's card, none with an empty hand
    bool PlayCard(int sideIndex, Ref card);      // a hand card of the side to move; WaitingForCardToLand
    void SkipCardPlay() { SetPhase(CombatPhase::BeforeCombat); }  // the side has no card to play
    void BeginLanding() { SetPhase(CombatPhase::BeforeCombat); }  // the played card has landed
    void EndPhaseStreamEarly() { SetPhase(CombatPhase::AfterCombat); }  // a shown phase stops: a paragon fell
    void Forfeit() { SetPhase(CombatPhase::NoContest); }                 // a side gave the battle up
    // A draw-pile card swapped with the top card (the next drawn); false when not in the pile.
    bool MoveCardToTop(int sideIndex, Ref card) {
        RefList& deck = m_sides[static_cast<std::size_t>(sideIndex)].deck;
        const int at = deck.IndexOf(card);
        if (at < 0) return false;
        std::swap(deck.items[static_cast<std::size_t>(at)], deck.items[static_cast<std::size_t>(deck.count - 1)]);
        return true;
    }
    // BeforeCombat or Combat at once: BeginPhaseStream, every event run where the stream makes it
    // (as NextPhaseEvent then RunEvent would, the listener told after each), FinishPhaseStream.
    void RunPhaseStream(IEventRunListener* listener = nullptr);
    void BeginPhaseStream();                     // the running phase's events from the start
    bool NextPhaseEvent();                       // fills event(); false once the phase has no more
    void CountEvent();                           // tells the sink of event() and counts it
    void FinishPhaseStream();                    // the phase's end checks; the next phase
    // After the combat: true when the battle is decided. Inline: a shell asks it at every turn's end.
    bool CheckOutcome() {
        m_doCoolDowns = false;
        m_cleanSide = -1;
        m_sides[0].hasPlayedCard = false;
        m_sides[1].hasPlayedCard = false;
        const bool homeBeaten = IsBeaten(m_sides[0]);
        const bool awayBeaten = IsBeaten(m_sides[1]);
        if (!homeBeaten && !awayBeaten) return false;
        FinishWith(homeBeaten && awayBeaten ? CombatPhase::GameTied : homeBeaten ? CombatPhase::AwayTeamWon : CombatPhase::HomeTeamWon);
        return true;
    }
    bool DamageOverTime();                       // the turn's end effects; true when a card died of them
    void EndTurn() {                             // the other side's turn; RoundCleanup
        const PlayerTeam ended = m_turn;
        m_turn = ended == PlayerTeam::HomeTeam ? PlayerTeam::AwayTeam : PlayerTeam::HomeTeam;
        if (ended == PlayerTeam::AwayTeam) ++m_round;
        SetPhase(CombatPhase::RoundCleanup);
    }
    void StepRoundCleanup();                     // the dead cards leave; PlayerDraw

    // The team skills a hand card of the side would fire if it were played now (the preview a
    // hand card shows): up to two sets of three, each skill with the team it is for.
    struct TeamSkillPreview {
        std::array<std::pair<TeamSkill, CardTeam>, 6> skills{};
        int count = 0;
    };
    TeamSkillPreview TeamSkillsIfPlayed(int sideIndex, Ref card) const;

    // --- one event at a time, for a battle that shows its events ---------------------------
    // The phase's events as RunToOutcome runs them: NextPhaseEvent fills `event()`, then (after
    // it has been shown) ValidateEvent, PerformEvent at the action's moment, and each
    // follow-up with PerformFollowUp until it answers false.
    const EventRecord& event() const { return m_event; }
    void ValidateEvent();
    void PerformEvent();
    bool PerformFollowUp();                     // false when no follow-up was left
    void RunEvent();                            // at once: CountEvent, ValidateEvent, PerformEvent and every follow-up
    const FollowUp* NextFollowUp() const {      // the follow-up PerformFollowUp runs next
        return m_followUpNext < m_followUpCount ? &m_followUps[static_cast<std::size_t>(m_followUpNext)] : nullptr;
    }

    CombatPhase phase() const { return m_phase; }
    int round() const { return m_round; }
    PlayerTeam turn() const { return m_turn; }
    std::uint64_t eventsRun() const { return m_eventsRun; }
    std::uint64_t attacksRun() const { return m_attacksRun; }
    const SideState& side(int index) const { return m_sides[static_cast<std::size_t>(index)]; }
    const CardState& card(Ref ref) const { return m_cards[ref]; }
    int paragonHealth(PlayerTeam team) const;
    double Strength(Kind kind, Ref card) const { return m_sums[card][static_cast<std::size_t>(kind)]; }
    bool CardHasEffect(Ref card, Skills skill) const { return HasEffect(card, skill); }  // an effect of the skill lies on the card

private:
    friend class BattleTestAccess;  // the rule tests set up cards and effects directly

    // --- phases (Battle.cpp) ---
    void SetPhase(CombatPhase phase);
    template <class Frames>
    CombatPhase RunFrames(Frames& frames);  // RunToOutcome's loop, each step in its frame
    void StepWaitingForCard();
    void PlayCardAt(int sideIndex, int inHand, Ref card);  // PlayCard past its tests: the card is at that hand place
    int ChosenPlace(int sideIndex);  // ChooseCard's hand place, of a hand with cards
    void FinishWith(CombatPhase outcome);
    bool IsBeaten(const SideState& side) const {
        if (!side.paragon.present || side.paragon.health < 1) return true;
        return side.deck.empty() && side.hand.empty() && side.field.empty();
    }
    void DrawCard(int sideIndex);
    // StepPlayerDraw's and DrawCard's bodies; kMayTell false: no sink hears card changes (the
    // card sink's tests left out).
    template <bool kMayTell>
    void TurnStartOf();
    template <bool kMayTell>
    void DrawCardOf(int sideIndex);
    // A draw from [lo, hi) (lo when the range is empty), inline when the randomizer is the
    // system generator itself.
    int Range(int lo, int hi) {
        if (hi <= lo) return lo;
        return m_system ? m_system->DrawRange(lo, hi) : m_randomizer->Range(lo, hi);
    }
    void Shuffle(RefList& deck, int times = 1);
    void ResetCard(Ref card);    // RestoreCard, and every effect and mark off the card
    template <bool kMayTell>
    void ResetCardOf(Ref card);  // ResetCard's body; kMayTell false: no sink hears card changes
    template <bool kMayTell = true>
    void RestoreCard(Ref card);  // full health, base attack, the sickness of a card just played
    void RemoveDeadCards(int sideIndex);

    // --- streams (PhaseStreams.cpp) ---
    // How a phase stream is walked: an event at a time (NextPhaseEvent), or running through with
    // every event run where it is made, a listener told after each or not.
    enum class Walk : std::uint8_t { Step, Run, RunTold };
    template <Walk kWalk>
    // The next cast event of the card at the lane, which casts the slots of `casting` (bits);
    // `resume`: the walk enters again in the lane's casts where the cursor stopped (stepping).
    // Inlined into both lane walks (the compiler's own choice called it): the walk's cursor and
    // locals stay where the lane loop has them.
    [[gnu::always_inline]] inline bool NextSlotEvent(Ref card, unsigned casting, bool resume);
    template <Walk kWalk>
    bool WalkPhase();                  // NextPhaseEvent; running through: false once every event has run
    // What every stream's start sets (the fields, the team cursor, whether the team stream runs);
    // a walk running through reads nothing else of the cursor, as it starts from the first lane.
    void StartPhaseStream();
    // --- phase walks and the team-skill stream ---
    // An event the walk has just made, run where it is made (running through): the checks its
    // making already answered are not made again. A cast's run is inlined into the slot walk.
    template <Walk kWalk>
    void RunMadeAttack();
    template <Walk kWalk>
    [[gnu::always_inline]] inline void RunMadeCast(const SlotSkill& skill);
    template <Walk kWalk>
    void RunMadeTeamEvent();
    // TotalUniqueIfPlayed once no other card of the side's field shares the card's base.
    int UniqueIfPlayed(int sideIndex, Ref card, int adaptValue) const;
    void PerformAttack() {
        m_directCard = m_event.lane;
        AttackCard(m_event.attacker, m_event.defender);
    }
    void PerformParagonAttack();
    void ValidateParagonAttack() {  // its attacker fell before it ran: cancelled
        if (m_cards[m_event.attacker].health < 1) m_event.action = Action::None;
    }
    // The sink told of the event just made, when it hears events of its action.
    void TellEvent() {
        if ((m_heardEvents >> static_cast<unsigned>(m_event.action) & 1u) != 0) m_sink->OnEvent(m_event, *this);
    }
    // The next event of the paragon's team skills (inlined into the walk, as the slot walk).
    // Running through, each event is run where it is made and the answer is false at the end.
    template <Walk kWalk>
    [[gnu::always_inline]] inline bool NextTeamEvent();
    bool ParagonSkillBranch(const SlotSkill& skill, int sideIndex, int slot);  // fills the event; false: none
    [[gnu::noinline]] bool ParagonOtherCast(const SlotSkill& skill, int sideIndex, int slot);  // the branch's frame
    // The team skills a paragon casts straight onto their definition's targets (no test of their own).
    static constexpr std::uint64_t kParagonPlainSkills = BitsOf<std::uint64_t>(
        {Skills::Bulletproof, Skills::Forcefield, Skills::Scratch, Skills::ScratchAll, Skills::HealAll, Skills::BoostAll,
         Skills::Weaken, Skills::WeakenAll, Skills::Stealth, Skills::Burn, Skills::RandomBurn, Skills::RandomPoison,
         Skills::DisenchantAll});
    // The other team skills a paragon's branch casts (each with a test or a pick of its own); it
    // casts nothing of any skill in neither set.
    static constexpr std::uint64_t kParagonOtherSkills =
        BitsOf<std::uint64_t>({Skills::Boost, Skills::Leadership, Skills::Freeze, Skills::Heal, Skills::Smash, Skills::Silence,
                               Skills::Cleanse, Skills::Disenchant, Skills::Inspire, Skills::Declaw, Skills::DeclawAll});
    int TotalUniqueIfPlayed(int sideIndex, Ref card, int adaptValue) const;
    CardTeam LastTeamAttackTeam(int sideIndex, CardTeam team) const;

    // --- a card's cast, step by step (CardCasts.cpp) ---
    // Where a cast of several events stands: the step it reached and the lane it began at.
    struct CastCursor {
        int step = 0;
        int lane = 0;
        int cast = -1;
    };
    // A silenced or frozen card casts none of its slots. Asked once as its lane begins: only its
    // own casts run between its slots, and none of them silences or freezes its own side (nor
    // does a card that casts nothing change anything), so the answer holds for every slot. The
    // caster's place on its side's field (the phase walks the field in lane order) is set there too.
    bool Muted(Ref caster) const { return Strength(Kind::silence, caster) > 0 || Strength(Kind::icebeam, caster) > 0; }
    void CastPrologue(const SlotSkill& skill, Ref caster, int slot) {  // a slot the walk casts (not empty: see the masks)
        CardState& self = m_cards[caster];
        const auto s = static_cast<std::size_t>(slot);
        if (skill.coolDown >= 1 && !self.hasCooldown[s]) {
            self.hasCooldown[s] = true;
            self.cooldown[s] = 0;
        }
    }
    bool CastStep(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor) {  // true: an event is ready
        return CastByRoute(skill.route, skill, caster, slot, cursor);
    }
    // The slot's routine by its route (chosen where the card level is made), called straight from
    // the walk; the tests a skill needs before any call of its own are made here.
    [[gnu::always_inline]] inline bool CastByRoute(CastRoute route, const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor) {
        switch (route) {
            case CastRoute::ById: return CastBranch(skill, caster, slot, cursor);
            case CastRoute::Bulletproof:
                // A card already bulletproof casts nothing of Bulletproof (the cast a card tries
                // most often without an event).
                if (Strength(Kind::bulletProof, caster) > 0) {
                    ++cursor.step;
                    return false;
                }
                [[fallthrough]];
            case CastRoute::Plain:
                ++cursor.step;
                return PlainCast(skill, caster, slot);
            case CastRoute::NoCast: ++cursor.step; return false;
            case CastRoute::Leadership:
                if (cursor.step == 0) {  // its first step, as LeadershipCast takes it
                    cursor.step = 1;
                    return LeadershipFirstNeighbour(skill, caster, slot, cursor);
                }
                return LeadershipCast(skill, caster, slot, cursor);
            case CastRoute::Heal: return HealCast(skill, caster, slot, cursor);
            case CastRoute::Cleanse: return CleanseCast(skill, caster, slot, cursor);
            case CastRoute::Challenge: return ChallengeCast(skill, caster, slot, cursor);
            case CastRoute::Other: break;
        }
        return OtherCastBranch(skill, caster, slot, cursor);
    }
    bool CastBranch(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor);  // a slot of route ById
    // --- skill landings and casts: the branch's routines, each with its own frame (CastByRoute calls them) ---
    [[gnu::noinline]] bool LeadershipCast(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor);
    [[gnu::noinline]] bool HealCast(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor);
    [[gnu::noinline]] bool CleanseCast(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor);
    [[gnu::noinline]] bool ChallengeCast(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor);
    [[gnu::noinline]] bool ChallengeBuff(const SlotSkill& skill, Ref caster, int slot, Ref rival);  // its event
    [[gnu::noinline]] bool LeadershipFirstNeighbour(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor);
    [[gnu::always_inline]] inline bool LeadershipSecondNeighbour(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor);
    [[gnu::always_inline]] inline bool LeadershipFits(const SlotSkill& skill, int index) const;
    [[gnu::noinline]] bool OtherCastBranch(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor);  // the rest
    // A skill of the Plain route: announced, its cast made in the skill's class, its event on the
    // definition's targets with the skill's modifier kind (a Bulletproof caster is not yet one).
    // With no sink hearing card changes and room for the cast it makes no call but the targets'
    // walk, its last step; else it takes the routine that makes those calls first.
    bool PlainCast(const SlotSkill& skill, Ref caster, int slot);
    [[gnu::noinline]] bool PlainCastCalling(const SlotSkill& skill, Ref caster, int slot);  // announced, room made
    [[gnu::always_inline]] inline bool PlainCastInRoom(const SlotSkill& skill, Ref caster, int slot);  // both's end
    void CastEpilogue(const SlotSkill& skill) {  // the stealth countdown after an offensive cast
        if (skill.offensive) ReduceOpposingStealth();
    }
    void ReduceOpposingStealth();
    // After a one-event branch's event has been resolved: what the branch does then.
    void CastAfterEvent(const SlotSkill& skill, Ref caster, int slot) {  // what the card's slot resolved to
        if (skill.afterEvent == 0) return;
        CardState& self = m_cards[caster];
        if (skill.afterEvent & SlotSkill::kStartsCooldown) {
            self.hasCooldown[static_cast<std::size_t>(slot)] = true;
            self.cooldown[static_cast<std::size_t>(slot)] = skill.coolDown;
        }
        if (skill.afterEvent & SlotSkill::kChallenged) self.hasChallenged = true;
    }

    // --- casts and targets (CastsAndTargets.cpp) ---
    int NewCast(const SlotSkill& skill, Ref caster, CastClass cls) {
        if (m_castCount == m_castRoom) GrowCasts();
        return NewCastInRoom(skill, caster, cls);
    }
    // The same where the caller has made sure of the room (m_castCount below m_castRoom): no call.
    int NewCastInRoom(const SlotSkill& skill, Ref caster, CastClass cls) {
        const int index = m_castCount;
        m_castCount = index + 1;
        Cast& cast = m_casts[static_cast<std::size_t>(index)];  // room of an earlier battle: every field set
        const SkillEntry& definition = skill.definition ? *skill.definition : Skill(skill.id);
        cast.Define(definition);
        cast.cls = cls;
        cast.landing = definition.landing[static_cast<std::size_t>(cls)];
        cast.intensity = skill.intensity;
        cast.coolDown = skill.coolDown;
        cast.team = skill.team;
        cast.caster = caster;
        cast.firstModifier = -1;
        return index;
    }
    void GrowCasts();  // more room for casts (out of line: a battle seldom needs it)
    // --- set-up, attacks and the randomizer: a paragon's cast, its Leadership marked as the
    // paragon's (the leadership an attacking card drops) ---
    int NewParagonCast(const SlotSkill& skill, Ref caster, CastClass cls) {
        const int index = NewCast(skill, caster, cls);
        Cast& cast = m_casts[static_cast<std::size_t>(index)];
        if (cast.id == Skills::Leadership) cast.flags |= EffectFlag::ParagonLeadership;
        return index;
    }
    // The checks every target kind shares, then the kind's own walk: the caster (inline) or a
    // routine of its own, so a call makes only its kind's walk. Inline where a cast is made.
    // Whether the event has a target then (each walk answers it, so the walk is the last step).
    // The event has no target yet (every caller's is just made): the walks write from the first.
    bool TargetsOf(int castIndex, bool isParagon, EventRecord& e) {
        const Cast& cast = m_casts[static_cast<std::size_t>(castIndex)];
        if (!cast.entry) return false;
        const SkillEntry& def = *cast.entry;
        if (m_phase != def.activation && def.activation != CombatPhase::Setup && !isParagon) return false;
        switch (def.target) {
            case SkillTarget::self:
            case SkillTarget::passiveSelf:
                if (cast.caster >= kMaxCards) return false;
                e.targets[0] = cast.caster;
                e.targetCount = 1;
                return true;
            case SkillTarget::opponent: return PickTargetOn(Opposing(), cast, e);
            case SkillTarget::directOpponent: return DirectOpponentTarget(e);
            case SkillTarget::closeOpponent: return CloseOpponentTargets(e);
            case SkillTarget::opponentAll: return OpponentAllTargets(e);
            case SkillTarget::ally: return PickTargetOn(Current(), cast, e);
            case SkillTarget::allyAll: return AllyAllTargets(cast, e);
            case SkillTarget::closeTeam: return CloseTeamTargets(cast, e);
            default: return false;
        }
    }
    // --- skill landings and casts: TargetsOf's walk of each target kind, out of line (its
    // dispatch jumps to the one it needs); each answers whether the event has a target, each
    // writes its targets from the event's first (it has none yet) and then their count ---
    [[gnu::noinline]] bool PickTargetOn(int sideIndex, const Cast& cast, EventRecord& event);  // opponent, ally
    [[gnu::noinline]] bool DirectOpponentTarget(EventRecord& event);
    [[gnu::noinline]] bool CloseOpponentTargets(EventRecord& event);
    [[gnu::noinline]] bool OpponentAllTargets(EventRecord& event);
    [[gnu::noinline]] bool AllyAllTargets(const Cast& cast, EventRecord& event);
    [[gnu::noinline]] bool CloseTeamTargets(const Cast& cast, EventRecord& event);
    // The cast was made by NewCast of the same skill and caster: its event on its definition's targets.
    bool CastOnTargets(const SlotSkill& skill, int slot, int cast, Kind kind, Ref caster, bool isParagon) {
        SkillEvent(skill, slot, cast, kind, caster);
        return TargetsOf(cast, isParagon, m_event);
    }
    void SkillEvent(const SlotSkill& skill, int slot, int cast, Kind kind, Ref caster) {  // no targets yet
        EventRecord& e = m_event;
        e.action = Action::Skill;
        e.caster = caster;
        e.skill = skill.id;
        e.cast = cast;
        e.modifierKind = kind;
        e.skillTeam = skill.team;
        e.targetCount = 0;
        if (m_skillRecordsUnread) return;
        // What only those who read the record see (no rule reads them).
        e.kind = EventKind::Skill;
        e.attacker = e.defender = kNoRef;
        e.lane = -1;
        e.slot = static_cast<std::int8_t>(slot);
        e.amount = 0;
    }
    void SelfBuffEvent(const SlotSkill& skill, int slot, int cast, Ref caster, int amount);
    void ValidateSkillEvent() { ValidateSkillTargets<false>(); }
    // A dead caster's targets all stay; a live one's dead targets are chosen again or dropped
    // where its skill's targets are opposing cards picked or named by lane, else they stay.
    // kMadeOnField: the caster and the targets are cards on the fields (an event a card's cast
    // has just made, no card leaving a field while a phase runs), so only their health is asked.
    template <bool kMadeOnField>
    void ValidateSkillTargets() {
        EventRecord& e = m_event;
        const auto alive = [this](Ref card) { return kMadeOnField ? m_cards[card].health >= 1 : IsAliveOnField(card); };
        if (!Skill(e.skill).retargets || !alive(e.caster)) return;
        for (int i = 0; i < e.targetCount;) i = alive(e.targets[static_cast<std::size_t>(i)]) ? i + 1 : ReplaceDeadTarget(i);
    }
    int ReplaceDeadTarget(int index);  // a skill event's dead target chosen again, dropped or kept; the next index
    void PerformSkillAction() { PerformSkillActionOf<false>(); }
    // kMadeOnField: every target is a card on a field (an event a phase stream running through has
    // just made and runs at once: its targets were taken from the fields, and no card leaves a
    // field while a phase runs), so the unheard loops do not ask it of each target.
    template <bool kMadeOnField>
    void PerformSkillActionOf();
    // --- skill landings and casts: PerformSkillAction's loop of each landing, out of line (it jumps
    // to the one it needs) ---
    static bool MakesEntry(const Cast& cast, Kind kind);  // whether a target's modifier entry is made
    // A lasting cast without a rule of its own: the loop chosen (inline into PerformSkillAction,
    // which then jumps to the loop); the modifiers' room grown first out of line when short.
    template <bool kMadeOnField>
    [[gnu::always_inline]] inline void LandLasting(bool shield);  // of the shield family or not
    [[gnu::noinline]] void LandLastingGrown();
    // LandLasting's loop; kMayTell false: no sink hears card changes. kEntry: the modifier entry
    // every target takes, or any (each target's asked).
    // Unheard, with one entry kind, the loop makes no call: a target whose rule would run or
    // whose list is full goes on from there in the loop for any entry (`first`: where it starts).
    // kOnField (unheard, one entry kind): every target is known to be on a field. kOne: the event
    // has one target (`first` is 0).
    static constexpr int kAnyEntry = -1, kNoEntry = 0, kReadKindEntry = 1, kShieldEntry = 2;
    template <bool kMayTell, int kEntry, bool kOnField = false, bool kOne = false>
    [[gnu::noinline]] void LandLastingOf(int first);
    template <bool kMadeOnField>
    [[gnu::always_inline]] inline void LandHeal();  // an instant heal of nothing or more: the loop chosen
    template <bool kMayTell, int kEntry, bool kOnField = false>
    [[gnu::noinline]] void LandHealOf();  // LandHeal's loop, as LandLastingOf (kEntry: none or any)
    template <bool kMayTell, bool kOnField = false>
    [[gnu::noinline]] void LandDamageOf();  // instant damage through the shield (its loop, as LandHealOf)
    [[gnu::noinline]] void LandEach();     // any other
    void PerformSelfBuff();  // a self buff event's modifier and arrival
    Ref RandomFieldCard(int sideIndex, CardTeam team);
    Ref RandomOpponentCard(bool requiresBuff, bool canTargetFrozen, int sickness, int attackRequired, CardTeam team,
                           bool requireCastable);
    Ref RandomPlayerCard(bool noInspireOnMe, bool noRageSkill, bool requireDamaged, bool requireDebuff, int sickness,
                         CardTeam team, Ref self);
    // --- casts' own-card picks: RandomPlayerCard's draw and walk, inline where the filter is
    // known at the call, so its tests that are off are left out; the walk is made once for a
    // team and once without, the team's test out of the loop ---
    Ref PickPlayerCard(PlayerPickFilter filter, CardTeam team, Ref self) {
        const RefList& row = m_sides[static_cast<std::size_t>(Current())].field;
        const int n = row.count;
        if (n == 0) return kNoRef;
        const int start = Range(0, n);
        // The walk's operands by value: none of them needs a place in memory, so the tests a
        // constant filter leaves out are folded away.
        const auto walk = [this, &row, n, start, filter, self](auto ofTeam) {
            int i = start;
            for (int step = 0; step < n; ++step) {
                const Ref ref = row[i];
                i = i + 1 == n ? 0 : i + 1;  // from the drawn place round the row
                const CardState& c = m_cards[ref];
                if (c.health < 1 || !ofTeam(c) || c.sickness > filter.sickness) continue;
                if (filter.requireDebuff && !HasDebuff(ref)) continue;
                if (filter.noInspireOnMe && HasEffect(ref, Skills::Inspire)) continue;
                if (filter.noRageSkill && c.def->hasRage) continue;
                if (filter.requireDamaged && !(c.health < c.maxHealth)) continue;
                if (ref == self) continue;  // a field card is never kNoRef
                return ref;
            }
            return kNoRef;
        };
        if (team == CardTeam::None) return walk([](const CardState&) { return true; });
        return walk([team](const CardState& c) { return c.def->team == team; });
    }
    // A cleanse's pick: the draw as every pick makes it, but the walk only when some card of the
    // row carries a debuff at all (the row's effect bits together, a test per card cheaper than
    // the walk's; a cleanse is tried every turn and mostly finds nothing).
    Ref PickDebuffedCard(CardTeam team) {
        const RefList& row = m_sides[static_cast<std::size_t>(Current())].field;
        std::uint32_t carried = 0;
        for (int i = 0; i < row.count; ++i) carried |= m_cards[row[i]].effectFlags;
        if (carried & EffectFlag::Debuff) return PickPlayerCard({.requireDebuff = true}, team, kNoRef);
        if (row.count > 0) Range(0, row.count);  // the draw the walk would have started from
        return kNoRef;
    }
    bool IsAliveOnField(Ref card) const { return card < kMaxCards && m_cards[card].onField && m_cards[card].health >= 1; }
    bool OnField(Ref card) const { return card < kMaxCards && m_cards[card].onField; }
    // Whether a skill event's landing passes the target by (it is not on a field); kOnField: the
    // target is known to be a card on a field (nothing asked, its index below kMaxCards).
    template <bool kOnField>
    bool PassesBy(Ref card) const {
        if constexpr (kOnField) {
            if (card >= kMaxCards) __builtin_unreachable();
            return false;
        } else {
            return !OnField(card);
        }
    }

    // --- cards (CardRules.cpp) ---
    // Inline: the rules make these at nearly every step.
    // kRoomMade: the caller has made room for the entry (m_modifierCount below m_modifierRoom).
    template <bool kRoomMade = false>
    void AddModifier(int cast, Kind kind, Ref card, double flat, bool inGroup = true) {
        if (!inGroup || card >= kMaxCards) return;  // an entry outside the group changes no strength
        const int index = m_modifierCount;
        if (!kRoomMade && index == m_modifierRoom) GrowModifiers();
        m_modifierCount = index + 1;
        // The newest entry first on its cast's list: the flats are whole numbers, so taking a cast
        // off leaves the same sums in any order.
        Cast& c = m_casts[static_cast<std::size_t>(cast)];
        m_modifiers[static_cast<std::size_t>(index)] = ModifierEntry{flat, c.firstModifier, kind, card};
        c.firstModifier = index;
        double& sum = m_sums[card][static_cast<std::size_t>(kind)];
        sum = sum + flat;
    }
    void RemoveCast(int cast);  // takes every modifier of the cast out
    void GrowModifiers();       // more room for modifier entries (out of line: a battle seldom needs it)
    template <bool kMayTell = true>  // false: as SetAttack's
    void ApplyDamage(Ref ref, int damage, DamageType type, Skills skill = Skills::none) {  // skill none: not a skill's
        CardState& card = m_cards[ref];
        const int previous = card.health;
        const int maximum = card.maxHealth;
        const int next = std::clamp(previous - damage, 0, std::max(maximum, 0));
        if (next == previous || next > maximum) return;
        card.health = next;
        if (kMayTell && m_cardSink) TellHealthChanged(ref, previous, HealthChange{type, skill, skill != Skills::none, damage});
    }
    // ApplyDamage of -amount where the heal is of nothing or more and the card's health is not
    // below 0 (a heal landing's): up to the card's maximum, nothing for a maximum below 0.
    template <bool kMayTell = true>
    void ApplyHeal(Ref ref, int amount, DamageType type, Skills skill) {
        CardState& card = m_cards[ref];
        const int previous = card.health;
        const int maximum = card.maxHealth;
        if (maximum < 0) return;
        const int next = std::min(previous + amount, maximum);
        if (!kMayTell) {
            card.health = next;  // the same health when nothing changes
            return;
        }
        if (next == previous) return;
        card.health = next;
        if (m_cardSink) TellHealthChanged(ref, previous, HealthChange{type, skill, skill != Skills::none, -amount});
    }
    void TellHealthChanged(Ref card, int previous, const HealthChange& change);
    // kMayTell false: the caller knows no sink hears card changes (m_cardSink null), so the
    // sink's tests are left out of its loop.
    template <bool kMayTell = true>
    void SetAttack(Ref ref, int value) {
        CardState& card = m_cards[ref];
        if (value == card.attack) return;
        const int previous = card.attack;
        card.attack = std::max(value, 0);
        if (kMayTell && m_cardSink) m_cardSink->OnCardAttackChanged(ref, previous, *this);
    }
    template <bool kMayTell = true>
    void RecomputeAttack(Ref ref) {
        SetAttack<kMayTell>(ref, m_cards[ref].baseAttack + static_cast<int>(Strength(Kind::damage, ref)));
    }
    template <bool kMayTell = true>
    void RecomputeSilence(Ref ref) {
        m_cards[ref].silenced = Strength(Kind::silence, ref) > 0;
        if (kMayTell && m_cardSink) m_cardSink->OnCardSilenceChanged(ref, m_cards[ref].silenced, *this);
    }
    int CanCardAttack(Ref ref) {  // how many attacks the card makes now
        const CardState& card = m_cards[ref];
        if (card.sickness >= 1) return 0;
        if (Carries(ref, EffectFlag::Freeze) && Strength(Kind::icebeam, ref) > 0) return 0;
        return card.def->hasDoubleAttack ? DoubleAttacks(ref) : 1;
    }
    int DoubleAttacks(Ref card);  // a card with a double attack: 1 or 2 by its cooldown
    void AttackCard(Ref attacker, Ref target);
    // An attack whose caller has found both cards living and the attacker without sickness.
    void AttackLiveCard(Ref attacker, Ref target);
    template <bool kLive>
    void AttackCardOf(Ref attacker, Ref target);
    // --- set-up, attacks and the randomizer: an attack past its checks that is not a plain hit ---
    [[gnu::noinline]] void AttackCardFully(Ref attacker, Ref target);
    [[gnu::noinline]] void PlainShieldedHit(Ref attacker, Ref target);  // a plain hit on a card with a shield (see AttackCard)
    template <bool kPlain, bool kLive>
    bool ReceiveDamage(Ref card, int damage, double pierce, int shield);
    // --- set-up, attacks and the randomizer: an attack's rare parts, out of the attack's line ---
    void WeakenedHit(Ref card);                          // the weakened card's extra damage once hit
    int AnswerAttack(Ref attacker, Ref defender);        // the defender's slime cast; its counter-attack's damage (0: none)
    void GrowFromInspire(Ref card) {
        if (Carries(card, EffectFlag::Inspire)) GrowFromInspireEffects(card);
    }
    void GrowFromInspireEffects(Ref card);
    void AttackParagon(Ref attacker, int sideIndex);
    // An attack on a paragon past its checks followed by an inspired card's growth or its rages.
    [[gnu::noinline]] void AttackParagonFollowed(Ref attacker, int sideIndex);
    void HitParagon(int sideIndex, int damage);  // the paragon's health lowered by the hit, the sink told
    void HitWithSkills(Ref attacker, Ref target);  // the attacker's on-hit skills, once its hit lands
    void DropParagonLeadership(Ref attacker);      // a paragon's leadership leaves an attacking card
    void AddRage(Ref card, const SlotSkill& skill);
    void AddSkillsCastedOnMe(Ref ref, int castIndex) {  // a cast arrives on a card
        if (!CastArrives(ref, castIndex)) return;
        const Cast& cast = m_casts[static_cast<std::size_t>(castIndex)];
        if (IsLasting(cast.landing))
            AddLastingEffect(ref, castIndex);
        else if (cast.landing == Landing::Heal && cast.intensity >= 0 && m_cards[ref].health == m_cards[ref].maxHealth)
            RecomputeAttack(ref);  // a heal on an undamaged card changes nothing but the recount
        else
            ActivateInstantSkills(ref, castIndex);
    }
    // A cast reaches the card: false when the card is dead (nothing happens); else the sink is
    // told, and a frost shows its icon, before the cast takes effect.
    bool CastArrives(Ref ref, int castIndex) {
        if (m_cards[ref].health < 1) return false;
        if (m_cardSink) {
            const Cast& cast = m_casts[static_cast<std::size_t>(castIndex)];
            m_cardSink->OnCastReceived(ref, cast, *this);
            if (cast.skillId() == Skills::Freeze) StatusIcon(ref, castIndex);
        }
        return true;
    }
    void AddLastingEffect(Ref card, int cast) {  // a cast that is not instant comes to lie on a living card
        const Cast& c = m_casts[static_cast<std::size_t>(cast)];
        if ((c.lasting & LastingBit::Rule) || c.ruleCarried) LastingRule(card, cast);
        PlaceLastingEffect(card, cast);
    }
    void LastingRule(Ref card, int cast);  // the skill's own rule as its lasting cast arrives
    // Every lasting cast ends so: a shield's strength entered (with its icon), the cast on the
    // card's list, its bits joined to the card's, attack and silence recounted; a boost leaves
    // the card at least the cast's intensity of attack.
    void PlaceLastingEffect(Ref ref, int castIndex) {
        const Cast& cast = m_casts[static_cast<std::size_t>(castIndex)];
        PlaceLastingEffect(ref, castIndex, cast.lasting, cast.flags, cast.intensity);
    }
    // The same with the cast's numbers given (read once for all the targets of a skill event).
    // kRoomMade: room was made for the shield's entry and on the card's list (no call here).
    template <bool kMayTell = true, bool kRoomMade = false>
    void PlaceLastingEffect(Ref ref, int castIndex, std::uint8_t lasting, std::uint32_t flags, int intensity) {
        CardState& card = m_cards[ref];
        if (lasting & LastingBit::Shield) {
            AddModifier<kRoomMade>(castIndex, Kind::forceField, ref, intensity);
            if (kMayTell) StatusIcon(ref, castIndex);
        }
        if (kRoomMade && card.effects.size() == card.effects.capacity()) __builtin_unreachable();
        card.effects.push_back(castIndex);
        card.effectFlags |= flags;
        RecomputeAttack<kMayTell>(ref);
        RecomputeSilence<kMayTell>(ref);
        if (card.attack <= 0 && (lasting & LastingBit::Boost)) SetAttack<kMayTell>(ref, intensity);
    }
    void ActivateInstantSkills(Ref card, int cast);  // by the cast's landing (CastsAndTargets.cpp)
    template <bool kMayTell = true>  // false: as SetAttack's
    void InstantDamage(Ref card, int cast, double damage);  // an instant cast's damage, through the shield
    void DamageLanding(Ref ref, int castIndex) {  // instant damage (of more than nothing) before the recount
        const int amount = m_casts[static_cast<std::size_t>(castIndex)].intensity;
        if (amount > 0) InstantDamage(ref, castIndex, amount);
    }
    void HealLanding(Ref ref, int castIndex) {  // an instant heal (its cast has its definition) before the recount
        const Cast& cast = m_casts[static_cast<std::size_t>(castIndex)];
        HealLanding(ref, castIndex, cast.intensity, cast.entry->damageType, cast.id);
    }
    // The same with the cast's numbers given (read once for all the targets of a skill event).
    template <bool kMayTell = true>
    void HealLanding(Ref ref, int castIndex, int intensity, DamageType type, Skills skill) {
        ApplyDamage<kMayTell>(ref, -intensity, type, skill);
        if (intensity < 0) InstantDamage(ref, castIndex, -static_cast<double>(intensity));  // a heal of less than nothing is damage
    }
    void StripEffects(Ref card, Skills skill);  // an instant disenchant or cleanse takes effects off
    void RemoveEffects(Ref card, const int* casts, int count, AnimHint hint);  // off the card's list, last first
    bool Carries(Ref card, std::uint32_t flags) const { return (m_cards[card].effectFlags & flags) != 0; }
    int ShieldEffect(Ref card) const { return Carries(card, EffectFlag::Shield) ? LastShield(card) : -1; }
    int LastShield(Ref card) const;  // the last shield effect on the card (it carries one)
    bool HasEffect(Ref card, Skills skill) const {
        if (skill == Skills::Leadership) return Carries(card, EffectFlag::Leadership);
        if (skill == Skills::Inspire) return Carries(card, EffectFlag::Inspire);
        return HasEffectOnList(card, skill);
    }
    bool HasEffectOnList(Ref card, Skills skill) const;
    bool HasDebuff(Ref card) const { return Carries(card, EffectFlag::Debuff); }
    bool HasBuffs(Ref card) const { return Carries(card, EffectFlag::Buff | EffectFlag::Rage); }
    bool HasCastableSkill(Ref card) const { return m_cards[card].def->castable; }
    template <bool kMayTell = true>  // false: as SetAttack's
    void ReduceSummoningSickness(Ref card) {
        if (m_cards[card].sickness == 0 && !(kMayTell && m_cardSink)) return;  // nothing to count down, nobody to tell
        if (Strength(Kind::icebeam, card) > 0) return;
        m_cards[card].sickness = std::max(m_cards[card].sickness - 1, 0);
        if (kMayTell && m_cardSink) m_cardSink->OnCardSicknessChanged(card, *this);
    }
    void RemoveStartOfTurnSkills(Ref card) {
        // Nothing to take off, however many marks are due.
        if (Carries(card, EffectFlag::StartOfTurn | EffectFlag::RequireReapply)) RemoveStartOfTurnEffects(card);
    }
    void RemoveStartOfTurnEffects(Ref card);
    void RemoveEndOfTurnSkills(Ref card);  // what goes at the end of the owner's turn; the recounts
    // --- turn walks ---
    void CollectTurnEndRemovals(Ref card, bool endOfTurn, int marks);  // for a sink hearing card changes
    // The dead leave the side's field from its first dead card on; out of line, so that the
    // clean-up's scan of a field with no dead card keeps no registers of its own.
    // kMayTell false: no sink hears card changes (none of its tests).
    template <bool kMayTell>
    [[gnu::noinline]] void TakeDeadCards(int sideIndex, int first);
    void TellTurnEndRemovals(Ref card);
    // RemoveEndOfTurnSkills' body and its removal, inline into the turn end's walk (all three in
    // CardRules.cpp, used only there): one frame for the walk, not one per card.
    template <bool kMayTell>
    [[gnu::always_inline]] inline void TakeTurnEndSkills(Ref card);
    template <bool kMayTell>
    [[gnu::always_inline]] inline void RemoveEndOfTurnEffects(Ref card);  // it carries effects that may go
    // DamageOverTime's walk; kMayTell false: no sink hears card changes (its tests left out).
    template <bool kMayTell>
    [[gnu::noinline]] bool TurnEndWalk(int first, bool anyDead);  // from the card `first` on
    bool QuietTurnEndWalk();  // kMayTell false, calling nothing until a card with damage over time
    template <bool kMayTell>
    void TurnEndStep(CardState& state, Ref card);
    bool TakeDamageOverTime(Ref card) { return Carries(card, EffectFlag::OverTime) && TakeDamageOverTimeOf(card); }
    bool TakeDamageOverTimeOf(Ref card);  // the card carries effects that deal damage over time
    void ReduceInvisibilityCounter(Ref card) {
        if (Carries(card, EffectFlag::Stealth))
            ReduceStealth(card);
        else
            m_cards[card].invisibility = static_cast<int>(Strength(Kind::invisible, card));
    }
    void ReduceStealth(Ref card);  // the card carries stealth
    void Reapply(Ref card, Skills skill);
    void Announce(Ref caster, const SlotSkill& skill) {
        if (m_cardSink) m_cardSink->OnCastAnnounced(caster, skill, *this);
    }
    void StatusIcon(Ref card, int cast) {
        if (m_cardSink) m_cardSink->OnCardStatusIcon(card, m_casts[static_cast<std::size_t>(cast)].skillId(),
                                             m_casts[static_cast<std::size_t>(cast)].intensity, *this);
    }

    int SideOf(PlayerTeam team) const { return team == PlayerTeam::AwayTeam ? 1 : 0; }
    int Current() const { return SideOf(m_turn); }
    int Opposing() const { return 1 - SideOf(m_turn); }
    const SkillEntry& Skill(Skills s) const { return m_tables.Skill(s); }

    // Where the paragon's team-skill stream stands.
    struct TeamCursor {
        enum class Stage : std::uint8_t { Start, OwnCasts, AdaptCasts, Done };
        Stage stage = Stage::Start;
        Ref card = kNoRef;
        CardTeam team = CardTeam::None;
        int adapt = 0;
        bool ownRan = false;
        const BattleTables::KeptTeamSkills* skills = nullptr;  // the set being cast (the tables keep it)
        int index = 0;
    };
    // Where the running phase's stream stands.
    struct PhaseCursor {
        enum class Stage : std::uint8_t { Start, Slots, Attacks };
        // The fields (no card joins or leaves a field while a phase's events run).
        const RefList* own = nullptr;
        const RefList* other = nullptr;
        unsigned casting = 0;  // the slots the lane's card casts (bits), found as the lane begins
        bool teamStream = false;
        int lane = 0;
        Stage stage = Stage::Start;
        int slot = 0;
        bool inCast = false;
        CastCursor cast;
        int attacks = 0;
        int attack = 0;
        TeamCursor team;
    };

    BattleTables& m_tables;
    Hexling::Core::Math::IRandomizer* m_randomizer = nullptr;
    Hexling::Core::Math::VuSystemRandomizer* m_system = nullptr;  // the randomizer, when of exactly that class
    IBattleSink* m_sink = nullptr;
    IBattleSink* m_cardSink = nullptr;  // the sink when it hears card changes, else none
    RunNotes m_notes;
    std::array<CardState, kMaxCards> m_cards{};
    int m_cardCount = 0;
    std::array<SideState, 2> m_sides{};
    std::array<std::array<double, kKinds>, kMaxCards> m_sums{};
    std::vector<Cast> m_casts;  // the battle's casts: the first m_castCount (the rest is room)
    std::vector<ModifierEntry> m_modifiers;  // the battle's entries: the first m_modifierCount (the rest is room)
    std::vector<int> m_scratch;           // effect lists being collected
    EventRecord m_event;                  // the event the streams made last
    PhaseCursor m_cursor;
    IEventRunListener* m_runListener = nullptr;  // of the phase running through (RunPhaseStream)
    std::array<FollowUp, 4> m_followUps{};  // of the running attack
    int m_followUpCount = 0;
    int m_followUpNext = 0;
    PlayerTeam m_turn = PlayerTeam::HomeTeam;
    CombatPhase m_phase = CombatPhase::Setup;
    int m_round = 0;
    int m_directCard = 0;
    bool m_doCoolDowns = false;
    int m_timesNothingChanged = 0;
    int m_lastOpponentCards = 0;
    int m_lastCurrentCards = 0;
    int m_lastHomeHealth = -1;
    int m_lastAwayHealth = -1;
    std::uint64_t m_eventsRun = 0;
    std::uint64_t m_attacksRun = 0;
    // --- skill landings and casts ---
    int m_modifierCount = 0;              // entries of this battle in m_modifiers
    int m_castCount = 0;                  // casts of this battle in m_casts
    int m_modifierRoom = 0;               // m_modifiers' size (its room), kept where it grows
    int m_castRoom = 0;                   // m_casts' size, likewise
    // --- turn walks ---
    // The side whose field the turn end's walk found without a dead card (its clean-up need not
    // look again: nothing between deals damage), -1 for none.
    int m_cleanSide = -1;
    int m_chosenAt = 0;  // the hand place of ChooseCard's last card (PlayCard looks there first)
    // --- phase walks and the team-skill stream ---
    std::uint32_t m_heardEvents = 0;      // the sink's HeardEvents (none without a sink)
    // --- skill landings and casts ---
    // A phase runs through with nobody reading its skill events' records (no run listener, no
    // sink hearing skill or self-buff events): their fields no rule reads are not written.
    bool m_skillRecordsUnread = false;
    // --- set-up, attacks and the randomizer ---
    // The definitions each side's last deal found, by place in the deal: a side's next deck mostly
    // brings the same, found again without the tables' memo (an entry is kept for the tables' life).
    struct DealtDefinition {
        const CardData* data = nullptr;
        int level = 0;
        const CardLevel* def = nullptr;
    };
    std::array<std::array<DealtDefinition, kMaxSideCards>, 2> m_dealtDefinitions{};
};

}  // namespace Zeph::BattleCore
