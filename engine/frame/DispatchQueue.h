#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

// Callbacks posted from any thread, run on the main thread in the dispatch
// stage of the next frame, in posting order. Worker threads keep a shared
// pointer to the queue (Runtime::dispatchQueue()); after the runtime is gone
// posts are dropped. A callback that throws is logged and the rest still run.
class DispatchQueue {
public:
    void Post(std::function<void()> callback);     // any thread
    std::size_t RunPending();                      // main thread: run what was posted before this call (the urgent first)
    // Work another thread blocks on until the main thread has done it (the local backend's battle
    // replay, its answer waiting on it): it runs in the next dispatch stage, or sooner where the
    // main thread itself blocks in a wait that may hang on it (HttpClient::WaitForAnswers runs
    // RunUrgent while it waits). Its callbacks must not depend on where in the frame they run.
    void PostUrgent(std::function<void()> callback);   // any thread
    std::size_t RunUrgent();                           // main thread: run the urgent work posted before this call
    std::size_t pendingCount() const;
    void Close();                                  // drop pending callbacks and refuse new ones

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_pending;
    std::vector<std::function<void()>> m_running;
    std::vector<std::function<void()>> m_urgent;
    bool m_closed = false;
};

} // namespace Engine
