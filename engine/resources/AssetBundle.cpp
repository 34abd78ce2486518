/*
 * Turns bundle bytes into an object that hands out assets by name, and does the reverse when
 * building. Loading from a file goes through the in-memory loader, which checks the fixed header,
 * then the JSON manifest, then each asset's range, before it returns a bundle. The payload is held
 * as one string, and the entries are offsets into it, so taking an asset cuts out a copy.
 * Unloading drops that string and closes the bundle to further asset loads. The manifest class
 * reads its dependency table out of an ordinary bundle asset and walks it to list indirect
 * dependencies.
 */
#include "engine/resources/AssetBundle.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <set>

#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"

namespace Engine {

namespace {
constexpr std::string_view kMagic = "ZBDL";
constexpr std::uint8_t kVersion = 1;
// Magic, one version byte and a four-byte manifest length: 9 bytes, with the manifest text
// starting right after them.
constexpr std::size_t kHeaderSize = 4 + 1 + 4;

std::shared_ptr<AssetBundle> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return nullptr;
}

// A missing or null key counts as an empty list. Any other non-list throws, as does an item that
// is not a string, so callers need a surrounding try block.
std::vector<std::string> Texts(const nlohmann::json& json, const char* key) {
    std::vector<std::string> texts;
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return texts;
    if (!found->is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not a list");
    for (const auto& item : *found) texts.push_back(item.get<std::string>());
    return texts;
}
}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string_view bytes, std::string* error) {
    if (bytes.size() > kMaxBundleBytes) return Fail(error, "The bundle is too large");
    if (bytes.size() < kHeaderSize || bytes.substr(0, 4) != kMagic) return Fail(error, "Not an asset bundle");
    if (static_cast<std::uint8_t>(bytes[4]) != kVersion) return Fail(error, "Unknown asset bundle version");
    std::size_t manifestLength = 0;
    // The length is little-endian, so the loop starts at the highest byte. Bytes 2C 01 00 00 give
    // 0, 0, 1 and then (1 << 8) | 0x2C = 300.
    for (int i = 3; i >= 0; --i) manifestLength = (manifestLength << 8) | static_cast<std::uint8_t>(bytes[5 + static_cast<std::size_t>(i)]);
    // The subtraction cannot wrap, because files shorter than the header were refused above. A
    // 100-byte file leaves 91 bytes for manifest and payload together.
    if (manifestLength > kMaxManifestBytes || manifestLength > bytes.size() - kHeaderSize)
        return Fail(error, "The bundle's manifest runs past its end");
    auto bundle = std::shared_ptr<AssetBundle>(new AssetBundle());
    // Parse errors, missing keys and values of the wrong type all arrive here as exceptions and
    // become a null result with a reason; the half-filled bundle is dropped.
    try {
        const auto manifest = nlohmann::json::parse(bytes.substr(kHeaderSize, manifestLength));
        if (!manifest.is_object()) return Fail(error, "The bundle's manifest is not an object");
        bundle->m_name = manifest.value("name", std::string());
        bundle->m_dependencies = Texts(manifest, "dependencies");
        bundle->m_scenes = Texts(manifest, "scenes");
        // Set before the assets are read, since the range check below measures against it. Offsets
        // count from the start of the payload, not of the file.
        bundle->m_payload = std::string(bytes.substr(kHeaderSize + manifestLength));
        if (auto assets = manifest.find("assets"); assets != manifest.end() && assets->is_array()) {
            for (const auto& item : *assets) {
                Entry entry;
                entry.name = item.at("name").get<std::string>();
                entry.kind = item.value("kind", std::string("data"));
                entry.offset = item.at("offset").get<std::size_t>();
                entry.size = item.at("size").get<std::size_t>();
                // Compared by subtraction because offset + size could overflow for hostile
                // numbers. With a payload of 100 bytes, offset 90 and size 11 fail since 11 > 10,
                // while offset 100 with size 0 passes.
                if (entry.offset > bundle->m_payload.size() || entry.size > bundle->m_payload.size() - entry.offset)
                    return Fail(error, "The asset \"" + entry.name + "\" lies outside the bundle");
                bundle->m_entries.push_back(std::move(entry));
            }
        }
    } catch (const std::exception& failure) {
        return Fail(error, std::string("The bundle's manifest cannot be read: ") + failure.what());
    }
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path, std::string* error) {
    auto bytes = FileUtil::ReadFile(path, kMaxBundleBytes, error);
    if (!bytes) return Fail(error, "The bundle file \"" + path.string() + "\" cannot be read");
    return LoadFromMemory(*bytes, error);
}

