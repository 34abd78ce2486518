/*
 * Passes both calls straight to the event bus and keeps no state; a plain event carries an empty
 * parameter list.
 */
#include "cards/CardEvents.h"

#include "core/events/VuEvents.h"

namespace Zeph::CardEvents {

void Dispatch(const std::string& eventName) { Hexling::Core::VuEvents::DispatchEvent(eventName, std::vector<Hexling::Core::EventParam>{}); }

void DispatchIncrementStat(const std::string& statName, double amount) {
    Hexling::Core::VuEvents::DispatchEvent("INCREMENT_STAT", statName, amount);
}

}  // namespace Zeph::CardEvents
