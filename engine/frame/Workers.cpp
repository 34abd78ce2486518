/*
 * Keeps one process-wide count of running jobs under a mutex and lets a caller sleep until it
 * falls to zero.
 */
#include "engine/frame/Workers.h"

#include <condition_variable>
#include <mutex>

namespace Engine::Workers {

namespace {
struct Count {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
};
Count& count() {
    static Count c;
    return c;
}
}  // namespace

void JobStarted() {
    auto& c = count();
    std::lock_guard lock(c.mutex);
    ++c.running;
}

void JobFinished() {
    auto& c = count();
    std::lock_guard lock(c.mutex);
    // Only reaching zero can satisfy WaitForIdle, so other finishes wake nobody.
    if (--c.running == 0) c.idle.notify_all();
}

int RunningJobs() {
    auto& c = count();
    std::lock_guard lock(c.mutex);
    return c.running;
}

bool WaitForIdle(double seconds) {
    auto& c = count();
    std::unique_lock lock(c.mutex);
    // The predicate is tested before sleeping, so an idle count returns true at once.
    return c.idle.wait_for(lock, std::chrono::duration<double>(seconds), [&c] { return c.running == 0; });
}

}  // namespace Engine::Workers
