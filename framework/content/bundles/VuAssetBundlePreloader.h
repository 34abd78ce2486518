#pragma once
// VuAssetBundlePreloader: a launch-scene module that opens a configured list of assets
// from asset bundles during start-up and keeps them, and their bundles, until the game is
// soft-reset ("rividarResetGame"). It holds its one lock object ("VuAssetBundleLoader")
// on every bundle it touched, once per bundle, so the bundle manager never closes them
// meanwhile. It starts only when no other module runs.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/bundles/VuAssetBundleManager.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBehaviourSingletonModule.h"
#include "core/locks/NamedLock.h"

namespace Pemble::Unity {

class VuAssetBundlePreloader : public Hexling::Unity::VuBehaviourSingletonModule<VuAssetBundlePreloader>,
                               public Hexling::Core::ILoadableModuleWithSettings,
                               public Hexling::Core::IEventListener {
public:
    struct BundleInfo {
        std::string bundleID;
        std::string assetID;
    };

    std::vector<BundleInfo> bundleInfos;   // set on the scene object

    int loadPriority() const override { return 1; }
    bool blockNewModulesUntilDone() const override { return false; }
    bool waitForNoModulesBeforeStarting() const override { return true; }
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    void UnloadAllBundles();

    const Hexling::Core::NamedLock& bundleLock() const { return m_bundleLock; }
    const std::vector<std::pair<BundleInfo, std::shared_ptr<Engine::BundledAsset>>>& bundledAssets() const { return m_bundledAssets; }
    std::vector<std::string> loadedBundles() const;

    void OnDestroy() override;

private:
    Hexling::Core::NamedLock m_bundleLock{"VuAssetBundleLoader"};
    std::vector<std::pair<BundleInfo, std::shared_ptr<Engine::BundledAsset>>> m_bundledAssets;
    std::vector<std::string> m_lockedBundles;   // bundles this module holds its lock on
};

}  // namespace Pemble::Unity
