#pragma once

// The battle core: one battle as plain data, played by the battle rules with no presentation.
// Both sides' cards sit in one fixed array addressed by a small index, each side's deck, hand
// and field are index lists, every status effect is a cast record with its modifier entries,
// and per card and modifier kind the running strength of the effects on it is kept. Events are
// small records made one at a time by the phase streams and resolved by a switch; a sink, when
// attached, is told every phase change, turn, event, draw, play and the end in the order a
// battle observer sees them, and each card's changes where the rules make them.
//
// Owned by the thread's kept core (combat/state/KeptCores) and reused from battle to battle:
// `Start` sets a new battle up in the lists of the last one, so a battle once set up takes no
// heap memory. `RunToOutcome` plays a battle nobody watches to its end; a shell with its own
// timers (BattleShell) steps the same rules one phase step at a time. Every draw comes from the
// battle's randomizer in the order and with the bounds of the battle engine's rules, so a seed
// replays the same battle either way.
//
// Main thread only; the tables and the randomizer must outlive the battle. The rules' inline
// bodies are in BattleInline.h, which only the core's own sources include.
//
// Trap: a phase's events must run (or be validated and performed) before the next one is
// asked for: later picks read the effects of earlier events.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "combat/battlecore/BattleRecords.h"

namespace Hexling::Core::Math {
class IRandomizer;
class VuSystemRandomizer;
}  // namespace Hexling::Core::Math

namespace Zeph {
class CardInstance;
}

namespace Zeph::BattleCore {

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

// Asked at every draw while attached (Battle::SetDrawSource): a card to draw instead of the
// pile's top, joined to the side by JoinCard (a developer's replacement pile).
class IDrawSource {
public:
    static constexpr Ref kDrawFromPile = 0xFE;  // no replacement: the pile's top is drawn
    virtual ~IDrawSource() = default;
    virtual Ref DrawInstead(int sideIndex, Battle& battle) = 0;  // the joined card, none (nothing drawn) or kDrawFromPile
};

// Told of each event a phase stream runs through at once (`Battle::RunPhaseStream`), once the
// event and its follow-ups have run: what a shell does after an event it shows nobody.
class IEventRunListener {
public:
    virtual ~IEventRunListener() = default;
    virtual void OnEventRun(const EventRecord& event, const Battle& battle) = 0;
};

class Battle {
public:
    explicit Battle(BattleTables& tables);
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // --- a whole battle --------------------------------------------------------------------------
    // Sets a battle up: the decks dealt and shuffled, the paragons adopted, the first side drawn
    // when none is given (the same draws in the same order as CombatInstance's constructor).
    void Start(const SideSetup& home, const SideSetup& away, Hexling::Core::Math::IRandomizer& randomizer,
               std::optional<PlayerTeam> startingTeam = std::nullopt, IBattleSink* sink = nullptr);
    CombatPhase RunToOutcome();                  // plays the battle to its outcome (or a side that plays by hand)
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
    CombatPhase RunToOutcome(FrameTally& frames);  // the same, frames counted as a shell would run them
    // What the paragons' listeners would be told, kept by the battle as it goes (plain stores
    // where a sink is told) from the start of the last tallied run: by side index, the paragons
    // hit, the teams whose skills fired and the teams whose reputation was told, as bits of
    // their CardTeam values, with the last reputation told of each.
    struct RunNotes {
        std::array<bool, 2> paragonHit{};
        std::array<std::uint32_t, 2> teamsFired{};
        std::array<std::uint32_t, 2> reputationTeams{};
        std::array<std::array<int, kTeams>, 2> reputations;  // read only under its bit in reputationTeams
        void Reputation(int sideIndex, CardTeam team, int reputation);  // a reputation told
    };
    const RunNotes& notes() const { return m_notes; }   // after a tallied run: what the paragons' side missed
    void SetSink(IBattleSink* sink);                      // who is told from now on (Start's until then); none: nobody
    void SetAI(int sideIndex, AIType ai, bool hasAI);     // the AI a side plays by, for a battle dealt before its AIs were known

