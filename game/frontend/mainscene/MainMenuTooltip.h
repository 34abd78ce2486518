#pragma once
// The front end's speech-bubble tooltip: a panel that fits its text, with a pointer whose tip
// lands on what the tooltip is about. Its template is built in code ("UI/MainMenu/Tooltip") and
// registered as the tooltip kind "main_menu"; the debug option "Show Tooltip" points one at the
// main menu's play button. Main thread.
#include <string>

namespace Zeph {

class MainMenuTooltip {
public:
    static constexpr const char* TEMPLATE_PATH = "UI/MainMenu/Tooltip";
    static constexpr const char* KIND = "main_menu";
    static void RegisterTemplate();
    // Points a tooltip with the key's translation at the top of the tagged object; false when nothing carries the tag.
    static bool ShowOver(const std::string& tag, const std::string& localizationKey);
};

}  // namespace Zeph
