// The upload tool's storage context against the local backend's bucket: posting with retries and
// a bounded number in flight, listings, synchronising a prefix into another bucket, and the
// credentials. Built only into operator builds.
#ifdef ZEPH_OPERATOR_TOOLS
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <fstream>

#include "core/base/HexlingConstants.h"
#include "devtools/operator/EndpointSelection.h"
#include "devtools/operator/UploadBrowsers.h"
#include "devtools/operator/VuS3Context.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalBackend.h"
#include "tests/support/LogRecorder.h"

namespace {

using Pemble::Unity::AWS::VuS3Context;
using Request = VuS3Context::UploadFileRequest;

// The fixture holds a running backend and a context with valid credentials for it. The context
// answers through callbacks, so the tests start a call, run frames with WaitFor until the callback
// has set a local variable, and then check the result.
class StorageContextTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The backend starts first because the context takes its address from the running server.
        // It keeps its data under the root of the test's own environment.
        ASSERT_TRUE(backend.Start(env().root()));
        context = VuS3Context::FromUserAccessSecret("operator", TestSupport::kBackendTestSecret, "us-east-1", backend.server().url());
    }
    void TearDown() override {
        // The context goes before the server it talks to, and the base class comes last because
        // the backend was started on a folder of its environment.
        context.reset();
        backend.Stop();
        EngineTest::TearDown();
    }
    static Request File(std::string key, std::string bytes) {
        Request request;
        request.key = std::move(key);
        request.binary = std::move(bytes);
        return request;
    }
    // Turns the callback listing into a plain return value by running frames until it arrives. A
    // null result means that the wait ran out. The check is an EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    std::shared_ptr<VuS3Context::Listing> List(const std::string& bucket, const std::string& prefix, const std::string& region = "") {
        std::shared_ptr<VuS3Context::Listing> listing;
        context->GetBucketObjects(region, bucket, prefix, [&](std::shared_ptr<VuS3Context::Listing> l) { listing = std::move(l); });
        EXPECT_TRUE(WaitFor([&] { return listing != nullptr; }));
        return listing;
    }

    TestSupport::LocalBackend backend;
    std::unique_ptr<VuS3Context> context;
};

// Objects of every size are stored byte for byte: a catalogue of a few hundred entries is far
// larger than what the service takes as a form.
TEST_F(StorageContextTest, AnObjectIsStoredWholeWhateverItsSize) {
    // The sizes run from an empty object to 614400 bytes, with 8193 just one byte past 8 KiB. All
    // go to the same key, so each round also has to replace the shorter object of the round
    // before.
    for (const std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{8 * 1024 + 1}, std::size_t{600 * 1024}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, 'x');
        // A repeating alphabet instead of a run of one letter makes a lost, doubled or shifted
        // piece show up in the comparison.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
        std::optional<bool> stored;
        // The last argument is the number of retries. With 0, a put that fails the first time is
        // reported as failed instead of being hidden by a later success.
        context->PostObject("content", File("sized.bin", bytes), [&](const Request&, bool ok) { stored = ok; }, 0);
        ASSERT_TRUE(WaitFor([&] { return stored.has_value(); }));
        EXPECT_TRUE(*stored);
        httplib::Client http(backend.server().url());
        // The object is read back over plain HTTP, not through the context, so an error made the
        // same way in sending and reading cannot cancel itself out.
        const auto answer = http.Get("/storage/content/sized.bin");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->body, bytes);
    }
}

