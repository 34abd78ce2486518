#pragma once
// Asset bundles from the content cache, addressed by a key pattern that holds the running
// platform ("Bundles/{platform}/{assetID}"), and the bundle keys shared with the sideloader.
//
//   SLCacheAssetBundleExtensions::GetAssetBundleAsync(*cache, "card_portraits", done,
//                                                     SLCacheAssetBundleExtensions::DEFAULT_KEY_LOOKUP);
//
// Every asynchronous operation calls back exactly once: with the bundle, or with none when
// nothing is cached or the bytes are not a bundle.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/cache/VuSideloadingCache.h"
#include "engine/frame/Routine.h"
#include "engine/resources/AssetBundle.h"

namespace Pemble::Unity::Sideloading {

class VuSideloader;
class SLAssetContext;

struct SLCacheAssetBundleExtensions {
    static constexpr std::string_view DEFAULT_KEY_LOOKUP = "Bundles/{platform}/{assetID}";
    static constexpr std::string_view PLATFORM_REPLACEMENT = "{platform}";
    static constexpr std::string_view ASSET_ID_REPLACEMENT = "{assetID}";
    using BundleCallback = std::function<void(std::shared_ptr<Engine::AssetBundle>)>;

    static std::string Key(std::string_view assetID, std::string_view keyFormat);
    static void GetAssetBundleAsync(VuSideloadingCache& cache, std::string_view assetID, BundleCallback callback,
                                    std::string_view keyFormat);
    static std::optional<SLAssetMetaData> GetAssetBundleMetaData(VuSideloadingCache& cache, std::string_view assetID,
                                                                 bool allowBakedMetadata, std::string_view keyFormat);
    static std::shared_ptr<SLAssetContext> GetAssetBundleContext(VuSideloader& sideloader, std::string_view assetID,
                                                                 const std::optional<std::string>& variant, std::string_view keyFormat);
    // Opens bytes as a bundle on a worker; the callback (main thread) gets it or none.
    static Engine::Routine AsyncLoadAssetBundleFromMemory(CacheBytes bytes, BundleCallback callback);
};

}  // namespace Pemble::Unity::Sideloading
