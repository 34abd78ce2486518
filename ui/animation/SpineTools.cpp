/*
 * Answers questions about a skeleton's animations and the events on them, and starts, chains and
 * stops animations on track 0 of its playback state. Most queries go through Find and turn a
 * missing skeleton or animation into an empty result. Playback handlers live on the state itself:
 * completion handlers are chained, whereas the event handler is replaced. AnimLayerInfo, at the
 * end, builds on StopAnimation and can put a stop off until the layer is next allocated.
 */
#include "ui/animation/SpineTools.h"

#include <algorithm>

#include "core/base/TextFormat.h"
#include "engine/platform/Log.h"
#include "ui/widgets/VuRectTransformTools.h"

namespace ZephVulmar {

namespace {

// The validity check must come before state() is used. The result points into the skeleton's own
// data, so it is for immediate use and not for keeping.
const Engine::SkeletonAnimationData* Find(Engine::SkeletonAnimation* skelAnim, const std::string& animName) {
    if (!skelAnim || !skelAnim->valid()) return nullptr;
    return skelAnim->state().data().skeletonData().FindAnimation(animName);
}

// An event without data matches no name, not even an empty one.
bool Named(const Engine::SkeletonEvent& event, const std::string& name) { return event.data && event.data->name == name; }

} // namespace

bool SpineTools::HasTriggerInAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName, const std::string& triggerName) {
    return CountTriggersInAnim(skelAnim, animName, triggerName) > 0;
}

// An empty list of names gives false.
bool SpineTools::HasATriggerInAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName, const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return HasTriggerInAnim(skelAnim, animName, n); });
}

int SpineTools::CountTriggersInAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName, const std::string& triggerName) {
    const auto* animation = Find(skelAnim, animName);
    if (!animation) return 0;
    return static_cast<int>(std::count_if(animation->events.begin(), animation->events.end(),
                                          [&](const Engine::SkeletonEvent& e) { return Named(e, triggerName); }));
}

// No value stands for an unusable skeleton, an unknown animation or an animation without this
// trigger, so a returned list has at least one time. Repeated triggers each keep their entry, in
// the order of the animation's events.
std::optional<std::vector<float>> SpineTools::ExtractTriggerTimesFromAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName,
                                                                          const std::string& triggerName) {
    const auto* animation = Find(skelAnim, animName);
    if (!animation) return std::nullopt;
    std::vector<float> times;
    for (const auto& e : animation->events)
        if (Named(e, triggerName)) times.push_back(e.time);
    if (times.empty()) return std::nullopt;
    return times;
}

std::vector<std::string> SpineTools::ExtractTriggerNamesFromAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName) {
    std::vector<std::string> names;
    const auto* animation = Find(skelAnim, animName);
    if (!animation) return names;
    for (const auto& e : animation->events)
        if (e.data && std::find(names.begin(), names.end(), e.data->name) == names.end()) names.push_back(e.data->name);
    return names;
}

// Builds one flat list with two entries per event: the name at index 2 * i, the time as text at 2
// * i + 1.
std::vector<std::string> SpineTools::ExtractAllTriggersFromAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName) {
    std::vector<std::string> out;
    const auto* animation = Find(skelAnim, animName);
    if (!animation) return out;
    for (const auto& e : animation->events) {
        // An event without data still adds an empty name; skipping it would shift the name and
        // time pairs after it.
        out.push_back(e.data ? e.data->name : std::string());
        out.push_back(Hexling::Core::FormatNumber(static_cast<double>(e.time), "0.##"));
    }
    return out;
}

// Returns 0 for an animation that can't be found, so that result doesn't prove the animation
// exists.
float SpineTools::CalcAnimDuration(Engine::SkeletonAnimation* skelAnim, const std::string& animName) {
    const auto* animation = Find(skelAnim, animName);
    return animation ? animation->duration : 0.0f;
}

bool SpineTools::HasAnimation(Engine::SkeletonAnimation* skelAnim, const std::string& animName) {
    // Find would return null in both of these cases too; they are checked here first so that a
    // missing skeleton and an invalid one are logged differently. An animation that is merely
    // absent gives false without a log entry.
    if (!skelAnim) {
        Engine::Log::Warning("Calling HasAnimation with a NULL skelAnim (animName='" + animName + "')");
        return false;
    }
    if (!skelAnim->valid()) {
        Engine::Log::Error("'" + skelAnim->sceneObject()->name() + "' is calling HasAnimation with a skelAnim that has a NULL state (animName='" +
                           animName + "')");
        return false;
    }
    return Find(skelAnim, animName) != nullptr;
}

std::vector<std::string> SpineTools::FindAnimationNames(Engine::SkeletonAnimation* skelAnim) {
    std::vector<std::string> names;
    if (!skelAnim || !skelAnim->valid()) return names;
    for (const auto& a : skelAnim->state().data().skeletonData().animations) names.push_back(a.name);
    return names;
}

// Inactive objects are searched as well, and a null object gives an empty list.
std::vector<Engine::SkeletonAnimation*> SpineTools::GetSkeletonAnimations(Engine::SceneObject* go) {
    return go ? go->GetComponentsInChildren<Engine::SkeletonAnimation>(Engine::FindInactive::Include) : std::vector<Engine::SkeletonAnimation*>{};
}

// This search leaves the inactive option at its default, so an index here need not match a
// position in the list from GetSkeletonAnimations.
Engine::SkeletonAnimation* SpineTools::FindSkelAnim(Engine::SceneObject* go, int index) {
    if (!go) return nullptr;
    const auto all = go->GetComponentsInChildren<Engine::SkeletonAnimation>();
    // A negative index asks for the sole skeleton: with none, or with two or more, the answer is
    // null rather than a guess.
    if (index < 0) return all.size() == 1 ? all.front() : nullptr;
    return index < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(index)] : nullptr;
}

