#pragma once
// VuManagedAssetBundle: an open asset bundle as handed to its users. It caches the assets
// taken from it, counts its users by lock objects, and refuses to unload while any user
// holds it.
//
//   managed->semaphore().Lock(myLock);
//   auto portrait = managed->LoadAsset<Engine::BundledAsset>("cat_01");
//   managed->semaphore().Unlock(myLock);   // then VuAssetBundleManager::ReleaseAssetBundle
//
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/locks/MultiLock.h"
#include "engine/frame/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/TextAsset.h"

namespace Pemble::Unity {

class VuManagedAssetBundle {
public:
    struct BundleAsset {
        std::string name;
        std::shared_ptr<Engine::BundledAsset> asset;
        std::vector<std::shared_ptr<Engine::BundledAsset>> subassets;
    };
    using AssetCallback = std::function<void(std::shared_ptr<Engine::BundledAsset>, const std::vector<std::shared_ptr<Engine::BundledAsset>>*)>;

    VuManagedAssetBundle(std::string id, std::shared_ptr<Engine::AssetBundle> bundle) : m_id(std::move(id)), m_bundle(std::move(bundle)) {}

    const std::string& ID() const { return m_id; }
    const std::shared_ptr<Engine::AssetBundle>& Bundle() const { return m_bundle; }
    Hexling::Core::MultiLock& semaphore() { return m_semaphore; }
    const std::map<std::string, BundleAsset>& loadedAssets() const { return m_loadedAssets; }
    bool IsLoaded() const { return m_bundle && m_bundle->isLoaded(); }
    explicit operator bool() const { return IsLoaded(); }

    bool Unload(bool unloadAllObjects);
    std::shared_ptr<Engine::BundledAsset> LoadAsset(const std::string& name);
    template <class T> std::shared_ptr<T> LoadAsset(const std::string& name);   // BundledAsset, TextAsset, Sprite, SpriteAtlas
    // A picture of the bundle as a sprite of the whole of it (its edges clamp); a sheet is its
    // picture with the sidecar "<name>.sprites.json" beside it in the bundle. None for a
    // missing asset or one that is no picture.
    std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& name);
    std::shared_ptr<Engine::SpriteAtlas> LoadSpriteAtlas(const std::string& name);
    Engine::Routine LoadAssetAsync(std::string name, AssetCallback callback, bool includeSubAssets);
    Engine::Routine LoadAllAsync();

private:
    std::string m_id;
    std::shared_ptr<Engine::AssetBundle> m_bundle;
    Hexling::Core::MultiLock m_semaphore;
    std::map<std::string, BundleAsset> m_loadedAssets;
};

template <class T> std::shared_ptr<T> VuManagedAssetBundle::LoadAsset(const std::string& name) {
    auto asset = LoadAsset(name);
    if (!asset) return nullptr;
    if constexpr (std::is_same_v<T, Engine::BundledAsset>) return asset;
    else if constexpr (std::is_same_v<T, Engine::TextAsset>) return std::make_shared<Engine::TextAsset>(asset->name, asset->bytes);
    else if constexpr (std::is_same_v<T, Engine::Sprite>) return LoadSprite(name);
    else if constexpr (std::is_same_v<T, Engine::SpriteAtlas>) return LoadSpriteAtlas(name);
    else return nullptr;
}

}  // namespace Pemble::Unity
