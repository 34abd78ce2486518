#pragma once
// VuBaseTutorialPopup: the base of every tutorial popup a UI clip shows. It places its text
// window, fills title and description, dims the screen, and can single out one tagged widget:
// the ghost container lifts it above the dimmer, a finger points at it, and only a touch on its
// area is accepted, passed on to the widget and closing the popup (which ends the clip). The
// back key does nothing while it shows, except for a popup nothing else could close (no
// touches, no showcase, no alternate finish), which the back key hides. A popup hidden by the
// visibility rules (another entity in front) only pauses its step: the step ends when the popup
// hides itself (`isStepFinished`). Title and description follow a change of language (from
// their keys; plain texts stay). Spawned and shown again by UI clips; main thread only.
#include <memory>
#include <string>

#include "core/events/IEventListener.h"
#include "engine/object/Ref.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/EventHandlers.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Pemble::Unity::UI {
class VuGhostContainer;
}

namespace Pemble::Unity::Experimental {

class SimpleSequenceClip;

// Forwards a touch on its own object to a tutorial popup (`proxyObject`, else the nearest one
// above it) or to the touch handlers of another object.
class VuPointerClickProxy final : public Hexling::Unity::VuBaseMonoBehaviour, public Engine::UI::IPointerClickHandler {
public:
    Engine::Ref<Engine::SceneObject> proxyObject;
    std::string method = "OnPointerClick";
    void OnPointerClick(Engine::UI::PointerEventData& data) override;
};

class VuBaseTutorialPopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* ARG_CLICK_TO_CLOSE = "clickToClose";
    static constexpr const char* ARG_BLOCKS_RAYCASTS = "blocksRaycasts";
    static constexpr const char* ARG_REVERSED = "reversed";
    static constexpr const char* ARG_RESTORE_SHOWCASE = "restoreShowcase";
    static constexpr const char* ARG_CLICK_ANYWHERE = "clickAnywhere";
    static constexpr const char* ARG_SHOWCASE_TAG = "showcaseTag";
    static constexpr const char* ARG_SHOWCASE_INDEX = "showcaseIndex";
    static constexpr const char* ARG_FINGER_X_OFFSET = "fingerOffsetX";
    static constexpr const char* ARG_FINGER_Y_OFFSET = "fingerOffsetY";
    static constexpr const char* ARG_FINGER_Z_ROTATION = "fingerRotationZ";
    static constexpr const char* ARG_FINGER_REVERSED = "fingerReversed";
    static constexpr const char* ARG_WINDOW_POS_X = "windowPositionX";
    static constexpr const char* ARG_WINDOW_POS_Y = "windowPositionY";
    static constexpr const char* ARG_WINDOW_ANCHOR_X = "windowAnchorX";
    static constexpr const char* ARG_WINDOW_ANCHOR_Y = "windowAnchorY";
    static constexpr const char* ARG_WINDOW_PIVOT_X = "windowPivotX";
    static constexpr const char* ARG_WINDOW_PIVOT_Y = "windowPivotY";
    static constexpr const char* ARG_WINDOW_PARENT_TAG = "windowParentTag";
    static constexpr const char* ARG_WINDOW_PARENT_INDEX = "windowParentIndex";
    static constexpr const char* ARG_HAS_BACKGROUND = "hasBackground";
    static constexpr const char* ARG_TITLE_TEXT = "title";
    static constexpr const char* ARG_DESCRIPTION_TEXT = "description";
    static constexpr const char* ARG_TITLE_LOCALIZATION_KEY = "titleLocalizationKey";
    static constexpr const char* ARG_DESCRIPTION_LOCALIZATION_KEY = "descriptionLocalizationKey";
    static constexpr const char* ARG_DRAG_INDICATOR_POPUP = "dragIndicatorPrototype";

    // Set in the template.
    Engine::Ref<Engine::RectTransform> windowTransform;
    Engine::Ref<Engine::UI::Image> backgroundImage;
    Engine::Color activeBackgroundColor{0.0f, 0.0f, 0.0f, 0.6f};
    Engine::Ref<Engine::UI::Text> titleLabel, descriptionLabel;
    Engine::Ref<Engine::RectTransform> dismissContainer;
    Engine::Ref<Engine::RectTransform> pointerTransform;

    // Run-time state.
    Engine::Ref<Engine::SceneObject> showcaseObject;
    SimpleSequenceClip* clip = nullptr;
    bool isTapAnywhereToDismiss = false;
    Pemble::Unity::UI::VuUIHandlePtr handleToDestroy;

    void BeginInitialize() override;
    void LateTerminate() override;
    void OnBecomeHidden() override;
    void OnBecomeVisible() override;
    bool OnBackButtonPressed() override;
    void Update() override;
    void OnPointerClick(Engine::UI::PointerEventData& data);    // the touch target's touch, through its proxy

    virtual void Refresh();
    virtual void SetupWindow();
    virtual void SetupLocalization();
    virtual void SetupShowcaseObject();

    Pemble::Unity::UI::VuGhostContainer* ghostContainer();
    bool isStepFinished() const { return m_stepFinished; }      // the popup hid itself (touch or alternate finish)
    bool takesTouches() const;                                   // its touch target is active

protected:
    void OnDestroy() override;
    void FinishStep();                                           // hides the popup and ends the step
    void RunBecomingVisibleSteps();

    bool m_stepFinished = false;
    bool m_backActionPushed = false;
    Hexling::Core::Guid m_tutorialBackAction;
    Hexling::Core::IEventListener m_languageListener;            // its own, so subclasses may listen for themselves
};

}  // namespace Pemble::Unity::Experimental
