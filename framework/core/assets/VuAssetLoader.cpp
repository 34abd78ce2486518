/*
 * Picks the loader for a request from three registries, one each for assets, JSON data and
 * external assets. Entries stay in registration order and the first live loader that accepts the
 * request wins, so registering earlier means higher priority. Registered loaders are held weakly
 * and must be kept alive by their owner, while those added through AddLoaderIfNew are owned here.
 * The registries are shared statics without a lock, so calls must not overlap across threads.
 */
#include "core/assets/VuAssetLoader.h"

#include <algorithm>

#include <cstdlib>
#include <cxxabi.h>

#include "core/events/EventParam.h"
#include "core/reflection/TypeInfo.h"
#include "core/reflection/TypeRegistry.h"

namespace Hexling::Core {

namespace {

template <class I>
struct Entry {
    std::weak_ptr<I> weak;
    std::shared_ptr<void> keep;  // loaders added with AddLoaderIfNew are kept alive here
    // The dynamic class of the loader, which AddLoaderIfNew compares to detect duplicates.
    std::type_index cls{typeid(void)};
};

template <class I>
std::vector<Entry<I>>& Registry() {
    static std::vector<Entry<I>> entries;
    return entries;
}

// Returns a borrowed pointer: the lock taken here ends on return, so the loader lives on only
// through its other owners. Null when no live loader accepts.
template <class I, class Accepts>
I* Choose(Accepts&& accepts) {
    // Walk a copy: an acceptance test may register further loaders.
    const auto entries = Registry<I>();
    for (const auto& entry : entries) {
        auto loader = entry.weak.lock();
        if (!loader) continue;
        if (accepts(*loader)) return loader.get();
    }
    return nullptr;
}

template <class I>
void Append(std::weak_ptr<I> loader, std::shared_ptr<void> keep) {
    // The lock gives typeid a live object to read the dynamic class from; an expired loader is
    // ignored.
    auto locked = loader.lock();
    if (!locked) return;
    Registry<I>().push_back(Entry<I>{std::move(loader), std::move(keep), typeid(*locked)});
}

}  // namespace

std::string AssetTypeName(const std::type_info& type) { return ShortTypeName(type); }
std::string AssetTypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    // Searching only before the first '<' keeps a "::" inside template arguments from being taken
    // as the cut: "A::Box<B::C>" becomes "Box<B::C>", not "C>".
    const auto head = name.substr(0, name.find('<'));
    if (auto colon = head.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

AssetUri AssetUri::Parse(std::string_view text) {
    AssetUri uri;
    uri.text = std::string(text);
    if (auto pos = text.find("://"); pos != std::string_view::npos) uri.scheme = std::string(text.substr(0, pos));
    return uri;
}

AssetObject VuAssetLoader::GetFallback(const AssetType& type, const AssetLoadOptions& options) {
    for (const auto& option : options) {
        // The two option bases are unrelated, so this is a run-time cross-cast; a null or
        // non-fallback option yields null and is skipped.
        auto* fallback = dynamic_cast<const IFallbackLoadOption*>(option.get());
        if (!fallback) continue;
        // Options are tried in order, so an earlier base-type fallback beats a later exact one.
        // The object keeps the tag of the fallback's own type.
        if (fallback->fallbackType() == type.type) return fallback->fallbackObject();
        // A fallback of a base of the requested type counts too (for registered types).
        if (const TypeInfo* requested = TypeRegistry::Instance().Find(type.type); requested && requested->IsA(fallback->fallbackType()))
            return fallback->fallbackObject();
    }
    return {};
}

IAssetLoader* VuAssetLoader::ChooseAssetLoader(std::string_view path, const AssetType& type, const AssetLoadOptions& options) {
    return Choose<IAssetLoader>([&](IAssetLoader& l) { return l.CanLoadAsset(path, type, options); });
}

IJsonDataLoader* VuAssetLoader::ChooseJsonLoader(std::string_view path, const AssetType& type, const AssetLoadOptions& options) {
    return Choose<IJsonDataLoader>([&](IJsonDataLoader& l) { return l.CanLoadJson(path, type, options); });
}

IExternalAssetLoader* VuAssetLoader::ChooseExternalLoader(const AssetUri& uri, const AssetType& type,
                                                          const AssetLoadOptions& options) {
    return Choose<IExternalAssetLoader>([&](IExternalAssetLoader& l) { return l.CanLoadExternalAsset(uri, type, options); });
}

void VuAssetLoader::RegisterAssetLoader(std::weak_ptr<IAssetLoader> loader) { Append(std::move(loader), nullptr); }
void VuAssetLoader::RegisterJsonDataLoader(std::weak_ptr<IJsonDataLoader> loader) { Append(std::move(loader), nullptr); }
void VuAssetLoader::RegisterExternalAssetLoader(std::weak_ptr<IExternalAssetLoader> loader) {
    Append(std::move(loader), nullptr);
}

bool VuAssetLoader::HoldsAssetLoader(const IAssetLoader* loader) {
    const auto& entries = Registry<IAssetLoader>();
    return std::any_of(entries.begin(), entries.end(), [&](const Entry<IAssetLoader>& e) {
        auto locked = e.weak.lock();
        // Locking first means an expired entry can't match a new loader at a reused address.
        return locked && locked.get() == loader;
    });
}

void VuAssetLoader::AddLoaderIfNew(std::shared_ptr<void> owner, IAssetLoader* asset, IJsonDataLoader* json,
                                   IExternalAssetLoader* external) {
    auto addTo = [&](auto* role) {
        using I = std::remove_pointer_t<decltype(role)>;
        if (!role) return;
        const std::type_index cls = typeid(*role);
        auto& entries = Registry<I>();
        // Checked per role, so an object may be added for one role and skipped for another. An
        // expired entry doesn't block its class.
        const bool present = std::any_of(entries.begin(), entries.end(),
                                         [&](const Entry<I>& e) { return !e.weak.expired() && e.cls == cls; });
        if (present) return;
        // Shares the owner's reference count but points at the role's interface, since the owner
        // itself is untyped.
        std::shared_ptr<I> aliased(owner, role);
        entries.push_back(Entry<I>{aliased, owner, cls});
    };
    addTo(asset);
    addTo(json);
    addTo(external);
}

// Also destroys loaders that only a registry's keep reference held.
void VuAssetLoader::ClearRegistriesForTests() {
    Registry<IAssetLoader>().clear();
    Registry<IJsonDataLoader>().clear();
    Registry<IExternalAssetLoader>().clear();
}

}  // namespace Hexling::Core
