/*
 * Reads a list of entity definitions from a JSON asset and hands them one by one to the UI
 * manager. LoadModule finishes in a single step and ignores the count LoadPrototypes returns, so a
 * load that registers nothing still reports success.
 */
#include "frontend/mainscene/FrontendManager.h"

#include <exception>
#include <vector>

#include "core/assets/VuAssetLoader.h"
#include "core/base/VuLogger.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/frame/Routine.h"
#include "ui/manager/VuUIManager.h"

ZEPH_REGISTER_TYPE(Zeph::FrontendManager, "Zeph.FrontendManager",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Zeph {

using Pemble::Unity::UI::VuUIEntityData;
using Pemble::Unity::UI::VuUIManager;

Engine::Routine FrontendManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    LoadPrototypes();
    context.isSuccessful = true;
    co_return;
}

int FrontendManager::LoadPrototypes() {
    auto list = Hexling::Core::VuAssetLoader::LoadJsonData<std::vector<VuUIEntityData>>(PROTOTYPE_ASSET_PATH);
    auto manager = VuUIManager::Get();
    if (!list || !manager) return 0;
    int registered = 0;
    for (const auto& definition : *list) {
        // The try sits inside the loop, so a throw costs one definition: three entries with a bad
        // second one return 2.
        try {
            manager->RegisterEntityData(definition);
            ++registered;
        } catch (const std::exception& error) {
            Hexling::Core::VuLogger::LogWarning("UI", "[FrontendManager] Skipped the definition \"" + definition.id + "\": " + error.what());
        }
    }
    return registered;
}

}  // namespace Zeph
