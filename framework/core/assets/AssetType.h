#pragma once
// AssetType: the run-time descriptor of a requested asset type, and AssetObject, an
// untyped loaded object tagged with its type.
//
// A descriptor knows how to make its type from the sources a loader has: JSON text
// through the system's serializer (JSON requests), and the engine's resources folder
// (engine assets). The front door builds it from the template argument of the request, so
// loaders stay untyped, as the loader interfaces require.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "core/json/IJsonSerializer.h"
#include "core/json/JsonCodec.h"
#include "engine/resources/Resources.h"
#include "engine/frame/Routine.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/TextAsset.h"

namespace Hexling::Core {

// An object of any type with its type tag; none when `object` is null.
struct AssetObject {
    std::shared_ptr<void> object;
    std::type_index type{typeid(void)};

    AssetObject() = default;
    AssetObject(std::nullptr_t) {}
    AssetObject(std::shared_ptr<void> o, std::type_index t) : object(std::move(o)), type(t) {}
    template <class T> static AssetObject Of(std::shared_ptr<T> value) {
        if (!value) return {};
        return AssetObject(std::const_pointer_cast<void>(std::static_pointer_cast<const void>(std::move(value))), typeid(T));
    }
    explicit operator bool() const noexcept { return object != nullptr; }
    template <class T> bool Is() const noexcept { return object && type == std::type_index(typeid(T)); }
    template <class T> std::shared_ptr<T> As() const noexcept {  // null when none or another type
        return Is<T>() ? std::static_pointer_cast<T>(object) : nullptr;
    }
};

namespace detail {
template <class T>
concept EngineLoadable = std::is_same_v<T, Engine::TextAsset> || std::is_same_v<T, nlohmann::json> ||
                         std::is_same_v<T, Engine::Prototype> || Engine::SettingsAsset<T> || Engine::SelfLoadingAsset<T>;
// Engine objects the resources folder cannot make but other sources can (bundles and what
// they hold come from the content cache, the bundle manager or a download).
template <class T>
concept EngineOnlyObject = std::is_same_v<T, Engine::AssetBundle> || std::is_same_v<T, Engine::BundledAsset>;
}

struct AssetType {
    using ReadJson = AssetObject (*)(const IJsonSerializer&, std::string_view text);
    using LoadResource = AssetObject (*)(std::string_view path);
    using LoadResourceAsync = Engine::Routine (*)(std::string path, std::function<void(AssetObject)> done);

    std::type_index type{typeid(void)};
    std::string name;                          // the short type name, for messages
    bool isEngineAsset = false;                // the engine's resources folder can load it
    bool isEngineObject = false;               // any engine asset type (also those only bundles and downloads give)
    bool isText = false;                       // a plain text
    ReadJson readJson = nullptr;               // JSON text into a new object (throws on failure)
    LoadResource loadResource = nullptr;       // engine load; none when missing
    LoadResourceAsync loadResourceAsync = nullptr;  // engine async load; calls `done` once

    template <class T> bool Is() const noexcept { return type == std::type_index(typeid(T)); }

    template <class T> static const AssetType& Of();      // for asset requests
    template <class T> static const AssetType& JsonOf();  // for JSON requests: also reads JSON
};

std::string AssetTypeName(const std::type_info& type);
std::string AssetTypeName(std::type_index type);

namespace detail {
template <class T>
Engine::Routine LoadResourceRoutine(std::string path, std::function<void(AssetObject)> done) {
    auto request = Engine::Resources::LoadAsync<T>(path);
    co_yield request;
    done(AssetObject::Of<T>(request->asset()));
}

template <class T>
AssetType MakeAssetType() {
    AssetType t;
    t.type = typeid(T);
    t.name = AssetTypeName(typeid(T));
    t.isText = std::is_same_v<T, std::string>;
    t.isEngineObject = EngineLoadable<T> || EngineOnlyObject<T>;
    if constexpr (EngineLoadable<T>) {
        t.isEngineAsset = true;
        t.loadResource = [](std::string_view path) { return AssetObject::Of<T>(Engine::Resources::Load<T>(path)); };
        t.loadResourceAsync = &LoadResourceRoutine<T>;
    }
    return t;
}
}  // namespace detail

template <class T>
const AssetType& AssetType::Of() {
    static const AssetType descriptor = detail::MakeAssetType<T>();
    return descriptor;
}

template <class T>
const AssetType& AssetType::JsonOf() {
    static const AssetType descriptor = [] {
        AssetType t = detail::MakeAssetType<T>();
        t.readJson = [](const IJsonSerializer& serializer, std::string_view text) {
            return AssetObject::Of<T>(std::make_shared<T>(serializer.Deserialize<T>(text)));
        };
        return t;
    }();
    return descriptor;
}

}  // namespace Hexling::Core
