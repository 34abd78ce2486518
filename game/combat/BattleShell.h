#pragma once

// Plays a `CombatInstance` on the battle core (`BattleCore::Battle`, the battle's rules):
// the battle's phase machine steps the core one phase step per frame, with the waits the
// battle keeps (a card landing, a death at the turn's end, the cleanup lock, the hand-over),
// and mirrors what callers read of the battle: the phase, turn, round, event and attack counts
// and the paragons' health (each hit dealt to the battle's `ParagonInstance`, which raises its
// own event and statistic), its cards' health, attack, sickness and silence, and the sides'
// draw piles, hands, fields and played cards. The battle cards' observers are told the core's
// changes as the rules make them; the bus events, sounds and statistics come from the core's
// notifications. A side with an AI the core does not play chooses through the shell; a side
// without one plays by hand through the battle's controller.
//
// Watched, each core event is made the battle's `CombatEvent` and shown to the observers, one
// at a time: validated when it starts, its animations started in sequence order, its action
// and then each follow-up performed at its animation's moment, as the battle's runner always
// timed them (BattleShellShown.cpp). Made by `CombatInstance` while the battle is built, which
// the core deals then (see Deal), and started at the battle's first frame. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "combat/CombatCardInstance.h"
#include "combat/ICombatObserver.h"
#include "combat/PlayerInstance.h"
#include "combat/battlecore/BattleTables.h"
#include "combat/battlecore/Battle.h"
#include "combat/state/BattleLookups.h"
#include "combat/state/BattlePool.h"
#include "combat/state/KeptCores.h"
#include "core/base/Guid.h"
#include "rules/modifiers/VuTargetedModifier.h"

namespace Zeph {

class CombatAI;
class CombatInstance;
class ICombatObserver;
class SkillInstance;

class BattleShell final : public BattleCore::IBattleSink, public BattleCore::IDrawSource {
public:
    // The core's deal of a battle being built: the decks' shuffles drawn from the battle's
    // randomizer where the battle's sides would draw them, the battle's own cards left unmade;
    // none when the core cannot play the battle (no catalogue, a side without a deck or with
    // more cards than the core holds).
    static PooledUnique<BattleShell> Deal(CombatInstance& battle);
    // The battle's deal, started with the sides' AIs (a side the core does not play chooses
    // through the shell); none when the battle's sides were changed before its first frame.
    static PooledUnique<BattleShell> TryStart(CombatInstance& battle);
    explicit BattleShell(CombatInstance& battle);
    // The order the core dealt a side's deck in, for the side's own draw pile.
    void DealtOrderOf(int side, PlayerInstance::DealtOrder& order) const;
    // The battle has built its sides: its cards stand for the core's from now on, brought up
    // to the core's state.
    void SidesBuilt();
    ~BattleShell() override;
    BattleShell(const BattleShell&) = delete;
    BattleShell& operator=(const BattleShell&) = delete;

    void Update(float deltaTime);  // one step of the phase machine, unless a wait is running
    // While nothing hears the battle (see Quiet), up to maxSteps steps in one call, each as an
    // Update with the time to the next wake-up; the steps run (0: none, the caller steps by
    // Update: not quiet, or a frame the run leaves to Update, see RunQuietly). It stops at the
    // outcome or once something may hear the battle (an observer, a tap, the sides built, a
    // listener joining or leaving the bus). A run that calls nothing outside the battle (see
    // Unheard) leaves the battle as those steps would, with nothing told or mirrored between them.
    int RunQuietly(float stepSeconds, int maxSteps);
    // --- the battle's controller ---
    bool PlayCard(PlayerTeam team, const CombatCardPtr& card, const WorldPosition& position);  // a hand card of the side to move
    void SkipTurn();         // the side to move plays no card
    void Forfeit();          // the battle ends with no contest
    void ObserversLeft();    // the running event's animations are dropped
    // The reaction animations an attack of one battle card on another would show, from the
    // core's state of the two cards (shields, freeze, silence, poison, pierce, health).
    std::vector<CombatReactionPair> PredictAttack(CombatCardInstance& attacker, CombatCardInstance& defender);
    // The first card of the player's draw pile with the card's base id goes to the top.
    void MoveCardToTopDeck(const std::string& cardId);

