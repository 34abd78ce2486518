#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Hexling::Unity {

// The listeners of one client event: called in the order added, over a copy,
// so a listener may add or remove listeners while it runs. Main thread.
template <class... Args>
class VuListeners {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Add(Listener listener) {
        const Id id = ++m_next;
        auto copy = m_listeners;
        copy.emplace_back(id, std::move(listener));
        m_listeners = std::move(copy);
        return id;
    }
    void Remove(Id id) {
        auto copy = m_listeners;
        std::erase_if(copy, [id](const auto& entry) { return entry.first == id; });
        m_listeners = std::move(copy);
    }
    bool empty() const { return m_listeners.empty(); }
    void Invoke(Args... args) const {
        const auto snapshot = m_listeners;
        for (const auto& [id, listener] : snapshot) listener(args...);
    }

private:
    std::vector<std::pair<Id, Listener>> m_listeners;
    Id m_next = 0;
};

} // namespace Hexling::Unity
