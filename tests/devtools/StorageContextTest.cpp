// The upload tool's storage context against the local backend's bucket: posting with retries and
// a bounded number in flight, listings, synchronising a prefix into another bucket, and the
// credentials. Built only into operator builds.
#ifdef ZEPH_OPERATOR_TOOLS
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "devtools/operator/VuS3Context.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalBackend.h"
#include "tests/support/LogRecorder.h"

namespace {

using Pemble::Unity::AWS::VuS3Context;
using Request = VuS3Context::UploadFileRequest;

class StorageContextTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(backend.Start(env().root()));
        context = VuS3Context::FromUserAccessSecret("operator", TestSupport::kBackendTestSecret, "us-east-1", backend.server().url());
    }
    void TearDown() override {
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
    std::shared_ptr<VuS3Context::Listing> List(const std::string& bucket, const std::string& prefix, const std::string& region = "") {
        std::shared_ptr<VuS3Context::Listing> listing;
        context->GetBucketObjects(region, bucket, prefix, [&](std::shared_ptr<VuS3Context::Listing> l) { listing = std::move(l); });
        EXPECT_TRUE(WaitFor([&] { return listing != nullptr; }));
        return listing;
    }

    TestSupport::LocalBackend backend;
    std::unique_ptr<VuS3Context> context;
};

TEST_F(StorageContextTest, PostingKeepsAtMostTheLimitInFlightAndCallsBackOncePerRequest) {
    struct Case {
        int requests;
        int limit;
        int firstWave;
    } cases[] = {{40, 16, 16}, {3, 16, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.requests) + " requests, limit " + std::to_string(c.limit));
        int pulled = 0, answered = 0, mostInFlight = 0;
        bool finished = false;
        context->PostObjects("content", [&]() -> std::optional<Request> {
            if (pulled == c.requests) return std::nullopt;
            ++pulled;
            return File("batch/" + std::to_string(c.requests) + "/" + std::to_string(pulled) + ".json", "{}");
        }, [&](const Request&, bool successful) {
            EXPECT_TRUE(successful);
            ++answered;
            mostInFlight = std::max(mostInFlight, context->inFlightCount());
        }, c.limit, [&] { finished = true; });
        EXPECT_EQ(context->inFlightCount(), c.firstWave);
        ASSERT_TRUE(WaitFor([&] { return finished; }));
        EXPECT_EQ(answered, c.requests);
        EXPECT_LE(mostInFlight, c.limit);
    }
    EXPECT_EQ(List("content", "batch/40/")->size(), 40u);
}

TEST_F(StorageContextTest, NothingToPostOrNoSlotCallsBackAtOnce) {
    for (int limit : {0, -1, 4}) {
        SCOPED_TRACE(limit);
        bool finished = false;
        int answered = 0;
        context->PostObjects("content", [&]() -> std::optional<Request> { return limit > 0 ? std::nullopt : std::optional(File("x.json", "{}")); },
                             [&](const Request&, bool) { ++answered; }, limit, [&] { finished = true; });
        EXPECT_TRUE(finished) << "at once, without a frame";
        EXPECT_EQ(context->inFlightCount(), 0);
        EXPECT_EQ(answered, 0);
    }
}

TEST_F(StorageContextTest, AHopelessPutIsTriedFourTimesAndReportedOnceWithoutTheSecretInTheLog) {
    TestSupport::LogRecorder recorded;
    auto wrong = VuS3Context::FromUserAccessSecret("operator", "not-the-secret-0123456789", "us-east-1", backend.server().url());
    int calls = 0;
    bool result = true;
    wrong->PostObject("content", File("refused.json", "{}"), [&](const Request&, bool successful) {
        ++calls;
        result = successful;
    }, VuS3Context::POST_OBJECT_DEFAULT_RETRY_ATTEMPTS);
    ASSERT_TRUE(WaitFor([&] { return calls > 0; }));
    RunFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    for (const char* remaining : {"<b>3</b>", "<b>2</b>", "<b>1</b>", "<b>0</b>"})
        EXPECT_TRUE(recorded.HasError(std::string("[VuS3Context] Failed to upload file content/refused.json. Attempts remaining: ") + remaining)) << remaining;
    EXPECT_FALSE(recorded.Has("not-the-secret"));
    EXPECT_FALSE(recorded.Has(TestSupport::kBackendTestSecret));
}

TEST_F(StorageContextTest, SynchronisingCopiesWhatDiffersUnderTheDestinationPrefixAndDeletesNothing) {
    bool posted = false;
    context->PostObjects("content", {File("v1/a.json", "A"), File("v1/b.json", "B"), File("v1/sub/v1/c.json", "C")}, {}, [&] { posted = true; });
    ASSERT_TRUE(WaitFor([&] { return posted; }));
    posted = false;
    context->PostObjects("mirror", {File("v2/a.json", "A"), File("v2/b.json", "old"), File("v2/only-here.json", "D")}, {}, [&] { posted = true; });
    ASSERT_TRUE(WaitFor([&] { return posted; }));

    std::vector<VuS3Context::SyncRegionRequest> destinations{{"eu-west-1", "mirror", "v2/"}};
    std::vector<float> progress;
    auto handle = runtime().StartRoutine(context->SyncBucketsAsync("content", "v1/", destinations,
                                                                   [&](const auto& p) { progress.push_back(p.currentStepProgress); }));
    ASSERT_TRUE(WaitFor([&] { return !handle.isRunning(); }));
    const auto mirror = List("mirror", "v2/");
    ASSERT_TRUE(mirror);
    EXPECT_EQ(mirror->size(), 4u);
    EXPECT_TRUE(mirror->contains("v2/sub/v2/c.json")) << "every occurrence of the prefix is replaced";
    EXPECT_TRUE(mirror->contains("v2/only-here.json")) << "nothing is deleted";
    const auto source = List("content", "v1/");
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
            EXPECT_EQ(progress, std::vector<float>{1.0f}) << "no copy on the second pass";
        }
    }
    EXPECT_EQ(List("backup", "v1/")->size(), 3u);
}

TEST_F(StorageContextTest, CredentialsComeFromTheEnvironmentBeforeTheFile) {
    const auto file = env().root() / "bucket-secret";
    ::unsetenv("ZEPH_BUCKET_SECRET");
    EXPECT_FALSE(Pemble::Unity::AWS::VuS3Credentials::FromEnvironmentOrFile(file));
    std::ofstream(file) << "from-the-file\n";
    EXPECT_EQ(Pemble::Unity::AWS::VuS3Credentials::FromEnvironmentOrFile(file)->accessSecret, "from-the-file");
    ::setenv("ZEPH_BUCKET_SECRET", "from-the-environment", 1);
    EXPECT_EQ(Pemble::Unity::AWS::VuS3Credentials::FromEnvironmentOrFile(file)->accessSecret, "from-the-environment");
    ::unsetenv("ZEPH_BUCKET_SECRET");
}

}  // namespace
#endif
