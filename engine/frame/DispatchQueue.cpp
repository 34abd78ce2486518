/*
 * Passes callbacks from posting threads to the thread that runs them, through an ordinary and an
 * urgent vector under one mutex. The runners swap a vector out under the lock and call its
 * contents after releasing it, so a callback can post again without deadlock. Close drops what is
 * queued and refuses later posts.
 */
#include "engine/frame/DispatchQueue.h"

#include <iterator>

#include "engine/platform/Log.h"

namespace Engine {

void DispatchQueue::Post(std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard lock(m_mutex);
    if (m_closed) return;
    m_pending.push_back(std::move(callback));
}

void DispatchQueue::PostUrgent(std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard lock(m_mutex);
    if (m_closed) return;
    m_urgent.push_back(std::move(callback));
}

namespace {
void RunAll(std::vector<std::function<void()>>& callbacks) {
    for (auto& callback : callbacks) {
        try {
            callback();
        } catch (...) {
            Log::Exception(std::current_exception(), "[DispatchQueue] A main-thread callback threw");
        }
    }
    callbacks.clear();
}
}  // namespace

std::size_t DispatchQueue::RunUrgent() {
    // A local vector, not m_running, because a callback run by RunPending may itself reach
    // RunUrgent while m_running is being iterated.
    std::vector<std::function<void()>> running;
    {
        std::lock_guard lock(m_mutex);
        if (m_urgent.empty()) return 0;
        running.swap(m_urgent);
    }
    const std::size_t count = running.size();
    RunAll(running);
    return count;
}

std::size_t DispatchQueue::RunPending() {
    const std::size_t urgent = RunUrgent();
    {
        std::lock_guard lock(m_mutex);
        if (m_pending.empty()) return urgent;
        m_running.swap(m_pending);
    }
    // Callbacks posted while these run wait for the next frame.
    const std::size_t count = m_running.size();
    RunAll(m_running);
    return urgent + count;
}

std::size_t DispatchQueue::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_pending.size() + m_urgent.size();
}

void DispatchQueue::Close() {
    // Declared outside the locked block, so the dropped callbacks and their captures are destroyed
    // after the mutex is released.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        dropped.swap(m_pending);
        dropped.insert(dropped.end(), std::make_move_iterator(m_urgent.begin()), std::make_move_iterator(m_urgent.end()));
        m_urgent.clear();
    }
}

} // namespace Engine
