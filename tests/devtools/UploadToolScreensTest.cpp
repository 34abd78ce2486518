// The upload tool's screens (operator builds only), built from their templates and pressed
// through the UI driver against the local backend's bucket: the endpoint list of the version,
// a new endpoint typed in the footer, the local and published files, the upload screen, the
// routing popup, the region sync and the clone of an endpoint.
#ifdef ZEPH_OPERATOR_TOOLS
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "core/base/HexlingConstants.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "devtools/operator/DataUploader.h"
#include "content/routing/SelfServeEndpoint.h"
#include "content/routing/SelfServeEndpointRestriction.h"
#include "devtools/operator/EndpointSelection.h"
#include "devtools/operator/UploadBrowsers.h"
#include "devtools/operator/UploaderScene.h"
#include "devtools/operator/VuS3Context.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalBackend.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/UiBuilders.h"
#include "tests/support/UiLayers.h"
#include "ui/manager/VuUIContentBlocker.h"
#include "ui/manager/VuUIManager.h"

namespace {

using Pemble::Unity::AWS::VuS3Context;
using Pemble::Unity::DataUploader::DataUploader;
using Pemble::Unity::DataUploader::LocalFileBrowserScreen;
using Pemble::Unity::Sideloading::SLCatalogue;
using Pemble::Unity::UI::VuUIManager;

// Names of scene objects joined by slashes, as the UI driver's Find and Tap take them. Renaming an
// object in a template breaks the paths built on these.
constexpr const char* kScreen = "Canvas/Fullscreen/EndpointSelectScreen";
constexpr const char* kRows = "Canvas/Fullscreen/EndpointSelectScreen/Endpoints/Viewport/Content";

// The tests follow one order: put objects into the bucket and files into the work folder, open the
// tool, then press and read by scene path. Seeding comes first because the tool lists the bucket
// when it opens. What the tool wrote is checked in the bucket or on disk, not in its own objects.
class UploadToolScreensTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::unsetenv("ZEPH_BUCKET_SECRET");
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();   // as the game's composition sets it
        ASSERT_TRUE(backend.Start(env().root()));
        secretFile = env().root() / "bucket-secret.txt";
        // The tool is given this file as its credentials. SetUp clears the environment variable
        // first, because the variable would win over the file. The line break at the end is
        // dropped on reading.
        std::ofstream(secretFile) << TestSupport::kBackendTestSecret << "\n";
        // The tests build their bucket keys with this string, so it has to be the version the tool
        // itself lists by.
        version = Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z");
        work = env().root() / "work";
    }
    void TearDown() override {
        // The seeder and the UI go while the server is still up, and the base class is torn down
        // last, after the backend that keeps its data in its environment.
        seeder.reset();
        manager.reset();
        VuUIManager::Dump();
        backend.Stop();
        EngineTest::TearDown();
    }
    // An object already in the bucket, as an earlier upload left it.
    void Seed(const std::string& key) {
        // The context is made on the first use and kept. Tests that call Seed or SeedLocalFolder
        // can use seeder directly afterwards; others have to create it themselves.
        if (!seeder) seeder = VuS3Context::FromUserAccessSecret("operator", TestSupport::kBackendTestSecret, "us-east-1", backend.server().url());
        VuS3Context::UploadFileRequest request;
        request.key = key;
        // The content rarely matters, but the clone test compares the copy with exactly these two
        // characters.
        request.binary = std::string("{}");
        bool stored = false;
        // Only a success sets the flag, so a refused put shows up as a wait that runs out. The
        // flag is a local variable captured by reference, which is why the function waits before
        // it returns.
        seeder->PostObject("content", std::move(request), [&](const VuS3Context::UploadFileRequest&, bool ok) { stored = ok; }, 1);
        ASSERT_TRUE(WaitFor([&] { return stored; }));
    }
    // The tool's scene: the UI manager's canvas and layers, and the module with the real templates.
    void OpenTool() {
        // The canvas and the resource loader's primary load are in place before the module is
        // added, because the module opens its first screen on that canvas with templates loaded
        // through that loader.
        manager = VuUIManager::Create();
        Pemble::Unity::DataUploader::BuildUploaderCanvas();
        auto* loader = TestSupport::StartResourceLoader();
        ASSERT_TRUE(RunUntil([&] { return loader->hasCompletedPrimaryLoad(); }));
        auto* module = Engine::SceneObject::Create("DataUploader")->AddComponent<DataUploader>();
        // No frame runs between adding the component and the last of these assignments, so the
        // module has its whole configuration before its loading is waited for.
        module->initialEntity = "UI/Debug/EndpointSelectScreen";
        module->entitiesToRegister = Pemble::Unity::DataUploader::UploaderTemplates();
        // The braces are left for the module to fill in: bucket and random here, and appVersion
        // and endpoint in the catalogue's address below.
        module->endpointRoutingURL = backend.server().url() + "/storage/{bucket}/" + module->endpointRoutingPath + "?t={random}";
        // The list is copied at this point, so a test that wants sync targets has to fill
        // syncBuckets before it calls OpenTool.
        module->s3SyncBuckets = syncBuckets;
        module->mainCatalogueURL = backend.server().url() + "/storage/{bucket}/GAME/{appVersion}/{endpoint}/primaryCatalogue.json";
        module->workingFolder = work;
        module->accessKeyID = "operator";
        module->credentialsFile = secretFile;
        module->serviceUrl = backend.server().url();
        module->primaryBucket = "content";
        ASSERT_TRUE(RunUntil([&] { return loader->IsLoaded(module); }));
        // The module being loaded does not yet mean that its screen is built, so there is a second
        // wait, for the screen's object.
        ASSERT_TRUE(RunUntil([&] { return ui().Find(kScreen) != nullptr; }, 60)) << "the first screen is open";
    }
    // The endpoint "live" in the bucket, and its local catalogue naming one folder with a JSON
    // file and a GIF picture; the catalogue cache's path.
    std::filesystem::path SeedLocalFolder() {
        // The marker object is enough to give the endpoint a row in the list.
        Seed("GAME/" + version + "/live/endpoint.json");
        const auto data = work / "Content" / "Resources" / "StaticData";
        std::filesystem::create_directories(data);
        // The upload test compares the bucket's object with this text byte for byte, so the two
        // have to change together.
        std::ofstream(data / "Cards.json") << R"({"cards": []})";
        std::ofstream(data / "Banner.gif") << "gif";
        const auto cache = Pemble::Unity::DataUploader::LocalFileBrowserScreen::GetLocalCataloguePathForEndpoint({"live/"}, work);
        std::filesystem::create_directories(cache.parent_path());
        // The catalogue names the folder but none of its files, so a file's id in it later can
        // only come from a scan.
        std::ofstream(cache) << R"({"timeCreated": "2026-01-01T00:00:00Z", "files": [{"id": "Content", "assetType": "Folder", "url": "Content"}]})";
        return cache;
    }
    // Presses the row of "live"; the local browser's path once its file is listed.
    std::string OpenLocalFiles() {
        // The checks are EXPECTs because the function returns a value. It returns the path even
        // when one of them failed, and the caller's next step then fails on it.
        const std::string browser = "Canvas/Fullscreen/LocalFileBrowserScreen";
        EXPECT_TRUE(WaitFor([&] { return ui().Find(Row("live")) != nullptr; }));
        EXPECT_EQ(Tap(Row("live")), Engine::UI::TapResult::Tapped);
        // Waiting for a file's row and not just for the screen matters: the rows are built only
        // after the folder scan is over.
        EXPECT_TRUE(RunUntil([&] { return ui().Find(browser + "/Files/Viewport/Content/File_StaticData_Cards") != nullptr; }, 120))
            << "the folder's file is listed";
        return browser;
    }
    // The row's object is named without the slash, although the label inside it reads "live/".
    std::string Row(const std::string& name) const { return std::string(kRows) + "/Endpoint_" + name; }
    // An object's bytes in the bucket; none when it is not there.
    std::optional<std::string> Stored(const std::string& bucket, const std::string& key) {
        // Reads past the tool, straight from the server. An unanswered request and any status but
        // 200 both give an empty optional, so tests can compare a missing object as a value.
        httplib::Client http(backend.server().url());
        auto answer = http.Get("/storage/" + bucket + "/" + key);
        if (!answer || answer->status != 200) return std::nullopt;
        return answer->body;
    }
    // Unlike Seed, this takes the exact bytes and overwrites an object at any moment, which tests
    // use to publish a catalogue or to change an object behind the tool's back.
    void Put(const std::string& key, const std::string& bytes) {
        httplib::Client http(backend.server().url());
        auto answer = http.Put("/storage/content/" + key, httplib::Headers{{"X-SecretKey", TestSupport::kBackendTestSecret}}, bytes, "application/json");
        ASSERT_TRUE(answer && answer->status == 200);
    }

    TestSupport::LocalBackend backend;
    std::unique_ptr<VuS3Context> seeder;
    std::shared_ptr<VuUIManager> manager;
    std::filesystem::path secretFile;
    std::filesystem::path work;
    std::string version;
    std::vector<VuS3Context::SyncRegionRequest> syncBuckets;
};

