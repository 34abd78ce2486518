#pragma once
// Events the card model raises on the event bus: "paragonHealthChanged",
// "paragonTeamReputationChanged" and the statistic raise "INCREMENT_STAT" (stat name, amount).

#include <string>

namespace Zeph::CardEvents {

void Dispatch(const std::string& eventName);                  // no parameters
void DispatchIncrementStat(const std::string& statName, double amount);  // dispatches "INCREMENT_STAT" with name and 64-bit amount

}  // namespace Zeph::CardEvents
