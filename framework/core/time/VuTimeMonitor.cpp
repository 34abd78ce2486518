/*
 * Turns single answers of a time source into a running clock by storing the answer's distance from
 * local time. An answer of 12:00:05 at local 12:00:00 stores +5 s, so at local 12:10:00
 * currentTime() gives 12:10:05. Requests go out through RequestCurrentTime and come back through
 * ReceiveTime, which tells the listeners.
 */
#include "core/time/VuTimeMonitor.h"

namespace Hexling::Core::Time {

namespace {
// Weak, so it does not keep a monitor alive: last() is null once the newest monitor is gone, even
// if an older one still exists.
std::weak_ptr<VuTimeMonitor> g_last;
}

std::shared_ptr<VuTimeMonitor> VuTimeMonitor::Create(std::shared_ptr<ITimeSource> source) {
    std::shared_ptr<VuTimeMonitor> monitor(new VuTimeMonitor());
    // Needs the shared_ptr to exist already, because RequestCurrentTime calls weak_from_this();
    // the constructor could not do this.
    monitor->setTimeSource(std::move(source));
    g_last = monitor;
    return monitor;
}

VuTimeMonitor::~VuTimeMonitor() = default;

std::shared_ptr<VuTimeMonitor> VuTimeMonitor::last() { return g_last.lock(); }

void VuTimeMonitor::setTimeSource(std::shared_ptr<ITimeSource> source) {
    m_timeDifference = TimeSpan::Zero();
    m_lastReceivedTime = DateTime::None();
    m_timeSource = std::move(source);
    // Dispatched after the state is reset, so listeners already see the new source and an unknown
    // time.
    m_onForgotTime.Dispatch();
    RequestCurrentTime();
}

bool VuTimeMonitor::isCurrentTimeKnown() const {
    return m_timeSource != nullptr && m_lastReceivedTime != DateTime::None();
}

DateTime VuTimeMonitor::currentTime() const {
    if (!isCurrentTimeKnown()) return DateTime::None();
    return DateTime::SpecifyKind(DateTime::Now() + m_timeDifference, DateTimeKind::Local);
}

void VuTimeMonitor::RequestCurrentTime() {
    if (!m_timeSource) return;
    // The source may answer after this monitor is gone: hold it weakly.
    std::weak_ptr<VuTimeMonitor> self = weak_from_this();
    m_timeSource->RequestCurrentTime([self](DateTime t) {
        if (auto monitor = self.lock()) monitor->ReceiveTime(t);
    });
}

void VuTimeMonitor::ForgetCurrentTime() {
    m_timeDifference = TimeSpan::Zero();
    m_lastReceivedTime = DateTime::None();
    m_onForgotTime.Dispatch();
}

void VuTimeMonitor::ReceiveTime(DateTime t) {
    m_lastReceivedTime = t;
    m_timeDifference = t - DateTime::Now();
    const DateTime now = currentTime();
    // Listeners are also called for an answer of none, and then receive none.
    m_onReceivedTime.Dispatch(now);
}

VuTimeMonitor::ListenerId VuTimeMonitor::AddForgotTimeListener(ForgotCallback callback) {
    return m_onForgotTime.Add(std::move(callback));
}

void VuTimeMonitor::RemoveForgotTimeListener(ListenerId id) { m_onForgotTime.Remove(id); }

VuTimeMonitor::ListenerId VuTimeMonitor::AddReceivedTimeListener(ReceivedCallback callback) {
    return m_onReceivedTime.Add(std::move(callback));
}

void VuTimeMonitor::RemoveReceivedTimeListener(ListenerId id) { m_onReceivedTime.Remove(id); }

} // namespace Hexling::Core::Time
