#pragma once
// The shop's place in the front end: the energies the top bar shows (`FrontendSeams::energy()`,
// the energy manager's, so PvP energy is the backend's count); and, in development builds,
// debug-panel options that open the shop at a page and the gachapon odds of every pack, the way
// a player reaches them, so a headless run can picture them ("--debug-option \"Open
// Shop=boxes\"", "--debug-option \"Show Shop Odds\""). Installed with the services, released
// before the runtime ends.
namespace Zeph {

void InstallShopScreensHost();
void ReleaseShopScreensHost();

}  // namespace Zeph
