// A development build: the developer tools are linked and reachable.
#include "app/tools/BuildTools.h"

#include "devtools/DebugTools.h"
#include "devtools/DevtoolsComposition.h"

namespace Zeph::BuildTools {

bool productionBuild() { return false; }
void Install() { DevtoolsComposition::Install(); }
void Release() { DevtoolsComposition::Release(); }
void AddOverlays() { DevtoolsComposition::AddDebugTools(); }
void RequestPresses(const std::vector<std::string>& labels) { DebugTools::RequestPresses(labels); }

}  // namespace Zeph::BuildTools