    // --- one phase step at a time, for a shell that keeps its own timers -------------------------
    // What RunToOutcome does in each phase, in pieces: a shell steps them at the moments its
    // presentation allows (a card landing, a death's wait, the cleanup lock).
    void StepSetup();                            // Setup: the starting hands; PlayerDraw, round 1
    void StepPlayerDraw();                       // PlayerDraw: countdowns and cooldowns, the draw; WaitingForCard (or NoContest)
    Ref ChooseCard(int sideIndex);               // WaitingForCard: the side's AI's card, none with an empty hand
    bool PlayCard(int sideIndex, Ref card);      // WaitingForCard: a hand card of the side to move; WaitingForCardToLand
    void SkipCardPlay() { SetPhase(CombatPhase::BeforeCombat); }        // WaitingForCard: the side plays no card
    void BeginLanding() { SetPhase(CombatPhase::BeforeCombat); }        // WaitingForCardToLand: the played card has landed
    void RunPhaseStream(IEventRunListener* listener = nullptr);  // BeforeCombat or Combat at once, every event run where it is made
    void BeginPhaseStream();                     // BeforeCombat or Combat, shown: the phase's events from the start
    bool NextPhaseEvent();                       // shown: fills event(); false once the phase has no more
    void CountEvent();                           // shown: counts event() and tells the sink of it
    void EndPhaseStreamEarly() { SetPhase(CombatPhase::AfterCombat); }  // shown: a paragon fell, the phase stops
    void FinishPhaseStream();                    // the phase's events are done: its end checks, the next phase
    bool CheckOutcome();                         // AfterCombat, first: true when the battle is decided
    bool DamageOverTime();                       // AfterCombat: the turn's end effects; true when a card died of them
    void EndTurn();                              // AfterCombat, last: the other side's turn; RoundCleanup
    void StepRoundCleanup();                     // RoundCleanup, once the lock is free: the dead leave; PlayerDraw
    void Forfeit() { SetPhase(CombatPhase::NoContest); }                 // any phase: a side gave the battle up
    bool MoveCardToTop(int sideIndex, Ref card);  // a draw-pile card swapped with the top one; false when not in the pile

    // --- one event at a time, for a shell that shows its events -----------------------------------
    // After NextPhaseEvent: the event is shown, then validated as it starts, performed at its
    // action's moment, and each follow-up performed after the one before.
    const EventRecord& event() const { return m_event; }  // the event the stream made last
    void ValidateEvent();                        // as the event starts: a fallen attacker cancels, a fallen target is replaced
    void PerformEvent();                         // at the action's moment
    bool PerformFollowUp();                      // after the action: the next follow-up; false when none was left
    const FollowUp* NextFollowUp() const;        // the follow-up PerformFollowUp runs next, none when done
    void RunEvent();                             // an event shown to nobody: CountEvent, ValidateEvent, PerformEvent, the follow-ups

    // --- what the battle is ----------------------------------------------------------------------
    CombatPhase phase() const { return m_phase; }
    int round() const { return m_round; }
    PlayerTeam turn() const { return m_turn; }
    std::uint64_t eventsRun() const { return m_eventsRun; }    // events taken from the phase streams so far
    std::uint64_t attacksRun() const { return m_attacksRun; }  // of them, attack events
    const SideState& side(int index) const { return m_sides[static_cast<std::size_t>(index)]; }
    const CardState& card(Ref ref) const { return m_cards[ref]; }
    int paragonHealth(PlayerTeam team) const;    // 0 for a side without paragon
    double Strength(Kind kind, Ref card) const { return m_sums[card][static_cast<std::size_t>(kind)]; }  // the kind's strength on the card
    bool CardHasEffect(Ref card, Skills skill) const;  // an effect of the skill lies on the card
    // The team skills a hand card of the side would fire if it were played now (the preview a
    // hand card shows): up to two sets of three, each skill with the team it is for.
    struct TeamSkillPreview {
        std::array<std::pair<TeamSkill, CardTeam>, 6> skills{};
        int count = 0;
    };
    TeamSkillPreview TeamSkillsIfPlayed(int sideIndex, Ref card) const;
    const Cast& cast(int index) const { return m_casts[static_cast<std::size_t>(index)]; }  // a cast of this battle
    int castCount() const { return m_castCount; }
    const ModifierEntry& modifier(int index) const { return m_modifiers[static_cast<std::size_t>(index)]; }  // an entry of this battle
    int modifierCount() const { return m_modifierCount; }

