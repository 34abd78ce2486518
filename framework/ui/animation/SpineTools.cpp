/*
 * Plays, stops and inspects skeletal animations, and adjusts the materials of the skeletons, for
 * both the scene and the UI kind of component. Queries look the animation up by name through Find
 * and answer a missing one with null, zero, none or an empty list. The object and list forms of
 * TriggerAnim pass on to the single-component forms, which set the blend from the current
 * animation and then let PlayOnTrackZero do the rest. SpineTools holds no state of its own:
 * tracks, listeners and colours live on the components. AnimLayerInfo keeps the booking of one UI
 * skeleton and stops it through StopAnimation.
 */
#include "ui/animation/SpineTools.h"

#include <algorithm>

#include "core/base/TextFormat.h"
#include "engine/platform/Log.h"
#include "ui/widgets/VuRectTransformTools.h"

namespace ZephVulmar {

namespace {

// Null covers three cases alike: no component, a component that is not valid, and a name its data
// lacks. The result points at the animation data instead of a copy, so use it at once and do not
// store it.
template <class Skeleton>
const Engine::SkeletonAnimationData* Find(Skeleton* skeleton, const std::string& animName) {
    // valid() must be tested before state() is touched; the public methods rely on this check and
    // do not repeat it.
    if (!skeleton || !skeleton->valid()) return nullptr;
    return skeleton->state().data().skeletonData().FindAnimation(animName);
}

// Names come back as copies in the order of the skeleton data; a null or invalid component gives
// an empty list.
template <class Skeleton>
std::vector<std::string> AnimationNames(Skeleton* skeleton) {
    std::vector<std::string> names;
    if (!skeleton || !skeleton->valid()) return names;
    for (const auto& a : skeleton->state().data().skeletonData().animations) names.push_back(a.name);
    return names;
}

// Steps 4 to 9 of playing an animation, shared by both forms once the state is there.
template <class Skeleton>
void PlayOnTrackZero(Skeleton& skeleton, const std::string& animStr, float animStartTime, bool loop, const std::string& followupAnim,
                     ZephVulmar::SpineTools::CompletionHandler endOfAnimFunc, bool resetPose) {
    auto& state = skeleton.state();
    // Replaces whatever track 0 is playing, so the blend for this change has to be set by the
    // caller beforehand.
    auto entry = state.SetAnimation(0, animStr, loop);
    // Bones that the new animation does not key would otherwise keep the pose the previous one
    // left them in.
    if (resetPose) skeleton.skeleton().SetBonesToSetupPose();
    // A start time of 0.5 enters half a second into the animation; 0 or a negative value, such as
    // the -1 passed by the list and object forms, leaves the entry at its own start.
    if (entry && animStartTime > 0.0f) entry->trackTime = animStartTime;
    // A looping play uses neither the follow-up nor the completion callback: both are dropped
    // here.
    if (loop) return;
    if (!followupAnim.empty()) {
        // The zero mix makes the change to the follow-up a hard cut; the caller's blendTime
        // applies only to the entry into animStr. The follow-up is queued behind the one-shot and
        // always loops.
        state.SetMix(animStr, followupAnim, 0.0f);
        state.AddAnimation(0, followupAnim, true, 0.0f);
    }
    // Kept for later completions of the state too, until the caller removes it.
    if (endOfAnimFunc) state.AddCompleteListener(std::move(endOfAnimFunc));
}

// An event key can lack its data; such a key matches no name, not even an empty one.
bool Named(const Engine::SkeletonEvent& event, const std::string& name) { return event.data && event.data->name == name; }

// The active skeleton component of one kind under an object: index < 0 expects exactly one (the
// first of several with a warning, none with an error), otherwise that index or an error. The
// two kinds name themselves differently in the "not 1" and the index messages.
template <class Skeleton>
Skeleton* FindSkeleton(Engine::SceneObject* go, int index, const char* operation, const char* countNoun, const char* indexNoun) {
    if (!go) return nullptr;
    const auto all = go->GetComponentsInChildren<Skeleton>();
    const auto count = std::to_string(all.size());
    // With index -1 and three matches under an object, the first is returned after a warning that
    // ends in "has 3 skelAnims, not 1".
    if (index < 0) {
        if (all.size() == 1) return all.front();
        const std::string message = std::string(operation) + " called on " + go->name() + " that has " + count + " " + countNoun + ", not 1";
        if (all.empty()) {
            Engine::Log::Error(message);
            return nullptr;
        }
        Engine::Log::Warning(message);
        return all.front();
    }
    // Valid indexes run from 0 to count - 1: with two components, 1 gives the second and 2 logs
    // the error and gives null.
    if (index < static_cast<int>(all.size())) return all[static_cast<std::size_t>(index)];
    Engine::Log::Error(std::string(operation) + " called on " + go->name() + " with index " + std::to_string(index) + " that has " + count + " " +
                       indexNoun);
    return nullptr;
}

} // namespace

// False also when the animation itself is missing, since the count is then 0.
bool SpineTools::HasTriggerInAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName, const std::string& triggerName) {
    return CountTriggersInAnim(skelAnim, animName, triggerName) > 0;
}