    const BattleCore::Battle& core() const { return m_core; }
    BattleCore::Battle& core() { return m_core; }  // for rule tests that set the core's cards up
    int subState() const;  // where the runner stands, as the battle's `SubState`

    // The battle's event for a core record: its kind, the ids of its caster and targets (the
    // battle's own cards and paragons), the cast skill and its slot.
    CombatEventPtr EventOf(const BattleCore::EventRecord& record) const;
    // The battle card a core card stands for; none for a paragon or an unknown card.
    CombatCardInstance* CardOf(BattleCore::Ref card) const;
    // Told each event the core runs, as the battle's event (until watched battles run here).
    void setEventTap(std::function<void(CombatEvent&)> tap) { m_eventTap = std::move(tap); }

    // --- what the battle's cards, sides, skill instances and modifier group ask of the core
    // between steps (BattleShellOperations.cpp): each reads or changes the core's state, and the
    // battle's objects are brought up to it afterwards ---
    BattleCore::Battle& HeardCore();            // the core, telling the shell (and so the cards' observers) what its rules change
    void Settle() { Mirror(); }                 // the battle's cards and lists brought up to the core after a change
    BattleCore::Ref RefOf(const CombatCardInstance* card) const;  // the core's card a battle card stands for; none
    BattleCore::Ref RefOfGuid(const Hexling::Core::HashedString& guid) const;  // the core's card with the battle card's id; none
    static BattleShell* OfParagon(const ParagonInstance& paragon);  // the shell of the battle whose side adopted the paragon
    BattleCore::SlotSkill SlotOf(const CardSkill& skill) const;   // a card skill as the core casts it
    BattleCore::Ref CasterOf(const SkillInstance& instance) const;  // the instance's caster in the core (a card or a paragon)
    int SideOf(PlayerTeam team) const { return team == PlayerTeam::AwayTeam ? 1 : 0; }
    ParagonInstance* ParagonOf(PlayerTeam team) const { return Paragon(team); }
    PlayerTeam TeamOfCard(BattleCore::Ref card) const { return TeamOf(card); }
    // Skill instances: each bound instance stands for one core cast.
    void Bind(SkillInstance& instance);         // an initialised instance whose caster is of this battle: its cast made (or renewed)
    void Unbind(SkillInstance& instance);       // it no longer stands for a cast
    bool Owns(const SkillInstance& instance) const;  // it stands for a cast of this core
    SkillInstancePtr InstanceOf(int cast);      // the instance standing for the cast (the same one each time)
    std::vector<Pemble::Core::VuTargetedModifier> ModifiersOfCast(int cast) const;  // its entries as the group's modifiers, oldest first
    bool AdoptModifier(SkillInstance& instance, const Pemble::Core::VuTargetedModifier& mod);  // a core-counted modifier joins its cast
    void TakeCastOut(int cast);                 // every entry of the cast out of the strengths
    std::vector<CombatCardPtr> TargetsOf(SkillInstance& instance, bool isParagon);  // the targets of its definition's kind
    // An event a caller steps from outside the phase walk (a cast's, the team skills'), made the
    // battle's event: its validation and action run the record on the core.
    CombatEventPtr OutsideEvent(const BattleCore::EventRecord& record);
    const CombatCardPtr& CardPtrOf(BattleCore::Ref ref) const { return CardAt(ref); }
    // An attack's follow-ups made between steps as the actions a runner performs after it (the
    // counter-attack, then each leech, chained); none without any.
    ActionInfoPtr FollowUpActions(const std::array<BattleCore::FollowUp, 4>& followUps, int count);
    // The modifier group: what the core counts of it (the kinds the rules know, on the battle's
    // cards, flat strengths); anything else is the battle's other modifiers'.
    double CoreStrength(const Hexling::Core::HashedString& kind, const Hexling::Core::HashedString& guid) const;
    bool AddModifier(const Pemble::Core::VuTargetedModifier& mod);     // false: not one the core counts
    bool RemoveModifier(const Pemble::Core::VuTargetedModifier& mod);  // every core entry with its GUID out; false: none
    void ClearModifiers();                      // every entry of the battle out (its disposal)

