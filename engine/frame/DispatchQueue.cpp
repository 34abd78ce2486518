#include "engine/frame/DispatchQueue.h"

#include "engine/platform/Log.h"

namespace Engine {

void DispatchQueue::Post(std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard lock(m_mutex);
    if (m_closed) return;
    m_pending.push_back(std::move(callback));
}

std::size_t DispatchQueue::RunPending() {
    {
        std::lock_guard lock(m_mutex);
        if (m_pending.empty()) return 0;
        m_running.swap(m_pending);
    }
    // Callbacks posted while these run wait for the next frame.
    const std::size_t count = m_running.size();
    for (auto& callback : m_running) {
        try {
            callback();
        } catch (...) {
            Log::Exception(std::current_exception(), "[DispatchQueue] A main-thread callback threw");
        }
    }
    m_running.clear();
    return count;
}

std::size_t DispatchQueue::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

void DispatchQueue::Close() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        dropped.swap(m_pending);
    }
}

} // namespace Engine
