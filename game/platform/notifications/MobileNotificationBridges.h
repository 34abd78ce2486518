#pragma once
// The device notification bridges: AndroidNotificationBridge drives the game's Android plug-in
// class "com.quorvex.hexling.notifications.NotificationBridge" with static calls,
// AndroidFirebaseNotificationBridge adds the push token of the device's cloud messaging, and
// iOSNotificationBridge drives the game's iOS native plug-in. Each reaches its plug-in only on
// its own device (never in the editor); elsewhere, or when the device offers no such plug-in,
// the Android bridges do nothing and create no notification, and the iOS bridge schedules
// nothing. The loader's module list names which bridge a platform loads. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/ListenerList.h"
#include "core/base/Seam.h"
#include "platform/notifications/INotificationBridge.h"

namespace Hexling::Unity::Notifications {

// ---- Android ----

// A notification object of the Android plug-in (the handle its PrepareNotification returns).
struct AndroidJavaNotification : NotificationHandle {};

// What the plug-in remembers of the notification the player last tapped (all empty for none).
struct AndroidNotificationInfo {
    std::int32_t id = 0;
    std::optional<std::string> channel, title, bodyText;
};

// The static calls of the plug-in class, as the engine's Java interop reaches them.
class IAndroidNotificationPlugin {
public:
    using Notification = std::shared_ptr<AndroidJavaNotification>;
    virtual ~IAndroidNotificationPlugin() = default;
    virtual void setContext() = 0;   // with the engine's current activity
    virtual Notification PrepareNotification(std::int32_t id, const std::optional<std::string>& smallBodyText) = 0;
    virtual void AddTitleTextToNotification(const Notification& notification, const std::optional<std::string>& text) = 0;
    virtual void AddLargeTextToNotification(const Notification& notification, const std::optional<std::string>& text) = 0;
    virtual void AddSmallIconToNotification(const Notification& notification, const std::optional<std::string>& resourceID) = 0;
    virtual void AddLargeIconToNotification(const Notification& notification, const std::optional<std::string>& pathToAttachment) = 0;
    virtual void SetChannelForNotification(const Notification& notification, const std::optional<std::string>& channel) = 0;
    virtual void FinalizeNotification(const Notification& notification, std::int64_t delayMilliseconds) = 0;   // none passes as none
    virtual AndroidNotificationInfo GetLastInteractedNotification() = 0;
    virtual void ClearLastInteractedNotification() = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void CancelNotification(std::int32_t id) = 0;
    virtual void ClearAllNotifications() = 0;
    virtual void ClearNotification(std::int32_t id) = 0;
};

class AndroidNotificationBridge : public AbstractNotificationBridge {
public:
    static constexpr const char* JAVA_CLASS = "com.quorvex.hexling.notifications.NotificationBridge";
    // The small icons the plug-in carries.
    static constexpr const char* BUILTIN_SMALL_ICON_ALARM = "icon_alarm";
    static constexpr const char* BUILTIN_SMALL_ICON_ANNOUNCEMENT = "icon_announcement";
    static constexpr const char* BUILTIN_SMALL_ICON_ATTACHMENT = "icon_attachment";
    static constexpr const char* BUILTIN_SMALL_ICON_BUILD = "icon_build";
    static constexpr const char* BUILTIN_SMALL_ICON_CANCEL = "icon_cancel";
    static constexpr const char* BUILTIN_SMALL_ICON_CHECK = "icon_check";
    static constexpr const char* BUILTIN_SMALL_ICON_CLOCK = "icon_clock";
    static constexpr const char* BUILTIN_SMALL_ICON_COMMENT = "icon_comment";
    static constexpr const char* BUILTIN_SMALL_ICON_INFORMATION = "icon_information";
    static constexpr const char* BUILTIN_SMALL_ICON_PLUS = "icon_plus";
    static constexpr const char* BUILTIN_SMALL_ICON_RENEW = "icon_renew";

    static Hexling::Core::Seam<IAndroidNotificationPlugin>& plugin();   // the class as the device's interop provides it