    // The side's played card (by the battle's play or the side's own): the side's tallies, its
    // player observers and the card's observers told, the side observing the card.
    void SidePlayed(int sideIndex, BattleCore::Ref card);
    // Outside production builds a side with a debug deck draws the deck's cards instead of its pile.
    BattleCore::Ref DrawInstead(int sideIndex, BattleCore::Battle& core) override;
    // The battle's phase runner for one frame of BeforeCombat or Combat (the battle's UpdateCombat).
    void UpdateCombat(float deltaTime);
    // One attack of a lane as the lane's event: on the opposing card while both live, else on the
    // opposing paragon; validated when it starts (a fallen attacker cancels, a fallen defender
    // turns it on the paragon).
    CombatEventPtr LaneAttackEvent(const CombatCardPtr& attacker, const CombatCardPtr& defender, int lane);
    void CheckForBurnLoop();  // the burning sound's loop started or stopped by whether a card of either field burns

    // --- the core's notifications ---
    void OnPhaseChanged(CombatPhase phase, const BattleCore::Battle&) override;
    void OnTurnChanged(PlayerTeam team, int round, const BattleCore::Battle&) override;
    void OnEvent(const BattleCore::EventRecord& record, const BattleCore::Battle&) override;
    void OnDrewCard(PlayerTeam team, BattleCore::Ref card, const BattleCore::Battle&) override;
    void OnPlayedCard(PlayerTeam team, BattleCore::Ref card, const BattleCore::Battle&) override;
    void OnFinished(const BattleCore::Battle&) override;
    void OnParagonHealthChanged(PlayerTeam team, int previous, const BattleCore::Battle&) override;
    void OnTeamReputation(PlayerTeam team, CardTeam cardTeam, int reputation, const BattleCore::Battle&) override;
    void OnCardHealthChanged(BattleCore::Ref card, int previous, const BattleCore::HealthChange& change,
                             const BattleCore::Battle&) override;
    void OnCardDied(BattleCore::Ref card, const BattleCore::Battle&) override;
    void OnCastAnnounced(BattleCore::Ref caster, const BattleCore::SlotSkill& skill, const BattleCore::Battle&) override;
    void OnCastReceived(BattleCore::Ref card, const BattleCore::Cast& cast, const BattleCore::Battle&) override;
    void OnFollowUp(const BattleCore::FollowUp& followUp, const BattleCore::Battle&) override;
    // Told to the battle card's observers as the rule makes the change (BattleShellCards.cpp).
    void OnCardAttackChanged(BattleCore::Ref card, int previous, const BattleCore::Battle&) override;
    void OnCardSicknessChanged(BattleCore::Ref card, const BattleCore::Battle&) override;
    void OnCardSilenceChanged(BattleCore::Ref card, bool silenced, const BattleCore::Battle&) override;
    void OnCardStatusIcon(BattleCore::Ref card, Skills skill, int amount, const BattleCore::Battle&) override;
    void OnCardEffectRemoved(BattleCore::Ref card, Skills skill, AnimHint hint, const BattleCore::Battle&) override;
    void OnCardHasSkill(BattleCore::Ref card, Skills skill, bool has, const BattleCore::Battle&) override;

private:
    // What the shell keeps of the core's notifications while nothing hears the rest (see
    // Quiet): the paragons' hits and team reputations, the battle's own state. The one a quiet
    // run's phase streams run with also announces each self buff and fired team skill as its
    // event starts (see Announcing). A run in which nothing hears the paragons either (see
    // Unheard) tells no sink: the core keeps their notes (see GiveUnheardNotes).
    // Whether a quiet sink announces the events it is told (EventPerformed).
    enum class Announcing : std::uint8_t { No, AsEventsStart };
    template <Announcing kAnnouncing>
    class QuietSinkOf final : public BattleCore::IBattleSink {
    public:
        explicit QuietSinkOf(BattleShell& shell) : m_shell(shell) {}
        bool HearsCardChanges() const override { return false; }  // it keeps none of them
        // Only the events it announces; none when it does not.
        std::uint32_t HeardEvents() const override {
            using Sink = BattleCore::IBattleSink;
            if constexpr (kAnnouncing == Announcing::AsEventsStart)
                return Sink::EventBit(BattleCore::Action::SelfBuff) | Sink::EventBit(BattleCore::Action::TeamSkill);
            return 0;
        }
        void OnPhaseChanged(CombatPhase, const BattleCore::Battle&) override {}
        void OnTurnChanged(PlayerTeam, int, const BattleCore::Battle&) override {}
        // A self buff's or team skill's event calls nothing outside the battle from its start to
        // its end (no follow-up, no sink call between), so what follows it outside is told here,
        // in the same order among the shell's bus events as after it.
        void OnEvent(const BattleCore::EventRecord& event, const BattleCore::Battle&) override {
            if constexpr (kAnnouncing == Announcing::AsEventsStart) m_shell.EventPerformed(event);
        }
        void OnDrewCard(PlayerTeam, BattleCore::Ref, const BattleCore::Battle&) override {}
        void OnPlayedCard(PlayerTeam, BattleCore::Ref, const BattleCore::Battle&) override {}
        void OnFinished(const BattleCore::Battle&) override {}
        void OnParagonHealthChanged(PlayerTeam team, int previous, const BattleCore::Battle& core) override {
            m_shell.OnParagonHealthChanged(team, previous, core);
        }
        void OnTeamReputation(PlayerTeam team, CardTeam cardTeam, int reputation, const BattleCore::Battle& core) override {
            m_shell.OnTeamReputation(team, cardTeam, reputation, core);
        }

