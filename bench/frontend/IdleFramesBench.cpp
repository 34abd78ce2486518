// Idle frames of the composed game's screens, offline on the shipped data, undrawn and drawn:
//   BM_IdleScreenFrame/<screen>   CPU time and heap allocations per frame once the screen has
//                                 settled (the main menu, the shop, the versus screen, the inbox,
//                                 the campaign map), against the same frame of the bare runtime
//                                 with nothing loaded (BM_IdleBareRuntimeFrame, the reference)
//   BM_IdleDrawnScreenFrame/<screen>  the same screens drawn by an off-screen renderer each
//                                 frame; "repainted" is the share of counted frames drawn again
// ZEPH_BENCH_ALLOCATION_TRACES=N prints the call stacks of the first N allocations of the
// counted frames to the standard error, to find where they come from.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Composition.h"
#include "app/LaunchScene.h"
#include "bench/support/CountingAllocator.h"
#include "bench/support/AllocationTraces.h"
#include "bench/support/ScratchRuntime.h"
#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Runtime.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "ui/manager/VuUIManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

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

// Opens the screen (the main menu is up already) and lets it settle: the tutorial's first step,
// then ten seconds in which it comes in, loads and settles.
bool Settle(Game& game, int screen, benchmark::State& state) {
    for (int i = 0; i < 30; ++i) game.runtime->Step(kFrame);
    if (screen != 0) {
        auto manager = Pemble::Unity::UI::VuUIManager::Get();
        if (!manager || !manager->Spawn(kScreens[screen])) {
            state.SkipWithError("the screen did not open");
            return false;
        }
    }
    for (int i = 0; i < 600; ++i) game.runtime->Step(kFrame);
    return true;
}

// Steps the counted frames; the allocations per frame.
double CountedFrames(Game& game, benchmark::State& state) {
    std::size_t allocations = 0;
    BenchSupport::AllocationTraces traces;
    for (auto _ : state) {
        const std::size_t before = BenchSupport::g_allocations.load(std::memory_order_relaxed);
        game.runtime->Step(kFrame);
        allocations += BenchSupport::g_allocations.load(std::memory_order_relaxed) - before;
    }
    return static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_IdleScreenFrame(benchmark::State& state) {
    const int screen = static_cast<int>(state.range(0));
    Game game;
    if (!game.completed) {
        state.SkipWithError("the launch did not complete");
        return;
    }
    if (!Settle(game, screen, state)) return;
    state.counters["allocs/frame"] = benchmark::Counter(CountedFrames(game, state));
    state.SetLabel(kScreens[screen]);
}
BENCHMARK(BM_IdleScreenFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The same screens drawn every frame (the view a window shows, off-screen at 1080 x 1920).
void BM_IdleDrawnScreenFrame(benchmark::State& state) {
    const int screen = static_cast<int>(state.range(0));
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
    if (!Settle(game, screen, state)) return;
    const int repaintedBefore = renderer->framesRepainted();
    state.counters["allocs/frame"] = benchmark::Counter(CountedFrames(game, state));
    state.counters["repainted"] =
        benchmark::Counter(static_cast<double>(renderer->framesRepainted() - repaintedBefore) / static_cast<double>(state.iterations()));
    state.SetLabel(std::string(kScreens[screen]) + ", drawn");
    drawing = {};
    renderer.reset();
}
BENCHMARK(BM_IdleDrawnScreenFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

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
