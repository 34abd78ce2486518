// The cost of a frame: per behaviour callback and per routine resume, with a
// count of heap allocations per frame in the steady state (which should be 0).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/Engine.h"
#include "bench/support/CountingAllocator.h"

using BenchSupport::g_allocations;

namespace {

// Each benchmark builds a World, a private runtime filled with ticking objects and endless
// routines, then times Step and hands the allocation delta to Report. World's constructor runs the
// first frames itself, so the counter is read after set-up and the timed loop starts on a warm
// runtime. The first ticking object hosts the routines, which count their resumes in the World
// that started them. One World lives at a time, since they share a folder named after the process.
class Ticker : public Engine::Behaviour {
public:
    int ticks = 0;
protected:
    void Update() override { ++ticks; }
};

class Idle : public Engine::Behaviour {};

// The loop never finishes, so the routine stays live for the whole run. The coroutine frame keeps
// a reference, not a copy, so the counter must outlive the routine.
Engine::Routine Loop(int& resumes) {
    for (;;) {
        ++resumes;
        co_yield nullptr;
    }
}

// The zero-second wait goes through WaitForSeconds instead of the bare null yield, while Report
// still counts one item per routine per frame.
Engine::Routine Timed(int& resumes) {
    for (;;) {
        ++resumes;
        co_yield Engine::WaitForSeconds(0.0f);
    }
}

struct World {
    std::filesystem::path root;
    std::unique_ptr<Engine::Runtime> runtime;
    int resumes = 0;

    World(int behaviours, int routines, bool timed = false) {
        root = std::filesystem::temp_directory_path() / ("zeph-bench-" + std::to_string(::getpid()));
        Engine::RuntimeOptions options;
        options.persistentDataPath = root / "data";
        options.temporaryCachePath = root / "cache";
        options.preferencesFolder = root / "config";
        runtime = std::make_unique<Engine::Runtime>(options);
        Engine::Behaviour* host = nullptr;
        for (int i = 0; i < behaviours; ++i) {
            auto* o = Engine::SceneObject::Create("Object");
            auto* t = o->AddComponent<Ticker>();
            if (host == nullptr) host = t;
        }
        // With no behaviours, an Idle host is still created, so World(0, 0) steps one object and
        // no routines.
        if (host == nullptr) host = Engine::SceneObject::Create("Host")->AddComponent<Idle>();
        for (int i = 0; i < routines; ++i) host->StartCoroutine(timed ? Timed(resumes) : Loop(resumes));
        // Reach the steady state: starts done, lists compacted.
        runtime->RunFrames(3);
    }
    ~World() {
        // The runtime goes before the folder, and while resumes is still alive for the routines
        // that refer to it.
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void Report(benchmark::State& state, std::size_t allocations, double perFrameItems) {
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    // The library divides by the measured time and then inverts: 11,000 items over 100 frames in
    // 1.1 s is a rate of 1,000,000 per second, reported as 1e-6 s per item.
    state.counters["ns_per_item"] = benchmark::Counter(perFrameItems * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One frame with 10,000 behaviours and 1,000 live routines.
void BM_Frame10kBehaviours1kRoutines(benchmark::State& state) {
    World world(10000, 1000);
    const auto before = g_allocations.load();
    for (auto _ : state) world.runtime->Step(1.0f / 60.0f);
    // 10,000 updates plus 1,000 resumes make 11,000 items, so this number has to follow the World
    // arguments.
    Report(state, g_allocations.load() - before, 11000.0);
}
BENCHMARK(BM_Frame10kBehaviours1kRoutines)->Unit(benchmark::kMicrosecond);

// Per behaviour: frames of 10,000 per-frame callbacks and nothing else.
void BM_BehaviourUpdate(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), 0);
    const auto before = g_allocations.load();
    for (auto _ : state) world.runtime->Step(1.0f / 60.0f);
    Report(state, g_allocations.load() - before, static_cast<double>(state.range(0)));
}
BENCHMARK(BM_BehaviourUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Per routine resume: next-frame and timed waits.
void BM_RoutineResume(benchmark::State& state) {
    World world(0, static_cast<int>(state.range(0)), state.range(1) != 0);
    const auto before = g_allocations.load();
    for (auto _ : state) world.runtime->Step(1.0f / 60.0f);
    Report(state, g_allocations.load() - before, static_cast<double>(state.range(0)));
}
BENCHMARK(BM_RoutineResume)->Args({1000, 0})->Args({1000, 1})->ArgNames({"routines", "timed"})->Unit(benchmark::kMicrosecond);

// An empty frame: the fixed cost of the stages.
void BM_EmptyFrame(benchmark::State& state) {
    World world(0, 0);
    const auto before = g_allocations.load();
    for (auto _ : state) world.runtime->Step(1.0f / 60.0f);
    Report(state, g_allocations.load() - before, 1.0);
}
BENCHMARK(BM_EmptyFrame);

} // namespace

BENCHMARK_MAIN();
