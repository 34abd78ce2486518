/*
 * Walks the configured list one entry at a time, yielding to the bundle manager for each asset,
 * and keeps each asset that arrives in m_bundledAssets together with its entry. m_lockedBundles
 * records which bundles carry this module's lock, so that several entries naming one bundle still
 * lead to a single release. A reset event registered at the end of loading runs UnloadAllBundles,
 * and OnDestroy drops that registration.
 */
#include "content/bundles/VuAssetBundlePreloader.h"

#include <algorithm>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"

namespace Pemble::Unity {

using Hexling::Core::VuLogger;

Engine::Routine VuAssetBundlePreloader::LoadModule(Hexling::Core::LoadModuleContext& context) {
    auto manager = VuAssetBundleManager::Get();
    if (!manager) {
        context.isSuccessful = false;
        context.errorMessage = "VuAssetBundleManager does not exist or is not initialized";
        co_return;
    }
    for (const auto& info : bundleInfos) {
        // A bundle named by several entries is locked by the first only.
        const bool alreadyLocked = std::find(m_lockedBundles.begin(), m_lockedBundles.end(), info.bundleID) != m_lockedBundles.end();
        // For entries (cats, a) and (cats, b) the first passes m_bundleLock; once it has
        // succeeded, the second passes a default-constructed Lock.
        VuAssetBundleManager::Lock lock;
        if (!alreadyLocked) lock = m_bundleLock;
        std::shared_ptr<Engine::BundledAsset> asset;
        auto get = manager->GetBundleAsset<Engine::BundledAsset>(info.bundleID, info.assetID, lock,
                                                                 [&asset](std::shared_ptr<Engine::BundledAsset> a) { asset = std::move(a); });
        // asset lives in the coroutine frame, so the reference held by the callback stays valid
        // across this yield. The result can be tested only afterwards.
        co_yield std::move(get);
        // One failed entry does not fail the module: it is skipped and isSuccessful still becomes
        // true.
        if (!asset) {
            VuLogger::LogErrorFormat("Asset Bundles", "[VuAssetBundlePreloader] Unable to cache {1}@{0}", info.bundleID, info.assetID);
            continue;
        }
        if (!alreadyLocked) m_lockedBundles.push_back(info.bundleID);
        asset->hideFlags |= Engine::HideFlags::DontUnloadUnusedAsset;   // kept through the engine's sweep of unused assets
        m_bundledAssets.emplace_back(info, asset);
        VuLogger::LogFormat("Asset Bundles", "[VuAssetBundlePreloader] Successfully cached {1}@{0}", info.bundleID, info.assetID);
    }
    Hexling::Core::VuEvents::RegisterEventListener("rividarResetGame", *this, Hexling::Core::EventWithoutMessage([this] { UnloadAllBundles(); }));
    context.isSuccessful = true;
}

void VuAssetBundlePreloader::UnloadAllBundles() {
    auto manager = VuAssetBundleManager::Get();
    for (const auto& [info, asset] : m_bundledAssets) {
        const auto locked = std::find(m_lockedBundles.begin(), m_lockedBundles.end(), info.bundleID);
        if (locked == m_lockedBundles.end()) continue;   // released with an earlier entry of the same bundle
        m_lockedBundles.erase(locked);
        // A missing manager takes the same path as a refused release. The bundle is already off
        // the list by then, so it is not tried again.
        if (!manager || !manager->ReleaseAssetBundle(info.bundleID, m_bundleLock, true))
            VuLogger::LogWarningFormat("Asset Bundles",
                                       "[VuAssetBundlePreloader] Was unable to unload the asset bundle \"{0}\" because another lock is still on it",
                                       info.bundleID);
    }
    m_bundledAssets.clear();
    m_lockedBundles.clear();
}

// Gives one id per cached asset, so a bundle with two cached assets appears twice here but once in
// m_lockedBundles.
std::vector<std::string> VuAssetBundlePreloader::loadedBundles() const {
    std::vector<std::string> ids;
    for (const auto& [info, asset] : m_bundledAssets) ids.push_back(info.bundleID);
    return ids;
}

void VuAssetBundlePreloader::OnDestroy() {
    Hexling::Core::VuEvents::RemoveListener(*this);
    VuBehaviourSingletonModule::OnDestroy();
}

}  // namespace Pemble::Unity
