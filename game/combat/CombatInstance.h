#pragma once

// One automatic battle between the home side (the player) and the away side (the opponent).
//
// The battle scene owns it, advances it once per frame with `Update(dt)` until the phase is
// an outcome, and disposes it. The battle owns both sides with their battle cards and
// paragons and the cleanup lock; its rules are the battle core's, which its shell
// (`BattleShell`) plays from the first frame, keeping the sides, cards and paragons in step as
// the presentation and callers read them. The presentation only watches through
// `ICombatObserver`, delays the flow by the durations it reports (animations attached to
// events, the landing delay of a played card, the cleanup lock), and plays the card for a
// side without an AI with `PlayCardToField`.
//
// Every random draw goes through the randomizer the battle was built with (by default the
// active randomizer), so a battle replays exactly from a seed, with or without observers.
// With no observers a phase's events run in one step and `RunToOutcome` runs a battle to its
// end one frame per step of the phase machine (the steps in one call while nothing hears them).
//
// Trap: `Update(0)` never runs a pending action; step with a positive time.

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/CharacterManager.h"
#include "combat/CombatAI.h"
#include "combat/CombatCardInstance.h"
#include "combat/CombatEvent.h"
#include "combat/CombatInfo.h"
#include "combat/Generator.h"
#include "combat/ICombatObserver.h"
#include "combat/PlayerInstance.h"
#include "combat/SkillInstance.h"
#include "core/base/HashedString.h"
#include "core/events/VuEvents.h"
#include "core/locks/MultiLock.h"
#include "engine/object/Signal.h"
#include "rules/modifiers/VuModifierGroup.h"

namespace Hexling::Core::Math {
class IRandomizer;
}

namespace Zeph {

class BattleShell;

class CombatInstance final : public ICombatController, public Hexling::Core::IEventListener {
public:
    enum class SubState : int {
        Invalid = 0,
        Combat_ProcessCombatEventAndGenerateReactions = 1,
        Combat_ValidateAndTriggerAnims = 2,
        Combat_WaitForAnimsToFinish = 3,
        Combat_WaitForActionToRun = 4,
        Combat_NextEvent = 5,
        Combat_GoToNextPhaseAfterAnims = 6,
        DOT_PerformDOT = 7,
        DOT_WaitForDeathAnim = 8,
        DOT_FinishUp = 9,
    };

    static constexpr const char* STAT_SESSION_COMBAT = "Combat";
    static constexpr const char* STAT_SESSION_PVE = "PVE";
    static constexpr const char* STAT_SESSION_PVP = "PVP";
    static constexpr const char* CARD_COMBAT_CAST_SKILL = "cardCombatCastSkill";
    static constexpr const char* EVENT_MOVE_CARD_TO_TOP_DECK = "moveCardToTopDeck";
    static constexpr int MAX_ROUNDS_ALLOWED = 256;
    static constexpr const char* PARAM_CARD_ID = "id";
    static constexpr const char* PARAM_CARD_IDS = "ids";

    // The most recently constructed battle (cleared when that battle is destroyed).
    static CombatInstance* lastCombatInstance;

    // Builds a battle; draws come from the given randomizer, or the active one when none.
    explicit CombatInstance(const CombatInfo& combatInfo,
                            std::shared_ptr<Hexling::Core::Math::IRandomizer> randomizer = nullptr);
    // Lets the card model ask whether a battle is live (done by every constructor).
    static void InstallLiveBattleProbe();
    ~CombatInstance() override;
    CombatInstance(const CombatInstance&) = delete;
    CombatInstance& operator=(const CombatInstance&) = delete;

    // --- per frame ---------------------------------------------------------------------
    void Update(float deltaTime);   // one frame of the battle
    // Steps the battle until an outcome (or maxFrames); returns the final phase. An unwatched
    // battle steps from one wake-up to the next (see StepToNextWakeUp); while nothing hears it,
    // its frames' steps run in one call (BattleShell::RunQuietly), the same steps with the same timers.
    CombatPhase RunToOutcome(float stepSeconds = 0.1f, int maxFrames = 1000000);
    int framesStepped() const { return m_framesStepped; }  // frames so far: Update calls and RunToOutcome's steps
    // The step of the next frame: stepSeconds when watched, else far enough to reach the next
    // pending timer.
    float StepToNextWakeUp(float stepSeconds) const {
        if (IsWatched()) return stepSeconds;
        // Nobody plays animations, so the only waits are the phase timer (a card landing, a
        // death) and the action timer, and a frame in which neither runs out changes nothing
        // else. A step past both makes every frame one step of the phase machine: the same
        // steps in the same order as with fixed frames, without the idle frames between them.
        return stepSeconds + std::max({0.0f, mPhaseTimer, mSecondsUntilAction});
    }
    static bool IsOutcome(CombatPhase phase) {
        return phase == CombatPhase::HomeTeamWon || phase == CombatPhase::AwayTeamWon || phase == CombatPhase::GameTied ||
               phase == CombatPhase::NoContest;
    }

