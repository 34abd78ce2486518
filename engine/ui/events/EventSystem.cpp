// The event system. Sections: raycasts; pointer states and enter/exit;
// press, move and release; selection.

#include "engine/ui/events/EventSystem.h"

#include "engine/scene/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/internal/RuntimeState.h"
#include "engine/object/HierarchyVersion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

namespace {

bool Inside(const Rect& r, Vector2 p) { return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height; }

// Walks up from o, so an object counts as its own ancestor, and a null o gives false.
bool IsAncestorOrSelf(const SceneObject* ancestor, const SceneObject* o) {
    for (; o != nullptr; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

// Mouse buttons 0, 1 and 2 become -1, -2 and -3, and touches count up from 0, so the sign alone
// tells them apart. Data relies on the same numbers to find the button.
int PointerIdOf(const InputEvent& e) {
    if (e.pointer >= InputEvent::kFirstTouch) return e.pointer - InputEvent::kFirstTouch;
    return -1 - e.pointer;
}

} // namespace

EventSystem::EventSystem() { m_drawn.reserve(256); }
EventSystem::~EventSystem() = default;

// Null while no UI system exists, so callers must check, as Selectable::Select does.
EventSystem* EventSystem::current() {
    auto* ui = UISystem::Current();
    return ui != nullptr ? &ui->eventSystem() : nullptr;
}

// --- raycasts ------------------------------------------------------------------

void EventSystem::Refresh() const {
    auto* ui = UISystem::Current();
    if (ui == nullptr) {
        m_drawn.clear();
        m_drawnVersion = 0;
        return;
    }
    // Layout, masks' rectangles and groups' fields move between frames: a
    // kept order serves one frame's events while nothing structural changed.
    const auto* state = CurrentStateOrNull();
    const int frame = state != nullptr ? state->frameCount : -1;
    const auto version = HierarchyVersion();
    if (m_drawnVersion == version && m_drawnFrame == frame) return;
    ui->CollectDrawOrder(m_drawn);
    m_drawnVersion = version;
    m_drawnFrame = frame;
}

// Searches the draw order backwards, since what is drawn last lies on top. Only entries below
// index `before` are tried, which lets RaycastAll carry on beneath an earlier hit. The result
// points into m_drawn and is good only until the list is rebuilt.
const DrawnGraphic* EventSystem::Hit(Vector2 p, std::size_t before) const {
    for (std::size_t i = before; i-- > 0;) {
        const auto& d = m_drawn[i];
        // The cheap tests come first; the graphic's own Raycast runs only for points inside its
        // clip rectangle.
        if (!d.graphic->raycastTarget || !d.blocksRaycasts || !Inside(d.clip, p)) continue;
        if (d.graphic->Raycast(p)) return &d;
    }
    return nullptr;
}

SceneObject* EventSystem::RaycastTop(Vector2 screenPoint) const {
    Refresh();
    const auto* hit = Hit(screenPoint, m_drawn.size());
    return hit != nullptr ? hit->graphic->sceneObject() : nullptr;
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
    out.clear();
    Refresh();
    std::size_t at = m_drawn.size();
    while (const auto* hit = Hit(screenPoint, at)) {
        out.push_back({hit->graphic->sceneObject(), hit->graphic, hit->sortingOrder});
        // The index of this hit becomes the next exclusive bound: after a hit at 5 the search goes
        // on from 4. The bound shrinks each time, so the loop ends and the results run from top to
        // bottom.
        at = static_cast<std::size_t>(hit - m_drawn.data());
    }
}

// Answers from the hover state left by the pointer's last event, without a new raycast; an id with
// no slot in use gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& s : m_pointers) {
        if (s.inUse && s.id == pointerId) return s.enter.Get() != nullptr;
    }
    return false;
}

// --- pointer states and enter/exit -----------------------------------------------

EventSystem::PointerState& EventSystem::State(int pointerId) {
    // One pass either finds the pointer's own slot or remembers the first free one for a pointer
    // not seen before.
    PointerState* freeSlot = nullptr;
    for (auto& s : m_pointers) {
        if (s.inUse && s.id == pointerId) return s;
        if (!s.inUse && freeSlot == nullptr) freeSlot = &s;
    }
    if (freeSlot == nullptr) freeSlot = &m_pointers.back();   // more fingers than slots: the last one is reused
    *freeSlot = PointerState{};
    freeSlot->id = pointerId;
    freeSlot->inUse = true;
    return *freeSlot;
}

