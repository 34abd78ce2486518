/*
 * Drives the sideloader from start-up to cached files against scripted answers. It fetches the
 * routing file to learn the endpoint, reads the primary catalogue and those nested in it, compares
 * the entries with the cache and downloads what is needed. The tests register catalogues and
 * bodies under the addresses this path produces, run the load routine frame by frame, then look at
 * asset states, cache contents and request counts. The cache has to be loaded before the
 * sideloader starts, which SetUp takes care of.
 */
#include <gtest/gtest.h>

#include "content/cache/VuSideloadingCache.h"
#include "content/sideloader/ContentSource.h"
#include "content/sideloader/VuSideloader.h"
#include "core/events/VuEvents.h"
#include "engine/scene/SceneObject.h"
#include "tests/content/ContentFixture.h"

namespace ContentTests {
namespace {

using namespace Pemble::Unity::Sideloading;

// Matches what the entries' address pattern yields for host `cdn.test`, bucket `bucket` and the
// game version 1.2.3 set by ContentFixture. A change to any of these has to be made here too.
constexpr const char* kBase = "https://cdn.test/bucket/GAME/1.2.3/";
constexpr const char* kRouting = R"({"endpoints": [{"id": "live", "isActive": true}]})";

// Has no members; it serves as the identity under which the handler is registered and later
// removed.
struct Listener : Hexling::Core::IEventListener {};

class SideloaderTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        cache = VuSideloadingCache::Create();
        Hexling::Core::LoadModuleContext context;
        EXPECT_TRUE(RunUntilDone(runtime().StartRoutine(cache->LoadModule(context))));
        sideloader = Engine::SceneObject::Create("Sideloader")->AddComponent<VuSideloader>();
        sideloader->selfServeSources = {{"cdn.test", "bucket"}};
        // The handler captures `this`, so TearDown has to remove the listener before the fixture
        // is destroyed.
        Hexling::Core::VuEvents::RegisterEventListener(VuSideloader::FILE_DOWNLOADED, listener,
                                                       Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo) { ++downloadedEvents; }));
        http->answers[std::string(kBase) + "endpointRouting.json"] = {kRouting, "", 1};
    }
    void TearDown() override {
        Hexling::Core::VuEvents::RemoveListener(listener);
        ContentFixture::TearDown();
    }
    // Registers `body` at the address the entry resolves to under the `live` endpoint. Nothing
    // ties it to the entry's hash, so a test can serve bytes that do not match.
    void Serve(const SLAssetMetaData& entry, const std::string& body, int frames = 1) {
        http->answers[std::string(kBase) + "live/" + entry.idText() + ".txt"] = {body, "", frames};
    }
    void ServeCatalogue(const std::string& path, const std::vector<SLAssetMetaData>& files) {
        SLCatalogue catalogue;
        catalogue.files = files;
        http->answers[std::string(kBase) + "live/" + path] = {catalogue.ToJson(false), "", 1};
    }
    static SLAssetMetaData CatalogueEntry(const std::string& path) {
        SLAssetMetaData entry;
        entry.id = path;
        entry.assetType = "Catalogue";
        entry.url = "https://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/" + path;
        return entry;
    }
    // Runs the module start; true when it reported success within the frame budget.
    bool LoadSideloader(int maxFrames = 2000) {
        // Reset so that the success of an earlier load in the same test is not taken for this
        // one's.
        loadContext = {};
        auto handle = sideloader->StartCoroutine(sideloader->LoadModule(loadContext));
        // False both when the frames run out and when the routine ends without reporting success.
        return RunUntilWithClock([&] { return !handle.isRunning(); }, maxFrames) && loadContext.isSuccessful;
    }
    // The "(none)" text keeps a missing entry apart from one stored with an empty body.
    std::string Cached(const std::string& id) {
        auto bytes = cache->GetAsset(id);
        return bytes ? Text(*bytes) : "(none)";
    }

    std::shared_ptr<VuSideloadingCache> cache;
    VuSideloader* sideloader = nullptr;
    Hexling::Core::LoadModuleContext loadContext;
    Listener listener;
    int downloadedEvents = 0;
};

