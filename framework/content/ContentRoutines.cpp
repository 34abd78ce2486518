/*
 * Starts named routines on whichever host is present and converts the engine clock's ticks to
 * seconds.
 */
#include "content/ContentRoutines.h"

#include "core/base/DateTime.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "engine/frame/Runtime.h"

namespace Pemble::Unity::Sideloading {

Engine::RoutineHandle StartContentRoutine(Engine::Routine routine, const char* name) {
    routine.SetName(name);
    if (Hexling::Unity::HexlingLoader::Get()) return Hexling::Core::VuPlainModuleBase::StartCoroutine(std::move(routine));
    // With neither host present, the caller gets an empty handle.
    if (auto* runtime = Engine::Runtime::Current()) return runtime->StartRoutine(std::move(routine), name);
    return {};
}

double ContentClockSeconds() {
    // Both operands become double first, so half of TicksPerSecond gives 0.5, not 0.
    return static_cast<double>(Hexling::Core::DateTime::UtcNow().Ticks()) / static_cast<double>(Hexling::Core::TimeSpan::TicksPerSecond);
}

}  // namespace Pemble::Unity::Sideloading
