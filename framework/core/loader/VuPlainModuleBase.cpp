/*
 * Lends plain modules the loader's routine host and turns two operation names into virtual calls.
 */
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"

namespace Hexling::Core {

Engine::RoutineHandle VuPlainModuleBase::StartCoroutine(Engine::Routine routine) {
    auto* loader = Hexling::Unity::HexlingLoader::Get();
    if (!loader) return {};
    return loader->StartCoroutine(std::move(routine));
}

void VuPlainModuleBase::InvokeFunction(VuPlainModuleBase* instance, std::string_view name) {
    if (!instance) return;
    // The match is exact and case-sensitive; a name that is neither of the two does nothing.
    if (name == "ResetData") instance->ResetData();
    else if (name == "OnEditorAwake") instance->OnEditorAwake();
}

}  // namespace Hexling::Core
