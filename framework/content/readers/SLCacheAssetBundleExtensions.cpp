/*
 * Builds cache keys for asset bundles and turns cached bytes into opened bundles. The lookups all
 * pass through Key, so the same ID and format reach the same entry in the cache and in the
 * sideloader. GetAssetBundleAsync fetches the bytes, then starts a routine that opens them on a
 * worker and polls for the result.
 */
#include "content/readers/SLCacheAssetBundleExtensions.h"

#include <chrono>
#include <future>

#include "content/ContentRoutines.h"
#include "content/readers/SLCacheTextExtensions.h"
#include "content/sideloader/VuSideloader.h"
#include "core/base/VuLogger.h"
#include "core/settings/VuPlatformConstants.h"
#include "engine/frame/Workers.h"

namespace Pemble::Unity::Sideloading {

namespace {
void Replace(std::string& text, std::string_view placeholder, std::string_view value) {
    // The search resumes behind the inserted value, so a value that contains the placeholder
    // itself is not expanded again.
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}
}  // namespace

std::string SLCacheAssetBundleExtensions::Key(std::string_view assetID, std::string_view keyFormat) {
    if (keyFormat.empty()) return std::string(assetID);
    std::string key(keyFormat);
    // With DEFAULT_KEY_LOOKUP and "card_portraits" this step gives
    // "Bundles/{platform}/card_portraits", and the next fills in the platform. An unknown platform
    // becomes an empty text, leaving "Bundles//card_portraits".
    Replace(key, ASSET_ID_REPLACEMENT, assetID);
    Replace(key, PLATFORM_REPLACEMENT, Hexling::Core::VuPlatformConstants::GetCurrentPlatform(false).value_or(""));
    return key;
}

void SLCacheAssetBundleExtensions::GetAssetBundleAsync(VuSideloadingCache& cache, std::string_view assetID, BundleCallback callback,
                                                       std::string_view keyFormat) {
    const std::string key = Key(assetID, keyFormat);
    // A wrong type only logs a warning; the load goes on.
    WarnOnAssetType(cache, "GetAssetBundleAsync", key, SLAssetTypes::SL_TYPE_ASSET_BUNDLE);
    cache.GetAssetAsync(key, [callback = std::move(callback)](std::optional<CacheBytes> bytes) mutable {
        if (!bytes) {
            if (callback) callback(nullptr);
            return;
        }
        // Both the routine's answer and the branch for a routine that did not start need the
        // callback, so they share one copy.
        auto shared = std::make_shared<BundleCallback>(std::move(callback));
        auto handle = StartContentRoutine(AsyncLoadAssetBundleFromMemory(std::move(*bytes), [shared](auto bundle) {
                                              if (*shared) (*shared)(std::move(bundle));
                                          }),
                                          "cached bundle open");
        if (!handle && *shared) (*shared)(nullptr);
    });
}

std::optional<SLAssetMetaData> SLCacheAssetBundleExtensions::GetAssetBundleMetaData(VuSideloadingCache& cache, std::string_view assetID,
                                                                                    bool allowBakedMetadata, std::string_view keyFormat) {
    return cache.GetAssetMetaData(Key(assetID, keyFormat), allowBakedMetadata);
}

std::shared_ptr<SLAssetContext> SLCacheAssetBundleExtensions::GetAssetBundleContext(VuSideloader& sideloader, std::string_view assetID,
                                                                                    const std::optional<std::string>& variant,
                                                                                    std::string_view keyFormat) {
    return sideloader.GetAssetContext(Key(assetID, keyFormat), variant);
}

Engine::Routine SLCacheAssetBundleExtensions::AsyncLoadAssetBundleFromMemory(CacheBytes bytes, BundleCallback callback) {
    // Answers once even when the routine is stopped before the bundle opened.
    struct Once {
        BundleCallback callback;
        // Runs when the routine's frame is destroyed, which is how a routine stopped while waiting
        // still answers, with null.
        ~Once() {
            if (callback) callback(nullptr);
        }
        void Answer(std::shared_ptr<Engine::AssetBundle> bundle) {
            // The member is emptied before the call, so the destructor finds nothing left to
            // answer.
            if (auto done = std::exchange(callback, nullptr)) done(std::move(bundle));
        }
    } once{std::move(callback)};
    // The task owns the bytes, because the view passed to LoadFromMemory reads them in place and
    // the routine may be stopped while the worker is still busy.
    auto opening = Engine::Workers::Async([bytes = std::move(bytes)] {
        std::string error;
        return Engine::AssetBundle::LoadFromMemory(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error);
    });
    // A wait of zero seconds only polls, so the frame is not blocked, and get below returns at
    // once.
    Engine::WaitUntil opened([opening] { return opening->wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    co_yield opened;
    auto bundle = opening->get();
    if (!bundle) Hexling::Core::VuLogger::LogError("Sideloading", "[SLCacheAssetBundleExtensions] The cached bytes are not an asset bundle");
    once.Answer(std::move(bundle));
}

}  // namespace Pemble::Unity::Sideloading
