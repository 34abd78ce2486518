/*
 * Decides from a control's touches when a tooltip opens and closes, and lays the opened tooltip
 * out against its anchor. The pointer handlers mostly record a wish in m_show and m_hide, which
 * Update turns into ShowTooltip and HideTooltip calls once a timer shared by both delays has run.
 * ShowTooltip packs anchor, text, orientation and animations under the ARG_ names, and
 * BeginInitialize reads them back. Layout there depends on order: text first, then orientation,
 * position, pointer and the fit to the screen. Afterwards the activator follows the tooltip
 * through the state of m_handle.
 */
#include "ui/localization/tooltip/VuTooltip.h"

#include <algorithm>
#include <cmath>

#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "engine/frame/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "ui/manager/VuUIContentBlocker.h"
#include "ui/manager/VuUIManager.h"

namespace Pemble::Unity::Tooltip {

using Pemble::Unity::UI::UIResourceState;
using Pemble::Unity::UI::VuUIManager;

namespace {
// Gives null both for a null component and for an object whose transform is no RectTransform, so
// callers test the result once.
Engine::RectTransform* RectOf(Engine::Component* c) {
    return c ? dynamic_cast<Engine::RectTransform*>(c->sceneObject()->transform()) : nullptr;
}
// Turns v counterclockwise about the z axis and keeps z: (1, 0) by 90 degrees becomes (0, 1).
Engine::Vector3 RotateZ(Engine::Vector3 v, float degrees) {
    const float r = degrees * 3.1415927f / 180.0f;
    return Engine::Vector3{v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r), v.z};
}

// Canvas units kept clear between a tooltip's box and the edge of the screen.
constexpr float kScreenMargin = 16.0f;

// The pointer sits on the box's left or right edge (the box beside the anchor), else on its
// top or bottom edge (the box above or below the anchor).
bool PointerOnSideEdge(PointerPosition p) {
    return p == PointerPosition::RightUpper || p == PointerPosition::RightBottom || p == PointerPosition::LeftBottom ||
           p == PointerPosition::LeftUpper;
}

// The same corner of the box with the pointer on its other edge.
PointerPosition OtherEdge(PointerPosition p) {
    // The cases form pairs that map to each other, so a second call gives the first corner back.
    switch (p) {
    case PointerPosition::UpperRight: return PointerPosition::RightUpper;
    case PointerPosition::RightUpper: return PointerPosition::UpperRight;
    case PointerPosition::RightBottom: return PointerPosition::BottomRight;
    case PointerPosition::BottomRight: return PointerPosition::RightBottom;
    case PointerPosition::BottomLeft: return PointerPosition::LeftBottom;
    case PointerPosition::LeftBottom: return PointerPosition::BottomLeft;
    case PointerPosition::LeftUpper: return PointerPosition::UpperLeft;
    case PointerPosition::UpperLeft: return PointerPosition::LeftUpper;
    }
    // Reached only by a value outside the enum, which is possible because the orientation argument
    // arrives as a plain int.
    return p;
}

// How far the span [lo, hi] must move to lie within [min, max]. A span longer than the room
// keeps its reading start in view: its low end when startAtLow, else its high end.
float ShiftInto(float lo, float hi, float min, float max, bool startAtLow) {
    // With room [16, 1904], the span [-20, 280] moves by 36. The span [0, 2000] is too long, so it
    // moves by 16 when startAtLow, else by -96, and overhangs at the other end.
    if (hi - lo > max - min) return startAtLow ? min - lo : max - hi;
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0.0f;
}
} // namespace

// --- the entity ---------------------------------------------------------------------------

