// The event bus: listener tables per event name, the snapshot dispatch and the history.
//
// Sections: bus state (tables with slot reuse), registration and removal, dispatch,
// history and flags.

#include "core/events/VuEvents.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/base/VuLogger.h"

namespace Hexling::Core {

struct EventBusAccess {
    static std::weak_ptr<int> Token(const IEventListener& listener) {
        if (!listener.m_busToken) listener.m_busToken = std::make_shared<int>(0);
        return listener.m_busToken;
    }
};

namespace {

// ---- bus state ----

// Counts every listener joining or leaving any event name, so a caller may keep the answer
// of ListenerCount until the count moves.
std::uint64_t registrationVersion = 0;

// The bus's two switches, outside the bus so the hot checks read one flag.
bool allowParameterParsingFlag = true;
bool supportsEventHistoryFlag = false;

struct RegisteredEventContainer {
    std::vector<EventWithoutMessage> eventWithoutMessage;
    std::vector<EventWithMessage> eventWithMessage;
    std::vector<EventWithoutMessage> oneTimeEventWithoutMessage;
    std::vector<EventWithMessage> oneTimeEventWithMessage;
    std::weak_ptr<int> listener;  // expires when the listener object is destroyed
    bool listenerAlive() const { return !listener.expired(); }
};

// A listener table keeps its entries in numbered slots visited in slot order. A new listener
// takes the slot most recently vacated, else it is appended.
struct ListenerTable {
    struct Slot {
        const IEventListener* listener = nullptr;
        std::shared_ptr<RegisteredEventContainer> container;
    };
    std::vector<Slot> slots;
    std::vector<int> freeSlots;  // most recently vacated last
    std::unordered_map<const IEventListener*, int> index;

    RegisteredEventContainer& ContainerFor(const IEventListener* listener) {
        if (auto it = index.find(listener); it != index.end()) return *slots[it->second].container;
        int slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = static_cast<int>(slots.size());
            slots.emplace_back();
        }
        slots[slot] = Slot{listener, std::make_shared<RegisteredEventContainer>()};
        slots[slot].container->listener = EventBusAccess::Token(*listener);
        index.emplace(listener, slot);
        ++registrationVersion;
        return *slots[slot].container;
    }

    // Removes the listener's container; returns it so the caller can mark it.
    std::shared_ptr<RegisteredEventContainer> Remove(const IEventListener* listener) {
        auto it = index.find(listener);
        if (it == index.end()) return nullptr;
        const int slot = it->second;
        index.erase(it);
        ++registrationVersion;
        auto container = std::move(slots[slot].container);
        slots[slot] = Slot{};
        freeSlots.push_back(slot);
        return container;
    }

    bool Holds(const IEventListener* listener, const RegisteredEventContainer* container) const {
        auto it = index.find(listener);
        return it != index.end() && slots[it->second].container.get() == container;
    }

    void Clear() {
        slots.clear();
        freeSlots.clear();
        index.clear();
        ++registrationVersion;
    }
};

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct Snapshot {
    const IEventListener* listener;
    std::shared_ptr<RegisteredEventContainer> container;
};

struct Bus {
    std::unordered_map<std::string, std::shared_ptr<ListenerTable>, StringHash, std::equal_to<>> eventLookup;
    // Which tables each listener sits in, so removal does not walk every event name.
    std::unordered_map<const IEventListener*, std::vector<std::shared_ptr<ListenerTable>>> tablesOfListener;
    VuEvents::EventHistory eventHistory;
    // Reusable snapshot lists, one per nesting depth of dispatches.
    std::vector<std::vector<Snapshot>> snapshotPool;
    int dispatchDepth = 0;
};

// Never destroyed: listeners with static lifetime may leave the bus during program exit.
Bus& bus() {
    static Bus* instance = new Bus();
    return *instance;
}

RegisteredEventContainer& ContainerFor(const std::string& eventName, const IEventListener& listener) {
    Bus& b = bus();
    auto it = b.eventLookup.find(eventName);
    if (it == b.eventLookup.end()) it = b.eventLookup.emplace(eventName, std::make_shared<ListenerTable>()).first;
    auto& table = it->second;
    if (!table->index.contains(&listener)) b.tablesOfListener[&listener].push_back(table);
    return table->ContainerFor(&listener);
}

void RemoveFromAllTables(const IEventListener* listener) {
    Bus& b = bus();
    auto it = b.tablesOfListener.find(listener);
    if (it == b.tablesOfListener.end()) return;
    auto tables = std::move(it->second);
    b.tablesOfListener.erase(it);
    for (auto& table : tables) {
        table->Remove(listener);
    }
}

void ReportCallbackFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        VuLogger::LogException(e);
    } catch (...) {
        VuLogger::LogException(std::runtime_error("unknown exception thrown by an event callback"));
    }
}