TEST_F(UploadToolScreensTest, TheSelectScreenListsTheVersionsEndpointsWithItsDetails) {
    // Three keys with one valid endpoint among them: live lies under this version, the routing
    // file lies directly in the version's folder, and old belongs to version 0.0.1.
    Seed("GAME/" + version + "/live/StaticData/Cards.json");
    Seed("GAME/" + version + "/endpointRouting.json");
    Seed("GAME/0.0.1/old/StaticData/Cards.json");
    OpenTool();
    ASSERT_TRUE(WaitFor([&] { return ui().Find(Row("live")) != nullptr; })) << "the endpoint of this version is listed";
    EXPECT_EQ(ReadText(Row("live") + "/Id"), "live/");
    // The date depends on when the test runs, so only its presence is checked.
    EXPECT_FALSE(ReadText(Row("live") + "/LastModified").empty()) << "dated by its object";
    EXPECT_EQ(ui().Find(kRows)->children().size(), 1u) << "the routing file and other versions make no row";
    EXPECT_EQ(ReadText(std::string(kScreen) + "/Header/Version"), version);
    EXPECT_EQ(ReadText(std::string(kScreen) + "/Header/Hexling"), Hexling::Core::HexlingConstants::hexlingVersionCodename());
}

// The tool's own scene, as its program opens it: a popup stands on the shade of the popup layer.
TEST_F(UploadToolScreensTest, TheToolsScenePutsItsPopupsOnTheShade) {
    // The scene lists the endpoints of the game's version, as the game records it.
    Hexling::Core::HexlingConstants::SetGameVersion(Hexling::Core::Version(Engine::Application::version()));
    version = Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z");
    SeedLocalFolder();
    TestSupport::LogRecorder recorded;
    Pemble::Unity::DataUploader::UploaderSceneSettings settings;
    settings.serviceUrl = backend.server().url();
    settings.credentialsFile = secretFile;
    settings.workingFolder = work;
    // Registering only hands over the settings under the scene's name. The scene is built by
    // LoadScene, without the fixture's OpenTool, and so with the canvas and layers of the real
    // program.
    Pemble::Unity::DataUploader::RegisterUploaderScene(settings);
    ASSERT_TRUE(Engine::SceneManager::LoadScene(Pemble::Unity::DataUploader::kUploaderSceneName));
    ASSERT_TRUE(RunUntil([&] { return ui().Find(kScreen) != nullptr; }, 600)) << "the first screen is open";
    ASSERT_TRUE(WaitFor([&] { return ui().Find(Row("live")) != nullptr; }));
    ASSERT_EQ(Tap(Row("live")), Engine::UI::TapResult::Tapped);
    // The popup exists only while the folder is scanned, so it is caught during the scan and not
    // after the files are listed.
    ASSERT_TRUE(RunUntil([&] { return ui().Find("Canvas/Fullscreen/Popups/SimpleProgressPopup") != nullptr; }, 120)) << "the scan shows its popup";
    auto tool = VuUIManager::Get();
    ASSERT_TRUE(tool);
    // The cast gives null both when nothing is registered under this path and when it is a blocker
    // of another kind, so one check covers both.
    EXPECT_NE(dynamic_cast<Pemble::Unity::UI::VuShadeContentBlocker*>(tool->GetResource("ui://Fullscreen/Popups/Shade.blocker")), nullptr);
    EXPECT_FALSE(recorded.Has("No content blocker has been registered"));
    // The fixture's own manager stays empty in this test, so TearDown does not release this scene
    // and the test does it.
    Pemble::Unity::DataUploader::ReleaseUploaderScene();
}

