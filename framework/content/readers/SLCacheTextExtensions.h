#pragma once
// Text from the content cache: the cached bytes of an asset decoded as UTF-8.
//
//   if (auto text = SLCacheTextExtensions::GetText(*cache, "StaticData/StaticVariables")) ...
//
// An entry typed other than "Text" is warned about and still decoded; a leading byte-order
// mark is dropped. The asynchronous form calls back exactly once.

#include <optional>
#include <string>
#include <string_view>

#include "content/cache/VuSideloadingCache.h"

namespace Pemble::Unity::Sideloading {

struct SLCacheTextExtensions {
    static std::optional<std::string> GetText(VuSideloadingCache& cache, std::string_view assetID);
    static void GetTextAsync(VuSideloadingCache& cache, std::string_view assetID,
                             VuSideloadingCache::GetAssetAsyncCallback<std::string> callback);
};

// Shared by the readers: warns when the asset's entry is of another type than expected.
void WarnOnAssetType(VuSideloadingCache& cache, std::string_view operation, std::string_view assetID, std::string_view expected);

}  // namespace Pemble::Unity::Sideloading
