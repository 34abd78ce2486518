#pragma once
// VuAssetLoader: the single entry through which every subsystem loads data and art by
// path ("StaticData/StaticVariables", written without extension, relative to the
// resources folder) and external assets by URI.
//
// The front door loads nothing itself: it keeps three ordered registries of loaders (asset,
// JSON data, external asset) and hands each request to the first loader of that role that
// accepts it. Synchronous loads return the object or none (null); asynchronous loads call
// back exactly once on the main thread, possibly before they return; with no accepting
// loader the request's fallback is returned or called back at once.
//
//   auto table = VuAssetLoader::LoadJsonData<std::vector<Entry>>("StaticData/StaticVariables");
//   VuAssetLoader::LoadJsonDataAsync<Catalogue>("StaticData/Cards", [](std::shared_ptr<Catalogue> c) { ... },
//                                                 {MakeFallbackOption(Catalogue{})});
//
// Trap: a loader that returns none for a missing asset is not overruled by the fallback
// option; only loaders substitute it (for JSON). Main thread only; the registries have no lock.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/AssetLoadOptions.h"
#include "core/assets/AssetType.h"

namespace Hexling::Core {

// A callback taking the loaded object, the fallback or none.
template <class T> using LoadAssetCallback = std::function<void(std::shared_ptr<T>)>;
using UntypedLoadCallback = std::function<void(AssetObject)>;

// A parsed URI: its scheme and its full text.
struct AssetUri {
    std::string scheme;
    std::string text;
    static AssetUri Parse(std::string_view text);  // scheme is the part before "://" (empty when none)
};

class IAssetLoader {
public:
    virtual ~IAssetLoader() = default;
    virtual bool CanLoadAsset(std::string_view path, const AssetType& type, const AssetLoadOptions& options) = 0;
    virtual AssetObject LoadAsset(std::string_view path, const AssetType& type, const AssetLoadOptions& options) = 0;
    virtual void LoadAssetAsync(std::string_view path, const AssetType& type, UntypedLoadCallback callback,
                                const AssetLoadOptions& options) = 0;
};

class IJsonDataLoader {
public:
    virtual ~IJsonDataLoader() = default;
    virtual bool CanLoadJson(std::string_view path, const AssetType& type, const AssetLoadOptions& options) = 0;
    virtual AssetObject LoadJsonData(std::string_view path, const AssetType& type, const AssetLoadOptions& options) = 0;
    virtual void LoadJsonDataAsync(std::string_view path, const AssetType& type, UntypedLoadCallback callback,
                                   const AssetLoadOptions& options) = 0;
};

class IExternalAssetLoader {
public:
    virtual ~IExternalAssetLoader() = default;
    virtual bool CanLoadExternalAsset(const AssetUri& uri, const AssetType& type, const AssetLoadOptions& options) = 0;
    virtual void LoadExternalAssetAsync(const AssetUri& uri, const AssetType& type, UntypedLoadCallback callback,
                                        const AssetLoadOptions& options) = 0;
};

// A loader answered with an object of another type than the request's.
class AssetTypeMismatchException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class VuAssetLoader {
public:
    template <class T> static std::shared_ptr<T> LoadAsset(std::string_view path, const AssetLoadOptions& options = {});
    template <class T>
    static void LoadAssetAsync(std::string_view path, LoadAssetCallback<T> callback, const AssetLoadOptions& options = {});
    template <class T> static std::shared_ptr<T> LoadJsonData(std::string_view path, const AssetLoadOptions& options = {});
    template <class T>
    static void LoadJsonDataAsync(std::string_view path, LoadAssetCallback<T> callback, const AssetLoadOptions& options = {});
    template <class T>
    static void LoadExternalAssetAsync(const AssetUri& uri, LoadAssetCallback<T> callback, const AssetLoadOptions& options = {});

    template <class T> static IAssetLoader* GetAssetLoaderForRequest(std::string_view path, const AssetLoadOptions& options) {
        return ChooseAssetLoader(path, AssetType::Of<T>(), options);
    }
    template <class T> static IJsonDataLoader* GetJsonDataLoaderForRequest(std::string_view path, const AssetLoadOptions& options) {
        return ChooseJsonLoader(path, AssetType::JsonOf<T>(), options);
    }
    template <class T>
    static IExternalAssetLoader* GetExternalAssetLoaderForRequest(const AssetUri& uri, const AssetLoadOptions& options) {
        return ChooseExternalLoader(uri, AssetType::Of<T>(), options);
    }

    // The first option that is a TLoadOption (or derives from one), or null.
    template <class TLoadOption> static std::shared_ptr<const TLoadOption> FindLoadOption(const AssetLoadOptions& options) {
        for (const auto& option : options)
            if (auto match = std::dynamic_pointer_cast<const TLoadOption>(option)) return match;
        return nullptr;
    }
    // The fallback of the first option that is exactly a FallbackLoadOption<T>, or none.
    template <class T> static std::shared_ptr<T> GetFallback(const AssetLoadOptions& options) {
        for (const auto& option : options)
            if (auto match = std::dynamic_pointer_cast<const FallbackLoadOption<T>>(option)) return match->fallback;
        return nullptr;
    }
    // The untyped form loaders use: the first fallback option whose type is `type` or, for
    // types in the type registry, a base of it.
    static AssetObject GetFallback(const AssetType& type, const AssetLoadOptions& options);

