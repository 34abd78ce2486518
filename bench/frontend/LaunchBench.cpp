// The launch and the idle main menu of the composed game, offline on the shipped data:
//   BM_LaunchToMainMenu   CPU time from a new runtime to "bootstrapCompleted" (the main menu up);
//                         the simulated clock makes the 2 s splash cost frames, not waiting
//   BM_IdleMainMenu       frames of the idle main menu, laid out and drawn by the software
//                         renderer, against the same frames without drawing (the reference)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Composition.h"
#include "app/LaunchScene.h"
#include "bench/support/ScratchRuntime.h"
#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/frame/Runtime.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Game : Hexling::Core::IEventListener {
    std::filesystem::path root;
    std::unique_ptr<Engine::Runtime> runtime;
    bool completed = false;
    int frames = 0;

    Game() {
        runtime = std::make_unique<Engine::Runtime>(BenchSupport::ScratchRuntimeOptions("launch-bench", root));
        Zeph::ComposeServices({});
        Zeph::RegisterLaunchScene();
        Hexling::Core::VuEvents::RegisterEventListener("bootstrapCompleted", *this, [this] { completed = true; });
        Engine::SceneManager::LoadScene(Zeph::kLaunchSceneName);
        while (!completed && frames < 2000) {
            runtime->Step(kFrame);
            ++frames;
        }
    }
    ~Game() { BenchSupport::ReleaseComposedGame(runtime, root); }
};

void BM_LaunchToMainMenu(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        auto game = std::make_unique<Game>();
        frames = game->frames;
        const bool completed = game->completed;
        state.PauseTiming();   // tearing the game down is not part of the launch
        game.reset();
        state.ResumeTiming();
        if (!completed) state.SkipWithError("the launch did not complete");
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LaunchToMainMenu)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

void BM_IdleMainMenu(benchmark::State& state) {
    const bool draw = state.range(0) == 1;
    Game game;
    std::unique_ptr<Engine::SceneRenderer> renderer;
    Engine::Subscription installed;
    if (draw) {
        renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920);
        if (renderer) installed = renderer->Install();
    }
    for (int i = 0; i < 30; ++i) game.runtime->Step(kFrame);   // the tutorial's first step settles
    for (auto _ : state) game.runtime->Step(kFrame);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(draw ? "software renderer" : "no drawing (reference)");
    installed = {};
    renderer.reset();
}
BENCHMARK(BM_IdleMainMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
