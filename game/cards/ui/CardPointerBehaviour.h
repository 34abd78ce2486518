#pragma once
// Card pointer behaviours: the component beside a card-shaped widget (an ICardClickHandler on
// the same object) that turns touches into gestures and calls the widget's press callbacks:
//   NullPointerBehaviour           reacts to nothing
//   ClickPointerBehaviour          tap (short click), hold start and end, long click, hard press
//   ClickAndDragPointerBehaviour   the same, plus dragging the widget's draggable content up
//                                  (or down) out of its slot and dropping it
// A widget gets one through SetPointerBehaviour<T> and keeps at most one. Press times follow
// the device clock (Time::realtimeSinceStartup), not game time. At most one behaviour drags at
// a time, system-wide; any screen spawned or despawned, and the event "resetDraggableCards",
// put a dragged card back. A callback that throws is logged and the gesture goes on.
// Main thread only.

#include <string>

#include "cards/ui/ICardClickHandler.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"
#include "engine/object/Ref.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/events/EventHandlers.h"

class CardPointerBehaviour : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    ICardClickHandler* clickHandler = nullptr;   // the first handler on the object, found on start

    virtual void Reset() {}                      // the editor's reset
    void Enable(bool enabled);                   // enables or disables the component and its gestures
    bool isEnabled() const { return m_isEnabled; }

protected:
    void Start() override;
    void FindClickHandler();
    bool m_isEnabled = true;
};

namespace Zeph {
class NullPointerBehaviour final : public ::CardPointerBehaviour {};
}  // namespace Zeph

class ClickPointerBehaviour : public CardPointerBehaviour,
                              public Engine::UI::IPointerDownHandler,
                              public Engine::UI::IPointerUpHandler {
public:
    float maximumClickTime = 0.25f;     // seconds: the longest press still a tap
    float maximumDragDistance = 5.0f;   // screen pixels between press and release still a tap
    float minimumHoldTime = 0.5f;       // seconds before a hold starts
    int pointerID = 0;
    float pointerDownTime = 0.0f;       // device clock of the press
    Engine::Vector2 pointerDownPosition; // (0, 0): not known
    Engine::RoutineHandle holdTimerCoroutine, hardPressCoroutine;
    bool isHoldingCard = false;

    void OnPointerDown(Engine::UI::PointerEventData& data) override;   // press started
    void OnPointerUp(Engine::UI::PointerEventData& data) override;     // press ended
    virtual void OnHardPress();
    // A drag taken over by a behaviour above this one: no hold or hard press comes of the press
    // any more (a hold already begun ends now).
    void CancelPress();

protected:
    void StopWatchers();
    Engine::Routine HoldTimer();
    Engine::Routine HardPressWatcher();
    static void Call(Zeph::PressCallback& callback, const char* gesture);
};

class ClickAndDragPointerBehaviour : public ClickPointerBehaviour,
                                     public Hexling::Core::IEventListener,
                                     public Engine::UI::IBeginDragHandler,
                                     public Engine::UI::IDragHandler,
                                     public Engine::UI::IEndDragHandler {
public:
    static constexpr const char* RESET_DRAGGABLE_CARDS = "resetDraggableCards";
    static constexpr const char* DRAGGING_CARD_ROOT = "DraggingCardRoot";

    bool snapBackOnEndDrag = true;
    bool snapBackInDeadzone = true;
    bool reverseDrag = false;
    float minimumDragDistance = 0.0f;   // fraction of the screen height ("cardMinimumDragDistance")
    float minimumDragSlope = 0.0f;      // "cardMinimumDragSlope"
    bool isDraggingCard = false;
    Engine::Vector2 draggableAreaStartPosition, anchorMin, anchorMax, pivot;
    Engine::Vector2 mouseOffset;

    void OnHardPress() override;
    void StopDragging(bool resetPosition);
    bool IsCardDeltaADrag(Engine::Vector2 deltaPosition) const;
    bool GetIsDraggingCard() const { return isDraggingCard; }
    void OnBeginDrag(Engine::UI::PointerEventData& data) override;
    void OnDrag(Engine::UI::PointerEventData& data) override;
    void OnEndDrag(Engine::UI::PointerEventData& data) override;
    void Reset() override;

    static ClickAndDragPointerBehaviour* currentDraggingBehaviour();   // the one dragging now, or none
    static Engine::Transform* draggingCardRoot();                      // "DraggingCardRoot", found once

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ReadTuning();
    void LiftContent(Engine::RectTransform& content, Engine::Transform& root);   // under the root, same place and size on screen
    void PutContentBack(Engine::RectTransform& content);
    Engine::Vector2 DeltaSincePress(const Engine::UI::PointerEventData& data);
    template <class Handler, class Fn>
    void ForwardUp(Fn&& fn);

    Engine::Vector2 m_slotSizeDelta;                     // the content's size and scale in its slot, while lifted
    Engine::Vector3 m_slotScale = Engine::Vector3::one();
};
