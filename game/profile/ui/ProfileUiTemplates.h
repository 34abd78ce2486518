#pragma once
// Makes the profile's scene components known to the template reader: the player widget
// ("Zeph.PlayerWidget"), the content-lock guard of a UI control ("Zeph.TutorialContentLock")
// the new-player assistant ("Zeph.NewPlayerAssistant") and the save-cleared notice
// ("Zeph.SaveClearedPopup", after the UI framework's own types); and puts the profile's popups on
// the UI (`ProfilePopups`). Called once where the program is composed, before the UI
// manager loads; tests call it in their set-up.
namespace Zeph {

struct ProfileUiTemplates {
    static void Register();
};

}  // namespace Zeph
