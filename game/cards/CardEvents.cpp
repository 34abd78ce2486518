#include "cards/CardEvents.h"

#include <vector>

#include "core/events/VuEvents.h"

namespace Zeph::CardEvents {

using Hexling::Core::VuEvents;

bool EventName::Heard() {
    if (VuEvents::supportsEventHistory()) return true;
    const std::uint64_t version = VuEvents::RegistrationVersion();
    if (!m_known || version != m_version) {
        m_heard = VuEvents::ListenerCount(m_name) > 0;
        m_version = version;
        m_known = true;
    }
    return m_heard;
}

void Dispatch(const std::string& eventName) { VuEvents::DispatchEvent(eventName, std::vector<Hexling::Core::EventParam>{}); }

void Dispatch(EventName& eventName) {
    if (eventName.Heard()) Dispatch(eventName.text());
}

void DispatchIncrementStat(const std::string& statName, double amount) {
    static EventName incrementStat("INCREMENT_STAT");
    if (!incrementStat.Heard()) return;
    VuEvents::DispatchEvent(incrementStat.text(), statName, amount);
}

}  // namespace Zeph::CardEvents