    // --- controller --------------------------------------------------------------------
    CombatPhase phase() const override { return m_phase; }
    void setPhase(CombatPhase value);
    Hexling::Core::MultiLock& cleanupLock() override { return *m_cleanupLock; }
    void setCleanupLock(std::shared_ptr<Hexling::Core::MultiLock> lock) { m_cleanupLock = std::move(lock); }
    bool isAutoCompleting() const override { return isBattleSkipped; }
    bool PlayCardToField(PlayerTeam team, const CombatCardPtr& card, const WorldPosition& worldPos) override;
    void SkipTurn() override;
    void ForfeitMatch(PlayerTeam team) override;
    std::vector<CombatEventPtr> GetCombatEventsForPhase(CombatPhase phase) override;

    // --- sides and state ---------------------------------------------------------------
    PlayerTeam turn() const { return m_turn; }
    void setTurn(PlayerTeam value);
    // The sides. A battle the battle core dealt builds them at the first read (see BuildSides).
    PlayerInstance* homeTeam() const { EnsureSides(); return m_homeTeam.get(); }
    PlayerInstance* awayTeam() const { EnsureSides(); return m_awayTeam.get(); }
    bool sidesBuilt() const { return !m_sidesDeferred; }
    // A side's AI (none: the side plays by hand) and paragon, without building the side.
    void SetAI(PlayerTeam team, std::shared_ptr<CombatAI> ai);
    ParagonInstance* paragon(PlayerTeam team) const {
        return (team == PlayerTeam::AwayTeam ? m_combatInfo.opponentParagonInstance : m_combatInfo.playerParagonInstance).get();
    }
    PlayerInstance* currentTurnPlayer() const;
    PlayerInstance* GetCurrentPlayerInstance() const;
    PlayerInstance* GetOpposingPlayerInstance() const;
    CombatInfo combatInfo() const { return m_combatInfo; }
    void setCombatInfo(const CombatInfo& info) { m_combatInfo = info; }
    int round() const { return m_round; }
    SubState subState() const;  // on the core, where its shell's runner stands
    bool runsOnCore() const { return m_shell != nullptr; }  // played by the battle core (from the first frame)
    BattleShell* coreShell() const { return m_shell ? m_shell.get() : m_deal.get(); }  // its shell (its deal's before the first frame)
    int timesNothingChanged() const { return m_timesNothingChanged; }
    Hexling::Core::Math::IRandomizer& randomizer() const { return *m_randomizer; }
    int RandomRange(int min, int max) const;  // uniform in [min, max), min when max <= min


    // --- observers ---------------------------------------------------------------------
    void RegisterCombatObserver(ICombatObserver* observer);
    void RemoveCombatObserver(ICombatObserver* observer);
    void RemoveAllObservers();   // for a skipped battle
    const std::vector<ICombatObserver*>& combatObservers() const { return m_combatObservers; }
    // Whether an observer is attached. Only then do events carry the animation names and
    // timing texts the presentation plays them by; nothing else reads them.
    bool IsWatched() const { return !m_combatObservers.empty(); }
    // The text when watched, else empty (no copy).
    std::string PresentationText(const std::string& text) const { return IsWatched() ? text : std::string(); }

    void Dispose();

    // --- the timing of an event's action by its animations (used by the battle core's shell) ---
    float StaggerAnimations(ActionInfo* actionInfo, CombatAnimation& animation, float& secondsUntilAction,
                            int& currSequenceIndex, float& startTime, float& entireSequenceDuration,
                            std::string_view debugStr);
    static float CalcSecondsUntilAction(const std::vector<CombatAnimationPtr>& animationsDuringExecution,
                                        const ActionInfo& actionInfo, int currentlyActiveSequence);
    std::uint64_t eventsRun() const { return m_eventsRun; }    // events taken from the phase streams so far
    std::uint64_t attacksRun() const { return m_attacksRun; }  // of them, attack events

