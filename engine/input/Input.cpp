/*
 * Turns queued raw events into the key, mouse, touch and text state that the static Input
 * functions read. Posting only queues an event. Once per frame BeginFrame must run first to drop
 * the previous frame's transient state, and then TakeNext is called until it returns false,
 * applying one event per call and handing it to the caller as well. The static functions forward
 * to the current runtime's InputSystem and give neutral values when there is none.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/internal/RuntimeState.h"

namespace Engine {

namespace {

constexpr std::size_t kMaxQueued = 4096;   // a stuck frame loop drops input instead of growing without end
constexpr std::size_t kMaxText = 1024;

InputSystem* Current() {
    auto* s = CurrentStateOrNull();
    return s != nullptr ? s->input.get() : nullptr;
}

// Relies on the mouse keys being consecutive: button 1 gives 323 + 1 = 324, which is Mouse1.
KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

} // namespace

InputSystem::InputSystem()
    : m_held(static_cast<std::size_t>(KeyCode::Count)), m_down(static_cast<std::size_t>(KeyCode::Count)),
      m_up(static_cast<std::size_t>(KeyCode::Count)) {
    m_queue.reserve(64);
    m_touches.reserve(10);
}

// A code outside the table maps to slot 0, the slot of None. SetKey never writes that slot, so
// asking about an unknown key reads false instead of running past the vectors.
std::size_t InputSystem::Index(KeyCode k) {
    const auto i = static_cast<std::size_t>(k);
    return i < static_cast<std::size_t>(KeyCode::Count) ? i : 0;
}

void InputSystem::Post(InputEvent event) {
    // The size includes events already taken, since the queue is emptied only after the last one
    // has been read.
    if (m_queue.size() >= kMaxQueued) return;
    m_queue.push_back(std::move(event));
}

void InputSystem::BeginFrame() {
    std::fill(m_down.begin(), m_down.end(), false);
    std::fill(m_up.begin(), m_up.end(), false);
    m_anyDown = false;
    m_scroll = {};
    m_text.clear();
    // Ended touches leave; the rest stand still until they move.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Must come before this frame's events are applied, or their phases and deltas would be
    // overwritten.
    for (auto& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    if (m_next >= m_queue.size()) {
        m_queue.clear();
        m_next = 0;
    }
}

bool InputSystem::TakeNext(InputEvent& out) {
    // m_next is a read cursor, so taking an event shifts nothing in the vector. An event posted
    // while the caller is still looping is picked up by the same loop.
    if (m_next >= m_queue.size()) {
        m_queue.clear();
        m_next = 0;
        return false;
    }
    out = std::move(m_queue[m_next++]);
    Apply(out);
    return true;
}

// Held keys are dropped without setting m_up, so no release is reported for them, and a KeyUp that
// arrives later is ignored because the key no longer counts as held.
void InputSystem::Clear() {
    m_queue.clear();
    m_next = 0;
    std::fill(m_held.begin(), m_held.end(), false);
    m_heldCount = 0;
    m_touches.clear();
}

// Only real changes count. A repeated KeyDown for a held key sets nothing, which keeps m_heldCount
// equal to the number of held slots. A press and release in one frame leave both m_down and m_up
// set while m_held is false.
void InputSystem::SetKey(KeyCode k, bool down) {
    const auto i = Index(k);
    if (i == 0) return;
    if (down && !m_held[i]) {
        m_held[i] = true;
        m_down[i] = true;
        m_anyDown = true;
        ++m_heldCount;
    } else if (!down && m_held[i]) {
        m_held[i] = false;
        m_up[i] = true;
        --m_heldCount;
    }
}

void InputSystem::Apply(const InputEvent& e) {
    const bool touch = e.pointer >= InputEvent::kFirstTouch;
    switch (e.kind) {
    case InputEvent::Kind::KeyDown: SetKey(e.key, true); break;
    case InputEvent::Kind::KeyUp: SetKey(e.key, false); break;
    case InputEvent::Kind::Text:
        // Text that would pass the limit is dropped as a whole event, so a UTF-8 character is not
        // cut in half: at 1020 bytes, 4 more fit and 5 do not.
        if (m_text.size() + e.text.size() <= kMaxText) m_text += e.text;
        break;
    case InputEvent::Kind::Scroll: m_scroll = m_scroll + e.scroll; break;
    case InputEvent::Kind::PointerDown:
    case InputEvent::Kind::PointerMove:
    case InputEvent::Kind::PointerUp:
        if (!touch) {
            m_mouse = e.position;
            m_mouseSeen = true;
            // Moves change only the position; presses and releases of pointers 0 to 2 also drive
            // the mouse keys.
            if (e.kind != InputEvent::Kind::PointerMove && e.pointer >= 0 && e.pointer < 3)
                SetKey(MouseKey(e.pointer), e.kind == InputEvent::Kind::PointerDown);
            break;
        }
        {
            const int finger = e.pointer - InputEvent::kFirstTouch;
            auto it = std::find_if(m_touches.begin(), m_touches.end(), [finger](const Touch& t) { return t.fingerId == finger; });
            // A second press with a known finger id restarts that touch in place, so an id appears
            // at most once in the list.
            if (e.kind == InputEvent::Kind::PointerDown) {
                const Touch began{finger, e.position, {}, TouchPhase::Began, e.pressure, e.maximumPossiblePressure};
                if (it == m_touches.end()) m_touches.push_back(began);
                else *it = began;
            } else if (it != m_touches.end()) {
                it->pressure = e.pressure;
                it->maximumPossiblePressure = e.maximumPossiblePressure;
                // The delta needs the old position, so it is computed before the position is
                // replaced.
                it->deltaPosition = e.position - it->position;
                it->position = e.position;
                // An ended touch stays in the list for the rest of the frame so that game code can
                // see it. A move in the frame of the press keeps Began, so the start is not
                // hidden.
                if (e.kind == InputEvent::Kind::PointerUp) it->phase = TouchPhase::Ended;
                else if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            }
        }
        break;
    }
}

void Input::Post(InputEvent event) {
    if (auto* in = Current()) in->Post(std::move(event));
}
bool Input::GetKey(KeyCode key) { auto* in = Current(); return in != nullptr && in->key(key); }
bool Input::GetKeyDown(KeyCode key) { auto* in = Current(); return in != nullptr && in->keyDown(key); }
bool Input::GetKeyUp(KeyCode key) { auto* in = Current(); return in != nullptr && in->keyUp(key); }
bool Input::anyKey() { auto* in = Current(); return in != nullptr && in->anyHeld(); }
bool Input::anyKeyDown() { auto* in = Current(); return in != nullptr && in->anyDown(); }
// The range check comes before the conversion because other numbers land on unrelated keys: -50
// would give 273, which is UpArrow.
bool Input::GetMouseButton(int button) { return button >= 0 && button < 3 && GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < 3 && GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < 3 && GetKeyUp(MouseKey(button)); }
Vector2 Input::mousePosition() { auto* in = Current(); return in ? in->mousePosition() : Vector2{}; }
bool Input::mousePresent() { auto* in = Current(); return in && in->mouseSeen(); }
Vector2 Input::mouseScrollDelta() { auto* in = Current(); return in ? in->scrollDelta() : Vector2{}; }
namespace {
// These two values are process-wide and not part of InputSystem, so they can be set before a
// runtime exists and outlast it.
bool& pressureSupported() {
    static bool supported = false;
    return supported;
}
Vector3& gravityValue() {
    static Vector3 value;
    return value;
}
} // namespace
bool Input::touchPressureSupported() { return pressureSupported(); }
Vector3 Input::gravity() { return gravityValue(); }
void Input::SetGravity(Vector3 gravity) { gravityValue() = gravity; }
void Input::SetTouchPressureSupported(bool supported) { pressureSupported() = supported; }

int Input::touchCount() { auto* in = Current(); return in ? static_cast<int>(in->touches().size()) : 0; }
Touch Input::GetTouch(int index) {
    auto* in = Current();
    // A bad index gives a default Touch, whose phase is Began, so check touchCount() first.
    if (in == nullptr || index < 0 || index >= static_cast<int>(in->touches().size())) return {};
    return in->touches()[static_cast<std::size_t>(index)];
}
const std::string& Input::inputString() {
    // The static string gives the returned reference something to point at without a runtime. With
    // one, the reference is to live text that the next BeginFrame clears, so copy it to keep it.
    static const std::string empty;
    auto* in = Current();
    return in ? in->text() : empty;
}

} // namespace Engine
