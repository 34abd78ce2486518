/*
 * Gives the calendar client one slot for a running operation, m_current. Add and Finish lead into
 * StartNext, which fills the slot from the front of the pending list, and Finish empties it. A
 * per-frame pump ends an overdue operation through the same Finish as a real answer. The pump
 * holds a raw queue pointer, so it checks m_alive and m_generation before using it.
 */
#include "liveops/calendar/LoginRewardsQueue.h"

#include "core/base/VuLogger.h"
#include "engine/frame/Routine.h"
#include "engine/frame/Time.h"
#include "liveops/LiveOpsRoutines.h"

namespace Zeph {

void LoginRewardsQueue::Add(std::string name, Start start, TimedOut onTimeout) {
    auto operation = std::make_shared<Operation>();
    operation->name = std::move(name);
    operation->start = std::move(start);
    operation->onTimeout = std::move(onTimeout);
    m_pending.push_back(std::move(operation));
    if (!m_current) StartNext();
}

void LoginRewardsQueue::Clear() {
    m_pending.clear();
    m_current.reset();
    // Stops a pump started earlier: it sees the changed number, quits and leaves m_pumpRunning to
    // its successor.
    ++m_generation;
    m_pumpRunning = false;
}

void LoginRewardsQueue::StartNext() {
    while (!m_current && !m_pending.empty()) {
        auto operation = m_pending.front();
        m_pending.pop_front();
        // Set before start runs, because start may call done at once; Finish must then find its
        // operation in the slot.
        m_current = operation;
        operation->startedAt = Engine::Time::realtimeSinceStartup();
        EnsurePump();
        try {
            std::weak_ptr<bool> alive = m_alive;
            operation->start([alive, operation] { return !alive.expired() && !operation->answered; },
                             [this, alive, operation] {
                                 if (!alive.expired()) Finish(operation);
                             });
        } catch (const std::exception& e) {
            Hexling::Core::VuLogger::LogException(e);
            Finish(operation);
        }
    }
}

void LoginRewardsQueue::Finish(const std::shared_ptr<Operation>& operation) {
    // The first ending wins, so a done after the time-out, or an exception after done, changes
    // nothing.
    if (operation->answered) return;
    operation->answered = true;
    if (m_current == operation) {
        m_current.reset();
        StartNext();
    }
}

void LoginRewardsQueue::EnsurePump() {
    if (m_pumpRunning) return;
    const auto generation = m_generation;
    // Captures nothing: parameters are copied into the coroutine frame, while captures would die
    // with this temporary lambda.
    auto pump = [](LoginRewardsQueue* queue, std::weak_ptr<bool> alive, std::uint64_t generation) -> Engine::Routine {
        while (!alive.expired() && queue->m_generation == generation && queue->m_current) {
            auto frame = Engine::WaitForNextFrame();
            co_yield frame;
            if (alive.expired() || queue->m_generation != generation) co_return;
            auto current = queue->m_current;
            // With the default 20 s, an operation started at 100.0 ends on the first frame past
            // 120.0.
            if (current && Engine::Time::realtimeSinceStartup() - current->startedAt > queue->timeoutSeconds) {
                Hexling::Core::VuLogger::LogErrorFormat("LiveOps", "[ServerLoginRewards] {0} got no answer in time; the next request goes on",
                                                        current->name);
                auto onTimeout = current->onTimeout;
                // Finish comes first, so the next operation has already started when onTimeout
                // runs.
                queue->Finish(current);
                if (onTimeout) onTimeout();
            }
        }
        if (!alive.expired() && queue->m_generation == generation) queue->m_pumpRunning = false;
    }(this, m_alive, generation);
    m_pumpRunning = Hexling::Unity::LiveOps::RunOnLoader(std::move(pump), "LoginRewardsQueue.Pump");
}

}  // namespace Zeph
