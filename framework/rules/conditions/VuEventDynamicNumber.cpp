/*
 * Feeds two kinds of number from dispatched events: one adds 1 per dispatch, the other copies a
 * named parameter out of the event's message. Initialize runs the base set-up first and then
 * registers a listener that writes through SetValue.
 */
#include "rules/conditions/VuEventDynamicNumber.h"

#include "core/events/EventParamsInfo.h"
#include "core/events/VuEvents.h"

namespace Pemble::Core {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;

void VuEventDynamicNumber::Initialize(const std::string& target) {
    VuDynamicNumber::Initialize(target);
    VuEvents::RegisterEventListener(target, *this, Hexling::Core::EventWithoutMessage([this] { SetValue(value() + 1); }));
}

void VuEventParamDynamicNumber::Initialize(const std::string& target) {
    VuDynamicNumber::Initialize(target);
    m_eventName.clear();
    m_paramName.clear();
    if (const std::size_t question = target.find('?'); question != std::string::npos) {
        m_eventName = target.substr(0, question);
        m_paramName = EventParamsInfo::ParseEventString(target).GetParameter<std::string>(ARG_PARAMETER_NAME, std::string());
    }
    // A dispatch that lacks the parameter falls back to the current value, so the number stays as
    // it was.
    VuEvents::RegisterEventListener(m_eventName, *this, Hexling::Core::EventWithMessage([this](EventParamsInfo info) {
                                        SetValue(info.GetParameter<double>(m_paramName, value()));
                                    }));
}

}  // namespace Pemble::Core
