/*
 * Estimates the current time from a time source's last answer and the device clock. Setting a
 * source clears the old estimate, tells the listeners and requests a time; the answer stores an
 * offset that later readings add to the device clock. Until an answer arrives, the time reads as
 * None.
 */
#include "core/time/VuTimeMonitor.h"

namespace Hexling::Core::Time {

namespace {
// Held weakly, so remembering the latest monitor does not keep it alive.
std::weak_ptr<VuTimeMonitor> g_last;
}

std::shared_ptr<VuTimeMonitor> VuTimeMonitor::Create(std::shared_ptr<ITimeSource> source) {
    std::shared_ptr<VuTimeMonitor> monitor(new VuTimeMonitor());
    // The source is set only once a shared_ptr owns the monitor, because the request relies on
    // weak_from_this.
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
    // Iterates over a copy, so a callback may add or remove listeners without invalidating the
    // loop. Such changes take effect from the next notification.
    for (const auto& [id, callback] : std::vector(m_onForgotTime)) callback();
    RequestCurrentTime();
}

bool VuTimeMonitor::isCurrentTimeKnown() const {
    return m_timeSource != nullptr && m_lastReceivedTime != DateTime::None();
}

DateTime VuTimeMonitor::currentTime() const {
    if (!isCurrentTimeKnown()) return DateTime::None();
    // If the source said 12:00 when the device showed 11:58, a device time of 12:03 reads as
    // 12:05.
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

// Keeps the source but asks it nothing; the time stays unknown until another answer comes.
void VuTimeMonitor::ForgetCurrentTime() {
    m_timeDifference = TimeSpan::Zero();
    m_lastReceivedTime = DateTime::None();
    for (const auto& [id, callback] : std::vector(m_onForgotTime)) callback();
}

void VuTimeMonitor::ReceiveTime(DateTime t) {
    m_lastReceivedTime = t;
    m_timeDifference = t - DateTime::Now();
    // Read after both fields are stored, since currentTime depends on them.
    const DateTime now = currentTime();
    for (const auto& [id, callback] : std::vector(m_onReceivedTime)) callback(now);
}

VuTimeMonitor::Subscription VuTimeMonitor::AddForgotTimeListener(ForgotCallback callback) {
    const Subscription id = m_nextSubscription++;
    m_onForgotTime.emplace_back(id, std::move(callback));
    return id;
}

void VuTimeMonitor::RemoveForgotTimeListener(Subscription id) {
    // An id that is not registered removes nothing.
    std::erase_if(m_onForgotTime, [id](const auto& entry) { return entry.first == id; });
}

VuTimeMonitor::Subscription VuTimeMonitor::AddReceivedTimeListener(ReceivedCallback callback) {
    const Subscription id = m_nextSubscription++;
    m_onReceivedTime.emplace_back(id, std::move(callback));
    return id;
}

void VuTimeMonitor::RemoveReceivedTimeListener(Subscription id) {
    std::erase_if(m_onReceivedTime, [id](const auto& entry) { return entry.first == id; });
}

} // namespace Hexling::Core::Time
