// Card pointer behaviours.
//
//   1. The base: the click handler and enabling
//   2. Taps, holds and hard presses
//   3. Dragging: begin, move, end, stop, the drag test

#include "cards/ui/CardPointerBehaviour.h"

#include <cmath>
#include <limits>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Runtime.h"
#include "engine/frame/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "platform/device/Haptics.h"
#include "rules/tuning/VuStaticVariables.h"

using Hexling::Core::VuLogger;

namespace {
// The one drag slot shared by all behaviours: OnBeginDrag claims it, StopDragging and OnDestroy
// release it, and while another behaviour holds it no new drag begins.
Engine::Ref<ClickAndDragPointerBehaviour>& currentDragging() {
    static Engine::Ref<ClickAndDragPointerBehaviour> current;
    return current;
}
Engine::Ref<Engine::Transform>& draggingRoot() {
    static Engine::Ref<Engine::Transform> root;
    return root;
}
// Answers 0 without a tuning table and for NaN, because every ordered comparison with NaN is false
// and would quietly switch off the gesture tests that use the value.
float TuningFloat(const char* key) {
    if (!Pemble::Core::VuStaticVariables::exists()) return 0.0f;
    const float value = (*Pemble::Core::VuStaticVariables::instance()).GetFloat(key);
    return std::isnan(value) ? 0.0f : value;
}
}  // namespace

// ---- 1. the base -------------------------------------------------------------------------

void CardPointerBehaviour::Start() {
    VuBaseMonoBehaviour::Start();
    FindClickHandler();
}

void CardPointerBehaviour::FindClickHandler() {
    // Cleared first, so a search that finds nothing leaves null; pointer down and up then search
    // again, which covers a handler added after Start.
    clickHandler = nullptr;
    if (auto* object = sceneObject())
        for (const auto& component : object->components())
            if (auto* handler = dynamic_cast<ICardClickHandler*>(component.get()); handler && !component->destroyed()) {
                clickHandler = handler;
                return;
            }
}

void CardPointerBehaviour::Enable(bool enabled) {
    // The pointer methods test this flag themselves, so it has to change together with the
    // component's enabled state.
    m_isEnabled = enabled;
    SetEnabled(enabled);
}

// ---- 2. taps, holds and hard presses -------------------------------------------------------

void ClickPointerBehaviour::Call(Zeph::PressCallback& callback, const char* gesture) {
    if (callback.empty()) return;
    // A failing callback must not end the gesture: the callers still have watchers to stop and
    // hold flags to clear after it returns.
    try {
        callback();
    } catch (const std::exception& failure) {
        VuLogger::LogException(failure);
        VuLogger::LogWarning(std::string("[ClickPointerBehaviour] The ") + gesture + " callback failed; the gesture goes on");
    }
}

void ClickPointerBehaviour::StopWatchers() {
    if (holdTimerCoroutine) StopCoroutine(holdTimerCoroutine);
    if (hardPressCoroutine) StopCoroutine(hardPressCoroutine);
    // The handles are emptied so that a later call does not stop the same coroutine again.
    holdTimerCoroutine = {};
    hardPressCoroutine = {};
}

void ClickPointerBehaviour::OnPointerDown(Engine::UI::PointerEventData& data) {
    if (!m_isEnabled) return;
    if (!clickHandler) FindClickHandler();
    // Time, position and pointer id are recorded before the watchers start, because the coroutines
    // measure against them.
    pointerDownTime = Engine::Time::realtimeSinceStartup();
    pointerDownPosition = data.position;
    pointerID = data.pointerId;
    isHoldingCard = false;
    // A second press without a release in between would otherwise leave two hold timers running.
    StopWatchers();
    holdTimerCoroutine = StartCoroutine(HoldTimer(), "ClickPointerBehaviour.Hold");
    hardPressCoroutine = StartCoroutine(HardPressWatcher(), "ClickPointerBehaviour.HardPress");
}

