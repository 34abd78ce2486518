// The event runner: one event at a time, in step with its animations; the lane events of
// the Combat phase; stripping animations for a skipped battle.

#include <cstdlib>

#include "combat/CombatClock.h"
#include "combat/CombatInstance.h"
#include "combat/CombatServices.h"
#include "combat/state/BattlePool.h"
#include "core/base/VuLogger.h"

namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;

namespace {

// The seconds an action waits after its animation's start: 0 for an empty event name, the
// number when the name reads as one, else the animation's own event time.
float EventOffset(const std::string& actionEvent, const CombatAnimation& animation) {
    if (actionEvent.empty()) return 0.0f;
    char* end = nullptr;
    const float value = std::strtof(actionEvent.c_str(), &end);
    // The number counts only when it uses up the whole name: "0.4" gives 0.4, while "0.4s" stops
    // at the s and is looked up as an event of the animation instead.
    if (end && end != actionEvent.c_str() && *end == '\0') return value;
    return animation.GetEventTime(actionEvent);
}

}  // namespace

// Returns false once the stream has run out or has thrown. True does not promise an event: a
// stream may yield null, and UpdateCombat then runs an empty step with a zero timer. An exception
// is logged and drops the rest of the stream, so the phase ends as if its events were done.
bool CombatInstance::AdvanceStream() {
    try {
        if (currentPhaseCombatEvents.MoveNext()) {
            m_currentEvent = std::move(currentPhaseCombatEvents.Current());
            if (m_currentEvent) {
                ++m_eventsRun;
                if (m_currentEvent->kind == CombatEvent::Kind::Attack) ++m_attacksRun;
            }
            return true;
        }
    } catch (const std::exception& e) {
        VuLogger::LogErrorFormat("Combat", "An error occured when setting up the {0} phase.\nSee console for details.",
                                 CombatServices::PhaseName(m_phase));
        VuLogger::LogException(e);
        currentPhaseCombatEvents.Reset();
    }
    return false;
}

