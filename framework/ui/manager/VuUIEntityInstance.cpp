/*
 * Carries a screen or popup from joining its layer to leaving it, with m_state as the gate for
 * what is accepted on the way. Despawning needs Visible or Hidden, and visibility switches only
 * between those two, so such requests have no effect while the entity is initialising or
 * terminating. Closing goes through the manager by handle; the object is not destroyed here. A
 * visibility change also rebuilds the content blocker, which chooses its place by the entities'
 * states.
 */
#include "ui/manager/VuUIEntityInstance.h"

#include "core/base/VuLogger.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "ui/manager/VuBackActionListener.h"
#include "ui/manager/VuUIContentBlocker.h"
#include "ui/manager/VuUILayer.h"
#include "ui/manager/VuUIManager.h"

namespace Pemble::Unity::UI {

using Hexling::Core::VuLogger;

void VuUIEntityInstance::Awake() {
    VuUIResource::Awake();
    if (auto* group = canvasGroup()) {
        // Noted before any show changes the group, so PrepareToShowAgain can return to these
        // values.
        m_authoredAlpha = group->alpha;
        m_authoredBlocksRaycasts = group->blocksRaycasts;
    }
}

void VuUIEntityInstance::PrepareToShowAgain() {
    m_hiddenOnRequest = false;
    m_applyingRule = false;
    // The last show's late termination forgot the group; the component is still there.
    m_canvasGroup = sceneObject()->GetComponent<Engine::UI::CanvasGroup>();
    if (auto* group = canvasGroup()) {
        group->alpha = m_authoredAlpha;
        group->blocksRaycasts = m_authoredBlocksRaycasts;
    }
}

void VuUIEntityInstance::BeginInitialize() {
    m_state = UIResourceState::Initializing;
    if (auto* layer = parentLayer()) layer->AddUIEntity(this, false);
    RecalculateURI();
    inAnimation.reset();
    outAnimation.reset();
    if (registerBackAction) {
        if (auto* listener = VuBackActionListener::Get()) {
            // The listener may hold the action longer than the entity lives, so only a weak link
            // is captured. Once the entity is gone the action returns false and the press is not
            // consumed.
            VuWeakLink<VuUIEntityInstance> self(this);
            backActionGUID = listener->EnqueueAction([self] {
                auto* entity = self.Get();
                return entity != nullptr && entity->OnBackButtonPressed();
            });
        }
    }
    // Once per instance: a kept entity initialises again at every show.
    if (auto* button = backActionButton.Get(); button && !m_backButtonBound) {
        m_backButtonBound = true;
        Engine::Ref<VuUIEntityInstance> self(this);
        button->onClick.AddListener([self] {
            if (auto* entity = self.Get()) entity->InvokeBackAction();
        });
    }
}

// Taking the shared pointer by value keeps a copy in the coroutine frame, so resetting inAnimation
// or outAnimation cannot free an animation that is still playing. A null animation ends the
// routine at once.
Engine::Routine VuUIEntityInstance::PlayAnimation(std::shared_ptr<IUGUIAnimation> animation) {
    if (!animation) co_return;
    auto* rect = dynamic_cast<Engine::RectTransform*>(sceneObject()->transform());
    // The animation runs on the entity, so it stops if the entity is destroyed.
    auto running = StartCoroutine(animation->Animate(rect));
    co_yield running;
}

Engine::Routine VuUIEntityInstance::Initialize() { return PlayAnimation(inAnimation); }

void VuUIEntityInstance::LateInitialize() { m_state = UIResourceState::Visible; }

void VuUIEntityInstance::Despawn() {
    auto manager = VuUIManager::Get();
    if (!manager) return;
    // Also stops repeated requests: after BeginTerminate the state is Terminating, so a second
    // Despawn does nothing.
    if (m_state != UIResourceState::Visible && m_state != UIResourceState::Hidden) return;
    manager->DespawnHandle(handle);
}

void VuUIEntityInstance::BeginTerminate() {
    m_state = UIResourceState::Terminating;
    if (!backActionGUID.IsEmpty()) {
        if (auto* listener = VuBackActionListener::Get()) listener->Dequeue(backActionGUID);
    }
}

Engine::Routine VuUIEntityInstance::Terminate() { return PlayAnimation(outAnimation); }

void VuUIEntityInstance::LateTerminate() {
    m_state = UIResourceState::Terminated;
    if (auto* layer = parentLayer()) layer->RemoveUIEntity(this, false);
    handle.reset();
    contentBlocker.Reset();
    inAnimation.reset();
    outAnimation.reset();
    // The dropped links include the canvas group, which is why PrepareToShowAgain fetches it again
    // for a kept entity.
    DropResourceLinks();
}

void VuUIEntityInstance::ApplyVisibilityRule(bool isVisible) {
    if (isVisible && m_hiddenOnRequest) return;
    // Tells SetVisiblity that the visibility pass is calling, so a hide made here is not recorded
    // as a request.
    m_applyingRule = true;
    SetVisiblity(isVisible);
    m_applyingRule = false;
}

void VuUIEntityInstance::SetVisiblity(bool isVisible) {
    auto* group = canvasGroup();
    if (isVisible) {
        if (m_state != UIResourceState::Hidden) return;
        m_hiddenOnRequest = false;
        m_state = UIResourceState::Visible;
        if (group) {
            group->alpha = 1.0f;
            group->blocksRaycasts = true;
        }
    } else {
        if (m_state != UIResourceState::Visible) return;
        // After a HideEntity back action this is true, and a later ApplyVisibilityRule(true)
        // returns early. After a hide by the pass it is false, so the pass can show the entity
        // again.
        m_hiddenOnRequest = !m_applyingRule;
        m_state = UIResourceState::Hidden;
        if (group) {
            group->alpha = 0.0f;
            group->blocksRaycasts = false;
        }
    }
    // Has to follow the change of m_state, which the blocker reads to find its top entity. The
    // hooks come last, when state, canvas group and blocker already agree.
    if (auto* blocker = contentBlocker.Get()) blocker->Rebuild();
    if (isVisible) {
        OnBecomeVisible();
    } else {
        OnBecomeHidden();
    }
}

bool VuUIEntityInstance::OnBackButtonPressed() {
    // A press that reaches a screen still playing its in-animation stops here: passing it
    // on would close whatever is below the screen the player is looking at.
    if (m_state == UIResourceState::Initializing) return true;
    if (m_state != UIResourceState::Visible && m_state != UIResourceState::Hidden) return false;
    // Worked out before the switch because the action can change m_state: HideEntity turns a
    // Visible entity Hidden, yet the press still counts as consumed.
    const bool consumed = m_state == UIResourceState::Visible ? true : consumeIfHidden;
    switch (backAction) {
    case BackAction::DoNothing: break;
    case BackAction::Despawn: Despawn(); break;
    case BackAction::DespawnWithoutAnimation:
        // With no out-animation, the base doesRequireTerminateCoroutine returns false.
        outAnimation.reset();
        Despawn();
        break;
    case BackAction::HideEntity: SetVisiblity(false); break;
    case BackAction::Custom:
        VuLogger::LogError("UI", "[VuUIEntityInstance] Back button action is set to `Custom` but no override was provided");
        break;
    }
    return consumed;
}

void VuUIEntityInstance::InvokeBackAction() {
    auto* listener = VuBackActionListener::Get();
    if (listener && VuBackActionListener::IsBackActionPossible()) listener->ForceBackAction();
}

} // namespace Pemble::Unity::UI
