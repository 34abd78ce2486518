/*
 * Rebuilds the tuning table from its data file in one static pass that the loader and direct
 * callers share: drop the installed table, read the pairs, add them to a new one. A missing file
 * or a std::exception from the read ends as a logged error and false, which LoadModule turns into
 * the context's error message.
 */
#include "rules/tuning/VuStaticVariablesModule.h"

#include <vector>

#include "core/base/VuLogger.h"
#include "core/assets/VuAssetLoader.h"
#include "core/reflection/TypeRegistry.h"
#include "rules/tuning/VuStaticVariables.h"

ZEPH_REGISTER_TYPE(Pemble::Unity::VuStaticVariablesModule, "Pemble.Unity.VuStaticVariablesModule",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});
namespace Pemble::Unity {

using Pemble::Core::VuStaticVariableData;
using Pemble::Core::VuStaticVariables;

bool VuStaticVariablesModule::InitializeStaticVariables() {
    // Dropped before the read, so a failed load cannot leave values of the previous table in
    // force.
    VuStaticVariables::Dump();
    std::shared_ptr<std::vector<VuStaticVariableData>> pairs;
    try {
        pairs = Hexling::Core::VuAssetLoader::LoadJsonData<std::vector<VuStaticVariableData>>(STATIC_VARIABLES_PATH);
    } catch (const std::exception& failure) {
        Hexling::Core::VuLogger::LogError("[VuStaticVariablesModule] Could not read \"" + std::string(STATIC_VARIABLES_PATH) +
                                          "\": " + failure.what());
        return false;
    }
    if (!pairs) {
        Hexling::Core::VuLogger::LogError("[VuStaticVariablesModule] Could not load \"" + std::string(STATIC_VARIABLES_PATH) + "\"");
        return false;
    }
    const auto table = VuStaticVariables::GetOrConstruct();
    // AddPair's false for a repeated name is ignored: of (a, 1) and (a, 2) in the file, a stays 1.
    for (const auto& pair : *pairs) table->AddPair(pair);
    return true;
}

Engine::Routine VuStaticVariablesModule::LoadModule(Hexling::Core::LoadModuleContext& context) {
    context.isSuccessful = InitializeStaticVariables();
    if (!context.isSuccessful) context.errorMessage = "Could not load the static variables";
    co_return;
}

}  // namespace Pemble::Unity
