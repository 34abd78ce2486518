// A production build: no developer tools are linked. The project settings are made to say so
// before start-up copies them into the SDK's constants, so every "not in production" check of
// the game holds, whatever the shipped settings file says.
#include "app/tools/BuildTools.h"

#include "core/base/HexlingConstants.h"
#include "core/settings/VuProjectSettings.h"
#include "engine/platform/Log.h"

namespace Zeph::BuildTools {

bool productionBuild() { return true; }

void Install() {
    if (auto settings = Hexling::Core::VuProjectSettings::Current()) settings->isProductionBuild = true;
    Hexling::Core::HexlingConstants::isProductionBuild = true;
    Engine::Log::Info("[Zephyra] Production build: no debug panel, console or debug options");
}

void Release() {}
void AddOverlays() {}
void RequestPresses(const std::vector<std::string>&) {}

}  // namespace Zeph::BuildTools
