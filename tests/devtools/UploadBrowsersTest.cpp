// The upload tool's routing entry, local catalogue and published catalogue. Operator builds only.
#ifdef ZEPH_OPERATOR_TOOLS
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/routing/SelfServeEndpointRestriction.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "devtools/operator/UploadBrowsers.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalBackend.h"
#include "tests/support/LogRecorder.h"

namespace {

using namespace Pemble::Unity::DataUploader;
using Pemble::Unity::Sideloading::SelfServeEndpoint;

// The fixture only supplies the JSON serializer. Widgets are created by hand and assigned to the
// fields a test needs, and the one test that needs a server starts its own.
class UploadBrowsersTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
    }
};

// Opening the entry and saving it without a change writes what the file held.
TEST_F(UploadBrowsersTest, TheRoutingEntryReadsBackWhatItWrote) {
    // Three states have to survive, but the dropdown has just two options. The empty optional
    // checks that an endpoint without the developer restriction does not gain one by being opened
    // and saved.
    for (const std::optional<bool> status : {std::optional<bool>(true), std::optional<bool>(false), std::optional<bool>()}) {
        SCOPED_TRACE(status ? (*status ? "developers only" : "players only") : "no restriction");
        auto* object = Engine::SceneObject::Create("entry");
        auto* entry = object->AddComponent<EndpointRoutingEntry>();
        auto* dropdown = Engine::SceneObject::Create("Status", object)->AddComponent<Engine::UI::Dropdown>();
        // The option texts are the words for the two values; the null stands where an option could
        // have a picture.
        dropdown->options = {{"True", nullptr}, {"False", nullptr}};
        entry->developerStatusDropdown = dropdown;
        entry->developerStatusToggle = Engine::SceneObject::Create("StatusOn", object)->AddComponent<Engine::UI::Toggle>();
        entry->activeToggle = Engine::SceneObject::Create("Active", object)->AddComponent<Engine::UI::Toggle>();
        entry->noEarlierThanDateToggle = Engine::SceneObject::Create("FromOn", object)->AddComponent<Engine::UI::Toggle>();
        entry->noEarlierThanDateInput = Engine::SceneObject::Create("From", object)->AddComponent<Engine::UI::InputField>();
        SelfServeEndpoint endpoint;
        endpoint.id = "live";
        endpoint.isActive = true;
        if (status) endpoint.AddRestriction(Pemble::Unity::Sideloading::IsDeveloperEndpointRestriction(*status));
        // Only a start date is given, matching the date widgets created above; the entry has no
        // widgets for an end date here and must cope with that.
        endpoint.AddRestriction(Pemble::Unity::Sideloading::DateEndpointRestriction(Hexling::Core::DateTime::Parse("2026-03-01T10:00:00Z")));
        // Initialize fills the widgets from the endpoint, OnValueUpdated runs as it would after an
        // edit, and ConstructSelfServeEndpoint builds a new endpoint. A value lost on the way into
        // the widgets or out of them shows in the comparison of the restrictions.
        entry->Initialize(endpoint);
        entry->OnValueUpdated();
        const auto written = entry->ConstructSelfServeEndpoint();
        EXPECT_EQ(written.restrictions, endpoint.restrictions);
        EXPECT_TRUE(written.isActive);
    }
}

