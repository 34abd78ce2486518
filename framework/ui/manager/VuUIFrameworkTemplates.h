#pragma once
// The framework's own templates. The simple dialogs are template files under
// the resources folder ("UI/Dialogs/<id>.prefab.json", drawn with the widget
// art); Register makes their dialog components known to the template reader
// so those files can name them. The content blockers are built in code,
// registered under "UI/Blockers/…", so that "UISettings" can name them.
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

    static void Register();     // dialog component types and blocker templates; replaces earlier ones
};

} // namespace Pemble::Unity::UI
