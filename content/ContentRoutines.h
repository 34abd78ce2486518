#pragma once
// Where content delivery runs its resumable tasks: on the module loader's scene object,
// or, when there is no loader (tools, tests of one service), on the runtime itself.

#include "engine/frame/Routine.h"

namespace Pemble::Unity::Sideloading {

Engine::RoutineHandle StartContentRoutine(Engine::Routine routine, const char* name);

}  // namespace Pemble::Unity::Sideloading
