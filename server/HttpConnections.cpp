/*
 * Serves HTTP connections with a fixed set of workers, while one epoll thread watches the
 * connections that are waiting. An accepted socket is parked; once its request headers have
 * arrived, Check queues it and a worker runs Serve. After the answer the connection is parked
 * again, drained or closed. A shared Connection owns the socket, which closes when its last holder
 * lets go. The parked map, the task queue and the set of active sockets each have their own mutex,
 * and StopConnections ends the epoll thread before the workers.
 */
#include "server/HttpConnections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Zeph::Server {

using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kLookAhead = 16 * 1024;        // a request's headers are looked for in this much
constexpr std::size_t kDrainedAtMost = 16 * 1024 * 1024;   // dropped from a closing connection at most
constexpr double kDrainSeconds = 2.0;
constexpr std::size_t kReadChunk = 16 * 1024;

// Uses the steady clock, so a change of the system's time moves no deadline.
Clock::time_point After(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Milliseconds until the deadline, at most `cap` seconds; 0 or less: passed.
int MillisecondsLeft(Clock::time_point deadline, double cap) {
    // With a cap of 5 seconds, a deadline 20 seconds away gives 5000 and one 3 seconds away gives
    // 3000; a passed one gives 0 or less, which WaitFor refuses without polling.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const auto capped = static_cast<long long>(cap * 1000.0);
    return static_cast<int>(std::min<long long>(left, capped));
}

bool WaitFor(int fd, short events, int milliseconds) {
    if (milliseconds <= 0) return false;
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, milliseconds);
        if (n < 0 && errno == EINTR) continue;
        // A hang-up or an error counts as ready, so the recv or send that follows runs and reports
        // it.
        return n > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
    }
}

// On failure the address is empty and the port 0, never what the caller passed in.
void AddressOf(int fd, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    const int got = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                         : ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ip.clear();
    port = 0;
    if (got != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text));
        port = ntohs(in->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* in = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof(text));
        port = ntohs(in->sin6_port);
    }
    ip = text;
}

// Points at closeAfter on Serve's stack while process_request runs and is null otherwise; being
// per thread, it lets a handler reach only its own request's flag.
thread_local bool* t_closeAfter = nullptr;   // the request a worker is serving

} // namespace

// Owns one socket and its place in the open count. It is held through shared pointers by the
// parked map, a queued task or a worker, and holds a reference to the server's counter, so it must
// not outlive the server.
struct ConnectionServer::Connection {
    Connection(int fd, std::atomic<std::size_t>& open) : fd(fd), open(open) {}
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    void Close() {
        if (fd < 0) return;
        ::close(fd);
        // Marks the socket as closed, so a second Close neither closes a reused descriptor nor
        // lowers the count twice.
        fd = -1;
        --open;
    }
    int fd;
    std::atomic<std::size_t>& open;
    std::string buffer;          // read from the socket, not yet taken by the request reader
    // Offset of the first unread byte in buffer: with 100 bytes buffered and taken at 60, 40 are
    // left.
    std::size_t taken = 0;
    // Kept across parking, so the request limit covers the connection's whole life.
    int served = 0;
    Clock::time_point headerDeadline;
};

namespace {

// One request's reads and writes: the headers by the header deadline, the body by the body's,
// each wait at most the read time-out; writes each within the write time-out.
class DeadlineStream final : public httplib::Stream {
public:
    DeadlineStream(ConnectionServer::Connection& connection, const ConnectionLimits& limits)
        : m_connection(connection), m_limits(limits), m_deadline(connection.headerDeadline) {}

    // Replaces the header deadline; Serve calls it from the callback that process_request runs
    // once the headers are read.
    void BeginBody(double seconds) { m_deadline = After(seconds); }

    // Buffered bytes are asked about first, since poll sees only what is still in the socket.
    bool is_readable() const override { return Buffered() > 0 || WaitFor(m_connection.fd, POLLIN, ReadWait()); }
    bool is_writable() const override { return WaitFor(m_connection.fd, POLLOUT, static_cast<int>(m_limits.writeTimeoutSeconds * 1000.0)); }

