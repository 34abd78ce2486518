// The upload tool's screens (operator builds only), built from their templates and pressed
// through the UI driver against the local backend's bucket: the endpoint list of the version,
// and a new endpoint typed in the footer, stored and listed.
#ifdef ZEPH_OPERATOR_TOOLS
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/base/HexlingConstants.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "devtools/operator/DataUploader.h"
#include "devtools/operator/EndpointSelection.h"
#include "devtools/operator/UploadBrowsers.h"
#include "devtools/operator/VuS3Context.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalBackend.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/UiBuilders.h"
#include "tests/support/UiLayers.h"
#include "ui/manager/VuUIManager.h"

namespace {

using Pemble::Unity::AWS::VuS3Context;
using Pemble::Unity::DataUploader::DataUploader;
using Pemble::Unity::UI::VuUIManager;

constexpr const char* kScreen = "Canvas/Fullscreen/EndpointSelectScreen";
constexpr const char* kRows = "Canvas/Fullscreen/EndpointSelectScreen/Endpoints/Viewport/Content";

class UploadToolScreensTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::unsetenv("ZEPH_BUCKET_SECRET");
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();   // as the game's composition sets it
        ASSERT_TRUE(backend.Start(env().root()));
        secretFile = env().root() / "bucket-secret.txt";
        std::ofstream(secretFile) << TestSupport::kBackendTestSecret << "\n";
        version = Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z");
        work = env().root() / "work";
    }
    void TearDown() override {
        seeder.reset();
        manager.reset();
        VuUIManager::Dump();
        backend.Stop();
        EngineTest::TearDown();
    }
    // An object already in the bucket, as an earlier upload left it.
    void Seed(const std::string& key) {
        if (!seeder) seeder = VuS3Context::FromUserAccessSecret("operator", TestSupport::kBackendTestSecret, "us-east-1", backend.server().url());
        VuS3Context::UploadFileRequest request;
        request.key = key;
        request.binary = std::string("{}");
        bool stored = false;
        seeder->PostObject("content", std::move(request), [&](const VuS3Context::UploadFileRequest&, bool ok) { stored = ok; }, 1);
        ASSERT_TRUE(WaitFor([&] { return stored; }));
    }
    // The tool's scene: the UI manager's canvas and layers, and the module with the real templates.
    void OpenTool() {
        manager = VuUIManager::Create();
        auto* canvas = TestSupport::MakeCanvas("Canvas");
        TestSupport::AddUiLayer("Popups", TestSupport::AddUiLayer("Fullscreen", canvas)->sceneObject());
        auto* loader = TestSupport::StartResourceLoader();
        ASSERT_TRUE(RunUntil([&] { return loader->hasCompletedPrimaryLoad(); }));
        auto* module = Engine::SceneObject::Create("DataUploader")->AddComponent<DataUploader>();
        module->initialEntity = "UI/Debug/EndpointSelectScreen";
        module->entitiesToRegister = {"UI/Debug/EndpointSelectScreen", "UI/Debug/LocalFileBrowserScreen", "UI/Debug/RemoteFileBrowserScreen"};
        module->mainCatalogueURL = backend.server().url() + "/storage/{bucket}/GAME/{appVersion}/{endpoint}/primaryCatalogue.json";
        module->workingFolder = work;
        module->accessKeyID = "operator";
        module->credentialsFile = secretFile;
        module->serviceUrl = backend.server().url();
        module->primaryBucket = "content";
        ASSERT_TRUE(RunUntil([&] { return loader->IsLoaded(module); }));
        ASSERT_TRUE(RunUntil([&] { return ui().Find(kScreen) != nullptr; }, 60)) << "the first screen is open";
    }
    // The endpoint "live" in the bucket, and its local catalogue naming one folder with a JSON
    // file and a GIF picture; the catalogue cache's path.
    std::filesystem::path SeedLocalFolder() {
        Seed("GAME/" + version + "/live/endpoint.json");
        const auto data = work / "Content" / "Resources" / "StaticData";
        std::filesystem::create_directories(data);
        std::ofstream(data / "Cards.json") << R"({"cards": []})";
        std::ofstream(data / "Banner.gif") << "gif";
        const auto cache = Pemble::Unity::DataUploader::LocalFileBrowserScreen::GetLocalCataloguePathForEndpoint({"live/"}, work);
        std::filesystem::create_directories(cache.parent_path());
        std::ofstream(cache) << R"({"timeCreated": "2026-01-01T00:00:00Z", "files": [{"id": "Content", "assetType": "Folder", "url": "Content"}]})";
        return cache;
    }
    // Presses the row of "live"; the local browser's path once its file is listed.
    std::string OpenLocalFiles() {
        const std::string browser = "Canvas/Fullscreen/LocalFileBrowserScreen";
        EXPECT_TRUE(WaitFor([&] { return ui().Find(Row("live")) != nullptr; }));
        EXPECT_EQ(Tap(Row("live")), Engine::UI::TapResult::Tapped);
        EXPECT_TRUE(RunUntil([&] { return ui().Find(browser + "/Files/Viewport/Content/File_StaticData_Cards") != nullptr; }, 120))
            << "the folder's file is listed";
        return browser;
    }
    std::string Row(const std::string& name) const { return std::string(kRows) + "/Endpoint_" + name; }

    TestSupport::LocalBackend backend;
    std::unique_ptr<VuS3Context> seeder;
    std::shared_ptr<VuUIManager> manager;
    std::filesystem::path secretFile;
    std::filesystem::path work;
    std::string version;
};

