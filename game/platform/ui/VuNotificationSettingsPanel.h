#pragma once
// VuNotificationSettingsPanel: the settings screen's row about notifications: an object shown
// while the device gives no permission, and a button that asks the device for it once (the local
// settings remember the request, "hasRequestedNotificationPermissions", so the button stays hidden
// afterwards). Where the device has no notification service the row hides itself (the editor
// shows it). It redraws when a push token arrives and when the application regains focus.
// Main thread only.
#include <vector>

#include "core/events/IEventListener.h"
#include "engine/object/Signal.h"
#include "engine/ui/controls/Button.h"
#include "platform/notifications/NotificationTypes.h"
#include "profile/ui/SettingsPanels.h"

class VuNotificationSettingsPanel : public Hexling::Unity::Settings::VuSettingsUIPanel, public Hexling::Core::IEventListener {
public:
    static constexpr const char* HAS_REQUESTED_NOTIFICATION_KEY = "hasRequestedNotificationPermissions";
    using Feature = Hexling::Unity::Notifications::NotificationFeature;

    Engine::Ref<Engine::SceneObject> disabledObject;        // shown while there is no permission
    Engine::Ref<Engine::UI::Button> requestButton;
    std::vector<Feature> featuresToRequest{Feature::createNotification, Feature::scheduleTime, Feature::alert,
                                           Feature::badgeIndicator, Feature::badgeValue, Feature::registerForPushNotifications};

    void Initialize(std::shared_ptr<Hexling::Unity::Settings::VuSettingsController> controller) override;
    void Refresh() override;
    bool hasRequestedNotificationPermissions() const;
    void setHasRequestedNotificationPermissions(bool requested);
    void RequestPermissions();
    void OnNotificationFeaturesRequested(bool successful, const std::optional<std::string>& error);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    static bool isShownHere();   // a notification service, or the editor
    Engine::Subscription m_click;
};
