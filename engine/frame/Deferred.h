#pragma once
// Running a piece of work later on the main thread, from the runtime's routines.

#include <functional>
#include <string>

namespace Engine {

// Runs `then` on the main thread after `seconds` of real time (0 or less: on the next frame).
// `name` labels the routine in logs. Needs a running runtime.
void RunAfterRealtime(float seconds, std::function<void()> then, std::string name);

} // namespace Engine
