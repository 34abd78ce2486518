/*
 * Opens asset bundles by ID, keeps them in one map of shared wrappers and serves assets, sprites
 * and scenes from them. The loading routines funnel into Request, which looks in the map, then the
 * cache, then the built-in folder, registers what it opened and loads the dependencies through
 * further Requests. The busy flag admits one caller request at a time, and the request chain
 * records the IDs that request has already tried. LoadModule must have read the main manifest
 * before dependencies are loaded. File opening runs on workers, while the routines poll for the
 * result and yield between polls.
 */
#include "content/bundles/VuAssetBundleManager.h"
#include "content/loader/PembleAssetLoader.h"

#include <chrono>
#include <filesystem>
#include <future>

#include "content/cache/VuSideloadingCache.h"
#include "content/readers/SLCacheAssetBundleExtensions.h"
#include "content/sideloader/VuSideloader.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/frame/Workers.h"

ZEPH_REGISTER_TYPE(Pemble::Unity::VuAssetBundleManager, "Pemble.Unity.VuAssetBundleManager",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Pemble::Unity {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;
using Sideloading::SLAssetState;
using Sideloading::SLCacheAssetBundleExtensions;
using Sideloading::VuSideloader;
using Sideloading::VuSideloadingCache;

namespace {
using BundleFuture = std::shared_ptr<std::future<std::shared_ptr<Engine::AssetBundle>>>;

// Opens a built-in bundle file on a worker.
BundleFuture OpenFile(const std::string& path, std::shared_ptr<std::string> error) {
    // The lambda holds its own copies of the path and the error pointer, so both stay valid on the
    // worker even if the routine that asked is destroyed first. The error text should be read only
    // once the future is ready.
    return Engine::Workers::Async([path, error] { return Engine::AssetBundle::LoadFromFile(path, error.get()); });
}

// A zero wait only polls, so the frame is never blocked while the worker is still reading.
bool Ready(const BundleFuture& future) { return future->wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

// Clears the one-at-a-time flag however the request ends.
struct ProcessingGuard {
    // Null until a request has claimed the flag. A dependency request, or a caller destroyed while
    // still waiting its turn, therefore leaves the running request's flag alone.
    bool* flag = nullptr;
    ~ProcessingGuard() {
        if (flag) *flag = false;
    }
};
}  // namespace

// Joins the ID to the folder without checking that the file exists; Request makes that check
// itself before opening a built-in copy.
std::string VuAssetBundleManager::GetLocalAssetBundlePath(std::string_view assetBundleID) {
    const std::string folder = Engine::AssetBundle::StreamingAssetsFolder().string();
    VuLogger::Log(folder + "/" + std::string(assetBundleID));
    return folder + "/" + std::string(assetBundleID);
}

// Splits the path at the first delimiter: "cat@animals" gives sprite "cat" and atlas "animals",
// while "cat" alone has no atlas and is looked up directly in the bundle. A null or unloaded
// bundle goes straight to the asset loader.
std::shared_ptr<Engine::Sprite> VuAssetBundleManager::LoadSpriteFromBundleOrResources(std::string_view spritePath,
                                                                                     const std::shared_ptr<VuManagedAssetBundle>& managedBundle) {
    const auto at = spritePath.find(spriteDelimeter);
    const std::string spriteName(spritePath.substr(0, at));
    const std::string atlasName(at == std::string_view::npos ? std::string_view() : spritePath.substr(at + 1));
    std::shared_ptr<Engine::Sprite> sprite;
    if (managedBundle && managedBundle->IsLoaded()) {
        if (at == std::string_view::npos) {
            sprite = managedBundle->LoadAsset<Engine::Sprite>(spriteName);
        } else if (auto atlas = managedBundle->LoadAsset<Engine::SpriteAtlas>(atlasName)) {
            sprite = atlas->GetSprite(spriteName);
        }
    }
    // A missing atlas or a sprite absent from it leaves this null, and the fallback then receives
    // the unsplit path, delimiter included.
    if (sprite) return sprite;
    auto loader = PembleAssetLoader::Get();
    return loader ? loader->LoadSprite(spritePath) : nullptr;
}

// Opens the bundle named "StreamingAssets" only to read the dependency manifest out of it, then
// closes it again. The module counts as loaded only if that manifest was obtained; either failure
// is logged and reported through the context.
Engine::Routine VuAssetBundleManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    auto error = std::make_shared<std::string>();
    auto opening = OpenFile(GetLocalAssetBundlePath("StreamingAssets"), error);
    Engine::WaitUntil opened([opening] { return Ready(opening); });
    co_yield opened;
    if (auto bundle = opening->get()) {
        std::string manifestError;
        m_mainManifest = Engine::AssetBundleManifest::FromBundle(*bundle, &manifestError);
        if (m_mainManifest) VuLogger::Debug("Successfully loaded main asset bundle manifest");
        else VuLogger::LogError("Unable to load main asset bundle manifest");
        bundle->Unload();
    } else {
        VuLogger::LogError(*error);
    }
    context.isSuccessful = m_mainManifest.has_value();
}

void VuAssetBundleManager::Dispose() {
    // The map is moved into a local before the base class is disposed, so the unloading below
    // works without touching any member, and the manager no longer lists bundles that are being
    // closed.
    auto bundles = std::move(m_assetBundles);
    VuNonBehaviourSingletonModule::Dispose();
    for (auto& [hash, managed] : bundles)
        if (managed && managed->IsLoaded()) managed->Unload(true);
}

Engine::Routine VuAssetBundleManager::GetManagedAssetBundleAsync(std::string assetBundleID, LoadAssetBundleCallback callback,
                                                                 bool useCacheIfAvailable, bool useBakedIfAvailable) {
    // Caller origin makes this request queue behind the one being served.
    auto request = Request(std::move(assetBundleID), std::move(callback), useCacheIfAvailable, useBakedIfAvailable, RequestOrigin::Caller);
    co_yield std::move(request);
}

// Core of bundle loading. Caller requests wait for the busy flag and start a new chain; dependency
// requests run inside their parent's turn and share its chain. The callback, if given, is called
// with null when the ID is empty or no permitted source yields a bundle.
Engine::Routine VuAssetBundleManager::Request(std::string assetBundleID, LoadAssetBundleCallback callback, bool useCache, bool useBaked,
                                              RequestOrigin origin) {
    ProcessingGuard guard;
    if (origin == RequestOrigin::Caller) {
        Engine::WaitWhile busy([this] { return m_isProcessingRequest; });
        // Yields only when another request is running, so an idle manager starts the work without
        // giving up a turn.
        if (m_isProcessingRequest) co_yield busy;
        m_isProcessingRequest = true;
        guard.flag = &m_isProcessingRequest;
        // The chain belongs to one caller request; IDs left from the previous one would make
        // LoadDependencies skip bundles this one needs.
        m_requestChain.clear();
    }
    std::shared_ptr<VuManagedAssetBundle> result;
    if (!assetBundleID.empty()) {
        const HashedString key(assetBundleID);
        auto found = m_assetBundles.find(key);
        if (found != m_assetBundles.end() && found->second && found->second->IsLoaded()) {
            result = found->second;
        } else {
            // An entry that is present but null or unloaded is stale. It is erased here so that
            // the bundle is opened afresh below.
            if (found != m_assetBundles.end()) {
                VuLogger::LogWarningFormat("Asset Bundles",
                                           "[VuAssetBundleManager] GetManagedAssetBundle: The asset bundle \"{0}\" has been unloaded, removing from list.",
                                           assetBundleID);
                m_assetBundles.erase(found);
            }
            // Recorded before any loading, and even if loading then fails, so a dependency that
            // several bundles share is tried once per request. With A needing B and B needing A,
            // B's turn finds A in the chain and stops.
            m_requestChain.insert(assetBundleID);
            std::shared_ptr<Engine::AssetBundle> bundle;
            if (useCache) {
                // Two levels of emptiness: no value means the cache has not answered yet, while a
                // null pointer inside means it answered without a bundle. The state is shared so
                // the callback can still write to it if this routine has been destroyed.
                auto answer = std::make_shared<std::optional<std::shared_ptr<Engine::AssetBundle>>>();
                GetCachedAssetBundle(assetBundleID, [answer](std::shared_ptr<Engine::AssetBundle> b) { *answer = std::move(b); });
                Engine::WaitUntil answered([answer] { return answer->has_value(); });
                // The callback may already have run inside the call above, as it does when there
                // is no cache, and then there is nothing to wait for.
                if (!answer->has_value()) co_yield answered;
                bundle = **answer;
            }
            if (!bundle && useBaked) {
                const std::string path = GetLocalAssetBundlePath(assetBundleID);
                std::error_code missing;
                // The error_code overload returns false on a file system error instead of
                // throwing.
                if (!path.empty() && std::filesystem::exists(path, missing)) {
                    auto error = std::make_shared<std::string>();
                    auto opening = OpenFile(path, error);
                    Engine::WaitUntil opened([opening] { return Ready(opening); });
                    co_yield opened;
                    // A std::future gives up its result once, so get is called a single time,
                    // after Ready has reported true.
                    bundle = opening->get();
                    if (bundle)
                        VuLogger::DebugFormat("Asset Bundles", "[VuAssetBundleManager] GetManagedAssetBundle: Using local asset bundle for \"{0}\"",
                                              assetBundleID);
                    else
                        VuLogger::LogWarningFormat("Asset Bundles",
                                                   "[VuAssetBundleManager] GetManagedAssetBundle: The local asset bundle \"{0}\" could not be loaded with error \"{1}\"",
                                                   assetBundleID, *error);
                }
            }
            if (bundle) {
                result = std::make_shared<VuManagedAssetBundle>(assetBundleID, bundle);
                // Registered before the dependencies load, so a lookup made meanwhile already
                // finds this bundle.
                m_assetBundles[key] = result;
                // Dependency origin is essential: as a caller, the nested request would wait for
                // the flag this request holds, and neither could ever finish.
                auto dependencies = LoadDependencies(assetBundleID, RequestOrigin::Dependency);
                co_yield std::move(dependencies);
            }
        }
    }
    // Runs while the busy flag is still set, so a caller request started from inside the callback
    // waits until this routine has ended. The result is delivered even if some dependency failed
    // to load.
    if (callback) callback(result);
}

// Returns the entry as it stands, which may already have been unloaded, so users need to check
// IsLoaded as well as null.
std::shared_ptr<VuManagedAssetBundle> VuAssetBundleManager::GetLoadedManagedAssetBundle(std::string_view assetBundleID) const {
    auto found = m_assetBundles.find(HashedString(assetBundleID));
    return found == m_assetBundles.end() ? nullptr : found->second;
}

std::vector<std::string> VuAssetBundleManager::GetAssetBundleDependencies(std::string_view assetBundleID) {
    if (auto cache = VuSideloadingCache::Get()) {
        auto entry = SLCacheAssetBundleExtensions::GetAssetBundleMetaData(*cache, assetBundleID, true,
                                                                          SLCacheAssetBundleExtensions::DEFAULT_KEY_LOOKUP);
        // Cached metadata takes precedence over the manifest, and an entry without a dependency
        // list means no dependencies rather than a fallback.
        if (entry) return entry->dependancies.value_or(std::vector<std::string>{});
    }
    VuLogger::LogWarningFormat("Asset Bundles",
                               "[VuAssetBundleManager] The asset bundle \"{0}\" does not have a metadata and thus it's dependancies must be inferred from the local manifest",
                               assetBundleID);
    if (!m_mainManifest) return {};
    return m_mainManifest->GetAllDependencies(assetBundleID);
}

Engine::Routine VuAssetBundleManager::LoadAssetBundleDependancies(std::string assetBundleID) {
    // Runs outside any request, so each dependency takes its own turn as a caller.
    auto load = LoadDependencies(std::move(assetBundleID), RequestOrigin::Caller);
    co_yield std::move(load);
}

Engine::Routine VuAssetBundleManager::LoadDependencies(std::string assetBundleID, RequestOrigin origin) {
    // Without the main manifest no dependencies are loaded, even where cached metadata would list
    // some.
    if (!m_mainManifest) co_return;
    for (const auto& dependency : GetAssetBundleDependencies(assetBundleID)) {
        if (m_requestChain.contains(dependency)) continue;   // already part of this request
        VuLogger::DebugFormat("Asset Bundles", "[VuAssetBundleManager] Loading asset bundle dependancy \"{0}\"", dependency);
        // No callback is passed, so a dependency that cannot be opened does not stop the remaining
        // ones.
        auto request = Request(dependency, nullptr, true, true, origin);
        co_yield std::move(request);
    }
}

void VuAssetBundleManager::GetCachedAssetBundle(std::string_view assetBundleID,
                                                std::function<void(std::shared_ptr<Engine::AssetBundle>)> callback) {
    auto cache = VuSideloadingCache::Get();
    if (!cache) {
        // Answering at once with null matters: Request waits until the callback has been called.
        if (callback) callback(nullptr);
        return;
    }
    SLCacheAssetBundleExtensions::GetAssetBundleAsync(*cache, assetBundleID, std::move(callback), SLCacheAssetBundleExtensions::DEFAULT_KEY_LOOKUP);
}

// Judges the downloaded copy only: a bundle that exists just in the built-in folder is reported as
// unavailable, although Request could open it.
bool VuAssetBundleManager::IsAssetBundleAvailable(std::string_view assetBundleID) {
    auto cache = VuSideloadingCache::Get();
    if (!cache) return false;
    if (!SLCacheAssetBundleExtensions::GetAssetBundleMetaData(*cache, assetBundleID, true, SLCacheAssetBundleExtensions::DEFAULT_KEY_LOOKUP))
        return false;
    auto* sideloader = VuSideloader::Get();
    // With no sideloader to ask, cached metadata alone is enough.
    if (!sideloader) return true;
    auto context = SLCacheAssetBundleExtensions::GetAssetBundleContext(*sideloader, assetBundleID, std::nullopt,
                                                                       SLCacheAssetBundleExtensions::DEFAULT_KEY_LOOKUP);
    // No context, or a file unknown to the sideloader, means it has nothing to say against the
    // cached copy. Any state other than UnknownFile or Downloaded makes the bundle unavailable.
    return !context || context->state == SLAssetState::UnknownFile || context->state == SLAssetState::Downloaded;
}

bool VuAssetBundleManager::IsAssetBundleAndDependenciesAvailable(std::string_view assetBundleID) {
    if (!IsAssetBundleAvailable(assetBundleID)) return false;
    for (const auto& dependency : GetAssetBundleDependencies(assetBundleID))
        if (!IsAssetBundleAvailable(dependency)) return false;
    return true;
}

Engine::Routine VuAssetBundleManager::GetBundleAssetUntyped(std::string assetBundleID, std::string assetID, Lock lock,
                                                            std::function<void(std::shared_ptr<Engine::BundledAsset>)> callback) {
    std::shared_ptr<VuManagedAssetBundle> managed;
    // Capturing a local by reference works because it lives in this routine's frame, which stays
    // suspended at the yield while the request runs.
    auto request = Request(assetBundleID, [&managed](auto m) { managed = std::move(m); }, true, true, RequestOrigin::Caller);
    co_yield std::move(request);
    if (!callback)
        VuLogger::LogWarning("[VuAssetBundleManager] GetBundleSubAsset invoked without a callback. All async operations should include a callback");
    if (!managed || !managed->IsLoaded()) {
        if (callback) callback(nullptr);
        co_return;
    }
    // A refused lock is only logged, and the asset is still loaded and delivered, but without that
    // lock holding the bundle open.
    if (lock && !managed->semaphore().Lock(*lock))
        VuLogger::LogErrorFormat("Asset Bundles", "[VuAssetBundleManager] GetBundleSubAsset: The asset bundle \"{0}\" could not be locked with \"{1}\"",
                                 assetBundleID, lock->ToString());
    std::shared_ptr<Engine::BundledAsset> asset;
    auto load = managed->LoadAssetAsync(assetID, [&asset](auto loaded, const auto*) { asset = std::move(loaded); }, false);
    co_yield std::move(load);
    if (!asset)
        VuLogger::LogErrorFormat("Asset Bundles", "[VuAssetBundleManager] GetBundleSubAsset: The asset bundle \"{0}\" does not contain the subasset \"{1}\"",
                                 assetBundleID, assetID);
    if (callback) callback(asset);
}

bool VuAssetBundleManager::ReleaseAssetBundle(std::string_view assetID, const Lock& lock, bool unloadSubAssets) {
    auto found = m_assetBundles.find(HashedString(assetID));
    if (found == m_assetBundles.end()) {
        VuLogger::LogWarningFormat("Asset Bundles", "[VuAssetBundleManager] ReleaseAssetBundle: Unable to find the ManagedAssetBundle \"{0}\"", assetID);
        return false;
    }
    // This copy of the pointer keeps the wrapper alive after its map entry is erased.
    auto managed = found->second;
    if (!managed || !managed->IsLoaded()) return false;
    if (lock) managed->semaphore().Unlock(*lock);
    if (!managed->Unload(unloadSubAssets)) return false;
    // Reached only after a successful unload. If Unload refuses, the bundle stays registered, yet
    // the lock passed in has already been released.
    m_assetBundles.erase(found);
    return true;
}

int VuAssetBundleManager::ReleaseUnusedAssetBundles() {
    int unloaded = 0;
    // Iterating over a copy keeps the loop valid while entries are erased from the real map.
    auto copy = m_assetBundles;
    for (auto& [key, managed] : copy) {
        // Null or unloaded entries are skipped, not erased; Request drops them when the same ID is
        // next asked for.
        if (!managed || !managed->IsLoaded() || managed->semaphore().IsLocked()) continue;
        VuLogger::DebugFormat("Asset Bundles", "[VuAssetBundleManager] Unloading unused asset bundle \"{0}\"", managed->ID());
        if (managed->Unload(false)) {
            m_assetBundles.erase(key);
            ++unloaded;
        }
    }
    return unloaded;
}

// Opens the bundle, takes the optional lock, loads the contents and then loads the first scene
// listed. A bundle that is missing or lists no scene ends the routine early, and only the missing
// bundle is logged.
Engine::Routine VuAssetBundleManager::LoadSceneAsync(std::string assetBundleID, Lock lock, Engine::LoadSceneMode mode) {
    std::shared_ptr<VuManagedAssetBundle> managed;
    auto request = Request(assetBundleID, [&managed](auto m) { managed = std::move(m); }, true, true, RequestOrigin::Caller);
    co_yield std::move(request);
    if (!managed || !managed->IsLoaded()) {
        VuLogger::LogErrorFormat("Asset Bundles", "[VuAssetBundleManager] LoadSceneAsync: Could not find managed asset bundle \"{0}\"", assetBundleID);
        co_return;
    }
    if (lock && !managed->semaphore().Lock(*lock))
        VuLogger::LogErrorFormat("Asset Bundles", "[VuAssetBundleManager] LoadSceneAsync: The asset bundle \"{0}\" could not be locked with \"{1}\"",
                                 assetBundleID, lock->ToString());
    auto all = managed->LoadAllAsync();
    co_yield std::move(all);
    // The conditional yields a temporary vector, whose lifetime the const reference extends to the
    // end of the routine.
    const auto& scenes = managed->Bundle() ? managed->Bundle()->GetAllScenePaths() : std::vector<std::string>{};
    if (scenes.empty()) co_return;
    // The scene is loaded by bare name: "Levels/Intro.unity" becomes "Intro".
    const std::string scene = std::filesystem::path(scenes.front()).stem().string();
    VuLogger::LogFormat("Asset Bundles", "[VuAssetBundleManager] LoadSceneAsync: Loading scene \"{0}\" in mode \"{1}\"", scene,
                        mode == Engine::LoadSceneMode::Single ? "Single" : "Additive");
    auto loading = Engine::SceneManager::LoadSceneAsync(scene, mode);
    if (loading) co_yield loading;
}

}  // namespace Pemble::Unity
