#include "app/Composition.h"

#include "app/LaunchScene.h"
#include "core/settings/HexlingStartup.h"
#include "persistence/startup/PersistenceStartup.h"
#include "rules/reset/VuRividar.h"

namespace Zeph {

void ComposeServices() {
    Hexling::Unity::HexlingStartup::Install();
    Hexling::Core::Serialization::InstallPersistenceStartupSteps();
    Pemble::Unity::VuRividar::RegisterResetScene(std::string(kLaunchSceneName));
}

} // namespace Zeph