// The steps are separate ifs and not a switch, so one call can take an event through several
// states. An event without animations gets a timer of 0 and, with a positive deltaTime, goes from
// the stream to its action in a single call; the next call turns NextEvent into Invalid, and the
// one after that fetches the next event. BeforeCombat and Combat both run through here, with
// m_phase deciding only where step 1 goes.
void CombatInstance::UpdateCombat(float deltaTime) {
    // 1. Phase end.
    if (mSubState == SubState::Combat_GoToNextPhaseAfterAnims && mSecondsUntilAction < 0) {
        // Reset before setPhase, because entering AfterCombat does not touch mSubState and
        // UpdateAfterCombat begins its damage over time from Invalid. Another leftover state would
        // land in its error case.
        mSubState = SubState::Invalid;
        if (m_phase == CombatPhase::Combat)
            setPhase(CombatPhase::AfterCombat);
        else if (m_phase == CombatPhase::BeforeCombat)
            setPhase(CombatPhase::Combat);
        return;
    }
    // 2. Next event.
    if (mSubState == SubState::Invalid) {
        if (AdvanceStream()) {
            mSubState = SubState::Combat_ProcessCombatEventAndGenerateReactions;
        } else {
            m_currentEvent.reset();
            // The state stays set until the next call, which is what lets UpdateBeforeCombat see
            // that the stream is exhausted and make its tie checks before the phase changes.
            mSubState = SubState::Combat_GoToNextPhaseAfterAnims;
        }
    }
    CombatEvent* event = m_currentEvent.get();

    bool animsRunning = false;
    // 4. Observers attach animations.
    if (mSubState == SubState::Combat_ProcessCombatEventAndGenerateReactions) {
        if (event) {
            // Walked over a copy, since an observer may register or remove observers while it is
            // being told.
            const auto observers = m_combatObservers;
            for (ICombatObserver* observer : observers) observer->OnCombatEvent(*event, *this);
        }
        mSubState = SubState::Combat_ValidateAndTriggerAnims;
    }
    // 5. Validate and start the animations.
    if (mSubState == SubState::Combat_ValidateAndTriggerAnims) {
        if (event && event->actionInfo && event->actionInfo->validate) {
            // Called through a copy: the validator made in MakeAttackEvent resets e.actionInfo
            // when the attacker is dead, and the function stored there must not go away while it
            // runs.
            auto validate = event->actionInfo->validate;  // validation may replace the action
            validate(*event);
        } else if (event && event->perform != CombatEvent::Perform::ByAction) {
            ValidateRecord(*event);
        }
        // Negative means that no animation has fixed the time yet. StaggerAnimations sets it only
        // while it is negative, so the first matching animation decides.
        mSecondsUntilAction = -1.0f;
        // Zero of the event's own clock. Update adds to it each frame, and RunAction subtracts it
        // when it times a follow-up against the same animations.
        mSecondsSoFar = 0.0f;
        int currentSequence = -1;
        float sequenceStart = 0.0f;
        float sequenceDuration = 0.0f;
        if (event) {
            for (const auto& animation : event->animationsDuringExecution) {
                if (!animation) continue;
                debugBeforeAnimsStarted = StaggerAnimations(event->actionInfo.get(), *animation, mSecondsUntilAction,
                                                            currentSequence, sequenceStart, sequenceDuration,
                                                            event->actionInfo ? event->actionInfo->debugName : std::string_view());
            }
            // No animation matched the action, so it waits for the end of the last sequence. With
            // no animations this is 0 + 0, and the action runs in step 8 of this same call.
            if (mSecondsUntilAction < 0) mSecondsUntilAction = sequenceStart + sequenceDuration;
        } else {
            mSecondsUntilAction = 0.0f;
        }
        mSubState = SubState::Combat_WaitForAnimsToFinish;
    }
    // 6. Wait for the animations.
    if (mSubState == SubState::Combat_WaitForAnimsToFinish) {
        if (event)
            for (const auto& animation : event->animationsDuringExecution)
                if (animation && !animation->hasFinished()) animsRunning = true;
        if (!animsRunning) {
            // A negative timer here means the action already ran while the animations were still
            // playing, so the event is over. Otherwise the animations ended first and the action
            // is still due.
            if (mSecondsUntilAction < 0) {
                // Set before the phase may change: step 7 below turns NextEvent into Invalid, the
                // state AfterCombat has to start from.
                mSubState = SubState::Combat_NextEvent;
                ParagonInstance* own = currentPlayer ? currentPlayer->paragon() : nullptr;
                ParagonInstance* other = opposingPlayer ? opposingPlayer->paragon() : nullptr;
                if ((own && own->health() < 1) || (other && other->health() <= 0)) setPhase(CombatPhase::AfterCombat);
            } else {
                mSubState = SubState::Combat_WaitForActionToRun;
            }
        }
    }
    // 7.
    if (!animsRunning && mSubState == SubState::Combat_NextEvent) {
        mSubState = SubState::Invalid;
        return;
    }
    // 8. Action timer.
    if (mSecondsUntilAction >= 0) {
        // The timer also runs while animations play, so a hit can land in the middle of its attack
        // animation.
        mSecondsUntilAction -= deltaTime;
        if (mSecondsUntilAction < 0) RunAction();
    }
}

