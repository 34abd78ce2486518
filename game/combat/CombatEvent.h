#pragma once

// Combat events: one step of a battle phase, the action it performs and the animations the
// presentation attaches to it.
//
// The battle core's shell makes an event of each core event a watched battle shows and runs
// them one at a time: it shows it to the observers (who may append animations or wrap its
// action), validates it, starts the animations in sequence order and runs the action at the
// moment a named animation reaches a named animation event.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cards/CombatAnimInfo.h"
#include "cards/SkillData.h"
#include "combat/battlecore/BattleKinds.h"
#include "combat/state/BattlePool.h"
#include "core/base/HashedString.h"

namespace Zeph {

class CombatEvent;
class CombatCardInstance;
class CombatInstance;
struct TeamSkillAnimationData;

class ActionInfo;
using ActionInfoPtr = std::shared_ptr<ActionInfo>;
using CombatEventPtr = std::shared_ptr<CombatEvent>;
// The ids an event acts on; the storage comes from the battle's recycled blocks.
using TargetList = PooledVector<Hexling::Core::HashedString>;

// The effect of an event and its timing. `actionFunc` may return a follow-up action that the
// runner performs later on the same event.
class ActionInfo {
public:
    using ActionFunc = std::function<ActionInfoPtr()>;
    using ValidateFunc = std::function<void(CombatEvent&)>;

    ActionInfo() = default;
    ActionInfo(std::string actionAnim, std::string actionEvent, bool reaction, ActionFunc action,
               ValidateFunc validate, std::string_view debugName)
        : actionFunc(std::move(action)),
          actionAnim(std::move(actionAnim)),
          actionEvent(std::move(actionEvent)),
          reaction(reaction),
          validate(std::move(validate)),
          debugName(debugName) {}

    ActionFunc actionFunc;    // performs the effect; may return a follow-up
    std::string actionAnim;   // animation whose timing the effect waits for; empty: no wait
    std::string actionEvent;  // animation event name, seconds as text, or empty (the start)
    bool reaction = false;    // timing of the hit card's reaction inside an attack animation
    ValidateFunc validate;    // last-moment check before the animations start
    std::string_view debugName;  // diagnostics label (a literal)

    // What an attack's follow-up (counter-attack, leech) works on, kept on the action so that
    // its function holds no more than the action itself (no heap block for the function).
    CombatInstance* battle = nullptr;
    CombatCardInstance* actor = nullptr;    // the card the follow-up changes
    CombatCardInstance* subject = nullptr;  // the other card of the fight
    CardSkill skill;                        // the skill it comes from
    double amount = 0;                      // its strength
    ActionInfoPtr next;                     // the follow-up after this one, returned once this one has run

    std::string callStack() const { return "(RECORD_STACK not defined)"; }
};

// An animation the presentation plays during an event. Animations of one sequence index play
// together; a higher index starts when the longest animation of the previous one ends.
class CombatAnimation {
public:
    virtual ~CombatAnimation() = default;
    virtual bool hasStarted() const = 0;                           // has begun playing
    virtual bool hasFinished() const = 0;                          // is over
    virtual void Start(float startDelay) = 0;                      // start after startDelay seconds
    virtual float AnimDuration() const = 0;                        // total seconds
    virtual std::string AnimDurationExplanation() const = 0;       // diagnostics
    virtual std::string DebugString() const = 0;                   // diagnostics
    virtual int AnimSequenceIndex() const = 0;                     // sequence it belongs to
    virtual std::string AnimName() const = 0;                      // matched against actionAnim
    virtual float GetEventTime(const std::string& eventName) const = 0;  // seconds to the event
};
using CombatAnimationPtr = std::shared_ptr<CombatAnimation>;

// How two animation names are compared when timing an action.
enum class AnimMatchPolicy : int { Exact = 0, IgnoreMeThem = 1 };

// Name match used for action timing: with IgnoreMeThem a "THEM_" name is read as "ME_" when
// the other name begins "ME_"; then plain equality. Unknown policies log and give false.
bool AnimMatch(const std::string& anim1, const std::string& anim2, AnimMatchPolicy policy);

// The presentation's card-attack animation: the runner times reaction actions by it.
class ICardAttackAnimation {
public:
    virtual ~ICardAttackAnimation() = default;
    // Reaction animations of the reacting cards that match the name.
    virtual int CountReactions(const std::string& animName, AnimMatchPolicy policy) const = 0;
    // Seconds from the attack's start to the first matching reaction's event; 0 when none.
    virtual float CalcReactionTiming(const std::string& animName, const std::string& eventName,
                                     AnimMatchPolicy policy) const = 0;
};

// A pause of fixed length, counted from the moment it is started (the delay is not used).
class NullAnimation final : public CombatAnimation {
public:
    NullAnimation(float duration, int sequenceIndex);