PointerEventData EventSystem::Data(PointerState& s, Vector2 position, SceneObject* current) const {
    PointerEventData d;
    d.pointerId = s.id;
    d.button = s.id == -2 ? PointerEventData::InputButton::Right
             : s.id == -3 ? PointerEventData::InputButton::Middle
                          : PointerEventData::InputButton::Left;
    d.position = position;
    // Measured against the position still stored in the state, so callers must build the data
    // before they store the new one; otherwise delta would be zero.
    d.delta = position - s.position;
    d.pressPosition = s.pressPosition;
    d.dragging = s.dragging;
    d.eligibleForClick = s.eligibleForClick;
    d.clickCount = s.clickCount;
    d.pointerEnter = s.enter.Get();
    d.pointerPress = s.press.Get();
    d.rawPointerPress = s.rawPress.Get();
    d.pointerDrag = s.drag.Get();
    d.pointerCurrentRaycast = current;
    return d;
}

// Objects that contain both the old and the new target get no event: moving from one child of a
// panel to its sibling exits the first and enters the second, while the panel stays entered. A
// null target exits the whole chain.
void EventSystem::EnterExit(PointerState& s, PointerEventData& data, SceneObject* target) {
    SceneObject* old = s.enter.Get();
    if (old == target) return;
    // Exit from the old object up to (not including) the first common ancestor, then enter down to the new.
    for (SceneObject* o = old; o != nullptr && !IsAncestorOrSelf(o, target); o = o->parent()) {
        // The handler may destroy the object. The ref shows that afterwards, and the walk stops
        // before it would read the parent of a dead object.
        const auto ref = o->ref();
        ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        if (!ref) break;
    }
    // Stored between the two walks, so enter handlers that query the pointer already see the new
    // target.
    s.enter = target != nullptr ? target->ref() : Ref<SceneObject>();
    data.pointerEnter = target;
    // Starts at the target and climbs, so a child is told before its parent; the walk stops at the
    // first object that also contains the old target.
    for (SceneObject* o = target; o != nullptr && !(old != nullptr && IsAncestorOrSelf(o, old)); o = o->parent()) {
        const auto ref = o->ref();
        ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        if (!ref) break;
    }
}

// --- press, move and release -------------------------------------------------------

void EventSystem::Handle(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    if (!enabled) return;
    switch (e.kind) {
    case Kind::PointerDown: Down(State(PointerIdOf(e)), e.position); break;
    case Kind::PointerMove: Move(State(PointerIdOf(e)), e.position); break;
    case Kind::PointerUp: Up(State(PointerIdOf(e)), e.position); break;
    case Kind::Scroll: {
        SceneObject* target = RaycastTop(e.position);
        // A temporary state keeps scrolling from touching the mouse's hover, press or drag. Its
        // position equals the event's, so delta is zero.
        PointerState scratch;
        scratch.id = -1;
        scratch.position = e.position;
        auto data = Data(scratch, e.position, target);
        data.scrollDelta = e.scroll;
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(data); });
        break;
    }
    case Kind::KeyDown:
    case Kind::KeyUp:
    case Kind::Text: break;
    }
}