    // Gives -1 on a time-out or an error, 0 at the client's end and otherwise the bytes copied,
    // which may be fewer than asked for.
    ssize_t read(char* ptr, size_t size) override {
        if (Buffered() == 0 && !Fill()) return -1;
        if (Buffered() == 0) return 0;   // the client closed its side
        const std::size_t take = std::min(size, Buffered());
        std::memcpy(ptr, m_connection.buffer.data() + m_connection.taken, take);
        m_connection.taken += take;
        if (m_connection.taken == m_connection.buffer.size()) {
            m_connection.buffer.clear();
            m_connection.taken = 0;
        }
        return static_cast<ssize_t>(take);
    }

    // May send only part and returns how much. MSG_NOSIGNAL turns a vanished client into an error
    // instead of a SIGPIPE that would end the process.
    ssize_t write(const char* ptr, size_t size) override {
        for (;;) {
            if (!is_writable()) return -1;
            const ssize_t n = ::send(m_connection.fd, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n >= 0) return n;
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { AddressOf(m_connection.fd, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { AddressOf(m_connection.fd, false, ip, port); }
    socket_t socket() const override { return m_connection.fd; }

private:
    std::size_t Buffered() const { return m_connection.buffer.size() - m_connection.taken; }
    int ReadWait() const { return MillisecondsLeft(m_deadline, m_limits.readTimeoutSeconds); }
    // More bytes into the buffer; false on a time-out or an error, true with none at the end.
    bool Fill() {
        char chunk[kReadChunk];
        for (;;) {
            if (!WaitFor(m_connection.fd, POLLIN, ReadWait())) return false;
            const ssize_t n = ::recv(m_connection.fd, chunk, sizeof(chunk), MSG_DONTWAIT);
            if (n > 0) {
                m_connection.buffer.append(chunk, static_cast<std::size_t>(n));
                return true;
            }
            // The end of the stream is a success with the buffer still empty, which read turns
            // into 0.
            if (n == 0) return true;
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
        }
    }

    ConnectionServer::Connection& m_connection;
    const ConnectionLimits& m_limits;
    Clock::time_point m_deadline;
};

// The library's accept loop hands each new connection to this queue; the server's own workers run it.
class ForwardingQueue final : public httplib::TaskQueue {
public:
    explicit ForwardingQueue(std::function<void(std::function<void()>)> post) : m_post(std::move(post)) {}
    void enqueue(std::function<void()> fn) override { m_post(std::move(fn)); }
    // Nothing to stop here: the workers belong to ConnectionServer, and StopConnections joins
    // them.
    void shutdown() override {}

private:
    std::function<void(std::function<void()>)> m_post;
};

} // namespace

ConnectionServer::ConnectionServer() {
    // The library takes ownership of the returned queue, hence the bare new.
    new_task_queue = [this] { return new ForwardingQueue([this](std::function<void()> task) { Enqueue(std::move(task)); }); };
}

ConnectionServer::~ConnectionServer() { StopConnections(); }

// Works only on the worker thread, from inside the request being served; elsewhere the pointer is
// null and nothing happens.
void ConnectionServer::CloseAfterThisRequest() {
    if (t_closeAfter) *t_closeAfter = true;
}

std::size_t ConnectionServer::openConnections() const { return m_open.load(); }

void ConnectionServer::StartConnections(ConnectionLimits limits) {
    if (m_started.exchange(true)) return;
    m_limits = limits;
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.fd = m_wake;
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &wake);
    m_parker = std::thread([this] { ParkLoop(); });
    // Starts at least one worker even when the limit is 0 or negative, as otherwise no queued task
    // would ever run.
    for (int i = 0; i < std::max(1, m_limits.workers); ++i) m_workers.emplace_back([this] { WorkLoop(); });
}

// The order matters: the epoll thread is joined first so that it queues no more requests, then
// waiting and active connections are ended, then the workers are joined. The epoll and wake
// descriptors are closed last, because those threads use them.
void ConnectionServer::StopConnections() {
    if (!m_started.load() || m_stopping.exchange(true)) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof(one));
    if (m_parker.joinable()) m_parker.join();
    {
        std::lock_guard lock(m_parkMutex);
        m_parked.clear();   // each connection closes as its last holder lets go
    }
    {
        // Requests in progress end at their next read or write.
        std::lock_guard lock(m_activeMutex);
        // Shut down, not closed: the number stays with its Connection, so it cannot be reused
        // while a worker still reads or writes it.
        for (const int fd : m_active) ::shutdown(fd, SHUT_RDWR);
    }
    m_taskReady.notify_all();
    for (auto& worker : m_workers)
        if (worker.joinable()) worker.join();
    m_workers.clear();
    ::close(m_epoll);
    ::close(m_wake);
}

void ConnectionServer::Enqueue(std::function<void()> task) {
    {
        std::lock_guard lock(m_taskMutex);
        m_tasks.push_back(std::move(task));
    }
    m_taskReady.notify_one();
}

void ConnectionServer::WorkLoop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_taskMutex);
            m_taskReady.wait(lock, [this] { return m_stopping.load() || !m_tasks.empty(); });
            // Checked after the wait, so tasks still queued at a stop are run and let go of their
            // connections before the worker ends.
            if (m_tasks.empty()) return;   // stopping, nothing left
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();   // while stopping, a task only closes its connection
    }
}

