#pragma once
// DebugTools: the game's own options of the debug panel, added when the main scene has started
// and gone with it ("Play PVE" starts the campaign battle the main menu's battle button starts).
// Builds that are not production builds only (the panel itself is absent elsewhere).
// A developer can ask for presses before the game starts ("Change Language=de", "Play PVE"):
// they run in that order a second after the main scene has started, when its screens are up.
#include <string>
#include <vector>

namespace Zeph {

class DebugTools {
public:
    static void InitializeDebuggerOptions();
    static void RequestPresses(std::vector<std::string> presses);   // "label" or "label=choice"
    static void RunRequestedPresses();                               // each once; unknown ones are logged
};

}  // namespace Zeph
