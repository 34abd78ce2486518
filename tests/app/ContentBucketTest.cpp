/*
 * Runs the content path against a local backend whose bucket is seeded from a temporary resources
 * folder. The tests start the server, change the bucket or try to, and then read the result
 * through a new start of the content modules or straight over HTTP. Starting the server again on
 * the same database keeps earlier uploads, which is what makes an edit visible to the next start.
 * The HTTP client, the caches, the asset registries and the game version are process-wide, so
 * whatever one start or test sets up has to be cleared before the next.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "content/cache/VuSideloadingCache.h"
#include "content/loader/PembleAssetLoader.h"
#include "content/net/EngineContentHttp.h"
#include "content/sideloader/ContentSource.h"
#include "content/sideloader/VuSideloader.h"
#include "content/tool/ContentBuilder.h"
#include "core/assets/VuAssetLoader.h"
#include "core/base/HexlingConstants.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "engine/object/Object.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/SceneObject.h"
#include "persistence/security/VuCryptography.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalBackend.h"
#ifdef ZEPH_OPERATOR_TOOLS
#include "core/assets/VuUnityResourceAssetLoader.h"
#include "core/loader/HexlingLoader.h"
#include "devtools/operator/DataUploader.h"
#include "devtools/operator/UploadBrowsers.h"
#include "devtools/operator/UploadFileScreen.h"
#include "devtools/operator/UploaderScene.h"
#include "devtools/operator/VuS3Context.h"
#include "ui/manager/VuUIManager.h"
#endif

namespace {

using namespace Pemble::Unity::Sideloading;
using Hexling::Core::VuAssetLoader;

// Both ends use this one constant: the backend receives it as its titleSecret, and the uploads
// present it in a header or through the storage context.
constexpr const char* kSecret = "BUCKETSECRET0123456789BUCKETSECRET0123456789BUCKET";

// The operator's edit: the changed tuning file and its catalogue, built and uploaded as the
// content tool does it.
bool UploadEditedTuning(const std::string& serverUrl, const std::filesystem::path& root) {
    // The path below Resources repeats that of the seeded tuning file, so the build gives the edit
    // the same place in the bucket and replaces the old file instead of adding another.
    const std::filesystem::path edited = root / "edited" / "Resources";
    std::filesystem::create_directories(edited / "StaticData");
    // The temporary stream closes at the end of the statement, so the text is on disk before Build
    // reads it.
    std::ofstream(edited / "StaticData" / "StaticVariables.json") << R"({"maxEnergy": 12})";
    ContentBuilder::Options build;
    build.sourceFolder = edited;
    build.outputFolder = root / "edited" / "bucket";
    // Has to equal the game version set in SetUp and the contentVersion given to the server,
    // because it is part of the address under which the game looks for its catalogue.
    build.appVersion = "1.2.3";
    build.urlPattern = "http://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/{id}{extension}";
    const auto report = ContentBuilder::Build(build);
    if (!report.ok()) return false;
    httplib::Client http(serverUrl);
    // The written paths are relative to the output folder and become the object names in the
    // bucket unchanged; generic_string keeps forward slashes on every platform. The first failed
    // request ends the upload, and objects sent before it stay in the bucket.
    for (const auto& relative : report.written) {
        std::ifstream file(build.outputFolder / relative, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto put = http.Put("/storage/content/" + relative.generic_string(), httplib::Headers{{"X-SecretKey", kSecret}}, bytes,
                            "application/octet-stream");
        // A null result means that no answer came at all, so it is tested before the status is
        // read.
        if (!put || put->status != 200) return false;
    }
    return true;
}

// The game's content path end to end: a local backend that fills its bucket from the game's
// own resources folder, and game starts that sideload from it and load through the asset loader.
class ContentBucket : public TestSupport::EngineTest {
protected:
    // The temporary resources folder is chosen before the tuning is written, since StartServer
    // later hands the current resources folder to the backend as the source of its bucket.
    void SetUp() override {
        EngineTest::SetUp();
        env().UseTemporaryResources();
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        // With no encryptor or decryptor set, the tests can write and compare the files as plain
        // JSON.
        Hexling::Core::Security::VuCryptography::SetEncryptor(nullptr);
        Hexling::Core::Security::VuCryptography::SetDecryptor(nullptr);
        Hexling::Core::HexlingConstants::SetGameVersion(Hexling::Core::Version("1.2.3"));
        WriteResource("StaticData/StaticVariables.json", R"({"maxEnergy": 10})");
    }
    // The backend is stopped before the base class tears down, because its database lies under the
    // test's root folder. The cache is dumped only if it exists, as a finished start has already
    // dropped its own.
    void TearDown() override {
        VuContentHttp::Install(nullptr);
        if (VuSideloadingCache::Exists()) VuSideloadingCache::Dump();
        Hexling::Core::HexlingConstants::ResetGameVersion();
        backend.Stop();
        EngineTest::TearDown();
    }

    void StartServer() {   // again: a restart on the same database
        TestSupport::LocalBackendOptions options;
        // The same path on each call, so a second start finds the objects uploaded before it.
        options.databasePath = env().root() / "backend" / "server.db";
        options.contentFolder = Engine::Resources::folder();
        options.contentVersion = "1.2.3";
        options.titleSecret = kSecret;
        ASSERT_TRUE(backend.Start(env().root(), options));
    }

    // The backend answers in real time while RunUntil counts its own steps. The sleep of a
    // millisecond per step keeps a fast loop from using up its limit before an answer can arrive.
    bool RunRealtime(const std::function<bool()>& done) {
        return RunUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return done();
        });
    }

    // One start of the game's content modules against the server's bucket "content"; the
    // tuning text the asset loader then gives.
    std::string StartGameAndReadTuning() {
        // The order is cache, HTTP client, sideloader, asset loader, and each load is waited for
        // before the next begins, because the later ones build on what the earlier ones set up.
        // The blocks keep each context alive until its load has ended. Failures are recorded with
        // EXPECT, as the function returns a string.
        auto cache = VuSideloadingCache::Create();
        {
            Hexling::Core::LoadModuleContext context;
            auto loading = runtime().StartRoutine(cache->LoadModule(context));
            EXPECT_TRUE(RunRealtime([&] { return !loading.isRunning(); }));
        }
        VuContentHttp::Install(std::make_shared<EngineContentHttp>());
        auto* holder = Engine::SceneObject::Create("Sideloader");
        auto* sideloader = holder->AddComponent<VuSideloader>();
        // The same server path that the uploads write to, so the game reads exactly the bucket the
        // tests change.
        const auto source = ContentSource::Parse(backend.server().url() + "/storage/content");
        EXPECT_TRUE(source);
        if (source) source->ApplyTo(*sideloader);
        {
            Hexling::Core::LoadModuleContext context;
            auto loading = sideloader->StartCoroutine(sideloader->LoadModule(context));
            EXPECT_TRUE(RunRealtime([&] { return !loading.isRunning(); }));
            EXPECT_TRUE(context.isSuccessful);
        }
        // Taken out once the download is over, so the asset loader has no client to fetch with and
        // the tuning must come from what was already stored.
        VuContentHttp::Install(nullptr);
        auto loader = Pemble::Unity::PembleAssetLoader::Create();
        {
            Hexling::Core::LoadModuleContext context;
            auto loading = runtime().StartRoutine(loader->LoadModule(context));
            EXPECT_TRUE(RunRealtime([&] { return !loading.isRunning(); }));
        }
        const auto tuning = VuAssetLoader::LoadAsset<Engine::TextAsset>("StaticData/StaticVariables");
        std::string text = tuning ? tuning->text() : std::string("<none>");
        // Drops all that this start created, so that a second call in the same test builds
        // everything anew and cannot answer from objects still in memory.
        Pemble::Unity::PembleAssetLoader::Dump();
        VuAssetLoader::ClearRegistriesForTests();
        Engine::Object::DestroyImmediate(holder);
        VuSideloadingCache::Dump();
        return text;
    }

    TestSupport::LocalBackend backend;
};

// The resources folder still says 10 after the upload. Reading 10 first proves that the seeding
// works, and reading 12 afterwards can come only from the bucket, since seeding it again would
// bring back the 10.
TEST_F(ContentBucket, ATuningChangeInTheSeededBucketReachesTheGameOnTheNextStart) {
    StartServer();
    EXPECT_EQ(StartGameAndReadTuning(), R"({"maxEnergy": 10})");   // the bucket holds the game's own data

    ASSERT_TRUE(UploadEditedTuning(backend.server().url(), env().root()));
    StartServer();   // a restart must not seed the bucket again over the change
    EXPECT_EQ(StartGameAndReadTuning(), R"({"maxEnergy": 12})");
}

}  // namespace

#ifdef ZEPH_OPERATOR_TOOLS
// The upload tool's flow on the same bucket: the edited file's entry against the published
// catalogue, the changed file and then the new catalogue sent through the storage context, and
// the next start of the game reads the edit.
TEST_F(ContentBucket, TheUploadToolPublishesAnEditedFileThatTheNextStartReads) {
    using namespace Pemble::Unity::DataUploader;
    StartServer();
    EXPECT_EQ(StartGameAndReadTuning(), R"({"maxEnergy": 10})");

    const auto edited = env().root() / "operator" / "Resources" / "StaticData" / "StaticVariables.json";
    std::filesystem::create_directories(edited.parent_path());
    std::ofstream(edited) << R"({"maxEnergy": 14})";
    AssetMetaDataFactory factory;
    factory.urlFormat = "http://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/{id}{extension}";
    SLCatalogue local;
    auto entry = factory.CreateAssetMetaData(edited.generic_string());
    // Replaces the address made by the factory with the path of the local file, which is where the
    // upload takes its bytes from.
    entry.url = edited.generic_string();
    local.files.push_back(entry);

    httplib::Client http(backend.server().url());
    // The factory's pattern with version 1.2.3 and endpoint live filled in, below the storage path
    // of the bucket "content".
    auto published = http.Get("/storage/content/GAME/1.2.3/live/primaryCatalogue.json");
    ASSERT_TRUE(published && published->status == 200);
    const auto remote = SLCatalogue::Parse(published->body);
    ASSERT_TRUE(remote);
    // The one local file counts as different, because its 14 stands against the published 10.
    ASSERT_EQ(UploadFileScreen::Differences(local, *remote).size(), 1u);

    auto context = Pemble::Unity::AWS::VuS3Context::FromUserAccessSecret("operator", kSecret, "us-east-1", backend.server().url());
    UploadFileScreen screen({"live/"}, local, *remote, factory, {"content", "GAME/1.2.3/live/", 16});
    // The catalogue comes last so that it is never published ahead of a file it describes.
    ASSERT_EQ(screen.assetUploadRequests.size(), 2u) << "the file, then the catalogue";
    // The edited entry takes the place of the one with its id, so the number of entries stays the
    // same. A smaller number would make published files vanish for the game.
    EXPECT_EQ(screen.primaryCatalogueToUpload.files.size(), remote->files.size()) << "every published entry stays";
    // Empty until the callback has run, so the wait can tell "not finished" from "finished with a
    // failure".
    std::optional<bool> done;
    screen.Upload(*context, [&](bool ok) { done = ok; });
    ASSERT_TRUE(RunRealtime([&] { return done.has_value(); }));
    EXPECT_TRUE(*done);
    EXPECT_EQ(screen.progressLabel(), "Uploading: %100");

    StartServer();
    EXPECT_EQ(StartGameAndReadTuning(), R"({"maxEnergy": 14})");
}

// A file that is gone by its turn is a failed upload, and the catalogue then stays unpublished.
TEST_F(ContentBucket, AVanishedFileFailsItsUploadAndKeepsTheCatalogueUnpublished) {
    using namespace Pemble::Unity::DataUploader;
    StartServer();
    const auto gone = env().root() / "operator" / "Resources" / "StaticData" / "Gone.json";
    std::filesystem::create_directories(gone.parent_path());
    std::ofstream(gone) << R"({"a": 1})";
    AssetMetaDataFactory factory;
    SLCatalogue local;
    auto entry = factory.CreateAssetMetaData(gone.generic_string());
    entry.url = gone.generic_string();
    local.files.push_back(entry);
    httplib::Client http(backend.server().url());
    // Kept to compare the catalogue's text after the failed upload.
    const auto before = http.Get("/storage/content/GAME/1.2.3/live/primaryCatalogue.json");
    ASSERT_TRUE(before && before->status == 200);

    auto context = Pemble::Unity::AWS::VuS3Context::FromUserAccessSecret("operator", kSecret, "us-east-1", backend.server().url());
    // Compared with an empty catalogue, the file counts as new and is queued for upload.
    UploadFileScreen screen({"live/"}, local, SLCatalogue(), factory, {"content", "GAME/1.2.3/live/", 16});
    // Removed only after the entry and the screen were made, so the upload is already planned when
    // the file turns out to be missing.
    std::filesystem::remove(gone);
    std::vector<std::string> statuses;
    screen.onStatus = [&](std::size_t, const std::string& status) { statuses.push_back(status); };
    std::optional<bool> done;
    screen.Upload(*context, [&](bool ok) { done = ok; });
    // Made while the first upload is still running. Its callback must never be called, and the two
    // statuses checked below show that nothing was queued twice.
    screen.Upload(*context, [&](bool) { ADD_FAILURE() << "a second press sends nothing"; });
    ASSERT_TRUE(RunRealtime([&] { return done.has_value(); }));
    EXPECT_FALSE(*done);
    // The first is the missing file, the second the catalogue, which is given up because a file
    // before it failed.
    EXPECT_EQ(statuses, (std::vector<std::string>{"Failed", "Failed"}));
    EXPECT_TRUE(screen.progressFailed());
    EXPECT_EQ(http.Get("/storage/content/GAME/1.2.3/live/StaticData/Gone.json")->status, 404) << "no empty object";
    // Equal text shows that the game would still see the catalogue as it was before the attempt.
    EXPECT_EQ(http.Get("/storage/content/GAME/1.2.3/live/primaryCatalogue.json")->body, before->body);
}
#endif

#ifdef ZEPH_OPERATOR_TOOLS
namespace {

// The operator's whole round through the tool's screens: a data file edited in the operator's
// copy, its endpoint opened, the published files compared, the change uploaded; the next start
// of the game reads the edit from the bucket.
TEST_F(ContentBucket, AnEditUploadedThroughTheToolsScreensReachesTheNextStart) {
    using namespace Pemble::Unity::DataUploader;
    StartServer();
    EXPECT_EQ(StartGameAndReadTuning(), R"({"maxEnergy": 10})");

    const auto work = env().root() / "operator";
    const auto edited = work / "Data" / "Resources" / "StaticData" / "StaticVariables.json";
    std::filesystem::create_directories(edited.parent_path());
    std::ofstream(edited) << R"({"maxEnergy": 16})";
    // A catalogue placed where the local file browser looks for this endpoint's one. It names the
    // folder Data within the working folder, so the browser has files to list without anyone
    // choosing a folder first.
    const auto cache = LocalFileBrowserScreen::GetLocalCataloguePathForEndpoint({"live/"}, work);
    std::filesystem::create_directories(cache.parent_path());
    std::ofstream(cache) << R"({"timeCreated": "2026-01-01T00:00:00Z", "files": [{"id": "Data", "assetType": "Folder", "url": "Data"}]})";
    const auto secret = env().root() / "bucket-secret.txt";
    // The newline at the end of the file is not part of the secret that the server knows.
    std::ofstream(secret) << kSecret << "\n";
    // The tool's screens from the repository's templates.
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(ZEPH_SOURCE_DIR) / "data/Resources/UI/Debug")) {
        std::ifstream in(file.path(), std::ios::binary);
        // The fixture's temporary resources folder lacks these templates, so they are copied in
        // before any screen is created from them.
        WriteResource("UI/Debug/" + file.path().filename().string(), std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }

    {
        // The tool lives in its own block, since it shares the process-wide asset registries with
        // the game start that follows and has to be gone by then.
        auto manager = Pemble::Unity::UI::VuUIManager::Create();
        auto* canvas = BuildUploaderCanvas();
        auto* loader = Engine::SceneObject::Create("HexlingLoader")->AddComponent<Hexling::Unity::HexlingLoader>();
        loader->Register(Hexling::Unity::VuUnityResourceAssetLoader::Create(), 0);
        // The loader finishes its first load before the uploader is created, so the resource
        // loader is ready when the module needs its templates.
        ASSERT_TRUE(RunRealtime([&] { return loader->hasCompletedPrimaryLoad(); }));
        auto* module = Engine::SceneObject::Create("DataUploader")->AddComponent<DataUploader>();
        // All settings are assigned before RunRealtime steps the program again, so no step runs
        // between them with the module half configured.
        module->initialEntity = UploaderTemplates().front();
        module->entitiesToRegister = UploaderTemplates();
        module->serviceUrl = backend.server().url();
        module->primaryBucket = "content";
        module->accessKeyID = "operator";
        module->credentialsFile = secret;
        module->workingFolder = work;
        // The placeholders are left for the tool to fill in: bucket content, version 1.2.3 and
        // endpoint live lead to the catalogue that the game itself reads.
        module->mainCatalogueURL = backend.server().url() + "/storage/{bucket}/GAME/{appVersion}/{endpoint}/primaryCatalogue.json";
        auto factory = std::make_shared<AssetMetaDataFactory>();
        factory->urlFormat = "http://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/{id}{extension}";
        module->metaDataFactory = factory;
        ASSERT_TRUE(RunRealtime([&] { return loader->IsLoaded(module); }));

        const std::string row = "Canvas/Fullscreen/EndpointSelectScreen/Endpoints/Viewport/Content/Endpoint_live";
        ASSERT_TRUE(RunRealtime([&] { return ui().Find(row) != nullptr; })) << "the bucket's endpoint is listed";
        ASSERT_EQ(Tap(row), Engine::UI::TapResult::Tapped);
        const std::string local = "Canvas/Fullscreen/LocalFileBrowserScreen";
        // Row names are built from the file's id with the slash turned into an underscore, so
        // StaticData/StaticVariables becomes File_StaticData_StaticVariables.
        ASSERT_TRUE(RunRealtime([&] { return ui().Find(local + "/Files/Viewport/Content/File_StaticData_StaticVariables") != nullptr; }));
        ASSERT_EQ(Tap(local + "/Footer/Next"), Engine::UI::TapResult::Tapped);
        const std::string remote = "Canvas/Fullscreen/RemoteFileBrowserScreen";
        // Waits for the text and not only for the row. The local 16 against the published 10 makes
        // it "Modified".
        ASSERT_TRUE(RunRealtime([&] { return ReadText(remote + "/Files/Viewport/Content/File_StaticData_StaticVariables/Status") == "Modified"; }))
            << "the published tuning differs from the edit";
        ASSERT_EQ(Tap(remote + "/Footer/Next"), Engine::UI::TapResult::Tapped);
        const std::string rows = "Canvas/Fullscreen/UploadFileScreen/Files/Viewport/Content";
        ASSERT_TRUE(RunRealtime([&] { return ui().Find(rows + "/File_primaryCatalogue.json") != nullptr; }));
        ASSERT_EQ(Tap("Canvas/Fullscreen/UploadFileScreen/Footer/Upload"), Engine::UI::TapResult::Tapped);
        // The catalogue is sent last, so once its row says "Uploaded" the tuning file's row is
        // final too and can be read without another wait.
        ASSERT_TRUE(RunRealtime([&] { return ReadText(rows + "/File_primaryCatalogue.json/Status") == "Uploaded"; }));
        EXPECT_EQ(ReadText(rows + "/File_StaticData_StaticVariables/Status"), "Uploaded");

        // The module goes before the loader and the canvas it worked with. The local reference to
        // the manager is released before Dump, and the registries are cleared last so that the
        // next start registers its own loader.
        Engine::Object::DestroyImmediate(module->sceneObject());
        Engine::Object::DestroyImmediate(loader->sceneObject());
        Engine::Object::DestroyImmediate(canvas);
        manager.reset();
        Pemble::Unity::UI::VuUIManager::Dump();
        VuAssetLoader::ClearRegistriesForTests();
    }

    StartServer();   // the game starts again, on the backend as the upload left it
    EXPECT_EQ(StartGameAndReadTuning(), R"({"maxEnergy": 16})");
}

}  // namespace
#endif