// Takes over the accepted socket. The count already includes the new one: with a limit of 100, the
// 101st connection sees 101 and is refused.
bool ConnectionServer::process_and_close_socket(socket_t sock) {
    ++m_open;
    auto connection = std::make_shared<Connection>(sock, m_open);
    if (m_stopping.load() || m_open.load() > m_limits.maxConnections) return false;   // refused: closed as it goes
    Park(std::move(connection));
    return true;
}

void ConnectionServer::Park(ConnectionPtr connection) {
    if (m_stopping.load() || connection->fd < 0) return;
    const int fd = connection->fd;
    // Held across both the map entry and the epoll registration, so an event that fires at once
    // finds its entry when Check gets the lock.
    std::lock_guard lock(m_parkMutex);
    m_parked[fd] = Parked{std::move(connection), After(m_limits.idleSeconds)};
    epoll_event event{};
    // Edge-triggered, so a half-sent request wakes the loop only when more bytes come. Adding a
    // socket that already has data still reports it, so nothing that arrived before parking is
    // missed.
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    event.data.fd = fd;
    // Without epoll no news would ever come, so the entry is dropped, which lets the connection
    // close.
    if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event) != 0) m_parked.erase(fd);
}

// Closes gently after an answer sent before the request was fully read. Closing with unread input
// makes TCP send a reset, which can destroy the answer before the client has read it, so the rest
// is received and dropped for a while first.
void ConnectionServer::Drain(ConnectionPtr connection) {
    if (m_stopping.load() || connection->fd < 0) return;
    ::shutdown(connection->fd, SHUT_WR);   // the answer is complete; the client sees the end of it
    const int fd = connection->fd;
    std::lock_guard lock(m_parkMutex);
    Parked parked{std::move(connection), After(kDrainSeconds)};
    parked.draining = true;
    m_parked[fd] = std::move(parked);
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    event.data.fd = fd;
    if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event) != 0) m_parked.erase(fd);
}

void ConnectionServer::ParkLoop() {
    epoll_event events[64];
    while (!m_stopping.load()) {
        // Wakes at least about every 100 milliseconds, so Expire runs even when no socket has
        // news.
        const int n = ::epoll_wait(m_epoll, events, 64, 100);
        for (int i = 0; i < n; ++i) {
            if (events[i].data.fd == m_wake) continue;
            Check(events[i].data.fd);
        }
        Expire(Clock::now());
    }
}

