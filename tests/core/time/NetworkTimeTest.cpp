/*
 * Runs time requests against UDP sockets on the loopback address and delivers their answers while
 * the test steps frames. Requests work on real time in the background, so the tests poll with
 * RunUntil and only then look at the answer. The host list and the receive timeout are static
 * settings of the time source, so the fixture changes them for a test and puts them back
 * afterwards. The last test uses no network: it follows the events a scene component raises as its
 * monitor is set, refocused and taken away.
 */
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/time/UnityNistTimeSource.h"
#include "core/unity/UnityTimeMonitor.h"

#include "engine/scene/SceneObject.h"
#include "engine/net/UdpSocket.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

using namespace Hexling::Core;
using Hexling::Unity::HexlingLoader;
using Hexling::Unity::UnityNistTimeSource;
using Hexling::Unity::UnityTimeMonitor;

namespace {
// Answers up to `answers` SNTP requests on 127.0.0.1 with 2020-01-01T00:00:00Z.
class Responder {
public:
    // Serves on its own thread and stops after the given number of answers, or as soon as a
    // receive returns nothing.
    explicit Responder(int answers) {
        m_socket.SetReceiveTimeout(3000);
        m_thread = std::thread([this, answers] {
            for (int i = 0; i < answers; ++i) {
                std::array<std::byte, 64> buffer{};
                if (m_socket.Receive(buffer) == 0) return;
                ++requests;
                std::array<std::byte, 48> reply{};
                // 0x24 is binary 00 100 100: no leap warning, version 4, mode 4 (server). The next
                // byte is the stratum, 1.
                reply[0] = std::byte{0x24};
                reply[1] = std::byte{1};
                // Big-endian seconds since 1900: 0xE1B65F80 is 3786825600, and less the 2208988800
                // seconds up to 1970 that leaves 1577836800, the start of 2020.
                const unsigned char seconds[4] = {0xE1, 0xB6, 0x5F, 0x80};
                for (int k = 0; k < 4; ++k) reply[40 + k] = std::byte{seconds[k]};
                m_socket.ReplyToLastSender(reply);
            }
        });
    }
    // The thread uses the socket and the counter, so it must end before they are destroyed. When
    // fewer requests arrive than were allowed for, the join lasts until the pending receive gives
    // up.
    ~Responder() { m_thread.join(); }
    std::string address() const { return "127.0.0.1:" + std::to_string(m_socket.port()); }
    std::atomic<int> requests{0};

private:
    Engine::Net::UdpServerSocket m_socket;
    std::thread m_thread;
};

class NetworkTimeTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::SceneObject::Create("HexlingLoader")->AddComponent<HexlingLoader>();
        savedServers = UnityNistTimeSource::nistServers;
        // Short enough that a silent host is given up well within the time RunUntil allows.
        UnityNistTimeSource::receiveTimeoutMs = 300;
    }
    void TearDown() override {
        UnityNistTimeSource::nistServers = savedServers;
        UnityNistTimeSource::receiveTimeoutMs = 3000;
        EngineTest::TearDown();
    }
    // Frames until `done` holds; the worker runs on real time.
    void RunUntil(const std::function<bool()>& done) {
        // Gives up after 2000 frames, at least 4 seconds of sleeping, without failing the test.
        // Callers therefore have to check their condition again afterwards.
        for (int i = 0; i < 2000 && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::vector<std::string> savedServers;
    const DateTime k2020 = DateTime(2020, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
};
} // namespace

TEST_F(NetworkTimeTest, TwoRequestsShareOneExchange) {
    // Room for two answers lets a second exchange show up in the request count instead of going
    // unanswered.
    Responder server(2);
    UnityNistTimeSource::nistServers = {server.address()};
    UnityNistTimeSource source;
    std::vector<DateTime> answers;
    source.RequestCurrentTime([&](DateTime t) { answers.push_back(t); });
    source.RequestCurrentTime([&](DateTime t) { answers.push_back(t); });
    RunUntil([&] { return answers.size() == 2; });
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], k2020);
    EXPECT_EQ(answers[1], k2020);
    EXPECT_EQ(server.requests.load(), 1);
}

TEST_F(NetworkTimeTest, TimeOutThenSecondHostLogsTheFirstFailure) {
    // Bound but never read from, so the request reaches an open port and gets no reply.
    Engine::Net::UdpServerSocket silent;
    Responder good(1);
    UnityNistTimeSource::nistServers = {"127.0.0.1:" + std::to_string(silent.port()), good.address()};
    TestSupport::LogRecorder log;
    std::optional<DateTime> answer;
    // The source is a temporary that is gone after this statement, yet the callback must still be
    // called.
    UnityNistTimeSource().RequestCurrentTime([&](DateTime t) { answer = t; });
    RunUntil([&] { return answer.has_value(); });
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, k2020);
    EXPECT_TRUE(log.HasError("Receive timed out"));
}

TEST_F(NetworkTimeTest, EmptyHostListAnswersNoneQuietly) {
    UnityNistTimeSource::nistServers = {};
    TestSupport::LogRecorder log;
    std::optional<DateTime> answer;
    UnityNistTimeSource().RequestCurrentTime([&](DateTime t) { answer = t; });
    RunUntil([&] { return answer.has_value(); });
    ASSERT_TRUE(answer);
    // Having no host still produces an answer, None, so a caller is not left waiting.
    EXPECT_EQ(*answer, DateTime::None());
    EXPECT_TRUE(log.errors().empty());
}

namespace {
struct EventCounter : IEventListener {
    int dropped = 0;
    int connected = 0;
};
} // namespace

TEST_F(NetworkTimeTest, SceneMonitorDropsAndReconnects) {
    EventCounter counter;
    VuEvents::RegisterEventListener(UnityTimeMonitor::EVENT_TIME_FORGOTTEN_OR_DROPPED, counter, [&] { ++counter.dropped; });
    VuEvents::RegisterEventListener(UnityTimeMonitor::EVENT_TIME_CONNECTED, counter, [&] { ++counter.connected; });

    // No frame is stepped in this test. The fixed source answers within the request itself, so the
    // counts can be checked straight after each call.
    auto* component = Engine::SceneObject::Create("Time")->AddComponent<UnityTimeMonitor>();
    auto source = std::make_shared<Time::VuFixedTimeSource>();
    source->currentTime = k2020;
    auto monitor = Time::VuTimeMonitor::Create(source);
    component->setTimeMonitor(monitor);
    EXPECT_EQ(counter.dropped, 1);       // a time was known: dropped, then asked again
    EXPECT_EQ(counter.connected, 1);
    EXPECT_TRUE(component->currentTime().has_value());

    // With the refresh switched off, losing and regaining focus must not ask again, so the
    // connected count stays at 1.
    component->refreshOnFocus = false;
    runtime().SetApplicationFocus(false);
    runtime().SetApplicationFocus(true);
    EXPECT_EQ(counter.connected, 1);

    component->setTimeMonitor(nullptr);
    EXPECT_EQ(counter.dropped, 1);
    monitor->ForgetCurrentTime();        // the old monitor no longer reaches the component
    EXPECT_EQ(counter.dropped, 1);
    EXPECT_FALSE(component->currentTime().has_value());
    // The callbacks hold a reference to the local counter, so they have to be removed before it
    // goes out of scope.
    VuEvents::RemoveListener(counter);
}
