#pragma once
// UnityTimeMonitor: the scene component that holds the game's time monitor.
// It drops and reconnects the time when enabled, when the application regains
// focus and when it is given a new monitor, and announces both on the event
// bus: "unityTimeModuleDroppedTime" (only when a time was known, or when the
// source was replaced) and "unityTimeModuleTimeConnected" (after every answer).

#include "core/loader/VuSingletonBehaviour.h"
#include "core/time/VuTimeMonitor.h"

#include <memory>
#include <optional>

namespace Hexling::Unity {

class UnityTimeMonitor : public VuSingletonBehaviour<UnityTimeMonitor> {
public:
    static constexpr const char* EVENT_TIME_CONNECTED = "unityTimeModuleTimeConnected";
    static constexpr const char* EVENT_TIME_FORGOTTEN_OR_DROPPED = "unityTimeModuleDroppedTime";

    bool refreshOnEnable = true;
    bool refreshOnFocus = true;

    std::optional<Hexling::Core::DateTime> currentTime() const;   // empty without a monitor or while unknown
    const std::shared_ptr<Hexling::Core::Time::VuTimeMonitor>& timeMonitor() const { return m_timeMonitor; }
    void setTimeMonitor(std::shared_ptr<Hexling::Core::Time::VuTimeMonitor> monitor);
    void DropAndReconnect();

    void UseFixedTimeSource();      // developer commands: a fixed source at local now,
    void UseRelativeTimeSource();   // or a relative one with no offset

protected:
    void OnEnable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    void Unhook();

    std::shared_ptr<Hexling::Core::Time::VuTimeMonitor> m_timeMonitor;
    Hexling::Core::Time::VuTimeMonitor::ListenerId m_forgotListener = 0;
    Hexling::Core::Time::VuTimeMonitor::ListenerId m_receivedListener = 0;
};

} // namespace Hexling::Unity
