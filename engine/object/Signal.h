#pragma once

#include <cstddef>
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

// A multicast engine notification (also the hooks of a frame stage). Listeners may subscribe or
// unsubscribe while it is being emitted: one that joins is first called by the next emit, one
// that unsubscribes during an emit is not called afterwards in that emit, and a listener may end
// its own subscription from inside its callback (the callback stays alive until the emit is past
// it). A listener may emit the signal again; that emit calls the listeners subscribed by then.
//
// Emitting allocates nothing: the listener list itself is walked by index up to its length at
// the emit's start (those who join are added after it). A listener leaving during an emit is only
// marked; the list drops it when the outermost emit is over.
template <class... Args>
class Signal {
    struct Entry {
        std::function<void(Args...)> callback;
        bool active = true;
    };
    struct Listener {
        std::uint64_t id;
        std::shared_ptr<Entry> entry;   // apart from the list, so a callback stays put while the list grows
    };
    struct State {
        std::vector<Listener> listeners;
        std::uint64_t nextId = 1;
        int emitting = 0;               // emits under way (nested ones count)
        std::size_t left = 0;           // listeners marked gone, still in the list

        void Remove(std::uint64_t id) {
            for (auto it = listeners.begin(); it != listeners.end(); ++it) {
                if (it->id != id) continue;
                if (!it->entry->active) return;
                it->entry->active = false;
                if (emitting > 0) {     // an emit is walking the list: dropped when it is over
                    ++left;
                    return;
                }
                auto gone = std::move(it->entry);
                listeners.erase(it);
                return;                 // the callback dies here, the list whole again
            }
        }

        // Drops the listeners marked gone. A callback's destruction may end other subscriptions
        // (of this signal too), so each dies with the list whole and the walk starts again.
        void DropLeft() {
            while (left > 0) {
                std::size_t i = 0;
                while (i < listeners.size() && listeners[i].entry->active) ++i;
                if (i == listeners.size()) {
                    left = 0;
                    return;
                }
                --left;
                auto gone = std::move(listeners[i].entry);
                listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(i));
                gone.reset();
            }
        }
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
            if (auto state = weak.lock()) state->Remove(id);
        });
    }

    void Emit(Args... args) const {                                               // call every listener in subscription order
        if (m_state->listeners.empty()) return;
        const std::shared_ptr<State> state = m_state;   // alive while its listeners run, even if the signal goes
        struct Done {
            State& state;
            ~Done() {
                if (--state.emitting == 0) state.DropLeft();
            }
        } done{*state};
        ++state->emitting;
        const std::size_t count = state->listeners.size();   // who joins now is past the end
        for (std::size_t i = 0; i < count; ++i) {
            // Entries stay in the list (only marked) while an emit is under way: i still names one.
            Entry& entry = *state->listeners[i].entry;
            if (entry.active && entry.callback) entry.callback(args...);
        }
    }

    std::size_t listenerCount() const { return m_state->listeners.size() - m_state->left; }

    // Exchanges the listeners of two signals; each subscription token keeps ending its own listener.
    void Swap(Signal& other) noexcept { m_state.swap(other.m_state); }

private:
    std::shared_ptr<State> m_state;
};

} // namespace Engine