TEST_F(UploadToolScreensTest, ANewEndpointTypedInTheFooterIsStoredAndListedAndAnEmptyOneIsRefused) {
    TestSupport::LogRecorder recorded;
    OpenTool();
    RunFrames(10);
    // Pressed before anything is typed: the same error as when the name is empty in a direct call,
    // here reached through the button.
    ASSERT_EQ(Tap(std::string(kScreen) + "/Footer/NewEndpoint"), Engine::UI::TapResult::Tapped);
    EXPECT_TRUE(recorded.HasError("Unable to create endpoint will null or empty id"));

    ASSERT_TRUE(ui().Type(std::string(kScreen) + "/Footer/NewEndpointId", "beta"));
    ASSERT_EQ(Tap(std::string(kScreen) + "/Footer/NewEndpoint"), Engine::UI::TapResult::Tapped);
    // The row can only come from a new listing of the bucket, as the test adds none and does not
    // reopen the screen.
    ASSERT_TRUE(WaitFor([&] { return ui().Find(Row("beta")) != nullptr; })) << "listed again after the creation";
    EXPECT_EQ(ReadText(Row("beta") + "/Id"), "beta/");

    std::shared_ptr<VuS3Context::Listing> listing;
    // This test seeds nothing, so the context that Seed would have created has to be made here.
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
    // One id fills two labels: StaticData/Cards is split at its last slash into the name and the
    // directory.
    EXPECT_EQ(ReadText(files + "/File_StaticData_Cards/Id"), "Cards");
    EXPECT_EQ(ReadText(files + "/File_StaticData_Cards/Directory"), "StaticData");
    EXPECT_EQ(ui().Find(files)->children().size(), 2u) << "the folder entry and the JSON file; the GIF is not taken";
    // The file rows are on screen by now, and rows are built after the scan, so the cache can be
    // read without another wait.
    std::ifstream saved(cache);
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("StaticData/Cards"), std::string::npos) << "the scan is kept in the cache";

    ASSERT_EQ(Tap(browser + "/Footer/Previous"), Engine::UI::TapResult::Tapped);
    // The screen leaves over some frames after the press, so its absence is waited for instead of
    // checked at once.
    ASSERT_TRUE(RunUntil([&] { return ui().Find(browser) == nullptr; }, 120)) << "back on the endpoint list";
    EXPECT_NE(ui().Find(kScreen), nullptr);
}

// Opening the local files scans the named folder one file a frame behind a progress popup; the
// rows arrive, alternately coloured, and the cache is saved once the popup has gone.
TEST_F(UploadToolScreensTest, TheFolderScanTakesOneFileAFrameBehindAProgressPopup) {
    const auto cache = SeedLocalFolder();
    const auto data = work / "Content" / "Resources" / "StaticData";
    // Together with Cards.json and Banner.gif from the seeding this makes four files in the
    // folder, which gives steps of 25 percent.
    std::ofstream(data / "Deck.txt") << "deck";
    std::ofstream(data / "Logo.png") << "png";
    OpenTool();
    ASSERT_TRUE(WaitFor([&] { return ui().Find(Row("live")) != nullptr; }));
    ASSERT_EQ(Tap(Row("live")), Engine::UI::TapResult::Tapped);
    const std::string popup = "Canvas/Fullscreen/Popups/SimpleProgressPopup/Panel";
    const std::string files = "Canvas/Fullscreen/LocalFileBrowserScreen/Files/Viewport/Content";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(popup) != nullptr; }, 120)) << "the scan shows its popup";
    EXPECT_EQ(ReadText(popup + "/Title"), "Scanning Folder");
    EXPECT_EQ(ReadText(popup + "/Description"), "Currently scanning folder for assets");
    std::vector<std::string> shown;
    bool listedDuringScan = false;
    // The loop samples once a frame until the popup is gone, and its bound keeps a popup that
    // never closes from hanging the test. Equal neighbours are stored once, so a frame in which
    // nothing advanced does not disturb the sequence.
    for (int frame = 0; frame < 120 && ui().Find(popup) != nullptr; ++frame) {
        const auto progress = ReadText(popup + "/Progress");
        if (shown.empty() || shown.back() != progress) shown.push_back(progress);
        // Once a row has been seen during the scan the flag stays set, even if the row were gone a
        // frame later.
        listedDuringScan = listedDuringScan || ui().Find(files + "/File_StaticData_Cards") != nullptr;
        RunFrames(1);
    }
    EXPECT_EQ(ui().Find(popup), nullptr) << "the popup goes after the last file";
    // The values are 0, 1, 2 and 3 of 4 files. A fifth value of 100% does not appear because the
    // popup closes with the last file.
    EXPECT_EQ(shown, (std::vector<std::string>{"00%", "25%", "50%", "75%"})) << "four files (the GIF counted, not taken), one a frame";
    EXPECT_FALSE(listedDuringScan) << "the table is rebuilt once the folder is done";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(files + "/File_StaticData_Logo") != nullptr; }, 30));
    const std::vector<std::string> rows{"File_Content", "File_StaticData_Cards", "File_StaticData_Deck", "File_StaticData_Logo"};
    std::vector<std::string> listed;
    // Inactive children of the list are passed over, so the comparison covers just the rows a user
    // sees.
    for (const auto& child : ui().Find(files)->children())
        if (child->activeSelf()) listed.push_back(child->name());
    EXPECT_EQ(listed, rows) << "sorted by id; the GIF is not taken";
    // The first three rows have the places 0, 1 and 2, so the first and third share a colour and
    // the second differs.
    const auto* first = ui().Find(files + "/" + rows[0])->GetComponent<Engine::UI::Image>();
    const auto* second = ui().Find(files + "/" + rows[1])->GetComponent<Engine::UI::Image>();
    const auto* third = ui().Find(files + "/" + rows[2])->GetComponent<Engine::UI::Image>();
    ASSERT_TRUE(first && second && third);
    EXPECT_NE(first->color(), second->color()) << "odd and even rows differ";
    EXPECT_EQ(first->color(), third->color());
    std::ifstream saved(cache);
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("StaticData/Logo"), std::string::npos) << "the cache is saved after the scan";
}