void VuTooltip::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    if (!sizeFitter) sizeFitter = sceneObject()->GetComponentInChildren<Engine::UI::ContentSizeFitter>(Engine::FindInactive::Include);
    // The label must hold its text before PositionPointerImage runs, because the box is measured
    // from its content.
    if (tooltipLabel) tooltipLabel.setText(arguments.GetParameter<std::string>(ARG_TEXT, std::string()));
    const auto anchor = arguments.GetParameter<Engine::Vector2>(ARG_ANCHOR, Engine::Vector2{});
    if (arguments.GetParameter<bool>(ARG_OVERRIDE_ORIENTATION, false)) {
        currentOrientation = static_cast<PointerPosition>(arguments.GetParameter<int>(ARG_ORIENTATION, 0));
    } else {
        currentOrientation = VuTooltipUtility::PointerFromScreenSpace(anchor);
    }
    // PositionPointerImage takes the current position as the point the tip must reach, so the
    // anchor has to be set just before each call to it.
    transform()->SetPosition(Engine::Vector3{anchor.x, anchor.y, 0.0f});
    PositionPointerImage();
    // A box too big for the room beside (or above) its anchor turns its pointer to the corner's
    // other edge when that fits better; a corner the caller chose is kept.
    const bool overridden = arguments.GetParameter<bool>(ARG_OVERRIDE_ORIENTATION, false);
    // The overflow is measured with the box already in place. Only a box that really leaves the
    // room is tried on the other edge.
    if (const float across = OverflowAcrossPointerEdge(); !overridden && across > 0.0f) {
        const auto chosen = currentOrientation;
        currentOrientation = OtherEdge(chosen);
        transform()->SetPosition(Engine::Vector3{anchor.x, anchor.y, 0.0f});
        PositionPointerImage();
        // On a tie the first corner wins. Going back means the whole placement again, since the
        // trial changed the position, the pointer's anchors and its rotation.
        if (OverflowAcrossPointerEdge() >= across) {
            currentOrientation = chosen;
            transform()->SetPosition(Engine::Vector3{anchor.x, anchor.y, 0.0f});
            PositionPointerImage();
        }
    }
    // This runs after the corner is settled, because sliding the box first would hide the overflow
    // that the choice is based on.
    KeepInsideScreen();
    inAnimation = arguments.GetParameter<std::shared_ptr<VuTooltipAnimationBase>>(ARG_IN_ANIMATION, nullptr);
    outAnimation = arguments.GetParameter<std::shared_ptr<VuTooltipAnimationBase>>(ARG_OUT_ANIMATION, nullptr);
}

void VuTooltip::LateInitialize() {
    VuUIEntityInstance::LateInitialize();
    // With raycasts off, the blocker's canvas group no longer catches touches, so they can reach
    // the controls beneath while the tooltip is up.
    if (auto* blocker = contentBlocker.Get())
        if (auto* group = blocker->canvasGroup()) group->blocksRaycasts = false;
}

void VuTooltip::PositionPointerImage() {
    auto* pointer = RectOf(pointerImage.Get());
    auto* box = RectOf(tooltipBackground.Get());
    auto* tip = pointerTip.Get();
    auto* own = dynamic_cast<Engine::RectTransform*>(transform());
    if (!pointer || !box || !tip || !own) return;
    // An earlier call may have left the fitter unconstrained, so the preferred width is restored
    // before measuring. Otherwise the box would keep its old fixed width.
    if (auto* fitter = sizeFitter.Get()) fitter->horizontalFit = Engine::UI::ContentSizeFitter::FitMode::PreferredSize;
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*box);
    // No wider than the screen less its margins, so a narrow screen wraps the text instead.
    const float scale = own->worldScale().x;
    // ScreenRoom is in pixels and maxWidth in canvas units, hence the division: 1000 pixels of
    // room at scale 2 allow 500 units, which beats a maxWidth of 600. A scale of zero falls back
    // to maxWidth.
    const float widest = std::min(maxWidth, scale > 0.0f ? ScreenRoom().width / scale : maxWidth);
    if (box->size().x >= widest) {
        // The fitter has to let go of the width first, or the next rebuild would put the preferred
        // width back. That rebuild then finds the height of the wrapped text.
        if (auto* fitter = sizeFitter.Get()) fitter->horizontalFit = Engine::UI::ContentSizeFitter::FitMode::Unconstrained;
        box->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, widest);
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*box);
        own->sizeDelta = box->size();
    }
    own->sizeDelta = box->size();
    const auto rotation = VuTooltipUtility::RotationFromPointerPosition(currentOrientation);
    pointer->localRotationZ = rotation.z;
    const auto anchor = VuTooltipUtility::AnchorFromPointerPosition(currentOrientation);
    pointer->anchorMin = anchor;
    pointer->anchorMax = anchor;
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*own);
    const auto sign = VuTooltipUtility::PointerOffsetFromPointerPosition(currentOrientation);
    // The offset is worked out in the pointer's unturned frame and then rotated with it. A pointer
    // 40 wide with a tip offset of 4 gives 40 / 2 - 4 = 16, with the side taken from sign.
    const Engine::Vector3 v{(pointer->sizeDelta.x / 2 - pointerTipOffset.x) * sign.x, (pointer->sizeDelta.y / 2 - pointerTipOffset.y) * sign.y, 0.0f};
    const auto placed = RotateZ(v, rotation.z);
    pointer->anchoredPosition = Engine::Vector2{placed.x, placed.y};
    const auto here = transform()->position();
    const auto tipAt = TipPosition();
    // Moves the whole tooltip by the gap between anchor and tip. With the anchor at (500, 300) and
    // the tip at (520, 260), the tooltip goes to (480, 340) and the tip lands on (500, 300).
    transform()->SetPosition(here + (here - tipAt));
}

