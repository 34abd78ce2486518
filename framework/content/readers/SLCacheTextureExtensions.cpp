/*
 * Turns cached bytes into named textures. Both the blocking and the asynchronous getter check the
 * entry's type, which only warns, and end in Decode, so a missing asset and undecodable bytes both
 * give null.
 */
#include "content/readers/SLCacheTextureExtensions.h"

#include "content/readers/SLCacheTextExtensions.h"
#include "core/base/VuLogger.h"

namespace Pemble::Unity::Sideloading {

std::shared_ptr<Engine::Texture> SLCacheTextureExtensions::Decode(std::string_view assetID, const std::optional<CacheBytes>& bytes) {
    // A missing asset returns null without a log line here, unlike bytes that fail to decode.
    if (!bytes) return nullptr;
    std::string error;
    auto texture = Engine::Texture::LoadFromMemory(std::span<const std::uint8_t>(bytes->data(), bytes->size()), &error);
    if (!texture) {
        Hexling::Core::VuLogger::LogErrorFormat("Sideloading", "[SLCacheTextureExtensions] The cached texture `{0}` cannot be decoded: {1}",
                                                assetID, error);
        return nullptr;
    }
    // The texture is named by the last part of its ID: "UI/Cards/back" gives "back", and an ID
    // without a slash is used whole.
    texture->name = std::string(assetID.substr(assetID.find_last_of('/') == std::string_view::npos ? 0 : assetID.find_last_of('/') + 1));
    return texture;
}

std::shared_ptr<Engine::Texture> SLCacheTextureExtensions::GetTexture(VuSideloadingCache& cache, std::string_view assetID) {
    auto bytes = cache.GetAsset(assetID);
    WarnOnAssetType(cache, "GetTexture", assetID, SLAssetTypes::SL_TYPE_TEXTURE);
    return Decode(assetID, bytes);
}

void SLCacheTextureExtensions::GetTextureAsync(VuSideloadingCache& cache, std::string_view assetID,
                                               std::function<void(std::shared_ptr<Engine::Texture>)> callback) {
    WarnOnAssetType(cache, "GetTextureAsync", assetID, SLAssetTypes::SL_TYPE_TEXTURE);
    // The ID is copied because the caller's view may no longer be valid when the bytes arrive.
    cache.GetAssetAsync(assetID, [id = std::string(assetID), callback = std::move(callback)](std::optional<CacheBytes> bytes) {
        if (callback) callback(Decode(id, bytes));
    });
}

}  // namespace Pemble::Unity::Sideloading