TEST_F(StorageContextTest, PostingKeepsAtMostTheLimitInFlightAndCallsBackOncePerRequest) {
    // firstWave is the smaller of requests and limit: 40 requests with 16 slots start 16, and 3
    // requests with 16 slots start 3.
    struct Case {
        int requests;
        int limit;
        int firstWave;
    } cases[] = {{40, 16, 16}, {3, 16, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.requests) + " requests, limit " + std::to_string(c.limit));
        int pulled = 0, answered = 0, mostInFlight = 0;
        bool finished = false;
        // PostObjects pulls its requests from this function one at a time, and an empty optional
        // ends the supply. The keys carry the case's request count and a running number, so the
        // cases do not overwrite each other's objects.
        context->PostObjects("content", [&]() -> std::optional<Request> {
            if (pulled == c.requests) return std::nullopt;
            ++pulled;
            return File("batch/" + std::to_string(c.requests) + "/" + std::to_string(pulled) + ".json", "{}");
        }, [&](const Request&, bool successful) {
            EXPECT_TRUE(successful);
            ++answered;
            // The count is sampled at each answer, while slots are being freed and filled, which
            // is when an overshoot of the limit would appear.
            mostInFlight = std::max(mostInFlight, context->inFlightCount());
        }, c.limit, [&] { finished = true; });
        // No frame has run yet, so the first wave must have been started by PostObjects itself: 16
        // of the 40, or all 3.
        EXPECT_EQ(context->inFlightCount(), c.firstWave);
        ASSERT_TRUE(WaitFor([&] { return finished; }));
        EXPECT_EQ(answered, c.requests);
        EXPECT_LE(mostInFlight, c.limit);
    }
    // Counting stored keys adds something to the counting of answers: two requests written to one
    // key would still give 40 answers but fewer than 40 objects.
    EXPECT_EQ(List("content", "batch/40/")->size(), 40u);
}

TEST_F(StorageContextTest, NothingToPostOrNoSlotCallsBackAtOnce) {
    // Two ways of having nothing to do: with 0 and -1 the source would hand out requests without
    // end but there is no slot for them, and with 4 there are slots but the source is empty at
    // once.
    for (int limit : {0, -1, 4}) {
        SCOPED_TRACE(limit);
        bool finished = false;
        int answered = 0;
        context->PostObjects("content", [&]() -> std::optional<Request> { return limit > 0 ? std::nullopt : std::optional(File("x.json", "{}")); },
                             [&](const Request&, bool) { ++answered; }, limit, [&] { finished = true; });
        // Checked before any frame runs, so the finishing callback has to come from inside the
        // PostObjects call. A caller must be ready for it to run before the call returns.
        EXPECT_TRUE(finished) << "at once, without a frame";
        EXPECT_EQ(context->inFlightCount(), 0);
        EXPECT_EQ(answered, 0);
    }
}

TEST_F(StorageContextTest, AHopelessPutIsTriedFourTimesAndReportedOnceWithoutTheSecretInTheLog) {
    TestSupport::LogRecorder recorded;
    // Only the secret is wrong; the user, the region and the server are those of the fixture's
    // context. The backend therefore refuses the put however often it is tried.
    auto wrong = VuS3Context::FromUserAccessSecret("operator", "not-the-secret-0123456789", "us-east-1", backend.server().url());
    int calls = 0;
    bool result = true;
    wrong->PostObject("content", File("refused.json", "{}"), [&](const Request&, bool successful) {
        ++calls;
        result = successful;
    }, VuS3Context::POST_OBJECT_DEFAULT_RETRY_ATTEMPTS);
    ASSERT_TRUE(WaitFor([&] { return calls > 0; }));
    // A few frames beyond the first answer give a second, unwanted callback the chance to arrive
    // before the count is checked.
    RunFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    // The default allows three retries after the first try, and each failure logs what is left: 3,
    // 2, 1, 0, which makes four tries. The bold tags are part of the logged text.
    for (const char* remaining : {"<b>3</b>", "<b>2</b>", "<b>1</b>", "<b>0</b>"})
        EXPECT_TRUE(recorded.HasError(std::string("[VuS3Context] Failed to upload file content/refused.json. Attempts remaining: ") + remaining)) << remaining;
    // Looking for the start of the wrong secret also catches a log line that holds it cut short.
    EXPECT_FALSE(recorded.Has("not-the-secret"));
    EXPECT_FALSE(recorded.Has(TestSupport::kBackendTestSecret));
}

