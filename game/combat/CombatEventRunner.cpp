// The timing of an event's action by its animations: the animations of one sequence start
// together, the next sequence when the longest of the last one ends, and an action waits for
// the moment its named animation reaches its named animation event (or a reaction's, in an
// attack animation).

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
    if (end && end != actionEvent.c_str() && *end == '\0') return value;
    return animation.GetEventTime(actionEvent);
}

}  // namespace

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
    if (secondsUntilAction < 0 && actionInfo && !actionInfo->actionAnim.empty() &&
        AnimMatch(actionInfo->actionAnim, animation.AnimName(), AnimMatchPolicy::IgnoreMeThem)) {
        secondsUntilAction = startTime + EventOffset(actionInfo->actionEvent, animation) + 0.1f;
    }
    return CombatClock::SceneTime();
}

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
        if (timing >= 0 || s < activeSequence || action.actionAnim.empty()) continue;
        if (auto* attack = dynamic_cast<const ICardAttackAnimation*>(a.get())) {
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

}  // namespace Zeph