    // --- drawing and the running phase (CombatInstanceOperations.cpp) -----------------------
    void CurrentPlayerDrawCard();    // the side to move draws a card (its observers told); nothing from an empty pile
    void OpposingPlayerDrawCard();   // the same for the other side
    void CheckForPoisonBurn();       // "burnSkillLoop" while a card of either field burns, else "stopBurnSkillLoop"
    void UpdateCombat(float deltaTime);  // one frame of the event runner in BeforeCombat or Combat
    // The lane's events: the attacking card's own skill events of the phase, then its attacks
    // (on the opposing card while both live, else on the opposing paragon); lazily.
    Generator<CombatEventPtr> PerformFieldCardEvents(CombatCardPtr currentPlayerCard, CombatCardPtr opposingPlayerCard,
                                                     int indexOnField);
    // The same events with their animation lists emptied as they come (a skipped battle's).
    static Generator<CombatEventPtr> RemoveAnimationsFromCombatEvents(Generator<CombatEventPtr> combatEvents);

    // --- the modifier group: status effects and buffs as targeted modifiers ------------------
    // The strength of the kind on the one target (modifiers of that kind on the target or on none).
    double GetModifier(std::string_view modifierType, const Hexling::Core::HashedString& guid) const;
    void AddModifierToGroup(const Pemble::Core::VuTargetedModifier& targetModifier);      // a copy joins its kind's table
    void RemoveModifierFromGroup(const Pemble::Core::VuTargetedModifier& targetModifer);  // every modifier with its GUID goes
    void RemoveModifiersFromGroup(std::vector<Pemble::Core::VuTargetedModifier>& targetModifer);  // each one's GUID; the list emptied

    // --- casting (CombatInstanceOperations.cpp) ----------------------------------------------
    // A card's cast of one skill from its slot: its events, each performed before the next is
    // asked for (nothing from a silenced or frozen card, or for no skill); lazily.
    Generator<CombatEventPtr> CardSkillCast(CardSkill skill, CombatCardInstance& casterCard, int skillIndex);
    Generator<CombatEventPtr> CardSkillCast(CardSkill skill, ParagonInstance& casterParagon, int skillIndex);  // at most one event
    // The instance initialised for the caster, its targets taken by kind, and its skill event;
    // none when no target remains.
    CombatEventPtr CreateSkillInstance(const SkillInstancePtr& skillInstance, CombatCardInstance& cardInstance, const CardSkill& skill,
                                       int skillIndex, const Hexling::Core::HashedString& kind);
    CombatEventPtr CreateSkillInstance(const SkillInstancePtr& skillInstance, ParagonInstance& paragonInstance, const CardSkill& skill,
                                       int skillIndex, const Hexling::Core::HashedString& kind);
    // A skill event for the given targets: its action the perform step, its validation the retarget step.
    CombatEventPtr CreateSkillEvent(const CardSkill& skill, int skillIndex, const SkillInstancePtr& skillInstance,
                                    const Hexling::Core::HashedString& kind, const Hexling::Core::HashedString& caster,
                                    const std::vector<Hexling::Core::HashedString>& targets);
    // The perform step: on each target still on a field, the instance's modifier (but for the
    // shield family) and its effect; the skill's sound once per target.
    void PerformSkillAction(CombatEvent& combatEvent, const SkillInstancePtr& skillInstance, const Hexling::Core::HashedString& kind);
    // The random picks of a cast: a card of the opposing field, or of the side to move's field.
    struct OpponentPick {
        bool requiresBuff = false;
        bool canTargetFrozen = false;
        int summoningSickness = 0;
        int attackRequired = 0;
        CardTeam team = CardTeam::None;
        bool requireCastableSkills = false;
        bool isParagonSkill = false;                          // stealthed cards too
        const std::vector<CombatCardPtr>* unuseableCards = nullptr;  // passed by
    };
    CombatCardPtr RandomOpponentCard(const OpponentPick& pick);
    struct PlayerPick {
        std::vector<Skills> skillsOnMeCannotStack{};           // no effect of these on the card
        std::vector<Skills> unstackablePassiveSkills{};        // none of these in its slots
        bool requireDamaged = false;
        bool requireDebuff = false;
        int summoningSickness = 0;
        CardTeam team = CardTeam::None;
        std::optional<Hexling::Core::HashedString> selfGUID{};  // never this card
    };
    CombatCardPtr RandomPlayerCard(const PlayerPick& pick);
    // The targeting queries of the fields.
    std::vector<Hexling::Core::HashedString> ListOfStealthedCards(const std::vector<CombatCardPtr>& fieldCard) const;
    bool isCurrentPlayerFieldTargettable(CardTeam team, int summoningSickness, bool isFrozen) const;
    bool opposingCardsHasBuffs() const;
    bool opposingCardsHasHealth() const;
    bool isOpposingPlayerFieldSummoningSicknessTargettable(int summoningSickness) const;
    bool isOpposingPlayerFieldFrozenTargettable(bool isFrozen) const;

