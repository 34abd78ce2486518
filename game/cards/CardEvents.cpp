/*
 * Raises card events on the event bus with an empty parameter list; the HeardEventName overload
 * forwards its text only when Heard() is true.
 */
#include "cards/CardEvents.h"

#include <vector>

#include "core/events/VuEvents.h"

namespace Zeph::CardEvents {

using Hexling::Core::VuEvents;

void Dispatch(const std::string& eventName) { VuEvents::DispatchEvent(eventName, std::vector<Hexling::Core::EventParam>{}); }

void Dispatch(Hexling::Core::HeardEventName& eventName) {
    if (eventName.Heard()) Dispatch(eventName.text());
}

}  // namespace Zeph::CardEvents
