#pragma once
// Events the card model raises on the event bus: "paragonHealthChanged",
// "paragonTeamReputationChanged" and the statistic raise "INCREMENT_STAT" (stat name, amount).

#include <functional>
#include <string>

namespace Zeph::CardEvents {

// Dispatches an event without parameters.
void Dispatch(const std::string& eventName);
// Raises a statistic through "INCREMENT_STAT" with the name and a 64-bit amount.
void IncrementStat(const std::string& statName, double amount);

// Until the event bus is reachable from the card model, listeners hook in here.
using Hook = std::function<void(const std::string& eventName, const std::string& statName, double amount)>;
void SetHook(Hook hook);

}  // namespace Zeph::CardEvents
