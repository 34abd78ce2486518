#pragma once
// UnityCapabilities: cached questions about what the running engine offers, answered from
// the type registry. Each name is looked up once; the answer is kept for the run, so a type
// registered after the first question is not seen. Main thread.

#include <string_view>
#include <unordered_map>

#include "core/base/HashedString.h"

namespace Hexling::Unity {

class UnityCapabilities {
public:
    // Full name of the engine's sprite-atlas type in the type registry.
    static constexpr std::string_view kSpriteAtlasTypeName = "Engine.SpriteAtlas";

    static bool DoesTypeExist(std::string_view fullyQualifiedName);   // exact-case registry lookup, cached
    static bool supportsSpriteAtlases();                              // DoesTypeExist of the sprite-atlas type
    static const std::unordered_map<Core::HashedString, bool>& checkedTypes();
};

}  // namespace Hexling::Unity