// Performs the current event, either from its plain record or through its action function. If that
// hands back a follow-up, the follow-up becomes the event's action and gets a new timer against
// the animations already playing; otherwise the event is finished. A throwing action is logged and
// counts as finished, so it cannot stall the phase.
void CombatInstance::RunAction() {
    const CombatEventPtr running = m_currentEvent;  // the event outlives its own action
    CombatEvent* event = running.get();
    const bool record = event && event->perform != CombatEvent::Perform::ByAction;
    if (event && (record || (event->actionInfo && event->actionInfo->actionFunc))) {
        ActionInfoPtr followUp;
        bool failed = false;
        try {
            if (record) {
                followUp = PerformRecord(*event);
            } else {
                // Holding the action (not a copy of its function) keeps it alive while it runs:
                // only validation and the rebuilding of fresh follow-ups reassign action functions.
                const ActionInfoPtr action = event->actionInfo;
                followUp = action->actionFunc();
            }
        } catch (const std::exception& e) {
            failed = true;
            VuLogger::LogErrorFormat("Combat",
                                     "An error occured when running a combat event of type {1} in the {0} phase.\nSee console for details.",
                                     CombatServices::PhaseName(m_phase), ToString(event->kind));
            VuLogger::LogException(e);
        }
        // Read again, because a phase setup or a disposal reached from the action clears
        // m_currentEvent, and a follow-up would then have no event to belong to.
        event = m_currentEvent.get();
        if (!failed && followUp && event) {
            // The follow-up is matched from the sequence of the first animation that has not
            // started, or from the last animation's sequence when all have started. Earlier
            // sequences are past and must not give it a time.
            int activeSequence = 0;
            const auto& animations = event->animationsDuringExecution;
            if (!animations.empty()) {
                activeSequence = animations.back()->AnimSequenceIndex();
                for (const auto& animation : animations) {
                    if (!animation->hasStarted()) {
                        activeSequence = animation->AnimSequenceIndex();
                        break;
                    }
                }
            }
            event->actionInfo = followUp;
            event->perform = CombatEvent::Perform::ByAction;  // the follow-ups run as actions
            // The calculated time counts from the start of the event's animations, so the time
            // already spent is taken off: a reaction due at 1.2 with 0.9 seconds gone waits
            // another 0.3.
            mSecondsUntilAction = CalcSecondsUntilAction(animations, *followUp, activeSequence) - mSecondsSoFar;
            if (mSecondsUntilAction < 0) {
                VuLogger::LogFormat("Combat",
                                    "<b>Negative time!</b> mSecondsUntilAction={0}, time for combat event has already past, likely "
                                    "combat events are in a different order to the reactions, setting to 0.01f on frame {1}",
                                    mSecondsUntilAction, CombatClock::FrameCount());
                // A negative timer would read as an action that has already run and the follow-up
                // would be lost. A small positive value makes it run on a coming frame.
                mSecondsUntilAction = 0.01f;
            }
            return;
        }
    }
    // When animations are still playing the state is left alone, and step 6 of UpdateCombat moves
    // on once they finish.
    if (mSubState == SubState::Combat_WaitForActionToRun) mSubState = SubState::Combat_NextEvent;
}

// Starts one animation and updates the running layout that the caller passes through the whole
// list. Animations of one sequence start together, and a higher index starts after the longest of
// the sequence before it. Lengths 1.0 and 1.5 in sequence 0 followed by 0.5 in sequence 1 start at
// 0, 0 and 1.5, and the whole ends at 2.0. The list must be in rising sequence order for this to
// hold.
float CombatInstance::StaggerAnimations(ActionInfo* actionInfo, CombatAnimation& animation, float& secondsUntilAction,
                                        int& currSequenceIndex, float& startTime, float& entireSequenceDuration,
                                        std::string_view) {
    const int s = animation.AnimSequenceIndex();
    float delay = startTime;
    if (s > currSequenceIndex) {
        delay += entireSequenceDuration;
        startTime = delay;
    }
    animation.Start(delay);
    if (s > currSequenceIndex) {
        currSequenceIndex = s;
        entireSequenceDuration = animation.AnimDuration();
    } else {
        entireSequenceDuration = std::max(entireSequenceDuration, animation.AnimDuration());
    }
    // Tested after startTime has moved to this animation's sequence. A match in a sequence
    // starting at 1.5 with its event at 0.4 sets the action to 1.5 + 0.4 + 0.1 = 2.0.
    if (secondsUntilAction < 0 && actionInfo && !actionInfo->actionAnim.empty() &&
        AnimMatch(actionInfo->actionAnim, animation.AnimName(), AnimMatchPolicy::IgnoreMeThem)) {
        secondsUntilAction = startTime + EventOffset(actionInfo->actionEvent, animation) + 0.1f;
    }
    return CombatClock::SceneTime();
}