    // Appends the object to each registry of a role it implements, unless that registry
    // already holds an object of exactly the same class.
    template <class TLoader> static void AddLoaderIfNew(const std::shared_ptr<TLoader>& loader) {
        AddLoaderIfNew(std::static_pointer_cast<void>(loader), dynamic_cast<IAssetLoader*>(loader.get()),
                       dynamic_cast<IJsonDataLoader*>(loader.get()), dynamic_cast<IExternalAssetLoader*>(loader.get()));
    }
    // Direct registration (the resource loader registers itself this way); entries are kept
    // weakly: a loader that has been destroyed is skipped.
    static void RegisterAssetLoader(std::weak_ptr<IAssetLoader> loader);
    static void RegisterJsonDataLoader(std::weak_ptr<IJsonDataLoader> loader);
    static void RegisterExternalAssetLoader(std::weak_ptr<IExternalAssetLoader> loader);
    static bool HoldsAssetLoader(const IAssetLoader* loader);

    static void ClearRegistriesForTests();  // the registries otherwise live for the whole run

private:
    static IAssetLoader* ChooseAssetLoader(std::string_view path, const AssetType& type, const AssetLoadOptions& options);
    static IJsonDataLoader* ChooseJsonLoader(std::string_view path, const AssetType& type, const AssetLoadOptions& options);
    static IExternalAssetLoader* ChooseExternalLoader(const AssetUri& uri, const AssetType& type, const AssetLoadOptions& options);
    static void AddLoaderIfNew(std::shared_ptr<void> owner, IAssetLoader* asset, IJsonDataLoader* json,
                               IExternalAssetLoader* external);

    template <class T> static std::shared_ptr<T> Typed(const AssetObject& result) {
        if (!result) return nullptr;
        if (!result.Is<T>())
            throw AssetTypeMismatchException("[VuAssetLoader] A loader answered with a " + AssetTypeName(result.type) +
                                             " where a " + AssetTypeName(typeid(T)) + " was requested");
        return result.As<T>();
    }
};

// ---- templates ----

template <class T>
std::shared_ptr<T> VuAssetLoader::LoadAsset(std::string_view path, const AssetLoadOptions& options) {
    auto fallback = GetFallback<T>(options);
    IAssetLoader* loader = ChooseAssetLoader(path, AssetType::Of<T>(), options);
    if (!loader) return fallback;
    return Typed<T>(loader->LoadAsset(path, AssetType::Of<T>(), options));
}

template <class T>
void VuAssetLoader::LoadAssetAsync(std::string_view path, LoadAssetCallback<T> callback, const AssetLoadOptions& options) {
    IAssetLoader* loader = ChooseAssetLoader(path, AssetType::Of<T>(), options);
    if (!loader) {
        if (callback) callback(GetFallback<T>(options));
        return;
    }
    loader->LoadAssetAsync(
        path, AssetType::Of<T>(),
        [callback = std::move(callback)](AssetObject result) {
            if (callback) callback(Typed<T>(result));
        },
        options);
}

template <class T>
std::shared_ptr<T> VuAssetLoader::LoadJsonData(std::string_view path, const AssetLoadOptions& options) {
    auto fallback = GetFallback<T>(options);
    IJsonDataLoader* loader = ChooseJsonLoader(path, AssetType::JsonOf<T>(), options);
    if (!loader) return fallback;
    return Typed<T>(loader->LoadJsonData(path, AssetType::JsonOf<T>(), options));
}

template <class T>
void VuAssetLoader::LoadJsonDataAsync(std::string_view path, LoadAssetCallback<T> callback, const AssetLoadOptions& options) {
    IJsonDataLoader* loader = ChooseJsonLoader(path, AssetType::JsonOf<T>(), options);
    if (!loader) {
        if (callback) callback(GetFallback<T>(options));
        return;
    }
    loader->LoadJsonDataAsync(
        path, AssetType::JsonOf<T>(),
        [callback = std::move(callback)](AssetObject result) {
            if (callback) callback(Typed<T>(result));
        },
        options);
}

template <class T>
void VuAssetLoader::LoadExternalAssetAsync(const AssetUri& uri, LoadAssetCallback<T> callback, const AssetLoadOptions& options) {
    IExternalAssetLoader* loader = ChooseExternalLoader(uri, AssetType::Of<T>(), options);
    if (!loader) {
        if (callback) callback(GetFallback<T>(options));
        return;
    }
    loader->LoadExternalAssetAsync(
        uri, AssetType::Of<T>(),
        [callback = std::move(callback)](AssetObject result) {
            if (callback) callback(result.As<T>());  // another type passes on as none
        },
        options);
}

}  // namespace Hexling::Core
