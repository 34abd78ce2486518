/*
 * Checks an SNTP exchange from the inside out: first the request bytes, then the decoding of
 * hand-built replies, then whole queries over loopback. Decoding reports a bad reply by throwing,
 * while a query over several hosts returns a time together with the text of the last error. The
 * full queries talk to a responder thread that takes one request and records what it received.
 */
#include "core/time/VuSntpExchange.h"

#include "engine/net/UdpSocket.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

using Hexling::Core::DateTime;
using Hexling::Core::DateTimeKind;
namespace VuSntp = Hexling::Unity::VuSntp;

namespace {
// A one-shot SNTP responder on 127.0.0.1: answers the first request it gets
// with `reply` (or not at all when `reply` is empty).
class LoopbackResponder {
public:
    explicit LoopbackResponder(std::vector<std::byte> reply) : m_reply(std::move(reply)) {
        m_socket.SetReceiveTimeout(5000);
        // Started in the constructor body, when the members declared after m_thread are
        // initialised too.
        m_thread = std::thread([this] {
            std::array<std::byte, 64> buffer{};
            const size_t n = m_socket.Receive(buffer);
            if (n > 0) {
                // Size and first byte are stored before the reply goes out, so a test that has its
                // answer can already read both.
                m_requestSize = n;
                m_firstByte = std::to_integer<int>(buffer[0]);
                if (!m_reply.empty()) m_socket.ReplyToLastSender(m_reply);
            }
        });
    }
    ~LoopbackResponder() { m_thread.join(); }
    std::string address() const { return "127.0.0.1:" + std::to_string(m_socket.port()); }
    size_t requestSize() const { return m_requestSize; }
    int firstByte() const { return m_firstByte; }

private:
    Engine::Net::UdpServerSocket m_socket;
    std::vector<std::byte> m_reply;
    std::thread m_thread;
    std::atomic<size_t> m_requestSize{0};
    std::atomic<int> m_firstByte{0};
};

// A server reply (LI 0, version 4, mode 4, stratum 2) with the given transmit seconds.
std::vector<std::byte> Reply(std::array<unsigned char, 4> seconds, size_t size = 48, unsigned char first = 0x24,
                             unsigned char stratum = 2) {
    // The 0xAB filler puts nonzero values into the fields a test does not set, among them the
    // fraction in bytes 44 to 47.
    std::vector<std::byte> reply(size, std::byte{0xAB});
    reply[0] = std::byte{first};
    reply[1] = std::byte{stratum};
    // The transmit seconds sit in bytes 40 to 43. The size check cuts them off in short replies:
    // size 43 gets three of the four, size 20 none.
    for (size_t i = 0; i < 4 && 40 + i < size; ++i) reply[40 + i] = std::byte{seconds[i]};
    return reply;
}

const std::array<unsigned char, 4> k2020 = {0xE1, 0xB6, 0x5F, 0x80}; // 2020-01-01T00:00:00Z
} // namespace

TEST(SntpExchange, RequestIsTheMinimalClientPacket) {
    const auto request = VuSntp::BuildRequest();
    ASSERT_EQ(request.size(), 48u);
    // 0x23 is binary 00 100 011: version 4, mode 3 (client).
    EXPECT_EQ(std::to_integer<int>(request[0]), 0x23);
    for (size_t i = 1; i < request.size(); ++i) EXPECT_EQ(std::to_integer<int>(request[i]), 0);
}

TEST(SntpExchange, ReadsTransmitSecondsAndIgnoresTheFraction) {
    const DateTime expected(2020, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    // 44 bytes is the shortest reply that still holds the whole seconds field. The 48-byte one
    // also carries a nonzero fraction, which must not change the result.
    for (size_t size : {48u, 44u}) {
        const auto reply = Reply(k2020, size);
        EXPECT_EQ(VuSntp::ReadAnswer(reply, reply.size()), expected) << size;
    }
}

TEST(SntpExchange, RefusesAnswersThatCannotBeTrusted) {
    // Each row breaks one rule. 0x23 has mode 3 in place of 4, and 0xE4 is binary 11 100 100,
    // whose leap indicator 3 means an unsynchronised clock, as does stratum 0.
    struct Bad {
        std::vector<std::byte> reply;
        const char* message;
    } cases[] = {
        {Reply(k2020, 43), "Only recieved 43 bytes. Expected 44"},
        {Reply(k2020, 48, 0x23), "Not a server reply (mode 3)"},
        {Reply(k2020, 48, 0xE4), "Server clock is not synchronised"},
        {Reply(k2020, 48, 0x24, 0), "Server clock is not synchronised"},
        {Reply({0, 0, 0, 0}), "Server sent no transmit time"},
    };
    for (const auto& c : cases) {
        try {
            VuSntp::ReadAnswer(c.reply, c.reply.size());
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(SntpExchange, TimesAfter2036FallInTheNextEra) {
    // The 32-bit seconds wrap at 2036-02-07 06:28:16, so a value of 1 means one second later. Zero
    // cannot be used here, as it counts as no transmit time.
    const auto reply = Reply({0x00, 0x00, 0x00, 0x01});
    const DateTime t = VuSntp::ReadAnswer(reply, reply.size());
    EXPECT_EQ(t, DateTime(2036, 2, 7, 6, 28, 17, 0, DateTimeKind::Utc));
}

TEST(SntpExchange, QueriesALoopbackServer) {
    LoopbackResponder server(Reply(k2020));
    const auto result = VuSntp::Query({server.address()}, 2000);
    EXPECT_EQ(result.time, DateTime(2020, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(result.lastError, "");
    EXPECT_EQ(server.requestSize(), 48u);
    EXPECT_EQ(server.firstByte(), 0x23);
}

TEST(SntpExchange, FallsBackToTheNextHostAndKeepsTheLastError) {
    LoopbackResponder silent({});
    LoopbackResponder good(Reply(k2020));
    const auto result = VuSntp::Query({silent.address(), good.address()}, 200);
    EXPECT_EQ(result.time, DateTime(2020, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    // A later success does not clear the error of the host before it.
    EXPECT_EQ(result.lastError, "Receive timed out");
}

TEST(SntpExchange, EveryHostFailingGivesNone) {
    LoopbackResponder shortReply(Reply(k2020, 20));
    // Names under .invalid do not resolve, so both hosts fail, and the reported error is that of
    // the second.
    const auto result = VuSntp::Query({"no-such-host.invalid", shortReply.address()}, 500);
    EXPECT_EQ(result.time, DateTime::None());
    EXPECT_EQ(result.lastError, "Only recieved 20 bytes. Expected 44");
    // Without hosts nothing is tried, so there is no error to report.
    EXPECT_EQ(VuSntp::Query({}).lastError, "");
}
