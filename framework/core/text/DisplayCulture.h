#pragma once
// The process's current display culture for numbers shown to the player. The
// localization service sets it when a language loads; it is invariant until
// then. Stored and sent numbers never use it. Main thread only.

#include "core/base/TextFormat.h"

namespace Hexling::Core {

const NumberCulture& CurrentDisplayCulture();
void SetCurrentDisplayCulture(const NumberCulture& culture);

} // namespace Hexling::Core