// A parked connection has news: a request whose headers are all there goes to a worker; the
// first bytes of one start its header deadline; an end or an error closes it.
void ConnectionServer::Check(int fd) {
    ConnectionPtr ready;
    {
        std::lock_guard lock(m_parkMutex);
        auto it = m_parked.find(fd);
        if (it == m_parked.end()) return;
        Parked& parked = it->second;
        if (parked.draining) {
            char chunk[kReadChunk];
            // Must read until the socket is empty, because an edge-triggered event is not repeated
            // for bytes left behind.
            for (;;) {
                const ssize_t n = ::recv(fd, chunk, sizeof(chunk), MSG_DONTWAIT);
                if (n > 0) {
                    parked.drained += static_cast<std::size_t>(n);
                    if (parked.drained < kDrainedAtMost) continue;
                }
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
                if (n < 0 && errno == EINTR) continue;
                ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
                m_parked.erase(it);   // the end, an error or enough dropped: closed
                return;
            }
        }
        char look[kLookAhead];
        // MSG_PEEK leaves the bytes in the socket, so the worker's stream reads the request from
        // its start.
        const ssize_t n = ::recv(fd, look, sizeof(look), MSG_PEEK | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        if (n <= 0) {
            ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
            m_parked.erase(it);
            return;
        }
        const std::string_view seen(look, static_cast<std::size_t>(n));
        // Set once, by the first bytes; a client that sends a byte at a time does not push its
        // deadline back.
        if (!parked.speaking) {
            parked.speaking = true;
            parked.deadline = After(m_limits.headerDeadlineSeconds);
        }
        // Waits on until the blank line that ends the headers is seen or the look-ahead is full. A
        // request line and a Host line alone stay parked; 16384 bytes without a blank line go to a
        // worker, which reads on under the same deadline.
        if (seen.find("\r\n\r\n") == std::string_view::npos && static_cast<std::size_t>(n) < sizeof(look)) return;
        ready = std::move(parked.connection);
        ready->headerDeadline = parked.deadline;
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
        m_parked.erase(it);
    }
    Enqueue([this, ready] { Serve(ready); });
}

void ConnectionServer::Expire(Clock::time_point now) {
    static constexpr std::string_view kTimedOut = "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    std::lock_guard lock(m_parkMutex);
    for (auto it = m_parked.begin(); it != m_parked.end();) {
        if (it->second.deadline > now) {
            ++it;
            continue;
        }
        const int fd = it->first;
        // Only a client that began a request is told of the time-out; an idle one is just closed,
        // and a draining one already had its answer and a closed write side.
        if (it->second.speaking && !it->second.draining)
            [[maybe_unused]] const auto sent = ::send(fd, kTimedOut.data(), kTimedOut.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
        it = m_parked.erase(it);
    }
}

void ConnectionServer::Serve(ConnectionPtr connection) {
    if (m_stopping.load()) return;
    const int fd = connection->fd;
    {
        std::lock_guard lock(m_activeMutex);
        // Lets StopConnections find this socket and shut it down, which ends a read or write the
        // worker is waiting in.
        m_active.insert(fd);
    }
    struct Inactive {
        ConnectionServer& server;
        int fd;
        ~Inactive() {
            std::lock_guard lock(server.m_activeMutex);
            server.m_active.erase(fd);
        }
    } inactive{*this, fd};
    // Each round serves one request, and goes on to another only when its first bytes are already
    // buffered.
    for (;;) {
        DeadlineStream stream(*connection, m_limits);
        bool closeAfter = false;
        bool clientClosed = false;
        // With a limit of 100, the 100th request is the last; process_request is told so and can
        // announce the close in its answer.
        const bool last = ++connection->served >= m_limits.maxRequestsPerConnection || m_stopping.load();
        t_closeAfter = &closeAfter;
        const bool answered = process_request(stream, last, clientClosed, [this, &stream](httplib::Request& req) {
            stream.BeginBody(bodyDeadline ? bodyDeadline(req) : m_limits.bodySeconds);
        });
        // Cleared before closeAfter goes out of scope, so no later call writes through a dead
        // pointer.
        t_closeAfter = nullptr;
        if (!answered || m_stopping.load()) return;                    // closed as the last holder lets go
        if (closeAfter) return Drain(std::move(connection));
        if (clientClosed || last) return;
        // These bytes have left the socket, so epoll would never report them; parking now could
        // leave a complete request waiting until the idle time ran out.
        if (connection->buffer.size() > connection->taken) {
            connection->headerDeadline = After(m_limits.headerDeadlineSeconds);   // the next request is already here
            continue;
        }
        return Park(std::move(connection));
    }
}

} // namespace Zeph::Server
