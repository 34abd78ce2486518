#pragma once

#include <cstdint>

namespace Engine {

// The frame clocks of the current runtime (all in seconds). Scaled time runs
// at timeScale; unscaled and real time do not. Inside a fixed step, deltaTime
// reads fixedDeltaTime. Main thread only; reads 0 when no runtime exists.
class Time {
public:
    static float time();                      // scaled seconds since start-up, at the start of this frame
    static float deltaTime();                 // scaled seconds of this frame (fixedDeltaTime inside a fixed step)
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedTime();                 // scaled time of the latest fixed step
    static float fixedDeltaTime();            // 0.02 by default
    static void SetFixedDeltaTime(float seconds);
    static float maximumDeltaTime();          // cap on one frame's scaled advance (so fixed steps cannot spiral); 1/3 s
    static void SetMaximumDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);    // 0 pauses scaled time, fixed steps and scaled waits
    static int frameCount();                  // frames begun since start-up (1 during the first frame)
    static float realtimeSinceStartup();      // unscaled seconds since the runtime was created
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static bool inFixedTimeStep();
};

} // namespace Engine
