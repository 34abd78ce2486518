/*
 * Serves assets out of one open bundle and remembers them by name in m_loadedAssets, which the
 * direct and the routine loaders consult first. Sprites and atlases are built on top of the raw
 * asset: its bytes are decoded into a new texture on each call, and only the raw asset is cached.
 * Unload empties the whole object, after which loads yield null.
 */
#include "content/bundles/VuManagedAssetBundle.h"

#include <span>

#include <nlohmann/json.hpp>

namespace Pemble::Unity {

// Returns false and changes nothing while a lock is held or when the bundle is no longer loaded,
// so a second call after a successful one also returns false.
bool VuManagedAssetBundle::Unload(bool unloadAllObjects) {
    if (m_semaphore.IsLocked() || !IsLoaded()) return false;
    m_bundle->Unload();
    if (unloadAllObjects) {
        // Assets handed out are destroyed with the bundle: their bytes are released.
        for (auto& [name, cached] : m_loadedAssets) {
            // The assets are shared pointers, so emptying bytes here is seen by everyone who still
            // holds one.
            if (cached.asset) cached.asset->bytes.clear();
            for (auto& sub : cached.subassets)
                if (sub) sub->bytes.clear();
        }
    }
    m_bundle.reset();
    m_loadedAssets.clear();
    m_id.clear();
    return true;
}

namespace {
std::shared_ptr<Engine::Texture> DecodePicture(const Engine::BundledAsset& asset) {
    std::string error;
    auto texture = Engine::Texture::LoadFromMemory(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(asset.bytes.data()), asset.bytes.size()), &error);
    if (!texture) return nullptr;
    texture->name = asset.name;
    texture->wrapMode = Engine::TextureWrapMode::Clamp;   // sprite art: the edges never wrap around
    return texture;
}
}  // namespace

std::shared_ptr<Engine::Sprite> VuManagedAssetBundle::LoadSprite(const std::string& name) {
    auto asset = LoadAsset(name);
    auto texture = asset ? DecodePicture(*asset) : nullptr;
    return Engine::Sprite::Create(texture);
}

std::shared_ptr<Engine::SpriteAtlas> VuManagedAssetBundle::LoadSpriteAtlas(const std::string& name) {
    auto picture = LoadAsset(name);
    auto texture = picture ? DecodePicture(*picture) : nullptr;
    if (!texture) return nullptr;
    auto sidecar = LoadAsset(name + std::string(Engine::SpriteAtlas::kSidecarExtension));
    // Without a sidecar the whole picture becomes an atlas of one sprite.
    if (!sidecar) return std::make_shared<Engine::SpriteAtlas>(name, texture, std::vector{Engine::Sprite::Create(texture)});
    // The last argument turns parse exceptions off: malformed JSON reaches FromSidecar as a
    // discarded value instead of throwing.
    return Engine::SpriteAtlas::FromSidecar(name, texture, nlohmann::json::parse(sidecar->bytes, nullptr, false));
}

std::shared_ptr<Engine::BundledAsset> VuManagedAssetBundle::LoadAsset(const std::string& name) {
    auto cached = m_loadedAssets.find(name);
    if (cached != m_loadedAssets.end()) return cached->second.asset;
    if (!IsLoaded()) return nullptr;
    auto asset = m_bundle->LoadAsset(name);
    // A miss is not remembered, so asking again for an absent name goes back to the bundle.
    if (asset) m_loadedAssets[name] = BundleAsset{name, asset, {}};
    return asset;
}

Engine::Routine VuManagedAssetBundle::LoadAssetAsync(std::string name, AssetCallback callback, bool includeSubAssets) {
    auto cached = m_loadedAssets.find(name);
    if (cached == m_loadedAssets.end() && IsLoaded()) {
        co_yield nullptr;   // assets are opened one frame later, as an engine load would
        // The bundle may have been unloaded during the frame of waiting, so IsLoaded is asked a
        // second time before m_bundle is used.
        if (auto asset = IsLoaded() ? m_bundle->LoadAsset(name) : nullptr) {
            BundleAsset entry{name, asset, {}};
            if (includeSubAssets) entry.subassets.push_back(asset);
            // emplace keeps an entry that appeared during the wait, so overlapping loads of one
            // name hand out the same cached asset.
            cached = m_loadedAssets.emplace(name, std::move(entry)).first;
        }
    }
    if (!callback) co_return;
    // The callback runs for a miss too, with two nulls. Otherwise the subasset pointer leads into
    // m_loadedAssets and is good only until Unload clears that map.
    if (cached == m_loadedAssets.end()) callback(nullptr, nullptr);
    else callback(cached->second.asset, &cached->second.subassets);
}

Engine::Routine VuManagedAssetBundle::LoadAllAsync() {
    if (!IsLoaded()) co_return;
    for (const auto& name : m_bundle->GetAllAssetNames()) {
        if (m_loadedAssets.contains(name)) continue;
        auto load = LoadAssetAsync(name, nullptr, true);
        co_yield std::move(load);
    }
}

}  // namespace Pemble::Unity
