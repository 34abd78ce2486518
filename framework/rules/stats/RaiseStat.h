#pragma once
// RaiseStat: the one way code raises a statistic on the event bus, the event
// VuStatManager::INCREMENT_STAT with the stat's name and the amount as a double, which the
// stat manager handles from its first save load on (before that, and with no stat manager,
// nothing counts). Skipped before the argument bag is made while nothing hears the event, so
// hot paths may call it freely. Main thread.

#include <string>

namespace Pemble::Core {

void RaiseStat(const std::string& statName, double amount = 1.0);   // adds amount in every session tracking the stat

}  // namespace Pemble::Core