// Stops at the first name that has a key; an empty list of names gives false.
bool SpineTools::HasATriggerInAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName, const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return HasTriggerInAnim(skelAnim, animName, n); });
}

// Counts keys, not distinct events: an event keyed three times in the animation gives 3.
int SpineTools::CountTriggersInAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName, const std::string& triggerName) {
    const auto* animation = Find(skelAnim, animName);
    if (!animation) return 0;
    return static_cast<int>(std::count_if(animation->events.begin(), animation->events.end(),
                                          [&](const Engine::SkeletonEvent& e) { return Named(e, triggerName); }));
}

// None stands for a missing animation as well as for one without a matching key, so a returned
// list is never empty. Times keep the order of the keys.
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

// Each name appears once, in order of first appearance: keys step, hit, step give step, hit. Keys
// without data are skipped.
std::vector<std::string> SpineTools::ExtractTriggerNamesFromAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName) {
    std::vector<std::string> names;
    const auto* animation = Find(skelAnim, animName);
    if (!animation) return names;
    for (const auto& e : animation->events)
        if (e.data && std::find(names.begin(), names.end(), e.data->name) == names.end()) names.push_back(e.data->name);
    return names;
}

// Returns a flat list in which name and time alternate, so entry 2i is a name and 2i + 1 its time.
// Repeated keys are kept, unlike in ExtractTriggerNamesFromAnim.
std::vector<std::string> SpineTools::ExtractAllTriggersFromAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animName) {
    std::vector<std::string> out;
    const auto* animation = Find(skelAnim, animName);
    if (!animation) return out;
    for (const auto& e : animation->events) {
        // A key without data still adds an empty name; leaving it out would shift each later name
        // and time out of step.
        out.push_back(e.data ? e.data->name : std::string());
        out.push_back(Hexling::Core::FormatNumber(static_cast<double>(e.time), "0.##"));
    }
    return out;
}

// A result of 0 does not distinguish a missing animation from one of zero length; ask HasAnimation
// where that matters.
float SpineTools::CalcAnimDuration(Engine::SkeletonAnimation* skelAnim, const std::string& animName) {
    const auto* animation = Find(skelAnim, animName);
    return animation ? animation->duration : 0.0f;
}

