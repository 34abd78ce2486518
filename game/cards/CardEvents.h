#pragma once
// Events the card model raises on the event bus: "paragonHealthChanged",
// "paragonTeamReputationChanged" and the statistic raise "INCREMENT_STAT" (stat name, amount).

#include <cstdint>
#include <string>

namespace Zeph::CardEvents {

// A plain event name (no "?" parameter part) that remembers whether a dispatch of it would
// reach anything: a listener of the name, or the bus's history. The listener answer is kept
// until the bus's registrations move, so an event nobody hears costs neither a table lookup
// nor an argument bag. Main thread.
class EventName {
public:
    explicit EventName(std::string name) : m_name(std::move(name)) {}
    const std::string& text() const { return m_name; }
    bool Heard();

private:
    std::string m_name;
    std::uint64_t m_version = 0;
    bool m_known = false;
    bool m_heard = false;
};

void Dispatch(const std::string& eventName);                  // no parameters
void Dispatch(EventName& eventName);                          // no parameters; skipped when nobody hears it
void DispatchIncrementStat(const std::string& statName, double amount);  // dispatches "INCREMENT_STAT" with name and 64-bit amount

}  // namespace Zeph::CardEvents
