/*
 * Open starts SDL's video, sizes the window to the desktop, creates the device that draws into it
 * and registers the window with Screen, so that settings can change its size. From then on
 * PumpEvents drains SDL's queue and passes input to the onPointer, onKey and onText callbacks,
 * skipping those not set. The window holds one reference to the video subsystem, and its
 * destructor undoes the steps of Open, also when Open fails halfway.
 */
#include "engine/render/GameWindow.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/platform/Screen.h"

namespace Engine {

void GameWindow::FitToDesktop(int logicalWidth, int logicalHeight, int desktopWidth, int desktopHeight, int& width, int& height) {
    // The tighter side decides, and one scale for both keeps the proportions. For 1080x1920 on a
    // 1920x1080 desktop the ratios are 1.6 and 0.50625, so the window is 547x972. The max calls
    // keep a zero size from dividing.
    const float fit = std::min(0.9f * static_cast<float>(desktopWidth) / static_cast<float>(std::max(1, logicalWidth)),
                               0.9f * static_cast<float>(desktopHeight) / static_cast<float>(std::max(1, logicalHeight)));
    // The upper limit keeps a small picture at its own size on a large desktop. The lower one can
    // win over the 90% rule on a very small desktop.
    const float scale = std::clamp(fit, 0.05f, 1.0f);
    width = std::max(1, static_cast<int>(std::lround(static_cast<float>(logicalWidth) * scale)));
    height = std::max(1, static_cast<int>(std::lround(static_cast<float>(logicalHeight) * scale)));
}

namespace {

// Starts SDL's video; false (video stopped again, the reason in error) when there is no display.
// Without a display SDL may fall back to a driver that shows nothing; a person asked for a
// window, so that counts as no display unless the driver was chosen on purpose (SDL_VIDEODRIVER).
bool StartVideo(std::string* error) {
    // SDL counts these starts, so each success has to be matched by one SDL_QuitSubSystem from the
    // caller.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("cannot open a window (is there a display?): ") + SDL_GetError();
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER=dummy the dummy driver is accepted; reached by SDL's own fallback, it
    // is refused.
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(chosen && driver == chosen)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (error) *error = "cannot open a window: no display (SDL's video driver is \"" + driver + "\"; set DISPLAY or use --headless)";
        return false;
    }
    return true;
}

} // namespace