// The null and invalid cases are tested here, ahead of Find, so that they can be logged; Find
// would answer both silently.
bool SpineTools::HasAnimation(Engine::SkeletonAnimation* skelAnim, const std::string& animName) {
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

std::vector<std::string> SpineTools::FindAnimationNames(Engine::SkeletonAnimation* skelAnim) { return AnimationNames(skelAnim); }

std::vector<std::string> SpineTools::FindAnimationNames(Engine::SkeletonGraphic* skelGraph) { return AnimationNames(skelGraph); }

float SpineTools::CalcAnimDuration(Engine::SkeletonGraphic* skelGraph, const std::string& animName) {
    const auto* animation = Find(skelGraph, animName);
    return animation ? animation->duration : 0.0f;
}

// Inactive components are included, so the first entry may belong to a hidden object. The list
// form and the object form of TriggerAnim, as well as the alpha change, can be fed from this list.
std::vector<Engine::SkeletonGraphic*> SpineTools::GetSkeletonGraphics(Engine::SceneObject* go) {
    return go ? go->GetComponentsInChildren<Engine::SkeletonGraphic>(Engine::FindInactive::Include) : std::vector<Engine::SkeletonGraphic*>{};
}

Engine::SkeletonGraphic* SpineTools::FindSkelGraph(Engine::SceneObject* go, int index) {
    return FindSkeleton<Engine::SkeletonGraphic>(go, index, "FindSkelGraph", "skeGraphs", "skelGraphs");
}

std::vector<Engine::SkeletonAnimation*> SpineTools::GetSkeletonAnimations(Engine::SceneObject* go) {
    return go ? go->GetComponentsInChildren<Engine::SkeletonAnimation>(Engine::FindInactive::Include) : std::vector<Engine::SkeletonAnimation*>{};
}

Engine::SkeletonAnimation* SpineTools::FindSkelAnim(Engine::SceneObject* go, int index) {
    return FindSkeleton<Engine::SkeletonAnimation>(go, index, "FindSkelAnim", "skelAnims", "skelAnims");
}

// The scene form reports a missing component or state as information only and returns without
// calling endOfAnimFunc, so a caller must not count on the callback to continue.
void SpineTools::TriggerAnim(Engine::SkeletonAnimation* skelAnim, const std::string& animStr, float animStartTime, bool loop,
                             const std::string& followupAnim, CompletionHandler endOfAnimFunc, bool resetPose, float blendTime) {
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
    // The mix is stored for the pair of names (current, animStr) and has to be in place before
    // PlayOnTrackZero makes the change. A track with no animation has no name to blend from, so
    // nothing is set.
    if (auto* current = state.GetCurrent(0); current && current->animation()) state.SetMix(current->animation()->name, animStr, blendTime);
    PlayOnTrackZero(*skelAnim, animStr, animStartTime, loop, followupAnim, std::move(endOfAnimFunc), resetPose);
}

void SpineTools::TriggerAnim(Engine::SkeletonGraphic* skelGraph, const std::string& animStr, float animStartTime, bool loop,
                             const std::string& followupAnim, CompletionHandler endOfAnimFunc, bool resetPose, float blendTime) {
    if (!skelGraph) {
        Engine::Log::Error("TriggerAnim called with NULL skelAnim");
        return;
    }
    if (!skelGraph->valid()) {
        Engine::Log::Error("TriggerAnim failed to initialize skelAnim.state on " +
                           Pemble::Unity::VuObjectTools::FullGOName(skelGraph->sceneObject()->transform()));
        return;
    }
    auto& state = skelGraph->state();
    // Stricter than the scene form: an animation with an empty name is not blended from either.
    if (auto* current = state.GetCurrent(0); current && current->animation() && !current->animation()->name.empty()) {
        Engine::Log::Info("Mixing from '" + current->animation()->name + "' to '" + animStr + "'");
        state.SetMix(current->animation()->name, animStr, blendTime);
    }
    PlayOnTrackZero(*skelGraph, animStr, animStartTime, loop, followupAnim, std::move(endOfAnimFunc), resetPose);
}

void SpineTools::TriggerAnim(const std::vector<Engine::SkeletonGraphic*>& skelGraphs, const std::string& animStr, bool loop,
                             const std::string& followupAnim, CompletionHandler endOfAnimFunc, bool resetPose, float blendTime) {
    if (skelGraphs.empty()) {
        Engine::Log::Info("TriggerAnim called with NULL go");
        return;
    }
    // Each graphic receives its own copy of the callback, so a one-shot on three graphics reports
    // three completions, not one for the group. A null entry is logged by the single form and the
    // loop goes on.
    for (auto* skelGraph : skelGraphs) TriggerAnim(skelGraph, animStr, -1.0f, loop, followupAnim, endOfAnimFunc, resetPose, blendTime);
}

void SpineTools::TriggerAnim(const std::vector<Engine::SkeletonAnimation*>& skelAnims, const std::string& animStr, bool loop,
                             const std::string& followupAnim, CompletionHandler endOfAnimFunc, bool resetPose, float blendTime) {
    if (skelAnims.empty()) {
        Engine::Log::Info("TriggerAnim called with NULL go");
        return;
    }
    // Same fan-out as for graphics, with one callback per skeleton; the -1 means no start offset.
    for (auto* skelAnim : skelAnims) TriggerAnim(skelAnim, animStr, -1.0f, loop, followupAnim, endOfAnimFunc, resetPose, blendTime);
}

// Plays on a single skeleton, the first found of the kind tb selects, and not on all of them. An
// object without that kind is passed over silently, while None is logged as an error.
void SpineTools::TriggerAnim(Engine::SceneObject* go, const std::string& animStr, bool loop, const std::string& followupAnim,
                             CompletionHandler endOfAnimFunc, bool resetPose, SpineTargetBehaviour tb, float blendTime) {
    if (!go) {
        Engine::Log::Info("TriggerAnim called with NULL go");
        return;
    }
    if (tb == SpineTargetBehaviour::Graphic) {
        const auto graphs = GetSkeletonGraphics(go);
        if (!graphs.empty()) TriggerAnim(graphs.front(), animStr, -1.0f, loop, followupAnim, std::move(endOfAnimFunc), resetPose, blendTime);
        return;
    }
    if (tb != SpineTargetBehaviour::Animation) {
        Engine::Log::Error("unhandled case None");
        return;
    }
    const auto all = GetSkeletonAnimations(go);
    if (!all.empty()) TriggerAnim(all.front(), animStr, -1.0f, loop, followupAnim, std::move(endOfAnimFunc), resetPose, blendTime);
}

// Empties track 0 with no mix time, so the animation ends at once instead of fading. Other tracks
// and the listeners are not addressed here.
void SpineTools::StopAnimation(Engine::SkeletonAnimation* skelAnim) {
    if (skelAnim && skelAnim->valid()) skelAnim->state().SetEmptyAnimation(0, 0.0f);
}

void SpineTools::StopAnimation(Engine::SkeletonGraphic* skelGraph) {
    if (skelGraph && skelGraph->valid()) skelGraph->state().SetEmptyAnimation(0, 0.0f);
}

// Reaches SkeletonAnimation components only; SkeletonGraphic ones under the object are not
// reinitialised.
void SpineTools::Reinit(Engine::SceneObject* go) {
    if (!go) return;
    for (auto* skelAnim : GetSkeletonAnimations(go)) skelAnim->Reinitialize();
}

// Returns the id needed for removal later, or 0 when the component is null or invalid or the
// handler is empty.
std::uint64_t SpineTools::AddEventHandlerToSkelAnim(Engine::SkeletonAnimation* skelAnim, EventHandler handler) {
    if (!skelAnim || !skelAnim->valid() || !handler) return 0;
    return skelAnim->state().AddEventListener(std::move(handler));
}

void SpineTools::RemoveEventHandlerFromSkelAnim(Engine::SkeletonAnimation* skelAnim, std::uint64_t handlerId) {
    if (skelAnim && skelAnim->valid()) skelAnim->state().RemoveEventListener(handlerId);
}

std::uint64_t SpineTools::SetEventHandlerToSkelAnim(Engine::SkeletonAnimation* skelAnim, EventHandler handler) {
    // Clearing has to come first, or the new handler would be removed with the old ones. It also
    // happens when the handler is empty, so that call leaves no listener and returns 0.
    ClearAllEventHandlers(skelAnim);
    return AddEventHandlerToSkelAnim(skelAnim, std::move(handler));
}

// Removes the listeners of every owner, not just the caller's; ids handed out earlier no longer
// stand for a listener.
void SpineTools::ClearAllEventHandlers(Engine::SkeletonAnimation* skelAnim) {
    if (skelAnim && skelAnim->valid()) skelAnim->state().RemoveAllEventListeners();
}

void SpineTools::AddEventHandlerToAllSkelAnims(Engine::SceneObject* go, const EventHandler& handler) {
    if (!go) return;
    // The ids are discarded, so these listeners cannot be removed one by one afterwards. Nothing
    // checks for an earlier add of the same handler.
    for (auto* skelAnim : go->GetComponentsInChildren<Engine::SkeletonAnimation>()) AddEventHandlerToSkelAnim(skelAnim, handler);
}

// The event names only decide whether to add; they do not filter. The listener sits on the whole
// state, so the handler must check which event it receives.
std::uint64_t SpineTools::AddEventHandlerToSkelAnimIfEvent(Engine::SkeletonAnimation* skelAnim, const std::vector<std::string>& eventNames,
                                                           EventHandler handler) {
    if (!skelAnim) return 0;
    const auto names = FindAnimationNames(skelAnim);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) {
            Engine::Log::Warning("animNames[" + std::to_string(i) + "] == null on GameObject " +
                                 Pemble::Unity::VuObjectTools::FullGOName(skelAnim->sceneObject()->transform()));
            continue;
        }
        // Returning at the first match keeps it to one listener per skeleton: if idle lacks the
        // event and both attack and hit have it, the add happens at attack and hit is not
        // examined.
        if (HasATriggerInAnim(skelAnim, names[i], eventNames)) return AddEventHandlerToSkelAnim(skelAnim, std::move(handler));
    }
    return 0;
}

