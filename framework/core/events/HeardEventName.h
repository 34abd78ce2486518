#pragma once
// HeardEventName: a plain event name (no "?" parameter part) that remembers whether a dispatch of
// it would reach anything: a listener of the name, or the bus's history. The listener answer is
// kept until the bus's registrations move, so an event nobody hears costs neither a table lookup
// nor an argument bag. For events raised on hot paths (a paragon's hit, a statistic). Main thread.

#include <cstdint>
#include <string>

namespace Hexling::Core {

class HeardEventName {
public:
    explicit HeardEventName(std::string name) : m_name(std::move(name)) {}
    const std::string& text() const { return m_name; }
    bool Heard();   // whether a dispatch now would reach a listener or the history

private:
    std::string m_name;
    std::uint64_t m_version = 0;
    bool m_known = false;
    bool m_heard = false;
};

}  // namespace Hexling::Core
