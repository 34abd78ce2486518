#pragma once
// What the battle adds to the game when it is put together: its template types, the battle
// scene "Scenes/Duel", the campaign adapter behind the main scene's campaign seam, the PvP
// battle start of the opponent query (`FightPVP`), and the debug panel's "Start Battle".
// Installed with the services, released before the runtime shuts down. Main thread only.
namespace Zeph {

void InstallBattleServices();
void ReleaseBattleServices();
void RegisterDuelScene();   // with the current runtime, beside the main scene

}  // namespace Zeph
