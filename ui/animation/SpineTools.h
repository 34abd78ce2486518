#pragma once
// SpineTools: the game's one layer over the skeletal-animation runtime:
// playing an animation on track 0 with a blend, a follow-up and a completion
// callback, looking animations and their event keys up by name, finding the
// skeleton components under an object and attaching event listeners.
// AnimLayerInfo: one animation layer lent to one effect animation at a time,
// with a priority and a deferred stop. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/SceneObject.h"

namespace ZephVulmar {

enum class SpineTargetBehaviour : std::int32_t { None = 0, Animation = 1, Graphic = 2 };

class SpineTools {
public:
    using EventHandler = Engine::TrackEventListener;
    using CompletionHandler = Engine::TrackEntryListener;

    static bool HasTriggerInAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName, const std::string& triggerName);
    static bool HasATriggerInAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName, const std::vector<std::string>& triggerNames);
    static int CountTriggersInAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName, const std::string& triggerName);
    static std::optional<std::vector<float>> ExtractTriggerTimesFromAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName,
                                                                         const std::string& triggerName);
    static std::vector<std::string> ExtractTriggerNamesFromAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName);
    static std::vector<std::string> ExtractAllTriggersFromAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName);
    static float CalcAnimDuration(Engine::SkeletonAnimation* skelAnim, const std::string& animName);   // 0 when absent
    static bool HasAnimation(Engine::SkeletonAnimation* skelAnim, const std::string& animName);
    static std::vector<std::string> FindAnimationNames(Engine::SkeletonAnimation* skelAnim);
    static Engine::SkeletonAnimation* FindSkelAnim(Engine::SceneObject* go, int index);   // -1: the only one
    static std::vector<Engine::SkeletonAnimation*> GetSkeletonAnimations(Engine::SceneObject* go);
    static void TriggerAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animStr, float animStartTime, bool loop,
                            const std::string& followupAnim, CompletionHandler endOfAnimFunc, bool resetPose, float blendTime);
    static void TriggerAnim(Engine::SceneObject* go, const std::string& animStr, bool loop, const std::string& followupAnim,
                            CompletionHandler endOfAnimFunc, bool resetPose, SpineTargetBehaviour tb, float blendTime);
    static void StopAnimation(Engine::SkeletonAnimation* skelAnim);
    static void SetEventHandlerToSkelAnim(Engine::SkeletonAnimation* skelAnim, EventHandler handler);
    static void ClearAllEventHandlers(Engine::SkeletonAnimation* skelAnim);
    static Engine::Transform* FindBone(Engine::Transform* root, const std::string& boneName);
};

} // namespace ZephVulmar

namespace Zeph {

class AnimLayerInfo {
public:
    int id = 0;
    Engine::Ref<Engine::SkeletonAnimation> skelGraph;
    bool IsChildOfCard = false;
    bool IsBehind = false;
    const std::string& AnimName() const { return mAnimName; }
    int Priority() const { return mPriority; }
    bool IsAvailable() const { return mAnimName.empty(); }
    void Allocate(const std::string& animName, int priority, const std::string& debugText);
    void MakeAvailable(const std::string& debugText, bool stopAnimNow);
    void CheckAndStopAnim();
    void Enable(bool enable);

private:
    bool mNeedToStopAnim = false;
    std::string mAnimName;
    int mPriority = 0;
};

} // namespace Zeph
