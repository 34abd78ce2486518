#include "core/reflection/ObsoleteInSdkVersionAttribute.h"

#include "core/base/HexlingConstants.h"

namespace Hexling::Core {

bool ObsoleteInSdkVersionAttribute::isObsolete() const {
    return (HexlingConstants::hexlingVersion.AsUInt() & versionMask) >= (version.AsUInt() & versionMask);
}

std::vector<const ObsoleteInSdkVersionAttribute*> ObsoleteInSdkVersionAttribute::ExtractAttributes(
    std::span<const ObsoleteInSdkVersionAttribute> marks) {
    std::vector<const ObsoleteInSdkVersionAttribute*> result;
    for (const auto& mark : marks)
        if (mark.isObsolete()) result.push_back(&mark);
    return result;
}

} // namespace Hexling::Core
