#pragma once
// GameWindow: the SDL window a person plays in. It has a portrait phone's
// logical size (the screen's pixels) and opens scaled to fit the desktop;
// drawing goes through its RenderDevice at the logical size, letterboxed.
// PumpEvents turns mouse and touch input into pointer events in logical
// pixels (origin top left), keys into key events (Escape is the back key) and
// the close button into closeRequested. The renderer's logical size maps the
// window's mouse and touch events onto the logical picture (letterbox bars
// and all) as SDL queues them: the window maps them no further. Opening fails cleanly (null and an
// error) where there is no display. One window per process; main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Math.h"
#include "engine/render/RenderDevice.h"

struct SDL_Window;

namespace Engine {

struct WindowPointerEvent {
    enum class Phase { Down, Move, Up, Scroll };
    Phase phase = Phase::Move;
    int pointer = 0;              // 0 the left mouse button, 1 right, 2 middle; 100 and up: touches by finger
    Vector2 position;             // logical pixels, origin top left
    Vector2 scroll;               // Scroll: wheel steps, y up
};

struct WindowKeyEvent {
    bool down = true;
    int keycode = 0;              // SDL key code (27 is Escape)
    bool back = false;            // the back key (Escape)
};

class GameWindow {
public:
    static std::unique_ptr<GameWindow> Open(int logicalWidth, int logicalHeight, const std::string& title, std::string* error);
    static bool DisplayAvailable(std::string* why = nullptr);   // whether Open could find a display (why not, in why)
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    void PumpEvents();                                       // deliver what happened since the last call
    bool closeRequested() const { return m_closeRequested; }
    RenderDevice& device() { return *m_device; }
    std::unique_ptr<RenderDevice> TakeDevice() { return std::move(m_device); }   // hand drawing to a scene renderer
    float scale() const { return m_scale; }                  // window pixels per logical pixel at opening
    std::uint32_t id() const;                                // SDL's id of the window (its events carry it)
    Vector2 ToWindow(Vector2 logical) const;                 // where a logical point is drawn, in window pixels
    Vector2 ToLogical(Vector2 window) const;                 // the logical point drawn at a window pixel
    void GetSize(int& width, int& height) const;             // window pixels (the desktop's, in full screen)
    void Resize(int width, int height);                      // a windowed window's size; leaves full screen first
    bool SetFullscreen(bool on);                             // full screen at the desktop's size; false when refused
    bool fullscreen() const;

    std::function<void(const WindowPointerEvent&)> onPointer;
    std::function<void(const WindowKeyEvent&)> onKey;
    std::function<void(const std::string&)> onText;

    // The window size that shows a logical size whole inside a desktop area (90% of it at most, never enlarged).
    static void FitToDesktop(int logicalWidth, int logicalHeight, int desktopWidth, int desktopHeight, int& width, int& height);

private:
    GameWindow() = default;

    SDL_Window* m_window = nullptr;
    std::unique_ptr<RenderDevice> m_device;
    int m_logicalWidth = 0, m_logicalHeight = 0;
    float m_scale = 1.0f;
    bool m_closeRequested = false;
};

} // namespace Engine