// Rebuilds the layout of StaggerAnimations without starting anything, and finds the follow-up's
// time within it, counted from the event's first animation. The two must lay out sequences alike,
// or follow-ups drift away from what is on screen.
float CombatInstance::CalcSecondsUntilAction(const std::vector<CombatAnimationPtr>& animations, const ActionInfo& action,
                                             int activeSequence) {
    float sequenceStart = 0.0f;
    float sequenceDuration = 0.0f;
    int lastIndex = -1;
    float timing = -1.0f;
    for (const auto& a : animations) {
        if (!a) continue;
        const int s = a->AnimSequenceIndex();
        if (s > lastIndex) {
            sequenceStart += sequenceDuration;
            sequenceDuration = a->AnimDuration();
            lastIndex = s;
        } else {
            sequenceDuration = std::max(sequenceDuration, a->AnimDuration());
        }
        // Skipped only after the layout has been updated, because the fallback at the end needs
        // the length of all the sequences even once a time is found.
        if (timing >= 0 || s < activeSequence || action.actionAnim.empty()) continue;
        if (auto* attack = dynamic_cast<const ICardAttackAnimation*>(a.get())) {
            // A reaction is looked up inside the attack animation and not by the animation's own
            // name. Its timing is used as returned, without adding sequenceStart or 0.1; a
            // negative one leaves the search open for later animations.
            if (action.reaction) {
                if (attack->CountReactions(action.actionAnim, AnimMatchPolicy::IgnoreMeThem) >= 1)
                    timing = attack->CalcReactionTiming(action.actionAnim, action.actionEvent, AnimMatchPolicy::IgnoreMeThem);
            } else if (AnimMatch(action.actionAnim, a->AnimName(), AnimMatchPolicy::IgnoreMeThem)) {
                timing = sequenceStart + EventOffset(action.actionEvent, *a) + 0.1f;
            }
        } else if (AnimMatch(action.actionAnim, a->AnimName(), AnimMatchPolicy::IgnoreMeThem)) {
            timing = sequenceStart + EventOffset(action.actionEvent, *a) + 0.1f;
        }
    }
    return timing >= 0 ? timing : sequenceStart + sequenceDuration;
}

// --- lane events ---------------------------------------------------------------------------------

std::string CombatInstance::RandomAttackAnimName(bool paragon) {
    // Drawn through the battle's randomizer so a battle replays from its seed.
    const CombatAnimInfo* info = paragon ? mMeAttackParagonAnimInfo : mMeAttackAnimInfo;
    if (!info) return {};
    if (info->randomVariantCount >= 1) {
        // With a single variant RandomRange returns 1 without drawing, so such a card uses up no
        // random number. Changing a variant count can therefore shift the draws that come after
        // it.
        const int variant = RandomRange(1, info->randomVariantCount);  // drawn watched or not
        return IsWatched() ? info->randomAnimPrefix + std::to_string(variant) : std::string();
    }
    return PresentationText(info->animName);
}

// The function captures the event as a plain pointer: the event owns the action that owns this
// function, so an owning capture would keep the event alive for good. RunAction holds the event
// while the function runs.
ActionInfo::ActionFunc CombatInstance::ParagonAttackFunc(CombatEvent* event) {
    return [this, event]() -> ActionInfoPtr {
        directCard = event->lane;
        PlayerInstance* other = opposingPlayer;
        if (!other || !other->paragon()) return nullptr;
        event->targets.clear();
        event->targets.push_back(other->paragon()->guid);
        event->attacker->AttackParagon(*other->paragon(), *this);
        return nullptr;
    };
}

