/*
 * Turns a source folder, bundle folders and prebuilt bundles into the tree a content bucket
 * serves, with a catalogue entry for each stored file. Build runs in stages: loose files, bundles
 * packed here, bundles already built, then the catalogue and routing file, which come last because
 * the catalogue is filled by the earlier stages. Each stage reads bytes, makes an entry, sets its
 * flags from its type and passes the bytes to Write, which sends them to the sink or to disk.
 * Problems collect in the shared Report and the build goes on, so callers must check ok().
 */
#include "content/tool/ContentBuilder.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <system_error>

#include "content/routing/SelfServeEndpoint.h"
#include "core/base/Version.h"
#include "engine/net/UrlEncoding.h"
#include "engine/platform/FileUtil.h"
#include "engine/resources/AssetBundle.h"

namespace Pemble::Unity::Sideloading {

namespace fs = std::filesystem;

namespace {
std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
    // The search resumes after the inserted value, so a value that itself contains the placeholder
    // cannot make this loop forever.
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

// Kinds for assets inside a bundle, separate from the catalogue types of ClassifyType: here a
// ".json" is plain text whatever it holds.
std::string BundleKind(const fs::path& file) {
    const std::string extension = Lower(file.extension().string());
    if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") return "texture";
    if (extension == ".prefab" || extension == ".template") return "template";
    if (extension == ".txt" || extension == ".json") return "text";
    return "data";
}

// The file's path under the first "Resources" folder in its path, else under the source folder.
fs::path ContentPath(const fs::path& file, const fs::path& source) {
    // The path is made absolute first so that a source given as "Resources/Cards" still has the
    // slash before "Resources" that the search needs. "/work/Resources/Cards/a.txt" gives
    // "Cards/a.txt".
    const std::string text = fs::absolute(file).generic_string();
    const auto at = text.find("/Resources/");
    if (at != std::string::npos) return fs::path(text.substr(at + std::string("/Resources/").size()));
    return fs::relative(file, source);
}

// A sink replaces the disk completely. Returns false after adding the reason to the report, and
// callers use that to keep a file that was not stored out of the catalogue.
bool Write(const ContentBuilder::Options& options, const fs::path& relative, std::string_view bytes, ContentBuilder::Report& report) {
    std::string error;
    const bool stored = options.sink ? options.sink(relative, bytes, &error)
                                     : Engine::FileUtil::WriteFileAtomically(options.outputFolder / relative, bytes, &error);
    if (!stored) {
        report.errors.push_back("Unable to write " + relative.generic_string() + ": " + error);
        return false;
    }
    report.written.push_back(relative);
    return true;
}
}  // namespace

std::string ContentBuilder::ClassifyType(const fs::path& file, std::string_view text) {
    const std::string extension = Lower(file.extension().string());
    if (extension == ".txt" || extension == ".html" || extension == ".htm" || extension == ".xml" || extension == ".jsn")
        return std::string(SLAssetTypes::SL_TYPE_TEXT);
    if (extension == ".png" || extension == ".gif" || extension == ".jpg" || extension == ".jpeg" || extension == ".tiff")
        return std::string(SLAssetTypes::SL_TYPE_TEXTURE);
    if (extension == ".json") {
        // With exceptions turned off, malformed JSON parses to a discarded value, which is not an
        // object, so a broken ".json" is classified as Text instead of ending the build.
        const auto json = nlohmann::json::parse(text, nullptr, false);
        const bool isCatalogue = json.is_object() && json.contains("files") && json["files"].is_array();
        return std::string(isCatalogue ? SLAssetTypes::SL_TYPE_CATALOGUE : SLAssetTypes::SL_TYPE_TEXT);
    }
    // Any other extension, or none, counts as an asset bundle.
    return std::string(SLAssetTypes::SL_TYPE_ASSET_BUNDLE);
}

// Reads assetType and variation, so both must be set before the call. Text and bundles without a
// variation become required; a texture, a nested catalogue or a bundle with a variation is only
// secured in the cache.
SLAssetFlags ContentBuilder::FlagsFor(const SLAssetMetaData& entry) {
    const auto protectedRequired = SLAssetFlags::required | SLAssetFlags::secureInCache | SLAssetFlags::automaticallyDownload;
    if (entry.IsType(SLAssetTypes::SL_TYPE_TEXT)) return protectedRequired;
    if (entry.IsType(SLAssetTypes::SL_TYPE_DIRECTORY)) return SLAssetFlags::secureInCache | SLAssetFlags::notDownloadable;
    if (entry.IsType(SLAssetTypes::SL_TYPE_ASSET_BUNDLE) && !entry.variation) return protectedRequired;
    return SLAssetFlags::secureInCache;
}

ContentBuilder::Report ContentBuilder::Build(const Options& options) {
    Report report;
    const std::int64_t format = Hexling::Core::Version(options.appVersion).AsUInt();
    const fs::path endpointFolder = fs::path("GAME") / options.appVersion / options.endpoint;
    auto makeEntry = [&](const std::string& id, const std::string& type, const std::string& extension, std::string_view bytes) {
        SLAssetMetaData entry;
        entry.id = id;
        entry.assetType = type;
        // Only the id and extension are filled in here. Placeholders such as {hostname} and
        // {endpoint} stay in the stored URL, so the entry is not tied to one bucket.
        std::string url = options.urlPattern;
        // The id is a file path (it may hold spaces or "#"); in the URL each segment is encoded.
        ReplaceAll(url, "{id}", Engine::Url::EncodePath(id));
        ReplaceAll(url, "{extension}", Engine::Url::EncodePath(extension));
        entry.url = url;
        entry.hash = SLAssetMetaData::ComputeHash(bytes);
        entry.approximateFileSizeBytes = static_cast<std::int64_t>(bytes.size());
        entry.format = format;
        entry.platforms = std::vector<std::string>{std::string(SLAssetMetaData::PLATFORM_ANY)};
        return entry;
    };

    std::error_code error;
    if (!options.sourceFolder.empty()) {
        if (!fs::is_directory(options.sourceFolder, error)) report.errors.push_back("No source folder " + options.sourceFolder.string());
        std::vector<fs::path> files;
        // On a folder that cannot be opened this yields the end iterator and sets the error, so
        // the loop is skipped and the bundle stages still run.
        for (auto it = fs::recursive_directory_iterator(options.sourceFolder, error); !error && it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file()) files.push_back(it->path());
        // Directory order is unspecified; sorting gives the catalogue the same order on each build
        // of the same files.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const fs::path relative = ContentPath(file, options.sourceFolder);
            auto bytes = Engine::FileUtil::ReadFile(file);
            if (!bytes) {
                report.errors.push_back("Unable to read " + file.string());
                continue;
            }
            fs::path withoutExtension = relative;
            // Drops the last extension only: "Cards/a.b.txt" gets the id "Cards/a.b" and the URL
            // extension ".txt". The extension keeps its original case, while the type check
            // ignores case.
            withoutExtension.replace_extension();
            auto entry = makeEntry(withoutExtension.generic_string(), ClassifyType(file, *bytes), file.extension().string(), *bytes);
            entry.flags = FlagsFor(entry);
            if (Write(options, endpointFolder / relative, *bytes, report)) report.catalogue.files.push_back(entry);
        }
    }

