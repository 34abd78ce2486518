#pragma once
// LoginRewardsQueue: runs the calendar client's backend calls one at a time, in the order
// they were made. Each operation answers through its `done` callback exactly once: from
// the backend's answer or error, or from the queue's time-out when no answer comes in
// `timeoutSeconds` of real time; a late answer after the time-out is dropped. Then the
// next operation starts. Until the PvP server operation queue joins the build this is the
// calendar client's own queue. Main thread only; pumped by a routine on the loader.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace Zeph {

class LoginRewardsQueue {
public:
    using Done = std::function<void()>;
    using IsCurrent = std::function<bool()>;
    // Starts the backend call; calls `done` once it has answered. `isCurrent` turns false
    // once the queue gave up on the call, so a late answer can be dropped.
    using Start = std::function<void(IsCurrent isCurrent, Done done)>;
    using TimedOut = std::function<void()>;

    double timeoutSeconds = 20.0;

    ~LoginRewardsQueue() { Clear(); }

    void Add(std::string name, Start start, TimedOut onTimeout = {});   // starts at once when idle
    bool isWaiting() const { return m_current != nullptr; }
    std::size_t pendingCount() const { return m_pending.size(); }
    void Clear();                                                      // drops everything (tests, reset)

private:
    struct Operation {
        std::string name;
        Start start;
        TimedOut onTimeout;
        double startedAt = 0.0;
        bool answered = false;
    };
    void StartNext();
    void Finish(const std::shared_ptr<Operation>& operation);
    void EnsurePump();

    std::deque<std::shared_ptr<Operation>> m_pending;
    std::shared_ptr<Operation> m_current;
    bool m_pumpRunning = false;
    std::uint64_t m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Zeph
