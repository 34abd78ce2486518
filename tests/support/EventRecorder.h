#pragma once
// The events of the names a recorder watches, with their parameters, in dispatch order, for as
// long as it lives (the bus forgets a listener when it goes). Main thread, as the bus is.
//
// Header-only: a test program that includes it links the core library itself.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"

namespace TestSupport {

class EventRecorder : public Hexling::Core::IEventListener {
public:
    using Params = Hexling::Core::EventParamsInfo;
    using Event = std::pair<std::string, Params>;   // name, parameters

    EventRecorder() = default;
    explicit EventRecorder(const std::vector<std::string>& names) { Watch(names); }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;
    ~EventRecorder() override { Hexling::Core::VuEvents::RemoveListener(*this); }

    void Watch(const std::vector<std::string>& names) {                // records these names from now on
        for (const auto& name : names)
            Hexling::Core::VuEvents::RegisterEventListener(name, *this,
                                                           Hexling::Core::EventWithMessage([this, name](Params params) {
                                                               m_events.emplace_back(name, std::move(params));
                                                           }));
    }

    const std::vector<Event>& events() const { return m_events; }
    std::vector<std::string> Names() const {                           // every recorded name, in order
        std::vector<std::string> out;
        for (const auto& [name, params] : m_events) out.push_back(name);
        return out;
    }
    std::vector<Params> AllParams() const {                            // every recorded event's parameters, in order
        std::vector<Params> out;
        for (const auto& [name, params] : m_events) out.push_back(params);
        return out;
    }
    std::vector<Params> Of(const std::string& name) const {            // the parameters of one name's events, in order
        std::vector<Params> out;
        for (const auto& [n, params] : m_events)
            if (n == name) out.push_back(params);
        return out;
    }
    const Params* Last(const std::string& name) const {                // the latest event of a name; null when none
        for (auto it = m_events.rbegin(); it != m_events.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count_if(m_events.begin(), m_events.end(), [&](const Event& e) { return e.first == name; }));
    }
    int IndexOf(const std::string& name) const {                       // the first event of a name; -1 when none
        const auto it = std::find_if(m_events.begin(), m_events.end(), [&](const Event& e) { return e.first == name; });
        return it == m_events.end() ? -1 : static_cast<int>(it - m_events.begin());
    }
    std::size_t size() const { return m_events.size(); }
    bool empty() const { return m_events.empty(); }
    void Clear() { m_events.clear(); }

private:
    std::vector<Event> m_events;
};

} // namespace TestSupport