    bool hasStarted() const override { return mStartTime >= 0.0f; }
    bool hasFinished() const override;
    void Start(float startDelay) override;
    float AnimDuration() const override { return mDuration; }
    std::string AnimDurationExplanation() const override;
    std::string DebugString() const override;
    int AnimSequenceIndex() const override { return mAnimSequenceIndex; }
    std::string AnimName() const override { return {}; }
    float GetEventTime(const std::string&) const override { return 0.0f; }

private:
    float mDuration;
    float mStartTime = -1.0f;
    int mAnimSequenceIndex;
};

// One step of a battle phase.
class CombatEvent {
public:
    using Kind = BattleCore::EventKind;  // the battle core's event kinds
    using Context = std::variant<std::monostate, Skills, std::shared_ptr<TeamSkillAnimationData>>;

    ActionInfoPtr actionInfo;                                  // none: only plays animations
    Kind kind = Kind::None;
    Context context;                                           // Skill: skill id; TeamSkill: popup data
    std::optional<int> context2;                               // Skill: the skill slot index
    Hexling::Core::HashedString caster;                        // id of the acting card or paragon
    TargetList targets;                                        // ids acted on
    std::vector<CombatAnimationPtr> animationsDuringExecution; // attached by observers

    // What the battle's events name besides their ids.
    CombatCardInstance* attacker = nullptr;                    // Attack: the attacking card
    CombatCardInstance* defender = nullptr;                    // Attack: the card it was aimed at; none: the paragon
    int lane = -1;                                             // Attack: the attacker's lane
    int amount = 0;                                            // self buff: the attack it adds
    CardTeam skillTeam = CardTeam::None;                       // Skill: the team a re-chosen target must have
};

const char* ToString(CombatEvent::Kind kind);

// Where a health change comes from.
enum class DamageSource : int { invalid = 0, card = 1, skill = 2 };

// One change of a battle card's health (`CombatCardInstance::ApplyDamage`): the damage asked
// for (negative heals), its type, and what caused it. A skill's change counts towards the
// skill statistics; a card's hit and a system change do not.
struct DamageEvent {
    int desiredDamage = 0;
    DamageType damageType = DamageType::None;
    DamageSource damageSource = DamageSource::invalid;
    Skills skillSource = Skills::none;

    static DamageEvent FromCard(int desiredDamage);                           // a card's hit: Physical
    static DamageEvent FromSkill(int desiredDamage, const SkillData& skillData);  // the skill's damage type
    // A change not caused by a card or a skill (a reset, a developer aid); type None when absent.
    static DamageEvent FromSystemEvent(int desiredDamage, std::optional<DamageType> damageType = std::nullopt);
};

// One attack-and-reaction pair predicted for an attack (the presentation turns them into
// animations).
struct CombatReactionPair {
    CombatReactionPair() = default;
    CombatReactionPair(CombatAnimID attacker, CombatAnimID target, bool instigatedByTarget)
        : attacker(attacker), target(target), instigatedByTarget(instigatedByTarget) {}
    CombatAnimID attacker = CombatAnimID::None;
    CombatAnimID target = CombatAnimID::None;
    bool instigatedByTarget = false;
    bool operator==(const CombatReactionPair&) const = default;
};

}  // namespace Zeph