std::string AssetBundle::Build(const Contents& contents) {
    nlohmann::ordered_json manifest = nlohmann::ordered_json::object();
    manifest["name"] = contents.name;
    manifest["dependencies"] = contents.dependencies;
    manifest["scenes"] = contents.scenes;
    manifest["assets"] = nlohmann::ordered_json::array();
    std::string payload;
    for (const auto& asset : contents.assets) {
        // The offset is the payload's length before this asset is appended, so this line must come
        // before the append. Assets of 10 and 5 bytes get offsets 0 and 10.
        manifest["assets"].push_back({{"name", asset.name}, {"kind", asset.kind}, {"offset", payload.size()}, {"size", asset.bytes.size()}});
        payload += asset.bytes;
    }
    const std::string text = manifest.dump();
    std::string file(kMagic);
    file += static_cast<char>(kVersion);
    // Lowest byte first, mirroring the loader: a length of 300 is written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) file += static_cast<char>((text.size() >> (8 * i)) & 0xFF);
    return file + text + payload;
}

std::filesystem::path AssetBundle::StreamingAssetsFolder() { return Application::dataPath() / "StreamingAssets"; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_entries) names.push_back(entry.name);
    return names;
}

bool AssetBundle::Contains(std::string_view assetName) const {
    for (const auto& entry : m_entries)
        if (entry.name == assetName) return true;
    return false;
}

// The first entry wins when names repeat. The bytes are copied out of the payload, which is why an
// asset outlives the unloading of its bundle.
std::shared_ptr<BundledAsset> AssetBundle::LoadAsset(std::string_view assetName) const {
    if (!m_loaded) return nullptr;
    for (const auto& entry : m_entries) {
        if (entry.name == assetName)
            return std::make_shared<BundledAsset>(BundledAsset{entry.name, entry.kind, m_payload.substr(entry.offset, entry.size), HideFlags::None});
    }
    return nullptr;
}

// Names, scenes and entries stay, so Contains and GetAllAssetNames still answer afterwards. The
// flag must be cleared along with the payload: LoadAsset would otherwise cut ranges from an empty
// string, and substr throws when the offset lies past the end.
void AssetBundle::Unload() {
    m_loaded = false;
    m_payload.clear();
    m_payload.shrink_to_fit();
}

std::optional<AssetBundleManifest> AssetBundleManifest::FromBundle(const AssetBundle& bundle, std::string* error) {
    auto asset = bundle.LoadAsset(ASSET_NAME);
    if (!asset) {
        if (error) *error = "The bundle holds no \"assetbundlemanifest\"";
        return std::nullopt;
    }
    try {
        const auto json = nlohmann::json::parse(asset->bytes);
        AssetBundleManifest manifest;
        // A missing "bundles" key or a value that is not a list of strings throws, and the catch
        // below turns that into an empty result.
        for (const auto& [name, list] : json.at("bundles").items())
            manifest.m_direct[name] = list.get<std::vector<std::string>>();
        return manifest;
    } catch (const std::exception& failure) {
        if (error) *error = failure.what();
        return std::nullopt;
    }
}

std::string AssetBundleManifest::Build(const std::map<std::string, std::vector<std::string>>& dependencies) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["bundles"] = nlohmann::ordered_json::object();
    for (const auto& [name, list] : dependencies) json["bundles"][name] = list;
    return json.dump(2);
}

// Breadth-first walk over the direct dependencies. If A needs B and C, and both need D, the result
// for A is B, C, D.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundleName) const {
    std::vector<std::string> all;
    // Seeding the set with the bundle itself keeps it out of its own result, and cycles end
    // because a name is queued once.
    std::set<std::string, std::less<>> seen{std::string(bundleName)};
    std::deque<std::string> queue{std::string(bundleName)};
    while (!queue.empty()) {
        auto found = m_direct.find(queue.front());
        queue.pop_front();
        // A bundle without an entry in the table simply adds nothing; an unknown starting name
        // therefore gives an empty list.
        if (found == m_direct.end()) continue;
        for (const auto& dependency : found->second) {
            if (!seen.insert(dependency).second) continue;
            all.push_back(dependency);
            queue.push_back(dependency);
        }
    }
    return all;
}

} // namespace Engine
