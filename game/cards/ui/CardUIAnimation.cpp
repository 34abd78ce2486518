// CardUI, the animation side: the skeleton layers merged into a card, their allocation by
// priority, the card's own primary animations, shield actions, the death animation, the
// delayed actions, the floating numbers' slots, and the haptic and camera-shake events.
//
//   1. Building the layers
//   2. Allocating layers and playing on them
//   3. Primary animations and durations
//   4. Effects stopped, shield actions
//   5. Death
//   6. Delayed actions, pool push tasks, numbers
//   7. Per frame; haptics and shakes

#include <algorithm>
#include <sstream>

#include "cards/CharacterManager.h"
#include "cards/ui/CardUI.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/json/JsonRecord.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/frame/Time.h"
#include "engine/resources/Resources.h"
#include "platform/device/Haptics.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/tween/GOTweaker.h"
#include "ui/tween/GOTweakerKinds.h"

namespace Zeph {

using Hexling::Core::VuLogger;
using ZephVulmar::SpineTools;

namespace {

constexpr const char* kSpinesInstanceName = "CardSpines(Clone)";
constexpr int kShieldColourGroup = 12;
constexpr int kShieldDepletedGroup = 13;
constexpr int kDeathGroup = 8;

// One static holder shared by all widgets. It is returned by reference so InitializeSpines can
// fill it on first use, and a failed load leaves it empty, so the next widget tries the load
// again.
std::shared_ptr<Engine::Prototype>& spinesTemplate() {
    static std::shared_ptr<Engine::Prototype> cached;
    return cached;
}

// rfind with start position 0 can match only at the very beginning, so this tests the prefix
// without searching the rest of the text.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

Engine::Transform* FindFrontBone(Engine::SceneObject& cardGO) {
    auto* front = cardGO.FindChild("SpineRootFront");
    return front ? SpineTools::FindBone(front->transform(), "Cat_Card") : nullptr;
}

const char* ActionName(AnimActionID id) {
    const auto name = Hexling::Core::Json::EnumName(id);
    return name ? name->data() : "Unknown";
}

}  // namespace

// The seam is a function-local static, so it exists from the first call on, whatever order the
// program's other statics are built in. While it holds no runner, PlayPrimaryAnim plays on the
// widget itself.
Hexling::Core::Seam<ICardPrimaryAnimation>& CardUiSeams::primaryAnimation() {
    static Hexling::Core::Seam<ICardPrimaryAnimation> seam;
    return seam;
}

Hexling::Core::Seam<ICardLookupTags>& CardUiSeams::lookupTags() {
    static Hexling::Core::Seam<ICardLookupTags> seam;
    return seam;
}

// ---- 1. building the layers ----------------------------------------------------------------

void CardUI::InitializeSpines(Engine::SceneObject& cardGO, std::vector<AnimLayerInfo>& animLayers, const std::string& debugString,
                              SpineTools::EventHandler eventHandler, Engine::Transform*& animBone, Engine::SkeletonAnimation*& skelAnim) {
    animBone = nullptr;
    skelAnim = nullptr;
    // The renamed instance doubles as the "already built" marker. Returning here leaves animLayers
    // as it is, so a reused widget does not get a second entry for each graphic.
    if (cardGO.FindChild(kSpinesInstanceName)) {
        // Built once per widget object: a pooled widget keeps its layers and finds its bone again.
        animBone = FindFrontBone(cardGO);
        return;
    }
    auto& prototype = spinesTemplate();
    if (!prototype) prototype = Engine::Resources::Load<Engine::Prototype>(CARD_SPINES_PREFAB);
    Engine::SceneObject* spines = prototype ? prototype->Instantiate(&cardGO) : nullptr;
    if (!spines) {
        VuLogger::LogError("[CardUI] The card skeleton template \"" + std::string(CARD_SPINES_PREFAB) + "\" is missing; " + debugString +
                           " has no animation layers");
        return;
    }
    // The name must stay the one tested at the top of this method, otherwise the next call would
    // instantiate a second set of skeletons under the same widget.
    spines->SetName(kSpinesInstanceName);
    auto* back = spines->FindChild("SpineRootBack");
    auto* front = spines->FindChild("SpineRootFront");
    auto* spinesCard = spines->FindChild("MovableCard/Card");
    auto* ownCard = cardGO.FindChild("MovableCard/Card");
    // The template only delivers the parts: its roots and the children of its own card object are
    // moved into the widget's matching places, and the back root becomes the widget's first child.
    if (back) {
        back->SetParent(&cardGO, false);
        back->SetSiblingIndex(0);
    }
    if (front) front->SetParent(&cardGO, false);
    if (spinesCard && ownCard) {
        // The children are copied into a list before any is moved, because SetParent changes the
        // child list that would otherwise be walked.
        std::vector<Engine::SceneObject*> moving;
        for (const auto& child : spinesCard->children()) moving.push_back(child.get());
        std::vector<Engine::SceneObject*> behind;
        for (auto* child : moving) {
            child->SetParent(ownCard, false);
            if (StartsWith(child->name(), "SkeletonGraphicBack")) behind.push_back(child);
        }
        // Done after all the moves, so the back graphics end up ahead of everything else in the
        // card. Each one goes to index 0 in turn, which reverses their order: A then B ends as B,
        // A.
        for (auto* child : behind) child->SetSiblingIndex(0);
    }
    animBone = FindFrontBone(cardGO);
    skelAnim = cardGO.GetComponentInChildren<Engine::SkeletonAnimation>();
    if (skelAnim) skelAnim->SetEnabled(false);
    int index = 0;
    // Every skeleton graphic found below the widget becomes a layer, numbered in the order found.
    // IsChildOfCard and IsBehind sort the layers into four kinds, and AllocateAnimLayer hands out
    // a layer only of the exact kind asked for, so renaming these objects or their parents changes
    // which animations can play.
    for (auto* graphic : cardGO.GetComponentsInChildren<Engine::SkeletonGraphic>()) {
        AnimLayerInfo layer;
        layer.id = index++;
        layer.skelGraph = graphic;
        auto* parent = graphic->sceneObject()->parent();
        layer.IsChildOfCard = parent && parent->name() == "Card";
        layer.IsBehind = graphic->sceneObject()->name().find("Back") != std::string::npos;
        graphic->SetEnabled(false);
        // Layers start disabled and free. A layer is enabled when AllocateAnimLayer hands it out.
        layer.MakeAvailable("Init" + debugString, false);
        animLayers.push_back(std::move(layer));
    }
    if (skelAnim && eventHandler) {
        // Old handlers are cleared first so that one skeleton event does not reach the handler
        // more than once.
        SpineTools::ClearAllEventHandlers(skelAnim);
        SpineTools::AddEventHandlerToSkelAnimIfEvent(skelAnim, {"Haptic1", "Haptic2", "Haptic3"}, std::move(eventHandler));
    }
}

// ---- 2. allocating layers and playing on them ------------------------------------------------

AnimLayerInfo* CardUI::AllocateAnimLayer(std::vector<AnimLayerInfo>& layers, const std::string& rawAnimName, int priority,
                                         const std::string& debugString, std::optional<std::string>& primaryAnimName) {
    // Cleared at once so that every early return reports no primary animation, whatever the caller
    // passed in.
    primaryAnimName.reset();
    if (layers.empty()) {
        VuLogger::LogError("AllocateAnimLayer called before mAnimLayers is initialized");
        return nullptr;
    }
    // An animation already playing under the same full name is not started again, whatever the
    // priority; the caller gets null without a log line. The "Behind" form counts as a different
    // name, so both halves of an effect can run together.
    for (const auto& layer : layers)
        if (!layer.IsAvailable() && layer.AnimName() == rawAnimName) return nullptr;
    // The name alone selects the kind of layer. "BehindSTATUS_Burn" loses its six-letter prefix
    // and becomes "STATUS_Burn", so it needs a layer that is both behind and a child of the card;
    // plain "STATUS_Burn" needs a front one on the card, and "REACT_Land" a front one outside it.
    const bool behind = StartsWith(rawAnimName, "Behind");
    const std::string bare = behind ? rawAnimName.substr(6) : rawAnimName;
    const bool status = StartsWith(bare, "STATUS_");
    AnimLayerInfo* chosen = nullptr;
    AnimLayerInfo* weakest = nullptr;
    for (auto& layer : layers) {
        if (layer.IsBehind != behind || layer.IsChildOfCard != status) continue;
        // A free layer of the right kind wins at once, even if a weaker busy one has already been
        // noted.
        if (layer.IsAvailable()) {
            chosen = &layer;
            break;
        }
        // Only a strictly lower priority can be displaced, and the lowest goes first. With busy
        // layers at 20 and 10, a request at 50 takes the one at 10; if all are at 50 the request
        // gets nothing.
        if (layer.Priority() < priority && (!weakest || layer.Priority() < weakest->Priority())) weakest = &layer;
    }
    if (!chosen && weakest) {
        VuLogger::LogWarningFormat("Combat", "Anim {0} is pushing out anim {1} because it is higher priority {2}>{3}", rawAnimName,
                                   weakest->AnimName(), std::to_string(priority), std::to_string(weakest->Priority()));
        chosen = weakest;
    }
    if (!chosen) {
        std::ostringstream message;
        message << "WHAT! There isn't an available AnimLayer for " << rawAnimName << " on " << debugString << " on frame "
                << Engine::Time::frameCount();
        for (const auto& layer : layers)
            message << '\n' << (layer.IsAvailable() ? std::string("-free-") : layer.AnimName()) << ' ' << (layer.IsBehind ? "behind" : "front")
                    << ' ' << (layer.IsChildOfCard ? "child" : "root");
        VuLogger::LogWarning(message.str());
        return nullptr;
    }
    chosen->Allocate(rawAnimName, priority, debugString);
    chosen->Enable(true);
    // Only front animations outside the card count as primary; the member overload uses this to
    // set the reaction time.
    if (!behind && !status) primaryAnimName = rawAnimName;
    return chosen;
}

AnimLayerInfo* CardUI::AllocateAnimLayer(const std::string& animName, int priority) {
    std::optional<std::string> primary;
    auto* layer = AllocateAnimLayer(mAnimLayers, animName, priority, m_instance ? m_instance->shortGUID().ToString() : std::string(), primary);
    // A primary animation replaces the remaining reaction time outright, even with a shorter one,
    // while status and behind animations leave it alone. PerformDeadAnim waits for this time
    // before the card dies.
    if (primary) mReactionTimeRemaining = CalcAnimDuration(*primary);
    return layer;
}

void CardUI::PlayOnCardAnim(const std::string& animName, int priority) {
    auto* layer = AllocateAnimLayer(animName, priority);
    // Without a layer the request is dropped, not queued.
    if (!layer) return;
    auto* graphic = layer->skelGraph.Get();
    SpineTools::TriggerAnim(graphic, animName, 0.0f, false, std::string(), nullptr, true, 0.0f);
    // The callback runs in a later frame, so it keeps the layer's id and a weak reference to the
    // widget rather than raw pointers, and looks the layer up again.
    const int layerId = layer->id;
    const Engine::Ref<CardUI> self(this);
    PerformActionInSeconds(CalcAnimDuration(animName), [self, layerId] {
        auto* widget = self.Get();
        if (!widget) return;
        for (auto& candidate : widget->mAnimLayers)
            if (candidate.id == layerId) candidate.MakeAvailable("PlayOnCardAnim", false);
    });
}

// ---- 3. primary animations and durations -------------------------------------------------

float CardUI::TriggerAnimAndTrack(const std::string& animName, float animStartTime) {
    if (auto* skeleton = mSkelAnim.Get()) SpineTools::TriggerAnim(skeleton, animName, animStartTime, false, std::string(), nullptr, true, 0.0f);
    mCurrAnimName = animName;
    mCurrAnimTimeRemaining = CalcAnimDuration(animName);
    return mCurrAnimTimeRemaining;
}

// An installed runner takes over completely, and its own return value is passed on. The fallback
// plays on the widget's skeleton and does not use the priority.
float CardUI::PlayPrimaryAnim(float initialDelay, const std::string& animName, float animStartTime, int priority, AnimActionID animActionID) {
    if (auto* runner = CardUiSeams::primaryAnimation().get())
        return runner->PlayPrimaryAnim(*this, initialDelay, animName, animStartTime, priority, animActionID);
    // Without the battle's animation task the card plays the animation on itself after the delay.
    const Engine::Ref<CardUI> self(this);
    auto play = [self, animName, animStartTime, animActionID] {
        if (auto* widget = self.Get()) {
            widget->TriggerAnimAndTrack(animName, animStartTime);
            widget->HandleAction(animActionID);
        }
    };
    // A delay of zero has to play here directly: the per-frame walk passes over queued entries
    // whose time is not above zero.
    if (initialDelay > 0.0f) PerformActionInSeconds(initialDelay, std::move(play));
    else play();
    // The result is the time until the animation ends, counted from now. A 1.5 s animation entered
    // at 0.5 s after a 0.3 s delay gives 1.0 + 0.3 = 1.3 s; a start time past the end counts as no
    // playing time.
    return std::max(0.0f, CalcAnimDuration(animName) - animStartTime) + initialDelay;
}

float CardUI::PlayLandingAnim(float moveDuration) {
    auto catalogue = CharacterManager::Get();
    const auto* info = catalogue ? catalogue->GetAnimInfo(CombatAnimID::REACT_Land) : nullptr;
    if (!info) return moveDuration;
    // The move's length serves as the delay, so the landing starts as the card arrives and the
    // result covers both. Without animation data the method still returns the move's length, so a
    // caller can wait on it either way.
    return PlayPrimaryAnim(moveDuration, info->GetRandomAnimName(), info->startTime, info->Priority(), info->animActionID);
}

float CardUI::PlayUpgradeAnim() {
    auto catalogue = CharacterManager::Get();
    const auto* info = catalogue ? catalogue->GetAnimInfo(CombatAnimID::UI_Upgrade) : nullptr;
    if (!info) return 0.0f;
    return PlayPrimaryAnim(0.0f, info->GetRandomAnimName(), info->startTime, info->Priority(), info->animActionID);
}

float CardUI::CalcAnimDuration(const std::string& animName) const {
    // Without a skeleton every animation counts as 0 seconds long.
    return mSkelAnim ? SpineTools::CalcAnimDuration(mSkelAnim.Get(), animName) : 0.0f;
}

std::optional<std::vector<float>> CardUI::CalcTriggerTimes(const std::string& animName, const std::string& triggerName) const {
    return ExtractTriggerTimesFromAnim(animName, triggerName);
}

std::optional<std::vector<float>> CardUI::ExtractTriggerTimesFromAnim(const std::string& animName, const std::string& eventName) const {
    // An empty optional here means there is no skeleton to ask.
    if (!mSkelAnim) return std::nullopt;
    return SpineTools::ExtractTriggerTimesFromAnim(mSkelAnim.Get(), animName, eventName);
}

// ---- 4. effects stopped, shield actions ----------------------------------------------------

void CardUI::StopFX(const std::string& fxName, AnimActionID animActionID, bool triggerEndAnims, AnimHint hint,
                    const std::string& statusIconName) {
    (void)statusIconName;
    StopAnimAction(animActionID, hint);
    const std::string behindName = "Behind" + fxName;
    bool frontFound = false, behindFound = false;
    // Frees at most one front and one behind layer. This comes before the end animations below, so
    // they can take the layers just released.
    for (auto& layer : mAnimLayers) {
        if (frontFound && behindFound) break;
        if (layer.IsAvailable()) continue;
        if (!frontFound && layer.AnimName() == fxName) {
            layer.MakeAvailable("StopFX", false);
            frontFound = true;
        } else if (!behindFound && layer.AnimName() == behindName) {
            layer.MakeAvailable("StopFX", false);
            behindFound = true;
        }
    }
    if (!triggerEndAnims || !mSkelAnim) return;
    // The behind half keeps its prefix, so "BehindX_End" again lands on a behind layer. At
    // priority -1 an end animation cannot displace anything of priority -1 or above, and any
    // request from 0 up may displace it.
    if (frontFound && SpineTools::HasAnimation(mSkelAnim.Get(), fxName + "_End")) PlayOnCardAnim(fxName + "_End", -1);
    if (behindFound && SpineTools::HasAnimation(mSkelAnim.Get(), behindName + "_End")) PlayOnCardAnim(behindName + "_End", -1);
}

void CardUI::HandleAction(AnimActionID actionID) {
    auto* root = shieldRoot.Get();
    auto* shield = shieldAnimator();
    switch (actionID) {
    case AnimActionID::None:
    case AnimActionID::ParagonShift: return;
    case AnimActionID::ShieldActivate:
        if (root) {
            // Tweaks are cleared before the root is shown, because an earlier failure or shutoff
            // may still have a timed hide pending that would switch off the new shield.
            GOTweaker::ClearAllTweaks(root, true);
            root->SetActive(true);
        }
        if (shield) shield->StartActivation();
        return;
    case AnimActionID::ShieldPenetrated:
        if (shield) shield->StartPenetrated();
        return;
    case AnimActionID::ShieldFailure: {
        if (root) GOTweaker::ClearAllTweaks(root, true);
        // The shield reports how long its failure takes, and the root stays visible that long
        // before it is hidden. Without a shield visual the time is 0.
        const float seconds = shield ? shield->StartFailure(0.0f) : 0.0f;
        if (root) GOTweaker::SetActiveInSeconds(root, seconds, false, kShieldColourGroup);
        return;
    }
    }
    // Each case above returns, so only an action with no case reaches this log.
    VuLogger::LogError(std::string("Unhandled case ") + ActionName(actionID));
}

void CardUI::StopAnimAction(AnimActionID animActionID, AnimHint hint) {
    if (animActionID == AnimActionID::None) return;
    // ShieldActivate is the only action that can be stopped; None is ignored and anything else is
    // logged.
    if (animActionID != AnimActionID::ShieldActivate) {
        VuLogger::LogError(std::string("Unhandled case StopAnimAction(") + ActionName(animActionID) + ")");
        return;
    }
    auto* root = shieldRoot.Get();
    // A root that is already hidden has nothing to shut down, which also keeps the depleted
    // animation from playing for a shield that isn't up.
    if (!root || !root->activeSelf()) return;
    auto* shield = shieldAnimator();
    if (hint == AnimHint::SkillDamageDepleted) {
        // The shield breaks only after the current animation has ended, plus a tenth of a second:
        // with 0.4 s left, the failure and the depleted animation both start at 0.5 s. The root is
        // hidden when the time returned by StartFailure is over.
        const float delay = mCurrAnimTimeRemaining + 0.1f;
        const float seconds = shield ? shield->StartFailure(delay) : delay;
        GOTweaker::SetActiveInSeconds(root, seconds, false, kShieldDepletedGroup);
        PlayPrimaryAnim(delay, "REACT_Forcefield_Depleted", 0.0f, 50, AnimActionID::None);
    } else {
        const float seconds = shield ? shield->StartControlledShutoff() : 0.0f;
        GOTweaker::SetActiveInSeconds(root, seconds, false, kShieldColourGroup);
    }
}

// ---- 5. death ------------------------------------------------------------------------------

void CardUI::PerformDeadAnim(float fullDeathDuration) {
    (void)fullDeathDuration;
    // The death runs once; further calls do nothing while HasExploded stays set.
    if (HasExploded) return;
    HasExploded = true;
    float deathDuration = 0.0f;
    if (Pemble::Core::VuStaticVariables::exists()) {
        const float tuned = (*Pemble::Core::VuStaticVariables::instance()).GetFloat("deathDuration");
        // A NaN setting is ignored, which leaves the duration at 0 and the wait to the running
        // reaction alone.
        if (!std::isnan(tuned)) deathDuration = tuned;
    }
    // The wait fits the death animation into the end of the tuned duration, but lets a running
    // reaction finish first. With 2.0 s tuned and a 1.2 s animation the wait is 0.8 s; if a
    // reaction still has 1.5 s left, it is 1.5 s.
    const float wait = std::max(std::max(0.0f, deathDuration - CalcAnimDuration("REACT_Death")), mReactionTimeRemaining);
    auto* content = m_draggableContent.Get();
    if (!content) return;
    auto* contentObject = content->sceneObject();
    const Engine::Ref<CardUI> self(this);
    GOTweaker::Sequence(contentObject, kDeathGroup,
                        {std::make_shared<GOTweaker::GOTweakerWait>(wait, kDeathGroup),
                         std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(contentObject, 0.0f, kDeathGroup, [self](Engine::SceneObject*) {
                             // This runs after the wait, when the widget may be gone, so the
                             // reference is resolved again. The card's visuals are hidden first,
                             // then the death animation takes a layer, and the floating numbers
                             // are given back even if no layer was free.
                             auto* widget = self.Get();
                             if (!widget) return;
                             if (auto* moving = widget->m_draggableContent.Get())
                                 if (auto* visuals = moving->sceneObject()->GetChild(0)) visuals->SetActive(false);
                             auto catalogue = CharacterManager::Get();
                             if (const auto* info = catalogue ? catalogue->GetAnimInfo(CombatAnimID::REACT_Death) : nullptr) {
                                 const std::string name = info->GetRandomAnimName();
                                 if (auto* layer = widget->AllocateAnimLayer(name, info->Priority()))
                                     SpineTools::TriggerAnim(layer->skelGraph.Get(), name, 0.0f, false, std::string(), nullptr, true, 0.0f);
                             }
                             widget->StopTheNumbers();
                         })});
}

// ---- 6. delayed actions, pool push tasks, numbers --------------------------------------------

void CardUI::PerformActionInSeconds(float seconds, std::function<void()> action) {
    // One counter serves all widgets, so ids have gaps within one list but rise from front to
    // back. UpdateLayersAndTimers relies on that when it takes the last entry's id as the newest.
    static int counter = 0;
    mDelayedActions.push_back(DelayedAction{++counter, std::move(action), seconds});
}

void CardUI::DoAllDelayedActionsNow() {
    // The list is taken out before anything runs, so an action that queues another adds to the
    // fresh list instead of the one being walked, and the new entry is left waiting.
    auto pending = std::move(mDelayedActions);
    mDelayedActions.clear();
    std::stable_sort(pending.begin(), pending.end(), [](const DelayedAction& a, const DelayedAction& b) {
        return static_cast<int>((a.seconds - b.seconds) * 100.0f) < 0;
    });
    for (auto& delayed : pending)
        if (delayed.action) delayed.action();
}

void CardUI::SetNumberAnimStyle(const std::string& FXAction) {
    // Only names with the expected prefix are accepted; anything else is logged and the current
    // style stays.
    if (StartsWith(FXAction, "NumberStyle")) mNumberStyle = FXAction;
    else VuLogger::LogError("Unknown command " + FXAction);
}

void CardUI::AddOnePushTask(Engine::SceneObject* go) {
    if (!go) return;
    // An object already on the list gets no second task, however often it is tweaked during one
    // use of the widget.
    for (const auto& recorded : mClearTweakPushTaskAddedForGO)
        if (recorded.Get() == go) return;
    mClearTweakPushTaskAddedForGO.emplace_back(go);
    auto* pool = CardPool::Get();
    if (!pool) return;
    const Engine::Ref<CardUI> self(this);
    const Engine::Ref<Engine::SceneObject> target(go);
    pool->AddPushTask(this, [self, target] {
        if (auto* object = target.Get()) GOTweaker::ClearAllTweaks(object, true);
        // The list is tidied even if the widget is already marked destroyed. Removing the entry
        // lets the same object be registered again in the widget's next use, and entries whose
        // object is gone are dropped along with it.
        if (auto* widget = self.GetIncludingDestroyed())
            std::erase_if(widget->mClearTweakPushTaskAddedForGO, [&](const auto& ref) { return !ref || ref == target; });
    });
}

namespace {
void PushNumber(std::vector<Engine::Ref<NumberUI>>& slots, int index) {
    if (index < 0 || index >= static_cast<int>(slots.size())) return;
    auto* number = slots[static_cast<std::size_t>(index)].Get();
    // The slot is emptied before the number goes back, so a second push of the same index finds
    // nothing and cannot return one number twice. The list keeps its size, so other indices stay
    // valid.
    slots[static_cast<std::size_t>(index)] = {};
    if (!number) return;
    number->sceneObject()->SetActive(false);
    if (auto* pool = NumberPool::Get()) pool->Push(number);
}
}  // namespace

void CardUI::PushHealthNum(int index) { PushNumber(mHealthNumberUIs, index); }
void CardUI::PushAttackNum(int index) { PushNumber(mAttackNumberUIs, index); }

void CardUI::StopTheNumbers() {
    // Walking by index works because PushNumber empties slots without removing them.
    for (int i = 0; i < static_cast<int>(mAttackNumberUIs.size()); ++i) PushAttackNum(i);
    for (int i = 0; i < static_cast<int>(mHealthNumberUIs.size()); ++i) PushHealthNum(i);
}

// ---- 7. per frame; haptics and shakes --------------------------------------------------------

void CardUI::UpdateLayersAndTimers(float deltaTime) {
    for (auto& layer : mAnimLayers) layer.CheckAndStopAnim();
    if (!mDelayedActions.empty()) {
        // Walked from the last entry to the first; entries a callback adds have higher ids and
        // wait for the next frame.
        const int newestAtStart = mDelayedActions.back().id;
        for (std::size_t i = mDelayedActions.size(); i-- > 0;) {
            // A callback may shrink the list, for example through DoAllDelayedActionsNow, so the
            // index is checked again on each step.
            if (i >= mDelayedActions.size()) continue;
            auto& delayed = mDelayedActions[i];
            if (delayed.id > newestAtStart || delayed.seconds <= 0.0f) continue;
            delayed.seconds -= deltaTime;
            if (delayed.seconds > 0.0f) continue;
            // The action is copied before the call: if it queues another action the list may
            // reallocate, which would leave the reference to this entry dangling while its
            // function is still running.
            const auto action = delayed.action;
            if (action) action();
        }
        // Finished entries are removed only after the walk, so the indices hold while callbacks
        // run. The id test keeps entries that were added during this frame.
        std::erase_if(mDelayedActions, [newestAtStart](const DelayedAction& d) { return d.finished() && d.id <= newestAtStart; });
    }
    // This timer is not clamped and may end slightly below zero, such as 0.010 - 0.016 = -0.006.
    // PerformDeadAnim takes the larger of it and a value of at least 0, so the overshoot does not
    // shorten its wait.
    if (mReactionTimeRemaining > 0.0f) mReactionTimeRemaining -= deltaTime;
    if (mCurrAnimTimeRemaining > 0.0f) {
        mCurrAnimTimeRemaining -= deltaTime;
        if (mCurrAnimTimeRemaining <= 0.0f) {
            mCurrAnimName.clear();
            // This timer is set to exactly 0, because StopAnimAction adds it to a delay and an
            // overshoot would shorten that. The name is cleared with it, so no animation is
            // reported as current after its time is up.
            mCurrAnimTimeRemaining = 0.0f;
        }
    }
}

void CardUI::PerformHapticFeedback(int strength) { Haptics::Tap(strength); }

void CardUI::HandleSkeletonEvent(const std::string& eventName) {
    using Hexling::Core::VuEvents;
    // Haptic1 to Haptic3 map to strengths 0 to 2. Strike taps like Haptic2 but also shakes the
    // camera, and Haptic3 shakes it longer and harder. Names not in the table are ignored without
    // a log line.
    if (eventName == "Haptic1") {
        PerformHapticFeedback(0);
    } else if (eventName == "Haptic2") {
        PerformHapticFeedback(1);
    } else if (eventName == "Strike") {
        PerformHapticFeedback(1);
        VuEvents::DispatchEventWithNamedParameters("shakeCamera", "delay", 0, "duration", 0.12, "amount", 0.35, "intensity", 35.0);
    } else if (eventName == "Haptic3") {
        PerformHapticFeedback(2);
        VuEvents::DispatchEventWithNamedParameters("shakeCamera", "delay", 0, "duration", 0.2, "amount", 2, "intensity", 70);
    }
}

}  // namespace Zeph
