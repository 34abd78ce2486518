/*
 * Makes sure at start-up that the stat manager exists and has its standing sessions, and leaves an
 * existing manager untouched.
 */
#include "rules/stats/VuStatManagerModule.h"

#include "core/reflection/TypeRegistry.h"
#include "rules/stats/VuStatManager.h"

ZEPH_REGISTER_TYPE(Pemble::Unity::VuStatManagerModule, "Pemble.Unity.VuStatManagerModule",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});
namespace Pemble::Unity {

using Pemble::Core::VuStatManager;

Engine::Routine VuStatManagerModule::LoadModule(Hexling::Core::LoadModuleContext& context) {
    if (!VuStatManager::exists()) {
        const auto manager = VuStatManager::GetOrConstruct();
        // GetOrConstruct may just have loaded a save, and beginning "lifetime" again would set its
        // saved totals to 0.
        if (!manager->DoesSessionExist(VuStatManager::SESSION_LIFETIME))
            manager->BeginSession(VuStatManager::SESSION_LIFETIME, true);
        manager->BeginSession(VuStatManager::SESSION_GAME, true);
    }
    context.isSuccessful = true;
    co_return;
}

}  // namespace Pemble::Unity
