/*
 * Drives a CollectorClient by hand against a test server and checks what it sends, keeps, drops
 * and writes to disk. The fixture supplies the settings and a loop that pumps the client until a
 * condition holds, while flush intervals and back-off pass by moving Engine::WallClock forward.
 * Tests that clear baseUrl keep their events in the queue, so the queue file can be compared byte
 * for byte once the client's scope has ended. The file outlives its client, which is how a later
 * client with the same queueFile starts with the events the earlier one left.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <httplib.h>

#include "engine/frame/WallClock.h"
#include "services/collector/CollectorClient.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

using Collector::CollectorClient;
using Collector::CollectorOptions;

class CollectorClientTest : public AnalyticsTesting::CollectorTest {
protected:
    // The queue path is the same for each call within a test, so a second client finds what the
    // first one wrote. The ticket lambda captures the fixture, so the options must not outlive it.
    CollectorOptions Options(std::size_t batchSize = 3) {
        CollectorOptions options;
        options.baseUrl = server().url();
        options.collector = "testcollector";
        options.queueFile = env().root() / "queue" / "testcollector.json";
        options.batchSize = batchSize;
        options.flushIntervalSeconds = 5.0;
        options.firstRetrySeconds = 2.0;
        options.maxRetrySeconds = 16.0;
        options.timeoutSeconds = 2.0;
        options.sessionTicket = [this] { return ticket(); };
        return options;
    }
    // Pumps before it tests the condition, so done() sees the state that pump left. A condition
    // that is not met shows up just in the returned value, which callers therefore have to assert.
    bool PumpUntil(CollectorClient& client, const std::function<bool()>& done) {
        return WaitFor([&] {
            client.Pump();
            return done();
        });
    }
};

TEST_F(CollectorClientTest, FullBatchesGoAtOnceAndAPartialOneWaitsForTheInterval) {
    CollectorClient client(Options(3));
    // With a batch size of 3, events 0 to 2 fill a batch and event 3 is left over.
    for (int i = 0; i < 4; ++i) client.Enqueue({{"n", i}});
    ASSERT_TRUE(PumpUntil(client, [&] { return client.queuedCount() == 1 && !client.isSending(); }));
    EXPECT_EQ(server().CollectedEvents("testcollector").size(), 1u);   // one request of three
    RunFrames(5);
    client.Pump();
    EXPECT_FALSE(client.isSending());                                  // the fourth waits for the interval
    // The step equals flushIntervalSeconds, so the leftover event falls due by time alone, without
    // two more events to fill its batch.
    Engine::WallClock::AdvanceSeconds(5.0);
    ASSERT_TRUE(PumpUntil(client, [&] { return client.queuedCount() == 0 && !client.isSending(); }));
    // Collected has one entry per event, whereas CollectedEvents above has one per request: the
    // same 3 + 1 events give 4 here.
    const auto events = Collected("testcollector");
    ASSERT_EQ(events.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(events[static_cast<std::size_t>(i)]["n"], i);
}

TEST_F(CollectorClientTest, FailuresBackOffDoublingUpToTheLimitAndTheBatchIsKept) {
    server().SetFault("collect", Zeph::Server::Fault{.httpStatus = 503});
    CollectorClient client(Options(1));
    client.Enqueue({{"n", 1}});
    // Starts at firstRetrySeconds and doubles: 2, 4, 8, 16. The next doubling would be 32, which
    // maxRetrySeconds holds at 16.
    const double expected[] = {2, 4, 8, 16, 16};
    for (double backoff : expected) {
        // Read before pumping, so that a round ends after one further failure and its back-off can
        // be matched to one expected value.
        const int before = client.consecutiveFailures();
        ASSERT_TRUE(PumpUntil(client, [&] { return client.consecutiveFailures() == before + 1 && !client.isSending(); }));
        EXPECT_DOUBLE_EQ(client.currentBackoffSeconds(), backoff);
        client.Pump();
        EXPECT_FALSE(client.isSending()) << "no new attempt inside the back-off";
        // Moving by the whole back-off lets the next round try again. After the last round it also
        // leaves the client free to send as soon as the fault is cleared.
        Engine::WallClock::AdvanceSeconds(backoff);
    }
    EXPECT_EQ(client.queuedCount(), 1u);
    server().ClearFaults();
    ASSERT_TRUE(PumpUntil(client, [&] { return client.queuedCount() == 0; }));
    // One success sets the count back to zero, so a later failure would not carry on from these
    // five.
    EXPECT_EQ(client.consecutiveFailures(), 0);
    EXPECT_EQ(Collected("testcollector").size(), 1u);
}

TEST_F(CollectorClientTest, AMalformedBatchRefusedByTheCollectorIsDroppedNotRetriedForever) {
    // Unlike the 503 above, a 400 is a final answer to the batch: the event counts as dropped, not
    // as a failure to retry.
    server().SetFault("collect", Zeph::Server::Fault{.httpStatus = 400});
    CollectorClient client(Options(1));
    client.Enqueue({{"n", 1}});
    ASSERT_TRUE(PumpUntil(client, [&] { return client.queuedCount() == 0 && !client.isSending(); }));
    EXPECT_EQ(client.droppedCount(), 1u);
    EXPECT_EQ(client.consecutiveFailures(), 0);
}

TEST_F(CollectorClientTest, EventsWaitOnDiskAcrossARestartWhileTheCollectorIsDown) {
    // Built while the server is still up, because Options() asks it for its url.
    const auto options = Options(2);
    StopServer();
    {
        CollectorClient client(options);
        // Three events at a batch size of 2 give one full batch and one leftover. The failed batch
        // must still count as queued, hence 3 below.
        for (int i = 0; i < 3; ++i) client.Enqueue({{"n", i}});
        ASSERT_TRUE(PumpUntil(client, [&] { return client.consecutiveFailures() >= 1 && !client.isSending(); }));
        EXPECT_EQ(client.queuedCount(), 3u);
    }   // the game quits with the collector still down
    ASSERT_TRUE(std::filesystem::exists(env().root() / "queue" / "testcollector.json"));
    RestartRuntime();
    StartServer();
    // The options are built again so that baseUrl comes from the server just started; the queue
    // file path is unchanged.
    CollectorClient client(Options(2));
    EXPECT_EQ(client.queuedCount(), 3u);
    ASSERT_TRUE(PumpUntil(client, [&] { return client.queuedCount() == 0 && !client.isSending(); }))
        << client.consecutiveFailures() << " " << client.isSending() << " " << logs().Dump();
    const auto events = Collected("testcollector");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["n"], 0);
    EXPECT_EQ(events[2]["n"], 2);
}

TEST_F(CollectorClientTest, TheQueueFileHoldsTheCompactDocumentOfTheWaitingEventsInOrder) {
    auto options = Options(10);
    options.baseUrl.clear();          // offline: everything waits
    // Quotes and non-ASCII bytes in the name check that the name is escaped too, not just the
    // events.
    options.collector = "test \"collector\" \xC3\xA9";
    // An event may be an empty array as well as an object. The numbers cover an integer beyond 32
    // bits, a fraction and a small exponent, whose text form has to match dump() exactly.
    const std::vector<nlohmann::json> queued = {
        {{"n", 0}, {"text", "quote \" back\\slash \xE2\x82\xAC\n"}},
        {{"nested", {{"list", {1, 2.5, -3, nullptr, true}}, {"empty", nlohmann::json::object()}}}},
        nlohmann::json::array(),
        {{"big", 12345678901234LL}, {"small", 1e-7}},
    };
    {
        CollectorClient client(options);
        for (const auto& event : queued) client.Enqueue(event);
    }   // quitting writes the queue
    // Binary mode keeps the platform from translating line ends, which would spoil the byte
    // comparison.
    std::ifstream file(options.queueFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // nlohmann::json sorts object keys, so the text has collector, events, version in that order,
    // whatever the order written here.
    const nlohmann::json expected = {{"version", 1}, {"collector", options.collector}, {"events", queued}};
    EXPECT_EQ(text, expected.dump());
    CollectorClient reloaded(options);
    EXPECT_EQ(reloaded.queuedCount(), queued.size());
}

// The queue file is exactly the dump() of the whole document, for every shape of queue, and a
// queue read back is written back unchanged.
TEST_F(CollectorClientTest, TheQueueFileIsTheDocumentsDumpForEveryQueueAndSurvivesARoundTrip) {
    struct Case {
        const char* name;
        std::vector<nlohmann::json> queued;
    };
    std::vector<nlohmann::json> many;
    // The 120 events have to fit the default maxQueuedEvents, which this test leaves alone;
    // otherwise the oldest would go and the file would differ from the expected document. Dividing
    // by 7.0 gives fractions with long decimal forms.
    for (int i = 0; i < 120; ++i) many.push_back({{"event", "battle"}, {"n", i}, {"ratio", i / 7.0}, {"tags", {"a", i % 3}}});
    const Case cases[] = {
        {"empty", {}},
        {"one", {{{"n", 1}}}},
        {"many", many},
        {"escapes and unicode",
         {{{"text", std::string("tab\t nul\x01 \xF0\x9F\x98\xBA \xE6\x97\xA5\xE6\x9C\xAC \"q\" \\ /")}},
          nlohmann::json("a bare string"), nlohmann::json(nullptr), nlohmann::json(-0.0), nlohmann::json(1e300)}},
    };
    auto read = [](const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto options = Options(10);
        options.baseUrl.clear();   // offline: everything waits
        options.collector = std::string("collector ") + c.name;
        options.queueFile = env().root() / "queue" / (std::string(c.name) + ".json");
        if (c.queued.empty()) {
            // An empty queue is written when the file read at start is discarded.
            std::filesystem::create_directories(options.queueFile.parent_path());
            // An array is valid JSON but not the expected document with its version and events, so
            // the client discards it and writes an empty queue in its place.
            std::ofstream(options.queueFile, std::ios::trunc) << "[]";
        }
        {
            CollectorClient client(options);
            for (const auto& event : c.queued) ASSERT_TRUE(client.Enqueue(event));
        }   // quitting writes the queue
        const std::string text = read(options.queueFile);
        const nlohmann::json expected = {{"version", 1}, {"collector", options.collector}, {"events", c.queued}};
        EXPECT_EQ(text, expected.dump());
        {
            CollectorClient reloaded(options);
            EXPECT_EQ(reloaded.queuedCount(), c.queued.size());
            // The added event makes the file differ from the one read, so the check below shows
            // that the reloaded events were written back unchanged with the new one at the end.
            reloaded.Enqueue({{"after", "reload"}});
        }
        nlohmann::json more = expected;
        more["events"].push_back({{"after", "reload"}});
        EXPECT_EQ(read(options.queueFile), more.dump());
    }
}

TEST_F(CollectorClientTest, TheQueueIsBoundedOldestDroppedAndACorruptQueueFileIsDiscarded) {
    auto options = Options(10);
    options.baseUrl.clear();          // offline: nothing leaves
    options.maxQueuedEvents = 3;
    {
        CollectorClient client(options);
        // Five events against a bound of 3 push out n = 0 and n = 1, leaving 2, 3 and 4.
        for (int i = 0; i < 5; ++i) client.Enqueue({{"n", i}});
        EXPECT_EQ(client.queuedCount(), 3u);
        EXPECT_EQ(client.droppedCount(), 2u);
        // The text alone is one byte over maxEventBytes, so the event is too big whatever its key
        // adds. The reload below still finds 3, so a refused event pushes out no queued one.
        EXPECT_FALSE(client.Enqueue({{"big", std::string(options.maxEventBytes + 1, 'x')}}));
    }
    {
        CollectorClient reloaded(options);
        EXPECT_EQ(reloaded.queuedCount(), 3u);
    }
    // Written after the previous client's scope has closed, since a client that is quitting may
    // write the same file.
    std::ofstream(options.queueFile, std::ios::trunc) << "{not json";
    CollectorClient fresh(options);
    EXPECT_EQ(fresh.queuedCount(), 0u);
    EXPECT_TRUE(logs().Contains(Engine::LogLevel::Error, "malformed"));
}

TEST_F(CollectorClientTest, TheServerReadsCollectedEventsBackOnlyWithTheSecret) {
    CollectorClient client(Options(2));
    client.Enqueue({{"name", "a"}});
    client.Enqueue({{"name", "b"}});
    ASSERT_TRUE(PumpUntil(client, [&] { return client.queuedCount() == 0 && !client.isSending(); }));
    httplib::Client http(server().url());
    const auto refused = http.Post("/Server/GetCollectedEvents", R"({"collector":"testcollector"})", "application/json");
    // The result is empty when no response came, so it has to be checked before status is read.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    // The body is the same as in the refused request; the header alone turns the 401 into a 200.
    httplib::Headers headers{{"X-SecretKey", AnalyticsTesting::kSecret}};
    const auto answer = http.Post("/Server/GetCollectedEvents", headers, R"({"collector":"testcollector"})", "application/json");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    const auto body = nlohmann::json::parse(answer->body);
    ASSERT_EQ(body["data"]["events"].size(), 2u);
    EXPECT_EQ(body["data"]["events"][1]["name"], "b");
}

} // namespace
