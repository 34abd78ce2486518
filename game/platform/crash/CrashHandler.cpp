/*
 * Turns a fatal signal into a text report on disk, drawing on static buffers that are filled while
 * the game still runs normally. Install copies the report path and the version into them and hooks
 * the signals, while RecordLogLine keeps feeding a ring of recent log text. When a signal arrives,
 * OnFatalSignal writes it all to the prepared path and raises the signal again.
 */
#include "platform/crash/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace Pemble::Unity {

namespace {
constexpr std::size_t kRing = 16 * 1024;
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

char g_path[4096];
char g_version[128];
char g_ring[kRing];
std::atomic<std::size_t> g_ringHead{0};
std::atomic<bool> g_installed{false};
// Orders the writers only: the signal handler reads the ring without it, because the crashed
// thread may be holding it.
std::mutex g_ringLock;
char g_altStack[64 * 1024];

void WriteText(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(fd, text, left);
        if (written <= 0) return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

void WriteNumber(int fd, int value) {
    char digits[16];
    int n = 0;
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && n < 15);
    // The digits were collected lowest first, so 134 arrives as 4, 3, 1 and is turned round here.
    char out[16];
    for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    out[n] = '\0';
    WriteText(fd, out);
}

void OnFatalSignal(int signal) {
    const int fd = ::open(g_path, O_CREAT | O_WRONLY | O_TRUNC, 0600);
    if (fd >= 0) {
        WriteText(fd, "signal: ");
        WriteNumber(fd, signal);
        WriteText(fd, "\nversion: ");
        WriteText(fd, g_version);
        WriteText(fd, "\nstack:\n");
        void* frames[64];
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        WriteText(fd, "last log lines:\n");
        const std::size_t head = g_ringHead.load(std::memory_order_relaxed);
        // The head counts every byte recorded, not a position. At 20000 the oldest byte sits at
        // 20000 % 16384 = 3616, so the 12768 bytes from there go out first and the 3616 before
        // them follow.
        if (head > kRing) {
            const std::size_t start = head % kRing;
            (void)::write(fd, g_ring + start, kRing - start);
            (void)::write(fd, g_ring, start);
        } else {
            (void)::write(fd, g_ring, head);
        }
        ::close(fd);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}
} // namespace

void CrashHandler::Install(const std::filesystem::path& folder, const std::string& version) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const auto path = (folder / (std::string("pending") + REPORT_EXTENSION)).string();
    // Copying one byte less than the size leaves the final zero in place, so a longer path is cut
    // but still terminated. This runs before the installed check, so a repeated call still updates
    // path and version.
    std::strncpy(g_path, path.c_str(), sizeof g_path - 1);
    std::strncpy(g_version, version.c_str(), sizeof g_version - 1);
    if (g_installed.exchange(true)) return;
    // A separate stack lets the handler run even when the fault is an overflow of the calling
    // thread's own stack.
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
    void* warmUp[1];
    ::backtrace(warmUp, 1);   // loads the unwinder now, not inside the handler
}

void CrashHandler::Uninstall() {
    if (!g_installed.exchange(false)) return;
    for (int signal : kSignals) ::signal(signal, SIG_DFL);
}

bool CrashHandler::isInstalled() { return g_installed; }
std::filesystem::path CrashHandler::reportPath() { return g_path; }

void CrashHandler::RecordLogLine(std::string_view line) {
    std::lock_guard lock(g_ringLock);
    auto put = [](char c) {
        const std::size_t head = g_ringHead.load(std::memory_order_relaxed);
        g_ring[head % kRing] = c;
        g_ringHead.store(head + 1, std::memory_order_relaxed);
    };
    for (char c : line) put(c);
    put('\n');
}

} // namespace Pemble::Unity
