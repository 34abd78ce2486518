#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/base/DateTime.h"
#include "core/base/Seam.h"
#include "core/base/TimeSpan.h"
#include "core/base/Version.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBehaviourSingletonModule.h"
#include "platform/notifications/INotificationBridge.h"
#include "profile/ProfileSeams.h"

namespace Zeph {

// What the scheduler reads of the energy service (in the shop, above it).
class INotificationEnergy {
public:
    virtual ~INotificationEnergy() = default;
    virtual int currentEnergy() const = 0;
    virtual int maxEnergy() const = 0;
    virtual int currentPVPEnergy() const = 0;
    virtual int maxPVPEnergy() const = 0;
    virtual Hexling::Core::TimeSpan timeUntilEnergyRefilled() const = 0;
    virtual Hexling::Core::TimeSpan timeUntilPVPEnergyRefilled() const = 0;
};

// NotificationTools: keeps the game's four local notifications scheduled on
// the device (energy refilled, come back, seriously come back, PvP season
// ended). After every profile save and whenever the application regains
// focus it cancels them all and schedules the wanted ones again, moved out
// of the quiet hours (22:00 to 08:00 local); it reports a tapped notification
// as "userClickedNotification". All device work goes through the active
// bridge. A scene module (priority 100); main thread only.
//
// Trap: a bridge that cannot schedule for later refuses with a log line;
// nothing is thrown into the save path.
class NotificationTools : public Hexling::Unity::VuBehaviourSingletonModule<NotificationTools>, public IProfileSaveFollowUps,
                          public Hexling::Core::IEventListener {
public:
    static constexpr const char* EVENT_USER_CLICKED_NOTIFICATION = "userClickedNotification";
    static constexpr const char* PARAM_NOTIFICATION_DATA = "notificationData";
    static constexpr const char* PARAM_NOTIFICATION_ID = "notificationID";
    static constexpr const char* PARAM_LAUNCHED_APP = "launchedApp";
    static constexpr const char* PARAM_NOTIFICATION_KIND = "notificationKind";
    static const std::array<const char*, 4> NOTIFICATION_IDS;
    static const std::int32_t ENERGY_REFILLED_ID, COME_BACK_ID, SERIOUSLY_COME_BACK_ID, PVP_SEASON_ENDED;

    int loadPriority() const override { return 100; }
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // reports a tap as a launch
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;
    void RescheduleLocalNotifications() override { RefreshLocalNotifications(); }

    static void RefreshLocalNotifications();
    static void RefreshEnergyNotifications();
    static void RefreshPVPNotifications();
    static bool ScheduleNotification(std::int32_t id, const std::string& title, const std::string& subtitle, const std::string& body,
                                     Hexling::Core::TimeSpan delay);   // false when the bridge refused
    static Hexling::Core::TimeSpan DelayMessage(Hexling::Core::TimeSpan delay);
    static std::optional<std::string> IntIDToString(std::int32_t id);
    static void CheckForNotificationInteraction(bool didLaunchApp);
    static Hexling::Core::DateTime lastKnownServerEndTime();
    static Hexling::Core::Version lastKnownPVPMinimumVersion();
    static bool areRichNotificationsSupported();
    static void RegisterPushToken(const std::string& token);   // with the backend, when logged in; the token is never logged
    static Hexling::Core::Seam<const INotificationEnergy>& energy();

private:
    Engine::Subscription m_saveSeam;
    bool m_loaded = false;
};

} // namespace Zeph
