#pragma once
// zephyra-server as a child process, as a developer or an operator runs it: its database, seed
// folder and faults file as the test asks, the title secret through the environment, its port
// read from the line it prints once it listens; stopped with SIGTERM, or killed with SIGKILL
// as a crash or a power cut would end it. Its standard error goes to a log file beside the
// database, which a failing test can print.
//
// Header-only; the program that includes it names the server's executable itself.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace TestSupport {

struct ServerProcessOptions {
    std::filesystem::path executable;
    std::filesystem::path database;
    std::filesystem::path seedFolder;       // empty: none
    std::filesystem::path faultsFile;       // empty: none
    std::string titleSecret;                // empty: server calls refused
    int port = 0;                           // 0: a free port (a restart passes the first start's port)
    double startSeconds = 30.0;             // the longest wait for the server to listen
};

class ServerProcess {
public:
    ServerProcess() = default;
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess() {
        if (running()) Kill();
    }

    // Starts the server and waits until it listens; false (with the reason in error()) when it
    // does not within the options' wait.
    bool Start(const ServerProcessOptions& options) {
        if (running()) Kill();
        m_options = options;
        m_error.clear();
        m_log = options.database.string() + ".server.log";
        int out[2];
        if (::pipe(out) != 0) return Failed("no pipe");
        std::vector<std::string> args{options.executable.string(), "--db", options.database.string(), "--port", std::to_string(options.port)};
        if (!options.seedFolder.empty()) args.insert(args.end(), {"--seed", options.seedFolder.string()});
        if (!options.faultsFile.empty()) args.insert(args.end(), {"--faults", options.faultsFile.string()});
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("ZEPH_TITLE_SECRET=", 0) != 0) environment.emplace_back(*e);
        if (!options.titleSecret.empty()) environment.push_back("ZEPH_TITLE_SECRET=" + options.titleSecret);
        std::vector<char*> envp;
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            m_pid = -1;
            return Failed("cannot start " + options.executable.string());
        }
        // "zephyra-server listening on http://127.0.0.1:<port>"
        std::string printed;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.startSeconds);
        const std::regex listening(R"(listening on http://127\.0\.0\.1:([0-9]+))");
        std::smatch match;
        while (!std::regex_search(printed, match, listening)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            pollfd fd{out[0], POLLIN, 0};
            if (left <= 0 || ::poll(&fd, 1, static_cast<int>(left)) <= 0) break;
            char buffer[256];
            const auto got = ::read(out[0], buffer, sizeof buffer);
            if (got <= 0) break;
            printed.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(out[0]);   // it prints nothing more to its standard output
        if (!std::regex_search(printed, match, listening)) {
            Kill();
            return Failed("the server did not start listening: " + printed + "\n" + Log());
        }
        m_port = std::stoi(match[1].str());
        return true;
    }

    // SIGKILL: no shutdown of any kind, as a crash leaves it.
    void Kill() { End(SIGKILL); }
    // SIGTERM: the server's own shutdown; true when it exited with status 0.
    bool Stop() { return End(SIGTERM) == 0; }

    bool running() const { return m_pid > 0; }
    int port() const { return m_port; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    const std::string& error() const { return m_error; }
    std::string Log() const {   // what the server wrote to its standard error
        std::ifstream file(m_log);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    bool Failed(std::string why) {
        m_error = std::move(why);
        return false;
    }
    // The exit status, or -1 when a signal ended it or nothing ran.
    int End(int signal) {
        if (m_pid <= 0) return -1;
        ::kill(m_pid, signal);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ServerProcessOptions m_options;
    pid_t m_pid = -1;
    int m_port = 0;
    std::string m_log;
    std::string m_error;
};

} // namespace TestSupport
