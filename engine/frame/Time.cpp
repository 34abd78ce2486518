/*
 * Answers each clock query from the current runtime's state, looked up anew on every call, so
 * nothing is cached here. Getters return a fixed fallback when no runtime exists, and setters then
 * do nothing. The float getters narrow the stored values, while the AsDouble ones return them
 * without that cast.
 */
#include "engine/frame/Time.h"

#include "engine/internal/RuntimeState.h"

namespace Engine {

// Inside a fixed step this reads the fixed clock, so code called from both kinds of update gets
// the matching time.
float Time::time() {
    auto* s = CurrentStateOrNull();
    if (s == nullptr) return 0.0f;
    return static_cast<float>(s->inFixedStep ? s->fixedTime : s->time);
}
float Time::deltaTime() {
    auto* s = CurrentStateOrNull();
    if (s == nullptr) return 0.0f;
    return static_cast<float>(s->inFixedStep ? s->fixedDeltaTime : s->deltaTime);
}
float Time::unscaledTime() { auto* s = CurrentStateOrNull(); return s ? static_cast<float>(s->unscaledTime) : 0.0f; }
float Time::unscaledDeltaTime() { auto* s = CurrentStateOrNull(); return s ? static_cast<float>(s->unscaledDeltaTime) : 0.0f; }
float Time::fixedTime() { auto* s = CurrentStateOrNull(); return s ? static_cast<float>(s->fixedTime) : 0.0f; }
// The fallback is 0.02, not 0, so dividing by the step length still works without a runtime.
float Time::fixedDeltaTime() { auto* s = CurrentStateOrNull(); return s ? static_cast<float>(s->fixedDeltaTime) : 0.02f; }
void Time::SetFixedDeltaTime(float seconds) {
    // Zero, negative and NaN values fail the comparison and leave the old step in place.
    if (auto* s = CurrentStateOrNull(); s && seconds > 0.0f) s->fixedDeltaTime = seconds;
}
float Time::maximumDeltaTime() { auto* s = CurrentStateOrNull(); return s ? static_cast<float>(s->maximumDeltaTime) : 1.0f / 3.0f; }
void Time::SetMaximumDeltaTime(float seconds) {
    if (auto* s = CurrentStateOrNull(); s && seconds > 0.0f) s->maximumDeltaTime = seconds;
}
float Time::timeScale() { auto* s = CurrentStateOrNull(); return s ? static_cast<float>(s->timeScale) : 1.0f; }
void Time::SetTimeScale(float scale) {
    // Zero is accepted here, unlike in the two setters above, because it means paused.
    if (auto* s = CurrentStateOrNull(); s && scale >= 0.0f) s->timeScale = scale;
}
int Time::frameCount() { auto* s = CurrentStateOrNull(); return s ? s->frameCount : 0; }
float Time::realtimeSinceStartup() {
    auto* s = CurrentStateOrNull();
    if (s == nullptr) return 0.0f;
    // On the real clock this is measured at the call, so two calls within one frame can differ.
    if (s->options.clock == ClockMode::RealTime) {
        return std::chrono::duration<float>(std::chrono::steady_clock::now() - s->startTime).count();
    }
    return static_cast<float>(s->realtime);
}
double Time::timeAsDouble() { auto* s = CurrentStateOrNull(); return s ? (s->inFixedStep ? s->fixedTime : s->time) : 0.0; }
double Time::unscaledTimeAsDouble() { auto* s = CurrentStateOrNull(); return s ? s->unscaledTime : 0.0; }
bool Time::inFixedTimeStep() { auto* s = CurrentStateOrNull(); return s && s->inFixedStep; }

} // namespace Engine
