#pragma once
// Events the card model raises on the event bus: "paragonHealthChanged" and
// "paragonTeamReputationChanged". Its statistics go through Pemble::Core::RaiseStat.

#include <string>

#include "core/events/HeardEventName.h"

namespace Zeph::CardEvents {

void Dispatch(const std::string& eventName);                  // no parameters
void Dispatch(Hexling::Core::HeardEventName& eventName);      // no parameters; skipped when nobody hears it

}  // namespace Zeph::CardEvents
