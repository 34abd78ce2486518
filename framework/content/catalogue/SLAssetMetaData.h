#pragma once
// SLAssetMetaData: one entry of a content catalogue, and the record the on-device cache
// keeps for every stored file. A plain value record written with every key, absent texts
// and lists as null.
//
//   SLAssetMetaData entry;  entry.id = "StaticData/StaticVariables";  entry.assetType = SLAssetTypes::SL_TYPE_TEXT;
//   entry.hash = SLAssetMetaData::ComputeHash(bytes);  entry.flags = SLAssetFlags::required;
//
// The hash is the first eight bytes of the MD5 digest of the file, read little-endian as a
// signed 64-bit number; the client uses it to compare entries and to check a download.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/JsonRecord.h"

namespace Pemble::Unity::Sideloading {

// A bit set, written as its integer value.
enum class SLAssetFlags : int {
    default_ = 0,
    required = 1,
    secureInCache = 2,
    bakedIntoProject = 4,
    automaticallyDownload = 8,
    notDownloadable = 16,
};
constexpr SLAssetFlags operator|(SLAssetFlags a, SLAssetFlags b) { return static_cast<SLAssetFlags>(static_cast<int>(a) | static_cast<int>(b)); }
constexpr bool HasFlag(SLAssetFlags set, SLAssetFlags flag) { return (static_cast<int>(set) & static_cast<int>(flag)) != 0; }

struct SLAssetTypes {
    static constexpr std::string_view SL_TYPE_CATALOGUE = "Catalogue";
    static constexpr std::string_view SL_TYPE_TEXT = "Text";
    static constexpr std::string_view SL_TYPE_TEXTURE = "Texture";
    static constexpr std::string_view SL_TYPE_ASSET_BUNDLE = "AssetBundle";
    static constexpr std::string_view SL_TYPE_DIRECTORY = "Folder";
};

struct SLAssetMetaData {
    static constexpr std::string_view PLATFORM_ANY = "*";

    std::optional<std::string> id;
    std::optional<std::string> assetType;
    std::optional<std::string> url;
    std::optional<std::string> archiveID;
    std::optional<std::string> variation;
    std::int64_t hash = 0;
    std::int64_t approximateFileSizeBytes = 0;
    std::int64_t format = 0;
    SLAssetFlags flags = SLAssetFlags::default_;
    std::optional<std::vector<std::string>> dependancies;
    std::optional<std::vector<std::string>> platforms;

    const std::string& idText() const;                 // the id, empty when absent
    bool HasFlag(SLAssetFlags flag) const { return Sideloading::HasFlag(flags, flag); }
    bool IsType(std::string_view type) const { return assetType && *assetType == type; }
    bool IsSupportedPlatform() const;                  // against the running platform
    bool IsSupportedOn(const std::optional<std::string>& platform) const;
    static std::int64_t ComputeHash(std::span<const std::uint8_t> bytes);
    static std::int64_t ComputeHash(std::string_view bytes);

    friend bool operator==(const SLAssetMetaData&, const SLAssetMetaData&) = default;
};

ZEPH_JSON_RECORD(SLAssetMetaData, id, assetType, url, archiveID, variation, hash, approximateFileSizeBytes, format, flags,
                 dependancies, platforms)

}  // namespace Pemble::Unity::Sideloading
