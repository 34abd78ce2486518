/*
 * Checks the content path from a source folder to a loaded asset. The first test covers how files
 * are typed and flagged when a bucket is built. The second builds a bucket on disk, serves it over
 * a loopback HTTP server, lets the sideloader download it into the cache, and then loads the same
 * id through the asset loader. Order matters there: the cache is loaded before the sideloader that
 * fills it, and the asset loader comes last.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "content/cache/VuSideloadingCache.h"
#include "content/loader/PembleAssetLoader.h"
#include "content/net/EngineContentHttp.h"
#include "content/sideloader/VuSideloader.h"
#include "content/tool/ContentBuilder.h"
#include "core/assets/VuAssetLoader.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/SceneObject.h"
#include "tests/content/ContentFixture.h"
#include "tests/content/LoopbackServer.h"

namespace ContentTests {
namespace {

using namespace Pemble::Unity::Sideloading;
using Hexling::Core::VuAssetLoader;
namespace fs = std::filesystem;

TEST(ContentBuilderTypes, FilesAreClassifiedAndFlaggedAsTheUploadToolDoes) {
    struct Case {
        const char* file;
        const char* text;
        const char* type;
        int flags;
    };
    // The extension is matched without regard to case, so Tips.TXT is Text. A .json file is
    // decided by its content: an object with a files list is a Catalogue, while other objects and
    // text that does not parse stay Text. A name with no extension counts as an AssetBundle.
    const Case cases[] = {
        {"a/Tips.TXT", "x", "Text", 11},
        {"a/Logo.png", "x", "Texture", 2},
        {"a/Nested.json", R"({"files": []})", "Catalogue", 2},
        {"a/StaticVariables.json", R"({"energy": 5})", "Text", 11},
        {"a/Broken.json", "{", "Text", 11},
        {"a/cards", "x", "AssetBundle", 11},
    };
    for (const auto& c : cases) {
        SLAssetMetaData entry;
        entry.assetType = ContentBuilder::ClassifyType(c.file, c.text);
        EXPECT_EQ(*entry.assetType, c.type) << c.file;
        EXPECT_EQ(static_cast<int>(ContentBuilder::FlagsFor(entry)), c.flags) << c.file;
    }
}

class BucketToGameTest : public ContentFixture {
protected:
    // Sleeping a millisecond in the condition gives downloads and file work on other threads real
    // time; frames run back to back could use up the limit first.
    bool RunRealtime(const std::function<bool()>& done, int frames = 10000) {
        return RunUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return done();
            },
            frames);
    }
};

// A tuning value changed in the bucket reaches the game's loads on the next start, ahead of
// the built-in copy; a start without the bucket keeps what the cache already holds.
TEST_F(BucketToGameTest, ChangedContentInTheBucketReachesTheGameAheadOfTheBuiltInCopy) {
    WriteResource("StaticData/StaticVariables.json", R"({"maxEnergy": 10})");
    const fs::path assets = env().root() / "assets" / "Resources";
    fs::create_directories(assets / "StaticData");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Build reads the folder.
    std::ofstream(assets / "StaticData" / "StaticVariables.json") << R"({"maxEnergy": 12})";
    ContentBuilder::Options options;
    options.sourceFolder = assets;
    options.outputFolder = env().root() / "bucket";
    options.appVersion = "1.2.3";
    options.urlPattern = "http://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/{id}{extension}";
    ASSERT_TRUE(ContentBuilder::Build(options).ok());

    auto cache = VuSideloadingCache::Create();
    {
        Hexling::Core::LoadModuleContext context;
        auto loading = runtime().StartRoutine(cache->LoadModule(context));
        ASSERT_TRUE(RunRealtime([&] { return !loading.isRunning(); }));
    }
    {
        // The server lives only in this block. The load further down therefore cannot fetch
        // anything from it and depends on what the cache kept.
        LoopbackServer server(options.outputFolder, "/content");
        VuContentHttp::Install(std::make_shared<EngineContentHttp>());
        auto* sideloader = Engine::SceneObject::Create("Sideloader")->AddComponent<VuSideloader>();
        // The second value matches the /content prefix the server was given, so the
        // {hostname}/{bucket} part of the patterns leads to the output folder.
        sideloader->selfServeSources = {{server.host(), "content"}};
        sideloader->endpointRoutingPath = "http://{hostname}/{bucket}/GAME/{appVersion}/endpointRouting.json?t={random}";
        sideloader->primaryCataloguePath = "http://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/primaryCatalogue.json?t={random}";
        Hexling::Core::LoadModuleContext context;
        auto loading = sideloader->StartCoroutine(sideloader->LoadModule(context));
        ASSERT_TRUE(RunRealtime([&] { return !loading.isRunning(); }));
        EXPECT_TRUE(context.isSuccessful);
        EXPECT_EQ(sideloader->currentEndpoint(), "live");
        EXPECT_EQ(sideloader->GetAssetContext("StaticData/StaticVariables", std::nullopt)->state, SLAssetState::Downloaded);
        VuContentHttp::Install(nullptr);
    }

    auto loader = Pemble::Unity::PembleAssetLoader::Create();
    Hexling::Core::LoadModuleContext context;
    auto loading = runtime().StartRoutine(loader->LoadModule(context));
    ASSERT_TRUE(RunRealtime([&] { return !loading.isRunning(); }));
    const auto tuning = VuAssetLoader::LoadAsset<Engine::TextAsset>("StaticData/StaticVariables");
    ASSERT_TRUE(tuning);
    // The built-in copy says 10 and the bucket said 12, so the number shows which source answered.
    EXPECT_EQ(tuning->text(), R"({"maxEnergy": 12})");
    Pemble::Unity::PembleAssetLoader::Dump();
    VuAssetLoader::ClearRegistriesForTests();
}

}  // namespace
}  // namespace ContentTests
