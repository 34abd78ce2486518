/*
 * Matches animation names, times fixed pauses and builds damage records. A pause stores the scene
 * time at its start and is later polled against that same clock, so it cannot finish before Start
 * is called. The damage factories set source and skill id together, so only a skill's record
 * carries a skill id.
 */
#include "combat/CombatEvent.h"

#include "combat/CombatClock.h"
#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"

namespace Zeph {

namespace {
bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

bool AnimMatch(const std::string& anim1, const std::string& anim2, AnimMatchPolicy policy) {
    switch (policy) {
        case AnimMatchPolicy::Exact:
            return anim1 == anim2;
        case AnimMatchPolicy::IgnoreMeThem: {
            // Skips 3 and 5 characters, the prefix lengths: "ME_HIT" and "THEM_HIT" both leave
            // "HIT" and match. Two names with the same prefix fall through to plain equality.
            if (StartsWith(anim1, "ME_") && StartsWith(anim2, "THEM_"))
                return anim1.compare(3, std::string::npos, anim2, 5, std::string::npos) == 0;
            if (StartsWith(anim2, "ME_") && StartsWith(anim1, "THEM_"))
                return anim2.compare(3, std::string::npos, anim1, 5, std::string::npos) == 0;
            return anim1 == anim2;
        }
    }
    // Reached only by a value outside the enum, such as 2 cast to the policy.
    Hexling::Core::VuLogger::LogError("unhandled case " + std::to_string(static_cast<int>(policy)));
    return false;
}

NullAnimation::NullAnimation(float duration, int sequenceIndex)
    : mDuration(duration), mAnimSequenceIndex(sequenceIndex) {}

// The start time is -1 until Start, so without the hasStarted test an unstarted 2-second pause
// would count as over at scene time 5. Started at 10, it ends just after 12, not at 12 itself.
bool NullAnimation::hasFinished() const { return hasStarted() && CombatClock::SceneTime() > mStartTime + mDuration; }

void NullAnimation::Start(float) { mStartTime = CombatClock::SceneTime(); }

std::string NullAnimation::AnimDurationExplanation() const {
    return "NullAnimation's CTOR was passed " + Hexling::Core::Format("{0}", mDuration);
}

std::string NullAnimation::DebugString() const { return Hexling::Core::Format("duration={0}", mDuration); }

DamageEvent DamageEvent::FromCard(int desiredDamage) {
    return DamageEvent{desiredDamage, DamageType::Physical, DamageSource::card, Skills::none};
}

DamageEvent DamageEvent::FromSkill(int desiredDamage, const SkillData& skillData) {
    return DamageEvent{desiredDamage, skillData.damageType, DamageSource::skill, skillData.id};
}

DamageEvent DamageEvent::FromSystemEvent(int desiredDamage, std::optional<DamageType> damageType) {
    return DamageEvent{desiredDamage, damageType.value_or(DamageType::None), DamageSource::invalid, Skills::none};
}

const char* ToString(CombatEvent::Kind kind) {
    switch (kind) {
        case CombatEvent::Kind::None: return "None";
        case CombatEvent::Kind::Attack: return "Attack";
        case CombatEvent::Kind::Skill: return "Skill";
        case CombatEvent::Kind::TeamSkill: return "TeamSkill";
    }
    return "Unknown";
}

}  // namespace Zeph
