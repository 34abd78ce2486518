/*
 * Tests the HTTP client against a real server on the loopback address. The Http fixture runs the
 * server on its own thread. Tests send requests from the main thread and then sit in WaitFor,
 * during which the answers are delivered, so callbacks can touch local variables without locks.
 * The /slow route holds its reply until m_release is set, which lets tests cancel, time out or
 * count requests that are surely still open.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/Engine.h"
#include "engine/net/HttpClient.h"
#include "tests/support/EngineTest.h"

namespace {

using Engine::HttpResult;

// A local HTTP server on a free port, with the handful of routes the tests use.
class Http : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Greeting", "purr");
            res.set_content("hello cat", "text/plain");
        });
        // Replies with the token and the body joined by a bar. A missing header reads as empty
        // text, so a post of "y" without a token gives "|y".
        m_server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Token") + "|" + req.body, "text/plain");
        });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"error\":\"NotFound\"}", "application/json");
        });
        // The body is set in one piece, so the reply declares its length of 4096 and a client can
        // refuse it from the headers.
        m_server.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(4096, 'x'), "text/plain"); });
        // Sent in chunks without a declared length, so a client only learns the size, 4 times 1024
        // bytes, by counting what arrives.
        m_server.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                const std::string chunk(1024, 'y');
                for (int i = 0; i < 4; ++i) sink.write(chunk.data(), chunk.size());
                sink.done();
                return true;
            });
        });
        // Counts its start first, so tests can tell that a request has reached the server, then
        // polls for the release. After 500 waits of 10 ms, about 5 seconds, it answers anyway and
        // cannot hang for good. Handlers run on server threads, hence the atomics.
        m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++m_slowStarted;
            for (int i = 0; i < 500 && !m_release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        // Binding happens before the thread starts, so the port is known by the time a test builds
        // a URL.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // A failure here leaves SetUp before the thread exists, which is why TearDown asks whether
        // it is joinable.
        ASSERT_GT(m_port, 0);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    // The order matters. Releasing first lets handlers stuck in /slow return, stop then makes the
    // listening call end, and only then can the join finish. The engine goes down last.
    void TearDown() override {
        m_release = true;
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
        EngineTest::TearDown();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }


    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_release{false};
    std::atomic<int> m_slowStarted{0};
};

TEST_F(Http, GetAndPostAreAnsweredOnTheMainThreadOnceWithStatusHeadersAndBody) {
    Engine::HttpClient client;
    const auto mainThread = std::this_thread::get_id();
    int answers = 0;
    std::thread::id answeredOn;
    auto get = client.Send(Engine::HttpRequest::Get(Url("/hello")), [&](const Engine::HttpResponse&) {
        ++answers;
        answeredOn = std::this_thread::get_id();
    });
    auto post = Engine::HttpRequest::Post(Url("/echo"), "{\"cat\":1}");
    post.headers.emplace_back("X-Token", "abc");
    auto posted = client.Send(post);
    // Send only starts the transfer; an answer needs the main thread to come round to it.
    EXPECT_FALSE(get->isDone());
    ASSERT_TRUE(WaitFor([&] { return get->isDone() && posted->isDone(); }));
    // The condition is never true, so this just lets 0.1 seconds pass, time in which a wrong
    // second answer would show up.
    WaitFor([] { return false; }, 0.1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answeredOn, mainThread);
    EXPECT_EQ(get->response().result, HttpResult::Success);
    EXPECT_EQ(get->response().responseCode, 200);
    EXPECT_EQ(get->response().text(), "hello cat");
    // The server sent "X-Greeting", so finding it in lower case shows that names are matched
    // without regard to case. The assertion guards the dereference below.
    ASSERT_NE(get->response().GetHeader("x-greeting"), nullptr);
    EXPECT_EQ(*get->response().GetHeader("x-greeting"), "purr");
    EXPECT_EQ(posted->response().text(), "abc|{\"cat\":1}");
    EXPECT_EQ(client.inFlightCount(), 0);
}

// One request after another on one client: each transfer's handle is reused by the next, and
// nothing of an earlier request (method, headers, body, time-out) may reach a later one.
TEST_F(Http, RequestsOneAfterAnotherCarryNothingOfTheEarlierOnes) {
    Engine::HttpClient client;
    auto head = Engine::HttpRequest::Get(Url("/hello"));
    // A HEAD reply has no body. If the method stuck to the reused handle, the GET that follows
    // would come back empty as well.
    head.method = Engine::HttpMethod::Head;
    auto tokened = Engine::HttpRequest::Post(Url("/echo"), "x");
    tokened.headers.emplace_back("X-Token", "abc");
    auto impatient = Engine::HttpRequest::Get(Url("/slow"));
    // Well below the roughly 5 seconds /slow can hold out, so this request has to time out.
    impatient.timeoutSeconds = 0.2;
    struct Step {
        const char* name;
        Engine::HttpRequest request;
        HttpResult result;
        std::string body;
    };
    // The order is the test: each step that sets something special is followed by one that would
    // fail if it were kept. A leaked token, for example, would turn "|y" into "abc|y".
    const Step steps[] = {
        {"head", head, HttpResult::Success, ""},
        {"get after head", Engine::HttpRequest::Get(Url("/hello")), HttpResult::Success, "hello cat"},
        {"post with a header", tokened, HttpResult::Success, "abc|x"},
        {"post without it", Engine::HttpRequest::Post(Url("/echo"), "y"), HttpResult::Success, "|y"},
        {"get after posts", Engine::HttpRequest::Get(Url("/hello")), HttpResult::Success, "hello cat"},
        {"short time-out", impatient, HttpResult::TimedOut, ""},
        {"default time-out after it", Engine::HttpRequest::Get(Url("/hello")), HttpResult::Success, "hello cat"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        auto operation = client.Send(step.request);
        ASSERT_TRUE(WaitFor([&] { return operation->isDone(); }));
        EXPECT_EQ(operation->response().result, step.result);
        EXPECT_EQ(operation->response().text(), step.body);
    }
}

TEST_F(Http, ARoutineWaitsForTheRequestByYieldingIt) {
    Engine::HttpClient client;
    std::string seen;
    // This lambda captures by reference and is a named local, so the closure outlives the
    // routine's suspension; calling a temporary one would leave the captures dangling.
    auto routine = [&]() -> Engine::Routine {
        auto operation = client.Send(Engine::HttpRequest::Get(Url("/hello")));
        // The routine goes on only when the operation is done, so the response can be read right
        // after.
        co_yield operation;
        seen = operation->response().text();
    };
    auto handle = runtime().StartRoutine(routine());
    ASSERT_TRUE(WaitFor([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, "hello cat");
}

struct FailureCase {
    const char* name;
    std::string path;       // on the test server; a full URL when it has a scheme
    double timeoutSeconds;
    std::size_t maxBytes;
    HttpResult expected;
    // Zero means that no status is expected and the check is skipped.
    long status;
    // Whether the response still has a body after the failure. Only the HTTP error keeps it; a
    // body over the limit is dropped whole, not cut short.
    bool keepsBody;
};

TEST_F(Http, EachWayARequestFailsIsReportedWithItsOwnResultAndText) {
    // Both 4096-byte routes exceed the limit of 1024, one by its declared length and one while
    // streaming. Their status is still 200, because the headers had arrived before the transfer
    // was given up.
    const FailureCase cases[] = {
        {"http error keeps the body", "/missing", 5, 1024, HttpResult::HttpError, 404, true},
        {"time-out", "/slow", 0.2, 1024, HttpResult::TimedOut, 0, false},
        {"declared length too large", "/big", 5, 1024, HttpResult::TooLarge, 200, false},
        {"streamed body too large", "/stream", 5, 1024, HttpResult::TooLarge, 200, false},
        {"nobody listening", "http://127.0.0.1:1/", 5, 1024, HttpResult::ConnectionError, 0, false},
        {"scheme we do not speak", "ftp://127.0.0.1/x", 5, 1024, HttpResult::Refused, 0, false},
        {"not a URL", "::nonsense::", 5, 1024, HttpResult::Refused, 0, false},
    };
    Engine::HttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a path with a leading slash and no scheme gets the server's address in front. The
        // ftp address and the nonsense text go to the client unchanged.
        auto request = Engine::HttpRequest::Get(c.path.find("://") == std::string::npos && c.path[0] == '/' ? Url(c.path) : c.path);
        request.timeoutSeconds = c.timeoutSeconds;
        request.maxResponseBytes = c.maxBytes;
        int answers = 0;
        auto operation = client.Send(request, [&](const Engine::HttpResponse&) { ++answers; });
        ASSERT_TRUE(WaitFor([&] { return operation->isDone(); }));
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(operation->response().result, c.expected) << Engine::ToString(operation->response().result);
        EXPECT_FALSE(operation->response().error.empty());
        if (c.status) {
            EXPECT_EQ(operation->response().responseCode, c.status);
        }
        EXPECT_EQ(!operation->response().body.empty(), c.keepsBody);
    }
}

TEST_F(Http, ManyRequestsInFlightAreEachAnsweredOnce) {
    Engine::HttpClient client;
    // Sized up front, and each callback captures its index by value, so every request counts in
    // its own slot.
    std::vector<int> answers(8, 0);
    std::vector<std::shared_ptr<Engine::HttpOperation>> operations;
    for (int i = 0; i < 8; ++i) operations.push_back(client.Send(Engine::HttpRequest::Get(Url("/slow")), [&answers, i](const auto&) { ++answers[i]; }));
    // Waits for four and not eight, so the test does not depend on the server handling all of them
    // at the same time.
    ASSERT_TRUE(WaitFor([&] { return m_slowStarted >= 4; }));
    // The count includes requests that have not reached a handler yet.
    EXPECT_EQ(client.inFlightCount(), 8);
    m_release = true;
    ASSERT_TRUE(WaitFor([&] { return client.inFlightCount() == 0; }));
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(answers[i], 1);
        EXPECT_EQ(operations[i]->response().text(), "late");
    }
}

TEST_F(Http, CancelAnswersAtOnceAndTheLateReplyIsDropped) {
    Engine::HttpClient client;
    int answers = 0;
    auto operation = client.Send(Engine::HttpRequest::Get(Url("/slow")), [&](const auto&) { ++answers; });
    // Makes sure the server is already working on the request, so a late reply really exists to be
    // dropped.
    ASSERT_TRUE(WaitFor([&] { return m_slowStarted == 1; }));
    operation->Cancel();
    // No frame has run since Cancel, so the operation was completed inside that call.
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(operation->response().result, HttpResult::Cancelled);
    m_release = true;
    // Gives the released reply time to arrive; the count must stay at the one answer that Cancel
    // gave.
    WaitFor([] { return false; }, 0.3);
    EXPECT_EQ(answers, 1);
    // Cancelling a finished operation does nothing and does not call back again.
    operation->Cancel();
    EXPECT_EQ(answers, 1);
}

TEST_F(Http, DestroyingTheClientAnswersWhatIsStillInFlight) {
    int answers = 0;
    std::shared_ptr<Engine::HttpOperation> operation;
    {
        Engine::HttpClient client;
        operation = client.Send(Engine::HttpRequest::Get(Url("/slow")), [&](const auto&) { ++answers; });
        ASSERT_TRUE(WaitFor([&] { return m_slowStarted == 1; }));
    }
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(operation->response().result, HttpResult::Cancelled);
    m_release = true;
    WaitFor([] { return false; }, 0.2);
    EXPECT_EQ(answers, 1);
}

TEST_F(Http, FileUrlsReadOnlyTheApplicationsOwnFolders) {
    const auto inside = env().persistentDataPath() / "saved.json";
    // The stream is a temporary, so the file is written and closed by the end of the statement.
    std::ofstream(inside) << "{\"coins\":3}";
    std::filesystem::create_directories(env().root() / "elsewhere");
    const auto outside = env().root() / "elsewhere" / "secret.txt";
    // The file exists, so a refusal below is about where it lies and not about its absence.
    std::ofstream(outside) << "no";
    const std::string persistent = env().persistentDataPath().string();
    struct Case {
        const char* name;
        std::string url;
        HttpResult expected;
    } cases[] = {
        {"inside", "file://" + inside.string(), HttpResult::Success},
        {"outside", "file://" + outside.string(), HttpResult::Refused},
        {"climbing out", "file://" + persistent + "/../elsewhere/secret.txt", HttpResult::Refused},
        {"climbing out, encoded", "file://" + persistent + "/%2e%2e/elsewhere/secret.txt", HttpResult::Refused},
        {"missing", "file://" + persistent + "/nothing.json", HttpResult::ConnectionError},
    };
    Engine::HttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto operation = client.Send(Engine::HttpRequest::Get(c.url));
        ASSERT_TRUE(WaitFor([&] { return operation->isDone(); }));
        EXPECT_EQ(operation->response().result, c.expected) << operation->response().error;
        EXPECT_EQ(operation->response().text(), c.expected == HttpResult::Success ? "{\"coins\":3}" : "");
    }
}

TEST_F(Http, ProgressReachesTheWholeBodyAndOneAfterTheAnswer) {
    Engine::HttpClient client;
    auto operation = client.Send(Engine::HttpRequest::Get(Url("/stream")));
    EXPECT_EQ(operation->downloadProgress(), 0.0f);
    ASSERT_TRUE(WaitFor([&] { return operation->isDone(); }));
    // 4 chunks of 1024 bytes. The route declares no length, so the total is certain only at the
    // end, when progress must read exactly 1.
    EXPECT_EQ(operation->downloadedBytes(), 4096);
    EXPECT_EQ(operation->downloadProgress(), 1.0f);
    EXPECT_EQ(operation->response().bytes().size(), 4096u);
}

} // namespace
