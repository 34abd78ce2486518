/*
 * Builds a catalogue entry from a local path by running one small step per field.
 * CreateAssetMetaData finds the type first, because platforms, variation, flags and dependencies
 * depend on it, and then the id, which the dependencies and the url are built from. The steps are
 * virtual, so a subclass can replace one and the later steps work with its result. The public
 * settings are read on each call and never changed here. A file that cannot be read still gives an
 * entry, only without hash and size.
 */
#include "devtools/operator/AssetMetaDataFactory.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "content/bundles/VuAssetBundleManager.h"
#include "content/tool/ContentBuilder.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"

namespace Pemble::Unity::DataUploader {

namespace fs = std::filesystem;
using Pemble::Unity::Sideloading::ContentBuilder;
using Pemble::Unity::Sideloading::SLAssetTypes;

namespace {

// Limit passed when a ".json" file is read just to classify it; FillHashAndFileSize reads without
// one.
constexpr std::size_t kMaximumJsonBytes = 64u * 1024u * 1024u;

bool IsDirectory(const std::string& path) {
    // With an error code, a missing or unreadable path answers false instead of throwing.
    std::error_code error;
    return fs::is_directory(fs::path(path), error);
}

std::string WithoutExtension(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.find_last_of('.');
    // A dot counts only after the last slash: "ui/icon.png" becomes "ui/icon", while "v1.2/icon"
    // stays whole. Only the last extension goes, so "pack.hd.bundle" becomes "pack.hd".
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // cannot loop forever. An empty search text would match everywhere, hence the check above.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

std::string AssetMetaDataFactory::GetAssetType(const std::string& assetPath) {
    if (IsDirectory(assetPath)) return std::string(SLAssetTypes::SL_TYPE_DIRECTORY);
    std::string extension = fs::path(assetPath).extension().string();
    // Lower case lets "Data.JSON" take the same path as "data.json", both in the test below and in
    // ClassifyType. The file itself is read under its real name.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only a ".json" file needs its text; one that cannot be read counts as text.
    std::string text;
    if (extension == ".json") text = Engine::FileUtil::ReadFile(assetPath, kMaximumJsonBytes).value_or(std::string());
    return ContentBuilder::ClassifyType(fs::path(assetPath).replace_extension(extension), text);
}

// With the data folder at "/game/Assets", "{projectPath}/Bundles/" becomes "/game/Bundles/". The
// inserted paths use forward slashes, so an asset path has to use them too in order to match.
std::string AssetMetaDataFactory::ParentFolder(const std::string& entry) const {
    const std::string dataPath = Engine::Application::dataPath().generic_string();
    const std::string projectPath = Engine::Application::dataPath().parent_path().generic_string();
    return Replace(Replace(entry, DATA_PATH_REPLACEMENT, dataPath), PROJECT_PATH_REPLACEMENT, projectPath);
}

std::string AssetMetaDataFactory::GetAssetID(const std::string& assetPath) {
    for (const auto& entry : parentFolders) {
        const std::string folder = ParentFolder(entry);
        // The id is what follows the folder: "Assets/Resources/ui/icon.png" with "Resources/"
        // gives "ui/icon". The order of parentFolders matters, as the first entry found in the
        // path wins.
        if (const auto at = folder.empty() ? std::string::npos : assetPath.find(folder); at != std::string::npos)
            return WithoutExtension(assetPath.substr(at + folder.size()));
        if (IsDirectory(assetPath)) return fs::path(assetPath).filename().string();
    }
    return WithoutExtension(assetPath);
}

AssetMetaDataFactory::IdAndPlatforms AssetMetaDataFactory::GetAssetIDAndPlatform(const std::string& assetPath, const std::string& assetType) {
    // PLATFORM_ANY is the answer for other types, for a negative depth and for an id with too few
    // parts.
    IdAndPlatforms result{GetAssetID(assetPath), {std::string(SLAssetMetaData::PLATFORM_ANY)}};
    if (bundlePlatformFolderDepth < 0 || assetType != SLAssetTypes::SL_TYPE_ASSET_BUNDLE) return result;
    std::vector<std::string> parts;
    std::string part;
    // The added slash closes the last part, which would otherwise never be stored.
    for (const char c : result.id + "/") {
        if (c == '/' || c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (static_cast<int>(parts.size()) <= bundlePlatformFolderDepth) return result;
    // The depth counts from 0. With depth 1, "bundles/android/hero" gives the platform "android",
    // and the id keeps all three parts. Joining them again turns backslashes and doubled slashes
    // into single forward ones.
    result.platforms = {parts[static_cast<std::size_t>(bundlePlatformFolderDepth)]};
    std::string joined;
    for (const auto& p : parts) joined += (joined.empty() ? "" : "/") + p;
    result.id = joined;
    return result;
}

std::optional<std::string> AssetMetaDataFactory::GetAssetVariantion(const std::string& assetPath, const std::string& assetType) {
    if (assetType != SLAssetTypes::SL_TYPE_ASSET_BUNDLE) return std::nullopt;
    std::string extension = fs::path(assetPath).extension().string();
    // A bundle's extension is its variation: "hero.hd" gives "hd". A name that ends in a bare dot
    // has none.
    std::erase(extension, '.');
    if (extension.empty()) return std::nullopt;
    return extension;
}

std::int64_t AssetMetaDataFactory::GetAssetFormat(const std::string&) {
    // The format is the running game's version, the same for every path.
    return static_cast<std::int64_t>(Hexling::Core::HexlingConstants::gameVersion().AsUInt());
}

AssetMetaDataFactory::SLAssetFlags AssetMetaDataFactory::GetAssetFlags(const std::string& assetType, const std::optional<std::string>& variation) {
    // FlagsFor takes a whole entry, so a temporary one carries the two fields known here; the rest
    // keep their defaults.
    SLAssetMetaData entry;
    entry.assetType = assetType;
    entry.variation = variation;
    return ContentBuilder::FlagsFor(entry);
}

std::optional<std::vector<std::string>> AssetMetaDataFactory::GetAssetDependancies(const std::string& assetType, const std::string& id) {
    if (assetType != SLAssetTypes::SL_TYPE_ASSET_BUNDLE) return std::nullopt;
    auto manager = Pemble::Unity::VuAssetBundleManager::Exists() ? Pemble::Unity::VuAssetBundleManager::Get() : nullptr;
    // The manifest is needed as well as the manager, and the same warning covers both cases. No
    // value means the dependencies are not known, which differs from an empty list.
    if (!manager || !manager->mainManifest()) {
        Hexling::Core::VuLogger::LogWarning(
            "[AssetMetaDataFactory] Unable to infer asset bundle dependancies because VuAssetBundleManager does not exist in the scene");
        return std::nullopt;
    }
    // Asks by bare name: the id "bundles/android/hero" is looked up as "hero".
    return manager->GetAssetBundleDependencies(fs::path(id).stem().string());
}

std::string AssetMetaDataFactory::GetAssetUrl(const std::string& assetPath, const std::string& id) {
    // The extension brings its own dot, so a format ending in "{id}{extension}" turns "ui/icon"
    // from "icon.png" into "ui/icon.png". Its case is kept as in the path.
    return Replace(Replace(urlFormat, "{id}", id), "{extension}", fs::path(assetPath).extension().string());
}

std::vector<std::string> AssetMetaDataFactory::GetAssetPlatforms(const std::string& assetType, const std::string& id) {
    if (assetType == SLAssetTypes::SL_TYPE_ASSET_BUNDLE && id.find('/') != std::string::npos) return {id.substr(0, id.find('/'))};
    return {std::string(SLAssetMetaData::PLATFORM_ANY)};
}

std::int64_t AssetMetaDataFactory::Hash(std::string_view bytes) { return SLAssetMetaData::ComputeHash(bytes); }

void AssetMetaDataFactory::FillHashAndFileSize(const std::string& assetPath, SLAssetMetaData& entry) {
    std::error_code error;
    // Folders and missing files leave hash and size untouched.
    if (!fs::is_regular_file(fs::path(assetPath), error)) return;
    const auto bytes = Engine::FileUtil::ReadFile(assetPath);
    if (!bytes) return;
    // Size and hash come from the same bytes, so they agree even if the file changes afterwards.
    entry.approximateFileSizeBytes = static_cast<std::int64_t>(bytes->size());
    entry.hash = Hash(*bytes);
}

AssetMetaDataFactory::SLAssetMetaData AssetMetaDataFactory::CreateAssetMetaData(const std::string& assetPath) {
    SLAssetMetaData entry;
    const std::string type = GetAssetType(assetPath);
    entry.assetType = type;
    auto idAndPlatforms = GetAssetIDAndPlatform(assetPath, type);
    entry.id = idAndPlatforms.id;
    entry.platforms = std::move(idAndPlatforms.platforms);
    entry.variation = GetAssetVariantion(assetPath, type);
    entry.format = GetAssetFormat(assetPath);
    entry.flags = GetAssetFlags(type, entry.variation);
    // The id is dereferenced here and for the url, so it must be set before these steps.
    entry.dependancies = GetAssetDependancies(type, *entry.id);
    entry.url = GetAssetUrl(assetPath, *entry.id);
    FillHashAndFileSize(assetPath, entry);
    return entry;
}

std::string AssetMetaDataFactory::MakePathRelativeToDataFolder(const std::string& assetPath) {
    const fs::path dataFolder = Engine::Application::dataPath();
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(assetPath), error);
    // Works on the text of the paths, without following links. With data in "/game/Assets",
    // "/game/Assets/ui/a.png" gives "Assets/ui/a.png" and "/other/a.png" gives "../other/a.png".
    return absolute.lexically_relative(dataFolder.parent_path()).generic_string();
}

}  // namespace Pemble::Unity::DataUploader
