#pragma once
// EventParamsInfo: the argument bag of every event of the bus and of every spawned screen.
//
// It carries the event name twice (as dispatched and without its parameter part), ordered
// unnamed parameters and named parameters, each an EventParam of any kind. Copies are
// cheap and share the two parameter containers once those exist: a named parameter set on
// one copy is seen by the others, unless the table was still absent (then the copy gets
// its own). Typed reads never fail towards the caller: a missing parameter gives the
// fallback silently, one that cannot be converted gives the fallback with a warning.
//
// Event strings: "showPopup?id=shop&tab=2" names the event "showPopup" with the positional
// texts "id=shop" and "tab=2" and the named texts id and tab. Nothing is escaped or trimmed.
// One thread at a time; copies that share a container must stay on one thread.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/DateTime.h"
#include "core/base/Guid.h"
#include "core/events/EventParam.h"

namespace Hexling::Core {

// Named parameters in insertion order; names are exact, case-sensitive texts.
class EventNamedParameters {
public:
    using Entry = std::pair<std::string, EventParam>;
    using const_iterator = std::vector<Entry>::const_iterator;

    const EventParam* Find(std::string_view name) const;
    void Set(std::string name, EventParam value);   // sets or overwrites
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    int size() const noexcept { return static_cast<int>(m_entries.size()); }
    bool empty() const noexcept { return m_entries.empty(); }
    const_iterator begin() const noexcept { return m_entries.begin(); }
    const_iterator end() const noexcept { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

class EventParamsInfo {
public:
    using UnnamedList = std::vector<EventParam>;
    using NamedTable = EventNamedParameters;

    static constexpr char eventSeperators = '?';           // name from parameter part
    static constexpr char parameterSeperators = '&';       // between parameters
    static constexpr char namedParameterSeperators = '=';  // parameter name from value

    EventParamsInfo() = default;  // the default value: zero identifier and time, no names, no parameters
    explicit EventParamsInfo(std::string eventName);
    EventParamsInfo(std::string eventName, UnnamedList unnamed);
    EventParamsInfo(std::string eventName, NamedTable named);
    EventParamsInfo(std::string eventName, UnnamedList unnamed, NamedTable named);

    // Parses "name?a=1&b" (see the header comment); a text without "?" has no parameters.
    static EventParamsInfo ParseEventString(std::string_view eventString);

    const Guid& guid() const noexcept { return m_guid; }
    const DateTime& timestamp() const noexcept { return m_timestamp; }
    const std::optional<std::string>& formattedEventName() const noexcept { return m_names ? m_names->formatted : kNoName; }
    const std::optional<std::string>& unformattedEventName() const noexcept { return m_names ? m_names->unformatted : kNoName; }

    const EventParam* Get(int index) const;              // null when out of range or no list
    const EventParam* Get(std::string_view name) const;  // null when absent
    void Set(std::string name, EventParam value);        // creates the table when absent
    EventParamsInfo& Add(std::string name, EventParam value);  // throws std::invalid_argument when present
    void AddUnnamed(EventParam value);                   // appends a positional parameter

    int UnnamedParameterCount() const noexcept { return m_unnamed ? static_cast<int>(m_unnamed->size()) : 0; }
    int NamedParameterCount() const noexcept { return m_named ? m_named->size() : 0; }
    const UnnamedList& UnnamedParameters() const noexcept;  // empty when absent
    const NamedTable& NamedParameters() const noexcept;     // empty when absent
    bool HasUnnamedParameters() const noexcept { return m_unnamed != nullptr; }  // the list exists
    bool HasNamedParameters() const noexcept { return m_named != nullptr; }      // the table exists

    // Iterating the bag walks its named parameters as (name, value) pairs.
    NamedTable::const_iterator begin() const noexcept { return NamedParameters().begin(); }
    NamedTable::const_iterator end() const noexcept { return NamedParameters().end(); }

    // Typed reads with a fallback (see EventParam::TryGet for the conversions).
    template <class T> T GetParameter(int index, T fallback) const;
    template <class T> T GetParameter(std::string_view name, T fallback) const;
    std::string GetParameter(int index, const char* fallback) const { return GetParameter<std::string>(index, fallback); }
    std::string GetParameter(std::string_view name, const char* fallback) const {
        return GetParameter<std::string>(name, fallback);
    }

private:
    static void ReportConversionFailure(const std::string& what, const std::string& reason);
    // `messageHead` makes the start of the warning; it runs only when the read fails.
    template <class T, class Head> static T Read(const EventParam* value, T fallback, const Head& messageHead);

    Guid m_guid{};
    DateTime m_timestamp{};
    // The two names never change once made: copies of the bag share them.
    struct Names {
        std::optional<std::string> formatted;
        std::optional<std::string> unformatted;
    };
    static inline const std::optional<std::string> kNoName;
    std::shared_ptr<const Names> m_names;
    std::shared_ptr<UnnamedList> m_unnamed;
    std::shared_ptr<NamedTable> m_named;
};

template <class T, class Head>
T EventParamsInfo::Read(const EventParam* value, T fallback, const Head& messageHead) {
    if (!value) return fallback;
    T out{};
    std::string error;
    if (value->TryGet(out, error)) return out;
    ReportConversionFailure(messageHead() + " could not be parsed as a \"" + ShortTypeName(typeid(T)) + "\". Using fallback", error);
    return fallback;
}

template <class T>
T EventParamsInfo::GetParameter(int index, T fallback) const {
    const EventParam* value = Get(index);
    if (!value) return fallback;
    return Read<T>(value, std::move(fallback), [index] { return "Parameter at index " + std::to_string(index); });
}

template <class T>
T EventParamsInfo::GetParameter(std::string_view name, T fallback) const {
    const EventParam* value = Get(name);
    if (!value) return fallback;
    return Read<T>(value, std::move(fallback), [name] { return "Parameter with name \"" + std::string(name) + "\""; });
}

}  // namespace Hexling::Core
