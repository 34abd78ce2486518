#pragma once
// Pointer event data and the handler interfaces a component implements to
// receive them. The event system sends each event to the first object, from
// the one hit up through its ancestors, that has an enabled component
// implementing the handler; every such component on that object receives it.

#include "engine/scene/Math.h"
#include "engine/object/Ref.h"

namespace Engine { class SceneObject; }

namespace Engine::UI {

struct PointerEventData {
    enum class InputButton { Left, Right, Middle };
    int pointerId = -1;                                // -1..-3 mouse buttons, 0 and up touches
    InputButton button = InputButton::Left;
    Vector2 position;                                  // screen pixels
    Vector2 delta;                                     // since the last event of this pointer
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false;                                 // a handler may mark it used
    SceneObject* pointerEnter = nullptr;               // what the pointer is over
    SceneObject* pointerPress = nullptr;               // what received the press
    SceneObject* rawPointerPress = nullptr;            // what the press hit
    SceneObject* pointerDrag = nullptr;                // what receives drag events
    SceneObject* pointerCurrentRaycast = nullptr;      // the object hit now
    void Use() { used = true; }
};

class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
class IInitializePotentialDragHandler { public: virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData&) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
class IScrollHandler { public: virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };
class ISelectHandler { public: virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
class IDeselectHandler { public: virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };

// Sending to handlers: Execute on one object, ExecuteHierarchy up from it.
class ExecuteEvents {
public:
    template <class Handler, class Fn> static bool Execute(SceneObject* target, Fn&& fn);             // true when some handler ran
    template <class Handler, class Fn> static SceneObject* ExecuteHierarchy(SceneObject* target, Fn&& fn);   // the object that handled it
    template <class Handler> static SceneObject* GetEventHandler(SceneObject* target);                // the first object up that could
    template <class Handler> static bool CanHandle(const SceneObject* target);
};

} // namespace Engine::UI

#include "engine/object/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace Engine::UI {

template <class Handler>
bool ExecuteEvents::CanHandle(const SceneObject* target) {
    if (target == nullptr || target->destroyed() || !target->activeInHierarchy()) return false;
    for (const auto& c : target->components()) {
        if (c->destroyed() || dynamic_cast<Handler*>(c.get()) == nullptr) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b == nullptr || b->isActiveAndEnabled()) return true;
    }
    return false;
}

template <class Handler, class Fn>
bool ExecuteEvents::Execute(SceneObject* target, Fn&& fn) {
    if (!CanHandle<Handler>(target)) return false;
    const auto ref = target->ref();
    const auto& components = target->components();
    bool ran = false;
    // By index: a handler may add components; one that destroys the object ends the walk.
    for (std::size_t i = 0; i < components.size() && ref; ++i) {
        auto* c = components[i].get();
        if (c->destroyed()) continue;
        auto* h = dynamic_cast<Handler*>(c);
        if (h == nullptr) continue;
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b != nullptr && !b->isActiveAndEnabled()) continue;
        fn(*h);
        ran = true;
    }
    return ran;
}

template <class Handler>
SceneObject* ExecuteEvents::GetEventHandler(SceneObject* target) {
    for (SceneObject* o = target; o != nullptr; o = o->parent()) {
        if (CanHandle<Handler>(o)) return o;
    }
    return nullptr;
}

template <class Handler, class Fn>
SceneObject* ExecuteEvents::ExecuteHierarchy(SceneObject* target, Fn&& fn) {
    SceneObject* handler = GetEventHandler<Handler>(target);
    if (handler == nullptr) return nullptr;
    Execute<Handler>(handler, fn);
    return handler;
}

} // namespace Engine::UI