// Runs one container's callbacks: with the bag, without, one-time with, one-time without.
// Each slot is read when its turn comes (callbacks added to a later slot run in this pass;
// those added to the slot being walked do not). Each callback is copied before it runs, so
// a callback may add callbacks to its own container. The first failure ends this container's invocation; the one-time slots are
// emptied whatever happened.
void InvokeContainer(RegisteredEventContainer& c, const EventParamsInfo& value) {
    try {
        for (std::size_t i = 0, n = c.eventWithMessage.size(); i < n && i < c.eventWithMessage.size() && c.listenerAlive(); ++i) {
            auto callback = c.eventWithMessage[i];
            if (callback) callback(value);
        }
        for (std::size_t i = 0, n = c.eventWithoutMessage.size(); i < n && i < c.eventWithoutMessage.size() && c.listenerAlive(); ++i) {
            auto callback = c.eventWithoutMessage[i];
            if (callback) callback();
        }
        for (std::size_t i = 0, n = c.oneTimeEventWithMessage.size(); i < n && i < c.oneTimeEventWithMessage.size() && c.listenerAlive(); ++i) {
            auto callback = c.oneTimeEventWithMessage[i];
            if (callback) callback(value);
        }
        for (std::size_t i = 0, n = c.oneTimeEventWithoutMessage.size(); i < n && i < c.oneTimeEventWithoutMessage.size() && c.listenerAlive(); ++i) {
            auto callback = c.oneTimeEventWithoutMessage[i];
            if (callback) callback();
        }
    } catch (...) {
        ReportCallbackFailure(std::current_exception());
    }
    c.oneTimeEventWithMessage.clear();
    c.oneTimeEventWithoutMessage.clear();
}

}  // namespace

// ---- registration and removal ----

IEventListener::~IEventListener() {
    if (m_busToken) RemoveFromAllTables(this);
}

void VuEvents::RegisterEventListener(const std::string& eventName, IEventListener& listener, EventWithMessage callback) {
    ContainerFor(eventName, listener).eventWithMessage.push_back(std::move(callback));
}

void VuEvents::RegisterEventListener(const std::string& eventName, IEventListener& listener, EventWithoutMessage callback) {
    ContainerFor(eventName, listener).eventWithoutMessage.push_back(std::move(callback));
}

void VuEvents::RegisterOneTimeEvent(const std::string& eventName, IEventListener& listener, EventWithMessage callback) {
    ContainerFor(eventName, listener).oneTimeEventWithMessage.push_back(std::move(callback));
}

void VuEvents::RegisterOneTimeEvent(const std::string& eventName, IEventListener& listener, EventWithoutMessage callback) {
    ContainerFor(eventName, listener).oneTimeEventWithoutMessage.push_back(std::move(callback));
}

void VuEvents::RemoveListener(const IEventListener& listener) { RemoveFromAllTables(&listener); }

// ---- dispatch ----

void VuEvents::DispatchEvent(const std::string& eventName) { DispatchEvent(eventName, std::vector<EventParam>{}); }

namespace {

// Whether a dispatch of this name reaches anything: a listener registered for it, or the
// history. When it reaches nothing the argument bag (identifier, time stamp, name copies) is
// not made at all; the outcome is the same, as the bag would be dropped unseen.
bool Heard(const Bus& b, std::string_view name) {
    if (supportsEventHistoryFlag) return true;
    const auto found = b.eventLookup.find(name);
    return found != b.eventLookup.end() && !found->second->index.empty();
}

// The name the listeners of an event string are registered under: the part before "?".
std::string_view ListenedName(std::string_view eventString) {
    return eventString.substr(0, eventString.find(EventParamsInfo::eventSeperators));
}

}  // namespace