TEST_F(StorageContextTest, SynchronisingCopiesWhatDiffersUnderTheDestinationPrefixAndDeletesNothing) {
    bool posted = false;
    // The empty third argument leaves out the callback per request, so this waits only for the end
    // of the batch. Whether the objects were stored shows in the listings further down.
    context->PostObjects("content", {File("v1/a.json", "A"), File("v1/b.json", "B"), File("v1/sub/v1/c.json", "C")}, {}, [&] { posted = true; });
    ASSERT_TRUE(WaitFor([&] { return posted; }));
    posted = false;
    // The mirror is set up with one object of each kind: a.json is equal, b.json differs,
    // only-here.json has no source, and c.json is missing.
    context->PostObjects("mirror", {File("v2/a.json", "A"), File("v2/b.json", "old"), File("v2/only-here.json", "D")}, {}, [&] { posted = true; });
    ASSERT_TRUE(WaitFor([&] { return posted; }));

    // Each destination names its region, its bucket and the prefix that takes the place of the
    // source's.
    std::vector<VuS3Context::SyncRegionRequest> destinations{{"eu-west-1", "mirror", "v2/"}};
    std::vector<float> progress;
    // The copy is a routine that advances with the frames. Its callback writes to the local
    // progress list and it works on the local destinations, so both have to live until the handle
    // stops running.
    auto handle = runtime().StartRoutine(context->SyncBucketsAsync("content", "v1/", destinations,
                                                                   [&](const auto& p) { progress.push_back(p.currentStepProgress); }));
    ASSERT_TRUE(WaitFor([&] { return !handle.isRunning(); }));
    const auto mirror = List("mirror", "v2/");
    ASSERT_TRUE(mirror);
    // The four are a.json, b.json, the new sub/v2/c.json and the mirror's own only-here.json.
    EXPECT_EQ(mirror->size(), 4u);
    EXPECT_TRUE(mirror->contains("v2/sub/v2/c.json")) << "every occurrence of the prefix is replaced";
    EXPECT_TRUE(mirror->contains("v2/only-here.json")) << "nothing is deleted";
    const auto source = List("content", "v1/");
    // The two buckets held different bytes for b.json before, "old" and "B", so equal eTags mean
    // that the source's object replaced the mirror's.
    EXPECT_EQ(mirror->at("v2/b.json").eTag, source->at("v1/b.json").eTag) << "the changed object was copied";
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);

    // Under one prefix for both (the usual form): a second pass finds no difference and copies nothing.
    std::vector<VuS3Context::SyncRegionRequest> same{{"eu-west-1", "backup", "ignored/"}};
    for (int pass = 0; pass < 2; ++pass) {
        progress.clear();
        auto run = runtime().StartRoutine(context->SyncBucketsAsync("content", same, "v1/", [&](const auto& p) { progress.push_back(p.currentStepProgress); }));
        ASSERT_TRUE(WaitFor([&] { return !run.isRunning(); }));
        EXPECT_EQ(same[0].destinationPrefix, "v1/");
        if (pass == 1) {
            // With nothing to copy the progress still reports 1 a single time, so a listener
            // waiting for the end is not left hanging. The first pass copied all three objects
            // into the empty bucket.
            EXPECT_EQ(progress, std::vector<float>{1.0f}) << "no copy on the second pass";
        }
    }
    EXPECT_EQ(List("backup", "v1/")->size(), 3u);
}

TEST_F(StorageContextTest, CredentialsComeFromTheEnvironmentBeforeTheFile) {
    const auto file = env().root() / "bucket-secret";
    ::unsetenv("ZEPH_BUCKET_SECRET");
    // With neither the variable nor the file there, the result is empty and must be tested before
    // it is used.
    EXPECT_FALSE(Pemble::Unity::AWS::VuS3Credentials::FromEnvironmentOrFile(file));
    std::ofstream(file) << "from-the-file\n";
    // The line break at the end of the file is not part of the secret.
    EXPECT_EQ(Pemble::Unity::AWS::VuS3Credentials::FromEnvironmentOrFile(file)->accessSecret, "from-the-file");
    ::setenv("ZEPH_BUCKET_SECRET", "from-the-environment", 1);
    // The file still exists here, so this shows precedence and not just a second source. The
    // variable belongs to the whole process, which is why it is cleared again afterwards.
    EXPECT_EQ(Pemble::Unity::AWS::VuS3Credentials::FromEnvironmentOrFile(file)->accessSecret, "from-the-environment");
    ::unsetenv("ZEPH_BUCKET_SECRET");
}


