// Asset bundles and the main manifest, as they are downloaded: any bytes open to a bundle or
// to none with a reason, never an exception; an open bundle gives every asset it names, its
// manifest (when it holds one) every bundle's dependencies, and its contents built again
// open to the same names.
// seeds: tests/fuzz/seeds/asset_bundle/*

#include <algorithm>

#include "engine/resources/AssetBundle.h"
#include "tests/fuzz/FuzzSupport.h"

using Engine::AssetBundle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = Fuzz::AsText(data, size);
    std::shared_ptr<AssetBundle> bundle;
    std::string error;
    Fuzz::NeverThrows("opening a bundle", [&] { bundle = AssetBundle::LoadFromMemory(bytes, &error); });
    if (!bundle) {
        Fuzz::Check(!error.empty(), "a refused bundle gives no reason");
        return 0;
    }
    AssetBundle::Contents contents{bundle->name(), bundle->dependencies(), {}, bundle->GetAllScenePaths()};
    Fuzz::NeverThrows("reading a bundle's assets", [&] {
        for (const auto& name : bundle->GetAllAssetNames()) {
            const auto asset = bundle->LoadAsset(name);
            Fuzz::Check(asset != nullptr, "a bundle does not give an asset it names", name);
            // Only the first asset of a name is reachable; the rebuilt bundle keeps that one.
            if (std::none_of(contents.assets.begin(), contents.assets.end(), [&](const auto& a) { return a.name == name; }))
                contents.assets.push_back({asset->name, asset->kind, asset->bytes});
        }
        std::string manifestError;
        if (const auto manifest = Engine::AssetBundleManifest::FromBundle(*bundle, &manifestError)) {
            for (const auto& name : bundle->dependencies()) (void)manifest->GetAllDependencies(name);
            (void)manifest->GetAllDependencies(bundle->name());
        }
    });
    std::shared_ptr<AssetBundle> rebuilt;
    Fuzz::NeverThrows("building a bundle again", [&] { rebuilt = AssetBundle::LoadFromMemory(AssetBundle::Build(contents), &error); });
    Fuzz::Check(rebuilt != nullptr, "a bundle built from an open bundle's contents does not open", error);
    Fuzz::Check(rebuilt->name() == bundle->name() && rebuilt->dependencies() == bundle->dependencies(), "a rebuilt bundle lost its name or dependencies");
    for (const auto& asset : contents.assets) {
        const auto again = rebuilt->LoadAsset(asset.name);
        Fuzz::Check(again && again->bytes == asset.bytes && again->kind == asset.kind, "a rebuilt bundle lost an asset", asset.name);
    }
    return 0;
}