    // --- between steps: the rules one at a time ---------------------------------------------------
    // For a caller outside the phase walk (the shell's operations, a developer aid, a test)
    // between two steps: each acts on the battle the steps run, telling the sink as the rules
    // do. A record an operation fills (a cast's event, an attack's follow-ups) is the caller's;
    // the walk's own event and follow-ups stay as they were.
    // Drawing, playing, the phase:
    Ref DrawFor(int sideIndex, bool toldAsDraw);   // a card into the side's hand, reset (the pile's top or the draw source's); none
    void SetDrawSource(IDrawSource* source);       // asked at every draw from now on; none: the pile alone
    Ref JoinCard(int sideIndex, const CardInstance& card);  // a card not dealt joins the side's hand, reset; none when the battle holds no more
    bool PlaceOnField(int sideIndex, Ref card);    // a hand card to the end of its side's field with the play's tallies; false when not in the hand
    void RemoveDeadCardsOf(int sideIndex);         // the side's dead cards leave its field and are reset
    void SetPhaseBetweenSteps(CombatPhase phase);  // the phase set as the rules set it, the sink told
    void SetTurnBetweenSteps(PlayerTeam turn);     // whose turn it is
    void SetLane(int lane);                        // the lane the casts and attacks that follow aim from
    CardState& cardToWrite(Ref card);              // a card's state for a caller's plain write: nothing recounted, nobody told
    // A card's numbers and effects:
    void ApplyDamageTo(Ref card, int damage, DamageType type, Skills skillSource);  // a health change (negative: a heal) within 0..maximum
    void WriteAttack(Ref card, int value);         // the card's attack (never below 0)
    void ResetCardState(Ref card);                 // full health, base attack, its sickness; no effects, no marks
    void CountDownSickness(Ref card);              // one turn less of sickness, unless the card is frozen
    void RemoveStartOfTurnEffectsOf(Ref card);     // what goes at the start of the owner's turn
    void RemoveEndOfTurnEffectsOf(Ref card);       // what goes at its end; attack and silence recounted
    bool DamageOverTimeOf(Ref card);               // poison and burn; true when the card died of them
    void ReduceStealthOf(Ref card);                // one stealth countdown
    void RenewMark(Ref card, Skills skill);        // the re-application mark of Burn, RandomBurn or Slime renewed
    void MarksDue(Ref card);                       // every re-application mark of the card due again
    void TakeEffectsOff(Ref card, const int* casts, int count, AnimHint hint);  // off the card's list, last first, each told
    void TakeEffectEntriesOut(Ref card, bool buffsOnly);  // the entries of every effect (or every buff) taken out; the effects stay
    // Casts and modifier entries:
    int MakeCast(const SlotSkill& skill, Ref caster, CastClass cls);  // a cast by a card or a paragon; its index
    void SetCastIntensity(int cast, int intensity);
    void CastArrivesOn(Ref card, int cast);        // the cast takes effect on the card (nothing on a dead card)
    void ActivateInstantOn(Ref card, int cast);    // an instant cast resolved on the card by its landing
    int TargetsOfCast(int cast, bool isParagon, std::array<Ref, kMaxTargets>& targets);  // the definition's targets; their count
    void TakeCastOut(int cast);                    // every entry of the cast taken out of the strengths (again: nothing more)
    int AddEntry(Kind kind, Ref card, double flat, int cast = -1);  // an entry counted in the card's strength (on the cast's list, or none's); its index
    void RemoveEntry(int entry);                   // the entry taken out of its card's strength (again: nothing more)
    void AdoptEntry(int cast, int entry);          // an entry of no cast joins the cast's list (and leaves with it)
    void SetEntriesOfEveryKind(bool every);        // whether the rules make entries of the kinds no rule reads (false in RunToOutcome)
    // Attacks:
    int AttacksNow(Ref card);                      // the attacks the card makes now (a double attack starts its cooldown)
    int AttackBetweenSteps(Ref attacker, Ref defender, std::array<FollowUp, 4>& followUps);  // one attack; the follow-ups it made, their count
    void AttackParagonBetweenSteps(Ref attacker, int sideIndex);  // one attack on the side's paragon
    bool ReceiveHit(Ref card, int damage, double pierce);  // an attack's damage through shield and bulletproof; true when it reached health
    void PerformFollowUpRecord(const FollowUp& followUp);  // one follow-up AttackBetweenSteps made
    int DrawAttackVariant(bool onParagon);         // the attack animation's variant, drawn as the lane walk draws it
    // A cast's events (each filled into the caller's record, then shown, validated and performed by it):
    struct CardCastSteps;                        // a card's cast of one skill, stepped from outside (below the class)
    bool NextCardCastEvent(CardCastSteps& steps, EventRecord& event);  // the cast's next event; false once it is done
    bool ParagonCastEvent(const SlotSkill& skill, int sideIndex, int slot, EventRecord& event);  // a paragon's cast of one team skill; false: none
    void BuildSkillEvent(const SlotSkill& skill, int slot, int cast, Kind kind, Ref caster, EventRecord& event);  // a skill event, no targets yet
    void ValidateRecord(EventRecord& event);       // as ValidateEvent, on the caller's record
    void PerformRecord(const EventRecord& event);  // as PerformEvent (an attack's follow-ups dropped: see AttackBetweenSteps)
    struct TeamSteps;                            // the paragon's team-skill stream of a side, stepped from outside (below the class)
    void BeginTeamSteps(TeamSteps& steps, int sideIndex) const;  // the stream from its start
    bool NextTeamStepsEvent(TeamSteps& steps, EventRecord& event);  // its next event (the side as if it moved); false at its end
    // Picks and tallies:
    int DrawRange(int lo, int hi);                 // from the battle's randomizer: [lo, hi), lo when empty
    Ref PickFieldCard(int sideIndex, CardTeam team, bool isParagon);  // a random living, visible card of the side's field (hidden too for a paragon's pick without team)
    Ref PickOpponentCard(OpponentPickFilter filter, CardTeam team, bool isParagonSkill, std::uint64_t unusable);  // of the opposing field; `unusable`: bits of refs passed by
    Ref PickOwnCard(PlayerPickFilter filter, std::uint64_t noEffectsOf, std::uint64_t noSlotSkillsOf, CardTeam team, Ref self);  // of the own field; skills as bits
    int TotalUniqueIfPlayedOf(int sideIndex, Ref card, int adaptValue) const;  // the unique count the card stands for
    CardTeam LastTeamAttackTeamOf(int sideIndex, CardTeam team) const;  // the team an Adapt card of the team adapts to
    void NoteTeamAttack(int sideIndex, CardTeam team);  // the team's skills fired: it joins the side's team attacks


private:
    friend class BattleTestAccess;  // the rule tests set up cards and effects directly