// The endpoint selection over the same bucket: which keys make endpoints, a new endpoint's
// marker listed on the next listing, and the local catalogue that goes with a clone.
TEST_F(StorageContextTest, EndpointsAreTheVersionsFirstLevelFoldersDatedByTheFirstObjectMet) {
    using Pemble::Unity::DataUploader::EndpointSelectScreen;
    VuS3Context::Listing listing;
    // The listing maps each key to its object, so the key is given twice. Besides the key, only
    // the time varies, as the endpoint's date is taken from it.
    const auto add = [&](const std::string& key, std::int64_t time) { listing[key] = {key, "", 0, time}; };
    add("GAME/1.2.3/endpointRouting.json", 1);
    add("GAME/1.2.3/live/StaticData/a.json", 5);
    add("GAME/1.2.3/live/b.json", 9);
    add("GAME/1.2.3/qa/endpoint.json", 7);
    add("OTHER/1.2.3/x/y.json", 3);
    // The version prefix is passed without a slash at its end, while the resulting ids keep
    // theirs. Both live/ objects fall into one endpoint although they lie at different depths.
    const auto endpoints = EndpointSelectScreen::EndpointsFromListing(listing, "GAME/1.2.3");
    ASSERT_EQ(endpoints.size(), 2u) << "the routing file and keys of other prefixes make none";
    EXPECT_EQ(endpoints[0].id, "live/");
    // StaticData/a.json comes before b.json both in key order and in the order of adding, so its
    // time 5 is taken and the later 9 is not.
    EXPECT_EQ(endpoints[0].lastModifiedTime, Hexling::Core::DateTime::FromUnixTimeMilliseconds(5)) << "the first key met, not the newest";
    EXPECT_EQ(endpoints[1].id, "qa/") << "a folder with only its marker is an endpoint";
}

TEST_F(StorageContextTest, ANewEndpointIsItsMarkerAndAnEmptyNamePostsNothing) {
    using Pemble::Unity::DataUploader::EndpointSelectScreen;
    TestSupport::LogRecorder recorded;
    auto* uploader = Engine::SceneObject::Create("DataUploader")->AddComponent<Pemble::Unity::DataUploader::DataUploader>();
    // The uploader supplies the bucket and the service address; the context, passed separately,
    // brings the credentials.
    uploader->primaryBucket = "content";
    uploader->serviceUrl = backend.server().url();
    const std::string version = Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z");
    EndpointSelectScreen screen;
    bool listed = false;
    screen.RequestNewEndpoint("", *context, *uploader, [&] { listed = true; });
    EXPECT_TRUE(recorded.HasError("Unable to create endpoint will null or empty id"));
    // A put started by mistake would need some frames to be answered, so the test lets them pass
    // before it checks that nothing was listed.
    RunFrames(5);
    EXPECT_FALSE(listed) << "nothing posted, nothing listed";

    // The callback runs after the new listing, not just after the put, so endpointDatas can be
    // read as soon as it has fired.
    screen.RequestNewEndpoint("beta", *context, *uploader, [&] { listed = true; });
    ASSERT_TRUE(WaitFor([&] { return listed; }));
    ASSERT_EQ(screen.endpointDatas.size(), 1u);
    // The name was given as "beta"; the listing returns it as a folder, with its slash.
    EXPECT_EQ(screen.endpointDatas[0].id, "beta/");
    const auto stored = List("content", "GAME/" + version + "/beta/");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->count("GAME/" + version + "/beta/endpoint.json"), 1u);
}