TEST_F(UploadToolScreensTest, TheSelectScreenListsTheVersionsEndpointsWithItsDetails) {
    Seed("GAME/" + version + "/live/StaticData/Cards.json");
    Seed("GAME/" + version + "/endpointRouting.json");
    Seed("GAME/0.0.1/old/StaticData/Cards.json");
    OpenTool();
    ASSERT_TRUE(WaitFor([&] { return ui().Find(Row("live")) != nullptr; })) << "the endpoint of this version is listed";
    EXPECT_EQ(ReadText(Row("live") + "/Id"), "live/");
    EXPECT_FALSE(ReadText(Row("live") + "/LastModified").empty()) << "dated by its object";
    EXPECT_EQ(ui().Find(kRows)->children().size(), 1u) << "the routing file and other versions make no row";
    EXPECT_EQ(ReadText(std::string(kScreen) + "/Header/Version"), version);
    EXPECT_EQ(ReadText(std::string(kScreen) + "/Header/Hexling"), Hexling::Core::HexlingConstants::hexlingVersionCodename());
}

TEST_F(UploadToolScreensTest, ANewEndpointTypedInTheFooterIsStoredAndListedAndAnEmptyOneIsRefused) {
    TestSupport::LogRecorder recorded;
    OpenTool();
    RunFrames(10);
    ASSERT_EQ(Tap(std::string(kScreen) + "/Footer/NewEndpoint"), Engine::UI::TapResult::Tapped);
    EXPECT_TRUE(recorded.HasError("Unable to create endpoint will null or empty id"));

    ASSERT_TRUE(ui().Type(std::string(kScreen) + "/Footer/NewEndpointId", "beta"));
    ASSERT_EQ(Tap(std::string(kScreen) + "/Footer/NewEndpoint"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(WaitFor([&] { return ui().Find(Row("beta")) != nullptr; })) << "listed again after the creation";
    EXPECT_EQ(ReadText(Row("beta") + "/Id"), "beta/");

    std::shared_ptr<VuS3Context::Listing> listing;
    seeder = VuS3Context::FromUserAccessSecret("operator", TestSupport::kBackendTestSecret, "us-east-1", backend.server().url());
    seeder->GetBucketObjects("", "content", "GAME/" + version + "/beta/", [&](std::shared_ptr<VuS3Context::Listing> l) { listing = std::move(l); });
    ASSERT_TRUE(WaitFor([&] { return listing != nullptr; }));
    EXPECT_EQ(listing->count("GAME/" + version + "/beta/endpoint.json"), 1u) << "the endpoint's marker is in the bucket";
}

// A row opens the endpoint's local files: the folders its catalogue names, scanned, one row a
// file sorted by id; Back returns to the list.
TEST_F(UploadToolScreensTest, AnEndpointsRowOpensItsLocalFilesAndBackReturns) {
    const auto cache = SeedLocalFolder();
    OpenTool();
    const std::string browser = OpenLocalFiles();
    const std::string files = browser + "/Files/Viewport/Content";
    EXPECT_EQ(ReadText(browser + "/Header/Endpoint"), "live/");
    EXPECT_EQ(ReadText(files + "/File_StaticData_Cards/Id"), "Cards");
    EXPECT_EQ(ReadText(files + "/File_StaticData_Cards/Directory"), "StaticData");
    EXPECT_EQ(ui().Find(files)->children().size(), 2u) << "the folder entry and the JSON file; the GIF is not taken";
    std::ifstream saved(cache);
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("StaticData/Cards"), std::string::npos) << "the scan is kept in the cache";

    ASSERT_EQ(Tap(browser + "/Footer/Previous"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find(browser) == nullptr; }, 120)) << "back on the endpoint list";
    EXPECT_NE(ui().Find(kScreen), nullptr);
}

