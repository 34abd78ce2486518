// zephyra-content: builds the content a bucket serves (files, the primary catalogue, the
// routing file, asset bundles) from a folder of assets, and can upload it to the local
// backend's bucket.
//
//   zephyra-content --source data/Resources --out build/content --version 0.1.0
//       [--endpoint live] [--platform Android] [--url-pattern P] [--bundle name=folder[:dep,dep]]
//       [--upload http://127.0.0.1:8080 --bucket content --secret-file path]
//   zephyra-content --built-bundles data/StreamingAssets --baked-catalogue data/Resources/bakedCatalogue.txt
//
// The second form writes the game's built-in catalogue: an entry for each bundle the game
// carries, so the bundle manager knows their dependencies before any content is downloaded
// (run it whenever the art generator rebuilt the bundles).
//
// The title secret is read from a file (or ZEPH_TITLE_SECRET), never from the command line,
// so it does not show in process lists.

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "content/tool/ContentBuilder.h"
#include "core/base/DateTime.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/TextSplit.h"
#include "core/text/VuTextTools.h"
#include "engine/net/UrlEncoding.h"
#include "engine/platform/FileUtil.h"

namespace {

using Pemble::Unity::Sideloading::ContentBuilder;
namespace fs = std::filesystem;

int Usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "zephyra-content: " << problem << "\n";
    std::cerr << "usage: zephyra-content --source DIR --out DIR [--version X.Y.Z] [--endpoint ID] [--platform NAME]\n"
                 "                       [--url-pattern PATTERN] [--bundle NAME=DIR[:DEP,DEP]]...\n"
                 "                       [--upload URL --bucket NAME --secret-file FILE]\n"
                 "       zephyra-content --built-bundles DIR --baked-catalogue FILE [--version X.Y.Z] [--platform NAME]\n";
    return 2;
}

bool Upload(const std::string& server, const std::string& bucket, const std::string& secret, const fs::path& folder,
            const std::vector<fs::path>& files) {
    httplib::Client client(server);
    client.set_connection_timeout(5);
    client.set_read_timeout(30);
    client.set_write_timeout(30);
    client.set_url_encode(false);   // the paths below are encoded segment by segment; "#", "?" and "%" in names stay part of the name
    for (const auto& relative : files) {
        auto bytes = Engine::FileUtil::ReadFile(folder / relative);
        if (!bytes) {
            std::cerr << "zephyra-content: cannot read " << relative << "\n";
            return false;
        }
        const std::string path = "/storage/" + bucket + "/" + Engine::Url::EncodePath(relative.generic_string());
        auto answer = client.Put(path, httplib::Headers{{"X-SecretKey", secret}}, *bytes, "application/octet-stream");
        if (!answer || answer->status != 200) {
            std::cerr << "zephyra-content: upload of " << relative.generic_string() << " failed ("
                      << (answer ? std::to_string(answer->status) : httplib::to_string(answer.error())) << ")\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
    ContentBuilder::Options options;
    std::optional<std::string> uploadUrl, bucket, secretFile, bakedCatalogue;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> v = flag == "--help" ? std::nullopt : value();
        if (flag == "--help") return Usage("");
        if (!v) return Usage("missing value for " + flag);
        if (flag == "--source") options.sourceFolder = *v;
        else if (flag == "--out") options.outputFolder = *v;
        else if (flag == "--version") options.appVersion = *v;
        else if (flag == "--endpoint") options.endpoint = *v;
        else if (flag == "--platform") options.platform = *v;
        else if (flag == "--url-pattern") options.urlPattern = *v;
        else if (flag == "--upload") uploadUrl = *v;
        else if (flag == "--bucket") bucket = *v;
        else if (flag == "--secret-file") secretFile = *v;
        else if (flag == "--built-bundles") options.builtBundlesFolder = *v;
        else if (flag == "--baked-catalogue") bakedCatalogue = *v;
        else if (flag == "--bundle") {
            const auto equals = v->find('=');
            if (equals == std::string::npos) return Usage("--bundle needs NAME=DIR");
            ContentBuilder::BundleSource source;
            source.name = v->substr(0, equals);
            std::string rest = v->substr(equals + 1);
            if (const auto colon = rest.find(':'); colon != std::string::npos) {
                source.dependencies = Hexling::Core::SplitText(rest.substr(colon + 1), ",", Hexling::Core::EmptyParts::Skip);
                rest = rest.substr(0, colon);
            }
            source.folder = rest;
            options.bundles.push_back(std::move(source));
        } else {
            return Usage("unknown option " + flag);
        }
    }
    if (bakedCatalogue) {
        if (options.builtBundlesFolder.empty() || !options.sourceFolder.empty() || !options.bundles.empty() || uploadUrl)
            return Usage("--baked-catalogue takes --built-bundles only");
        options.sink = [](const fs::path&, std::string_view, std::string*) { return true; };   // entries only, no files
        const auto report = ContentBuilder::Build(options);
        for (const auto& problem : report.errors) std::cerr << "zephyra-content: " << problem << "\n";
        if (!report.ok()) return 1;
        Pemble::Unity::Sideloading::SLCatalogue baked;
        baked.timeCreated = Hexling::Core::DateTime::UnixEpoch();   // the same bundles give the same file
        for (const auto& entry : report.catalogue.files)
            if (entry.IsType(Pemble::Unity::Sideloading::SLAssetTypes::SL_TYPE_ASSET_BUNDLE)) baked.files.push_back(entry);
        std::string error;
        if (!Engine::FileUtil::WriteFileAtomically(*bakedCatalogue, baked.ToJson(true) + "\n", &error)) {
            std::cerr << "zephyra-content: cannot write " << *bakedCatalogue << ": " << error << "\n";
            return 1;
        }
        std::cout << "zephyra-content: " << baked.files.size() << " built-in bundles in " << *bakedCatalogue << "\n";
        return 0;
    }
    if (options.outputFolder.empty() || (options.sourceFolder.empty() && options.bundles.empty() && options.builtBundlesFolder.empty()))
        return Usage("--out and --source (or --bundle, --built-bundles) are needed");

    const auto report = ContentBuilder::Build(options);
    for (const auto& problem : report.errors) std::cerr << "zephyra-content: " << problem << "\n";
    std::cout << "zephyra-content: " << report.catalogue.files.size() << " entries, " << report.written.size() << " files written to "
              << options.outputFolder.string() << "\n";
    if (!report.ok()) return 1;

    if (uploadUrl) {
        if (!bucket) return Usage("--upload needs --bucket");
        std::string secret;
        if (secretFile) {
            auto text = Engine::FileUtil::ReadFile(*secretFile, 4096);
            if (!text) return Usage("cannot read the secret file");
            secret = *text;
            while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
        } else if (const char* fromEnvironment = std::getenv("ZEPH_TITLE_SECRET")) {
            secret = fromEnvironment;
        }
        if (!Upload(*uploadUrl, *bucket, secret, options.outputFolder, report.written)) return 1;
        std::cout << "zephyra-content: uploaded to " << *uploadUrl << "/storage/" << *bucket << "/\n";
    }
    return 0;
}
