#pragma once
// A blocking IPv4 datagram socket for small request/answer exchanges (network
// time). Used from worker threads only; never block the main thread with it.
// The socket closes when the object goes away, also when an exchange fails.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace Engine::Net {

// Raised for name-resolution, socket and time-out failures; what() is the message.
class SocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UdpSocket {
public:
    UdpSocket();                                   // opens an IPv4 datagram socket
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Resolves `host` (first IPv4 address of the answer) and connects to it.
    void Connect(const std::string& host, uint16_t port);
    void SetReceiveTimeout(int milliseconds);      // a receive waits at most this long
    void Send(std::span<const std::byte> data);
    // Receives one datagram into `buffer`; returns the byte count. Throws on time-out.
    size_t Receive(std::span<std::byte> buffer);

private:
    int m_fd = -1;
};

// Binds a datagram socket to 127.0.0.1 on an ephemeral port, for local servers in tests.
class UdpServerSocket {
public:
    UdpServerSocket();
    ~UdpServerSocket();
    UdpServerSocket(const UdpServerSocket&) = delete;
    UdpServerSocket& operator=(const UdpServerSocket&) = delete;

    uint16_t port() const { return m_port; }
    void SetReceiveTimeout(int milliseconds);
    // Receives one datagram; returns its size, or 0 on time-out. The sender is remembered.
    size_t Receive(std::span<std::byte> buffer);
    void ReplyToLastSender(std::span<const std::byte> data);

private:
    int m_fd = -1;
    uint16_t m_port = 0;
    unsigned char m_lastSender[32] = {};
    unsigned m_lastSenderLength = 0;
};

} // namespace Engine::Net
