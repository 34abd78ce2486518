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
// joins is first called by the next emit, one that unsubscribes during an emit
// is not called afterwards in that emit. A listener may end its own
// subscription from inside its callback: the callback stays alive until the
// emit is past it.
template <class... Args>
class Signal {
    struct Entry {
        std::function<void(Args...)> callback;
        bool active = true;
    };
    struct Listener {
        std::uint64_t id;
        std::shared_ptr<Entry> entry;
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
        m_state->listeners.push_back({id, std::make_shared<Entry>(Entry{std::move(callback), true})});
        std::weak_ptr<State> weak = m_state;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) {
                auto& list = state->listeners;
                for (auto it = list.begin(); it != list.end(); ++it) {
                    if (it->id == id) {
                        it->entry->active = false; // a snapshot holding it skips it
                        list.erase(it);
                        break;
                    }
                }
            }
        });
    }

    void Emit(Args... args) const {                                               // call every listener in subscription order
        if (m_state->listeners.empty()) return;
        std::vector<std::shared_ptr<Entry>> snapshot;
        snapshot.reserve(m_state->listeners.size());
        for (const auto& l : m_state->listeners) snapshot.push_back(l.entry);
        for (const auto& entry : snapshot) {
            if (entry->active && entry->callback) entry->callback(args...);
        }
    }

    std::size_t listenerCount() const { return m_state->listeners.size(); }

    // Exchanges the listeners of two signals; each subscription token keeps ending its own listener.
    void Swap(Signal& other) noexcept { m_state.swap(other.m_state); }

private:
    std::shared_ptr<State> m_state;
};

} // namespace Engine
