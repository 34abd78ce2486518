#pragma once
// AssetBundle: our packed-content format. One file holds a manifest (the bundle's name,
// the bundles it depends on, its named assets with their kind, and the scene names it
// carries) followed by the assets' bytes.
//
//   file   = "ZBDL" u8 version(1) u32le manifestLength manifestJson payload
//   asset  = {"name": "cat_01", "kind": "texture", "offset": 0, "size": 1234}
//   kinds  = "template" | "texture" | "data" | "text"
//
// A bundle opens from memory, from a file or from downloaded bytes; anything malformed (bad
// magic, manifest not JSON, an asset outside the payload) gives none with the reason. The
// main manifest of a build is a bundle whose asset "assetbundlemanifest" lists every
// bundle's dependencies. Not synchronised; open on any thread, use on one.
//
//   auto bundle = AssetBundle::LoadFromMemory(bytes, &error);
//   auto portrait = bundle->LoadAsset("cat_01");
//   auto bytes = AssetBundle::Build({"cards", {"shared"}, {{"cat_01", "texture", png}}, {}});

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/HideFlags.h"

namespace Engine {

// One asset taken from a bundle: its name, kind and bytes, and the object flags its
// holder gives it.
struct BundledAsset {
    std::string name;
    std::string kind;
    std::string bytes;
    HideFlags hideFlags = HideFlags::None;
};

class AssetBundle {
public:
    static constexpr std::size_t kMaxBundleBytes = 512u * 1024u * 1024u;
    static constexpr std::size_t kMaxManifestBytes = 8u * 1024u * 1024u;

    struct AssetSource {
        std::string name;
        std::string kind;
        std::string bytes;
    };
    struct Contents {
        std::string name;
        std::vector<std::string> dependencies;
        std::vector<AssetSource> assets;
        std::vector<std::string> scenes;
    };

    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string_view bytes, std::string* error = nullptr);
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path, std::string* error = nullptr);
    static std::string Build(const Contents& contents);   // the file's bytes
    static std::filesystem::path StreamingAssetsFolder();  // the built-in bundles' folder

    const std::string& name() const { return m_name; }
    const std::vector<std::string>& dependencies() const { return m_dependencies; }
    std::vector<std::string> GetAllAssetNames() const;     // in file order
    const std::vector<std::string>& GetAllScenePaths() const { return m_scenes; }
    bool Contains(std::string_view assetName) const;
    std::shared_ptr<BundledAsset> LoadAsset(std::string_view assetName) const;   // none when absent or unloaded
    bool isLoaded() const { return m_loaded; }
    void Unload();                                         // closes the bundle; assets taken stay usable

private:
    struct Entry {
        std::string name;
        std::string kind;
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    std::string m_name;
    std::vector<std::string> m_dependencies;
    std::vector<std::string> m_scenes;
    std::vector<Entry> m_entries;
    std::string m_payload;
    bool m_loaded = true;
};

// The main manifest: every bundle's dependencies, read from the asset "assetbundlemanifest".
class AssetBundleManifest {
public:
    static constexpr std::string_view ASSET_NAME = "assetbundlemanifest";
    static std::optional<AssetBundleManifest> FromBundle(const AssetBundle& bundle, std::string* error = nullptr);
    static std::string Build(const std::map<std::string, std::vector<std::string>>& dependencies);   // the asset's text
    std::vector<std::string> GetAllDependencies(std::string_view bundleName) const;                   // direct and indirect, nearest first

private:
    std::map<std::string, std::vector<std::string>, std::less<>> m_direct;
};

} // namespace Engine
