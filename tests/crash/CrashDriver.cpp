// The crash test's driver: starts the harness, kills it with SIGKILL at a random moment
// while it saves, and after each kill checks that the save left behind is whole and not
// older than the last generation the harness confirmed. Exit status 0 when every check
// holds.
//
//   zeph_crash_driver HARNESS DIR KILLS [SEED] [MIN_BYTES MAX_BYTES] [encrypted]

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/math/Randomizers.h"

namespace {

// A pid of -1 means the start failed, and main tests for it. Whoever receives a started child
// closes the output and waits for the pid.
struct Child {
    pid_t pid = -1;
    int output = -1;  // the read end of its standard output
};

// Runs args[0] with its standard output going into a pipe. The parent closes its own copy of the
// write end, because otherwise reading would not see the end of the output after the child has
// died.
Child Start(const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        // execv needs a null-terminated array of pointers. They point into args, which stays alive
        // until the program is replaced.
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        // Reached only when execv fails. _Exit leaves out the flush of stdio buffers copied by
        // fork, which would write the parent's pending text into the pipe.
        std::_Exit(127);
    }
    ::close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

// Reads what is there within `milliseconds` (or to the end when negative), appending to `text`.
// False once the other end has closed.
bool ReadFor(int fd, int milliseconds, std::string& text) {
    // A negative time becomes a limit of 600000 ms, ten minutes, so a child that hangs cannot
    // block the read forever.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds < 0 ? 600000 : milliseconds);
    char buffer[4096];
    for (;;) {
        // Worked out anew each round, so many small reads share one deadline: with 50 ms allowed
        // and data after 20, about 30 remain.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0) return true;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        // Running out of time is not the end of the output, so the caller may read on later.
        if (ready <= 0) return true;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// The highest N of the lines "<word> N" in text.
std::optional<unsigned long long> LastNumberAfter(const std::string& text, const std::string& word) {
    // Each match replaces the one before, so the result is the number on the last matching line.
    // That is also the highest, as the harness counts upwards.
    std::optional<unsigned long long> last;
    std::size_t at = 0;
    const std::string key = word + " ";
    while ((at = text.find(key, at)) != std::string::npos) {
        // Counts only at the start of a line, so the word inside a longer message is passed over.
        if (at == 0 || text[at - 1] == '\n') last = std::strtoull(text.c_str() + at + key.size(), nullptr, 10);
        at += key.size();
    }
    return last;
}

int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: zeph_crash_driver HARNESS DIR KILLS [SEED] [MIN_BYTES MAX_BYTES] [encrypted]\n");
        return 2;
    }
    const std::string harness = argv[1];
    const std::filesystem::path dir = argv[2];
    const int kills = std::atoi(argv[3]);
    // Without a SEED the clock supplies one. It is printed below, so the same sequence of delays
    // can be drawn again, though the exact moment of a kill still depends on scheduling.
    const std::uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10)
                                        : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The sizes count only as a pair, and "encrypted" is read only after them, so it needs SEED
    // and both sizes in front.
    const std::string minimum = argc > 6 ? argv[5] : "1024";
    const std::string maximum = argc > 6 ? argv[6] : "262144";
    const bool encrypted = argc > 7 && std::string(argv[7]) == "encrypted";
    std::signal(SIGPIPE, SIG_IGN);

    std::error_code ignored;
    // Starting without an old save fits a confirmed generation of 0 and makes "none" a possible
    // first verdict.
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir);
    Hexling::Core::Math::VuSystemRandomizer randomizer(seed);
    std::printf("crash test: %d kills, seed %llu, saves of %s to %s bytes%s\n", kills, static_cast<unsigned long long>(seed),
                minimum.c_str(), maximum.c_str(), encrypted ? ", encrypted" : "");

    std::vector<std::string> common{dir.string(), minimum, maximum};
    if (encrypted) common.push_back("encrypted");
    auto with = [&](const char* mode) {
        std::vector<std::string> args{harness, mode};
        args.insert(args.end(), common.begin(), common.end());
        return args;
    };

    // The oldest generation the save may hold from now on without counting as a loss.
    unsigned long long confirmed = 0;
    unsigned long long saves = 0;
    int failures = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        Child child = Start(with("run"));
        if (child.pid < 0) {
            std::perror("cannot start the harness");
            return 2;
        }
        std::string output;
        // Wait until it has loaded and starts saving, then let it save for a random while.
        bool open = true;
        while (open && output.find("ready ") == std::string::npos && output.find('\n') == std::string::npos) open = ReadFor(child.output, 50, output);
        // The random delay starts only after the harness has reported, so the time it takes to
        // load does not use up the delay.
        if (open) open = ReadFor(child.output, randomizer.Range(0, 60), output);
        ::kill(child.pid, SIGKILL);
        const int status = Wait(child.pid);
        ReadFor(child.output, -1, output);  // lines written before the kill are still in the pipe
        ::close(child.output);

        // Needs the drained output: a missed "saved" line would set the bound too low and could
        // hide a lost save.
        const auto ready = LastNumberAfter(output, "ready");
        // A harness that ended by itself, for instance after printing "failed N", was not killed
        // by the signal. That stops the whole test, as further rounds would not test a kill.
        if (!ready || !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            std::printf("kill %d: the harness did not run until killed:\n%s\n", kill, output.c_str());
            ++failures;
            break;
        }
        if (*ready < confirmed) {
            std::printf("kill %d: the harness loaded generation %llu, older than the confirmed %llu\n", kill, *ready, confirmed);
            ++failures;
        }
        if (const auto saved = LastNumberAfter(output, "saved")) {
            // Generations rise by one per save, so "ready 12" and a last "saved 15" mean three
            // saves in this round.
            saves += *saved - *ready;
            confirmed = *saved;
        }

        Child check = Start(with("check"));
        std::string verdict;
        ReadFor(check.output, -1, verdict);
        ::close(check.output);
        const int checkStatus = Wait(check.pid);
        const auto whole = LastNumberAfter(verdict, "whole");
        // An empty directory is acceptable only as long as no save has been confirmed.
        const bool noneYet = verdict.rfind("none", 0) == 0 && confirmed == 0;
        // With 15 confirmed, "whole 14" fails while 15 and 16 pass. 16 appears when the kill falls
        // after the save was finished but before its line was printed.
        if (!(WIFEXITED(checkStatus) && WEXITSTATUS(checkStatus) == 0) || (!whole && !noneYet) || (whole && *whole < confirmed)) {
            std::printf("kill %d: after confirming generation %llu the save reads \"%s\"\n", kill, confirmed,
                        verdict.empty() ? "(nothing)" : verdict.substr(0, verdict.find('\n')).c_str());
            ++failures;
        }
        // A newer save found on disk raises the bound too, so after "whole 16" the next harness
        // must load at least 16.
        if (whole) confirmed = std::max(confirmed, *whole);
    }
    std::printf("crash test: %d kills, %llu saves confirmed, last generation %llu, %d failures\n", kills, saves, confirmed, failures);
    // If each kill came before the first save, every check would pass on "none", so such a run
    // counts as failed.
    if (failures == 0 && kills > 0 && saves == 0) {
        std::printf("crash test: no save was ever confirmed, so nothing was tested\n");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
