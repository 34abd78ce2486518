#pragma once
// Listeners of the engine log: every entry written from now on, on the writing thread and
// outside the log's lock. Once the token ends the listener is never called again (ending it
// waits for a call in progress). A listener that logs hears itself: keep it to queueing the
// entry.
#include <functional>

#include "engine/object/Signal.h"
#include "engine/platform/Log.h"

namespace Engine {

[[nodiscard]] Subscription AddLogListener(std::function<void(const LogEntry&)> listener);

}  // namespace Engine
