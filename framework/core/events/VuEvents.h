#pragma once
// VuEvents: the one process-wide publish/subscribe bus.
//
// A sender dispatches an event name with an argument bag; every listener that registered a
// callback for exactly that name is called at once, on the sender's thread, before the
// dispatch returns. Delivery walks a snapshot of the name's listeners in table order (a new
// listener takes the slot last vacated by a removal, else goes last); per listener the
// callbacks with the bag run first, then those without, then the one-time ones. A callback
// that throws is logged and ends only that listener's delivery for this dispatch.
// Re-entrant on the main thread: callbacks may dispatch, register, remove or shut down.
// Main thread only; no locks. Listeners leave the bus when destroyed (IEventListener).

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"

namespace Hexling::Core {

using EventWithMessage = std::function<void(EventParamsInfo)>;
using EventWithoutMessage = std::function<void()>;

class VuEvents {
public:
    using EventHistory = std::vector<EventParamsInfo>;

    static void RegisterEventListener(const std::string& eventName, IEventListener& listener, EventWithMessage callback);
    static void RegisterEventListener(const std::string& eventName, IEventListener& listener, EventWithoutMessage callback);
    static void RegisterOneTimeEvent(const std::string& eventName, IEventListener& listener, EventWithMessage callback);
    static void RegisterOneTimeEvent(const std::string& eventName, IEventListener& listener, EventWithoutMessage callback);
    static void RemoveListener(const IEventListener& listener);  // every name, every slot at once

    // Positional arguments. Without arguments the name is parsed as an event string
    // ("openShop?tab=offers" reaches the listeners of "openShop").
    static void DispatchEvent(const std::string& eventName);
    static void DispatchEvent(const std::string& eventName, std::vector<EventParam> arguments);
    template <class A, class... R>
        requires(!std::is_same_v<std::remove_cvref_t<A>, std::vector<EventParam>>)
    static void DispatchEvent(const std::string& eventName, A&& first, R&&... rest) {
        if (!Reaches(eventName)) return;   // nobody would see the bag: build none of it
        std::vector<EventParam> arguments;
        arguments.reserve(1 + sizeof...(R));
        arguments.emplace_back(std::forward<A>(first));
        (arguments.emplace_back(std::forward<R>(rest)), ...);
        DispatchEvent(eventName, std::move(arguments));
    }
    static void DispatchEvents(const std::vector<std::string>* eventNames, const std::vector<EventParam>& arguments = {});

    // Alternating names and values: ("testID", "t1", "groupID", 3); a trailing odd element is ignored.
    static void DispatchEventWithNamedParameters(const std::string& eventName, const std::vector<EventParam>& keysAndValues);
    template <class... A>
        requires(!(std::is_same_v<std::remove_cvref_t<A>, std::vector<EventParam>> || ...))
    static void DispatchEventWithNamedParameters(const std::string& eventName, A&&... keysAndValues) {
        if (!Reaches(eventName)) return;
        std::vector<EventParam> arguments;
        arguments.reserve(sizeof...(A));
        (arguments.emplace_back(std::forward<A>(keysAndValues)), ...);
        DispatchNamed(eventName, arguments);
    }

    static const EventHistory& GetEventHistory();            // oldest first
    // Newest first, lazily: a plain pair of reverse iterators (clang 14 cannot build the
    // standard library's range views).
    struct ReversedHistory {
        EventHistory::const_reverse_iterator first, last;
        EventHistory::const_reverse_iterator begin() const { return first; }
        EventHistory::const_reverse_iterator end() const { return last; }
    };
    static ReversedHistory GetEventHistoryReversed() { return {GetEventHistory().rbegin(), GetEventHistory().rend()}; }
    static void ClearEventHistory();
    static void Shutdown();  // forgets every registration; the bus stays usable

    static bool allowParameterParsing();
    static void setAllowParameterParsing(bool allow);
    static bool supportsEventHistory();
    static void setSupportsEventHistory(bool supports);  // set once at start-up

    static int ListenerCount(const std::string& eventName);  // registered listeners of a name (diagnostics)
    static std::uint64_t RegistrationVersion();               // moves whenever any listener joins or leaves a name

private:
    // Whether a dispatch of exactly this name (not parsed as an event string) reaches a
    // listener or the history.
    static bool Reaches(std::string_view eventName);
    static void DispatchEpi(const EventParamsInfo& value);
    static void DispatchNamed(const std::string& eventName, const std::vector<EventParam>& keysAndValues);
};

}  // namespace Hexling::Core
