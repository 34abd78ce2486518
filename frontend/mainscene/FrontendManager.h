#pragma once
// FrontendManager: the plain module that registers the front end's screen and popup
// definitions ("StaticData/Prototypes") with the UI manager. Created by the module loader from
// its module list. A definition whose id is already registered is skipped with a warning, so
// one bad or repeated entry never stops the others; the load always succeeds. Main thread.
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"

namespace Zeph {

class FrontendManager final : public Hexling::Core::VuNonBehaviourSingletonModule<FrontendManager> {
public:
    static constexpr const char* PROTOTYPE_ASSET_PATH = "StaticData/Prototypes";

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // one step
    static int LoadPrototypes();                   // the definitions registered by this call
};

}  // namespace Zeph