    std::string className() const override { return "AndroidNotificationBridge"; }
    std::vector<NotificationFeature> bridgeSupportedFeatures() const override;
    std::vector<NotificationFeature> deviceSupportedFeatures() const override { return bridgeSupportedFeatures(); }   // the device is not asked
    Handle CreateNotification(std::int32_t id, const std::optional<std::string>& smallBodyText) override;   // none without the plug-in
    void ScheduleImmediate(const Handle& notification) override;                                          // a delay of 1 ms
    void ScheduleFuture(const Handle& notification, double timeUntilNotificationSeconds) override;         // whole milliseconds, truncated
    void SetTitleText(const Handle& n, const std::optional<std::string>& text) override;
    void SetLargeBodyText(const Handle& n, const std::optional<std::string>& text) override;
    void SetIconImage(const Handle& n, const std::optional<std::string>& resourceID) override;
    void SetAttachmentImage(const Handle& n, const std::optional<std::string>& pathToAttachment) override;
    void SetGroupingChannel(const Handle& n, const std::optional<std::string>& channel) override;
    NotificationEvent FindLastNotificationEvent() override;
    void ClearNotificationEvents() override;
    void CancelAllScheduledNotifications() override;
    void CancelSpecificScheduledNotification(std::int32_t id) override;
    void ClearAllShownNotifications() override;
    void ClearSpecificShownNotification(std::int32_t id) override;

protected:
    IAndroidNotificationPlugin* javaClass();   // made on first use on an Android device; none elsewhere

private:
    IAndroidNotificationPlugin* m_contextGiven = nullptr;
};

class AndroidFirebaseNotificationBridge : public AndroidNotificationBridge {
public:
    AndroidFirebaseNotificationBridge();
    // The device's cloud messaging: it raises this with each push token it hands out.
    static Hexling::Core::ListenerList<const std::optional<std::string>&>& tokenReceived();

    std::string className() const override { return "AndroidFirebaseNotificationBridge"; }
    // Push registration answers from the token held (the token itself arrives by tokenReceived).
    void RequestDeviceFeature(const std::vector<NotificationFeature>& features, NotificationFeatureResponse callback) override;
    void OnTokenReceived(const std::optional<std::string>& token);

private:
    Engine::Subscription m_tokenListener;
};

// ---- iOS ----

// A notification being built for the iOS plug-in.
struct NotificationInit : NotificationHandle {
    std::string id;   // the decimal form of the integer id
    std::optional<std::string> channel, title, subtitle, smallText, largeText, attachmentPath;
};

// What the iOS plug-in reports of the notification last tapped: each text none when absent.
struct iOSNotificationData {
    std::int32_t kind = 0;
    std::optional<std::string> channel, title, subtitle, body, payload;
};

class IiOSNotificationPlugin {
public:
    virtual ~IiOSNotificationPlugin() = default;
    virtual bool SupportsRichNotifications() = 0;
    virtual void RegisterRichNotification(const std::string& id, const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                                          const std::optional<std::string>& channel, const std::optional<std::string>& largeBody, int seconds,
                                          const std::optional<std::string>& attachmentPath) = 0;
    virtual void RegisterSimpleNotification(const std::string& id, const std::optional<std::string>& body, int seconds) = 0;
    virtual iOSNotificationData GetLastInteractedNotification() = 0;
    virtual void ForgetLastInteractedNotification() = 0;
    virtual void ClearAllNotifications() = 0;
    virtual std::vector<NotificationFeature> EnabledNotificationKinds() = 0;      // what the player allowed
    virtual std::string RequestPermission(const std::vector<NotificationFeature>& features) = 0;   // answers with a message
    virtual std::optional<std::string> DeviceToken() = 0;                         // once remote registration succeeded
    virtual std::optional<std::string> RemoteRegistrationError() = 0;
};

class iOSNotificationBridge : public AbstractNotificationBridge {
public:
    static constexpr const char* PAYLOAD_KEY_ID = "id";
    static constexpr double REMOTE_REGISTRATION_TIMEOUT_SECONDS = 30.0;   // a token or error that never comes ends the wait
    static Hexling::Core::Seam<IiOSNotificationPlugin>& plugin();

    std::string className() const override { return "iOSNotificationBridge"; }
    std::vector<NotificationFeature> bridgeSupportedFeatures() const override;
    std::vector<NotificationFeature> deviceSupportedFeatures() const override;   // the kinds the player allowed
    void RequestDeviceFeature(const std::vector<NotificationFeature>& features, NotificationFeatureResponse callback) override;
    Handle CreateNotification(std::int32_t id, const std::optional<std::string>& smallBodyText) override;
    void ScheduleImmediate(const Handle& notification) override { ScheduleFuture(notification, 1.0); }
    void ScheduleFuture(const Handle& notification, double timeUntilNotificationSeconds) override;   // whole seconds
    void SetTitleText(const Handle& n, const std::optional<std::string>& text) override;
    void SetSubTitleText(const Handle& n, const std::optional<std::string>& text) override;
    void SetLargeBodyText(const Handle& n, const std::optional<std::string>& text) override;
    void SetAttachmentImage(const Handle& n, const std::optional<std::string>& pathToAttachment) override;
    void SetGroupingChannel(const Handle& n, const std::optional<std::string>& channel) override;
    NotificationEvent FindLastNotificationEvent() override;
    void ClearNotificationEvents() override;
    void CancelAllScheduledNotifications() override;
    void ClearAllShownNotifications() override;

private:
    static IiOSNotificationPlugin* native();   // only on an iOS device
    static Engine::Routine RequestTask(std::vector<NotificationFeature> features, NotificationFeatureResponse callback,
                                       std::weak_ptr<bool> alive, iOSNotificationBridge* self);
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Hexling::Unity::Notifications