void SpineTools::AddEventHandlerToAllSkelAnimsWithEvent(Engine::SceneObject* go, const std::vector<std::string>& eventNames,
                                                        const EventHandler& handler) {
    if (!go) return;
    for (auto* skelAnim : go->GetComponentsInChildren<Engine::SkeletonAnimation>())
        AddEventHandlerToSkelAnimIfEvent(skelAnim, eventNames, handler);
}

void SpineTools::SetSkeletonMaterialAlpha(Engine::SceneObject* go, SpineTargetBehaviour targetType, float alpha) {
    if (!go) return;
    if (targetType == SpineTargetBehaviour::Graphic) {
        const auto graphs = GetSkeletonGraphics(go);
        // No return is needed after this error, because the loop below has nothing to visit.
        if (graphs.empty()) Engine::Log::Error("No Renderer's found in " + go->name() + "'s children");
        for (auto* graph : graphs) SetSkeletonGraphicMaterialAlpha(graph, alpha);
        return;
    }
    if (targetType != SpineTargetBehaviour::Animation) {
        Engine::Log::Error("Unhandled cast None");
        return;
    }
    const auto renderers = GetSkeletonAnimations(go);
    if (renderers.empty()) {
        Engine::Log::Error("No Renderer's found in " + go->name() + "'s children");
        return;
    }
    for (auto* renderer : renderers) SetSkeletonAnimationMaterialAlpha(renderer, alpha);
}

