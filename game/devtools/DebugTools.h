#pragma once
// DebugTools: the game's own options of the debug panel (currency grids, info labels and
// buttons in "Gameplay", "Shop", "Server", "Save", "Notifications" and "Other"), added each
// time the main scene starts. Adding an option again replaces the earlier button's action, so
// the panel keeps one button per label. Nothing is added in a production build.
//
// A developer can ask for presses before the game starts ("Change Language=de", "Play PVE=m1"):
// they run in that order once the main scene's screens are up. Main thread only.
#include <string>
#include <vector>

#include "engine/frame/Routine.h"

namespace Zeph {

class DebugTools {
public:
    static void InitializeDebuggerOptions();
    static void DebugAdvanceToNextDay();                             // energy full again and a new daily quest
    static void AddFusion0CardsToInventory();                        // one of every fusion-0 card
    static void AddSkilledFusion0CardsToInventory();                 // one of every fusion-0 card with a first skill
    static void RegisterForPushNotifications();                      // asks the device for what the settings popup asks
    static void StartCoroutine(Engine::Routine task);                // on the module loader's object
    // The "PVE Deck Power" entries: each playable mission with the power of its opponent's deck.
    static std::vector<std::string> PveDeckPowerEntries();

    static void RequestPresses(std::vector<std::string> presses);    // "label" or "label=choice"
    static void RunRequestedPresses();                               // each once; unknown ones are logged
};

}  // namespace Zeph
