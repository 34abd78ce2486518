#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Math.h"

namespace Engine {

// The device screen of the current runtime: pixel size, density, the safe
// area (the part not covered by notches and rounded corners) and the sleep
// timeout. Headless: a portrait phone unless set, with a notch and a home
// indicator: the safe area is inset at the top and the bottom. Rectangles are
// in pixels from the bottom left. Main thread.
class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static constexpr float kDefaultInsetTop = 132.0f;     // pixels of the default screen under its notch
    static constexpr float kDefaultInsetBottom = 63.0f;   // pixels under its home indicator

    static int width();                                   // pixels, default 1080
    static int height();                                  // pixels, default 1920
    static float dpi();                                   // default 420
    static Rect safeArea();                               // pixels, default inset top and bottom
    static void SetResolution(int width, int height);     // also resets the safe area to the whole screen
    static void SetDpi(float dpi);
    static void SetSafeArea(Rect area);
    static void SetSafeAreaInsets(float top, float bottom);  // the full width, inset from the top and bottom edges
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);             // NeverSleep, SystemSetting or seconds

    // The desktop window the game is shown in, where there is one (the screen's pixels above
    // stay the game's own; the window scales them). Its size is in window pixels.
    struct WindowMode {
        int width = 0, height = 0;
        bool fullScreen = false;
        bool operator==(const WindowMode&) const = default;
    };
    struct WindowHost {
        std::function<WindowMode()> mode;                        // the window's size and state now
        std::function<bool(const WindowMode&)> apply;            // resize, or fill the desktop; false when refused
        std::function<WindowMode()> desktop;                     // the desktop's usable size
    };
    static void SetWindowHost(WindowHost host);           // by the window as it opens; an empty host as it closes
    static bool hasWindow();
    static WindowMode windowMode();                       // {0, 0, false} without a window
    static WindowMode desktopSize();                      // {0, 0, false} without a window
    static bool SetWindowMode(const WindowMode& mode);    // false without a window or when refused
};

} // namespace Engine
