/*
 * Connects a VuTimeMonitor to the event bus and decides when its time is dropped and asked for
 * again. setTimeMonitor moves the two listeners from the old monitor to the new one; the enable
 * and focus callbacks then go through DropAndReconnect.
 */
#include "core/unity/UnityTimeMonitor.h"

#include "core/events/VuEvents.h"

namespace Hexling::Unity {

using Hexling::Core::VuEvents;
using Hexling::Core::Time::VuFixedTimeSource;
using Hexling::Core::Time::VuRelativeTimeSource;

std::optional<Hexling::Core::DateTime> UnityTimeMonitor::currentTime() const {
    if (!m_timeMonitor || !m_timeMonitor->isCurrentTimeKnown()) return std::nullopt;
    return m_timeMonitor->currentTime();
}

void UnityTimeMonitor::Unhook() {
    if (!m_timeMonitor) return;
    m_timeMonitor->RemoveForgotTimeListener(m_forgotListener);
    m_timeMonitor->RemoveReceivedTimeListener(m_receivedListener);
    m_forgotListener = m_receivedListener = 0;
}

void UnityTimeMonitor::setTimeMonitor(std::shared_ptr<Hexling::Core::Time::VuTimeMonitor> monitor) {
    // Must run before the assignment, while m_timeMonitor still points at the monitor that issued
    // the listener ids.
    Unhook();
    m_timeMonitor = std::move(monitor);
    if (m_timeMonitor) {
        m_forgotListener = m_timeMonitor->AddForgotTimeListener([] { VuEvents::DispatchEvent(EVENT_TIME_FORGOTTEN_OR_DROPPED); });
        m_receivedListener = m_timeMonitor->AddReceivedTimeListener(
            [](Hexling::Core::DateTime) { VuEvents::DispatchEvent(EVENT_TIME_CONNECTED); });
    }
    // The new monitor may have been answered before the listeners were added; asking again lets
    // that connection be announced.
    DropAndReconnect();
}

void UnityTimeMonitor::DropAndReconnect() {
    if (!m_timeMonitor) return;
    if (m_timeMonitor->isCurrentTimeKnown()) m_timeMonitor->ForgetCurrentTime();
    m_timeMonitor->RequestCurrentTime();
}

void UnityTimeMonitor::UseFixedTimeSource() {
    if (!m_timeMonitor) return;
    auto source = std::make_shared<VuFixedTimeSource>();
    source->currentTime = Hexling::Core::DateTime::Now();
    // setTimeSource forgets the old time and asks the new source itself, so no DropAndReconnect is
    // needed.
    m_timeMonitor->setTimeSource(source);
}

void UnityTimeMonitor::UseRelativeTimeSource() {
    if (m_timeMonitor) m_timeMonitor->setTimeSource(std::make_shared<VuRelativeTimeSource>());
}

void UnityTimeMonitor::OnEnable() {
    if (refreshOnEnable) DropAndReconnect();
}

void UnityTimeMonitor::OnApplicationFocus(bool hasFocus) {
    if (hasFocus && refreshOnFocus) DropAndReconnect();
}

void UnityTimeMonitor::OnDestroy() {
    // The monitor is shared and may outlive this component; left in place, its listeners would
    // keep dispatching events.
    Unhook();
    VuSingletonBehaviour<UnityTimeMonitor>::OnDestroy();
}

} // namespace Hexling::Unity
