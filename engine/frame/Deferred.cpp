#include "engine/frame/Deferred.h"

#include "engine/frame/Routine.h"
#include "engine/frame/Runtime.h"

namespace Engine {

namespace {

// A free routine (no captures): its arguments live in the coroutine frame.
Routine Later(float seconds, std::function<void()> then) {
    if (seconds > 0) {
        WaitForSecondsRealtime wait(seconds);
        co_yield wait;
    } else {
        WaitForNextFrame next;
        co_yield next;
    }
    then();
}

} // namespace

void RunAfterRealtime(float seconds, std::function<void()> then, std::string name) {
    Runtime::Get().StartRoutine(Later(seconds, std::move(then)), std::move(name));
}

} // namespace Engine