bool GameWindow::DisplayAvailable(std::string* why) {
#if defined(__linux__)
    // Without a display server named, SDL's probing only prints the libraries' complaints.
    const auto named = [](const char* variable) {
        const char* value = SDL_getenv(variable);
        // A variable set to an empty string counts as not set.
        return value != nullptr && *value != '\0';
    };
    if (!named("DISPLAY") && !named("WAYLAND_DISPLAY") && !named("SDL_VIDEODRIVER")) {
        if (why) *why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
#endif
    // This is only a probe: the video is stopped again at once, leaving the count of starts as it
    // was.
    if (!StartVideo(why)) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<GameWindow> GameWindow::Open(int logicalWidth, int logicalHeight, const std::string& title, std::string* error) {
    const auto fail = [error](const std::string& what) -> std::unique_ptr<GameWindow> {
        // SDL's error is read here, before the caller's half-built window is destroyed and its
        // cleanup makes further SDL calls.
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (!StartVideo(error)) return nullptr;
    // The object is made right after the video starts, so that on each later return its destructor
    // stops the video again.
    std::unique_ptr<GameWindow> window(new GameWindow());
    window->m_logicalWidth = logicalWidth;
    window->m_logicalHeight = logicalHeight;
    SDL_Rect desktop{0, 0, logicalWidth, logicalHeight};
    // When SDL cannot tell the usable area, a 1280x800 desktop is assumed.
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) desktop = {0, 0, 1280, 800};
    int w = 0, h = 0;
    FitToDesktop(logicalWidth, logicalHeight, desktop.w, desktop.h, w, h);
    // Taken from the rounded width, so it can differ slightly from the fitted scale: 547 / 1080 is
    // about 0.5065 where the fit was 0.50625.
    window->m_scale = static_cast<float>(w) / static_cast<float>(logicalWidth);
    window->m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    if (!window->m_window) return fail("cannot create the window");
    std::string deviceError;
    window->m_device = RenderDevice::CreateForWindow(window->m_window, logicalWidth, logicalHeight, &deviceError);
    if (!window->m_device) {
        if (error) *error = "cannot draw into the window: " + deviceError;
        return nullptr;
    }
    // Typed text reaches PumpEvents as SDL_TEXTINPUT events only while text input is on.
    SDL_StartTextInput();
    // The game's settings choose the window's size and full screen through the screen.
    GameWindow* self = window.get();
    // The functions hold a plain pointer to the window. It stays valid when the unique_ptr is
    // moved, and the destructor takes the functions back before the object goes.
    Screen::SetWindowHost({
        .mode = [self] {
            Screen::WindowMode mode;
            self->GetSize(mode.width, mode.height);
            mode.fullScreen = self->fullscreen();
            return mode;
        },
        .apply = [self](const Screen::WindowMode& mode) {
            // Full screen ignores the width and height asked for and reports a refusal; a windowed
            // size is reported as applied.
            if (mode.fullScreen) return self->SetFullscreen(true);
            self->Resize(mode.width, mode.height);
            return true;
        },
        .desktop = [] {
            SDL_Rect bounds{0, 0, 0, 0};
            if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) bounds = {0, 0, 1280, 800};
            return Screen::WindowMode{bounds.w, bounds.h, false};
        },
    });
    return window;
}

GameWindow::~GameWindow() {
    // The host goes first, as its functions use this window. The device was created for the window
    // and is released before it, and the video stops last. After TakeDevice the reset has nothing
    // to release, and m_window is null when creating it failed.
    Screen::SetWindowHost({});
    m_device.reset();
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t GameWindow::id() const { return SDL_GetWindowID(m_window); }

Vector2 GameWindow::ToWindow(Vector2 logical) const {
    int x = 0, y = 0;
    // The renderer is looked up from the window rather than from m_device, so the mapping still
    // works after TakeDevice. With no renderer the point comes back unchanged.
    if (SDL_Renderer* renderer = SDL_GetRenderer(m_window)) {
        SDL_RenderLogicalToWindow(renderer, logical.x, logical.y, &x, &y);
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    return logical;
}

Vector2 GameWindow::ToLogical(Vector2 window) const {
    float x = window.x, y = window.y;
    if (SDL_Renderer* renderer = SDL_GetRenderer(m_window))
        SDL_RenderWindowToLogical(renderer, static_cast<int>(std::lround(window.x)), static_cast<int>(std::lround(window.y)), &x, &y);
    return {x, y};
}

void GameWindow::GetSize(int& width, int& height) const { SDL_GetWindowSize(m_window, &width, &height); }

void GameWindow::Resize(int width, int height) {
    if (fullscreen()) SDL_SetWindowFullscreen(m_window, 0);
    // SDL needs sizes above zero, so 0 or less becomes 1.
    SDL_SetWindowSize(m_window, std::max(1, width), std::max(1, height));
}

bool GameWindow::SetFullscreen(bool on) {
    return SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test also holds
// for the mode SetFullscreen uses.
bool GameWindow::fullscreen() const { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0; }

void GameWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A fresh event each time round: mouse motion relies on the defaults, phase Move and
        // pointer 0.
        WindowPointerEvent p;
        switch (e.type) {
        case SDL_QUIT:
            // The flag stays set once raised; closing is left to whoever reads closeRequested.
            m_closeRequested = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also makes mouse events out of touches, so without this check one tap would be
            // delivered twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;    // touches arrive as finger events
            p.phase = e.type == SDL_MOUSEBUTTONDOWN ? WindowPointerEvent::Phase::Down : WindowPointerEvent::Phase::Up;
            // Buttons other than right and middle, extra side buttons included, count as pointer
            // 0.
            p.pointer = e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : 0;
            p.position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};   // logical already
            if (onPointer) onPointer(p);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            p.position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};   // logical already
            if (onPointer) onPointer(p);
            break;
        case SDL_MOUSEWHEEL: {
            p.phase = WindowPointerEvent::Phase::Scroll;
            // The mouse's state is in window pixels, not mapped as its events are.
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            p.position = ToLogical({static_cast<float>(x), static_cast<float>(y)});
            p.scroll = {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
            if (onPointer) onPointer(p);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            p.phase = e.type == SDL_FINGERDOWN ? WindowPointerEvent::Phase::Down
                    : e.type == SDL_FINGERUP   ? WindowPointerEvent::Phase::Up
                                               : WindowPointerEvent::Phase::Move;
            // Finger 3 becomes pointer 103, clear of the mouse's 0 to 2.
            p.pointer = 100 + static_cast<int>(e.tfinger.fingerId % 100);
            // Normalized over the logical picture already (touches on a bar are held at its edge).
            p.position = {e.tfinger.x * static_cast<float>(m_logicalWidth), e.tfinger.y * static_cast<float>(m_logicalHeight)};
            if (onPointer) onPointer(p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key is delivered as one press and one release, without the repeats between
            // them.
            if (e.key.repeat) break;
            WindowKeyEvent k;
            k.down = e.type == SDL_KEYDOWN;
            k.keycode = static_cast<int>(e.key.keysym.sym);
            // SDLK_AC_BACK is the back key of Android devices, treated here like Escape.
            k.back = e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK;
            if (onKey) onKey(k);
            break;
        }
        case SDL_TEXTINPUT:
            if (onText) onText(e.text.text);
            break;
        default:
            break;
        }
    }
}

} // namespace Engine
