#pragma once
// Engine::Workers: work that leaves the main thread for a moment (opening a bundle, reading
// a file) and comes back to a routine that polls its future.
//
//   auto opening = Engine::Workers::Async([path] { return AssetBundle::LoadFromFile(path); });
//   Engine::WaitUntil ready([opening] { return Engine::Workers::Ready(*opening); });
//
// Each job counts as running from Async until its function returned. A runtime on the
// simulated clock (tests, headless batch runs) waits, before each frame, for the jobs started
// earlier to finish (at most kSimulatedWaitSeconds, then it warns and goes on), so what a
// simulated run does by a given frame does not depend on how busy the machine is. A real-time
// runtime never waits.

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine::Workers {

inline constexpr double kSimulatedWaitSeconds = 30.0;

void JobStarted();
void JobFinished();
int RunningJobs();
// True when no job is running; otherwise waits up to `seconds` for them to end.
bool WaitForIdle(double seconds);

template <class F>
auto Async(F&& work) -> std::shared_ptr<std::future<std::invoke_result_t<std::decay_t<F>>>> {
    using Result = std::invoke_result_t<std::decay_t<F>>;
    // The job is counted until its result is ready; dropping the last reference to the
    // returned future waits for the worker, as a future from std::async does.
    struct Job {
        std::future<Result> result;
        std::future<void> worker;
    };
    auto task = std::make_shared<std::packaged_task<Result()>>(std::forward<F>(work));
    auto job = std::make_shared<Job>();
    job->result = task->get_future();
    JobStarted();
    try {
        job->worker = std::async(std::launch::async, [task] {
            (*task)();
            JobFinished();
        });
    } catch (...) {
        JobFinished();
        throw;
    }
    return std::shared_ptr<std::future<Result>>(job, &job->result);
}

template <class T>
bool Ready(const std::future<T>& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace Engine::Workers
