#pragma once

// The tuning values a battle reads when it is built, read from the tuning table once per
// table state rather than once per battle.
//
// Per thread: the values last read and the tuning table's generation they were read under
// (`VuStaticVariables::generation`, which moves with every pair added and differs between
// tables), so a battle built under the same generation takes them as they are. While one of
// them is missing from the table they are read again for every battle, so the table logs the
// missing name at every use as before.

#include <cstdint>

#include "combat/ICombatObserver.h"

namespace Zeph {

struct BattleTuning {
    float deathDuration = 0;
    WorldPosition homeHandPosition{};
    WorldPosition awayHandPosition{};
    int startingHandSize = 0;

    static const BattleTuning& Current();  // as the tuning table holds them now
};

}  // namespace Zeph