    // --- phases (Battle.cpp) ---
    void SetPhase(CombatPhase phase);
    void AttachSink(IBattleSink* sink);  // SetSink's body
    bool DecideAtTurnEnd();              // CheckOutcome's body
    void HandTurnOver();                 // EndTurn's body
    template <class Frames>
    CombatPhase RunFrames(Frames& frames);  // RunToOutcome's loop, each step in its frame
    void StepWaitingForCard();
    void PlayCardAt(int sideIndex, int inHand, Ref card);  // PlayCard past its tests: the card is at that hand place
    void PlaceOnFieldAt(int sideIndex, int inHand, Ref card);  // the play's lists and tallies
    int ChosenPlace(int sideIndex);  // ChooseCard's hand place, of a hand with cards
    void FinishWith(CombatPhase outcome);
    bool IsBeaten(const SideState& side) const;
    void DrawCard(int sideIndex);
    // StepPlayerDraw's and DrawCard's bodies; kMayTell false: no sink hears card changes (the
    // card sink's tests left out).
    template <bool kMayTell>
    void TurnStartOf();
    template <bool kMayTell>
    void DrawCardOf(int sideIndex);
    // A draw from [lo, hi) (lo when the range is empty), inline when the randomizer is the
    // system generator itself.
    int Range(int lo, int hi);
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
    void PerformAttack();
    void PerformParagonAttack();
    void RunFollowUp(const FollowUp& followUp);  // PerformFollowUp's body
    void ValidateParagonAttack();  // its attacker fell before it ran: cancelled
    // The sink told of the event just made, when it hears events of its action.
    void TellEvent();
    // The next event of the paragon's team skills (inlined into the walk, as the slot walk).
    // Running through, each event is run where it is made and the answer is false at the end.
    template <Walk kWalk>
    [[gnu::always_inline]] inline bool NextTeamEvent();
    bool ParagonSkillBranch(const SlotSkill& skill, int sideIndex, int slot);  // fills the event; false: none
    [[gnu::noinline]] bool ParagonOtherCast(const SlotSkill& skill, int sideIndex, int slot);  // the branch's frame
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
    bool Muted(Ref caster) const;
    void CastPrologue(const SlotSkill& skill, Ref caster, int slot);  // a slot the walk casts (not empty: see the masks)
    bool CastStep(const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor);  // true: an event is ready
    // The slot's routine by its route (chosen where the card level is made), called straight from
    // the walk; the tests a skill needs before any call of its own are made here.
    [[gnu::always_inline]] inline bool CastByRoute(CastRoute route, const SlotSkill& skill, Ref caster, int slot, CastCursor& cursor);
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
    void CastEpilogue(const SlotSkill& skill);  // the stealth countdown after an offensive cast
    void ReduceOpposingStealth();
    // After a one-event branch's event has been resolved: what the branch does then.
    void CastAfterEvent(const SlotSkill& skill, Ref caster, int slot);  // what the card's slot resolved to

