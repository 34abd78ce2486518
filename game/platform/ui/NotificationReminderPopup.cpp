/*
 * Turns the player's yes or no into notification settings when the dialog closes. Opening the
 * dialog marks the reminder as seen, and closing it either queues the settings popup on the
 * profile or switches six settings off. The profile carries the whole outcome, so without one
 * nothing is stored.
 */
#include "platform/ui/NotificationReminderPopup.h"

#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "engine/resources/ComponentTypes.h"
#include "platform/ui/NotificationSettingPopup.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

// The dialog's fields are copied at this moment. If the dialog is not found, the type stays
// registered but without those fields.
void NotificationReminderPopup::RegisterComponentType() {
    auto& type = Engine::ComponentTypes::Register<NotificationReminderPopup>("Zeph.NotificationReminderPopup");
    const auto* dialog = Engine::ComponentTypes::Find("Pemble.Unity.UI.VuUISimpleYesNo");
    if (!dialog) {
        Hexling::Core::VuLogger::LogError("Notifications", "[NotificationReminderPopup] The yes/no dialog is not registered yet");
        return;
    }
    for (const auto& field : dialog->fields) type.With(field);
}

// The reminder counts as seen on opening, whatever the answer turns out to be.
void NotificationReminderPopup::BeginInitialize() {
    VuUISimpleYesNo::BeginInitialize();
    if (auto profile = PlayerInfo::Get()) profile->hasSeenNotificationReminder = true;
}

void NotificationReminderPopup::LateTerminate() {
    VuUISimpleYesNo::LateTerminate();
    auto profile = PlayerInfo::Get();
    if (!profile) return;
    // Yes returns before the loop below, so the stored settings keep their values until the player
    // changes them.
    if (result) {
        DelayedMainMenuPopupInfo request;
        request.priority = SETTINGS_POPUP_PRIORITY;
        request.prototypeID = NotificationSettingPopup::PROTOTYPE_ID;
        profile->delayedPopupQueue.Enqueue(std::move(request));
        return;
    }
    auto& settings = profile->settingsController.cloudSettings;
    if (!settings) return;
    for (const char* key : {"gameUpdateNotificationEnabled", "mailboxNotificationEnabled", "energyNotificationEnabled",
                            "specialNotificationEnabled", "guildsNotificationEnabled", "eventsNotificationEnabled"})
        settings->SetBool(Hexling::Core::HashedString(key), false);
}

} // namespace Zeph