    private:
        BattleShell& m_shell;
    };
    // Whether nothing hears what the shell raises from the core's notifications: the battle's
    // sides are not built (so no card has observers), nobody watches or taps the battle, no
    // statistics are kept, no event history is kept and none
    // of the bus events the shell raises has a listener (asked again whenever the bus's
    // listeners change). Then the core tells only the quiet sink.
    bool Quiet();
    bool NothingListens() const;
    static std::optional<AIType> KindOfAI(const CombatAI& ai);  // none for an AI of its own
    bool CorePlays(int side, const CombatAI& ai);  // the side's AI is the shipped one the core plays it by
    void SeeSideAIs();  // a quiet run's answers about both sides' AIs, as the battle holds them now

    // Whether a quiet run would call nothing outside the battle until it stops (see RunQuietly).
    bool Unheard();

    // The phase machine's steps: one (a frame's), or while quiet up to maxSteps frames' steps,
    // each frame's time the step to the next wake-up from `seconds`; the steps run.
    enum class StepRun : std::uint8_t { OneFrame, WhileQuiet };
    template <StepRun kRun>
    int Steps(float seconds, int maxSteps);
    // A quiet run that calls nothing outside the battle (see Unheard), played by the core's own
    // loop with the same frames; the frames run.
    int RunUnheard(float seconds, int maxSteps);
    // The battle's StepToNextWakeUp of an unwatched battle (a quiet run's frames are never
    // watched: it stops at the first step after which something may watch), the same number:
    // the largest of 0 and the two timers, the first of equals, as std::max of the three.
    float QuietStep(float seconds) const;
    void Mirror();
    void RunPhaseAtOnce();
    void MirrorState();  // the battle's phase, turn, round and counts
    BattleCore::Ref ChooseByOwnAI(CombatAI& ai, int sideIndex);
    bool PlayChosen(int sideIndex, BattleCore::Ref card, const WorldPosition& position);
    // The battle's observers at the call, with the battle brought up to the core's state; empty
    // unwatched. The list is a copy (an observer may leave while the others are told), held in
    // one of the shell's kept buffers while the list lives: one per depth, as an observer's
    // callback may come back into the shell.
    class ObserverList {
    public:
        explicit ObserverList(BattleShell& shell);
        ~ObserverList();
        ObserverList(const ObserverList&) = delete;
        ObserverList& operator=(const ObserverList&) = delete;
        std::vector<ICombatObserver*>::const_iterator begin() const { return m_list.begin(); }
        std::vector<ICombatObserver*>::const_iterator end() const { return m_list.end(); }
        bool empty() const { return m_list.empty(); }

