#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// An operation that finishes over later frames: a scene load, a resource
// load, later an HTTP request. A routine can yield it (co_yield op) to wait
// for it. Main thread only: producers on worker threads complete it through
// the dispatch queue.
//
// Trap: a scene load whose activation is held stays at progress 0.9 and is
// not done until allowSceneActivation is set.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    virtual ~AsyncOperation() = default;

    bool isDone() const { return m_done; }
    float progress() const { return m_progress; }                                // 0..1
    bool allowSceneActivation() const { return m_allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowSceneActivation = allow; }  // only scene loads look at it
    int priority = 0;

    void OnCompleted(std::function<void(AsyncOperation&)> callback);             // run when done (at once when already done)

    // For producers: finish the operation (progress 1) and run the completion callbacks once.
    void Complete();
    void SetProgress(float progress) { m_progress = progress; }

private:
    bool m_done = false;
    bool m_allowSceneActivation = true;
    float m_progress = 0.0f;
    std::vector<std::function<void(AsyncOperation&)>> m_completed;
};

} // namespace Engine