void CombatInstance::HitParagon(CombatEvent& event) {
    directCard = event.lane;
    PlayerInstance* other = opposingPlayer;
    if (!other || !other->paragon()) return;
    // The paragon takes the place of the card the attack aimed at (a paragon attack has none yet).
    if (event.targets.empty())
        event.targets.push_back(other->paragon()->guid);
    else
        event.targets.front() = other->paragon()->guid;
    event.attacker->AttackParagon(*other->paragon(), *this);
}

// Does for a plain record what an action's validator does for a watched event. Both must reach the
// same decisions and make the same random draws, or a battle would go differently depending on
// whether it is watched.
void CombatInstance::ValidateRecord(CombatEvent& event) {
    using Perform = CombatEvent::Perform;
    if (event.perform == Perform::Nothing) return;
    if (event.perform == Perform::SelfBuff) return;  // nothing to check: its one target is its caster
    if (event.perform == Perform::SkillAction) {
        if (const Skills* skill = std::get_if<Skills>(&event.context)) RetargetSkillEvent(event, *skill, event.skillTeam);
        return;
    }
    // A dead attacker does not strike. The event stays in the stream as Nothing, which
    // PerformRecord passes over without a follow-up.
    if (event.attacker->health() < 1) {
        event.perform = Perform::Nothing;
        return;
    }
    if (event.perform != Perform::CardAttack) return;
    // The defender died since the event was made: the attack goes to the paragon, with the
    // same draw of its animation variant as a watched battle's.
    CombatCardInstance* target = event.targets.empty() ? nullptr : FindCardWithGuid(event.targets.front());
    if (!target || target->health() < 1) {
        RandomAttackAnimName(true);
        event.perform = Perform::ParagonAttack;
    }
}

// Only an attack on a card can return a follow-up; RunAction then switches the event to ByAction,
// so the rest of it no longer comes through here.
ActionInfoPtr CombatInstance::PerformRecord(CombatEvent& event) {
    switch (event.perform) {
        case CombatEvent::Perform::CardAttack:
            directCard = event.lane;
            return event.attacker->AttackCard(*event.defender, *this);
        case CombatEvent::Perform::ParagonAttack: HitParagon(event); return nullptr;
        case CombatEvent::Perform::SelfBuff: PerformSelfBuff(event); return nullptr;
        case CombatEvent::Perform::SkillAction: {
            const SkillInstancePtr cast = event.skillInstance;  // held while it takes effect
            PerformSkillAction(event, cast, event.modifierKind);
            return nullptr;
        }
        default: return nullptr;
    }
}

// Makes one of two forms of the same attack. Unwatched, it is a plain record that ValidateRecord
// and PerformRecord work from; watched, it is an action with closures whose timing follows the
// animations. A change to the rules in one form has to be made in the other too.
CombatEventPtr CombatInstance::MakeAttackEvent(const CombatCardPtr& attacker, const CombatCardPtr& defender, int lane) {
    auto event = MakePooled<CombatEvent>();
    event->kind = CombatEvent::Kind::Attack;
    event->caster = attacker->guid();
    event->targets.push_back(defender->guid());
    // Plain pointers, which do not keep the cards alive. PerformFieldCardEvents holds both cards
    // by value in its coroutine frame while its events are run.
    event->attacker = attacker.get();
    event->defender = defender.get();
    event->lane = lane;
    if (!IsWatched()) {
        RandomAttackAnimName(false);  // drawn watched or not
        event->perform = CombatEvent::Perform::CardAttack;
        return event;
    }
    CombatEvent* raw = event.get();
    event->actionInfo = MakePooled<ActionInfo>(
        RandomAttackAnimName(false), "Strike", false,
        [this, raw]() -> ActionInfoPtr {
            directCard = raw->lane;
            return raw->attacker->AttackCard(*raw->defender, *this);
        },
        [this](CombatEvent& e) {
            if (e.attacker->health() < 1) {
                // Without an action the event still plays whatever animations it was given, but
                // RunAction finds nothing to perform.
                e.actionInfo.reset();
                return;
            }
            CombatCardPtr target = e.targets.empty() ? nullptr : FindTargetWithGuid(e.targets.front());
            if (!target || target->health() < 1) {
                // The name is replaced before the animations are started, so the strike is timed
                // against the attack on the paragon. The function goes through HitParagon, which
                // also corrects the event's target.
                e.actionInfo->actionAnim = RandomAttackAnimName(true);
                e.actionInfo->actionFunc = [this, ev = &e]() -> ActionInfoPtr {
                    HitParagon(*ev);
                    return nullptr;
                };
            }
        },
        "AttackCard");
    return event;
}

