#pragma once

#include "engine/scene/Math.h"

namespace Engine {

// The device screen of the current runtime: pixel size, density, the safe
// area (the part not covered by notches and rounded corners) and the sleep
// timeout. Headless: a portrait phone unless set. Main thread.
class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int width();                                   // pixels, default 1080
    static int height();                                  // pixels, default 1920
    static float dpi();                                   // default 420
    static Rect safeArea();                               // pixels, default the whole screen
    static void SetResolution(int width, int height);     // also resets the safe area to the whole screen
    static void SetDpi(float dpi);
    static void SetSafeArea(Rect area);
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);             // NeverSleep, SystemSetting or seconds
};

} // namespace Engine
