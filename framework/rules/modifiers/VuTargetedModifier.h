#pragma once

// VuTargetedModifier: one entry of a modifier group: what it changes (kind), whom it applies
// to (target; empty means every target), the modifier itself, an identity for removal and who
// caused it. Plain value.

#include <optional>

#include "core/base/Guid.h"
#include "core/base/HashedString.h"
#include "core/json/JsonRecord.h"
#include "rules/modifiers/VuModifier.h"

namespace Pemble::Core {

struct VuTargetedModifier {
    Hexling::Core::HashedString kind;            // selects the group's table
    Hexling::Core::HashedString target;          // hash 0 or empty text: every target
    VuModifier strength;                         // the modifier
    Hexling::Core::Guid guid;                    // identity for removal; not part of the JSON form
    std::optional<Hexling::Core::HashedString> origin;  // who caused it; none when not given

    VuTargetedModifier();  // untargeted identity with a fresh GUID (what a read from JSON starts from)
    // A new entry with a fresh random GUID and no origin.
    VuTargetedModifier(Hexling::Core::HashedString kind, Hexling::Core::HashedString target, VuModifier strength);
    VuTargetedModifier(Hexling::Core::HashedString kind, Hexling::Core::HashedString target, VuModifier strength,
                       Hexling::Core::Guid guid, std::optional<Hexling::Core::HashedString> origin);

    bool IsUntargeted() const { return Hexling::Core::HashedString::IsNullOrEmpty(target); }
};

// JSON form: "kind", "target", "strength" and "origin" (null when none); the GUID is not written
// and a read entry keeps the fresh one it was created with.
ZEPH_JSON_RECORD(VuTargetedModifier, kind, target, strength, origin)

}  // namespace Pemble::Core