// The targets stay empty here. The paragon is entered when the attack is performed, by
// ParagonAttackFunc or HitParagon.
CombatEventPtr CombatInstance::MakeParagonAttackEvent(const CombatCardPtr& attacker, int lane) {
    auto event = MakePooled<CombatEvent>();
    event->kind = CombatEvent::Kind::Attack;
    event->caster = attacker->guid();
    event->attacker = attacker.get();
    event->lane = lane;
    if (!IsWatched()) {
        RandomAttackAnimName(true);  // drawn watched or not
        event->perform = CombatEvent::Perform::ParagonAttack;
        return event;
    }
    CombatEvent* raw = event.get();
    event->actionInfo = MakePooled<ActionInfo>(
        RandomAttackAnimName(true), "Strike", false, ParagonAttackFunc(raw),
        [this](CombatEvent& e) {
            if (e.attacker->health() < 1) {
                e.actionInfo.reset();
                return;
            }
            e.actionInfo->actionFunc = ParagonAttackFunc(&e);
        },
        "AttackParagon");
    return event;
}

// Yields one lane's events, the casts first and then the attacks. The body resumes only when the
// runner asks for the next event, so each decision sees the effects of the events before it. The
// cards are taken by value because the coroutine outlives the call that made it.
Generator<CombatEventPtr> CombatInstance::PerformFieldCardEvents(CombatCardPtr attacker, CombatCardPtr defender, int lane) {
    directCard = lane;
    // The card's own casts of this phase (its CreateSkillEvents, walked here without a stream
    // of their own).
    for (int i = 0; i < 3; ++i) {
        const CardSkill skill = attacker->GetCardSkill(i);
        if (!attacker->CastsNow(skill, *this)) continue;
        auto casts = CardSkillCast(skill, attacker.get(), i);
        while (casts.MoveNext()) {
            if (!casts.Current()) continue;
            CombatEventPtr event = std::move(casts.Current());
            co_yield event;
            if (std::holds_alternative<Skills>(event->context))
                if (CombatServices::DebugEnabled()) VuLogger::DebugFormat("Combat", "Card {0} cast skill {1}",
                                      attacker->data() ? attacker->data()->id : std::string(),
                                      CombatServices::SkillName(std::get<Skills>(event->context)));
        }
    }
    // Counted after the casts, so their effects on the card are included, and then fixed for the
    // lane.
    const int attacks = attacker->CanCardAttack(*this);
    for (int k = 0; k < attacks; ++k) {
        // Checked again for each attack: if the first of two kills the defender, the second is
        // made against the paragon. A dead attacker also takes the other branch, and validation
        // then turns that event into nothing.
        if (defender && defender->health() > 0 && attacker->health() > 0)
            co_yield MakeAttackEvent(attacker, defender, lane);
        else
            co_yield MakeParagonAttackEvent(attacker, lane);
    }
}

// Wraps the rest of a phase's stream and owns it through the by-value parameter. Events are
// stripped as they are pulled, so the wrapped stream is not run ahead; null events pass through
// unchanged.
Generator<CombatEventPtr> CombatInstance::RemoveAnimationsFromCombatEvents(Generator<CombatEventPtr> combatEvents) {
    while (combatEvents.MoveNext()) {
        CombatEventPtr event = combatEvents.Current();
        if (event) event->animationsDuringExecution.clear();
        co_yield event;
    }
}

}  // namespace Zeph