// From the local files, the published ones: each marked against the local catalogue.
TEST_F(UploadToolScreensTest, ThePublishedFilesAreMarkedAgainstTheLocalOnes) {
    const auto cache = SeedLocalFolder();
    OpenTool();
    const std::string local = OpenLocalFiles();
    // Published: the local JSON file as it was before (another size), and a file the developer no longer has.
    std::ifstream saved(cache);
    const auto entries = nlohmann::json::parse(saved).value("files", nlohmann::json::array());
    nlohmann::json cards;
    for (const auto& entry : entries)
        if (entry.value("id", "") == "StaticData/Cards") cards = entry;
    ASSERT_TRUE(cards.is_object());
    cards["approximateFileSizeBytes"] = cards.value("approximateFileSizeBytes", 0) + 1;
    const nlohmann::json catalogue{{"timeCreated", "2026-01-01T00:00:00Z"},
                                   {"files", {cards, {{"id", "StaticData/Gone"}, {"assetType", "Text"}, {"hash", 2}, {"approximateFileSizeBytes", 2}}}}};
    VuS3Context::UploadFileRequest published;
    published.key = "GAME/" + version + "/live/primaryCatalogue.json";
    published.binary = catalogue.dump();
    bool stored = false;
    seeder->PostObject("content", std::move(published), [&](const VuS3Context::UploadFileRequest&, bool ok) { stored = ok; }, 1);
    ASSERT_TRUE(WaitFor([&] { return stored; }));
    ASSERT_EQ(Tap(local + "/Footer/Next"), Engine::UI::TapResult::Tapped);
    const std::string files = "Canvas/Fullscreen/RemoteFileBrowserScreen/Files/Viewport/Content";
    ASSERT_TRUE(RunUntil([&] { return ui().Find("Canvas/Fullscreen/RemoteFileBrowserScreen") != nullptr; }, 120)) << "the published files' screen opens";
    ASSERT_TRUE(WaitFor([&] { return ui().Find(files + "/File_StaticData_Gone") != nullptr; })) << "the published list is shown";
    EXPECT_EQ(ReadText(files + "/File_StaticData_Cards/Status"), "Modified");
    EXPECT_EQ(ReadText(files + "/File_StaticData_Gone/Status"), "Remote Only");
    EXPECT_EQ(ui().Find(files)->children().size(), 2u);
    ASSERT_EQ(Tap("Canvas/Fullscreen/RemoteFileBrowserScreen/Footer/Previous"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find("Canvas/Fullscreen/RemoteFileBrowserScreen") == nullptr; }, 120));
    EXPECT_NE(ui().Find(local), nullptr) << "back on the local files";
}

}  // namespace
#endif
