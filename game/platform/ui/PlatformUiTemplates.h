#pragma once
// Makes the settings screens known to the template reader: the settings popup and its panels
// (the settings rows, the sign-in rows, the notification row), the language choice, the credits,
// the name and portrait popups, the rate-us prompt and the support form; and lets the reward
// manager's rate-us reward reach the prompt. Called once at composition, after the profile's
// templates (a registration again replaces the earlier one).
namespace Zeph {

struct PlatformUiTemplates {
    static void Register();
};

}  // namespace Zeph
