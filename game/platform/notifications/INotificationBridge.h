/*
 * Game code reaches notifications through one active bridge, which VuNotificationUtility hands
 * out. A bridge attaches itself when it loads and detaches in its destructor. A notification is
 * created as a handle, filled in by the setters and then scheduled, each time through the same
 * bridge. AbstractNotificationBridge supplies defaults, so a concrete bridge overrides only what
 * it can do.
 */
#pragma once

#include <memory>

#include "core/loader/ILoadableModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "platform/notifications/NotificationTypes.h"

namespace Hexling::Unity::Notifications {

// The one seam between the game's notification logic and the device's
// notification service. Ids are signed 32-bit; texts may be none.
class INotificationBridge {
public:
    using Handle = std::shared_ptr<NotificationHandle>;
    virtual ~INotificationBridge() = default;
    virtual std::optional<std::string> lastKnownPushToken() const = 0;
    virtual std::vector<NotificationFeature> bridgeSupportedFeatures() const = 0;
    // Unlike the bridge's own list, this one can change while the game runs: the desktop bridge
    // returns an empty list while permission is refused.
    virtual std::vector<NotificationFeature> deviceSupportedFeatures() const = 0;
    virtual bool DoesDeviceSupportFeatures(const std::vector<NotificationFeature>& features) const = 0;
    // The answer may come before this returns or much later, since the iOS bridge can wait for a
    // token first. Whatever the callback captures has to live that long.
    virtual void RequestDeviceFeature(const std::vector<NotificationFeature>& features, NotificationFeatureResponse callback) = 0;
    // Bridges derive their own handle types and cast back to them, so a handle belongs with the
    // bridge that made it. It may be null, as on Android when there is no plug-in.
    virtual Handle CreateNotification(std::int32_t id, const std::optional<std::string>& smallBodyText) = 0;
    virtual void ScheduleImmediate(const Handle& notification) = 0;
    // The time is a delay from now in seconds, not a date. Precision depends on the bridge:
    // Android keeps whole milliseconds, iOS whole seconds.
    virtual void ScheduleFuture(const Handle& notification, double timeUntilNotificationSeconds) = 0;
    virtual void SetTitleText(const Handle& notification, const std::optional<std::string>& text) = 0;
    virtual void SetSubTitleText(const Handle& notification, const std::optional<std::string>& text) = 0;
    virtual void SetLargeBodyText(const Handle& notification, const std::optional<std::string>& text) = 0;
    virtual void SetIconImage(const Handle& notification, const std::optional<std::string>& resourceID) = 0;
    virtual void SetAttachmentImage(const Handle& notification, const std::optional<std::string>& pathToAttachment) = 0;
    virtual void SetBadgeIndicator(const Handle& notification, int badgeValue) = 0;
    virtual void SetNotifySound(const Handle& notification, const std::optional<std::string>& resourceID) = 0;
    virtual void SetGroupingChannel(const Handle& notification, const std::optional<std::string>& channel) = 0;
    // Reading does not consume the event: the desktop bridge returns the same one until
    // ClearNotificationEvents is called, so a caller that handles it once has to clear it.
    virtual NotificationEvent FindLastNotificationEvent() = 0;
    virtual void ClearNotificationEvents() = 0;
    virtual int CountScheduledNotifications() = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void CancelSpecificScheduledNotification(std::int32_t id) = 0;
    virtual int CountShownNotifications() = 0;
    virtual void ClearAllShownNotifications() = 0;
    virtual void ClearSpecificShownNotification(std::int32_t id) = 0;
};

// The active bridge: the first to load attaches itself and stays until it is destroyed (a
// restart disposes the modules and loads them again).
struct VuNotificationUtility {
    // The pointer is borrowed, and null when nothing is attached. Fetch it again after a restart
    // instead of keeping it.
    static INotificationBridge* bridge();
    static void Attach(INotificationBridge& bridge);
    static void Detach(const INotificationBridge& bridge);   // only when it is the active one
    static void DetachForTests();
    static bool isPlatformSupported();      // a bridge that creates notifications is attached
    static bool doesHavePermissions();      // ... and can create and show them now
};

// The base every bridge inherits: unsupported operations throw
// FeatureNotSupportedException (create, schedule) or do nothing.
class AbstractNotificationBridge : public INotificationBridge, public Hexling::Core::ILoadableModule {
public:
    // The derived part is already destroyed here, so Detach may use the reference only to compare
    // identity; className() is pure at this level. A bridge that implements INotificationBridge
    // directly has to detach itself.
    ~AbstractNotificationBridge() override { VuNotificationUtility::Detach(*this); }
    static constexpr const char* PLAYERPREF_KEY_LAST_KNOWN_PUSH_TOKEN = "notificationBridgeLastKnownPushToken";
    std::optional<std::string> lastKnownPushToken() const override;
    // The push paths call this before they dispatch the token event, so that listeners reading
    // lastKnownPushToken() find the new token.
    void SetLastKnownPushToken(const std::string& token);
    bool DoesDeviceSupportFeatures(const std::vector<NotificationFeature>& features) const override;
    void RequestDeviceFeature(const std::vector<NotificationFeature>& features, NotificationFeatureResponse callback) override;
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // attaches; succeeds
    Handle CreateNotification(std::int32_t, const std::optional<std::string>&) override;
    void ScheduleImmediate(const Handle&) override;
    // EditorNotificationBridge does not override this, so scheduling for later on it ends in the
    // exception.
    void ScheduleFuture(const Handle&, double) override;
    // A value given to a setter that the bridge does not override is dropped without notice: the
    // desktop bridge, for one, ignores attachment, badge and sound.
    void SetTitleText(const Handle&, const std::optional<std::string>&) override {}
    void SetSubTitleText(const Handle&, const std::optional<std::string>&) override {}
    void SetLargeBodyText(const Handle&, const std::optional<std::string>&) override {}
    void SetIconImage(const Handle&, const std::optional<std::string>&) override {}
    void SetAttachmentImage(const Handle&, const std::optional<std::string>&) override {}
    void SetBadgeIndicator(const Handle&, int) override {}
    void SetNotifySound(const Handle&, const std::optional<std::string>&) override {}
    void SetGroupingChannel(const Handle&, const std::optional<std::string>&) override {}
    NotificationEvent FindLastNotificationEvent() override { return {}; }
    void ClearNotificationEvents() override {}
    // Zero can mean that nothing is scheduled or that the bridge cannot count, as with
    // EditorNotificationBridge.
    int CountScheduledNotifications() override { return 0; }
    void CancelAllScheduledNotifications() override {}
    void CancelSpecificScheduledNotification(std::int32_t) override {}
    int CountShownNotifications() override { return 0; }
    void ClearAllShownNotifications() override {}
    void ClearSpecificShownNotification(std::int32_t) override {}
    virtual std::string className() const = 0;
};

} // namespace Hexling::Unity::Notifications
