// The whole play-through as a player's first session, in CPU seconds of the child that runs it:
// headless without pictures, then drawing a picture at every frame; the reference is the game's
// own headless start (the launch and ten seconds of the menu) in the same run. Each iteration is
// a fresh process, so nothing is warm but the disk cache.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program with its arguments and extra environment; the child's CPU seconds (user and
// system), or a negative number when it failed.
double ChildCpuSeconds(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment) {
    std::vector<std::string> environment(extraEnvironment);
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1.0;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return -1.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string Resources() { return "ZEPH_RESOURCES_DIR=" ZEPH_SOURCE_DIR "/data/Resources"; }

void Measure(benchmark::State& state, const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    double total = 0;
    for (auto _ : state) {
        const double cpu = ChildCpuSeconds(arguments, environment);
        if (cpu < 0) {
            state.SkipWithError("the run failed");
            return;
        }
        total += cpu;
        state.SetIterationTime(cpu);
    }
    state.counters["cpu_s"] = benchmark::Counter(total / static_cast<double>(state.iterations()));
}

void BM_LaunchReference(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / ("zeph-walk-bench-" + std::to_string(getpid()));
    Measure(state, {ZEPH_GAME_EXECUTABLE, "--headless", "--offline", "--frames", "600", "--data-dir", data.string()}, {Resources()});
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_LaunchReference)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_WalkWithoutPictures(benchmark::State& state) {
    Measure(state, {ZEPH_WALK_PROGRAM, "--gtest_filter=Walk.AFirstSession*"}, {Resources(), "ZEPH_WALK_PICTURES=off"});
}
BENCHMARK(BM_WalkWithoutPictures)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_WalkWithPictures(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("zeph-walk-bench-pictures-" + std::to_string(getpid()));
    Measure(state, {ZEPH_WALK_PROGRAM, "--gtest_filter=Walk.AFirstSession*"}, {Resources(), "ZEPH_WALK_PICTURES=" + folder.string()});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_WalkWithPictures)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
