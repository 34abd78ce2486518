#pragma once
// VuUIEntityInstance: the base of every screen and popup. The UI manager
// creates it from its definition's template, fills arguments, entityData,
// handle and contentBlocker, then drives BeginInitialize → Initialize (the
// in-animation) → LateInitialize, and later BeginTerminate → Terminate (the
// out-animation) → LateTerminate. A screen overrides these (calling the base
// first), reads its inputs from `arguments` and reports results in fields that
// the caller reads in the handle's onDespawned. Trap: the base BeginInitialize
// clears the animations, so a subclass sets them after calling it. Screens
// close themselves with Despawn(); nothing else destroys them. An entity whose
// id the manager keeps (VuUIManager::KeepEntity) is not destroyed at its
// despawn: the same instance is spawned again later, after PrepareToShowAgain,
// which a kept screen overrides to look as its template again. Main thread only.
#include <memory>

#include "core/base/Guid.h"
#include "core/events/EventParamsInfo.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/IUGUIAnimation.h"
#include "ui/manager/VuUIEntityData.h"
#include "ui/manager/VuUIHandle.h"
#include "ui/manager/VuUIResource.h"

namespace Pemble::Unity::UI {

class VuUIContentBlocker;

class VuUIEntityInstance : public VuUIResource {
public:
    static constexpr const char* EXTENSION = "entity";
    enum class BackAction : std::int32_t { DoNothing = 0, Despawn = 1, DespawnWithoutAnimation = 2, HideEntity = 3, Custom = 100 };

    // Set by the manager at spawn.
    Hexling::Core::EventParamsInfo arguments;     // the spawn arguments
    VuUIEntityData entityData;                    // the definition it was spawned from
    std::shared_ptr<VuUIHandleBase> handle;       // its handle, dropped at late termination
    VuWeakLink<VuUIContentBlocker> contentBlocker;

    // Authored on the template.
    bool registerBackAction = false;              // push a back action when initialising
    bool consumeIfHidden = false;                 // a press reaching it while Hidden counts as consumed
    BackAction backAction = BackAction::DoNothing;
    Engine::Ref<Engine::UI::Button> backActionButton;   // optional close button: presses the back action

    // Set by a subclass after the base BeginInitialize.
    std::shared_ptr<IUGUIAnimation> inAnimation;
    std::shared_ptr<IUGUIAnimation> outAnimation;
    Hexling::Core::Guid backActionGUID;           // its entry on the back-button stack

    const std::string& id() const override { return entityData.id; }
    std::string extension() const override { return EXTENSION; }

    virtual bool doesRequireInitializeCoroutine() const { return inAnimation != nullptr; }
    virtual void BeginInitialize();               // joins the layer, address, back action
    virtual Engine::Routine Initialize();         // plays the in-animation
    virtual void LateInitialize();                // state Visible
    virtual bool doesRequireTerminateCoroutine() const { return outAnimation != nullptr; }
    virtual void Despawn();                       // asks the manager, only while Visible or Hidden
    virtual void BeginTerminate();                // state Terminating; removes the back action
    virtual Engine::Routine Terminate();          // plays the out-animation
    virtual void LateTerminate();                 // state Terminated; leaves the layer, drops links
    virtual void OnBecomeHidden() {}
    virtual void OnBecomeVisible() {}
    virtual void SetVisiblity(bool isVisible);    // between Visible and Hidden only
    virtual bool OnBackButtonPressed();           // true when the press was consumed
    // A kept entity about to be spawned again: the base forgets the last show's visibility and
    // restores the canvas group as the template had it; a kept screen also puts back what its
    // last show changed (calling the base first).
    virtual void PrepareToShowAgain();
    // A kept entity the manager built ahead of its first spawn (while a scene is set up): a
    // screen may build here what its shows would otherwise build at the first show.
    virtual void PrepareAhead() {}

    void InvokeBackAction();                      // a close button's click: presses the whole stack's back action
    // The visibility pass's SetVisiblity: it shows again only what it hid itself. An entity
    // that hid itself (a finished tutorial step, the HideEntity back action) stays hidden until
    // it is shown on purpose.
    void ApplyVisibilityRule(bool isVisible);
    bool isHiddenOnRequest() const { return m_hiddenOnRequest; }

protected:
    void Awake() override;                        // also notes the canvas group's authored look

private:
    Engine::Routine PlayAnimation(std::shared_ptr<IUGUIAnimation> animation);

    bool m_hiddenOnRequest = false;               // hidden by a call outside the visibility pass
    bool m_applyingRule = false;                  // SetVisiblity is running for the visibility pass
    bool m_backButtonBound = false;               // the close button's listener, added once per instance
    float m_authoredAlpha = 1.0f;                 // the canvas group as the template had it
    bool m_authoredBlocksRaycasts = true;
};

} // namespace Pemble::Unity::UI
