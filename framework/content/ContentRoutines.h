#pragma once
// Where content delivery runs its resumable tasks: on the module loader's scene object,
// or, when there is no loader (tools, tests of one service), on the runtime itself; and
// the clock its time-outs are measured on.

#include "engine/frame/Routine.h"

namespace Pemble::Unity::Sideloading {

Engine::RoutineHandle StartContentRoutine(Engine::Routine routine, const char* name);

// Seconds on the engine's wall clock, for network time-outs: they follow real time even
// when frames run faster or slower than real time, and tests move them with the clock.
double ContentClockSeconds();

}  // namespace Pemble::Unity::Sideloading
