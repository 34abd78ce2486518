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

namespace {

using namespace Pemble::Unity::Sideloading;
using Hexling::Core::VuAssetLoader;

constexpr const char* kSecret = "BUCKETSECRET0123456789BUCKETSECRET0123456789BUCKET";

// The operator's edit: the changed tuning file and its catalogue, built and uploaded as the
// content tool does it.
bool UploadEditedTuning(const std::string& serverUrl, const std::filesystem::path& root) {
    const std::filesystem::path edited = root / "edited" / "Resources";
    std::filesystem::create_directories(edited / "StaticData");
    std::ofstream(edited / "StaticData" / "StaticVariables.json") << R"({"maxEnergy": 12})";
    ContentBuilder::Options build;
    build.sourceFolder = edited;
    build.outputFolder = root / "edited" / "bucket";
    build.appVersion = "1.2.3";
    build.urlPattern = "http://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/{id}{extension}";
    const auto report = ContentBuilder::Build(build);
    if (!report.ok()) return false;
    httplib::Client http(serverUrl);
    for (const auto& relative : report.written) {
        std::ifstream file(build.outputFolder / relative, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto put = http.Put("/storage/content/" + relative.generic_string(), httplib::Headers{{"X-SecretKey", kSecret}}, bytes,
                            "application/octet-stream");
        if (!put || put->status != 200) return false;
    }
    return true;
}

// The game's content path end to end: a local backend that fills its bucket from the game's
// own resources folder, and game starts that sideload from it and load through the asset loader.
class ContentBucket : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        env().UseTemporaryResources();
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        Hexling::Core::Security::VuCryptography::SetEncryptor(nullptr);
        Hexling::Core::Security::VuCryptography::SetDecryptor(nullptr);
        Hexling::Core::HexlingConstants::SetGameVersion(Hexling::Core::Version("1.2.3"));
        WriteResource("StaticData/StaticVariables.json", R"({"maxEnergy": 10})");
    }
    void TearDown() override {
        VuContentHttp::Install(nullptr);
        if (VuSideloadingCache::Exists()) VuSideloadingCache::Dump();
        Hexling::Core::HexlingConstants::ResetGameVersion();
        backend.Stop();
        EngineTest::TearDown();
    }

    void StartServer() {   // again: a restart on the same database
        TestSupport::LocalBackendOptions options;
        options.databasePath = env().root() / "backend" / "server.db";
        options.contentFolder = Engine::Resources::folder();
        options.contentVersion = "1.2.3";
        options.titleSecret = kSecret;
        ASSERT_TRUE(backend.Start(env().root(), options));
    }

    bool RunRealtime(const std::function<bool()>& done) {
        return RunUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return done();
        });
    }

    // One start of the game's content modules against the server's bucket "content"; the
    // tuning text the asset loader then gives.
    std::string StartGameAndReadTuning() {
        auto cache = VuSideloadingCache::Create();
        {
            Hexling::Core::LoadModuleContext context;
            auto loading = runtime().StartRoutine(cache->LoadModule(context));
            EXPECT_TRUE(RunRealtime([&] { return !loading.isRunning(); }));
        }
        VuContentHttp::Install(std::make_shared<EngineContentHttp>());
        auto* holder = Engine::SceneObject::Create("Sideloader");
        auto* sideloader = holder->AddComponent<VuSideloader>();
        const auto source = ContentSource::Parse(backend.server().url() + "/storage/content");
        EXPECT_TRUE(source);
        if (source) source->ApplyTo(*sideloader);
        {
            Hexling::Core::LoadModuleContext context;
            auto loading = sideloader->StartCoroutine(sideloader->LoadModule(context));
            EXPECT_TRUE(RunRealtime([&] { return !loading.isRunning(); }));
            EXPECT_TRUE(context.isSuccessful);
        }
        VuContentHttp::Install(nullptr);
        auto loader = Pemble::Unity::PembleAssetLoader::Create();
        {
            Hexling::Core::LoadModuleContext context;
            auto loading = runtime().StartRoutine(loader->LoadModule(context));
            EXPECT_TRUE(RunRealtime([&] { return !loading.isRunning(); }));
        }
        const auto tuning = VuAssetLoader::LoadAsset<Engine::TextAsset>("StaticData/StaticVariables");
        std::string text = tuning ? tuning->text() : std::string("<none>");
        Pemble::Unity::PembleAssetLoader::Dump();
        VuAssetLoader::ClearRegistriesForTests();
        Engine::Object::DestroyImmediate(holder);
        VuSideloadingCache::Dump();
        return text;
    }

    TestSupport::LocalBackend backend;
};

TEST_F(ContentBucket, ATuningChangeInTheSeededBucketReachesTheGameOnTheNextStart) {
    StartServer();
    EXPECT_EQ(StartGameAndReadTuning(), R"({"maxEnergy": 10})");   // the bucket holds the game's own data

    ASSERT_TRUE(UploadEditedTuning(backend.server().url(), env().root()));
    StartServer();   // a restart must not seed the bucket again over the change
    EXPECT_EQ(StartGameAndReadTuning(), R"({"maxEnergy": 12})");
}

}  // namespace
