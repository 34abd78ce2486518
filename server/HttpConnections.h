#pragma once
// The local backend's connections: an HTTP server (cpp-httplib's request handling) whose
// connections cost a worker thread only while a request is being read, answered and written.
//
// A connection waiting for its next request, or still sending the headers of one, is parked on
// one epoll thread: no worker waits on it. A request goes to a worker once its headers are all
// there (or fill the look-ahead); the headers must arrive within a whole-header deadline counted
// from the request's first byte, and the body within a deadline the server gives per request
// (from its headers). A connection idle longer than the idle time is closed, and beyond
// maxConnections new connections are refused. A handler that answers without reading a body
// (a refusal decided from the headers) asks for the connection to be closed after the answer;
// what the client still sends is read and dropped for a moment, so it sees the answer.
//
// Thread-safe as httplib::Server is. StartConnections() before listening; StopConnections()
// after stop() returned (the destructor does it too).
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Zeph::Server {

struct ConnectionLimits {
    double headerDeadlineSeconds = 5.0;   // from a request's first byte to the end of its headers
    double idleSeconds = 10.0;            // a connection without a request
    double readTimeoutSeconds = 5.0;      // one wait for more of a body
    double writeTimeoutSeconds = 5.0;     // one wait to write more of an answer
    double bodySeconds = 10.0;            // a body's whole deadline unless bodyDeadline says otherwise
    int workers = 16;
    std::size_t maxConnections = 2048;
    int maxRequestsPerConnection = 1000;
};

class ConnectionServer : public httplib::Server {
public:
    ConnectionServer();
    ~ConnectionServer() override;

    void StartConnections(ConnectionLimits limits);
    void StopConnections();
    // Seconds the body of this request (its headers read) may take to arrive; none: the limits'.
    std::function<double(const httplib::Request&)> bodyDeadline;
    // From a handler on a worker: the connection closes after this request's answer.
    static void CloseAfterThisRequest();
    std::size_t openConnections() const;

    struct Connection;
    using ConnectionPtr = std::shared_ptr<Connection>;

private:
    bool process_and_close_socket(socket_t sock) override;   // a new connection: parked until it speaks
    void Serve(ConnectionPtr connection);
    void Park(ConnectionPtr connection);
    void Drain(ConnectionPtr connection);
    void ParkLoop();
    void Check(int fd);
    void Expire(std::chrono::steady_clock::time_point now);
    void Enqueue(std::function<void()> task);
    void WorkLoop();

    struct Parked {
        ConnectionPtr connection;
        std::chrono::steady_clock::time_point deadline;
        bool speaking = false;   // part of a request has arrived: the header deadline runs
        bool draining = false;   // answered and closing: what arrives is dropped
        std::size_t drained = 0;
    };

    ConnectionLimits m_limits;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_stopping{false};
    std::atomic<std::size_t> m_open{0};
    int m_epoll = -1;
    int m_wake = -1;
    std::thread m_parker;
    mutable std::mutex m_parkMutex;
    std::map<int, Parked> m_parked;
    std::mutex m_activeMutex;
    std::set<int> m_active;
    std::mutex m_taskMutex;
    std::condition_variable m_taskReady;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_workers;
};

} // namespace Zeph::Server
