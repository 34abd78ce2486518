/*
 * Answers from a cached listener test that is redone when the bus's registration version moves.
 */
#include "core/events/HeardEventName.h"

#include "core/events/VuEvents.h"

namespace Hexling::Core {

bool HeardEventName::Heard() {
    if (VuEvents::supportsEventHistory()) return true;
    const std::uint64_t version = VuEvents::RegistrationVersion();
    // Both versions start at 0, so m_known forces the first lookup.
    if (!m_known || version != m_version) {
        m_heard = VuEvents::ListenerCount(m_name) > 0;
        m_version = version;
        m_known = true;
    }
    return m_heard;
}

}  // namespace Hexling::Core