TEST_F(UploadBrowsersTest, TheLocalCatalogueTakesTheFoldersFilesAndDropsWhatIsGone) {
    TestSupport::LogRecorder recorded;
    const auto work = env().root() / "work";
    std::filesystem::create_directories(work / "Content" / "Resources" / "StaticData");
    // The three files stand for three outcomes: Cards.json is taken and stays, Logo.PNG is passed
    // over, and Old.txt is taken and later deleted.
    std::ofstream(work / "Content" / "Resources" / "StaticData" / "Cards.json") << R"({"cards": []})";
    std::ofstream(work / "Content" / "Resources" / "StaticData" / "Logo.PNG") << "png";
    std::ofstream(work / "Content" / "Resources" / "StaticData" / "Old.txt") << "old";
    AssetMetaDataFactory factory;
    LocalFileBrowserScreen browser;
    const EndpointData endpoint{"live/"};
    const auto cache = LocalFileBrowserScreen::GetLocalCataloguePathForEndpoint(endpoint, work);
    // The slash of the endpoint's id is dropped, so the cache is a file beside others and not a
    // folder named live.
    EXPECT_EQ(cache.filename(), "live.json");
    std::filesystem::create_directories(cache.parent_path());
    // The cache starts with a folder entry alone. It is what tells the browser where to look, with
    // its url relative to the working folder passed to Open.
    std::ofstream(cache) << R"({"timeCreated": "2026-01-01T00:00:00Z", "files": [{"id": "Content", "assetType": "Folder", "url": "Content"}]})";
    // No frame runs before the ids are read, so this call to Open has to finish the scan by
    // itself.
    browser.Open(endpoint, factory, work);
    auto ids = [&] {
        std::vector<std::string> out;
        for (const auto& f : browser.assetCatalogue.files) out.push_back(f.idText());
        return out;
    };
    // An id is the path below Resources without its extension:
    // Content/Resources/StaticData/Cards.json becomes StaticData/Cards. The folder entry stays in
    // the list beside the files found through it.
    EXPECT_EQ(ids(), (std::vector<std::string>{"Content", "StaticData/Cards", "StaticData/Old"})) << "a capitalised extension is not taken";

    std::filesystem::remove(work / "Content" / "Resources" / "StaticData" / "Old.txt");
    LocalFileBrowserScreen again;
    // A new browser knows about Old.txt only if the first one saved its result, so this Open
    // checks the saved cache as well as the removal of a vanished file.
    again.Open(endpoint, factory, work);
    std::vector<std::string> left;
    for (const auto& f : again.assetCatalogue.files) left.push_back(f.idText());
    EXPECT_EQ(left, (std::vector<std::string>{"Content", "StaticData/Cards"}));
    // One message, for Old alone: the folder entry and Cards still exist on disk and are not
    // reported.
    EXPECT_EQ(recorded.Count("because it does not exist anymore"), 1);
}

// "Next" waits for every nested catalogue; entries are marked against the local catalogue.
TEST_F(UploadBrowsersTest, ThePublishedListWaitsForNestedCataloguesAndMarksEachEntry) {
    TestSupport::LocalBackend backend;
    ASSERT_TRUE(backend.Start(env().root()));
    const std::string base = backend.server().url() + "/storage/content/";
    httplib::Client http(backend.server().url());
    const httplib::Headers secret{{"X-SecretKey", TestSupport::kBackendTestSecret}};
    // The nested catalogue is stored before the primary one that names it, so following the
    // reference cannot run into a missing object.
    ASSERT_EQ(http.Put("/storage/content/nested.json", secret,
                       R"({"timeCreated": "2026-01-01T00:00:00Z", "files": [{"id": "b", "assetType": "Text", "hash": 2, "approximateFileSizeBytes": 1}]})",
                       "application/json")->status, 200);
    // The primary catalogue mixes a plain entry with one of type Catalogue, whose url still holds
    // a placeholder. That url has to go through the resolver below as the primary one does.
    ASSERT_EQ(http.Put("/storage/content/primary.json", secret,
                       R"({"timeCreated": "2026-01-01T00:00:00Z", "files": [{"id": "a", "assetType": "Text", "hash": 1, "approximateFileSizeBytes": 1},
                          {"id": "nested", "assetType": "Catalogue", "url": "{base}nested.json"}]})", "application/json")->status, 200);
    RemoteFileBrowserScreen remote;
    remote.DownloadCatalogue("{base}primary.json", [&](std::string url) {
        // The 6 is the length of "{base}". An address without the placeholder would make replace
        // throw, so both addresses used here contain it.
        url.replace(url.find("{base}"), 6, base);
        return url;
    });
    // No frame has run since the download was started, so nothing can be in yet and the result is
    // empty.
    EXPECT_FALSE(remote.OpenNextScreen()) << "not before the catalogues are in";
    ASSERT_TRUE(WaitFor([&] { return !remote.downloadsPending(); }));
    const auto published = remote.OpenNextScreen();
    ASSERT_TRUE(published);
    // The list holds a from the primary catalogue and then b from the nested one. The entry called
    // nested is replaced by its contents.
    ASSERT_EQ(published->files.size(), 2u) << "the nested entries, not the nested catalogue";

    SLCatalogue local;
    SLAssetMetaData a;
    a.id = "a";
    a.hash = 1;
    // The hash equals the published one and only the size differs, 2 against 1, so the size alone
    // is enough for "Modified". The local list lacks b, which makes that "Remote Only".
    a.approximateFileSizeBytes = 2;
    local.files.push_back(a);
    EXPECT_EQ(RemoteFileBrowserScreen::StatusOf(published->files[0], local), "Modified");
    EXPECT_EQ(RemoteFileBrowserScreen::StatusOf(published->files[1], local), "Remote Only");
    // With hash and size both equal the entry counts as unchanged.
    local.files[0].approximateFileSizeBytes = 1;
    EXPECT_EQ(RemoteFileBrowserScreen::StatusOf(published->files[0], local), "Unchanged");
    backend.Stop();
}