void SpineTools::SetSkeletonAnimationMaterialAlpha(Engine::SkeletonAnimation* renderer, float alpha) {
    if (!renderer) {
        Engine::Log::Error("SetSkeletonMaterialAlpha called with NULL MeshRenderer");
        return;
    }
    const std::string& name = renderer->sceneObject()->name();
    auto& material = renderer->material;
    if (!material) {
        Engine::Log::Error(name + " does not have any materials");
        return;
    }
    // No colour means the material lacks the property; this form then logs and leaves the material
    // alone, whereas the graphic form starts from white.
    auto color = material->GetColor("_Color");
    if (!color) {
        Engine::Log::Error(name + " does not have a _Color property in it's sharedMaterial");
        return;
    }
    // Only the opacity is replaced: (1, 0.5, 0.5, 1) with alpha 0.25 becomes (1, 0.5, 0.5, 0.25).
    // The value is passed on without clamping.
    color->a = alpha;
    material->SetColor("_Color", *color);
    Engine::Log::Info(name + " setting _Color property of sharedMaterial");
}

void SpineTools::SetSkeletonGraphicMaterialAlpha(Engine::SkeletonGraphic* skelGraph, float alpha) {
    if (!skelGraph) return;
    // A graphic without a material gets a new one here, so the alpha has somewhere to go.
    if (!skelGraph->material) skelGraph->material = Engine::Material::Create(Engine::Material::kDefaultShader);
    auto color = skelGraph->material->GetColor("_Color").value_or(Engine::Color::white());
    color.a = alpha;
    skelGraph->material->SetColor("_Color", color);
    // Requested after the colour is written, so that the graphic refreshes with the new value.
    skelGraph->SetVerticesDirty();
}