    // --- lookups ---------------------------------------------------------------------------
    CombatCardPtr FindTargetWithGuid(const Hexling::Core::HashedString& cardGuid) const;
    CombatCardInstance* FindCardWithGuid(const Hexling::Core::HashedString& cardGuid) const;  // the same card, not held
    bool isTargetAlive(const Hexling::Core::HashedString& target) const;
    void ForceCardToTopDeck(const Hexling::Core::EventParamsInfo& epi);

    // --- fields ------------------------------------------------------------------------
    int directCard = 0;              // lane of the field card whose events are running
    bool isBattleSkipped = false;    // set by the battle scene when the player skips
    bool doCoolDowns = false;
    float debugBeforeAnimsStarted = 0.0f;

private:
    friend class CombatInstanceTestAccess;
    friend class BattleShell;  // steps the battle on the core and mirrors its state here

    // The sides' deck shuffles, drawn while the battle is built: dealt by the battle core for a
    // battle it may play (its sides built only when read), else the sides built at once.
    void DealSides();
    void EnsureSides() const {
        if (m_sidesDeferred) const_cast<CombatInstance*>(this)->BuildSides();
    }
    void BuildSides();  // the sides' paragons, battle cards and shuffles (in the core's order once dealt)
    CombatAI* AIOf(PlayerTeam team) const;  // the side's AI, or the one set for it before it was built
    void RefreshPlayers();
    // An unheld lock for the next cleanup (asked at every hand-over). Unwatched, a lock nobody
    // else holds and with no keys in it is as good as a new one (a watching presentation may
    // still keep a reference to the last one, so it gets a new one).
    void FreshCleanupLock() {
        if (!IsWatched() && m_cleanupLock && m_cleanupLock.use_count() == 1 && !m_cleanupLock->IsLocked()) return;
        NewCleanupLock();
    }
    void NewCleanupLock();
    void RaiseStat(std::initializer_list<std::string_view> name, double amount) const;  // the parts of the stat's name
    void PlaySound(const std::string& cue) const;
    PlayerTeam m_turn = PlayerTeam::HomeTeam;
    CombatPhase m_phase = CombatPhase::Setup;
    std::vector<ICombatObserver*> m_combatObservers;
    bool m_hasObserverList = true;
    PlayerInstance* currentPlayer = nullptr;
    PlayerInstance* opposingPlayer = nullptr;
    int m_round = 0;
    float mSecondsUntilAction = -1.0f;
    float mSecondsSoFar = 0.0f;
    float mPhaseTimer = 0.0f;
    CombatInfo m_combatInfo;
    PooledUnique<PlayerInstance> m_homeTeam;
    PooledUnique<PlayerInstance> m_awayTeam;
    std::shared_ptr<Hexling::Core::MultiLock> m_cleanupLock;
    int lastAmountOfOpponentCards = 0;
    int lastAmountOfCurrentPlayerCards = 0;
    int lastHomeParagonHealth = -1;
    int lastAwayParagonHealth = -1;
    int m_timesNothingChanged = 0;
    std::shared_ptr<Hexling::Core::Math::IRandomizer> m_randomizer;
    bool m_disposed = false;
    std::uint64_t m_eventsRun = 0;
    std::uint64_t m_attacksRun = 0;
    int m_framesStepped = 0;
    // Tuning values read once per battle (the tuning table does not change during one).
    int m_startingHandSize = 0;  // the tuning's, read as the battle is built (the first frame's deal sound)
    float m_deathDuration = 0;
    WorldPosition m_homeHandPosition{};
    WorldPosition m_awayHandPosition{};
    // The core's shell once the battle runs on it.
    PooledUnique<BattleShell> m_shell;
    // A battle the core may play: the core's shell holding its deal until the first frame, the
    // sides' AIs set before they are built.
    PooledUnique<BattleShell> m_deal;
    bool m_sidesDeferred = false;
    std::array<std::shared_ptr<CombatAI>, 2> m_sideAI{};
    std::uint32_t m_aiChanges = 0;  // SetAI calls so far: a quiet run keeps its answers about the sides' AIs until it moves
    std::vector<std::string> m_topDeckRequests;  // made before the core took the battle over
    // The group's modifiers the core does not count (kinds no rule knows, targets not of the
    // battle's cards, strengths that are not flat).
    Pemble::Core::VuModifierGroup m_otherModifiers;
};

}  // namespace Zeph
