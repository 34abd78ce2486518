/*
 * Decides on which platforms a catalogue entry applies and derives the hash that identifies a
 * file's content.
 */
#include "content/catalogue/SLAssetMetaData.h"

#include <algorithm>

#include "core/text/VuTextTools.h"
#include "core/settings/VuPlatformConstants.h"

namespace Pemble::Unity::Sideloading {

const std::string& SLAssetMetaData::idText() const {
    static const std::string empty;
    return id ? *id : empty;
}

bool SLAssetMetaData::IsSupportedPlatform() const {
    return IsSupportedOn(Hexling::Core::VuPlatformConstants::GetCurrentPlatform(false));
}

// An absent list supports every platform, an empty one supports none. With no platform given, only
// a "*" entry matches.
bool SLAssetMetaData::IsSupportedOn(const std::optional<std::string>& platform) const {
    if (!platforms) return true;
    return std::any_of(platforms->begin(), platforms->end(), [&](const std::string& name) {
        return name == PLATFORM_ANY || (platform && name == *platform);
    });
}

// Byte 7 is shifted in first, so byte 0 ends up lowest whatever the machine's byte order: digest
// bytes 01 00 00 00 00 00 00 80 give 0x8000000000000001, a negative hash.
std::int64_t SLAssetMetaData::ComputeHash(std::span<const std::uint8_t> bytes) {
    const auto digest = Hexling::Core::VuTextTools::Md5(bytes);
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | digest[static_cast<std::size_t>(i)];
    return static_cast<std::int64_t>(value);
}

std::int64_t SLAssetMetaData::ComputeHash(std::string_view bytes) {
    return ComputeHash(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace Pemble::Unity::Sideloading
