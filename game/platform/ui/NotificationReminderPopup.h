#pragma once
// Zeph::NotificationReminderPopup ("ui_notification_yes_no_popup"): asks whether the
// player wants notifications. Yes queues the settings popup in the main menu; no turns
// every notification setting off. Either way the profile remembers the reminder was
// seen. The reward path queues it with its title and description. Main thread.
#include "ui/manager/VuUISimpleDialogs.h"

namespace Zeph {

class NotificationReminderPopup : public Pemble::Unity::UI::VuUISimpleYesNo {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_notification_yes_no_popup";
    static constexpr int SETTINGS_POPUP_PRIORITY = 302;

    // Makes "Zeph.NotificationReminderPopup" known to the template reader, with the
    // yes/no dialog's fields (register the framework's dialogs first).
    static void RegisterComponentType();

    void BeginInitialize() override;   // the dialog, then the reminder counts as seen
    void LateTerminate() override;     // acts on the answer
};

} // namespace Zeph