// Reads the pointer's current localRotationZ, so the result holds only after the rotation for the
// current corner is set. Without a pointer image the tip's own position is returned unturned.
Engine::Vector3 VuTooltip::TipPosition() {
    auto* tip = pointerTip.Get();
    if (!tip) return transform()->position();
    auto* pointer = RectOf(pointerImage.Get());
    if (!pointer) return tip->position();
    // The engine keeps a rotation to the object itself; the tip turns about the pointer's pivot.
    const auto centre = pointer->position();
    const auto turned = RotateZ(tip->position() - centre, pointer->localRotationZ);
    return centre + turned;
}

Engine::Rect VuTooltip::ScreenRoom() {
    const auto* own = dynamic_cast<const Engine::RectTransform*>(transform());
    // The margin grows with the canvas: at scale 2 it is 32 pixels, leaving 1856 by 1016 of a 1920
    // by 1080 screen.
    const float margin = kScreenMargin * (own ? own->worldScale().x : 1.0f);
    const float W = static_cast<float>(Engine::Screen::width());
    const float H = static_cast<float>(Engine::Screen::height());
    return Engine::Rect{margin, margin, std::max(0.0f, W - 2 * margin), std::max(0.0f, H - 2 * margin)};
}

// Adds the overhang at both ends of one axis: x when the pointer is on a side edge, y when it is
// on the top or bottom. Overhang along the pointer's edge is left out, since KeepInsideScreen can
// slide that away.
float VuTooltip::OverflowAcrossPointerEdge() {
    const auto* box = RectOf(tooltipBackground.Get());
    if (!box) return 0.0f;
    const Engine::Rect drawn = box->worldRect();
    const Engine::Rect room = ScreenRoom();
    if (PointerOnSideEdge(currentOrientation))
        return std::max(0.0f, room.x - drawn.x) + std::max(0.0f, drawn.x + drawn.width - (room.x + room.width));
    return std::max(0.0f, room.y - drawn.y) + std::max(0.0f, drawn.y + drawn.height - (room.y + room.height));
}