// Five kinds of entry go through one load: a required file, an automatic one, one that waits for a
// request, a folder, and two that must never be fetched, one for its platform and one for its
// flags. The automatic and optional files sit in a nested catalogue, so they are found only if
// that is followed.
TEST_F(SideloaderTest, RequiredFilesArriveBeforeSuccessAutomaticOnesAfterAndOptionalOnesOnRequest) {
    const auto required = TextEntry("StaticData/StaticVariables", "tuned", 11);
    const auto automatic = TextEntry("StaticData/Tips", "tips", 8);
    auto optional = TextEntry("Art/Hd", "hd art", 0);
    optional.variation = "hd";
    auto folder = TextEntry("Art", "", 18);
    folder.assetType = "Folder";
    auto elsewhere = TextEntry("StaticData/IosOnly", "ios", 11);
    elsewhere.platforms = std::vector<std::string>{"iOS"};
    auto never = TextEntry("StaticData/Never", "never", 17);
    ServeCatalogue("primaryCatalogue.json", {required, CatalogueEntry("nested.json"), folder, elsewhere, never});
    ServeCatalogue("nested.json", {automatic, optional});
    Serve(required, "tuned", 1);
    // Thirty frames keep this download running when the load reports success, so the check for
    // "(none)" below can hold.
    Serve(automatic, "tips", 30);
    Serve(optional, "hd art", 1);
    Serve(elsewhere, "ios", 1);
    Serve(never, "never", 1);

    ASSERT_TRUE(LoadSideloader());
    EXPECT_EQ(Cached("StaticData/StaticVariables"), "tuned");
    EXPECT_EQ(sideloader->GetAssetContext("StaticData/StaticVariables", std::nullopt)->state, SLAssetState::Downloaded);
    EXPECT_EQ(sideloader->requiredFilesProgress().currentStepIndex, 1);
    // Only the required file is counted; the automatic one and the iOS one add no step.
    EXPECT_EQ(sideloader->requiredFilesProgress().totalSteps, 1);
    EXPECT_EQ(Cached("StaticData/Tips"), "(none)");
    EXPECT_TRUE(VuSideloader::HasInternetConnectionViaSideloader());

    ASSERT_TRUE(RunUntil([&] { return !sideloader->isDownloadingFiles(); }, 200));
    EXPECT_EQ(Cached("StaticData/Tips"), "tips");

    // By now the optional file is the sole entry left waiting. The skipped ones are not reported
    // as needing a download.
    auto waiting = sideloader->GetAssetContexts(SLAssetState::NeedsDownload);
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0]->metaData.variation, "hd");
    sideloader->StartOptionalDownload(waiting[0]);
    ASSERT_TRUE(RunUntil([&] { return waiting[0]->state == SLAssetState::Downloaded; }, 200));
    // The variation is passed to the lookup because the entry was stored with one.
    EXPECT_EQ(Text(*cache->GetAsset("Art/Hd", std::string("hd"))), "hd art");

    // All of these addresses would be requested under `live/` if the filter let them through, so a
    // count of 0 proves the skip.
    for (const char* skipped : {"StaticData/IosOnly", "StaticData/Never", "Art"})
        EXPECT_EQ(std::count(http->requested.begin(), http->requested.end(), std::string(kBase) + "live/" + skipped + ".txt"), 0)
            << skipped;
    EXPECT_EQ(downloadedEvents, 4);   // one nested catalogue and three files
}

