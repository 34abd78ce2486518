/*
 * Completes an operation once and passes it to its callbacks: earlier ones run from Complete in
 * the order they were added, later ones inside OnCompleted.
 */
#include "engine/frame/AsyncOperation.h"

#include "engine/platform/Log.h"

namespace Engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (m_done) {
        callback(*this);
        return;
    }
    m_completed.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    if (m_done) return;
    // Set before the callbacks run, so a nested Complete returns and a nested OnCompleted runs at
    // once.
    m_done = true;
    m_progress = 1.0f;
    auto callbacks = std::move(m_completed);
    m_completed.clear();
    for (auto& callback : callbacks) {
        try {
            callback(*this);
        } catch (...) {
            Log::Exception(std::current_exception(), "[AsyncOperation] A completion callback threw");
        }
    }
}

} // namespace Engine
