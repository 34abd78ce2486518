#pragma once

// The working storage of one battle that outlives it: the skill table. A battle takes a set
// when it is built and gives it back when it goes; the next battle on the same thread takes
// the same set, emptied but with its room, so a battle after the first takes no heap memory
// for it. Two battles alive at once take two sets.
//
// What a set holds between battles is only room: the skill table is filled again from the
// catalogue by the next taker.

#include <memory>
#include <vector>

#include "combat/state/BattleSkillTable.h"

namespace Zeph {

struct BattleScratch {
    BattleSkillTable skills{nullptr};

    struct GiveBack {
        void operator()(BattleScratch* scratch) const noexcept;  // empties it and keeps it for the next battle
    };
    using Ptr = std::unique_ptr<BattleScratch, GiveBack>;
    static Ptr Take();  // a kept set, or a new one
};

}  // namespace Zeph
