#pragma once

#include <vector>

#include "core/base/DateTime.h"
#include "platform/notifications/INotificationBridge.h"

namespace Hexling::Unity::Notifications {

// A notification the desktop stand-in holds.
struct RecordedNotification {
    std::int32_t id = 0;
    std::optional<std::string> title, subTitle, bodyText, icon, channel;
    Hexling::Core::DateTime dueUtc;
    bool shown = false;
};

// DesktopNotificationBridge: the device's notification service on desktop
// builds and in tests. It records what is scheduled (and cancelled), shows a
// notification as a log line when its time comes (Pump), and can simulate a
// tap. Push tokens are simulated: a request for push registration gives a
// token at once. A plain module; main thread only.
class DesktopNotificationBridge : public AbstractNotificationBridge {
public:
    struct Notification : NotificationHandle {
        RecordedNotification record;
    };

    std::string className() const override { return "DesktopNotificationBridge"; }
    std::vector<NotificationFeature> bridgeSupportedFeatures() const override;
    std::vector<NotificationFeature> deviceSupportedFeatures() const override { return permissionGranted ? bridgeSupportedFeatures() : std::vector<NotificationFeature>{}; }
    void RequestDeviceFeature(const std::vector<NotificationFeature>& features, NotificationFeatureResponse callback) override;
    Handle CreateNotification(std::int32_t id, const std::optional<std::string>& smallBodyText) override;
    void ScheduleImmediate(const Handle& notification) override { ScheduleFuture(notification, 0.0); }
    void ScheduleFuture(const Handle& notification, double timeUntilNotificationSeconds) override;
    void SetTitleText(const Handle& n, const std::optional<std::string>& text) override;
    void SetSubTitleText(const Handle& n, const std::optional<std::string>& text) override;
    void SetLargeBodyText(const Handle& n, const std::optional<std::string>& text) override;
    void SetIconImage(const Handle& n, const std::optional<std::string>& resourceID) override;
    void SetGroupingChannel(const Handle& n, const std::optional<std::string>& channel) override;
    NotificationEvent FindLastNotificationEvent() override { return m_lastEvent; }
    void ClearNotificationEvents() override { m_lastEvent = {}; }
    int CountScheduledNotifications() override { return static_cast<int>(scheduled.size()); }
    void CancelAllScheduledNotifications() override;
    void CancelSpecificScheduledNotification(std::int32_t id) override;
    int CountShownNotifications() override { return static_cast<int>(shown.size()); }
    void ClearAllShownNotifications() override { shown.clear(); }
    void ClearSpecificShownNotification(std::int32_t id) override;

    void Pump();                                   // shows the notifications whose time has come
    void SimulateTap(std::int32_t id);             // the player taps a shown (or scheduled) notification
    const RecordedNotification* Find(std::int32_t id) const;

    bool permissionGranted = true;
    std::vector<RecordedNotification> scheduled;
    std::vector<RecordedNotification> shown;
    int cancelAllCount = 0;

private:
    NotificationEvent m_lastEvent;
};

// EditorNotificationBridge: the in-memory substitute that cannot schedule for later.
class EditorNotificationBridge : public AbstractNotificationBridge {
public:
    struct Notification : NotificationHandle {
        NotificationEvent event;
    };
    std::string className() const override { return "EditorNotificationBridge"; }
    std::vector<NotificationFeature> bridgeSupportedFeatures() const override;
    std::vector<NotificationFeature> deviceSupportedFeatures() const override { return bridgeSupportedFeatures(); }
    Handle CreateNotification(std::int32_t id, const std::optional<std::string>& smallBodyText) override;
    void ScheduleImmediate(const Handle&) override {}
    void SetTitleText(const Handle& n, const std::optional<std::string>& text) override;
    void SetGroupingChannel(const Handle& n, const std::optional<std::string>& channel) override;
    NotificationEvent FindLastNotificationEvent() override { return lastEvent; }
    void ClearNotificationEvents() override { lastEvent = {}; }
    NotificationEvent lastEvent;
};

} // namespace Hexling::Unity::Notifications
