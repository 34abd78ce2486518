// Booting the module loader through 60 trivial modules: frames and time from the loader's
// creation to "loader|LOADING_COMPLETE".

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "engine/platform/Log.h"
#include "engine/frame/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/frame/Time.h"

using namespace Hexling::Core;
using Hexling::Unity::HexlingLoader;

namespace {

// Each iteration creates a runtime, registers 60 modules that succeed at once with a new loader,
// and runs frames until the completion event sets a flag. The modules do no work of their own,
// which leaves the cost of the loader and the engine around it. Creating and destroying the
// runtime falls inside the timed loop too.
class TrivialModule : public ILoadableModule {
public:
    Engine::Routine LoadModule(LoadModuleContext& context) override { return Load(context); }

private:
    // The coroutine is static, so its frame holds no pointer to the module, but it does hold a
    // reference to context, which must outlive the routine.
    static Engine::Routine Load(LoadModuleContext& context) {
        context.isSuccessful = true;
        co_return;
    }
};

struct CompletionListener : IEventListener {
    bool done = false;
};

void BM_BootLoaderThrough60Modules(benchmark::State& state) {
    const auto root = std::filesystem::temp_directory_path() / "coreloader-bench";
    Engine::RuntimeOptions options;
    options.persistentDataPath = root / "persistent";
    options.temporaryCachePath = root / "cache";
    options.preferencesFolder = root / "config";
    Engine::Log::SetStandardErrorEnabled(false);
    double frames = 0;
    for (auto _ : state) {
        Engine::Runtime runtime(options);
        VuEvents::Shutdown();
        CompletionListener completion;
        VuEvents::RegisterEventListener(HexlingLoader::LOADING_COMPLETE, completion, [&] { completion.done = true; });
        auto* loader = Engine::SceneObject::Create("HexlingLoader")->AddComponent<HexlingLoader>();
        // The second argument cycles through 0 to 6: values 0 to 3 get nine modules each and 4 to
        // 6 get eight.
        for (int i = 0; i < 60; ++i) loader->Register(std::make_shared<TrivialModule>(), i % 7);
        // Read after registration, so frames counts only those run while waiting for completion.
        // The counter reports the last iteration's value, not an average.
        const int start = Engine::Time::frameCount();
        runtime.RunUntil([&] { return completion.done; }, 100000);
        frames = Engine::Time::frameCount() - start;
    }
    state.counters["frames_to_complete"] = frames;
    Engine::Log::SetStandardErrorEnabled(true);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_BootLoaderThrough60Modules)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
