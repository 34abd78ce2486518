#pragma once
// Zeph::NotificationSettingPopup ("ui_notification_setting_popup"): six toggles, one per
// kind of notification (energy, game updates, mailbox, events, specials, guild), each
// written to the profile's cloud settings as it changes. Opening it marks the reminder as
// seen and, where the device supports notifications but has not permitted them, asks for
// the popup's features. While notifications are unavailable (no permission, or no push
// token yet) the not-available object shows; on an iPhone the open-settings button too.
// Closing it dispatches "notificationSettingsChanged". Main thread.
#include <array>
#include <optional>
#include <vector>

#include "core/events/IEventListener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "platform/notifications/NotificationTypes.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class NotificationSettingPopup : public Pemble::Unity::UI::VuUIEntityInstance, public Hexling::Core::IEventListener {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_notification_setting_popup";
    static constexpr const char* EVENT_NOTIFICATION_SETTINGS_CHANGED = "notificationSettingsChanged";
    // The settings of the toggles, in the order of `toggles`.
    static constexpr std::array<const char*, 6> SETTING_KEYS = {"energyNotificationEnabled", "gameUpdateNotificationEnabled",
                                                                "mailboxNotificationEnabled", "eventsNotificationEnabled",
                                                                "specialNotificationEnabled", "guildsNotificationEnabled"};
    static const std::vector<Hexling::Unity::Notifications::NotificationFeature> REQUESTED_FEATURES;

    struct ToggleEntry {
        Engine::Ref<Engine::UI::Toggle> toggle;
        Engine::Ref<Engine::SceneObject> onObject;    // shown while the toggle is on
        Engine::Ref<Engine::SceneObject> offObject;   // shown while it is off
    };

    static void RegisterComponentType();   // makes "Zeph.NotificationSettingPopup" known to the template reader

    // Authored on the template; each one is optional.
    std::array<ToggleEntry, 6> toggles;
    Engine::Ref<Engine::SceneObject> notAvailableObject;
    Engine::Ref<Engine::SceneObject> openSettingsButtonRoot;
    Engine::Ref<Engine::UI::CanvasGroup> togglesCanvasGroup;
    Engine::Ref<Engine::UI::Button> closeButton;

    void BeginInitialize() override;
    void LateInitialize() override;               // the toggles fade in
    void LateTerminate() override;                // "notificationSettingsChanged"
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

    void OnToggleChanged(std::size_t index, bool isOn);   // writes the setting and shows its on or off object
    void RefreshBlocker();
    static bool IsBlocked();                      // no permission, or no push token yet
    // The answer to the popup's request for REQUESTED_FEATURES (the developer tools ask the same).
    static void OnPushRegistrationAnswered(bool successful, const std::optional<std::string>& error);

private:
    static void ShowState(const ToggleEntry& entry, bool isOn);
};

} // namespace Zeph
