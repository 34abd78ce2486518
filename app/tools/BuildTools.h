#pragma once
// What the kind of build puts into the game's executable. A development build carries the
// developer tools (the debug panel, the debug console and the debug options, also those a
// command line presses); a production build links none of them, refuses to be asked for them
// and makes the project settings say it is a production build, whatever the shipped file says.
// The executable links exactly one of DevelopmentTools.cpp and ProductionTools.cpp. Main thread.
#include <string>
#include <vector>

namespace Zeph::BuildTools {

bool productionBuild();                                      // compiled in
void Install();                                              // at composition
void Release();
void AddOverlays();                                          // the launch scene's panel and console
void RequestPresses(const std::vector<std::string>& labels); // debug options pressed once the main menu is up

}  // namespace Zeph::BuildTools
