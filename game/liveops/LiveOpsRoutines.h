#pragma once
// Where live-ops code without a scene object of its own runs its routines: on the
// loader's object when there is one, else on the runtime. Main thread only.
#include "engine/frame/Routine.h"

namespace Hexling::Unity::LiveOps {

bool RunOnLoader(Engine::Routine routine, const char* name);   // false when there is nowhere to run it

}  // namespace Hexling::Unity::LiveOps
