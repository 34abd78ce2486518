// Clients that hold connections without finishing a request, and bodies the server must refuse
// from their headers. Loopback only; every wait is bounded and each test ends by itself in a
// few seconds.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/LocalBackendServer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kSecret = "SLOWSECRET0123456789SLOWSECRET0123456789SLOWSECRET";

// A raw connection to the server, closed when it goes.
class Socket {
public:
    explicit Socket(int port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~Socket() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    bool connected() const { return m_connected; }
    bool Send(const std::string& text) { return ::send(m_fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size()); }
    // What the server sends until it closes the connection or the time is up; closed says which.
    std::string Receive(double seconds, bool* closed = nullptr) {
        std::string text;
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        if (closed) *closed = false;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) return text;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) return text;
            char chunk[4096];
            const ssize_t n = ::recv(m_fd, chunk, sizeof(chunk), 0);
            if (n <= 0) {
                if (closed) *closed = true;
                return text;
            }
            text.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    int m_fd;
    bool m_connected = false;
};

int StatusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return 0;
    return std::stoi(answer.substr(9, 3));
}

class SlowClients : public ::testing::Test {
protected:
    void Start(double headerDeadlineSeconds) {
        Zeph::Server::ServerOptions options;
        options.databasePath = ":memory:";
        options.titleSecret = kSecret;
        options.headerDeadlineSeconds = headerDeadlineSeconds;
        options.idleConnectionSeconds = 30.0;
        server = std::make_unique<Zeph::Server::LocalBackendServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
        httplib::Client http("127.0.0.1", server->port());
        const auto login = http.Post("/Client/LoginWithCustomID", R"({"CustomId":"slow-test","CreateAccount":true,"TitleId":"ZEPH"})", "application/json");
        ASSERT_TRUE(login);
        ticket = nlohmann::json::parse(login->body)["data"]["SessionTicket"].get<std::string>();
    }
    void TearDown() override {
        if (server) server->Stop();
    }
    // One normal call on a new connection: its status, and how long it took.
    std::pair<int, double> TimedCall() {
        httplib::Client http("127.0.0.1", server->port());
        http.set_connection_timeout(2);
        http.set_read_timeout(2);
        const auto start = Clock::now();
        const auto answer = http.Post("/Client/GetTime", httplib::Headers{{"X-Authorization", ticket}}, "{}", "application/json");
        return {answer ? answer->status : 0, std::chrono::duration<double>(Clock::now() - start).count()};
    }

    std::unique_ptr<Zeph::Server::LocalBackendServer> server;
    std::string ticket;
};

