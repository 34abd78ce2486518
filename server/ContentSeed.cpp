#include "server/ContentSeed.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "content/tool/ContentBuilder.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace Zeph::Server {

using Pemble::Unity::Sideloading::ContentBuilder;

void SeedContentBucket(Database& db, const ServerOptions& options, std::int64_t nowMs) {
    if (options.contentFolder.empty() || options.contentBucket.empty()) return;
    const std::string version = options.contentVersion.empty() ? Engine::Application::version() : options.contentVersion;
    const std::string marker = "content-seeded:" + options.contentBucket + ":" + version;
    {
        auto seeded = db.Prepare("SELECT 1 FROM meta WHERE key = ?");
        seeded.Bind(1, marker);
        if (seeded.Step()) return;
    }
    if (std::error_code error; !std::filesystem::is_directory(options.contentFolder, error)) {
        // Not marked: a later start that finds the folder still fills the bucket.
        Engine::Log::Warning("[LocalBackend] No content folder " + options.contentFolder.string() + "; the bucket \"" +
                             options.contentBucket + "\" is not filled");
        return;
    }
    // The catalogue is written through the one JSON writer; a stand-alone server has none yet.
    if (!Hexling::Core::VuTextTools::jsonSerializer)
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();

    std::error_code ignored;
    Database::Transaction transaction(db);
    int stored = 0;
    ContentBuilder::Options build;
    build.sourceFolder = options.contentFolder;
    // The bundles the game carries built in ("StreamingAssets" beside its resources) are served too,
    // so a device takes the bucket's copy of a bundle when it differs from its own.
    if (const auto bundles = options.contentFolder.parent_path() / "StreamingAssets"; std::filesystem::is_directory(bundles, ignored))
        build.builtBundlesFolder = bundles;
    build.appVersion = version;
    build.urlPattern = "http://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/{id}{extension}";
    build.sink = [&](const std::filesystem::path& relative, std::string_view bytes, std::string*) {
        auto s = db.Prepare("INSERT OR IGNORE INTO storage(bucket, path, bytes, updated) VALUES(?, ?, ?, ?)");
        s.Bind(1, options.contentBucket).Bind(2, relative.generic_string()).Bind(3, bytes).Bind(4, nowMs).Run();
        stored += static_cast<int>(db.changes());
        return true;
    };
    const auto report = ContentBuilder::Build(build);
    for (const auto& problem : report.errors) Engine::Log::Error("[LocalBackend] Content seed: " + problem);
    auto mark = db.Prepare("INSERT INTO meta(key, value) VALUES(?, '1')");
    mark.Bind(1, marker).Run();
    transaction.Commit();
    Engine::Log::Info("[LocalBackend] Filled the bucket \"" + options.contentBucket + "\" with " + std::to_string(stored) + " files for version " +
                      version);
}

} // namespace Zeph::Server