void VuTooltip::KeepInsideScreen() {
    auto* box = RectOf(tooltipBackground.Get());
    auto* own = dynamic_cast<Engine::RectTransform*>(transform());
    if (!box || !own) return;
    const Engine::Rect drawn = box->worldRect();
    const Engine::Rect room = ScreenRoom();
    // A box too big for the room keeps its left end in view across, and its high y end in view
    // upwards.
    const Engine::Vector2 shift{ShiftInto(drawn.x, drawn.x + drawn.width, room.x, room.x + room.width, true),
                                ShiftInto(drawn.y, drawn.y + drawn.height, room.y, room.y + room.height, false)};
    if (shift.x == 0.0f && shift.y == 0.0f) return;
    transform()->SetPosition(transform()->position() + Engine::Vector3{shift.x, shift.y, 0.0f});
    // The pointer slides back along its edge so its tip stays on the anchor, as far as the box's
    // edge reaches.
    auto* pointer = RectOf(pointerImage.Get());
    if (!pointer) return;
    const Engine::Vector2 scale = own->worldScale();
    const bool alongY = PointerOnSideEdge(currentOrientation);
    // Only the part of the shift that runs along the pointer's edge can be undone. A shift across
    // that edge leaves the pointer where the box carried it.
    const float back = alongY ? -shift.y : -shift.x;
    if (back == 0.0f) return;
    // The rectangle is read again because the box has just moved; the one in drawn is out of date.
    const Engine::Rect moved = box->worldRect();
    const Engine::Vector3 centre = pointer->position();
    // Half the pointer's length, in pixels like the box, keeps the whole pointer on the edge: a
    // box from 100 to 400 and a 40 pixel pointer allow centres from 120 to 380.
    const float half = (alongY ? pointer->sizeDelta.y * scale.y : pointer->sizeDelta.x * scale.x) / 2;
    const float lo = (alongY ? moved.y : moved.x) + half;
    const float hi = (alongY ? moved.y + moved.height : moved.x + moved.width) - half;
    const float now = alongY ? centre.y : centre.x;
    // std::clamp needs lo <= hi, which fails when the edge is shorter than the pointer; the
    // pointer is then centred on it.
    const float wanted = lo <= hi ? std::clamp(now + back, lo, hi) : (lo + hi) / 2;
    Engine::Vector3 target = centre;
    (alongY ? target.y : target.x) = wanted;
    pointer->SetPosition(target);
}

// --- the activator ----------------------------------------------------------------------------

void VuTooltipActivator::OnPointerDown(Engine::UI::PointerEventData& data) {
    if (HoldShow()) RequestShow();
    m_pressPosition = data.position;
}

void VuTooltipActivator::OnPointerEnter(Engine::UI::PointerEventData&) {
    if (HoverShow()) RequestShow();
}

void VuTooltipActivator::OnPointerExit(Engine::UI::PointerEventData&) {
    // Only a request: whether and when the tooltip closes is decided in Update by the timer and
    // tap options.
    if (HoverShow()) RequestHide();
}

float VuTooltipActivator::LongTapCutoff() {
    auto settings = VuTooltipModule::Settings();
    return settings ? settings->longTapCutoff : 0.75f;
}

bool VuTooltipActivator::ControlInteractable() const {
    auto* control = m_interactable.Get();
    return control && control->IsInteractable();
}

// Swaps the control's event with the activator's member, so the control's own click no longer
// reaches its listeners until HandleClickEvent invokes them. Other kinds of control are left alone
// and m_standsIn stays false.
void VuTooltipActivator::TakeControlEvent() {
    auto* control = m_interactable.Get();
    if (auto* button = dynamic_cast<Engine::UI::Button*>(control)) button->onClick.Swap(onClickEvent);
    else if (auto* toggle = dynamic_cast<Engine::UI::Toggle*>(control)) toggle->onValueChanged.Swap(onToggleEvent);
    else if (auto* dropdown = dynamic_cast<Engine::UI::Dropdown*>(control)) dropdown->onValueChanged.Swap(onDropdownEvent);
    else return;
    m_standsIn = true;
}

void VuTooltipActivator::GiveControlEventBack() {
    // A second swap undoes the first, so it may run only once per take; without the flag an extra
    // call would exchange the events again.
    if (!m_standsIn) return;
    m_standsIn = false;
    auto* control = m_interactable.Get();
    if (auto* button = dynamic_cast<Engine::UI::Button*>(control)) button->onClick.Swap(onClickEvent);
    else if (auto* toggle = dynamic_cast<Engine::UI::Toggle*>(control)) toggle->onValueChanged.Swap(onToggleEvent);
    else if (auto* dropdown = dynamic_cast<Engine::UI::Dropdown*>(control)) dropdown->onValueChanged.Swap(onDropdownEvent);
}

// Does nothing unless the event was taken, so a control that kept its own event is not fired
// twice. Toggle and dropdown listeners get the value the control holds at this moment.
void VuTooltipActivator::HandleClickEvent() {
    if (!m_standsIn) return;
    auto* control = m_interactable.Get();
    if (dynamic_cast<Engine::UI::Button*>(control)) onClickEvent.Invoke();
    else if (auto* toggle = dynamic_cast<Engine::UI::Toggle*>(control)) onToggleEvent.Invoke(toggle->isOn());
    else if (auto* dropdown = dynamic_cast<Engine::UI::Dropdown*>(control)) onDropdownEvent.Invoke(dropdown->value());
}

