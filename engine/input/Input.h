#pragma once
// Input: keys, the mouse, touches, scroll and typed text, as they stood in the
// input stage of this frame. The window (or a test driver) posts raw events
// with Input::Post at any time on the main thread; the input stage of the next
// frame applies them in order, so GetKeyDown / GetMouseButtonDown are true for
// exactly the frame that saw the press, and the event system sees every
// pointer event even when a press and release fall into one frame.
//
// Escape is the back key (Android's back button arrives as Escape).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

namespace Engine {

enum class KeyCode : std::uint16_t {
    None = 0,
    Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift = 304, RightShift = 303, LeftControl = 306, RightControl = 305,
    Mouse0 = 323, Mouse1, Mouse2,
    Count = 512,
};

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    float pressure = 1.0f;                // 1 is an average press; meaningful only where pressure is reported
    float maximumPossiblePressure = 1.0f;
};

// One raw event from the window or a driver. Pointer ids: 0..2 are the mouse
// buttons (-1, -2, -3 in the event system's numbering), 100 and up touches.
struct InputEvent {
    enum class Kind : std::uint8_t { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Scroll, Text };
    Kind kind = Kind::PointerMove;
    KeyCode key = KeyCode::None;
    int pointer = 0;
    Vector2 position;
    Vector2 scroll;
    std::string text;                     // Text: UTF-8 characters typed
    float pressure = 1.0f;                // touches: as Touch::pressure
    float maximumPossiblePressure = 1.0f;

    static constexpr int kFirstTouch = 100;
};

class Input {
public:
    static void Post(InputEvent event);                        // queue for the next input stage

    static bool GetKey(KeyCode key);                           // held
    static bool GetKeyDown(KeyCode key);                       // pressed this frame
    static bool GetKeyUp(KeyCode key);                         // released this frame
    static bool anyKey();
    static bool anyKeyDown();
    static bool GetMouseButton(int button);                    // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();                            // screen pixels, origin bottom-left
    static bool mousePresent();                                // a mouse has been used this run (not only touches)
    static Vector2 mouseScrollDelta();                         // this frame
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::string& inputString();                   // characters typed this frame
    static bool backKeyDown() { return GetKeyDown(KeyCode::Escape); }
    static bool touchPressureSupported();                      // the device reports touch pressure (never a desktop)
    static void SetTouchPressureSupported(bool supported);     // tests stand in such a device
    static Vector3 gravity();                                  // the gyroscope's gravity; zero without one
    static void SetGravity(Vector3 gravity);                   // tests and the window's tilt stand-in
};

// The state behind Input, owned by the runtime. Main thread.
class InputSystem {
public:
    InputSystem();
    void Post(InputEvent event);
    void BeginFrame();                                         // forget last frame's downs, ups, scroll and text
    bool TakeNext(InputEvent& out);                            // the next queued event, applied to the state; false when none
    void Clear();                                              // drop everything held and queued (focus lost)

    bool key(KeyCode k) const { return m_held[Index(k)]; }
    bool keyDown(KeyCode k) const { return m_down[Index(k)]; }
    bool keyUp(KeyCode k) const { return m_up[Index(k)]; }
    bool anyHeld() const { return m_heldCount > 0; }
    bool anyDown() const { return m_anyDown; }
    Vector2 mousePosition() const { return m_mouse; }
    bool mouseSeen() const { return m_mouseSeen; }
    Vector2 scrollDelta() const { return m_scroll; }
    const std::vector<Touch>& touches() const { return m_touches; }
    const std::string& text() const { return m_text; }

private:
    static std::size_t Index(KeyCode k);
    void Apply(const InputEvent& e);
    void SetKey(KeyCode k, bool down);

    std::vector<InputEvent> m_queue;
    std::size_t m_next = 0;
    std::vector<bool> m_held, m_down, m_up;
    int m_heldCount = 0;
    bool m_anyDown = false;
    Vector2 m_mouse;
    bool m_mouseSeen = false;
    Vector2 m_scroll;
    std::vector<Touch> m_touches;
    std::string m_text;
};

} // namespace Engine
