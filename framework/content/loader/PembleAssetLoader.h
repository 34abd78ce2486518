#pragma once
// PembleAssetLoader: the game's asset loader. It takes the resource loader's place (the
// module list creates it instead, and as a subclass it fills the resource loader's
// singleton slot), so every load by path of the whole system reaches it.
//
// A path is served by the on-device content cache first (its own downloaded entry, not a
// built-in one), then by the built-in resources. URIs with "file", "http" and "https" are
// downloaded through a file cache in the temporary cache folder ("AssetLoaderCache");
// "asset-loader://Some/Path" is loaded as the path "Some/Path".
//
//   auto text = VuAssetLoader::LoadAsset<std::string>("StaticData/Tips");    // cache, then resources
//   VuAssetLoader::LoadExternalAssetAsync<std::string>(AssetUri::Parse(url), done, {std::make_shared<CacheExternalAssetOption>()});
//
// Only responses of a supported type are stored in the file cache. Main thread only; JSON
// is parsed on the base loader's worker.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/assets/VuUnityResourceAssetLoader.h"
#include "core/base/HashedString.h"
#include "core/base/TimeSpan.h"

namespace Pemble::Unity {

class PembleAssetLoader final : public Hexling::Unity::VuUnityResourceAssetLoader, public Hexling::Core::IExternalAssetLoader {
public:
    static constexpr std::string_view SCHEME_ASSET_LOADER = "asset-loader";
    static const std::unordered_set<Hexling::Core::HashedString>& supportedScemes();
    static Hexling::Core::TimeSpan maximumCacheFileLife();
    static std::filesystem::path cacheDirectoryPath();

    PembleAssetLoader() = default;
    static std::shared_ptr<PembleAssetLoader> Get();
    static std::shared_ptr<PembleAssetLoader> Create();     // constructs, and the resource loader's slot owns it

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    AssetObject LoadAsset(std::string_view path, const AssetType& type, const AssetLoadOptions& options) override;
    AssetObject LoadJsonData(std::string_view path, const AssetType& type, const AssetLoadOptions& options) override;
    void LoadJsonDataAsync(std::string_view path, const AssetType& type, UntypedLoadCallback callback,
                           const AssetLoadOptions& options) override;
    bool CanLoadExternalAsset(const Hexling::Core::AssetUri& uri, const AssetType& type, const AssetLoadOptions& options) override;
    void LoadExternalAssetAsync(const Hexling::Core::AssetUri& uri, const AssetType& type, UntypedLoadCallback callback,
                                const AssetLoadOptions& options) override;

protected:
    Engine::Routine LoadAssetAsyncCoroutine(std::string path, const AssetType& type, UntypedLoadCallback callback,
                                            AssetLoadOptions options) override;

private:
    Engine::Routine DownloadRoutine(std::string address, const AssetType& type, UntypedLoadCallback callback, AssetLoadOptions options);
};

}  // namespace Pemble::Unity
