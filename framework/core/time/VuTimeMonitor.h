#pragma once
// VuTimeMonitor keeps the offset between a time source's last answer and the
// local clock, so the corrected time is available at any moment without
// asking again. The time is unknown until the first answer, after an answer of
// none, after ForgetCurrentTime() and after the source is replaced (which asks
// again at once). Main thread only.

#include "core/base/ListenerList.h"
#include "core/time/ITimeSource.h"

#include <functional>
#include <memory>

namespace Hexling::Core::Time {

class VuTimeMonitor : public std::enable_shared_from_this<VuTimeMonitor> {
public:
    using ForgotCallback = std::function<void()>;
    using ReceivedCallback = std::function<void(DateTime currentTime)>;
    using ListenerId = Hexling::Core::ListenerId;   // names a listener for Remove…; not a token

    // Creates a monitor over `source` (asks it at once) and makes it `last()`.
    static std::shared_ptr<VuTimeMonitor> Create(std::shared_ptr<ITimeSource> source);
    ~VuTimeMonitor();

    static std::shared_ptr<VuTimeMonitor> last();               // the most recently created monitor

    const std::shared_ptr<ITimeSource>& timeSource() const { return m_timeSource; }
    void setTimeSource(std::shared_ptr<ITimeSource> source);    // forgets the time, then asks the new source
    bool isCurrentTimeKnown() const;
    DateTime currentTime() const;                               // local now + offset; none while unknown
    TimeSpan timeDifference() const { return m_timeDifference; }
    DateTime lastReceivedTime() const { return m_lastReceivedTime; }

    void RequestCurrentTime();                                  // asks the source; nothing without one
    void ForgetCurrentTime();                                   // back to unknown; calls onForgotTime

    ListenerId AddForgotTimeListener(ForgotCallback callback);
    void RemoveForgotTimeListener(ListenerId id);
    ListenerId AddReceivedTimeListener(ReceivedCallback callback);
    void RemoveReceivedTimeListener(ListenerId id);

private:
    VuTimeMonitor() = default;
    void ReceiveTime(DateTime t);

    std::shared_ptr<ITimeSource> m_timeSource;
    TimeSpan m_timeDifference;
    DateTime m_lastReceivedTime;
    Hexling::Core::ListenerList<> m_onForgotTime;
    Hexling::Core::ListenerList<DateTime> m_onReceivedTime;
};

} // namespace Hexling::Core::Time