// Closing the local files while a folder is being scanned stops the scan: its popup closes,
// nothing more is handled or saved, and later frames run safely.
TEST_F(UploadToolScreensTest, ClosingTheLocalFilesMidScanStopsTheScanAndClosesItsPopup) {
    const auto cache = SeedLocalFolder();
    const auto data = work / "Content" / "Resources" / "StaticData";
    // With Cards.json and Banner.gif the folder holds 42 files, enough for the scan to last many
    // frames and be interrupted part way.
    for (int i = 0; i < 40; ++i) std::ofstream(data / ("Extra" + std::to_string(i) + ".txt")) << i;
    OpenTool();
    ASSERT_TRUE(WaitFor([&] { return ui().Find(Row("live")) != nullptr; }));
    ASSERT_EQ(Tap(Row("live")), Engine::UI::TapResult::Tapped);
    const std::string popup = "Canvas/Fullscreen/Popups/SimpleProgressPopup/Panel";
    const std::string browser = "Canvas/Fullscreen/LocalFileBrowserScreen";
    // 4 of 42 files is 9.5 percent, shown cut down as 09%; 3 files would read 07% and 5 would read
    // 11%. The exact text therefore stops the test with four files done.
    ASSERT_TRUE(RunUntil([&] { return ui().Find(popup) != nullptr && ReadText(popup + "/Progress") == "09%"; }, 240)) << "a few files in";
    auto* screen = ui().Find(browser)->GetComponent<LocalFileBrowserScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isScanning());
    // The screen's own method is called instead of tapping the footer, as the popup is still
    // showing at this moment.
    screen->OpenPreviousScreen();
    ASSERT_TRUE(RunUntil([&] { return ui().Find(browser) == nullptr && ui().Find(popup) == nullptr; }, 120)) << "the screen and its popup go";
    // 38 files were left at one a frame, so 60 frames are enough for a scan that was still running
    // to finish and save. Checking earlier could miss it.
    RunFrames(60);
    EXPECT_EQ(ui().Find(popup), nullptr) << "no scan left to show one";
    EXPECT_NE(ui().Find(kScreen), nullptr) << "back on the endpoint list";
    std::ifstream saved(cache);
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // The seeded catalogue contains only "Content", so any "StaticData/" in the file would have
    // come from the stopped scan.
    EXPECT_EQ(text.find("StaticData/"), std::string::npos) << "the unfinished scan is not saved";
}