// Ten files against eight slots. File4 has no script, so it fails with a 404 after one frame while
// the others take three and overlap.
TEST_F(SideloaderTest, BatchesFillAtMostTheirSlotsAndCountFailuresAsFinished) {
    std::vector<SLAssetMetaData> files;
    for (int i = 0; i < 10; ++i) {
        const std::string body = "file " + std::to_string(i);
        files.push_back(TextEntry("Many/File" + std::to_string(i), body, 1));
        if (i != 4) Serve(files.back(), body, 3);
    }
    ServeCatalogue("primaryCatalogue.json", files);
    // Taken as a starting point, so that writes made before this load do not enter the difference.
    const int writesBefore = cache->databaseWrites();

    ASSERT_TRUE(LoadSideloader());
    EXPECT_EQ(http->maxInFlight, 8);
    // Reaches 10 although one file failed; a failure that did not count would leave the progress
    // at 9.
    EXPECT_EQ(sideloader->requiredFilesProgress().currentStepIndex, 10);
    EXPECT_EQ(sideloader->GetAssetContext("Many/File4", std::nullopt)->state, SLAssetState::Error);
    EXPECT_FLOAT_EQ(sideloader->GetAssetContext("Many/File4", std::nullopt)->progress, 1.0f);
    EXPECT_EQ(cache->StoredAssetMetaDatas().size(), 9u);
    EXPECT_EQ(cache->databaseWrites() - writesBefore, 1);   // one for the whole batch, not one per file or pass
    EXPECT_EQ(CountLogs("[VuSideloader] Downloaded 9 of 10 files"), 1);
}

// The newer format number, 2 against 1, makes the file a candidate for download. The body served
// then fails the hash check, and start-up still succeeds with the old copy in place.
TEST_F(SideloaderTest, ADownloadThatDoesNotMatchItsHashIsAnErrorAndKeepsTheOldCopy) {
    const auto old = TextEntry("StaticData/StaticVariables", "old", 11, 1);
    ASSERT_TRUE(cache->StoreAsset(old, Bytes("old")));
    const auto fresh = TextEntry("StaticData/StaticVariables", "fresh", 11, 2);
    ServeCatalogue("primaryCatalogue.json", {fresh});
    Serve(fresh, "swapped on the way");

    ASSERT_TRUE(LoadSideloader());
    EXPECT_EQ(sideloader->GetAssetContext("StaticData/StaticVariables", std::nullopt)->state, SLAssetState::Error);
    EXPECT_EQ(Cached("StaticData/StaticVariables"), "old");
    EXPECT_EQ(CountLogs("does not match its catalogue hash"), 1);
}

// The hash matters only when the formats are equal. Cached 5 against new 4 stays as it is although
// the bodies differ, 5 against 5 downloads only if the hash differs, and 4 against 5 downloads
// even though the body is the same.
TEST_F(SideloaderTest, ClassificationComparesFormatThenHash) {
    struct Case {
        const char* id;
        std::int64_t cachedFormat;
        const char* cachedBody;
        std::int64_t newFormat;
        const char* newBody;
        bool downloads;
    };
    const Case cases[] = {
        {"C/NewerCached", 5, "a", 4, "b", false},
        {"C/SameFormatOtherHash", 5, "a", 5, "b", true},
        {"C/SameFormatSameHash", 5, "a", 5, "a", false},
        {"C/OlderCached", 4, "a", 5, "a", true},
    };
    std::vector<SLAssetMetaData> files;
    for (const auto& c : cases) {
        ASSERT_TRUE(cache->StoreAsset(TextEntry(c.id, c.cachedBody, 0, c.cachedFormat), Bytes(c.cachedBody)));
        // Flags of 0 keep these entries from being fetched during the load, so the state set by
        // the comparison can still be read afterwards.
        files.push_back(TextEntry(c.id, c.newBody, 0, c.newFormat));
    }
    ServeCatalogue("primaryCatalogue.json", files);
    ASSERT_TRUE(LoadSideloader());
    for (const auto& c : cases) {
        const auto state = sideloader->GetAssetContext(c.id, std::nullopt)->state;
        EXPECT_EQ(state, c.downloads ? SLAssetState::NeedsDownload : SLAssetState::UnknownFile) << c.id;
    }
}

