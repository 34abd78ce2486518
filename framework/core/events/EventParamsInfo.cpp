/*
 * Builds events that carry a list of unnamed parameters and a table of named ones, from given
 * values or by splitting an event string, and serves reads and writes by index or name. Both
 * containers sit behind shared pointers that stay null until parameters are given or first added,
 * so reads treat null as empty and writes create what they need.
 */
#include "core/events/EventParamsInfo.h"

#include "core/base/VuLogger.h"

namespace Hexling::Core {

// ---- named parameters ----

const EventParam* EventNamedParameters::Find(std::string_view name) const {
    for (const auto& entry : m_entries)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

void EventNamedParameters::Set(std::string name, EventParam value) {
    for (auto& entry : m_entries) {
        if (entry.first == name) {
            // Replacing in place keeps the entry's position and the name unique; Find stops at the
            // first match.
            entry.second = std::move(value);
            return;
        }
    }
    m_entries.emplace_back(std::move(name), std::move(value));
}

// ---- construction ----

EventParamsInfo::EventParamsInfo(std::string eventName)
    : m_guid(Guid::NewGuid()), m_timestamp(DateTime::Now()),
      m_names(std::make_shared<const Names>(Names{eventName, std::move(eventName)})) {}

// The delegated constructor sets the guid, timestamp and names; the named table stays null.
EventParamsInfo::EventParamsInfo(std::string eventName, UnnamedList unnamed) : EventParamsInfo(std::move(eventName)) {
    m_unnamed = std::make_shared<UnnamedList>(std::move(unnamed));
}

EventParamsInfo::EventParamsInfo(std::string eventName, NamedTable named) : EventParamsInfo(std::move(eventName)) {
    m_named = std::make_shared<NamedTable>(std::move(named));
}

EventParamsInfo::EventParamsInfo(std::string eventName, UnnamedList unnamed, NamedTable named)
    : EventParamsInfo(std::move(eventName)) {
    m_unnamed = std::make_shared<UnnamedList>(std::move(unnamed));
    m_named = std::make_shared<NamedTable>(std::move(named));
}

EventParamsInfo EventParamsInfo::ParseEventString(std::string_view eventString) {
    const auto question = eventString.find(eventSeperators);
    if (question == std::string_view::npos) return EventParamsInfo(std::string(eventString));

    const std::string_view name = eventString.substr(0, question);
    // Stepping on by 1 assumes a one-character separator. If nothing follows it, the loop still
    // adds one empty unnamed parameter.
    const std::string_view parameterPart = eventString.substr(question + 1);
    UnnamedList unnamed;
    NamedTable named;
    std::size_t start = 0;
    for (;;) {
        const auto ampersand = parameterPart.find(parameterSeperators, start);
        const std::string_view piece =
            parameterPart.substr(start, ampersand == std::string_view::npos ? std::string_view::npos : ampersand - start);
        // Every piece goes into the list whole, even one that also becomes a named parameter, so
        // an index counts all pieces.
        unnamed.emplace_back(std::string(piece));
        // The split is at the first separator, so the value may contain more of them. A repeated
        // name keeps its last value.
        if (const auto equals = piece.find(namedParameterSeperators); equals != std::string_view::npos)
            named.Set(std::string(piece.substr(0, equals)), EventParam(std::string(piece.substr(equals + 1))));
        if (ampersand == std::string_view::npos) break;
        start = ampersand + 1;
    }
    EventParamsInfo result(std::string(name), std::move(unnamed), std::move(named));
    // The constructor filled both names with the bare event name; the second must hold the full
    // event string.
    result.m_names = std::make_shared<const Names>(Names{std::string(name), std::string(eventString)});
    return result;
}

// ---- reads and writes ----

const EventParam* EventParamsInfo::Get(int index) const {
    // The null test must come before size(). The returned pointer refers into the list, so do not
    // keep it across AddUnnamed, which may move the entries.
    if (index < 0 || !m_unnamed || index >= static_cast<int>(m_unnamed->size())) return nullptr;
    return &(*m_unnamed)[static_cast<std::size_t>(index)];
}

const EventParam* EventParamsInfo::Get(std::string_view name) const { return m_named ? m_named->Find(name) : nullptr; }

void EventParamsInfo::Set(std::string name, EventParam value) {
    if (!m_named) m_named = std::make_shared<NamedTable>();
    // Writes into the table itself, so any other holder of the same pointer sees the change.
    m_named->Set(std::move(name), std::move(value));
}

EventParamsInfo& EventParamsInfo::Add(std::string name, EventParam value) {
    if (!m_named) m_named = std::make_shared<NamedTable>();
    // Checked first because Set would silently overwrite the old value.
    if (m_named->Contains(name))
        throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
    m_named->Set(std::move(name), std::move(value));
    return *this;
}

void EventParamsInfo::AddUnnamed(EventParam value) {
    if (!m_unnamed) m_unnamed = std::make_shared<UnnamedList>();
    m_unnamed->push_back(std::move(value));
}

const EventParamsInfo::UnnamedList& EventParamsInfo::UnnamedParameters() const noexcept {
    // Shared by all events without a list. A reference to it stays empty even after AddUnnamed
    // gives the event its own list.
    static const UnnamedList kEmpty;
    return m_unnamed ? *m_unnamed : kEmpty;
}

const EventParamsInfo::NamedTable& EventParamsInfo::NamedParameters() const noexcept {
    static const NamedTable kEmpty;
    return m_named ? *m_named : kEmpty;
}

void EventParamsInfo::ReportConversionFailure(const std::string& what, const std::string& reason) {
    // The exception is only built for the log, not thrown, so the caller carries on after the
    // failed conversion.
    VuLogger::LogException(std::invalid_argument(reason));
    VuLogger::LogWarning(what);
}

}  // namespace Hexling::Core
