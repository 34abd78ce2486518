/*
 * Answers loads by path from the downloaded content cache and hands whatever the cache cannot
 * supply to the resource loader it derives from. Synchronous and asynchronous loads follow the
 * same order, but asset bundles with a cache entry can only be loaded asynchronously. External
 * URIs take another way: a routine requests the address or its copy in the file cache, decodes the
 * body by the requested type and may store it. LoadModule has to run first, because it registers
 * the loader and clears out old downloaded files.
 */
#include "content/loader/PembleAssetLoader.h"

#include <stdexcept>

#include "content/ContentRoutines.h"
#include "content/bundles/VuAssetBundleManager.h"
#include "content/readers/SLCacheAssetBundleExtensions.h"
#include "content/cache/VuSideloadingCache.h"
#include "content/loader/VuFileCache.h"
#include "content/net/IContentHttp.h"
#include "content/readers/SLCacheTextExtensions.h"
#include "content/readers/SLCacheTextureExtensions.h"
#include "engine/render/Sprite.h"
#include "core/base/VuLogger.h"
#include "core/reflection/TypeRegistry.h"
#include "core/text/VuTextTools.h"
#include "engine/net/UrlEncoding.h"
#include "engine/platform/Application.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/TextAsset.h"

ZEPH_REGISTER_TYPE(Pemble::Unity::PembleAssetLoader, "Pemble.Unity.PembleAssetLoader",
                   Hexling::Core::Bases<Hexling::Unity::VuUnityResourceAssetLoader, Hexling::Core::ILoadableModule,
                                        Hexling::Core::IDisposable>{});

