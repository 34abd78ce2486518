/*
 * Starts a routine on the loader if that is active and enabled, otherwise on the current runtime;
 * with neither, the routine is dropped unstarted.
 */
#include "liveops/LiveOpsRoutines.h"

#include "core/loader/HexlingLoader.h"
#include "engine/frame/Runtime.h"

namespace Hexling::Unity::LiveOps {

bool RunOnLoader(Engine::Routine routine, const char* name) {
    if (auto* loader = HexlingLoader::Get(); loader && loader->isActiveAndEnabled()) {
        loader->StartCoroutine(std::move(routine), name);
        return true;
    }
    if (auto* runtime = Engine::Runtime::Current()) {
        runtime->StartRoutine(std::move(routine), name);
        return true;
    }
    return false;
}

}  // namespace Hexling::Unity::LiveOps
