#include "cards/CombatAnimInfo.h"

#include <cstdint>

#include "core/math/VuRandomizer.h"

namespace Zeph {

std::string CombatAnimInfo::GetRandomAnimName() const {
    if (randomVariantCount < 1) return animName;
    // The integer range excludes its upper end: every variant from 1 to the count can be drawn.
    return randomAnimPrefix + std::to_string(Hexling::Core::Math::VuRandomizer::Range(std::int32_t{1}, std::int32_t{randomVariantCount + 1}));
}

}  // namespace Zeph