// A renderer without a material counts as being in colour, matching the default material that
// SaturateSkeletonMaterial would give it. A null renderer gives false, and so does any shader
// other than the default.
bool SpineTools::SkeletonSaturateState(const Engine::SkeletonAnimation* renderer) {
    return renderer && (!renderer->material || renderer->material->shader == Engine::Material::kDefaultShader);
}

void SpineTools::SaturateSkeletonMaterial(Engine::SkeletonAnimation* renderer, bool hasColor) {
    if (!renderer) return;
    if (!renderer->material) {
        renderer->material = Engine::Material::Create(Engine::Material::kDefaultShader);
        renderer->material->SetColor("_Color", Engine::Color::white());
    }
    // Only the shader is switched; the material's _Color, and with it an opacity set earlier, is
    // not rewritten.
    renderer->material->shader = std::string(hasColor ? Engine::Material::kDefaultShader : Engine::Material::kGrayscaleShader);
}

std::optional<std::string> SpineTools::OnGUI_Events(std::optional<std::string> text, Engine::SkeletonAnimation* skelAnim) {
    // A caller that feeds the previous label back in keeps it even after the animation changes;
    // pass none or an empty text to have it rebuilt.
    if (text && !text->empty()) return text;
    auto* current = (skelAnim && skelAnim->valid()) ? skelAnim->state().GetCurrent(0) : nullptr;
    if (!current || !current->animation()) return std::nullopt;
    const std::string& name = current->animation()->name;
    const auto events = ExtractTriggerNamesFromAnim(skelAnim, name);
    if (events.empty()) return name + " has no events";
    std::string label = name + " has events ";
    for (std::size_t i = 0; i < events.size(); ++i) {
        // The last name is joined with "and", the others with commas: for attack with three events
        // the label reads attack has events 'hit', 'step' and 'end'.
        if (i > 0) label += (i + 1 == events.size()) ? " and " : ", ";
        label += "'" + events[i] + "'";
    }
    return label;
}

// Depth-first search that tests a child, then everything below it, then the next sibling; with
// duplicate names the first in that order wins. The root itself is never compared, so its own name
// is not found.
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

// Books the layer without playing anything or testing IsAvailable: a layer still in use simply has
// its name and priority replaced. An empty animName leaves the layer available, as the name is
// what marks it taken.
void AnimLayerInfo::Allocate(const std::string& animName, int priority, const std::string&) {
    // A stop left over from the previous user is carried out now; if it stayed pending, a later
    // CheckAndStopAnim would cut off the new animation.
    CheckAndStopAnim();
    mAnimName = animName;
    mPriority = priority;
}

// Frees the layer at once, even when its animation plays on. After Allocate("glow", 3) and a
// release with stopAnimNow false, IsAvailable is true and the stop waits for CheckAndStopAnim or
// the next Allocate. Priority keeps its last value.
void AnimLayerInfo::MakeAvailable(const std::string&, bool stopAnimNow) {
    // On a layer that is already free nothing is stopped, and a pending stop stays pending.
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
    if (!mNeedToStopAnim) return;
    ZephVulmar::SpineTools::StopAnimation(skelGraph.Get());
    // Cleared so that the stop runs once per release; repeated calls do nothing. This also holds
    // when the graphic is gone, since StopAnimation ignores null.
    mNeedToStopAnim = false;
}

// Switches the graphic component only; the booking and a pending stop are unaffected.
void AnimLayerInfo::Enable(bool enable) {
    if (auto* s = skelGraph.Get()) s->SetEnabled(enable);
}

} // namespace Zeph
