/*
 * Constructs group entries, giving each a new GUID unless the caller supplies one.
 */
#include "rules/modifiers/VuTargetedModifier.h"

namespace Pemble::Core {

using Hexling::Core::Guid;
using Hexling::Core::HashedString;

VuTargetedModifier::VuTargetedModifier() : guid(Guid::NewGuid()) {}

VuTargetedModifier::VuTargetedModifier(HashedString kindValue, HashedString targetValue, VuModifier strengthValue)
    : kind(std::move(kindValue)), target(std::move(targetValue)), strength(strengthValue), guid(Guid::NewGuid()) {}

// Keeps the caller's GUID and origin. Entries of one kind that share a GUID are all removed by a
// single RemoveModifier call, so reuse one only for entries meant to go together.
VuTargetedModifier::VuTargetedModifier(HashedString kindValue, HashedString targetValue, VuModifier strengthValue,
                                       Guid guidValue, std::optional<HashedString> originValue)
    : kind(std::move(kindValue)),
      target(std::move(targetValue)),
      strength(strengthValue),
      guid(guidValue),
      origin(std::move(originValue)) {}

}  // namespace Pemble::Core
