#pragma once
// Textures from the content cache: the cached bytes of an asset decoded as an image (PNG
// or JPEG). Bytes that do not decode are an error and give none, never a placeholder
// texture. The asynchronous form calls back exactly once.

#include <memory>
#include <optional>
#include <string_view>

#include "content/cache/VuSideloadingCache.h"
#include "engine/render/Texture.h"

namespace Pemble::Unity::Sideloading {

struct SLCacheTextureExtensions {
    static std::shared_ptr<Engine::Texture> GetTexture(VuSideloadingCache& cache, std::string_view assetID);
    static void GetTextureAsync(VuSideloadingCache& cache, std::string_view assetID,
                                std::function<void(std::shared_ptr<Engine::Texture>)> callback);
    static std::shared_ptr<Engine::Texture> Decode(std::string_view assetID, const std::optional<CacheBytes>& bytes);
};

}  // namespace Pemble::Unity::Sideloading