namespace Pemble::Unity {

using Hexling::Core::AssetObject;
using Hexling::Core::AssetUri;
using Hexling::Core::CacheExternalAssetOption;
using Hexling::Core::HashedString;
using Hexling::Core::SkipCacheLoadOption;
using Hexling::Core::VuAssetLoader;
using Hexling::Core::VuLogger;
using Sideloading::SLCacheTextExtensions;
using Sideloading::VuSideloadingCache;

namespace {
constexpr std::string_view kCategory = "Asset Loading";

// The mere presence of the option counts; nothing in it is read.
bool SkipsCache(const Hexling::Core::AssetLoadOptions& options) {
    return VuAssetLoader::FindLoadOption<SkipCacheLoadOption>(options) != nullptr;
}

bool IsTextKind(const Hexling::Core::AssetType& type) { return type.isText || type.Is<Engine::TextAsset>(); }

// A TextAsset is named after the part behind the last slash, so "StaticData/Tips" becomes "Tips";
// a path without a slash is used whole. Other text types receive a plain shared string and the
// path is ignored.
AssetObject TextResult(std::string_view path, const Hexling::Core::AssetType& type, std::string text) {
    if (type.Is<Engine::TextAsset>()) {
        const auto slash = path.find_last_of('/');
        std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
        return AssetObject::Of(std::make_shared<Engine::TextAsset>(std::move(name), std::move(text)));
    }
    return AssetObject::Of(std::make_shared<std::string>(std::move(text)));
}

// The downloaded cache entry of the path itself (built-in entries do not count).
std::shared_ptr<VuSideloadingCache> CacheWithOwnEntry(std::string_view path, const Hexling::Core::AssetLoadOptions& options) {
    // Null stands for three cases alike: the caller asked to skip the cache, there is no cache, or
    // it has no downloaded entry for this path. Callers therefore need a single test before
    // falling back.
    if (SkipsCache(options)) return nullptr;
    auto cache = VuSideloadingCache::Get();
    if (!cache || !cache->GetAssetMetaData(path, false)) return nullptr;
    return cache;
}
}  // namespace

const std::unordered_set<HashedString>& PembleAssetLoader::supportedScemes() {
    static const std::unordered_set<HashedString> schemes{HashedString("file"), HashedString("http"), HashedString("https"),
                                                          HashedString(SCHEME_ASSET_LOADER)};
    return schemes;
}

// This limit is applied when the module loads. A download only tests whether its cached file
// exists, so during a long session a file older than this is still used.
Hexling::Core::TimeSpan PembleAssetLoader::maximumCacheFileLife() {
    return Engine::Application::isEditor() ? Hexling::Core::TimeSpan::FromMinutes(2) : Hexling::Core::TimeSpan::FromDays(28);
}

std::filesystem::path PembleAssetLoader::cacheDirectoryPath() { return Engine::Application::temporaryCachePath() / "AssetLoaderCache"; }

std::shared_ptr<PembleAssetLoader> PembleAssetLoader::Get() {
    // The slot belongs to the base class and may hold a plain resource loader; the cast then
    // yields null, as it does for an empty slot.
    return std::dynamic_pointer_cast<PembleAssetLoader>(VuUnityResourceAssetLoader::Get());
}

std::shared_ptr<PembleAssetLoader> PembleAssetLoader::Create() {
    auto created = std::make_shared<PembleAssetLoader>();
    VuUnityResourceAssetLoader::Adopt(created);
    return created;
}

Engine::Routine PembleAssetLoader::LoadModule(Hexling::Core::LoadModuleContext& context) {
    auto base = VuUnityResourceAssetLoader::LoadModule(context);
    // Drives the base routine to its end within this one step, so whatever it yields is not waited
    // for.
    while (base.MoveNext()) {
    }
    // Registration needs the shared pointer that owns this loader, which is taken from the
    // singleton slot. If the slot holds no loader of this class, nothing is registered.
    if (auto self = Get()) VuAssetLoader::AddLoaderIfNew(self);
    VuFileCache::DeleteStaleFiles(cacheDirectoryPath(), maximumCacheFileLife());
    context.isSuccessful = true;
    co_return;
}

// A cache entry whose content cannot be read is not an error: the load drops through to the
// resources at the end. Types other than text, texture and bundle go there directly.
AssetObject PembleAssetLoader::LoadAsset(std::string_view path, const AssetType& type, const AssetLoadOptions& options) {
    if (IsTextKind(type)) {
        if (auto cache = CacheWithOwnEntry(path, options)) {
            if (auto text = SLCacheTextExtensions::GetText(*cache, path)) return TextResult(path, type, std::move(*text));
        }
    } else if (type.Is<Engine::Texture>()) {
        if (auto cache = CacheWithOwnEntry(path, options)) {
            if (auto texture = Sideloading::SLCacheTextureExtensions::GetTexture(*cache, path)) return AssetObject::Of(texture);
        }
    } else if (type.Is<Engine::AssetBundle>()) {
        // Thrown only when the cache has an entry for the bundle; without one the base loader
        // decides what happens.
        if (CacheWithOwnEntry(path, options)) throw std::logic_error("Loading asset bundles is not supported in syncronous mode");
    }
    return VuUnityResourceAssetLoader::LoadAsset(path, type, options);
}

// Each branch may leave the result empty, which is the signal to try the resources. The type is
// held by reference across the waits, so the caller must keep it alive until the callback has run;
// path and options are copied into the routine.
Engine::Routine PembleAssetLoader::LoadAssetAsyncCoroutine(std::string path, const AssetType& type, UntypedLoadCallback callback,
                                                           AssetLoadOptions options) {
    AssetObject result;
    if (type.Is<Engine::AssetBundle>()) {
        if (auto manager = VuAssetBundleManager::Get()) {
            std::shared_ptr<VuManagedAssetBundle> managed;
            // The lambda writes into a local of this routine, which stays valid because the
            // routine is suspended here until the request ends.
            auto request = manager->GetManagedAssetBundleAsync(path, [&managed](auto m) { managed = std::move(m); }, !SkipsCache(options), true);
            co_yield std::move(request);
            if (managed && managed->IsLoaded()) result = AssetObject::Of(managed->Bundle());
        } else if (auto cache = VuSideloadingCache::Get()) {
            // The shared slot outlives this routine if the answer arrives late. The outer optional
            // says whether the callback has run, the inner pointer whether there is a bundle, so a
            // failed load still ends the wait.
            auto answer = std::make_shared<std::optional<std::shared_ptr<Engine::AssetBundle>>>();
            Sideloading::SLCacheAssetBundleExtensions::GetAssetBundleAsync(
                *cache, path, [answer](auto bundle) { *answer = std::move(bundle); },
                Sideloading::SLCacheAssetBundleExtensions::DEFAULT_KEY_LOOKUP);
            Engine::WaitUntil answered([answer] { return answer->has_value(); });
            co_yield answered;
            if (answer->value()) result = AssetObject::Of(answer->value());
        }
    } else if (IsTextKind(type)) {
        if (auto cache = CacheWithOwnEntry(path, options)) {
            // Two optionals are needed here: the outer one is set once the answer is in, the inner
            // one is empty when there was no text. With just one, a cache miss would look like an
            // answer still pending and the wait would not end.
            auto answer = std::make_shared<std::optional<std::optional<std::string>>>();
            SLCacheTextExtensions::GetTextAsync(*cache, path, [answer](std::optional<std::string> text) { *answer = std::move(text); });
            Engine::WaitUntil answered([answer] { return answer->has_value(); });
            co_yield answered;
            if (answer->value()) result = TextResult(path, type, std::move(*answer->value()));
        }
    } else if (type.Is<Engine::Texture>()) {
        if (auto cache = CacheWithOwnEntry(path, options)) {
            auto answer = std::make_shared<std::optional<std::shared_ptr<Engine::Texture>>>();
            Sideloading::SLCacheTextureExtensions::GetTextureAsync(*cache, path, [answer](auto texture) { *answer = std::move(texture); });
            Engine::WaitUntil answered([answer] { return answer->has_value(); });
            co_yield answered;
            if (answer->value()) result = AssetObject::Of(answer->value());
        }
    }
    if (result) {
        if (callback) callback(std::move(result));
        co_return;
    }
    // The callback is still unused at this point, so it can be moved on, and the base routine
    // becomes the one that answers.
    auto base = VuUnityResourceAssetLoader::LoadAssetAsyncCoroutine(path, type, std::move(callback), options);
    co_yield std::move(base);
}

// Exceptions from the cache, the parser or the base loader are logged and turned into the fallback
// value, so they do not reach the caller.
AssetObject PembleAssetLoader::LoadJsonData(std::string_view path, const AssetType& type, const AssetLoadOptions& options) {
    try {
        const auto serializer = Hexling::Core::VuTextTools::jsonSerializer;
        if (!serializer) {
            VuLogger::LogError("[VuUnityAssetLoader] There is no IJsonSerializer provided in VuTextTools.");
            return VuAssetLoader::GetFallback(type, options);
        }
        std::optional<std::string> text;
        if (!SkipsCache(options)) {
            if (auto cache = VuSideloadingCache::Get()) text = SLCacheTextExtensions::GetText(*cache, path);
        }
        // Empty text is treated like a miss, because it is no valid JSON. A type without a JSON
        // reader also goes to the base loader.
        if (!text || text->empty() || !type.readJson) return VuUnityResourceAssetLoader::LoadJsonData(path, type, options);
        return type.readJson(*serializer, *text);
    } catch (const std::exception& failure) {
        VuLogger::LogException(failure);
        return VuAssetLoader::GetFallback(type, options);
    }
}

void PembleAssetLoader::LoadJsonDataAsync(std::string_view path, const AssetType& type, UntypedLoadCallback callback,
                                          const AssetLoadOptions& options) {
    // Without a worker the work is done at once, and the callback runs before this method returns.
    if (!workerRunning()) {
        auto result = LoadJsonData(path, type, options);
        if (callback) callback(std::move(result));
        return;
    }
    auto cache = VuSideloadingCache::Get();
    if (SkipsCache(options) || !cache) {
        VuUnityResourceAssetLoader::LoadJsonDataAsync(path, type, std::move(callback), options);
        return;
    }
    // The weak pointer lets the loader be destroyed while the read is pending; a text arriving
    // after that is dropped. The type is kept as a bare pointer and has to outlive the read, while
    // the path is copied because the view may not last.
    std::weak_ptr<PembleAssetLoader> weak = Get();
    const AssetType* requested = &type;
    SLCacheTextExtensions::GetTextAsync(
        *cache, path,
        [weak, requested, path = std::string(path), callback = std::move(callback), options](std::optional<std::string> text) mutable {
            auto self = weak.lock();
            if (!self) return;
            if (!text || text->empty())
                self->VuUnityResourceAssetLoader::LoadJsonDataAsync(path, *requested, std::move(callback), options);
            else
                self->ParseJsonDataAsync(text, *requested, std::move(callback), options);
        });
}

bool PembleAssetLoader::CanLoadExternalAsset(const AssetUri& uri, const AssetType& type, const AssetLoadOptions&) {
    // This scheme ends in a load by path, so it accepts any engine object, not just the types a
    // download can decode.
    if (uri.scheme == SCHEME_ASSET_LOADER) return type.isEngineObject || type.isText;
    if (!supportedScemes().contains(HashedString(uri.scheme))) return false;
    // These are the types DownloadRoutine has a branch for; the two lists have to change together,
    // or an accepted request ends in an error and an empty result.
    return type.isText || type.Is<Engine::TextAsset>() || type.Is<std::vector<std::uint8_t>>() || type.Is<Engine::Texture>() ||
           type.Is<Engine::Sprite>() || type.Is<Engine::AssetBundle>();
}

void PembleAssetLoader::LoadExternalAssetAsync(const AssetUri& uri, const AssetType& type, UntypedLoadCallback callback,
                                               const AssetLoadOptions& options) {
    if (uri.scheme == SCHEME_ASSET_LOADER) {
        std::string path = uri.text;
        const std::string prefix = std::string(SCHEME_ASSET_LOADER) + "://";
        for (auto at = path.find(prefix); at != std::string::npos; at = path.find(prefix)) path.erase(at, prefix.size());
        LoadAssetAsync(path, type, std::move(callback), options);
        return;
    }
    if (uri.scheme == "http" || uri.scheme == "https" || uri.scheme == "file") {
        // The callback is copied rather than moved, since it is needed below to report an empty
        // result when the routine cannot be started.
        auto handle = Sideloading::StartContentRoutine(DownloadRoutine(uri.text, type, callback, options), "external asset download");
        if (!handle && callback) callback(AssetObject{});
        return;
    }
    VuLogger::LogErrorFormat(kCategory, "[VuUnityAssetLoader] Unsupported scheme: \"{0}\"", uri.scheme);
    if (callback) callback(AssetObject{});
}

// Every outcome reaches the single callback at the end, with an empty result after a failed
// request. As in the other routine, the type is a reference and must stay alive until then.
Engine::Routine PembleAssetLoader::DownloadRoutine(std::string address, const AssetType& type, UntypedLoadCallback callback,
                                                   AssetLoadOptions options) {
    const auto folder = cacheDirectoryPath();
    const auto cacheFile = VuFileCache::UriToCachedFilePath(address, folder);
    bool store = VuAssetLoader::FindLoadOption<CacheExternalAssetOption>(options) != nullptr;
    std::string requestAddress = address;
    std::error_code missing;
    // Passing an error code makes a failed check count as "not there" instead of throwing. When
    // the cache is skipped but storing is requested, the file is fetched anew and stored under the
    // same name.
    if (!SkipsCache(options) && std::filesystem::exists(cacheFile, missing)) {
        // The cached copy is read through the same kind of request, so one decoding path serves
        // both sources. The path is encoded because characters such as a space or "#" would change
        // the meaning of the URL. Storing is switched off, as the file would only be written back
        // over itself.
        requestAddress = "file://" + Engine::Url::EncodePath(cacheFile.generic_string());
        store = false;
    }
    auto request = Sideloading::VuContentHttp::Get(requestAddress);
    Engine::WaitUntil finished([request] { return request->isDone(); });
    co_yield finished;
    AssetObject result;
    if (request->error().empty()) {
        const auto& body = request->bytes();
        bool supported = true;
        if (type.isText || type.Is<Engine::TextAsset>()) {
            result = TextResult(address, type, request->text());
        } else if (type.Is<std::vector<std::uint8_t>>()) {
            result = AssetObject::Of(std::make_shared<std::vector<std::uint8_t>>(body));
        } else if (type.Is<Engine::Texture>() || type.Is<Engine::Sprite>()) {
            std::string error;
            auto texture = Engine::Texture::LoadFromMemory(std::span<const std::uint8_t>(body.data(), body.size()), &error);
            if (!texture) {
                // Marks the body as not worth keeping. Otherwise a damaged picture would be stored
                // and then served from the file cache on the next request.
                supported = false;
                VuLogger::LogErrorFormat(kCategory, "Error while decoding asset: {0}\n{1}", error, address);
            } else if (type.Is<Engine::Sprite>()) {
                // A sprite of the whole picture, pivot at its centre; its edges never wrap around.
                texture->wrapMode = Engine::TextureWrapMode::Clamp;
                result = AssetObject::Of(Engine::Sprite::Create(texture));
            } else {
                result = AssetObject::Of(texture);
            }
        } else if (type.Is<Engine::AssetBundle>()) {
            std::string error;
            auto bundle = Engine::AssetBundle::LoadFromMemory(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()), &error);
            if (!bundle) {
                supported = false;
                VuLogger::LogErrorFormat(kCategory, "Error while opening asset bundle: {0}\n{1}", error, address);
            }
            result = AssetObject::Of(bundle);
        } else {
            supported = false;
            const auto scheme = AssetUri::Parse(address).scheme;
            VuLogger::LogErrorFormat(kCategory, "The type `{0}` is not supported for the scheme `{1}`", type.name, scheme);
        }
        // Storing waits until the type's branch has accepted the body; plain text and raw bytes
        // are accepted as they come.
        if (store && supported)
            VuFileCache::Store(folder, cacheFile, std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    } else {
        VuLogger::LogErrorFormat(kCategory, "Error while downloading asset: {0}\n{1}", request->error(), address);
    }
    // Released only now, after the body has been decoded and stored, and before the callback,
    // which may start further loads.
    request->Release();
    if (callback) callback(std::move(result));
}

}  // namespace Pemble::Unity