// From the local files, the published ones: each marked against the local catalogue.
TEST_F(UploadToolScreensTest, ThePublishedFilesAreMarkedAgainstTheLocalOnes) {
    const auto cache = SeedLocalFolder();
    OpenTool();
    const std::string local = OpenLocalFiles();
    // Published: the local JSON file as it was before (another size), and a file the developer no longer has.
    std::ifstream saved(cache);
    // The published entry is made from the one the tool itself wrote, so hash, type and url agree
    // and the size is the one difference. A missing list falls back to an empty array, and the
    // assertion below then reports the missing entry.
    const auto entries = nlohmann::json::parse(saved).value("files", nlohmann::json::array());
    nlohmann::json cards;
    for (const auto& entry : entries)
        if (entry.value("id", "") == "StaticData/Cards") cards = entry;
    ASSERT_TRUE(cards.is_object());
    // One byte more is enough to have the file marked as modified.
    cards["approximateFileSizeBytes"] = cards.value("approximateFileSizeBytes", 0) + 1;
    // The JSON library turns a braced list into an object only if all its elements are pairs that
    // begin with a string. The list of cards and the second entry is not, so it becomes the array
    // that a catalogue needs.
    const nlohmann::json catalogue{{"timeCreated", "2026-01-01T00:00:00Z"},
                                   {"files", {cards, {{"id", "StaticData/Gone"}, {"assetType", "Text"}, {"hash", 2}, {"approximateFileSizeBytes", 2}}}}};
    VuS3Context::UploadFileRequest published;
    published.key = "GAME/" + version + "/live/primaryCatalogue.json";
    published.binary = catalogue.dump();
    bool stored = false;
    // The seeder exists because SeedLocalFolder called Seed. The catalogue is stored before Next
    // is pressed, as the published files' screen downloads it when it opens.
    seeder->PostObject("content", std::move(published), [&](const VuS3Context::UploadFileRequest&, bool ok) { stored = ok; }, 1);
    ASSERT_TRUE(WaitFor([&] { return stored; }));
    ASSERT_EQ(Tap(local + "/Footer/Next"), Engine::UI::TapResult::Tapped);
    const std::string files = "Canvas/Fullscreen/RemoteFileBrowserScreen/Files/Viewport/Content";
    ASSERT_TRUE(RunUntil([&] { return ui().Find("Canvas/Fullscreen/RemoteFileBrowserScreen") != nullptr; }, 120)) << "the published files' screen opens";
    // The screen opens before its catalogue has arrived, so the rows get a wait of their own.
    ASSERT_TRUE(WaitFor([&] { return ui().Find(files + "/File_StaticData_Gone") != nullptr; })) << "the published list is shown";
    EXPECT_EQ(ReadText(files + "/File_StaticData_Cards/Status"), "Modified");
    EXPECT_EQ(ReadText(files + "/File_StaticData_Gone/Status"), "Remote Only");
    // The published entries alone make rows: the local folder entry, which was never published,
    // does not appear.
    EXPECT_EQ(ui().Find(files)->children().size(), 2u);
    ASSERT_EQ(Tap("Canvas/Fullscreen/RemoteFileBrowserScreen/Footer/Previous"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(RunUntil([&] { return ui().Find("Canvas/Fullscreen/RemoteFileBrowserScreen") == nullptr; }, 120));
    EXPECT_NE(ui().Find(local), nullptr) << "back on the local files";
}

// The whole way through the screens: the local files against the published ones, the upload
// screen's rows (the changed file, then the catalogue), Upload, and what the bucket then holds.
TEST_F(UploadToolScreensTest, TheUploadScreenSendsTheChangedFileThenTheCatalogueThatKeepsThePublishedEntries) {
    SeedLocalFolder();
    // The published catalogue lists one file that is not on disk and lacks the local Cards.json,
    // so the upload has both something to add and something to keep.
    Put("GAME/" + version + "/live/primaryCatalogue.json",
        R"({"timeCreated": "2026-01-01T00:00:00Z", "files": [{"id": "StaticData/Gone", "assetType": "Text", "hash": 2, "approximateFileSizeBytes": 2}]})");
    OpenTool();
    const std::string local = OpenLocalFiles();
    ASSERT_EQ(Tap(local + "/Footer/Next"), Engine::UI::TapResult::Tapped);
    const std::string remote = "Canvas/Fullscreen/RemoteFileBrowserScreen";
    // Next does nothing useful until the published catalogue is in, so the test waits for a row
    // from it and not just for the screen.
    ASSERT_TRUE(WaitFor([&] { return ui().Find(remote + "/Files/Viewport/Content/File_StaticData_Gone") != nullptr; }));
    ASSERT_EQ(Tap(remote + "/Footer/Next"), Engine::UI::TapResult::Tapped);
    const std::string screen = "Canvas/Fullscreen/UploadFileScreen";
    const std::string rows = screen + "/Files/Viewport/Content";
    // The catalogue's row is named after its file, extension included, while the rows of assets
    // are named after their ids.
    ASSERT_TRUE(RunUntil([&] { return ui().Find(rows + "/File_primaryCatalogue.json") != nullptr; }, 120)) << "the upload screen opens";
    EXPECT_EQ(ui().Find(rows)->children().size(), 2u) << "the new file and the catalogue; the folder and the published-only file send nothing";
    EXPECT_EQ(ReadText(rows + "/File_StaticData_Cards/Status"), "Queued");
    // The label puts the percent sign before the number, unlike the progress popups.
    EXPECT_EQ(ReadText(screen + "/Footer/Progress/Label"), "Uploading: %0");

    // A row shows its entry in the inspector.
    ASSERT_EQ(Tap(rows + "/File_StaticData_Cards"), Engine::UI::TapResult::Tapped);
    const std::string inspector = "Canvas/Fullscreen/Popups/AssetMetaDataInspectorPopup/Panel/Fields";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(inspector) != nullptr; }, 60));
    EXPECT_EQ(ReadText(inspector + "/IdRow/Id"), "StaticData/Cards");
    EXPECT_EQ(ReadText(inspector + "/TypeRow/Type"), "Text") << "a data file, not a nested catalogue";
    EXPECT_NE(ui().Find(inspector + "/FlagsRow/Flags/secureInCache"), nullptr);
    ASSERT_EQ(Tap("Canvas/Fullscreen/Popups/AssetMetaDataInspectorPopup/Panel/Close"), Engine::UI::TapResult::Tapped);
    // The inspector has to be gone before the next press, since it lies over the upload screen.
    ASSERT_TRUE(RunUntil([&] { return ui().Find(inspector) == nullptr; }, 60));

    ASSERT_EQ(Tap(screen + "/Footer/Upload"), Engine::UI::TapResult::Tapped);
    // The catalogue is sent last, so once its row reads "Uploaded" the file's row and the progress
    // can be checked without further waits.
    ASSERT_TRUE(WaitFor([&] { return ReadText(rows + "/File_primaryCatalogue.json/Status") == "Uploaded"; }));
    EXPECT_EQ(ReadText(rows + "/File_StaticData_Cards/Status"), "Uploaded");
    EXPECT_EQ(ReadText(screen + "/Footer/Progress/Label"), "Uploading: %100");
    // The key is the endpoint's folder, the id and the file's extension put together.
    EXPECT_EQ(Stored("content", "GAME/" + version + "/live/StaticData/Cards.json"), std::optional<std::string>(R"({"cards": []})"));
    const auto published = Stored("content", "GAME/" + version + "/live/primaryCatalogue.json");
    ASSERT_TRUE(published);
    const auto catalogue = SLCatalogue::Parse(*published);
    ASSERT_TRUE(catalogue);
    std::vector<std::string> ids;
    // Comparing the whole list of ids also shows that the folder entry "Content" stays out of the
    // published catalogue.
    for (const auto& entry : catalogue->files) ids.push_back(entry.idText());
    EXPECT_EQ(ids, (std::vector<std::string>{"StaticData/Cards", "StaticData/Gone"})) << "the published-only entry stays";

    // A second press sends nothing: the bucket's copy is not touched again.
    Put("GAME/" + version + "/live/StaticData/Cards.json", "changed elsewhere");
    ASSERT_EQ(Tap(screen + "/Footer/Upload"), Engine::UI::TapResult::Tapped);
    // There is no event to wait for when nothing should happen, so a fixed number of frames gives
    // an unwanted upload the time to land.
    RunFrames(30);
    EXPECT_EQ(Stored("content", "GAME/" + version + "/live/StaticData/Cards.json"), std::optional<std::string>("changed elsewhere"));
}

