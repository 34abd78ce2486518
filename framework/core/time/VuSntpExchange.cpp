/*
 * Asks time servers for the UTC time, one after another, and turns the first acceptable reply into
 * a DateTime. Query splits each entry into host and port, sends the packet from BuildRequest and
 * hands the reply to ReadAnswer. A refused reply and a std::exception from the socket end the same
 * way: the text is kept and the next server is tried.
 */
#include "core/time/VuSntpExchange.h"

#include "engine/net/UdpSocket.h"

#include <array>
#include <stdexcept>

namespace Hexling::Unity {

using Hexling::Core::DateTime;
using Hexling::Core::DateTimeKind;
using Hexling::Core::TimeSpan;

namespace {
// 1900-01-01T00:00:00Z, the start of NTP era 0, in ticks since 0001-01-01.
constexpr std::int64_t kNtpEpochTicks = 599'266'080'000'000'000LL;
constexpr std::int64_t kSecondsPerEra = 1LL << 32;

std::uint32_t ReadBigEndian32(std::span<const std::byte> b, std::size_t offset) {
    return (std::to_integer<std::uint32_t>(b[offset]) << 24) | (std::to_integer<std::uint32_t>(b[offset + 1]) << 16) |
           (std::to_integer<std::uint32_t>(b[offset + 2]) << 8) | std::to_integer<std::uint32_t>(b[offset + 3]);
}

// The whole entry stays the host, on the default port, unless its single colon is followed by a
// number from 1 to 65535: "host:1123" is split, "host:99999" is not. The five-digit cap also keeps
// std::stoul from overflowing.
void SplitServer(const std::string& server, std::string& host, std::uint16_t& port) {
    host = server;
    port = VuSntp::kDefaultPort;
    const auto colon = server.rfind(':');
    if (colon == std::string::npos || server.find(':') != colon) return; // no port, or an IPv6 literal
    const std::string portText = server.substr(colon + 1);
    if (portText.empty() || portText.find_first_not_of("0123456789") != std::string::npos || portText.size() > 5) return;
    const unsigned long value = std::stoul(portText);
    if (value == 0 || value > 65535) return;
    host = server.substr(0, colon);
    port = static_cast<std::uint16_t>(value);
}
} // namespace

std::array<std::byte, VuSntp::kPacketSize> VuSntp::BuildRequest() {
    std::array<std::byte, kPacketSize> request{};
    request[0] = std::byte{0x23};
    return request;
}

DateTime VuSntp::ReadAnswer(std::span<const std::byte> buffer, std::size_t received) {
    // The transmit seconds fill bytes 40 to 43, so 44 bytes are enough; the fraction behind them
    // is not read, which leaves whole seconds. The buffer must really hold `received` bytes, as
    // its own size is not checked.
    if (received < 44)
        throw std::runtime_error("Only recieved " + std::to_string(received) + " bytes. Expected 44");
    const auto first = std::to_integer<unsigned>(buffer[0]);
    const unsigned leap = first >> 6;
    const unsigned mode = first & 0x7;
    const auto stratum = std::to_integer<unsigned>(buffer[1]);
    // Only a server's reply is an answer; a kiss-of-death (stratum 0) or an
    // unsynchronised clock (leap indicator 3) says nothing about the time.
    if (mode != 4 && mode != 5) throw std::runtime_error("Not a server reply (mode " + std::to_string(mode) + ")");
    if (leap == 3 || stratum == 0) throw std::runtime_error("Server clock is not synchronised");
    const std::uint32_t seconds = ReadBigEndian32(buffer, 40);
    if (seconds == 0) throw std::runtime_error("Server sent no transmit time");
    // Era 0 covers 1900 to early 2036: times with the top bit clear lie in era 1.
    std::int64_t total = seconds;
    // Seconds 1 becomes 4294967297, just inside era 1 in February 2036; 0x80000000 stays in era 0,
    // in January 1968.
    if ((seconds & 0x80000000u) == 0) total += kSecondsPerEra;
    return DateTime(kNtpEpochTicks + total * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

VuSntpResult VuSntp::Query(const std::vector<std::string>& servers, int receiveTimeoutMs) {
    VuSntpResult result;
    for (const std::string& server : servers) {
        try {
            std::string host;
            std::uint16_t port = kDefaultPort;
            SplitServer(server, host, port);
            auto buffer = BuildRequest();
            std::size_t received = 0;
            {
                Engine::Net::UdpSocket socket;
                socket.Connect(host, port);
                socket.SetReceiveTimeout(receiveTimeoutMs);
                socket.Send(buffer);
                received = socket.Receive(buffer);
            }
            result.time = ReadAnswer(buffer, received);
            // lastError may still hold the text of a server that failed earlier, so a filled
            // lastError does not mean that the query failed.
            return result;
        } catch (const std::exception& error) {
            result.lastError = error.what();
        }
    }
    return result;
}

} // namespace Hexling::Unity
