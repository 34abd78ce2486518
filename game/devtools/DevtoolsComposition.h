#pragma once
// The developer tools' part of the game's composition: the template types, the debug options
// the main scene asks for, the purchase manager's wallet for the panel and the console, the
// shop's debug buttons, and the two overlays (the panel and the console) in the launch scene.
// In a production build the overlays destroy themselves as they wake, so only the inert entry
// points remain. Main thread only.
namespace Zeph {

class DevtoolsComposition {
public:
    static constexpr const char* PANEL_TEMPLATE = "UI/Debug/DebugPanel";
    static constexpr const char* CONSOLE_TEMPLATE = "UI/Debug/DebugConsole";
    static constexpr int kPanelSortingOrder = 70;     // above the splash and the blocker
    static constexpr int kConsoleSortingOrder = 71;

    static void Install();            // at composition: types and adapters; idempotent
    static void Release();            // the adapters go
    static void AddDebugTools();      // the panel and the console, kept across scene loads, gone on a restart
};

}  // namespace Zeph