    for (const auto& bundle : options.bundles) {
        Engine::AssetBundle::Contents contents;
        contents.name = bundle.name;
        contents.dependencies = bundle.dependencies;
        std::vector<fs::path> files;
        // Not recursive: files in subfolders do not become part of the bundle.
        for (const auto& item : fs::directory_iterator(bundle.folder, error))
            if (item.is_regular_file()) files.push_back(item.path());
        if (error) report.errors.push_back("No bundle folder " + bundle.folder.string());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            auto bytes = Engine::FileUtil::ReadFile(file);
            if (bytes) contents.assets.push_back({file.stem().string(), BundleKind(file), std::move(*bytes)});
        }
        const std::string bytes = Engine::AssetBundle::Build(contents);
        const std::string id = "Bundles/" + options.platform + "/" + bundle.name;
        // The empty extension makes {extension} vanish, so the URL ends with the id, as in
        // "Bundles/Android/cards", which is also the path the file is written to.
        auto entry = makeEntry(id, std::string(SLAssetTypes::SL_TYPE_ASSET_BUNDLE), "", bytes);
        // Replaces the any-platform value set by makeEntry, since a bundle is built for one
        // platform.
        entry.platforms = std::vector<std::string>{options.platform};
        entry.dependancies = bundle.dependencies;
        entry.flags = FlagsFor(entry);
        if (Write(options, endpointFolder / id, bytes, report)) report.catalogue.files.push_back(entry);
    }

    if (!options.builtBundlesFolder.empty()) {
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(options.builtBundlesFolder, error); !error && it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file()) files.push_back(it->path());
        if (error) report.errors.push_back("No bundle folder " + options.builtBundlesFolder.string());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            auto bytes = Engine::FileUtil::ReadFile(file, Engine::AssetBundle::kMaxBundleBytes);
            std::string why;
            // Loaded to prove that the file is a readable bundle and to get its dependencies; the
            // bytes stored below are the original ones. The reason stays empty when the file
            // itself could not be read.
            const auto bundle = bytes ? Engine::AssetBundle::LoadFromMemory(*bytes, &why) : nullptr;
            if (!bundle) {
                report.errors.push_back("The bundle " + file.string() + " cannot be read" + (why.empty() ? std::string() : ": " + why));
                continue;
            }
            const std::string id = "Bundles/" + options.platform + "/" + fs::relative(file, options.builtBundlesFolder).generic_string();
            auto entry = makeEntry(id, std::string(SLAssetTypes::SL_TYPE_ASSET_BUNDLE), "", *bytes);
            entry.platforms = std::vector<std::string>{options.platform};
            entry.dependancies = bundle->dependencies();
            entry.flags = FlagsFor(entry);
            if (Write(options, endpointFolder / id, *bytes, report)) report.catalogue.files.push_back(entry);
        }
    }

    // Neither this file nor the routing file gets a catalogue entry, though both are listed in
    // written.
    Write(options, endpointFolder / "primaryCatalogue.json", report.catalogue.ToJson(true), report);
    SelfServeEndpointCollection routing;
    SelfServeEndpoint endpoint;
    endpoint.id = options.endpoint;
    endpoint.isActive = true;
    routing.endpoints.push_back(endpoint);
    // Sits one level above the endpoint folder, because a client reads it to learn which endpoint
    // to use. It names just the endpoint of this build, marked active.
    Write(options, fs::path("GAME") / options.appVersion / "endpointRouting.json", routing.ToJson(true), report);
    return report;
}

}  // namespace Pemble::Unity::Sideloading
