#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// A token that ends a subscription when it is destroyed (or on Unsubscribe).
// Move it into the subscriber so the link dies with it.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : m_cancel(std::exchange(other.m_cancel, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Unsubscribe();
            m_cancel = std::exchange(other.m_cancel, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Unsubscribe(); }

    void Unsubscribe() {                        // end the subscription now; safe to call twice
        if (m_cancel) std::exchange(m_cancel, nullptr)();
    }
    bool active() const { return static_cast<bool>(m_cancel); }

private:
    std::function<void()> m_cancel;
};

// A multicast engine notification. Emit walks a snapshot of the listeners, so
// listeners may subscribe or unsubscribe while it is being emitted; one that
// unsubscribes during an emit is not called afterwards in that emit.
template <class... Args>
class Signal {
    struct Listener {
        std::uint64_t id;
        std::shared_ptr<std::function<void(Args...)>> callback;
    };
    struct State {
        std::vector<Listener> listeners;
        std::uint64_t nextId = 1;
    };

public:
    Signal() : m_state(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription Connect(std::function<void(Args...)> callback) {   // listen until the token dies
        const auto id = m_state->nextId++;
        m_state->listeners.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(callback))});
        std::weak_ptr<State> weak = m_state;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) {
                auto& list = state->listeners;
                for (auto it = list.begin(); it != list.end(); ++it) {
                    if (it->id == id) {
                        *it->callback = nullptr; // a snapshot holding it skips it
                        list.erase(it);
                        break;
                    }
                }
            }
        });
    }

    void Emit(Args... args) const {                                               // call every listener in subscription order
        if (m_state->listeners.empty()) return;
        std::vector<std::shared_ptr<std::function<void(Args...)>>> snapshot;
        snapshot.reserve(m_state->listeners.size());
        for (const auto& l : m_state->listeners) snapshot.push_back(l.callback);
        for (const auto& cb : snapshot) {
            if (*cb) (*cb)(args...);
        }
    }

    std::size_t listenerCount() const { return m_state->listeners.size(); }

private:
    std::shared_ptr<State> m_state;
};

} // namespace Engine
