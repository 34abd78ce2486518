#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/base/Version.h"

namespace Hexling::Core {

// Marks SDK code as obsolete from an SDK version on. The build number never
// counts: both sides of the test are masked with Version::MASK_NO_BUILD.
class ObsoleteInSdkVersionAttribute {
public:
    explicit ObsoleteInSdkVersionAttribute(std::string_view versionText) : version(versionText) {}
    explicit ObsoleteInSdkVersionAttribute(std::uint32_t packed) : version(packed) {}

    Version version;
    std::uint32_t versionMask = Version::MASK_NO_BUILD;

    // True once the running SDK version (HexlingConstants::hexlingVersion) has reached the mark.
    bool isObsolete() const;

    // The marks of the list that are obsolete, in list order.
    static std::vector<const ObsoleteInSdkVersionAttribute*> ExtractAttributes(std::span<const ObsoleteInSdkVersionAttribute> marks);
};

} // namespace Hexling::Core
