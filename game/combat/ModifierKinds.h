/*
 * Gives each modifier kind one shared key, so that code storing a modifier and code looking it up
 * can name the same constant instead of repeating a literal.
 */
#pragma once

// The modifier kinds of the battle's modifier group (status effects and buffs keyed by the
// affected card's guid).

#include "core/base/HashedString.h"

namespace Zeph::ModifierKinds {

// Each text matches its identifier letter for letter, clease included, so a key built from text
// elsewhere must use the same spelling.
inline const Hexling::Core::HashedString damage{"damage"};
inline const Hexling::Core::HashedString health{"health"};
inline const Hexling::Core::HashedString bulletProof{"bulletProof"};
inline const Hexling::Core::HashedString forceField{"forceField"};
inline const Hexling::Core::HashedString icebeam{"icebeam"};
inline const Hexling::Core::HashedString bewitch{"bewitch"};
inline const Hexling::Core::HashedString invisible{"invisible"};
inline const Hexling::Core::HashedString pierce{"pierce"};
inline const Hexling::Core::HashedString scorch{"scorch"};
inline const Hexling::Core::HashedString poison{"poison"};
inline const Hexling::Core::HashedString slime{"slime"};
inline const Hexling::Core::HashedString silence{"silence"};
inline const Hexling::Core::HashedString clease{"clease"};
inline const Hexling::Core::HashedString disenchant{"disenchant"};
// A separate key from disenchant: a modifier filed under one is not filed under the other.
inline const Hexling::Core::HashedString disenchantAll{"disenchantAll"};
inline const Hexling::Core::HashedString inspire{"inspire"};

}  // namespace Zeph::ModifierKinds
