#pragma once
// VuNotificationSettingsPanel: the notifications row of a settings screen. It shows its
// disabled look while the device gives no permission and its request button until the player
// has pressed it once (remembered in the local settings as "hasRequestedNotificationPermissions");
// the button asks the active bridge for the panel's features. Without a bridge that creates
// notifications the panel hides itself. It refreshes on a new push token and on regaining
// focus. A component on a settings popup's object; main thread.
#include <vector>

#include "core/base/HashedString.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "platform/notifications/NotificationTypes.h"
#include "profile/PlayerInfo.h"

namespace Engine {
class SceneObject;
}

namespace Hexling::Unity::Settings {

class VuNotificationSettingsPanel : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    static inline const Hexling::Core::HashedString HAS_REQUESTED_NOTIFICATION_KEY{"hasRequestedNotificationPermissions"};

    Engine::Ref<Engine::SceneObject> disabledObject;   // shown while the device gives no permission
    Engine::Ref<Engine::SceneObject> requestButton;    // shown until the first request
    std::vector<Notifications::NotificationFeature> featuresToRequest{
        Notifications::NotificationFeature::createNotification, Notifications::NotificationFeature::scheduleTime,
        Notifications::NotificationFeature::alert,           Notifications::NotificationFeature::badgeIndicator,
        Notifications::NotificationFeature::badgeValue,      Notifications::NotificationFeature::registerForPushNotifications};

    void Initialize(Zeph::PlayerInfo::SettingsController* controller);   // hides the panel without a notification bridge
    void Refresh();
    bool hasRequestedNotificationPermissions() const;                    // false without a controller or table
    void setHasRequestedNotificationPermissions(bool requested);
    void RequestPermissions();                                           // the request button
    void OnNotificationFeaturesRequested(bool successful, const std::optional<std::string>& error);

protected:
    void OnApplicationFocus(bool hasFocus) override;

private:
    Zeph::PlayerInfo::SettingsController* m_controller = nullptr;
};

} // namespace Hexling::Unity::Settings
