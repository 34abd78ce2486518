#pragma once
// A loopback HTTP server for the content tests: serves the files of one folder at
// http://127.0.0.1:<port><mount>/ and counts the requests it answered.

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace ContentTests {

class LoopbackServer {
public:
    explicit LoopbackServer(const std::filesystem::path& folder, const std::string& mount = "/") {
        m_server.set_mount_point(mount, folder.string());
        m_server.set_logger([this](const httplib::Request&, const httplib::Response&) { ++requests; });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::string base() const { return "http://" + host() + "/"; }
    std::atomic<int> requests{0};

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

}  // namespace ContentTests