    // --- casts and targets (CastsAndTargets.cpp) ---
    int NewCast(const SlotSkill& skill, Ref caster, CastClass cls);
    // The same where the caller has made sure of the room (m_castCount below m_castRoom): no call.
    int NewCastInRoom(const SlotSkill& skill, Ref caster, CastClass cls);
    void GrowCasts();  // more room for casts (out of line: a battle seldom needs it)
    // --- set-up, attacks and the randomizer: a paragon's cast, its Leadership marked as the
    // paragon's (the leadership an attacking card drops) ---
    int NewParagonCast(const SlotSkill& skill, Ref caster, CastClass cls);
    // The checks every target kind shares, then the kind's own walk: the caster (inline) or a
    // routine of its own, so a call makes only its kind's walk. Inline where a cast is made.
    // Whether the event has a target then (each walk answers it, so the walk is the last step).
    // The event has no target yet (every caller's is just made): the walks write from the first.
    bool TargetsOf(int castIndex, bool isParagon, EventRecord& e);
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
    bool CastOnTargets(const SlotSkill& skill, int slot, int cast, Kind kind, Ref caster, bool isParagon);
    void SkillEvent(const SlotSkill& skill, int slot, int cast, Kind kind, Ref caster);  // no targets yet
    void SelfBuffEvent(const SlotSkill& skill, int slot, int cast, Ref caster, int amount);
    void ValidateSkillEvent();
    // A dead caster's targets all stay; a live one's dead targets are chosen again or dropped
    // where its skill's targets are opposing cards picked or named by lane, else they stay.
    // kMadeOnField: the caster and the targets are cards on the fields (an event a card's cast
    // has just made, no card leaving a field while a phase runs), so only their health is asked.
    template <bool kMadeOnField>
    void ValidateSkillTargets();
    int ReplaceDeadTarget(int index);  // a skill event's dead target chosen again, dropped or kept; the next index
    void PerformSkillAction();
    // kMadeOnField: every target is a card on a field (an event a phase stream running through has
    // just made and runs at once: its targets were taken from the fields, and no card leaves a
    // field while a phase runs), so the unheard loops do not ask it of each target.
    template <bool kMadeOnField>
    void PerformSkillActionOf();
    // --- skill landings and casts: PerformSkillAction's loop of each landing, out of line (it jumps
    // to the one it needs) ---
    bool MakesEntry(const Cast& cast, Kind kind) const;  // whether a target's modifier entry is made
    bool EntersKind(Kind kind) const;  // whether entries of the kind are made (every kind a rule reads, or every kind)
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
    Ref RandomOpponentCard(OpponentPickFilter filter, CardTeam team);
    // The first card of the side's field that fits, in circular order from a drawn lane (each
    // card looked at once); none from an empty field or when none fits.
    template <class Fits>
    Ref PickInRow(int sideIndex, Fits&& fits);
    // Whether the opposing card fits the pick's filter and team (a paragon's pick sees hidden cards).
    bool OpponentFits(OpponentPickFilter filter, CardTeam team, bool isParagonSkill, Ref ref, const CardState& card) const;
    Ref RandomPlayerCard(PlayerPickFilter filter, CardTeam team, Ref self);
    // --- casts' own-card picks: RandomPlayerCard's draw and walk, inline where the filter is
    // known at the call, so its tests that are off are left out; the walk is made once for a
    // team and once without, the team's test out of the loop ---
    Ref PickPlayerCard(PlayerPickFilter filter, CardTeam team, Ref self);
    // A cleanse's pick: the draw as every pick makes it, but the walk only when some card of the
    // row carries a debuff at all (the row's effect bits together, a test per card cheaper than
    // the walk's; a cleanse is tried every turn and mostly finds nothing).
    Ref PickDebuffedCard(CardTeam team);
    bool IsAliveOnField(Ref card) const;
    bool OnField(Ref card) const;
    // Whether a skill event's landing passes the target by (it is not on a field); kOnField: the
    // target is known to be a card on a field (nothing asked, its index below kMaxCards).
    template <bool kOnField>
    bool PassesBy(Ref card) const;