bool VuEvents::Reaches(std::string_view eventName) { return Heard(bus(), eventName); }

void VuEvents::DispatchEvent(const std::string& eventName, std::vector<EventParam> arguments) {
    const bool parse = allowParameterParsingFlag && arguments.empty();
    if (!Heard(bus(), parse ? ListenedName(eventName) : std::string_view(eventName))) return;
    if (parse) {
        DispatchEpi(EventParamsInfo::ParseEventString(eventName));
        return;
    }
    DispatchEpi(EventParamsInfo(eventName, std::move(arguments)));
}

void VuEvents::DispatchEvents(const std::vector<std::string>* eventNames, const std::vector<EventParam>& arguments) {
    if (!eventNames) return;
    for (const auto& name : *eventNames) DispatchEvent(name, arguments);
}

void VuEvents::DispatchEventWithNamedParameters(const std::string& eventName, const std::vector<EventParam>& keysAndValues) {
    DispatchNamed(eventName, keysAndValues);
}

void VuEvents::DispatchNamed(const std::string& eventName, const std::vector<EventParam>& keysAndValues) {
    if (!Heard(bus(), eventName)) return;
    EventParamsInfo::NamedTable named;
    for (std::size_t k = 0; k + 1 < keysAndValues.size(); k += 2) named.Set(keysAndValues[k].ToString(), keysAndValues[k + 1]);
    DispatchEpi(EventParamsInfo(eventName, std::move(named)));
}

void VuEvents::DispatchEpi(const EventParamsInfo& value) {
    Bus& b = bus();
    static const std::string kNoName;
    const std::string& name = value.formattedEventName() ? *value.formattedEventName()
                              : value.unformattedEventName() ? *value.unformattedEventName()
                                                             : kNoName;
    if (supportsEventHistoryFlag) b.eventHistory.push_back(value);
    auto found = b.eventLookup.find(name);
    if (found == b.eventLookup.end()) return;
    std::shared_ptr<ListenerTable> table = found->second;

    if (static_cast<int>(b.snapshotPool.size()) <= b.dispatchDepth) b.snapshotPool.emplace_back();
    std::vector<Snapshot> snapshot = std::move(b.snapshotPool[b.dispatchDepth]);
    snapshot.clear();
    for (const auto& slot : table->slots)
        if (slot.container) snapshot.push_back(Snapshot{slot.listener, slot.container});
    ++b.dispatchDepth;

    for (const auto& entry : snapshot) {
        if (!table->Holds(entry.listener, entry.container.get())) {
            VuLogger::Debug("Events", "[VuEvents] DispatchEvent: Event container has been removed mid-execution. It will be skipped");
            continue;
        }
        InvokeContainer(*entry.container, value);
    }

    --b.dispatchDepth;
    snapshot.clear();
    b.snapshotPool[b.dispatchDepth] = std::move(snapshot);
}

// ---- history and flags ----

const VuEvents::EventHistory& VuEvents::GetEventHistory() { return bus().eventHistory; }
void VuEvents::ClearEventHistory() { bus().eventHistory.clear(); }

void VuEvents::Shutdown() {
    Bus& b = bus();
    for (auto& [name, table] : b.eventLookup) table->Clear();
    ++registrationVersion;
    b.eventLookup.clear();
    b.tablesOfListener.clear();
    VuLogger::Log("Uncategorized", "VuEvents shutdown");
}

bool VuEvents::allowParameterParsing() { return allowParameterParsingFlag; }
void VuEvents::setAllowParameterParsing(bool allow) { allowParameterParsingFlag = allow; }
bool VuEvents::supportsEventHistory() { return supportsEventHistoryFlag; }
void VuEvents::setSupportsEventHistory(bool supports) { supportsEventHistoryFlag = supports; }

std::uint64_t VuEvents::RegistrationVersion() { return registrationVersion; }

int VuEvents::ListenerCount(const std::string& eventName) {
    auto it = bus().eventLookup.find(eventName);
    return it == bus().eventLookup.end() ? 0 : static_cast<int>(it->second->index.size());
}

}  // namespace Hexling::Core
