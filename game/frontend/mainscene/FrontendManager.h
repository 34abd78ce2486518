#pragma once
// FrontendManager: the plain module that registers the front end's screen and popup
// definitions ("StaticData/Prototypes") with the UI manager. Created by the module loader from
// its module list. A definition whose id is already registered is skipped with a warning, so
// one bad or repeated entry never stops the others; the load always succeeds. It also puts
// the reward manager's reveal requests into the profile's delayed main-menu popups, so a
// reveal opens when the menu is quiet. Main thread.
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "engine/object/Signal.h"

namespace Zeph {

class FrontendManager final : public Hexling::Core::VuNonBehaviourSingletonModule<FrontendManager> {
public:
    static constexpr const char* PROTOTYPE_ASSET_PATH = "StaticData/Prototypes";

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // one step
    static int LoadPrototypes();                   // the definitions registered by this call

private:
    Engine::Subscription m_revealQueue;            // reward reveals wait in the main menu's popup queue
    Engine::Subscription m_debugLabels;   // the profile's labels on the developer panel
};

}  // namespace Zeph