    // --- cards (CardRules.cpp) ---
    // Inline: the rules make these at nearly every step.
    // kRoomMade: the caller has made room for the entry (m_modifierCount below m_modifierRoom).
    template <bool kRoomMade = false>
    void AddModifier(int cast, Kind kind, Ref card, double flat, bool inGroup = true);
    void RemoveCast(int cast);  // takes every modifier of the cast out
    void GrowModifiers();       // more room for modifier entries (out of line: a battle seldom needs it)
    template <bool kMayTell = true>  // false: as SetAttack's
    void ApplyDamage(Ref ref, int damage, DamageType type, Skills skill = Skills::none);  // skill none: not a skill's
    // ApplyDamage of -amount where the heal is of nothing or more and the card's health is not
    // below 0 (a heal landing's): up to the card's maximum, nothing for a maximum below 0.
    template <bool kMayTell = true>
    void ApplyHeal(Ref ref, int amount, DamageType type, Skills skill);
    void TellHealthChanged(Ref card, int previous, const HealthChange& change);
    // kMayTell false: the caller knows no sink hears card changes (m_cardSink null), so the
    // sink's tests are left out of its loop.
    template <bool kMayTell = true>
    void SetAttack(Ref ref, int value);
    template <bool kMayTell = true>
    void RecomputeAttack(Ref ref);
    template <bool kMayTell = true>
    void RecomputeSilence(Ref ref);
    int CanCardAttack(Ref ref);  // how many attacks the card makes now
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
    void GrowFromInspire(Ref card);
    void GrowFromInspireEffects(Ref card);
    void AttackParagon(Ref attacker, int sideIndex);
    // An attack on a paragon past its checks followed by an inspired card's growth or its rages.
    [[gnu::noinline]] void AttackParagonFollowed(Ref attacker, int sideIndex);
    void HitParagon(int sideIndex, int damage);  // the paragon's health lowered by the hit, the sink told
    void HitWithSkills(Ref attacker, Ref target);  // the attacker's on-hit skills, once its hit lands
    void DropParagonLeadership(Ref attacker);      // a paragon's leadership leaves an attacking card
    void AddRage(Ref card, const SlotSkill& skill);
    void AddSkillsCastedOnMe(Ref ref, int castIndex);  // a cast arrives on a card
    // A cast reaches the card: false when the card is dead (nothing happens); else the sink is
    // told, and a frost shows its icon, before the cast takes effect.
    bool CastArrives(Ref ref, int castIndex);
    void AddLastingEffect(Ref card, int cast);  // a cast that is not instant comes to lie on a living card
    void LastingRule(Ref card, int cast);  // the skill's own rule as its lasting cast arrives
    // Every lasting cast ends so: a shield's strength entered (with its icon), the cast on the
    // card's list, its bits joined to the card's, attack and silence recounted; a boost leaves
    // the card at least the cast's intensity of attack.
    void PlaceLastingEffect(Ref ref, int castIndex);
    // The same with the cast's numbers given (read once for all the targets of a skill event).
    // kRoomMade: room was made for the shield's entry and on the card's list (no call here).
    template <bool kMayTell = true, bool kRoomMade = false>
    void PlaceLastingEffect(Ref ref, int castIndex, std::uint8_t lasting, std::uint32_t flags, int intensity);
    void ActivateInstantSkills(Ref card, int cast);  // by the cast's landing (CastsAndTargets.cpp)
    template <bool kMayTell = true>  // false: as SetAttack's
    void InstantDamage(Ref card, int cast, double damage);  // an instant cast's damage, through the shield
    void DamageLanding(Ref ref, int castIndex);  // instant damage (of more than nothing) before the recount
    void HealLanding(Ref ref, int castIndex);  // an instant heal (its cast has its definition) before the recount
    // The same with the cast's numbers given (read once for all the targets of a skill event).
    template <bool kMayTell = true>
    void HealLanding(Ref ref, int castIndex, int intensity, DamageType type, Skills skill);
    void StripEffects(Ref card, Skills skill);  // an instant disenchant or cleanse takes effects off
    void RemoveEffects(Ref card, const int* casts, int count, AnimHint hint);  // off the card's list, last first
    bool Carries(Ref card, std::uint32_t flags) const;
    int ShieldEffect(Ref card) const;
    int LastShield(Ref card) const;  // the last shield effect on the card (it carries one)
    bool HasEffect(Ref card, Skills skill) const;
    bool HasEffectOnList(Ref card, Skills skill) const;
    bool HasDebuff(Ref card) const;
    bool HasBuffs(Ref card) const;
    bool HasCastableSkill(Ref card) const;
    template <bool kMayTell = true>  // false: as SetAttack's
    void ReduceSummoningSickness(Ref card);
    void RemoveStartOfTurnSkills(Ref card);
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
    bool TakeDamageOverTime(Ref card);
    bool TakeDamageOverTimeOf(Ref card);  // the card carries effects that deal damage over time
    void ReduceInvisibilityCounter(Ref card);
    void ReduceStealth(Ref card);  // the card carries stealth
    void Reapply(Ref card, Skills skill);
    void Announce(Ref caster, const SlotSkill& skill);
    void StatusIcon(Ref card, int cast);

    int SideOf(PlayerTeam team) const;
    int Current() const;
    int Opposing() const;
    const SkillEntry& Skill(Skills s) const;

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
    // The kinds whose entries the rules make (bits of Kind): every kind, but only those a rule
    // reads while RunToOutcome runs (nobody can read the others there).
    std::uint32_t m_entryKinds = ~0u;
    IDrawSource* m_drawSource = nullptr;  // asked at every draw (SetDrawSource)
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

// A card's cast of one skill stepped from outside the phase walk (Battle::NextCardCastEvent):
// the skill, the caster and its slot are the caller's; the rest is where the cast stands.
struct Battle::CardCastSteps {
    SlotSkill skill;
    Ref caster = kNoRef;
    int slot = 0;
    enum class Stage : std::uint8_t { Begin, Casting, AfterEvent, Done };
    Stage stage = Stage::Begin;
    CastCursor cursor;
};

// A side's team-skill stream stepped from outside the phase walk (Battle::NextTeamStepsEvent).
struct Battle::TeamSteps {
    int side = 0;
    PhaseCursor cursor;
};

}  // namespace Zeph::BattleCore
