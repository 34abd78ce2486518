#pragma once
// SpineTools: the game's one layer over the skeletal-animation runtime:
// playing an animation on track 0 with a blend, a follow-up and a completion
// callback, looking animations and their event keys up by name, finding the
// skeleton components under an object and attaching event listeners.
// AnimLayerInfo: one animation layer lent to one effect animation at a time,
// with a priority and a deferred stop. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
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
    static float CalcAnimDuration(Engine::SkeletonGraphic* skelGraph, const std::string& animName);
    static bool HasAnimation(Engine::SkeletonAnimation* skelAnim, const std::string& animName);
    static std::vector<std::string> FindAnimationNames(Engine::SkeletonAnimation* skelAnim);
    static std::vector<std::string> FindAnimationNames(Engine::SkeletonGraphic* skelGraph);
    static Engine::SkeletonAnimation* FindSkelAnim(Engine::SceneObject* go, int index);   // -1: the only one
    static std::vector<Engine::SkeletonAnimation*> GetSkeletonAnimations(Engine::SceneObject* go);
    static Engine::SkeletonGraphic* FindSkelGraph(Engine::SceneObject* go, int index);     // -1: the only one
    static std::vector<Engine::SkeletonGraphic*> GetSkeletonGraphics(Engine::SceneObject* go);
    static void TriggerAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animStr, float animStartTime, bool loop,
                            const std::string& followupAnim, CompletionHandler endOfAnimFunc, bool resetPose, float blendTime);
    // The UI form: errors for a missing component, and the blend only from a real current animation.
    static void TriggerAnim(Engine::SkeletonGraphic* skelGraph, const std::string& animStr, float animStartTime, bool loop,
                            const std::string& followupAnim, CompletionHandler endOfAnimFunc, bool resetPose, float blendTime);
    static void TriggerAnim(const std::vector<Engine::SkeletonGraphic*>& skelGraphs, const std::string& animStr, bool loop,
                            const std::string& followupAnim, CompletionHandler endOfAnimFunc, bool resetPose, float blendTime);
    static void TriggerAnim(Engine::SceneObject* go, const std::string& animStr, bool loop, const std::string& followupAnim,
                            CompletionHandler endOfAnimFunc, bool resetPose, SpineTargetBehaviour tb, float blendTime);
    static void TriggerAnim(const std::vector<Engine::SkeletonAnimation*>& skelAnims, const std::string& animStr, bool loop,
                            const std::string& followupAnim, CompletionHandler endOfAnimFunc, bool resetPose, float blendTime);
    static void StopAnimation(Engine::SkeletonAnimation* skelAnim);
    static void StopAnimation(Engine::SkeletonGraphic* skelGraph);
    static void Reinit(Engine::SceneObject* go);                       // every skeleton under the object, inactive ones too

    // Event listeners of a skeleton's animation state; each stays until removed by its id (0: none added).
    static std::uint64_t AddEventHandlerToSkelAnim(Engine::SkeletonAnimation* skelAnim, EventHandler handler);
    static void RemoveEventHandlerFromSkelAnim(Engine::SkeletonAnimation* skelAnim, std::uint64_t handlerId);
    static std::uint64_t SetEventHandlerToSkelAnim(Engine::SkeletonAnimation* skelAnim, EventHandler handler);   // replaces all
    static void ClearAllEventHandlers(Engine::SkeletonAnimation* skelAnim);
    static void AddEventHandlerToAllSkelAnims(Engine::SceneObject* go, const EventHandler& handler);
    // Added once when any animation of the skeleton has a key of one of the events.
    static std::uint64_t AddEventHandlerToSkelAnimIfEvent(Engine::SkeletonAnimation* skelAnim, const std::vector<std::string>& eventNames,
                                                          EventHandler handler);
    static void AddEventHandlerToAllSkelAnimsWithEvent(Engine::SceneObject* go, const std::vector<std::string>& eventNames,
                                                       const EventHandler& handler);

    static Engine::Transform* FindBone(Engine::Transform* root, const std::string& boneName);

    // Opacity and colour of skeleton materials. Materials are shared: a change shows on every skeleton using it.
    static void SetSkeletonMaterialAlpha(Engine::SceneObject* go, SpineTargetBehaviour targetType, float alpha);
    static void SetSkeletonAnimationMaterialAlpha(Engine::SkeletonAnimation* renderer, float alpha);
    static void SetSkeletonGraphicMaterialAlpha(Engine::SkeletonGraphic* skelGraph, float alpha);
    static bool SkeletonSaturateState(const Engine::SkeletonAnimation* renderer);   // in colour (the standard shader)
    static void SaturateSkeletonMaterial(Engine::SkeletonAnimation* renderer, bool hasColor);
    static constexpr const char* kGreyScaleShader = "Custom/BlendVertexBWNoEdges";

    // The debug label text: kept when not empty; otherwise the events of the playing animation,
    // or none when nothing plays.
    static std::optional<std::string> OnGUI_Events(std::optional<std::string> text, Engine::SkeletonAnimation* skelAnim);
};

} // namespace ZephVulmar

namespace Zeph {

class AnimLayerInfo {
public:
    int id = 0;
    Engine::Ref<Engine::SkeletonGraphic> skelGraph;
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