Engine::Routine ClickPointerBehaviour::HoldTimer() {
    // A behaviour disabled during the press keeps waiting here, and the hold starts only once it
    // is enabled again.
    while (Engine::Time::realtimeSinceStartup() - pointerDownTime < minimumHoldTime || !m_isEnabled) {
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
    if (clickHandler) Call(clickHandler->onHoldStart(), "hold start");
    // Set even without a handler or callback; OnPointerUp and CancelPress read it to decide
    // whether a hold has to be ended.
    isHoldingCard = true;
}

Engine::Routine ClickPointerBehaviour::HardPressWatcher() {
    if (!Engine::Input::touchPressureSupported()) co_return;
    const float threshold = TuningFloat("hardPressPressureThreshold");
    while (true) {
        // Event system touch ids count from 0; the engine's touches carry finger ids from 0 too.
        for (int i = 0; i < Engine::Input::touchCount(); ++i) {
            const auto touch = Engine::Input::GetTouch(i);
            if (touch.fingerId != pointerID) continue;
            // The threshold is a fraction of the touch's own maximum: with 0.5 and a maximum of 6,
            // a pressure of 3 fires. Touches whose maximum is 1 or less are passed over.
            if (touch.maximumPossiblePressure > 1.0f && touch.pressure >= touch.maximumPossiblePressure * threshold) {
                OnHardPress();
                // Ending the coroutine here limits a press to one hard press.
                co_return;
            }
        }
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
}

void ClickPointerBehaviour::OnHardPress() {
    if (!clickHandler || clickHandler->onHardPress().empty()) return;
    Zeph::Haptics::Tap(0);
    Call(clickHandler->onHardPress(), "hard press");
    // With the flag cleared and the timer stopped, the coming release calls neither long click nor
    // hold end. The pressure watcher is not stopped here, as it is the caller and ends by itself.
    isHoldingCard = false;
    if (holdTimerCoroutine) StopCoroutine(holdTimerCoroutine);
    holdTimerCoroutine = {};
}

void ClickPointerBehaviour::OnPointerUp(Engine::UI::PointerEventData& data) {
    if (!m_isEnabled) return;
    if (!clickHandler) FindClickHandler();
    const float held = Engine::Time::realtimeSinceStartup() - pointerDownTime;
    if (clickHandler) {
        // The short click depends on distance and time, the long click only on a started hold. A
        // release after the click time but before the hold time therefore calls neither.
        if (std::hypot(data.position.x - pointerDownPosition.x, data.position.y - pointerDownPosition.y) <= maximumDragDistance && held <= maximumClickTime)
            Call(clickHandler->onShortClick(), "short click");
        if (isHoldingCard) {
            Call(clickHandler->onLongClick(), "long click");
            Call(clickHandler->onHoldEnd(), "hold end");
        }
    }
    StopWatchers();
    isHoldingCard = false;
}

// Ends a press without any click, for a drag that another behaviour takes over; a hold that had
// started still gets its hold end.
void ClickPointerBehaviour::CancelPress() {
    StopWatchers();
    if (isHoldingCard && clickHandler) Call(clickHandler->onHoldEnd(), "hold end");
    isHoldingCard = false;
}

// ---- 3. dragging ---------------------------------------------------------------------------

ClickAndDragPointerBehaviour* ClickAndDragPointerBehaviour::currentDraggingBehaviour() { return currentDragging().Get(); }

Engine::Transform* ClickAndDragPointerBehaviour::draggingCardRoot() {
    // The scene is searched only while no root is cached.
    if (!draggingRoot()) {
        // Found by name wherever the scene placed it (above every card container).
        if (auto* runtime = Engine::Runtime::Current())
            runtime->ForEachSceneObject(Engine::FindInactive::Exclude, [](Engine::SceneObject& object) {
                // The walk goes on after a match, so this test keeps the first object found.
                if (!draggingRoot() && object.name() == DRAGGING_CARD_ROOT) draggingRoot() = object.transform();
            });
    }
    return draggingRoot().Get();
}

void ClickAndDragPointerBehaviour::ReadTuning() {
    minimumDragDistance = TuningFloat("cardMinimumDragDistance");
    minimumDragSlope = TuningFloat("cardMinimumDragSlope");
}

void ClickAndDragPointerBehaviour::Start() {
    // The base Start finds the click handler, which the lines below need. The layout read here is
    // the resting place PutContentBack restores, so the content must still lie in its slot.
    ClickPointerBehaviour::Start();
    if (auto* content = clickHandler ? clickHandler->draggableContent() : nullptr) {
        anchorMin = content->anchorMin;
        anchorMax = content->anchorMax;
        pivot = content->pivot;
        draggableAreaStartPosition = content->anchoredPosition;
    }
    ReadTuning();
    using Hexling::Core::VuEvents;
    // Every hand card's behaviour listens to the same three names: they are made once.
    static const std::string stoppingEvents[] = {RESET_DRAGGABLE_CARDS, "vuUIEntityInstanceSpawned", "vuUIEntityInstanceDespawned"};
    // Each behaviour reacts to these events, dragging or not; StopDragging therefore has to work
    // without a drag in progress.
    for (const std::string& event : stoppingEvents)
        VuEvents::RegisterEventListener(event, *this, [this] { StopDragging(true); });
}

void ClickAndDragPointerBehaviour::Reset() {
    reverseDrag = false;
    ReadTuning();
}

void ClickAndDragPointerBehaviour::OnDestroy() {
    // A behaviour destroyed in the middle of a drag must not keep the shared slot.
    if (currentDragging().Get() == this) currentDragging() = {};
    ClickPointerBehaviour::OnDestroy();
}

void ClickAndDragPointerBehaviour::OnHardPress() {
    // A drag wins over a hard press. Otherwise StopDragging runs even when no hard press callback
    // is set.
    if (isDraggingCard) return;
    ClickPointerBehaviour::OnHardPress();
    StopDragging(true);
}

// A drag must be steep enough and go far enough along y, as a fraction of screen height. With
// height 1000, slope limit 1 and distance limit 0.1, a move of (50, 150) has slope 3 and distance
// 0.15 and counts; (200, 150) has slope 0.75 and does not. A purely vertical move passes any slope
// limit, and reverseDrag asks for negative y.
bool ClickAndDragPointerBehaviour::IsCardDeltaADrag(Engine::Vector2 deltaPosition) const {
    const float height = static_cast<float>(Engine::Screen::height());
    const float normalizedY = height > 0 ? deltaPosition.y / height : 0.0f;
    const float slope = deltaPosition.x == 0.0f ? std::numeric_limits<float>::max() : std::fabs(deltaPosition.y) / std::fabs(deltaPosition.x);
    if (slope < minimumDragSlope) return false;
    return reverseDrag ? normalizedY <= -minimumDragDistance : normalizedY >= minimumDragDistance;
}

template <class Handler, class Fn>
void ClickAndDragPointerBehaviour::ForwardUp(Fn&& fn) {
    // The event starts at the parent, because starting at this object would hand it straight back
    // to this behaviour.
    auto* object = sceneObject();
    auto* parent = object ? object->parent() : nullptr;
    if (parent) Engine::UI::ExecuteEvents::ExecuteHierarchy<Handler>(parent, fn);
}

Engine::Vector2 ClickAndDragPointerBehaviour::DeltaSincePress(const Engine::UI::PointerEventData& data) {
    // Position (0, 0) stands for no recorded press, as StopDragging leaves it; measuring then
    // begins at the current position, with a delta of zero.
    if (pointerDownPosition.x == 0.0f && pointerDownPosition.y == 0.0f) pointerDownPosition = data.position;
    return data.position - pointerDownPosition;
}

void ClickAndDragPointerBehaviour::OnBeginDrag(Engine::UI::PointerEventData& data) {
    if (!m_isEnabled) return;
    if (auto* other = currentDragging().Get(); other && other != this) return;
    isDraggingCard = true;
    isHoldingCard = false;
    // Claimed before the content is lifted and the event forwarded, so no other behaviour can
    // begin a drag meanwhile.
    currentDragging() = this;
    // A behaviour above the pressed object (an entry holding card widgets) saw no press of its
    // own: the drag is measured from where the press was, and the pressed widget's own press
    // turns into no hold.
    if (pointerDownPosition.x == 0.0f && pointerDownPosition.y == 0.0f) pointerDownPosition = data.pressPosition;
    if (auto* pressed = data.pointerPress ? data.pointerPress->GetComponent<ClickPointerBehaviour>() : nullptr; pressed && pressed != this)
        pressed->CancelPress();
    // No hold may start during the drag. The pressure watcher may run on, since OnHardPress does
    // nothing while dragging.
    if (holdTimerCoroutine) StopCoroutine(holdTimerCoroutine);
    holdTimerCoroutine = {};
    if (auto* content = clickHandler ? clickHandler->draggableContent() : nullptr) {
        if (auto* root = draggingCardRoot()) LiftContent(*content, *root);
        const auto at = content->position();
        // Keeps the grabbed point under the pointer: content at (300, 200) grabbed at (320, 230)
        // gives offset (20, 30), so a pointer at (400, 300) puts the content at (380, 270).
        mouseOffset = data.position - Engine::Vector2{at.x, at.y};
    }
    ForwardUp<Engine::UI::IBeginDragHandler>([&data](Engine::UI::IBeginDragHandler& h) { h.OnBeginDrag(data); });
}

// The content leaves its slot for the dragging root looking as it did: a stretched content would
// otherwise take the root's (the whole screen's) size, and a scaled slot's scale would be lost.
void ClickAndDragPointerBehaviour::LiftContent(Engine::RectTransform& content, Engine::Transform& root) {
    // Content already under the root is left alone; lifting it twice would overwrite the saved
    // slot size and scale with the lifted ones.
    if (content.parent() == &root) return;
    // Size, scale and position must be read before SetParent and the new anchors change what they
    // are relative to.
    const Engine::Vector2 size = content.size();
    const Engine::Vector2 scale = content.worldScale();
    const Engine::Vector3 at = content.position();
    m_slotSizeDelta = content.sizeDelta;
    m_slotScale = content.localScale;
    content.SetParent(&root, true);
    const auto* rootRect = dynamic_cast<const Engine::RectTransform*>(&root);
    const Engine::Vector2 rootScale = rootRect ? rootRect->worldScale() : Engine::Vector2{1.0f, 1.0f};
    const Engine::Vector2 middle{(content.anchorMin.x + content.anchorMax.x) * 0.5f, (content.anchorMin.y + content.anchorMax.y) * 0.5f};
    // With both anchors on one point, sizeDelta is the full size and no longer depends on the
    // parent. Anchors 0 and 1 become 0.5.
    content.anchorMin = middle;
    content.anchorMax = middle;
    content.sizeDelta = size;
    // Dividing by the root's scale keeps the visible size: world scale 0.5 under a root scaled 2
    // gives local scale 0.25. A root scale of zero falls back to 1.
    content.localScale = {rootScale.x != 0.0f ? scale.x / rootScale.x : 1.0f, rootScale.y != 0.0f ? scale.y / rootScale.y : 1.0f, m_slotScale.z};
    // Set last, because the anchor and size changes above can move the content.
    content.SetPosition(at);
}

void ClickAndDragPointerBehaviour::PutContentBack(Engine::RectTransform& content) {
    // The saved size and scale are written by LiftContent, so they are applied only when the
    // content has left its slot.
    if (content.parent() != transform()) {
        content.SetParent(transform(), true);
        content.sizeDelta = m_slotSizeDelta;
        content.localScale = m_slotScale;
    }
    content.pivot = pivot;
    content.anchorMax = anchorMax;
    content.anchorMin = anchorMin;
    // Follows the pivot and anchors, since the anchored position is measured from them.
    content.anchoredPosition = draggableAreaStartPosition;
    content.localRotationZ = 0.0f;
}

void ClickAndDragPointerBehaviour::OnDrag(Engine::UI::PointerEventData& data) {
    if (!m_isEnabled || !isDraggingCard) return;
    if (auto* content = clickHandler ? clickHandler->draggableContent() : nullptr) {
        const auto delta = DeltaSincePress(data);
        // Inside the dead zone the content returns to its slot, unless snapBackInDeadzone is off.
        // The drag itself stays active, so moving out again lifts the content once more.
        if (IsCardDeltaADrag(delta) || !snapBackInDeadzone) {
            if (auto* root = draggingCardRoot(); root && content->parent() != root) {
                LiftContent(*content, *root);
                content->localRotationZ = 0.0f;
            }
            content->SetPosition({data.position.x - mouseOffset.x, data.position.y - mouseOffset.y, 0.0f});
        } else {
            PutContentBack(*content);
        }
    }
    ForwardUp<Engine::UI::IDragHandler>([&data](Engine::UI::IDragHandler& h) { h.OnDrag(data); });
}

void ClickAndDragPointerBehaviour::OnEndDrag(Engine::UI::PointerEventData& data) {
    if (!m_isEnabled || !isDraggingCard) return;
    // Measured before StopDragging, which clears the press position.
    const auto delta = DeltaSincePress(data);
    const bool isDrag = IsCardDeltaADrag(delta);
    // A move too short or too flat to count goes back to the slot in any case; a real drag stays
    // where it was dropped when snapBackOnEndDrag is off.
    StopDragging(snapBackOnEndDrag || !isDrag);
    ForwardUp<Engine::UI::IEndDragHandler>([&data](Engine::UI::IEndDragHandler& h) { h.OnEndDrag(data); });
    if (isDrag && clickHandler && !clickHandler->onDragEnd().empty()) {
        const float width = static_cast<float>(std::max(1, Engine::Screen::width()));
        const float height = static_cast<float>(std::max(1, Engine::Screen::height()));
        try {
            // The callback gets the move as fractions of the screen: 100 pixels on a width of 1000
            // are 0.1. It runs after the drag state is cleared, so a failure here leaves no drag
            // open.
            clickHandler->onDragEnd()(Engine::Vector2{delta.x / width, delta.y / height});
        } catch (const std::exception& failure) {
            VuLogger::LogException(failure);
        }
    }
}

// Ends the drag state, whether or not a drag is running; without resetPosition the content stays
// under the dragging root.
void ClickAndDragPointerBehaviour::StopDragging(bool resetPosition) {
    isDraggingCard = false;
    isHoldingCard = false;
    pointerDownPosition = {};
    if (auto* content = clickHandler ? clickHandler->draggableContent() : nullptr; content && resetPosition) {
        PutContentBack(*content);
        if (auto* root = draggingCardRoot()) {
            // The root is shared by all cards, so any scale or rotation it gained is taken off
            // before the next drag.
            root->localScale = Engine::Vector3::one();
            root->localRotationZ = 0.0f;
        }
    }
    // Only the holder frees the slot; the stopping events reach idle behaviours too, and they must
    // not release another one's drag.
    if (currentDragging().Get() == this) currentDragging() = {};
}
