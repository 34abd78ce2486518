#pragma once
// ContentBuilder: makes what a content bucket serves from a folder of assets: the files,
// the endpoint's primary catalogue, the routing file and asset bundles.
//
//   ContentBuilder::Options options;
//   options.sourceFolder = "data/Resources";   options.outputFolder = "build/content";
//   options.bundles.push_back({"cards", "art/cards", {"shared"}});
//   auto report = ContentBuilder::Build(options);
//
// Output, under the output folder: "GAME/{appVersion}/endpointRouting.json",
// "GAME/{appVersion}/{endpoint}/primaryCatalogue.json" and every file at its content path:
// the path after the first "Resources" folder, else relative to the source folder (bundles
// at "Bundles/{platform}/{name}"). Entries are filled as the
// upload tool fills them: type by extension, id without extension, packed game version as
// format, flags by type, MD5-based hash and size. A ".json" file is a nested catalogue
// only when it is an object with a "files" list; other JSON is data ("Text").

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/catalogue/SLCatalogue.h"

namespace Pemble::Unity::Sideloading {

class ContentBuilder {
public:
    struct BundleSource {
        std::string name;                      // the bundle identifier ("cards", "boxes/boxes")
        std::filesystem::path folder;          // its assets, one per file, named by file stem
        std::vector<std::string> dependencies;
    };
    struct Options {
        std::filesystem::path sourceFolder;
        std::filesystem::path outputFolder;
        std::string appVersion = "0.1.0";       // "x.y.z"; also the entries' format
        std::string endpoint = "live";
        std::string platform = "Android";
        std::string urlPattern = "https://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/{id}{extension}";
        std::vector<BundleSource> bundles;
        // Bundle files already built (a build's "StreamingAssets" folder), each served at
        // "Bundles/{platform}/{its path in the folder}" with the dependencies its manifest names.
        std::filesystem::path builtBundlesFolder;
        // Where the built files go instead of the output folder (a server storing them in its
        // bucket): given each file's path relative to the output folder and its bytes; false
        // with a reason when it could not be stored.
        std::function<bool(const std::filesystem::path&, std::string_view, std::string*)> sink;
    };
    struct Report {
        SLCatalogue catalogue;
        std::vector<std::filesystem::path> written;   // relative to the output folder
        std::vector<std::string> errors;
        bool ok() const { return errors.empty(); }
    };

    static Report Build(const Options& options);
    static std::string ClassifyType(const std::filesystem::path& file, std::string_view text);
    static SLAssetFlags FlagsFor(const SLAssetMetaData& entry);
};

}  // namespace Pemble::Unity::Sideloading
