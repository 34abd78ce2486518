#pragma once
// VuAssetBundleManager: the module that opens every asset bundle by identifier
// ("card_portraits", "boxes/boxes"). A request takes the downloaded copy from the content
// cache ("Bundles/{platform}/{id}") and otherwise the copy built into the streaming-assets
// folder, loads the bundle's dependencies, and hands out one shared VuManagedAssetBundle.
//
//   auto request = manager->GetManagedAssetBundleAsync("card_portraits", [](auto managed) { ... }, true, true);
//   co_yield std::move(request);
//   auto get = manager->GetBundleAsset<Engine::BundledAsset>("card_portraits", "cat_01", myLock, done);
//
// Requests from callers are served one at a time; the dependency requests a request makes
// are part of it and never wait for it (a cycle of dependencies is loaded once). Bundles
// stay open while any user holds a lock object on them. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/bundles/VuManagedAssetBundle.h"
#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "core/locks/NamedLock.h"
#include "engine/scene/Scene.h"

namespace Zeph {
struct AssetBundleConstants {
    static constexpr const char* BOXES = "boxes/boxes";
};
}  // namespace Zeph

namespace Pemble::Unity {

class VuAssetBundleManager : public Hexling::Core::VuNonBehaviourSingletonModule<VuAssetBundleManager> {
public:
    using LoadAssetBundleCallback = std::function<void(std::shared_ptr<VuManagedAssetBundle>)>;
    template <class T> using AssetCallback = std::function<void(std::shared_ptr<T>)>;
    using Lock = std::optional<Hexling::Core::NamedLock>;
    static constexpr char spriteDelimeter = '@';

    VuAssetBundleManager() = default;

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    void Dispose() override;

    const std::optional<Engine::AssetBundleManifest>& mainManifest() const { return m_mainManifest; }
    bool isProcessingRequest() const { return m_isProcessingRequest; }
    std::size_t bundleCount() const { return m_assetBundles.size(); }

    Engine::Routine GetManagedAssetBundleAsync(std::string assetBundleID, LoadAssetBundleCallback callback, bool useCacheIfAvailable,
                                               bool useBakedIfAvailable);
    std::shared_ptr<VuManagedAssetBundle> GetLoadedManagedAssetBundle(std::string_view assetBundleID) const;
    template <class T>
    Engine::Routine GetBundleAsset(std::string assetBundleID, std::string assetID, Lock lock, AssetCallback<T> callback);
    template <class T>
    Engine::Routine GetAndUnloadBundleAsset(std::string assetBundleID, std::string assetID, AssetCallback<T> callback);
    bool ReleaseAssetBundle(std::string_view assetID, const Lock& lock, bool unloadSubAssets);
    int ReleaseUnusedAssetBundles();
    bool IsAssetBundleAvailable(std::string_view assetBundleID);
    bool IsAssetBundleAndDependenciesAvailable(std::string_view assetBundleID);
    std::vector<std::string> GetAssetBundleDependencies(std::string_view assetBundleID);
    Engine::Routine LoadAssetBundleDependancies(std::string assetBundleID);
    void GetCachedAssetBundle(std::string_view assetBundleID, std::function<void(std::shared_ptr<Engine::AssetBundle>)> callback);
    Engine::Routine LoadSceneAsync(std::string assetBundleID, Lock lock, Engine::LoadSceneMode mode);
    static std::string GetLocalAssetBundlePath(std::string_view assetBundleID);
    // "name" or "name@atlas" from a loaded bundle (the bundle's sprite, or the named sprite of
    // its sheet); otherwise, or when the bundle lacks it, the whole path from the resources
    // folder through the game's asset loader. None when neither has it.
    static std::shared_ptr<Engine::Sprite> LoadSpriteFromBundleOrResources(std::string_view spritePath,
                                                                           const std::shared_ptr<VuManagedAssetBundle>& managedBundle);

    // The untyped delivery behind GetBundleAsset.
    Engine::Routine GetBundleAssetUntyped(std::string assetBundleID, std::string assetID, Lock lock,
                                          std::function<void(std::shared_ptr<Engine::BundledAsset>)> callback);

private:
    enum class RequestOrigin { Caller, Dependency };
    Engine::Routine Request(std::string assetBundleID, LoadAssetBundleCallback callback, bool useCache, bool useBaked,
                            RequestOrigin origin);
    Engine::Routine LoadDependencies(std::string assetBundleID, RequestOrigin origin);

    std::optional<Engine::AssetBundleManifest> m_mainManifest;
    bool m_isProcessingRequest = false;
    std::unordered_map<Hexling::Core::HashedString, std::shared_ptr<VuManagedAssetBundle>> m_assetBundles;
    std::set<std::string> m_requestChain;   // bundles of the request being served, so a cycle loads once
};

template <class T>
Engine::Routine VuAssetBundleManager::GetBundleAsset(std::string assetBundleID, std::string assetID, Lock lock, AssetCallback<T> callback) {
    std::shared_ptr<Engine::BundledAsset> delivered;
    auto get = GetBundleAssetUntyped(assetBundleID, assetID, std::move(lock), [&delivered](auto asset) { delivered = std::move(asset); });
    co_yield std::move(get);
    if (!callback) co_return;
    if constexpr (std::is_same_v<T, Engine::BundledAsset>) callback(delivered);
    else if constexpr (std::is_same_v<T, Engine::TextAsset>)
        callback(delivered ? std::make_shared<Engine::TextAsset>(delivered->name, delivered->bytes) : nullptr);
    else callback(nullptr);
}

template <class T>
Engine::Routine VuAssetBundleManager::GetAndUnloadBundleAsset(std::string assetBundleID, std::string assetID, AssetCallback<T> callback) {
    std::shared_ptr<T> delivered;
    auto get = GetBundleAsset<T>(assetBundleID, assetID, std::nullopt, [&delivered](std::shared_ptr<T> asset) { delivered = std::move(asset); });
    co_yield std::move(get);
    ReleaseAssetBundle(assetBundleID, std::nullopt, false);
    if (callback) callback(delivered);
    else
        Hexling::Core::VuLogger::LogWarning(
            "[VuAssetBundleManager] GetAndUnloadBundleSubAsset invoked without a callback. All async operations should include a callback");
}

}  // namespace Pemble::Unity
