#pragma once
// VuFileCache: the file cache of external downloads ("AssetLoaderCache" in the temporary
// cache folder). One file per address, named by the SHA-256 of the whole address text and
// the address's file extension; an index beside the files records when each was
// downloaded, by the engine's wall clock, so expiry follows the injectable clock.
//
//   auto path = VuFileCache::UriToCachedFilePath(uri, folder);
//   VuFileCache::Store(folder, path, bytes);
//   VuFileCache::DeleteStaleFiles(folder, maximumLife);

#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/TimeSpan.h"

namespace Pemble::Unity {

class VuFileCache {
public:
    static std::filesystem::path UriToCachedFilePath(std::string_view uri, const std::filesystem::path& folder);
    static bool Store(const std::filesystem::path& folder, const std::filesystem::path& file, std::string_view bytes);
    // Deletes every file of the folder downloaded at least `maximumLife` ago (or of unknown age).
    static int DeleteStaleFiles(const std::filesystem::path& folder, const Hexling::Core::TimeSpan& maximumLife);
};

}  // namespace Pemble::Unity