TEST_F(StorageContextTest, ACloneTakesTheLocalCatalogueOfTheEndpointItCopies) {
    using Pemble::Unity::DataUploader::EndpointSelectScreen;
    using Pemble::Unity::DataUploader::LocalFileBrowserScreen;
    TestSupport::LogRecorder recorded;
    const auto folder = env().root() / "tool";
    // Nothing has been written yet, so the clone returns false and logs an error. The source id
    // has the slash of a listed endpoint and the target is a bare name as a user types it.
    EXPECT_FALSE(EndpointSelectScreen::CloneLocalCatalogue({"live/"}, {"copy"}, folder));
    EXPECT_TRUE(recorded.HasError("Could not clone local catalogue file because it does not exist"));
    // The path is asked for instead of spelled out, so the test does not depend on how the tool
    // lays out its folder. The parent must be created first because a file stream does not create
    // directories.
    const auto source = LocalFileBrowserScreen::GetLocalCataloguePathForEndpoint({"live/"}, folder);
    std::filesystem::create_directories(source.parent_path());
    std::ofstream(source) << R"({"files": []})";
    ASSERT_TRUE(EndpointSelectScreen::CloneLocalCatalogue({"live/"}, {"copy"}, folder));
    std::ifstream copied(LocalFileBrowserScreen::GetLocalCataloguePathForEndpoint({"copy"}, folder));
    // The extra parentheses keep the compiler from reading this line as the declaration of a
    // function.
    std::string text((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, R"({"files": []})");
}


// The routing popup's records: the file's endpoints first, in its order, then the bucket's new
// ones, inactive; an unreadable file leaves the bucket's only; moves stay within the list; the
// upload writes the rows' order where the game reads its routing file.
TEST_F(StorageContextTest, TheRoutingFileKeepsItsOrderTakesNewEndpointsAndIsUploadedAsShown) {
    using Pemble::Unity::DataUploader::EndpointRoutingPopup;
    TestSupport::LogRecorder recorded;
    EndpointRoutingPopup popup;
    // The bucket gives qa before live and the file gives live before old. The merged list is live,
    // old, qa, so the file decides the order and the bucket only adds what is new.
    popup.endpointDatas = {{"qa/"}, {"live/"}};
    popup.Refresh(std::string(R"({"endpoints": [{"id": "live", "isActive": true}, {"id": "old", "isActive": false}]})"));
    ASSERT_EQ(popup.routingEntries.size(), 3u);
    EXPECT_EQ(popup.routingEntries[0].id, "live");
    EXPECT_TRUE(popup.routingEntries[0].isActive);
    EXPECT_EQ(popup.routingEntries[1].id, "old");
    EXPECT_EQ(popup.routingEntries[2].id, "qa") << "new to the file: appended without its slash";
    EXPECT_FALSE(popup.routingEntries[2].isActive);
    // A new endpoint has no restriction record at all, which is not the same as an empty one.
    EXPECT_FALSE(popup.routingEntries[2].restrictions.has_value());

    // The arguments are the row and the step. Row 0 up and row 2 down would both leave the list of
    // three, so neither changes it; row 2 up then swaps qa with old.
    popup.Move(0, -1);
    popup.Move(2, 1);
    EXPECT_EQ(popup.routingEntries[0].id, "live") << "no move past either end";
    popup.Move(2, -1);
    EXPECT_EQ(popup.routingEntries[1].id, "qa");

    popup.Refresh(std::string("not a routing file"));
    // The rows of the earlier file are gone too: Refresh rebuilds the list from its argument and
    // the bucket instead of adding to what was there.
    EXPECT_EQ(popup.routingEntries.size(), 2u) << "the bucket's endpoints only";
    EXPECT_TRUE(recorded.Has(Hexling::Core::LogType::Exception, ""));

    auto* uploader = Engine::SceneObject::Create("DataUploader")->AddComponent<Pemble::Unity::DataUploader::DataUploader>();
    uploader->primaryBucket = "content";
    // A fresh Refresh with a readable file gives live from the file and qa from the bucket, which
    // is the order expected in the upload.
    popup.Refresh(std::string(R"({"endpoints": [{"id": "live", "isActive": true}]})"));
    // The optional keeps "not answered yet" apart from "answered with failure", so a refused
    // upload ends the wait and fails the check below.
    std::optional<bool> stored;
    popup.UploadRoutingFile(popup.routingEntries, *context, *uploader, [&](bool ok) { stored = ok; });
    ASSERT_TRUE(WaitFor([&] { return stored.has_value(); }));
    EXPECT_TRUE(*stored);
    const std::string version = Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z");
    httplib::Client http(backend.server().url());
    auto answer = http.Get("/storage/content/GAME/" + version + "/endpointRouting.json");
    ASSERT_TRUE(answer && answer->status == 200);
    // The stored text is parsed instead of compared, so the test rests on the endpoints and their
    // order and not on the layout of the JSON.
    const auto written = Pemble::Unity::Sideloading::SelfServeEndpointCollection::Parse(answer->body);
    ASSERT_EQ(written.endpoints.size(), 2u) << "the bucket's \"live/\" is the file's \"live\", shown once";
    EXPECT_EQ(written.endpoints[0].id, "live");
    EXPECT_TRUE(written.endpoints[0].isActive);
    EXPECT_EQ(written.endpoints[1].id, "qa");
}

}  // namespace
#endif
