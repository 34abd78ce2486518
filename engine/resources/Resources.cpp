/*
 * Finds assets below one folder, reads them and caches them by path and type. The typed Load in
 * the header arrives here as LoadAssetGuarded with a loader function; on a cache miss that loader
 * may call back into LoadText or LoadJson, which both go through FindFile and the byte limit. The
 * folder, limits, cache and queued async work live in the current runtime state, while the table
 * of flag readers used by the sweep is shared by the whole process.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unistd.h>

#include "engine/platform/FileUtil.h"
#include "engine/platform/Log.h"
#include "engine/internal/RuntimeState.h"

#ifndef ZEPH_ENGINE_SOURCE_RESOURCES
#define ZEPH_ENGINE_SOURCE_RESOURCES ""
#endif

namespace Engine {

namespace fs = std::filesystem;

namespace {

fs::path ExecutableFolder() {
    std::error_code ec;
    // On Linux this link names the running binary, so the answer does not depend on the working
    // directory. On failure the folder is empty.
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path answer false instead of throwing.
    return !p.empty() && fs::is_directory(p, ec);
}

std::string LastSegment(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

fs::path Resources::DiscoverFolder() {
    // A variable that is unset, empty or not naming a folder falls through to the next candidates
    // instead of failing.
    if (const char* env = std::getenv("ZEPH_RESOURCES_DIR"); env != nullptr && *env != '\0' && IsFolder(env)) return env;
    const auto exe = ExecutableFolder();
    for (const auto& candidate : {exe / "Resources", exe / "data" / "Resources"}) {
        if (IsFolder(candidate)) return candidate;
    }
    const fs::path source = ZEPH_ENGINE_SOURCE_RESOURCES;
    if (IsFolder(source)) return source;
    // Nothing was found, so this names the default place without checking that it exists.
    return exe / "Resources";
}

void Resources::SetFolder(fs::path folder) {
    auto& s = CurrentState();
    s.resourcesFolder = std::move(folder);
    // Assets read from the old folder must not answer for the same paths in the new one. Handles
    // held elsewhere stay valid.
    s.assetCache.clear();
}

fs::path Resources::folder() {
    auto* s = CurrentStateOrNull();
    if (s == nullptr) return DiscoverFolder();
    // Discovery runs on first use and its answer is stored in the state; setting an empty folder
    // makes it run again. Without a state, each call discovers afresh.
    if (s->resourcesFolder.empty()) s->resourcesFolder = DiscoverFolder();
    return s->resourcesFolder;
}

void Resources::SetJsonLimits(JsonLimits limits) { CurrentState().jsonLimits = limits; }
JsonLimits Resources::jsonLimits() { auto* s = CurrentStateOrNull(); return s ? s->jsonLimits : JsonLimits{}; }

namespace {
std::map<std::type_index, detail::FlagsReader>& FlagsReaders() {
    // Local to the function, so the table exists at first use whatever the order of static
    // initialisation.
    static std::map<std::type_index, detail::FlagsReader> readers;
    return readers;
}
bool KeptThroughSweep(std::type_index type, const void* asset) {
    // The reader casts the untyped pointer back to its own type, so type and asset must come from
    // the same cache entry. A type without a reader counts as unflagged.
    const auto reader = FlagsReaders().find(type);
    return reader != FlagsReaders().end() && HasFlags(reader->second(asset), HideFlags::DontUnloadUnusedAsset);
}
} // namespace

void detail::RegisterFlagsReader(std::type_index type, FlagsReader reader) { FlagsReaders().emplace(type, reader); }

std::vector<std::shared_ptr<void>> detail::CachedAssetsOfType(std::type_index type) {
    std::vector<std::shared_ptr<void>> found;
    auto* s = CurrentStateOrNull();
    if (!s) return found;
    // One asset can be cached under several paths, so the search by pointer lists it once. Each
    // result is also a holder, which keeps the asset through a sweep while the list lives.
    for (const auto& [key, asset] : s->assetCache)
        if (key.second == type && std::find(found.begin(), found.end(), asset) == found.end()) found.push_back(asset);
    return found;
}

void Resources::UnloadUnusedAssets() {
    auto& cache = CurrentState().assetCache;
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 is the cache's own hold; a template that is also in the Prototypes registry
        // has at least 2 and stays. An asset held only by another cached asset goes in this pass
        // only if its holder was erased first, otherwise in a later sweep.
        if (it->second.use_count() <= 1 && !KeptThroughSweep(it->first.second, it->second.get())) it = cache.erase(it);
        else ++it;
    }
}

void Resources::UnloadAsset(const std::shared_ptr<void>& asset) {
    if (!asset) return;
    auto& cache = CurrentState().assetCache;
    for (auto it = cache.begin(); it != cache.end();) {
        // The loop goes on after a match because the same asset may sit under more than one key.
        if (it->second == asset) it = cache.erase(it);
        else ++it;
    }
}

std::size_t Resources::cachedAssetCount() {
    auto* s = CurrentStateOrNull();
    return s ? s->assetCache.size() : 0;
}

fs::path Resources::FindFile(std::string_view path, const std::vector<std::string_view>& extensions) {
    if (!FileUtil::IsSafeRelativePath(path)) return {};
    const auto base = folder() / fs::path(std::string(path));
    for (auto ext : extensions) {
        auto candidate = base;
        // The extension is appended, not swapped in: "ui/v1.2" with ".json" tries "ui/v1.2.json".
        // The order of the list decides between several existing files.
        candidate += std::string(ext);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view path) {
    const auto file = FindFile(path, {".txt", ".json", ".bytes", ".csv", ".xml", ".html", ".yaml"});
    if (file.empty()) return nullptr;
    std::string error;
    auto bytes = FileUtil::ReadFile(file, jsonLimits().maxBytes, &error);
    if (!bytes) {
        Log::Error("[Resources] Cannot read \"" + std::string(path) + "\": " + error);
        return nullptr;
    }
    // These three bytes are the UTF-8 byte order mark. It is cut whatever the extension, .bytes
    // included.
    if (bytes->size() >= 3 && static_cast<unsigned char>((*bytes)[0]) == 0xEF && static_cast<unsigned char>((*bytes)[1]) == 0xBB &&
        static_cast<unsigned char>((*bytes)[2]) == 0xBF) {
        bytes->erase(0, 3);
    }
    return std::make_shared<TextAsset>(LastSegment(path), std::move(*bytes));
}

std::shared_ptr<nlohmann::json> Resources::LoadJson(std::string_view path, const std::vector<std::string_view>& extensions) {
    const auto file = FindFile(path, extensions);
    if (file.empty()) return nullptr;
    const auto limits = jsonLimits();
    std::string error;
    auto bytes = FileUtil::ReadFile(file, limits.maxBytes, &error);
    if (!bytes) {
        Log::Error("[Resources] Cannot read \"" + std::string(path) + "\": " + error);
        return nullptr;
    }
    auto json = ParseJson(*bytes, limits, &error);
    if (!json) {
        Log::Error("[Resources] \"" + std::string(path) + "\" is not valid JSON: " + error);
        return nullptr;
    }
    return std::make_shared<nlohmann::json>(std::move(*json));
}

void Resources::CompleteLater(std::shared_ptr<AsyncOperation> operation, std::function<void()> work) {
    // Nothing runs here. The queue entry shares ownership of the operation, so it survives even if
    // the caller drops its handle.
    CurrentState().pendingWork.push_back({std::move(operation), std::move(work)});
}

namespace detail {

std::shared_ptr<void> LoadAssetGuarded(std::string_view path, std::type_index type, std::shared_ptr<void> (*loader)(std::string_view)) {
    auto& s = CurrentState();
    if (!FileUtil::IsSafeRelativePath(path)) {
        Log::Error("[Resources] Refusing the path \"" + std::string(path) + "\": it leaves the resources folder");
        return nullptr;
    }
    // The type is part of the key: one path loaded as TextAsset and as JSON makes two entries.
    auto key = std::make_pair(std::string(path), type);
    if (auto it = s.assetCache.find(key); it != s.assetCache.end()) return it->second;
    std::shared_ptr<void> asset;
    // A type's own reader, such as FromJson, may throw on JSON of the wrong shape; that ends here
    // as a logged error and null.
    try {
        asset = loader(path);
    } catch (...) {
        Log::Exception(std::current_exception(), "[Resources] Cannot read the asset \"" + std::string(path) + "\"");
        return nullptr;
    }
    // Stored only after the loader returns, as a template's loader can add other assets to this
    // cache meanwhile. Null is not stored, so a file that appears later is found by the next Load.
    if (asset) s.assetCache.emplace(std::move(key), asset);
    return asset;
}

} // namespace detail

} // namespace Engine