// The walk goes from the primary catalogue to a.json, to b.json and back to a.json, where it is
// refused. X/File comes after that entry in b.json, so its arrival shows that the rest of the list
// is still read.
TEST_F(SideloaderTest, NestedCataloguesThatListEachOtherAreWalkedOnce) {
    ServeCatalogue("primaryCatalogue.json", {CatalogueEntry("a.json")});
    ServeCatalogue("a.json", {CatalogueEntry("b.json")});
    ServeCatalogue("b.json", {CatalogueEntry("a.json"), TextEntry("X/File", "x", 1)});
    Serve(TextEntry("X/File", "x", 1), "x");
    ASSERT_TRUE(LoadSideloader());
    EXPECT_EQ(Cached("X/File"), "x");
    EXPECT_EQ(std::count(http->requested.begin(), http->requested.end(), std::string(kBase) + "live/a.json"), 1);
    EXPECT_GE(CountLogs("Refusing the nested catalogue"), 1);
}

// All cases run on the same sideloader, one load after another, each with a different break
// between the client and a usable catalogue.
TEST_F(SideloaderTest, StartUpWithoutANetworkSucceedsOnTheContentAlreadyOnTheDevice) {
    struct Case {
        const char* name;
        std::function<void(ScriptedHttp&)> setUp;
    };
    const Case cases[] = {
        {"no HTTP client", [](ScriptedHttp&) { VuContentHttp::Install(nullptr); }},
        {"nothing answers", [](ScriptedHttp& h) { h.answers[std::string(kBase) + "endpointRouting.json"].frames = -1; }},
        {"no routing file", [](ScriptedHttp& h) { h.answers.clear(); }},
        {"primary catalogue is null", [](ScriptedHttp& h) { h.answers[std::string(kBase) + "live/primaryCatalogue.json"] = {"null", "", 1}; }},
    };
    for (const auto& c : cases) {
        // Undoes what the case before may have removed: the first uninstalls the client, the
        // second stalls the routing file and the third clears all scripts.
        VuContentHttp::Install(http);
        http->answers[std::string(kBase) + "endpointRouting.json"] = {kRouting, "", 1};
        c.setUp(*http);
        // Twenty seconds of frames cover the resolver's own time-out.
        EXPECT_TRUE(LoadSideloader(60 * 25)) << c.name;
        EXPECT_FALSE(sideloader->isDownloadingFiles()) << c.name;
    }
    // Follows the last case, where the routing file did arrive but the catalogue was null; that
    // alone does not count as a connection.
    EXPECT_FALSE(VuSideloader::HasInternetConnectionViaSideloader());
}

// No load has run, so there is no endpoint yet and `{endpoint}` becomes empty, which leaves the
// double slash in the expected address. The query is cut off before comparing because its value is
// random.
TEST_F(SideloaderTest, AddressesAreFormattedFromTheResolvedEndpoint) {
    const auto url = VuSideloader::FormatURL("https://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/x?t={random}", "h.test",
                                             "b", std::nullopt);
    EXPECT_EQ(url.substr(0, url.find('?')), "https://h.test/b/GAME/1.2.3//x");
    EXPECT_NE(url.find("?t="), std::string::npos);
    EXPECT_EQ(url.find('{'), std::string::npos);
}

}  // namespace
}  // namespace ContentTests

namespace ContentTests {
namespace {

// Uses plain TEST, since parsing an address needs neither the engine nor the scripted client.
TEST(ContentSourceTest, ABucketAddressSplitsIntoHostAndBucket) {
    using Pemble::Unity::Sideloading::ContentSource;
    struct Case {
        const char* url;
        bool usable;
        const char* hostname;
        const char* bucket;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/storage/content", true, "127.0.0.1:8080/storage", "content"},
        {"https://cdn.test/bucket/", true, "cdn.test", "bucket"},
        {"", false, "", ""},
        {"ftp://cdn.test/bucket", false, "", ""},
        {"https://cdn.test", false, "", ""},
    };
    for (const auto& c : cases) {
        auto source = ContentSource::Parse(c.url);
        ASSERT_EQ(source.has_value(), c.usable) << c.url;
        // An unusable address has no fields to compare, and reading the empty optional would be
        // undefined.
        if (!source) continue;
        EXPECT_EQ(source->hostname, c.hostname);
        EXPECT_EQ(source->bucket, c.bucket);
    }
}

}  // namespace
}  // namespace ContentTests
