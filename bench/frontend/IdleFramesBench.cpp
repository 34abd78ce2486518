// Idle frames of the composed game's screens, offline on the shipped data, without drawing:
//   BM_IdleScreenFrame/<screen>   CPU time and heap allocations per frame once the screen has
//                                 settled (the main menu, the shop, the versus screen, the inbox,
//                                 the campaign map), against the same frame of the bare runtime
//                                 with nothing loaded (BM_IdleBareRuntimeFrame, the reference)
//   BM_IdleDrawnScreenFrame/0     the same for the main menu drawn by an off-screen renderer each
//                                 frame; "repainted" is the share of counted frames drawn again
// ZEPH_BENCH_ALLOCATION_TRACES=N prints the call stacks of the first N allocations of the
// counted frames to the standard error, to find where they come from.
#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Composition.h"
#include "app/LaunchScene.h"
#include "bench/support/CountingAllocator.h"
#include "bench/support/ScratchRuntime.h"
#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Runtime.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "ui/manager/VuUIManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// --- allocation traces (the hook runs inside operator new: no allocation here) ---

int g_tracesLeft = 0;
bool g_inTrace = false;

void TraceAllocation(std::size_t size) {
    if (g_tracesLeft <= 0 || g_inTrace) return;
    g_inTrace = true;
    --g_tracesLeft;
    void* frames[24];
    const int depth = ::backtrace(frames, 24);
    char line[64];
    const int length = std::snprintf(line, sizeof line, "--- allocation of %zu bytes\n", size);
    if (length > 0) (void)!::write(STDERR_FILENO, line, static_cast<std::size_t>(length));
    ::backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    g_inTrace = false;
}

struct TraceScope {
    TraceScope() {
        if (const char* n = std::getenv("ZEPH_BENCH_ALLOCATION_TRACES")) {
            g_tracesLeft = std::atoi(n);
            void* warm[1];
            ::backtrace(warm, 1);   // the unwinder loads before the first counted allocation
            BenchSupport::g_onAllocation = &TraceAllocation;
        }
    }
    ~TraceScope() { BenchSupport::g_onAllocation = nullptr; }
};

// --- the game ---

struct Game : Hexling::Core::IEventListener {
    std::filesystem::path root;
    std::unique_ptr<Engine::Runtime> runtime;
    bool completed = false;

    Game() {
        runtime = std::make_unique<Engine::Runtime>(BenchSupport::ScratchRuntimeOptions("idle-bench", root));
        Zeph::ComposeServices({});
        Zeph::RegisterLaunchScene();
        Hexling::Core::VuEvents::RegisterEventListener("bootstrapCompleted", *this, [this] { completed = true; });
        Engine::SceneManager::LoadScene(Zeph::kLaunchSceneName);
        for (int frames = 0; !completed && frames < 2000; ++frames) runtime->Step(kFrame);
    }
    ~Game() { BenchSupport::ReleaseComposedGame(runtime, root); }
};

const char* const kScreens[] = {"ui_main_menu_screen", "ui_shop_screen", "ui_versus_screen", "ui_mail_and_inventory_screen",
                                "ui_campaign_screen"};

void BM_IdleScreenFrame(benchmark::State& state) {
    const char* screen = kScreens[state.range(0)];
    Game game;
    if (!game.completed) {
        state.SkipWithError("the launch did not complete");
        return;
    }
    for (int i = 0; i < 30; ++i) game.runtime->Step(kFrame);   // the tutorial's first step settles
    if (state.range(0) != 0) {
        auto manager = Pemble::Unity::UI::VuUIManager::Get();
        if (!manager || !manager->Spawn(screen)) {
            state.SkipWithError("the screen did not open");
            return;
        }
    }
    for (int i = 0; i < 600; ++i) game.runtime->Step(kFrame);   // ten seconds: it comes in, loads and settles
    std::size_t allocations = 0;
    {
        TraceScope traces;
        for (auto _ : state) {
            const std::size_t before = BenchSupport::g_allocations.load(std::memory_order_relaxed);
            game.runtime->Step(kFrame);
            allocations += BenchSupport::g_allocations.load(std::memory_order_relaxed) - before;
        }
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetLabel(screen);
}
BENCHMARK(BM_IdleScreenFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The main menu settled, drawn every frame (the same view a window shows, off-screen).
void BM_IdleDrawnScreenFrame(benchmark::State& state) {
    Game game;
    if (!game.completed) {
        state.SkipWithError("the launch did not complete");
        return;
    }
    auto renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920);
    if (!renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    auto drawing = renderer->Install();
    for (int i = 0; i < 630; ++i) game.runtime->Step(kFrame);   // it comes in, loads and settles
    std::size_t allocations = 0;
    const int repaintedBefore = renderer->framesRepainted();
    {
        TraceScope traces;
        for (auto _ : state) {
            const std::size_t before = BenchSupport::g_allocations.load(std::memory_order_relaxed);
            game.runtime->Step(kFrame);
            allocations += BenchSupport::g_allocations.load(std::memory_order_relaxed) - before;
        }
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / frames);
    state.counters["repainted"] = benchmark::Counter(static_cast<double>(renderer->framesRepainted() - repaintedBefore) / frames);
    state.SetLabel("ui_main_menu_screen, drawn");
    drawing = {};
    renderer.reset();
}
BENCHMARK(BM_IdleDrawnScreenFrame)->Arg(0)->Unit(benchmark::kMicrosecond);

// The reference: a frame of the bare runtime with nothing loaded.
void BM_IdleBareRuntimeFrame(benchmark::State& state) {
    std::filesystem::path root;
    auto runtime = std::make_unique<Engine::Runtime>(BenchSupport::ScratchRuntimeOptions("idle-bench-bare", root));
    for (int i = 0; i < 30; ++i) runtime->Step(kFrame);
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = BenchSupport::g_allocations.load(std::memory_order_relaxed);
        runtime->Step(kFrame);
        allocations += BenchSupport::g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    runtime.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_IdleBareRuntimeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
