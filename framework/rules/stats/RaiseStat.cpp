/*
 * Sends a stat increase over the event bus, name first and amount second, the order
 * VuStatManager::OnIncrementStat reads them in.
 */
#include "rules/stats/RaiseStat.h"

#include "core/events/HeardEventName.h"
#include "core/events/VuEvents.h"
#include "rules/stats/VuStatManager.h"

namespace Pemble::Core {

void RaiseStat(const std::string& statName, double amount) {
    static Hexling::Core::HeardEventName incrementStat(VuStatManager::INCREMENT_STAT);
    if (!incrementStat.Heard()) return;
    Hexling::Core::VuEvents::DispatchEvent(incrementStat.text(), statName, amount);
}

}  // namespace Pemble::Core
