#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/object/Signal.h"

namespace Hexling::Core {

// Names one listener of a ListenerList for Remove; not a token, nothing ends when it is dropped.
using ListenerId = std::uint64_t;

// The listeners of one notification ("event … (listeners)"), on top of Engine::Signal.
//
// Connect returns the engine's token, which ends the listening when it is
// destroyed: the usual way to listen. Add and Remove by id exist for the
// operations that are named that way (AddForgotTimeListener / Remove…);
// Remove of an unknown or already removed id does nothing.
//
// Dispatch policy, the same for every list: a dispatch walks the listeners
// present when it started, in the order they joined. One that joins during a
// dispatch is first called by the next dispatch; one that leaves during a
// dispatch (its token destroyed or its id removed) is not called after it
// left, since what it would call may be gone. Main thread.
template <class... Args>
class ListenerList {
public:
    using Callback = std::function<void(Args...)>;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    [[nodiscard]] Engine::Subscription Connect(Callback callback) { return m_signal.Connect(std::move(callback)); }

    ListenerId Add(Callback callback) {                            // listen until Remove(id) or RemoveAll
        const ListenerId id = m_nextId++;
        m_added.emplace_back(id, m_signal.Connect(std::move(callback)));
        return id;
    }
    bool Remove(ListenerId id) {                                   // true when the id was listening
        auto it = std::find_if(m_added.begin(), m_added.end(), [id](const auto& entry) { return entry.first == id; });
        if (it == m_added.end()) return false;
        Engine::Subscription ending = std::move(it->second);
        m_added.erase(it);
        return true;                                               // `ending` ends the listening here
    }
    void RemoveAll() {                                             // the added listeners; tokens stay the holders'
        auto ending = std::move(m_added);
        m_added.clear();
    }

    void Dispatch(Args... args) const { m_signal.Emit(args...); }

    std::size_t size() const { return m_signal.listenerCount(); }
    bool empty() const { return size() == 0; }

private:
    Engine::Signal<Args...> m_signal;
    std::vector<std::pair<ListenerId, Engine::Subscription>> m_added;
    ListenerId m_nextId = 1;
};

} // namespace Hexling::Core