// A file that is gone by the time Upload is pressed fails on its row, turns the bar red, and the
// catalogue stays as published: the game never reads an entry whose file is not there.
TEST_F(UploadToolScreensTest, AFileGoneBeforeUploadFailsAndLeavesThePublishedCatalogue) {
    SeedLocalFolder();
    const std::string catalogueKey = "GAME/" + version + "/live/primaryCatalogue.json";
    Put(catalogueKey, R"({"timeCreated": "2026-01-01T00:00:00Z", "files": []})");
    OpenTool();
    const std::string local = OpenLocalFiles();
    ASSERT_EQ(Tap(local + "/Footer/Next"), Engine::UI::TapResult::Tapped);
    const std::string remote = "Canvas/Fullscreen/RemoteFileBrowserScreen";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(remote) != nullptr; }, 120));
    // An empty catalogue produces no row to wait for, so the count in the header is what tells
    // that the download is over.
    ASSERT_TRUE(WaitFor([&] { return ReadText(remote + "/Header/Status") == "0 published files"; })) << "the published list is in";
    ASSERT_EQ(Tap(remote + "/Footer/Next"), Engine::UI::TapResult::Tapped);
    const std::string screen = "Canvas/Fullscreen/UploadFileScreen";
    const std::string rows = screen + "/Files/Viewport/Content";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(rows + "/File_StaticData_Cards") != nullptr; }, 120));
    // The file is deleted after its row was queued and before the press, so the screen meets its
    // absence only when it reads the file to send it.
    std::filesystem::remove(work / "Content" / "Resources" / "StaticData" / "Cards.json");
    ASSERT_EQ(Tap(screen + "/Footer/Upload"), Engine::UI::TapResult::Tapped);
    // The catalogue's own row fails as well, because the file it would have listed did not go up.
    ASSERT_TRUE(WaitFor([&] { return ReadText(rows + "/File_primaryCatalogue.json/Status") == "Failed"; }));
    EXPECT_EQ(ReadText(rows + "/File_StaticData_Cards/Status"), "Failed");
    // Both rows have ended, so the progress is complete: it measures finished rows and not
    // successful ones.
    EXPECT_EQ(ReadText(screen + "/Footer/Progress/Label"), "Uploading: %100") << "a failure counts towards the progress";
    const auto* fill = ui().Find(screen + "/Footer/Progress/Fill")->GetComponent<Engine::UI::Image>();
    // Comparing the red and green parts instead of an exact colour leaves the shade free to
    // change.
    EXPECT_GT(fill->color().r, fill->color().g) << "the bar turns red";
    EXPECT_FALSE(Stored("content", "GAME/" + version + "/live/StaticData/Cards.json")) << "no empty object";
    EXPECT_EQ(Stored("content", catalogueKey), std::optional<std::string>(R"({"timeCreated": "2026-01-01T00:00:00Z", "files": []})"));
}

