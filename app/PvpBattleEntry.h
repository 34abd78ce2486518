#pragma once
// The main scene's PvP battle entry offered to the PvP area (`PvpSeams::battleEntry()`): the
// battle it is handed becomes the campaign manager's current setup and the main scene opens
// it (`MainScene::GoPVP`); and the debug-panel option "Open Versus". Installed with the
// services, released before the runtime ends.
namespace Zeph {

void InstallPvpBattleEntry();
void ReleasePvpBattleEntry();

}  // namespace Zeph
