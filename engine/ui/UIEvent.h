#pragma once
// A UI control's event (a button's click, a toggle's value change): listeners
// added with AddListener stay until RemoveAllListeners; Connect gives a token
// that removes its listener when destroyed. Invoke calls every listener in the
// order added, over a snapshot, so a listener may add or remove others.

#include <functional>
#include <vector>

#include "engine/object/Signal.h"

namespace Engine::UI {

template <class... Args>
class UIEvent {
public:
    void AddListener(std::function<void(Args...)> listener) { m_kept.push_back(m_signal.Connect(std::move(listener))); }
    [[nodiscard]] Subscription Connect(std::function<void(Args...)> listener) { return m_signal.Connect(std::move(listener)); }
    void RemoveAllListeners() { m_kept.clear(); }                    // those added with AddListener
    void Invoke(Args... args) const { m_signal.Emit(args...); }
    std::size_t listenerCount() const { return m_signal.listenerCount(); }
    // Exchanges every listener with another event (a stand-in keeps a control's listeners and hands them back later).
    void Swap(UIEvent& other) noexcept {
        m_signal.Swap(other.m_signal);
        m_kept.swap(other.m_kept);
    }

private:
    Signal<Args...> m_signal;
    std::vector<Subscription> m_kept;
};

} // namespace Engine::UI