// The routing popup shows the routing file as it is and writes back what it shows: opening it
// and uploading without a change stores the same endpoints, restrictions and order; a move
// changes only the order.
TEST_F(UploadToolScreensTest, TheRoutingPopupWritesBackWhatItReadAndMovesRows) {
    using Pemble::Unity::Sideloading::DateEndpointRestriction;
    using Pemble::Unity::Sideloading::IsDeveloperEndpointRestriction;
    using Pemble::Unity::Sideloading::SelfServeEndpoint;
    using Pemble::Unity::Sideloading::SelfServeEndpointCollection;
    // The bucket knows live and qa, while the third endpoint, old, exists only in the routing
    // file.
    Seed("GAME/" + version + "/live/endpoint.json");
    Seed("GAME/" + version + "/qa/endpoint.json");
    // The file lists qa before live, which is not alphabetical, so a popup that took the bucket's
    // sorted order instead would be noticed.
    SelfServeEndpointCollection file;
    SelfServeEndpoint developers;   // developers only, from a date
    developers.id = "qa";
    developers.isActive = true;
    developers.AddRestriction(IsDeveloperEndpointRestriction(true));
    // The two arguments are the start and the end of the allowed time, and either may be empty.
    // One endpoint uses only the start and the other only the end, so mixing them up would show.
    developers.AddRestriction(DateEndpointRestriction(Hexling::Core::DateTime::Parse("2026-03-01T10:00:00Z"), std::nullopt));
    SelfServeEndpoint players;      // players only, until a date
    players.id = "live";
    players.isActive = true;
    players.AddRestriction(IsDeveloperEndpointRestriction(false));
    players.AddRestriction(DateEndpointRestriction(std::nullopt, Hexling::Core::DateTime::Parse("2027-01-01T00:00:00Z")));
    SelfServeEndpoint old;          // off, unrestricted
    old.id = "old";
    file.endpoints = {developers, players, old};
    Put("GAME/" + version + "/endpointRouting.json", file.ToJson(true));
    // Reads what is stored now, on each call. A missing file gives an empty collection, which then
    // fails the checks on the number of endpoints.
    const auto routed = [&] {
        const auto text = Stored("content", "GAME/" + version + "/endpointRouting.json");
        return text ? SelfServeEndpointCollection::Parse(*text) : SelfServeEndpointCollection();
    };
    // The starting point is also read back from the bucket, so both sides of the comparison have
    // passed through the same writing and parsing, and a difference comes from the popup.
    const auto before = routed();
    OpenTool();
    ASSERT_TRUE(WaitFor([&] { return ui().Find(Row("qa")) != nullptr; }));
    const std::string popup = "Canvas/Fullscreen/Popups/EndpointRoutingPopup/Panel";
    const std::string routes = popup + "/Routes/Viewport/Content";
    const auto open = [&] {
        ASSERT_EQ(Tap(std::string(kScreen) + "/Footer/Routing"), Engine::UI::TapResult::Tapped);
        // The wait is for old because only the routing file knows it. A row for live or qa would
        // not prove that the file had been read.
        ASSERT_TRUE(WaitFor([&] { return ui().Find(routes + "/Route_old") != nullptr; }));
    };
    const auto upload = [&] {
        ASSERT_EQ(Tap(popup + "/Footer/Upload"), Engine::UI::TapResult::Tapped);
        ASSERT_TRUE(WaitFor([&] { return ui().Find(popup) == nullptr; })) << "a stored file closes the popup";
    };
    // The popup is opened and saved untouched first, then opened again for the move, so the second
    // round starts from a file that the popup wrote itself.
    open();
    EXPECT_EQ(ReadText(routes + "/Route_qa/Restrictions/Id"), "qa");
    // The two endpoints of the bucket are matched with their entries in the file, so they add no
    // rows to its three.
    EXPECT_EQ(ui().Find(routes)->children().size(), 3u) << "the bucket's endpoints are the file's";
    upload();
    const auto after = routed();
    ASSERT_EQ(after.endpoints.size(), before.endpoints.size());
    for (std::size_t i = 0; i < before.endpoints.size(); ++i) {
        SCOPED_TRACE(before.endpoints[i].id);
        EXPECT_EQ(after.endpoints[i].id, before.endpoints[i].id);
        EXPECT_EQ(after.endpoints[i].isActive, before.endpoints[i].isActive);
        EXPECT_EQ(after.endpoints[i].restrictions, before.endpoints[i].restrictions);
    }

    open();
    // The move takes qa, live, old to live, qa, old.
    ASSERT_EQ(Tap(routes + "/Route_live/Up"), Engine::UI::TapResult::Tapped);
    RunFrames(2);
    // The row's object itself has moved to the front, so the order on screen can be read from the
    // children.
    EXPECT_EQ(ui().Find(routes)->children().front()->name(), "Route_live");
    upload();
    const auto moved = routed();
    ASSERT_EQ(moved.endpoints.size(), 3u);
    EXPECT_EQ(moved.endpoints[0].id, "live");
    // live stood second before the move, so its restrictions are compared with the old second
    // entry: they have to travel with the row and not stay at the position.
    EXPECT_EQ(moved.endpoints[0].restrictions, before.endpoints[1].restrictions);
    EXPECT_EQ(moved.endpoints[1].id, "qa");
}

// Without a routing file the popup offers the bucket's endpoints, off, and writes them; a file
// that is there but cannot be read is never replaced from the popup (that would switch every
// endpoint off).
TEST_F(UploadToolScreensTest, TheRoutingPopupWritesANewFileButNeverReplacesOneItCouldNotRead) {
    using Pemble::Unity::Sideloading::SelfServeEndpointCollection;
    // An empty published text means that no file is put in the bucket. written tells whether
    // pressing Upload should store one.
    struct Case {
        const char* name;
        std::optional<std::string> published;
        bool written;
    } cases[] = {{"no routing file yet", std::nullopt, true}, {"an unreadable routing file", std::string("not a routing file"), false}};
    Seed("GAME/" + version + "/live/endpoint.json");
    OpenTool();
    ASSERT_TRUE(WaitFor([&] { return ui().Find(Row("live")) != nullptr; }));
    const std::string key = "GAME/" + version + "/endpointRouting.json";
    const std::string popup = "Canvas/Fullscreen/Popups/EndpointRoutingPopup/Panel";
    // The order of the cases matters: the first needs a bucket without a routing file and leaves
    // one behind, which the second then replaces with text that cannot be read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.published) Put(key, *c.published);
        ASSERT_EQ(Tap(std::string(kScreen) + "/Footer/Routing"), Engine::UI::TapResult::Tapped);
        // The endpoint's row appears in both cases, so the rows alone do not tell an operator
        // whether the file could be read.
        ASSERT_TRUE(WaitFor([&] { return ui().Find(popup + "/Routes/Viewport/Content/Route_live") != nullptr; })) << "the bucket's endpoint";
        ASSERT_EQ(Tap(popup + "/Footer/Upload"), Engine::UI::TapResult::Tapped);
        if (c.written) {
            ASSERT_TRUE(WaitFor([&] { return ui().Find(popup) == nullptr; }));
            const auto stored = Stored("content", key);
            ASSERT_TRUE(stored);
            const auto file = SelfServeEndpointCollection::Parse(*stored);
            // The file consists of the bucket's one endpoint, switched off, since nobody has
            // activated it in the popup.
            ASSERT_EQ(file.endpoints.size(), 1u);
            EXPECT_EQ(file.endpoints[0].id, "live");
            EXPECT_FALSE(file.endpoints[0].isActive);
        } else {
            // Nothing is expected to change, so the test lets some frames pass before it looks at
            // the popup and the bucket.
            RunFrames(30);
            EXPECT_NE(ui().Find(popup), nullptr) << "the popup stays open";
            EXPECT_FALSE(ReadText(popup + "/Status").empty()) << "and says why";
            // The unreadable text has to be there exactly as it was put, not merely some file
            // under the key.
            EXPECT_EQ(Stored("content", key), c.published);
        }
    }
}

