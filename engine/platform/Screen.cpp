/*
 * Serves two separate things: the screen values stored in the current runtime's state, and a
 * process-wide set of callbacks to the desktop window. Screen getters fall back to default values
 * without a runtime, and the window calls do nothing until a host is set.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <utility>

#include "engine/internal/RuntimeState.h"

namespace Engine {

namespace {
Screen::WindowHost& Host() {
    static Screen::WindowHost host;
    return host;
}
const ScreenState& Read() {
    static const ScreenState defaults;
    auto* s = CurrentStateOrNull();
    return s ? s->screen : defaults;
}
} // namespace

int Screen::width() { return Read().width; }
int Screen::height() { return Read().height; }
float Screen::dpi() { return Read().dpi; }
Rect Screen::safeArea() { return Read().safeArea; }
int Screen::sleepTimeout() { return Read().sleepTimeout; }

void Screen::SetResolution(int width, int height) {
    auto& screen = CurrentState().screen;
    // A rejected size leaves the old resolution and safe area in place together.
    if (width <= 0 || height <= 0) return;
    screen.width = width;
    screen.height = height;
    screen.safeArea = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::SetDpi(float dpi) {
    if (dpi > 0.0f) CurrentState().screen.dpi = dpi;
}

void Screen::SetSafeArea(Rect area) { CurrentState().screen.safeArea = area; }

void Screen::SetSafeAreaInsets(float top, float bottom) {
    auto& screen = CurrentState().screen;
    const auto height = static_cast<float>(screen.height);
    top = std::clamp(top, 0.0f, height);
    // The top inset is served first and the bottom gets what remains, so the height never goes
    // negative. On a height of 1920, insets of 132 and 63 give y 63 and height 1725; 1500 and 900
    // give a bottom of 420 and height 0.
    bottom = std::clamp(bottom, 0.0f, height - top);
    screen.safeArea = {0.0f, bottom, static_cast<float>(screen.width), height - top - bottom};
}
void Screen::SetSleepTimeout(int timeout) { CurrentState().screen.sleepTimeout = timeout; }

void Screen::SetWindowHost(WindowHost host) { Host() = std::move(host); }
// Both callbacks are required; desktop is optional and is tested where it is used.
bool Screen::hasWindow() { return static_cast<bool>(Host().mode) && static_cast<bool>(Host().apply); }
Screen::WindowMode Screen::windowMode() { return hasWindow() ? Host().mode() : WindowMode{}; }
Screen::WindowMode Screen::desktopSize() { return hasWindow() && Host().desktop ? Host().desktop() : WindowMode{}; }

bool Screen::SetWindowMode(const WindowMode& mode) {
    // The size is checked only for a windowed mode, so a full-screen request may leave it at zero.
    if (!hasWindow() || (!mode.fullScreen && (mode.width <= 0 || mode.height <= 0))) return false;
    return Host().apply(mode);
}

} // namespace Engine