void EventSystem::Down(PointerState& s, Vector2 position) {
    if (s.pressed) Up(s, s.position);
    SceneObject* target = RaycastTop(position);
    auto data = Data(s, position, target);
    EnterExit(s, data, target);
    s.position = position;
    s.pressPosition = position;
    s.pressed = true;
    s.dragging = false;
    s.eligibleForClick = true;
    // The data was copied before the state changed, so the press fields are set in it again. Delta
    // is cleared because a press is not a move, and a new slot has no earlier position to measure
    // from.
    data.pressPosition = position;
    data.eligibleForClick = true;
    data.delta = {};

    // A press elsewhere clears the selection, unless it lands on something selectable.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(target) != m_selected.Get()) SetSelectedGameObject(nullptr);

    // Must come after the selection is cleared: a handler may select its own object, as Selectable
    // does, and clearing later would undo that.
    SceneObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that handles clicks but not presses still becomes the press target, since Up gives
    // a click only to the object stored here.
    if (pressed == nullptr) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    s.press = pressed != nullptr ? pressed->ref() : Ref<SceneObject>();
    s.rawPress = target != nullptr ? target->ref() : Ref<SceneObject>();
    // Looked up separately from the press, so the two may differ: for a Toggle inside a ScrollRect
    // the toggle takes the press and the scroll view the drag.
    SceneObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(target);
    s.drag = drag != nullptr ? drag->ref() : Ref<SceneObject>();
    if (drag != nullptr) {
        data.pointerPress = pressed;
        data.pointerDrag = drag;
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

void EventSystem::Move(PointerState& s, Vector2 position) {
    const bool touch = s.id >= 0;
    if (!s.pressed && touch) return;   // a finger that is not down has no position
    SceneObject* target = RaycastTop(position);
    auto data = Data(s, position, target);
    EnterExit(s, data, target);
    // Stored before the early returns, so the next event's delta starts here even when no drag is
    // under way.
    s.position = position;
    if (!s.pressed) return;
    SceneObject* drag = s.drag.Get();
    if (drag == nullptr) return;
    if (!s.dragging) {
        // Measured from the press, not from the last event, so slow movement adds up. Squares
        // avoid a root: with a threshold of 10, a move of (6, 8) gives 100, which is not below
        // 100, and the drag begins.
        const Vector2 moved = position - s.pressPosition;
        const float threshold = static_cast<float>(pixelDragThreshold);
        if (moved.x * moved.x + moved.y * moved.y < threshold * threshold) return;
        data.dragging = true;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        s.dragging = true;
        // When one object holds both press and drag, as a Slider does, the press stays and gets
        // its release in Up. In the Toggle and ScrollRect case the toggle is released here, so
        // scrolling does not flip it.
        if (SceneObject* press = s.press.Get(); press != drag) {
            // The press turns into a drag elsewhere: it is released and gets no click.
            if (press != nullptr) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            s.eligibleForClick = false;
            s.press = {};
            s.rawPress = {};
            data.pointerPress = nullptr;
            data.eligibleForClick = false;
        }
    }
    // Read again because OnBeginDrag may have destroyed the object. The event that starts the drag
    // also delivers the first OnDrag.
    if (SceneObject* d = s.drag.Get()) {
        data.dragging = true;
        ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::Up(PointerState& s, Vector2 position) {
    if (!s.pressed) return;
    // Brings hover and drag up to the release point first, so the last OnDrag comes before
    // OnEndDrag. This move can itself cross the threshold and start a drag.
    if (position != s.position) Move(s, position);
    SceneObject* target = RaycastTop(position);
    auto data = Data(s, position, target);
    if (SceneObject* press = s.press.Get()) {
        // Goes to the object that took the press, wherever the pointer is now, so a control can
        // drop its pressed state after the pointer has left it.
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
        // A click needs the release to land on the object that was pressed; sliding off before
        // letting go gives none. The ref is read again because OnPointerUp may have destroyed the
        // object.
        if (s.press.Get() == clickHandler && clickHandler != nullptr && s.eligibleForClick) {
            ++s.clickCount;
            data.clickCount = s.clickCount;
            ExecuteEvents::Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    // Sent only if the drag really began: a press that stayed under the threshold got
    // OnInitializePotentialDrag but gets no end. It follows the release and any click.
    if (SceneObject* drag = s.drag.Get(); drag != nullptr && s.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    s.pressed = false;
    s.dragging = false;
    s.eligibleForClick = false;
    s.press = {};
    s.rawPress = {};
    s.drag = {};
    if (s.id >= 0) {
        // A lifted finger leaves whatever it was over.
        EnterExit(s, data, nullptr);
        // Frees the slot for another finger. A mouse pointer keeps its slot, and so its hover,
        // between presses.
        s.inUse = false;
    }
}

// --- selection -------------------------------------------------------------------------

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    SceneObject* old = m_selected.Get();
    // Selecting the current object again sends no events.
    if (old == object) return;
    // Stored before either callback, so an OnDeselect handler that asks for the selection sees the
    // new one.
    m_selected = object != nullptr ? object->ref() : Ref<SceneObject>();
    if (old != nullptr) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may have selected something else or destroyed this object; the comparison then
    // fails and no outdated OnSelect is sent.
    if (object != nullptr && m_selected.Get() == object) ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

} // namespace Engine::UI
