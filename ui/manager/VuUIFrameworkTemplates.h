#pragma once
// The framework's own object templates: the simple dialogs and the content
// blockers, registered under their resource paths ("UI/Dialogs/…",
// "UI/Blockers/…") so that "UISettings" and the entity lists can name them.
// The dialogs are a dimmed card with a title, a body and their buttons.
// Register once per runtime, before the UI manager reads its settings.
namespace Pemble::Unity::UI {

class VuUIFrameworkTemplates {
public:
    static constexpr const char* OKAY_POPUP = "UI/Dialogs/ui_simple_okay_popup";
    static constexpr const char* WAIT_POPUP = "UI/Dialogs/ui_simple_wait_popup";
    static constexpr const char* YESNO_POPUP = "UI/Dialogs/ui_simple_yesno_popup";
    static constexpr const char* PROMPT_POPUP = "UI/Dialogs/ui_simple_prompt_popup";
    static constexpr const char* SHADE_BLOCKER = "UI/Blockers/Shade";
    static constexpr const char* BLUR_BLOCKER = "UI/Blockers/Blur";
    static constexpr const char* BLUR_SOFT_BLOCKER = "UI/Blockers/BlurSoft";

    static void Register();     // replaces earlier registrations of the same paths
};

} // namespace Pemble::Unity::UI