void SpineTools::TriggerAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animStr, float animStartTime, bool loop,
                             const std::string& followupAnim, CompletionHandler endOfAnimFunc, bool resetPose, float blendTime) {
    (void)blendTime;   // the blend between two animations comes from the skeleton's mix table
    if (!skelAnim) {
        Engine::Log::Info("TriggerAnim called with NULL skelAnim");
        return;
    }
    if (!skelAnim->valid()) {
        Engine::Log::Info("TriggerAnim failed to initialize skelAnim.state on " +
                          Pemble::Unity::VuObjectTools::FullGOName(skelAnim->sceneObject()->transform()));
        return;
    }
    auto& state = skelAnim->state();
    auto entry = state.SetAnimation(0, animStr, loop);
    // Resets the bones alone, after the new animation is set and before the start time is applied.
    if (resetPose) skelAnim->skeleton().SetBonesToSetupPose();
    // Zero or a negative start time leaves the entry at its beginning; the scene object overload
    // passes -1 for this.
    if (entry && animStartTime > 0.0f) entry->trackTime = animStartTime;
    // A looping call ends here, so its follow-up animation and its completion handler are ignored.
    if (loop) return;
    // Queued behind the animation just set, on the same track, and looping.
    if (!followupAnim.empty()) state.AddAnimation(0, followupAnim, true, 0.0f);
    if (endOfAnimFunc) {
        // Chained after what was listening before, and kept for later completions too.
        auto previous = state.Complete;
        // The old handler is captured by value, so it survives being replaced. After calls with
        // handlers A and then B, a completion runs A, then B; passing the same handler twice makes
        // it run twice. As the handler belongs to the state and not to this entry, it should check
        // the entry it receives if it cares which animation finished.
        state.Complete = [previous, endOfAnimFunc](Engine::TrackEntry& e) {
            if (previous) previous(e);
            endOfAnimFunc(e);
        };
    }
}

void SpineTools::TriggerAnim(Engine::SceneObject* go, const std::string& animStr, bool loop, const std::string& followupAnim,
                             CompletionHandler endOfAnimFunc, bool resetPose, SpineTargetBehaviour tb, float blendTime) {
    if (!go) {
        Engine::Log::Info("TriggerAnim called with NULL go");
        return;
    }
    // Animation is the one target handled; the others are logged and nothing is played.
    if (tb != SpineTargetBehaviour::Animation) {
        Engine::Log::Error(std::string("unhandled case ") + (tb == SpineTargetBehaviour::Graphic ? "Graphic" : "None"));
        return;
    }
    const auto all = GetSkeletonAnimations(go);
    // Plays on the first skeleton found, which may be inactive, and leaves the rest alone. If
    // there is none, nothing happens and nothing is logged.
    if (!all.empty()) TriggerAnim(all.front(), animStr, -1.0f, loop, followupAnim, std::move(endOfAnimFunc), resetPose, blendTime);
}

void SpineTools::StopAnimation(Engine::SkeletonAnimation* skelAnim) {
    // Puts an empty animation on track 0 with no mix time, so there is no fade out.
    if (skelAnim && skelAnim->valid()) skelAnim->state().SetEmptyAnimation(0, 0.0f);
}

void SpineTools::SetEventHandlerToSkelAnim(Engine::SkeletonAnimation* skelAnim, EventHandler handler) {
    // Replaces the current event handler instead of chaining to it, unlike the completion handler
    // in TriggerAnim.
    if (skelAnim && skelAnim->valid()) skelAnim->state().Event = std::move(handler);
}

void SpineTools::ClearAllEventHandlers(Engine::SkeletonAnimation* skelAnim) {
    if (skelAnim && skelAnim->valid()) skelAnim->state().Event = nullptr;
}

// Searches depth first: a child's whole subtree comes before its next sibling, and the first match
// wins when names repeat. The root's own name isn't compared.
Engine::Transform* SpineTools::FindBone(Engine::Transform* root, const std::string& boneName) {
    if (!root) return nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        auto* child = root->GetChild(i);
        if (child->sceneObject()->name() == boneName) return child;
        if (auto* found = FindBone(child, boneName)) return found;
    }
    return nullptr;
}

} // namespace ZephVulmar

namespace Zeph {

void AnimLayerInfo::Allocate(const std::string& animName, int priority, const std::string&) {
    // Carries out a stop that MakeAvailable put off, before the new name is recorded, so the
    // previous user's animation doesn't run on under the new one.
    CheckAndStopAnim();
    mAnimName = animName;
    mPriority = priority;
}

void AnimLayerInfo::MakeAvailable(const std::string&, bool stopAnimNow) {
    // An empty name marks a free layer, so releasing it twice requests no second stop. Without
    // stopAnimNow the animation keeps playing until Allocate or CheckAndStopAnim runs; the name is
    // cleared either way, while the priority keeps its old value.
    if (!mAnimName.empty()) {
        if (stopAnimNow) {
            ZephVulmar::SpineTools::StopAnimation(skelGraph.Get());
        } else {
            mNeedToStopAnim = true;
        }
    }
    mAnimName.clear();
}

void AnimLayerInfo::CheckAndStopAnim() {
    // The flag makes one deferred release cause one stop; further calls do nothing until another
    // is requested.
    if (!mNeedToStopAnim) return;
    ZephVulmar::SpineTools::StopAnimation(skelGraph.Get());
    mNeedToStopAnim = false;
}

void AnimLayerInfo::Enable(bool enable) {
    if (auto* s = skelGraph.Get()) s->SetEnabled(enable);
}

} // namespace Zeph
