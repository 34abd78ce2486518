#include "cards/CombatAnimInfo.h"

#include <cstdint>

#include "core/math/VuRandomizer.h"

namespace Zeph {

std::string CombatAnimInfo::GetRandomAnimName() const {
    if (randomVariantCount < 1) return animName;
    return randomAnimPrefix + std::to_string(Hexling::Core::Math::VuRandomizer::Range(std::int32_t{1}, std::int32_t{randomVariantCount}));
}

}  // namespace Zeph
