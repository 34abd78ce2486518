/*
 * Wraps two blocking datagram sockets: a client tied to one peer and a loopback server that
 * answers whoever wrote last. The client needs Connect before Send and Receive, which name no
 * address themselves. Client failures are thrown as SocketError, while a failed server Receive
 * comes back as 0.
 */
#include "engine/net/UdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace Engine::Net {

namespace {
// Reads errno, so call it straight after the failing call, before another one can overwrite it.
[[noreturn]] void ThrowErrno(const char* what) {
    throw SocketError(std::string(what) + ": " + std::strerror(errno));
}

void ApplyReceiveTimeout(int fd, int milliseconds) {
    timeval tv{};
    // 1500 ms becomes 1 s and 500000 microseconds. Zero in both fields means no limit, so a
    // receive then waits indefinitely.
    tv.tv_sec = milliseconds / 1000;
    tv.tv_usec = (milliseconds % 1000) * 1000;
    if (setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) ThrowErrno("setsockopt");
}
} // namespace

UdpSocket::UdpSocket() {
    m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (m_fd < 0) ThrowErrno("socket");
}

UdpSocket::~UdpSocket() {
    if (m_fd >= 0) ::close(m_fd);
}

void UdpSocket::Connect(const std::string& host, uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* result = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &result);
    // getaddrinfo reports through its own return codes, which need gai_strerror; errno would not
    // describe them.
    if (rc != 0) throw SocketError("Could not resolve host '" + host + "': " + ::gai_strerror(rc));
    if (!result) throw SocketError("No address for host '" + host + "'");
    sockaddr_in address{};
    // Copied out so the result list can be freed before connecting. The AF_INET hint makes the
    // entry a sockaddr_in.
    std::memcpy(&address, result->ai_addr, sizeof address);
    ::freeaddrinfo(result);
    // The lookup was given no service, so the port is filled in here, in network byte order.
    address.sin_port = htons(port);
    // For a datagram socket this sends nothing; it sets the peer for send and makes recv accept
    // datagrams from that peer only.
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ThrowErrno("connect");
}

void UdpSocket::SetReceiveTimeout(int milliseconds) { ApplyReceiveTimeout(m_fd, milliseconds); }

void UdpSocket::Send(std::span<const std::byte> data) {
    if (::send(m_fd, data.data(), data.size(), 0) < 0) ThrowErrno("send");
}

// A datagram longer than the buffer is cut and its rest lost. A return of 0 is an empty datagram,
// not a closed connection.
size_t UdpSocket::Receive(std::span<std::byte> buffer) {
    const ssize_t n = ::recv(m_fd, buffer.data(), buffer.size(), 0);
    if (n < 0) {
        // An expired SO_RCVTIMEO shows up as one of these codes, so it gets its own message.
        if (errno == EAGAIN || errno == EWOULDBLOCK) throw SocketError("Receive timed out");
        ThrowErrno("recv");
    }
    return static_cast<size_t>(n);
}

UdpServerSocket::UdpServerSocket() {
    m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (m_fd < 0) ThrowErrno("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which.
    address.sin_port = 0;
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ThrowErrno("bind");
    socklen_t length = sizeof address;
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) ThrowErrno("getsockname");
    m_port = ntohs(address.sin_port);
}

UdpServerSocket::~UdpServerSocket() {
    if (m_fd >= 0) ::close(m_fd);
}

void UdpServerSocket::SetReceiveTimeout(int milliseconds) { ApplyReceiveTimeout(m_fd, milliseconds); }

size_t UdpServerSocket::Receive(std::span<std::byte> buffer) {
    // In and out: the room in m_lastSender going in, the sender's address size coming back.
    socklen_t length = sizeof m_lastSender;
    const ssize_t n = ::recvfrom(m_fd, buffer.data(), buffer.size(), 0,
                                 reinterpret_cast<sockaddr*>(m_lastSender), &length);
    // Leaves m_lastSenderLength as it was. An empty datagram also returns 0, so callers cannot
    // tell the two apart.
    if (n < 0) return 0;
    m_lastSenderLength = length;
    return static_cast<size_t>(n);
}

void UdpServerSocket::ReplyToLastSender(std::span<const std::byte> data) {
    // Zero until a first datagram has arrived, when there is nobody to answer.
    if (m_lastSenderLength == 0) return;
    ::sendto(m_fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(m_lastSender), m_lastSenderLength);
}

} // namespace Engine::Net