void VuTooltipActivator::OnEnable() {
    m_interactable = sceneObject()->GetComponent<Engine::UI::Selectable>();
    m_isInteractable = false;
    if (!m_interactable) return;
    if (ControlInteractable()) {
        m_isInteractable = true;
        if (isDynamic) {
            // The override flags must be on, or the getters would go on reading entityData and
            // ignore the options set here and in Update.
            overrideShowOptions = true;
            hoverShow = holdShow = tapShow = false;
            overrideHideOptions = true;
            timerHide = tapHide = true;
        } else {
            tapShow = false;
            TakeControlEvent();
        }
    } else if (isDynamic) {
        overrideShowOptions = true;
        holdShow = false;
        tapShow = true;
        hoverShow = entityData.hoverShow;
        overrideHideOptions = true;
        timerHide = tapHide = true;
        m_isInteractable = true;
    }
}

void VuTooltipActivator::OnPointerUp(Engine::UI::PointerEventData& data) {
    if (HoldShow()) {
        RequestHide();
        // Update counts the timer while the press is held, so with a cutoff of 0.75 a count of 0.3
        // is a click and 0.9 is not. A press that opened the tooltip is never a click.
        if (m_isInteractable && ControlInteractable() && m_internalTimer < LongTapCutoff() && !m_tooltipDisplayed) HandleClickEvent();
        return;
    }
    if (m_isInteractable && ControlInteractable()) {
        HandleClickEvent();
        return;
    }
    const float dx = data.position.x - m_pressPosition.x;
    const float dy = data.position.y - m_pressPosition.y;
    if (TapShow() && !m_tooltipDisplayed && dx * dx + dy * dy <= dragTreshold) {
        ShowTooltip();
        // Asking for the hide at once starts the closing countdown, as a tap has no later release
        // or exit to ask for it.
        RequestHide();
    }
}

void VuTooltipActivator::Update() {
    const float dt = Engine::Time::deltaTime();
    if (isDynamic && m_isInteractable) {
        // A dynamic tooltip follows its control each frame: tapping shows it only while the
        // control is disabled, and hovering too if the kind allows it.
        tapShow = !ControlInteractable();
        if (entityData.hoverShow) hoverShow = tapShow;
    }
    if (m_show && !m_tooltipDisplayed) {
        // The timer is tested before it grows, so a show time of 0 opens the tooltip in the first
        // Update after the request.
        if (m_internalTimer >= ShowTime()) {
            ShowTooltip();
        } else {
            m_internalTimer += dt;
        }
    }
    const auto state = m_handle ? m_handle->state() : UIResourceState::Invalid;
    // HideTooltip has already cleared m_tooltipDisplayed in this case, so the timed branch below
    // could not close the tooltip; this flag does it instead.
    if (m_hideWhenVisible && state == UIResourceState::Visible) {
        m_hideWhenVisible = false;
        HideTooltip();
    } else if (m_hide && m_tooltipDisplayed && TimerHide()) {
        if (m_internalTimer >= HideTime()) {
            HideTooltip();
        } else {
            m_internalTimer += dt;
        }
    }
    const bool primaryDown = Engine::Input::GetMouseButtonDown(0) ||
                             (Engine::Input::touchCount() > 0 && Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Began);
    // A nonzero timer means the closing countdown has begun. If the timed hide has just run, both
    // the flag and the timer are cleared and this does not hide twice.
    if (m_tooltipDisplayed && TapHide() && m_hide && m_internalTimer != 0.0f && primaryDown) HideTooltip();
    // Also covers a tooltip closed from elsewhere, such as by another activator's DespawnCategory.
    // Dropping the handle readies this one to show again, and if m_show is still set the delay
    // starts over.
    if (state == UIResourceState::Hidden || state == UIResourceState::Terminated) {
        m_internalTimer = 0.0f;
        m_tooltipDisplayed = false;
        m_handle.reset();
        m_hideWhenVisible = false;
    }
}