// 200 connections that never send a byte and 16 that send their headers a line at a time hold
// no worker: calls made meanwhile answer at once (they used to take the worker threads, and a
// call waited tens of seconds).
TEST_F(SlowClients, IdleAndSlowHeaderConnectionsStallNoCall) {
    Start(5.0);
    std::vector<std::unique_ptr<Socket>> idle, slow;
    for (int i = 0; i < 200; ++i) idle.push_back(std::make_unique<Socket>(server->port()));
    for (int i = 0; i < 16; ++i) {
        slow.push_back(std::make_unique<Socket>(server->port()));
        slow.back()->Send("POST /Client/GetTime HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    for (const auto& socket : idle) ASSERT_TRUE(socket->connected());
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        for (int line = 0; line < 40 && !done.load(); ++line) {
            for (auto& socket : slow) socket->Send("X-Slow-" + std::to_string(line) + ": still coming\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));   // every connection has been accepted
    double slowest = 0;
    for (int call = 0; call < 20; ++call) {
        const auto [status, seconds] = TimedCall();
        EXPECT_EQ(status, 200) << "call " << call;
        slowest = std::max(slowest, seconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    done = true;
    trickle.join();
    EXPECT_LT(slowest, 1.0) << "a call waited behind the held connections";
}

// A request whose headers keep coming a line at a time is answered 408 and closed at the
// whole-header deadline, however regularly its lines come.
TEST_F(SlowClients, HeadersThatTakeTooLongAreCutAtTheirDeadline) {
    Start(1.0);
    Socket socket(server->port());
    ASSERT_TRUE(socket.connected());
    ASSERT_TRUE(socket.Send("POST /Client/GetTime HTTP/1.1\r\n"));
    const auto start = Clock::now();
    bool closed = false;
    std::string answer;
    for (int line = 0; line < 30 && !closed; ++line) {
        socket.Send("X-Line-" + std::to_string(line) + ": 1\r\n");
        answer += socket.Receive(0.1, &closed);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_TRUE(closed);
    EXPECT_EQ(StatusOf(answer), 408) << answer;
    EXPECT_LT(seconds, 2.5);
    EXPECT_EQ(TimedCall().first, 200);
}

// Credentials and the route's own size limit come from the headers: a refused request is
// answered before any of its body is sent, and its connection is closed after the answer.
TEST_F(SlowClients, BodiesAreRefusedFromTheirHeadersUnread) {
    Start(5.0);
    const std::string asPlayer = "X-Authorization: " + ticket + "\r\n";
    const std::string withSecret = std::string("X-SecretKey: ") + kSecret + "\r\n";
    const struct {
        const char* what;
        std::string head;   // request line and headers, without the blank line
        int status;
    } cases[] = {
        {"a 60 MB post to a collector without a credential", "POST /collect/deltadna HTTP/1.1\r\nContent-Length: 62914560\r\n", 401},
        {"a collector post over 1 MB from a player", "POST /collect/deltadna HTTP/1.1\r\n" + asPlayer + "Content-Length: 2097152\r\n", 413},
        {"a client call over 4 MB", "POST /Client/UpdateUserData HTTP/1.1\r\n" + asPlayer + "Content-Length: 5242880\r\n", 413},
        {"a client call without a ticket", "POST /Client/UpdateUserData HTTP/1.1\r\nContent-Length: 1000\r\n", 401},
        {"a client call with a made-up ticket", "POST /Client/UpdateUserData HTTP/1.1\r\nX-Authorization: nope\r\nContent-Length: 1000\r\n", 401},
        {"a server call without the secret", "POST /Server/GetUserData HTTP/1.1\r\nContent-Length: 1000\r\n", 401},
        {"an unknown call", "POST /Client/NoSuchCall HTTP/1.1\r\n" + asPlayer + "Content-Length: 1000\r\n", 404},
        {"an upload without the secret", "PUT /storage/content/a.bin HTTP/1.1\r\nContent-Length: 62914560\r\n", 401},
        {"an upload over 64 MB", "PUT /storage/content/a.bin HTTP/1.1\r\n" + withSecret + "Content-Length: 70000000\r\n", 413},
        {"a body where no route takes one", "POST /nowhere HTTP/1.1\r\nContent-Length: 1000\r\n", 413},
        {"a body of unknown length", "POST /Client/GetTime HTTP/1.1\r\n" + asPlayer + "Transfer-Encoding: chunked\r\n", 411},
        {"a Content-Length that is no number", "POST /Client/GetTime HTTP/1.1\r\n" + asPlayer + "Content-Length: 12abc\r\n", 400},
        {"a client waiting for 100 Continue", "POST /collect/deltadna HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 62914560\r\n", 401},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Socket socket(server->port());
        ASSERT_TRUE(socket.connected());
        ASSERT_TRUE(socket.Send(c.head + "Host: 127.0.0.1\r\n\r\n"));
        bool closed = false;
        const auto answer = socket.Receive(3.0, &closed);
        EXPECT_EQ(StatusOf(answer), c.status) << answer;
        EXPECT_TRUE(closed) << "the unread body is not taken for a next request";
    }
    // Within the limits the same routes take their bodies.
    httplib::Client http("127.0.0.1", server->port());
    const auto event = http.Post("/collect/deltadna", httplib::Headers{{"X-Authorization", ticket}}, std::string(1000, 'x'), "text/plain");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->status, 200);
    EXPECT_EQ(server->CollectedEvents("deltadna").size(), 1u);
}

} // namespace