    private:
        BattleShell& m_shell;
        std::vector<ICombatObserver*>& m_list;
    };
    ObserverList Observers();
    std::vector<std::unique_ptr<std::vector<ICombatObserver*>>> m_observerBuffers;
    std::size_t m_observerDepth = 0;  // buffers in use
    void MapCards();
    // --- a watched phase, one event at a time in step with its animations (BattleShellShown.cpp) ---
    void UpdateShownStream(float deltaTime);
    void RunShownAction();
    // The watched event's action, its timing and its popup data; the announcement of a fired team skill.
    void DressShownEvent(CombatEvent& event, const BattleCore::EventRecord& record);
    void ValidateShownEvent(CombatEvent& event);
    ActionInfoPtr PerformShownEvent();
    ActionInfoPtr NextFollowUpAction();
    ActionInfoPtr FollowUpAction(const BattleCore::FollowUp& followUp, ActionInfo::ActionFunc perform) const;
    // A skill's sounds, a self buff's sound, a team skill's announcement (and the paragon's note of its team).
    void EventPerformed(const BattleCore::EventRecord& record) {
        if (record.action == BattleCore::Action::SelfBuff || record.action == BattleCore::Action::TeamSkill) AnnouncePerformed(record);
        if (record.action == BattleCore::Action::Skill) PlaySkillSounds(record);
    }
    void PlaySkillSounds(const BattleCore::EventRecord& record);
    static std::string_view ActionName(const BattleCore::EventRecord& record);
    std::shared_ptr<TeamSkillAnimationData> PopupOf(const BattleCore::EventRecord& record);
    void AnnouncePerformed(const BattleCore::EventRecord& record);
    void AnnounceTeamSkill(const BattleCore::EventRecord& record);
    bool NoteTeamSkillUsed(const BattleCore::EventRecord& record);  // the paragon's note of its team: true when new
    // What the core noted of a run nothing hears, given to the paragons when it stops (nothing
    // reads them before): a hit paragon's health follows the core's, the teams whose skills
    // fired join its used teams and the reputations told are set.
    void GiveUnheardNotes();
    void KeepTeamReputation(PlayerTeam team, CardTeam cardTeam, int reputation);  // on the paragon
    void PushTeamSkillPreviews(bool isPlayersTurn);
    // The battle card of a core card when somebody watches it, else none.
    CombatCardInstance* WatchedCard(BattleCore::Ref card) const;
    void ShowHealthChange(BattleCore::Ref card, int previous, const BattleCore::HealthChange& change);
    void ShowDeath(BattleCore::Ref card);
    void RefreshCooldowns();  // the current side's field cards show their cooldowns
    void MirrorCards();
    void MirrorLists(PlayerInstance& side, const BattleCore::SideState& state);
    void MirrorPlays(PlayerInstance& side, const BattleCore::SideState& state);
    const Hexling::Core::HashedString& IdOf(BattleCore::Ref ref) const;
    ParagonInstance* Paragon(PlayerTeam team) const;
    PlayerTeam TeamOf(BattleCore::Ref card) const;
    // "cardCastSkill" (a cast arriving on a card, a counter-attack, a leech) or "cardCombatCastSkill".
    static void DispatchCast(bool announced, Skills skill, double intensity, bool wholeIntensity, int coolDown,
                             PlayerTeam team);