// The indicator follows the row's place among its siblings, read each time the row is filled.
TEST_F(UploadBrowsersTest, ARowsIndicatorTakesTheOddOrEvenColourOfItsPlace) {
    const Engine::Color even{0.2f, 0.3f, 0.4f, 1.0f};
    const Engine::Color odd{0.5f, 0.1f, 0.1f, 1.0f};
    // All rows share this parent, so their places among its children are 0 to 3 in the order of
    // creation.
    auto* list = Engine::SceneObject::Create("list");
    std::vector<FileRowEntry*> rows;
    for (int i = 0; i < 4; ++i) {
        auto* object = Engine::SceneObject::Create("row" + std::to_string(i), list);
        auto* image = object->AddComponent<Engine::UI::Image>();
        auto* row = object->AddComponent<FileRowEntry>();
        row->rowIndicatorImage = image;
        row->directoryLabel.setTextComponent(Engine::SceneObject::Create("Directory", object)->AddComponent<Engine::UI::Text>());
        row->kindLabel.setTextComponent(Engine::SceneObject::Create("Kind", object)->AddComponent<Engine::UI::Text>());
        row->evenRowColor = even;
        row->oddRowColor = odd;
        rows.push_back(row);
    }
    SLAssetMetaData entry;
    entry.id = "StaticData/Cards";
    const auto colourOf = [](FileRowEntry* row) { return row->rowIndicatorImage.Get()->color(); };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The empty optional means that the row has no status to show; no status label was
        // assigned to it either.
        rows[i]->Initialize(entry, std::nullopt);
        // Places count from 0, so the first row is even and the second odd.
        EXPECT_EQ(colourOf(rows[i]), i % 2 ? odd : even) << "row " << i;
    }
    struct Case { std::size_t row; int place; bool odd; };
    // Each move acts on the result of the one before: 0123 becomes 3012, then 3120, then 3210.
    // Each moved row lands on a place of the other parity than it was last filled at, so a colour
    // kept from earlier would be noticed.
    for (const Case c : {Case{3, 0, false}, Case{0, 3, true}, Case{2, 1, true}}) {
        rows[c.row]->sceneObject()->SetSiblingIndex(c.place);
        // Moving a row does not recolour it by itself in this test; the row is filled again so
        // that it reads its new place.
        rows[c.row]->Initialize(entry, std::nullopt);
        EXPECT_EQ(colourOf(rows[c.row]), c.odd ? odd : even) << "row " << c.row << " moved to " << c.place;
    }
    // Without an indicator, an id label or a status label, the row fills what it has.
    auto* bareObject = Engine::SceneObject::Create("bare", list);
    auto* bare = bareObject->AddComponent<FileRowEntry>();
    auto* directory = Engine::SceneObject::Create("Directory", bareObject)->AddComponent<Engine::UI::Text>();
    bare->directoryLabel.setTextComponent(directory);
    bare->kindLabel.setTextComponent(Engine::SceneObject::Create("Kind", bareObject)->AddComponent<Engine::UI::Text>());
    bare->Initialize(entry, std::string("Modified"));
    // Both calls pass a status although there is no label to write it to. The rest of the row must
    // still be filled and its entry kept.
    bare->SetStatus(std::string("Unchanged"), odd);
    EXPECT_EQ(directory->text(), "StaticData");
    EXPECT_EQ(bare->assetMetaData.idText(), "StaticData/Cards");
}

TEST_F(UploadBrowsersTest, TheProgressPopupShowsWholePercentsWithTwoDigits) {
    auto* popup = Engine::SceneObject::Create("popup")->AddComponent<SimpleProgressPopup>();
    auto* label = Engine::SceneObject::Create("label")->AddComponent<Engine::UI::Text>();
    popup->progressLabel.setTextComponent(label);
    popup->setProgress(0.057f);
    // 0.057 is 5.7 percent, cut down to 5 and not rounded to 6, then padded to two digits. Cutting
    // keeps the label from showing 100% before the work is done.
    EXPECT_EQ(label->text(), "05%");
    // The popup may be closed at full progress but not at 0.057, so setProgress also controls
    // whether it can be closed.
    EXPECT_FALSE(popup->CanClose());
    popup->setProgress(1.0f);
    EXPECT_EQ(label->text(), "100%");
    EXPECT_TRUE(popup->CanClose());
}

}  // namespace
#endif
