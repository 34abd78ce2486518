#include "app/Composition.h"

#include "app/LaunchScene.h"
#include "core/reflection/TypeRegistry.h"
#include "core/settings/HexlingStartup.h"
#include "persistence/startup/PersistenceStartup.h"
#include "rules/reset/VuRividar.h"

// Plain modules named in the loader settings: created by name, so only their
// anchors keep them in the program.
ZEPH_LINK_TYPE(VuUnityResourceAssetLoader);
ZEPH_LINK_TYPE(VuStaticVariablesModule);
ZEPH_LINK_TYPE(VuStatManagerModule);
ZEPH_LINK_TYPE(VuGachaponSystem);
ZEPH_LINK_TYPE(VuABManager);

namespace Zeph {

void ComposeServices() {
    Hexling::Unity::HexlingStartup::Install();
    Hexling::Core::Serialization::InstallPersistenceStartupSteps();
    Pemble::Unity::VuRividar::RegisterResetScene(std::string(kLaunchSceneName));
}

} // namespace Zeph
