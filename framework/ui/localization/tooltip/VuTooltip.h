#pragma once
// VuTooltip: the speech-bubble entity. It shows "tooltip_text", picks the
// corner of its pointer from where "tooltip_anchor_position" lies on the
// screen (or takes "tooltip_orientation" when overridden), sizes its box to the
// text up to maxWidth and moves itself so that the pointer's tip lands on the
// anchor. A box that would leave the screen is kept inside it, a margin from
// the edge: when it is too big for the room beside its anchor the pointer moves
// to the corner's other edge (box above or below instead), then the box slides
// in and its pointer slides back along the edge to stay on the anchor.
//
// VuTooltipActivator: watches the touches on a control (hover, press-and-hold,
// tap) and shows and hides its kind of tooltip; one tooltip is open at a time.
// A hide asked for while the tooltip is still animating in closes it as soon
// as it becomes visible. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "core/text/AnyText.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/layout/Fitters.h"
#include "ui/localization/tooltip/VuTooltipSettings.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/manager/VuUIHandle.h"

namespace Pemble::Unity::Tooltip {

class VuTooltip : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* ARG_ANCHOR = "tooltip_anchor_position";
    static constexpr const char* ARG_TEXT = "tooltip_text";
    static constexpr const char* ARG_OVERRIDE_ORIENTATION = "tooltip_override_orientation";
    static constexpr const char* ARG_ORIENTATION = "tooltip_orientation";
    static constexpr const char* ARG_IN_ANIMATION = "tooltip_in_animation";
    static constexpr const char* ARG_OUT_ANIMATION = "tooltip_out_animation";

    Hexling::Unity::AnyText tooltipLabel;
    Engine::Ref<Engine::UI::Image> pointerImage;
    Engine::Ref<Engine::UI::Image> tooltipBackground;
    float maxWidth = 600.0f;
    Engine::Ref<Engine::Transform> pointerTip;
    Engine::Vector2 pointerTipOffset;
    PointerPosition currentOrientation = PointerPosition::UpperRight;
    Engine::Ref<Engine::UI::ContentSizeFitter> sizeFitter;

    void BeginInitialize() override;
    void LateInitialize() override;
    void PositionPointerImage();
    Engine::Vector3 TipPosition();                   // where the pointer's tip is, turned with the pointer

private:
    Engine::Rect ScreenRoom();                      // the screen less its margin, screen pixels
    float OverflowAcrossPointerEdge();               // how far the box leaves the screen away from its pointer's edge
    void KeepInsideScreen();                         // moves the box in; the pointer keeps to the anchor along its edge
};

class VuTooltipActivator : public Hexling::Unity::VuBaseMonoBehaviour,
                           public Engine::UI::IPointerDownHandler,
                           public Engine::UI::IPointerUpHandler,
                           public Engine::UI::IPointerEnterHandler,
                           public Engine::UI::IPointerExitHandler {
public:
    VuTooltipEntityData entityData;
    Engine::Ref<Engine::RectTransform> tooltipAnchor;
    bool isLocalized = false;
    std::string tooltipLocalizationKey;
    std::string tooltipText;
    bool overrideOrientation = false;
    PointerPosition fixedOrientation = PointerPosition::UpperRight;
    bool overrideAnimations = false;
    std::shared_ptr<VuTooltipAnimationBase> tooltipInAnimation, tooltipOutAnimation;
    bool bypassAnimation = false;
    bool overrideTimeOptions = false;
    float showTime = 2.0f, hideTime = 0.5f;
    bool overrideShowOptions = false;
    bool hoverShow = false, holdShow = false, tapShow = false;
    bool overrideHideOptions = false;
    bool timerHide = true, tapHide = false;
    std::function<std::string()> setTooltipContent;
    float dragTreshold = 1.0f;
    bool showOnCursor = false;                 // anchor at the mouse pointer when a mouse is present
    bool isDynamic = false;                    // show only while the object's control is not interactable

    // While the activator stands in for its control (a tooltip on an interactable control), the
    // control's own event is kept here and invoked by the activator when a touch is a click.
    Engine::UI::UIEvent<> onClickEvent;
    Engine::UI::UIEvent<bool> onToggleEvent;
    Engine::UI::UIEvent<int> onDropdownEvent;

    void ShowTooltip();
    void HideTooltip();
    const VuTooltipEntityData& GetEntityData() const { return entityData; }
    void SetDefaultEntityValues();                  // the kind's animation, time, show and hide options become the own ones
    void DebugUIElement(const std::string& message);   // to the engine log; for a control's event on a template
    std::shared_ptr<VuTooltipAnimationBase> TooltipInAnimation() const { return overrideAnimations ? tooltipInAnimation : entityData.tooltipInAnimation; }
    std::shared_ptr<VuTooltipAnimationBase> TooltipOutAnimation() const { return overrideAnimations ? tooltipOutAnimation : entityData.tooltipOutAnimation; }
    bool BypassAnimation() const { return overrideAnimations ? bypassAnimation : entityData.bypassAnimation; }
    float ShowTime() const { return overrideTimeOptions ? showTime : entityData.showTime; }
    float HideTime() const { return overrideTimeOptions ? hideTime : entityData.hideTime; }
    bool HoverShow() const { return overrideShowOptions ? hoverShow : entityData.hoverShow; }
    bool HoldShow() const { return overrideShowOptions ? holdShow : entityData.holdShow; }
    bool TapShow() const { return overrideShowOptions ? tapShow : entityData.tapShow; }
    bool TimerHide() const { return overrideHideOptions ? timerHide : entityData.timerHide; }
    bool TapHide() const { return overrideHideOptions ? tapHide : entityData.tapHide; }
    const Pemble::Unity::UI::VuUIHandleOf<VuTooltip>& handle() const { return m_handle; }
    bool tooltipDisplayed() const { return m_tooltipDisplayed; }

    void OnPointerDown(Engine::UI::PointerEventData& data) override;
    void OnPointerUp(Engine::UI::PointerEventData& data) override;
    void OnPointerEnter(Engine::UI::PointerEventData& data) override;
    void OnPointerExit(Engine::UI::PointerEventData& data) override;

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool ControlInteractable() const;
    static float LongTapCutoff();                         // the settings' press length below which a press is a click
    void HandleClickEvent();
    void TakeControlEvent();
    void GiveControlEventBack();
    void RequestShow() { m_show = true; m_hide = false; }
    void RequestHide() { m_show = false; m_hide = true; }
    float m_internalTimer = 0.0f;
    bool m_tooltipDisplayed = false;
    bool m_show = false;
    bool m_hide = false;
    bool m_hideWhenVisible = false;       // a hide came while the tooltip was still opening
    Engine::Vector2 m_pressPosition;
    Pemble::Unity::UI::VuUIHandleOf<VuTooltip> m_handle;
    Engine::Ref<Engine::UI::Selectable> m_interactable;   // the object's control, found when enabled
    bool m_isInteractable = false;
    bool m_standsIn = false;                              // holds the control's event
};

} // namespace Pemble::Unity::Tooltip
