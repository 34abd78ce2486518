#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/frame/AsyncOperation.h"
#include "engine/resources/HideFlags.h"
#include "engine/resources/Json.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/TemplateFile.h"
#include "engine/resources/TextAsset.h"

namespace Engine {

// A settings asset: a record type that reads itself from JSON, either with
// `static T FromJson(const nlohmann::json&)` or with an ADL `from_json(json, T&)`.
template <class T>
concept StaticFromJson = requires(const nlohmann::json& j) {
    { T::FromJson(j) } -> std::convertible_to<T>;
};
template <class T>
concept AdlFromJson = !StaticFromJson<T> && std::is_default_constructible_v<T> && requires(const nlohmann::json& j, T& t) {
    from_json(j, t);
};
template <class T>
concept SettingsAsset = StaticFromJson<T> || AdlFromJson<T>;

// An asset type that reads itself from the resources folder (textures, sprites,
// atlases, audio clips, skeletons): `static std::shared_ptr<T> LoadResource(path)`.
template <class T>
concept SelfLoadingAsset = requires(std::string_view path) {
    { T::LoadResource(path) } -> std::convertible_to<std::shared_ptr<T>>;
};

// An async resource load; asset() is null until done, and null when missing.
template <class T>
class ResourceRequest : public AsyncOperation {
public:
    const std::shared_ptr<T>& asset() const { return m_asset; }
    void SetAsset(std::shared_ptr<T> asset) { m_asset = std::move(asset); }

private:
    std::shared_ptr<T> m_asset;
};

// The resources folder: assets by path without extension ("StaticData/StaticVariables").
//
//   Load<TextAsset>        .txt .json .bytes .csv .xml .html .yaml (first found)
//   Load<nlohmann::json>   .json, parsed within the JSON limits
//   Load<Prototype>        the object template registered under the path, else its .prefab.json file
//   Load<T> settings asset .asset then .json, JSON read by the type's reader
//   Load<T> self-loading   T::LoadResource(path): Texture, Sprite ("name@sheet"), SpriteAtlas...
//
// A missing asset gives null without a message; a malformed one gives null and
// an error. Loaded assets are cached (the same object for the same path and
// type) until UnloadUnusedAssets finds nobody else holds them; an asset whose
// `hideFlags` hold DontUnloadUnusedAsset stays cached through that sweep.
// UnloadAsset drops the cache's hold on one asset at once. Async loads
// complete in the scene stage of the next frame. Main thread only.
//
// The folder: SetFolder (or the runtime option), else the ZEPH_RESOURCES_DIR
// environment variable, else "Resources" or "data/Resources" beside the
// executable, else the source tree's data/Resources.
class Resources {
public:
    template <class T> static std::shared_ptr<T> Load(std::string_view path);
    template <class T> static std::shared_ptr<ResourceRequest<T>> LoadAsync(std::string_view path);

    static void SetFolder(std::filesystem::path folder);           // empty: discover again
    static std::filesystem::path folder();
    static std::filesystem::path DiscoverFolder();                 // the folder the rules above give, ignoring SetFolder
    static void SetJsonLimits(JsonLimits limits);
    static JsonLimits jsonLimits();
    static void UnloadUnusedAssets();                              // drop cached assets nobody else holds (flagged ones stay)
    static void UnloadAsset(const std::shared_ptr<void>& asset);   // drop the cache's hold on this asset; the next Load reads it again
    template <class T> static std::vector<std::shared_ptr<T>> FindObjectsOfTypeAll();   // every cached asset of the type
    static std::size_t cachedAssetCount();

    // The file behind a path with one of the extensions, or empty.
    static std::filesystem::path FindFile(std::string_view path, const std::vector<std::string_view>& extensions);

    static void CompleteLater(std::shared_ptr<AsyncOperation> operation, std::function<void()> work);   // run work in the next scene stage, then complete

    static std::shared_ptr<TextAsset> LoadText(std::string_view path);
    static std::shared_ptr<nlohmann::json> LoadJson(std::string_view path, const std::vector<std::string_view>& extensions);
};

namespace detail {
template <class T>
std::shared_ptr<void> LoadAsset(std::string_view path) {
    if constexpr (std::is_same_v<T, TextAsset>) {
        return Resources::LoadText(path);
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        return Resources::LoadJson(path, {".json"});
    } else if constexpr (std::is_same_v<T, Prototype>) {
        if (auto registered = Prototypes::Get(path)) return registered;
        return TemplateFile::Load(path);
    } else if constexpr (SelfLoadingAsset<T>) {
        return T::LoadResource(path);
    } else if constexpr (StaticFromJson<T>) {
        auto json = Resources::LoadJson(path, {".asset", ".json"});
        if (!json) return nullptr;
        return std::make_shared<T>(T::FromJson(*json));
    } else if constexpr (AdlFromJson<T>) {
        auto json = Resources::LoadJson(path, {".asset", ".json"});
        if (!json) return nullptr;
        auto record = std::make_shared<T>();
        from_json(*json, *record);
        return record;
    } else {
        static_assert(sizeof(T) == 0, "Resources::Load: unsupported asset type");
        return nullptr;
    }
}
std::shared_ptr<void> LoadAssetGuarded(std::string_view path, std::type_index type, std::shared_ptr<void> (*loader)(std::string_view));
using FlagsReader = HideFlags (*)(const void* asset);
void RegisterFlagsReader(std::type_index type, FlagsReader reader);   // how the sweep reads a cached type's flags
std::vector<std::shared_ptr<void>> CachedAssetsOfType(std::type_index type);
template <class T> HideFlags ReadFlags(const void* asset) { return static_cast<const T*>(asset)->hideFlags; }
} // namespace detail

template <class T>
std::shared_ptr<T> Resources::Load(std::string_view path) {
    if constexpr (requires(const T& t) { { t.hideFlags } -> std::convertible_to<HideFlags>; }) {
        static const bool registered = (detail::RegisterFlagsReader(std::type_index(typeid(T)), &detail::ReadFlags<T>), true);
        (void)registered;
    }
    return std::static_pointer_cast<T>(detail::LoadAssetGuarded(path, std::type_index(typeid(T)), &detail::LoadAsset<T>));
}

template <class T>
std::vector<std::shared_ptr<T>> Resources::FindObjectsOfTypeAll() {
    std::vector<std::shared_ptr<T>> found;
    for (auto& asset : detail::CachedAssetsOfType(std::type_index(typeid(T)))) found.push_back(std::static_pointer_cast<T>(asset));
    return found;
}

template <class T>
std::shared_ptr<ResourceRequest<T>> Resources::LoadAsync(std::string_view path) {
    auto request = std::make_shared<ResourceRequest<T>>();
    std::string owned(path);
    CompleteLater(request, [request, owned] { request->SetAsset(Load<T>(owned)); });
    return request;
}

} // namespace Engine