void VuTooltipActivator::OnDisable() {
    // Must come while m_interactable still refers to the control whose event was taken; OnEnable
    // looks the control up anew.
    GiveControlEventBack();
    if (m_handle && m_handle->state() == UIResourceState::Visible) {
        if (auto manager = VuUIManager::Get()) manager->DespawnHandle(m_handle);
    }
    m_internalTimer = 0.0f;
    m_tooltipDisplayed = false;
}

// The copied values count only where the matching override flag is on, and this does not set those
// flags.
void VuTooltipActivator::SetDefaultEntityValues() {
    tooltipInAnimation = entityData.tooltipInAnimation;
    tooltipOutAnimation = entityData.tooltipOutAnimation;
    bypassAnimation = entityData.bypassAnimation;
    showTime = entityData.showTime;
    hideTime = entityData.hideTime;
    hoverShow = entityData.hoverShow;
    holdShow = entityData.holdShow;
    tapShow = entityData.tapShow;
    timerHide = entityData.timerHide;
    tapHide = entityData.tapHide;
}

void VuTooltipActivator::DebugUIElement(const std::string& message) { Engine::Log::Info(message); }

void VuTooltipActivator::ShowTooltip() {
    auto manager = VuUIManager::Get();
    // Nothing has changed yet, so a timed request stays pending and Update tries again on the next
    // frame.
    if (!manager) return;
    manager->DespawnCategory("tooltip");
    Engine::Vector3 anchor = transform()->position();
    if (auto* a = tooltipAnchor.Get()) anchor = a->position();
    // The mouse wins over tooltipAnchor, which wins over the object's own position.
    if (showOnCursor && Engine::Input::mousePresent()) {
        const auto mouse = Engine::Input::mousePosition();
        anchor = {mouse.x, mouse.y, 0.0f};
    }
    auto settings = VuTooltipModule::Settings();
    std::shared_ptr<VuTooltipAnimationBase> in, out;
    if (!BypassAnimation()) {
        in = TooltipInAnimation() ? TooltipInAnimation() : (settings ? settings->defaultInAnimation : nullptr);
        out = TooltipOutAnimation() ? TooltipOutAnimation() : (settings ? settings->defaultOutAnimation : nullptr);
    }
    std::string text = tooltipText;
    if (isLocalized && Hexling::Core::VuTextTools::localizer) text = Hexling::Core::VuTextTools::localizer->Translate(tooltipLocalizationKey);
    // The callback has the last word, even when it returns an empty string. Without a localizer, a
    // localized tooltip falls back to tooltipText.
    if (setTooltipContent) text = setTooltipContent();
    Hexling::Core::EventParamsInfo args;
    args.Add(VuTooltip::ARG_ANCHOR, Engine::Vector2{anchor.x, anchor.y});
    args.Add(VuTooltip::ARG_TEXT, text);
    args.Add(VuTooltip::ARG_OVERRIDE_ORIENTATION, overrideOrientation);
    if (overrideOrientation) args.Add(VuTooltip::ARG_ORIENTATION, static_cast<int>(fixedOrientation));
    args.Add(VuTooltip::ARG_IN_ANIMATION, in);
    args.Add(VuTooltip::ARG_OUT_ANIMATION, out);
    m_handle = manager->Spawn<VuTooltip>(entityData.data(), args);
    // From here the timer counts towards hiding. Clearing m_hideWhenVisible keeps a hide meant for
    // the previous tooltip from closing this one.
    m_internalTimer = 0.0f;
    m_tooltipDisplayed = true;
    m_hideWhenVisible = false;
}

void VuTooltipActivator::HideTooltip() {
    if (m_handle) {
        const auto state = m_handle->state();
        if (state == UIResourceState::Visible) {
            if (auto* tooltip = m_handle->entity()) tooltip->Despawn();
        } else if (state == UIResourceState::Spawning || state == UIResourceState::Initializing) {
            // Still opening: close it the moment it is visible instead of leaving it up for good.
            m_hideWhenVisible = true;
        }
    }
    // The handle is kept, so Update can still see the tooltip finish closing and only then let go
    // of it.
    m_internalTimer = 0.0f;
    m_tooltipDisplayed = false;
}

} // namespace Pemble::Unity::Tooltip