// Two presses of Sync start one copy; the version's objects land in the other bucket under the
// same keys.
TEST_F(UploadToolScreensTest, SyncRegionsCopiesTheVersionOnceForTwoPresses) {
    TestSupport::LogRecorder recorded;
    Seed("GAME/" + version + "/live/StaticData/Cards.json");
    Seed("GAME/" + version + "/endpointRouting.json");
    // This has to precede OpenTool, which copies the list into the module.
    syncBuckets = {{"us-west-2", "mirror", ""}};
    OpenTool();
    ASSERT_TRUE(WaitFor([&] { return ui().Find(Row("live")) != nullptr; }));
    ASSERT_EQ(Tap(std::string(kScreen) + "/Footer/SyncRegions"), Engine::UI::TapResult::Tapped);
    const std::string popup = "Canvas/Fullscreen/Popups/SyncRegionsPopup/Panel";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(popup) != nullptr; }, 60));
    // This button only changes the label. Had it started a copy too, the count of synchronisations
    // below would be higher than one.
    ASSERT_EQ(Tap(popup + "/Buttons/Wrong"), Engine::UI::TapResult::Tapped);
    EXPECT_EQ(ReadText(popup + "/Bar/Label"), "Harr harr... You think you're sooo smart don't you?");
    // The two presses follow each other without a wait for the first copy, and the second must not
    // start another.
    ASSERT_EQ(Tap(popup + "/Buttons/Sync"), Engine::UI::TapResult::Tapped);
    ASSERT_EQ(Tap(popup + "/Buttons/Sync"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(WaitFor([&] { return ReadText(popup + "/Bar/Label") == "Syncing: 100%"; }));
    // The two differences are the two seeded objects, both missing in the mirror. The line is
    // logged once for each synchronisation, which makes it usable as a counter.
    EXPECT_EQ(recorded.Count("has <b>2</b> differences"), 1) << "one synchronisation";
    EXPECT_TRUE(Stored("mirror", "GAME/" + version + "/live/StaticData/Cards.json"));
    EXPECT_TRUE(Stored("mirror", "GAME/" + version + "/endpointRouting.json"));
    // Once done, a new press copies again (nothing differs now).
    RunFrames(5);
    ASSERT_EQ(Tap(popup + "/Buttons/Sync"), Engine::UI::TapResult::Tapped);
    // The label already reads 100% from the first copy, so it cannot show that a second one has
    // run; the log line with 0 differences can.
    ASSERT_TRUE(WaitFor([&] { return recorded.Count("has <b>0</b> differences") == 1; }));
}

// A row's Clone copies the endpoint's objects in the bucket under the footer's new name, with a
// progress popup that closes once done; the list then shows the copy, and its local catalogue
// goes along.
TEST_F(UploadToolScreensTest, CloneCopiesTheEndpointUnderTheTypedNameAndListsIt) {
    const auto cache = SeedLocalFolder();
    // With the marker from SeedLocalFolder the endpoint has two objects, so the copy has to take
    // more than the marker.
    Seed("GAME/" + version + "/live/StaticData/Cards.json");
    OpenTool();
    ASSERT_TRUE(WaitFor([&] { return ui().Find(Row("live")) != nullptr; }));
    // The clone takes its target from the footer's field for new endpoints, so the name is typed
    // before the row's button is pressed.
    ASSERT_TRUE(ui().Type(std::string(kScreen) + "/Footer/NewEndpointId", "beta"));
    ASSERT_EQ(Tap(Row("live") + "/Clone"), Engine::UI::TapResult::Tapped);
    const std::string popup = "Canvas/Fullscreen/Popups/SimpleProgressPopup/Panel";
    ASSERT_TRUE(RunUntil([&] { return ui().Find(popup) != nullptr; }, 60));
    EXPECT_EQ(ReadText(popup + "/Title"), "Clone Endpoint");
    ASSERT_TRUE(WaitFor([&] { return ReadText(popup + "/Progress") == "100%"; }));
    // The copy has the bytes Seed wrote, at the same path below the new endpoint's folder.
    EXPECT_EQ(Stored("content", "GAME/" + version + "/beta/StaticData/Cards.json"), std::optional<std::string>("{}"));
    // The marker is one of the endpoint's objects and is copied along with them.
    EXPECT_TRUE(Stored("content", "GAME/" + version + "/beta/endpoint.json"));
    // The path is asked for by the bare name, as typed; the listed endpoint has a slash, which the
    // cache's file name leaves out.
    EXPECT_TRUE(std::filesystem::exists(LocalFileBrowserScreen::GetLocalCataloguePathForEndpoint({"beta"}, work)));
    // The popup is closed by hand at 100%, where it allows that, and the copy's row is looked for
    // only after this press.
    ASSERT_EQ(Tap(popup + "/Close"), Engine::UI::TapResult::Tapped);
    ASSERT_TRUE(WaitFor([&] { return ui().Find(Row("beta")) != nullptr; })) << "listed again once the popup closes";
    (void)cache;
}

}  // namespace
#endif