    CombatInstance& m_battle;
    KeptCore::Ptr m_kept;             // the core and its tables, kept between battles
    BattleCore::Battle& m_core;
    BattleLookups m_lookups{*m_kept};  // the thread's battle-time lookups answer from m_kept while the shell lives
    std::array<BattleCore::RefList, 2> m_dealt{};  // the draw piles as dealt
    bool m_sidesMapped = false;       // the battle's cards stand for the core's (m_cards)
    QuietSinkOf<Announcing::No> m_quietSink{*this};
    // A quiet run's phase stream, run through by the core with no listener: the shell's part of
    // each event told by this sink as the event starts.
    QuietSinkOf<Announcing::AsEventsStart> m_quietStreamSink{*this};
    bool m_quiet = false;             // what Quiet answered at the last step
    // While quiet, the sides' AIs change only through the battle's SetAI (the sides are not
    // built), so the answers hold until its count of changes moves.
    std::uint32_t m_aiSeenAt = ~std::uint32_t{0};
    std::array<CombatAI*, 2> m_quietAI{};
    std::array<bool, 2> m_corePlays{};
    // By core card, from the shuffled decks: made when the battle's sides are built (a battle
    // whose sides are never read makes none).
    using CardTable = std::array<CombatCardPtr, BattleCore::kMaxCards>;
    PooledUnique<CardTable> m_cards;
    const CombatCardPtr& CardAt(BattleCore::Ref ref) const {
        static const CombatCardPtr none;
        return m_cards && ref < BattleCore::kMaxCards ? (*m_cards)[ref] : none;
    }
    std::function<void(CombatEvent&)> m_eventTap;
    // --- between steps ---
    struct GuidRef {  // no initialisers: only the first m_guidRefCount are ever read
        std::uint32_t hash;
        BattleCore::Ref ref;
    };
    std::array<GuidRef, BattleCore::kMaxCards> m_guidRefs;  // the mapped cards' id hashes
    int m_guidRefCount = 0;
    std::uint32_t m_battleKey = 0;  // in the GUIDs of the core's own entries, so no other battle's entry answers to them
    // Entries the shell made for the group's modifiers (their GUIDs are the callers'), with the
    // cast that adopted each (-1: none).
    struct OutsideEntry {
        Hexling::Core::Guid guid;
        int entry = -1;
        int adoptedBy = -1;
    };
    std::vector<OutsideEntry> m_outsideEntries;
    std::vector<int> m_removedEntries;  // core entries taken out one by one (their flat left 0 on a cast's list)
    std::vector<SkillInstance*> m_bound;  // the instances standing for casts of this core
    std::vector<std::pair<int, std::weak_ptr<SkillInstance>>> m_instances;  // by cast
    // Where the turn's end stands: the outcome and the end effects, a death playing out, the hand-over.
    enum class TurnEnd : std::uint8_t { Start, DeathWait, HandOver };
    TurnEnd m_turnEnd = TurnEnd::Start;
    WorldPosition m_playPosition{};  // where the card being played comes from
    bool m_streamOpen = false;   // a watched phase's event stream is running
    CombatEventPtr m_pending;    // the event just shown to the observers
    // Where the watched phase's runner stands with its event.
    enum class ShownStep : std::uint8_t { Next, Validate, WaitForAnimations, WaitForAction, EventDone, PhaseDone };
    ShownStep m_shownStep = ShownStep::Next;
    CombatEventPtr m_shown;      // the watched event being run
    // A paragon fell in a watched phase: the rest of the battle runs as a computed one, its
    // events and card changes shown to nobody (phase changes are still told).
    bool m_unshownRest = false;
    // The team skills a hand card's preview shows, kept between frames: a watched turn sends the
    // previews every frame, and the list keeps its room instead of being made anew each time.
    std::vector<CardSkill> m_previewSkills;
};

}  // namespace Zeph
