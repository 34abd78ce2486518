// The upload tool's screens (operator builds only), built from their templates and pressed
// through the UI driver against the local backend's bucket: the endpoint list of the version,
// and a new endpoint typed in the footer, stored and listed.
#ifdef ZEPH_OPERATOR_TOOLS
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "core/base/HexlingConstants.h"
#include "devtools/operator/DataUploader.h"
#include "devtools/operator/EndpointSelection.h"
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
        ASSERT_TRUE(backend.Start(env().root()));
        secretFile = env().root() / "bucket-secret.txt";
        std::ofstream(secretFile) << TestSupport::kBackendTestSecret << "\n";
        version = Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z");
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
        module->entitiesToRegister = {"UI/Debug/EndpointSelectScreen"};
        module->accessKeyID = "operator";
        module->credentialsFile = secretFile;
        module->serviceUrl = backend.server().url();
        module->primaryBucket = "content";
        ASSERT_TRUE(RunUntil([&] { return loader->IsLoaded(module); }));
        ASSERT_TRUE(RunUntil([&] { return ui().Find(kScreen) != nullptr; }, 60)) << "the first screen is open";
    }
    std::string Row(const std::string& name) const { return std::string(kRows) + "/Endpoint_" + name; }

    TestSupport::LocalBackend backend;
    std::unique_ptr<VuS3Context> seeder;
    std::shared_ptr<VuUIManager> manager;
    std::filesystem::path secretFile;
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

}  // namespace
#endif
