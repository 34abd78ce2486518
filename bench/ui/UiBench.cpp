// The UI framework's hot paths: one popup spawned and despawned over a screen
// (time, frames and heap allocations per cycle), the visibility pass over 50
// live entities, and 1,000 concurrent tweens advanced per frame. The tween
// benchmark has a hand-written loop over the same 1,000 scale interpolations
// as its reference; the ratio is the engine's bookkeeping cost.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "core/assets/VuUnityResourceAssetLoader.h"
#include "core/loader/HexlingLoader.h"
#include "engine/Engine.h"
#include "ui/manager/VuUIFrameworkTemplates.h"
#include "ui/manager/VuUILayer.h"
#include "ui/manager/VuUIManager.h"
#include "ui/tween/GOTweakerKinds.h"
#include "bench/support/CountingAllocator.h"

using BenchSupport::g_allocations;

namespace {

using namespace Pemble::Unity::UI;

// One benchmark's world: a runtime over a scratch folder, the resource loader, a small layer tree
// and two registered entities to spawn. The folder name depends on the process id alone, so two
// stages must not be alive at once; each benchmark here builds its own and destroys it on return.
struct Stage {
    std::filesystem::path root;
    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<VuUIManager> manager;

    Stage() {
        root = std::filesystem::temp_directory_path() / ("zeph-ui-bench-" + std::to_string(::getpid()));
        Engine::RuntimeOptions options;
        options.persistentDataPath = root / "data";
        options.temporaryCachePath = root / "cache";
        options.preferencesFolder = root / "config";
        runtime = std::make_unique<Engine::Runtime>(options);
        auto* loader = Engine::SceneObject::Create("HexlingLoader")->AddComponent<Hexling::Unity::HexlingLoader>();
        loader->Register(Hexling::Unity::VuUnityResourceAssetLoader::Create(), 0);
        // The test comes before each step, so a load that is already complete costs no frame.
        // After ten frames the setup goes on whether or not the load has finished.
        for (int i = 0; i < 10 && !loader->hasCompletedPrimaryLoad(); ++i) runtime->Step(1.0f / 60.0f);
        manager = VuUIManager::Create();
        auto* canvas = Engine::SceneObject::Create("Canvas");
        auto layer = [](const char* id, Engine::SceneObject* parent) {
            auto* object = Engine::SceneObject::Create(id, parent);
            object->AddComponent<Engine::RectTransform>();
            auto* l = object->AddComponent<VuUILayer>();
            l->m_id = id;
            return object;
        };
        auto* full = layer("Fullscreen", canvas);
        layer("Screens", full);
        layer("Popups", full);
        runtime->Step(1.0f / 60.0f);
        VuUIFrameworkTemplates::Register();
        manager->RegisterContentBlocker(Engine::Prototypes::Get(VuUIFrameworkTemplates::SHADE_BLOCKER));
        // Both entities use the same prefab, so a screen and a popup differ only in visibility
        // rule, layer and blocker. The screen passes an empty blocker path.
        auto define = [&](const char* id, VuUIEntityData::Visibility visibility, const char* layerUri, const char* blocker) {
            VuUIEntityData data;
            data.id = id;
            data.visibility = visibility;
            data.prefabPath = VuUIFrameworkTemplates::OKAY_POPUP;
            data.layerURI = layerUri;
            data.contentBlockerURI = blocker;
            manager->RegisterEntityData(data);
        };
        define("screen", VuUIEntityData::Visibility::Newest, "ui://Fullscreen/Screens.layer", "");
        define("popup", VuUIEntityData::Visibility::FrontOfLayer, "ui://Fullscreen/Popups.layer", "ui://Fullscreen/Popups/Shade.blocker");
    }
    ~Stage() {
        // The manager is let go while the runtime it was created under still exists, and the
        // folder is removed only once the runtime is gone. The error code keeps a failed removal
        // from throwing a filesystem error out of the destructor.
        manager.reset();
        runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

void BM_SpawnAndDespawnPopupOverScreen(benchmark::State& state) {
    Stage stage;
    // Spawned outside the loop, so the cycles measure only the popup coming and going above a
    // screen that stays.
    auto screen = stage.manager->Spawn("screen");
    int frames = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        // Read afresh in each iteration, so the stage's setup and the first screen are left out of
        // the count. The difference covers the spawn, the despawn and the frame that follows.
        const std::size_t before = g_allocations.load();
        auto popup = stage.manager->Spawn("popup");
        stage.manager->DespawnHandle(popup);
        stage.runtime->Step(1.0f / 60.0f);   // frees the despawned popup
        ++frames;
        allocations += g_allocations.load() - before;
    }
    // Each iteration steps the runtime once, so this comes out as 1: 200 iterations give 200 /
    // 200. A further step added to the cycle has to raise the frame count as well to keep the
    // figure true.
    state.counters["frames/cycle"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    state.counters["allocs/cycle"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SpawnAndDespawnPopupOverScreen)->Unit(benchmark::kMicrosecond);

void BM_VisibilityPassWith50Entities(benchmark::State& state) {
    Stage stage;
    std::vector<VuUIHandlePtr> handles;
    // The two groups go to different layers under different visibility rules, so the pass has both
    // kinds to work through.
    for (int i = 0; i < 25; ++i) handles.push_back(stage.manager->Spawn("screen"));
    for (int i = 0; i < 25; ++i) handles.push_back(stage.manager->Spawn("popup"));
    // No frame is stepped here, so the time is that of the pass alone.
    for (auto _ : state) stage.manager->ChangeVisibilities();
    // Taken from the manager instead of written as 50, so the report shows how many entities it
    // really holds.
    state.counters["entities"] = static_cast<double>(stage.manager->uiHandles().size());
}
BENCHMARK(BM_VisibilityPassWith50Entities)->Unit(benchmark::kMicrosecond);

void BM_ThousandTweensPerFrame(benchmark::State& state) {
    Stage stage;
    std::vector<Engine::SceneObject*> objects;
    for (int i = 0; i < 1000; ++i) objects.push_back(Engine::SceneObject::Create("T" + std::to_string(i)));
    auto restart = [&] {
        for (auto* o : objects)
            Zeph::GOTweaker::MoveScale(o, {1, 1, 1}, {2, 2, 2}, 1000.0f, Zeph::GOTweaker::MoveStyle::AccAndDec, 0);
    };
    // The tweens are started once, before the timing, so the measured frames advance tweens
    // instead of creating them.
    restart();
    stage.runtime->Step(1.0f / 60.0f);   // the kept walk storage reaches its size
    // Read after the warm-up frame, so that creating the objects and starting the tweens is not
    // counted. The counter is an average over the whole loop: 300 allocations in 100 frames show
    // as 3.
    const std::size_t before = g_allocations.load();
    for (auto _ : state) stage.runtime->Step(1.0f / 60.0f);
    state.counters["tweens"] = 1000;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ThousandTweensPerFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the 1,000 objects and no tweens: what the frame costs
// without them, to take from the figure above before comparing with the hand loop.
void BM_ThousandObjectsFrameWithoutTweens(benchmark::State& state) {
    Stage stage;
    std::vector<Engine::SceneObject*> objects;
    for (int i = 0; i < 1000; ++i) objects.push_back(Engine::SceneObject::Create("T" + std::to_string(i)));
    // The same warm-up frame as in the tween benchmark, again before the allocation count is read,
    // so that the two results can be subtracted.
    stage.runtime->Step(1.0f / 60.0f);
    const std::size_t before = g_allocations.load();
    for (auto _ : state) stage.runtime->Step(1.0f / 60.0f);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ThousandObjectsFrameWithoutTweens)->Unit(benchmark::kMicrosecond);

// The reference: the same 1,000 eased scale interpolations in a plain loop.
void BM_ThousandScaleInterpolationsByHand(benchmark::State& state) {
    // No stage is built here, so neither a runtime nor scene objects weigh on the reference.
    std::vector<Engine::Vector3> scales(1000, Engine::Vector3::one());
    std::vector<float> elapsed(1000, 0.0f);
    for (auto _ : state) {
        for (std::size_t i = 0; i < scales.size(); ++i) {
            elapsed[i] += 1.0f / 60.0f;
            // Progress is elapsed time over the duration of 1000, capped at 1 before easing. At
            // 1/60 per pass the cap is reached after about 60,000 passes; from then on the same
            // end value is computed with the same work.
            const float t = Zeph::GOTweaker::AdjustExtent(std::min(elapsed[i] / 1000.0f, 1.0f), Zeph::GOTweaker::MoveStyle::AccAndDec);
            // Interpolates from 1 to 2 on each axis: an eased t of 0.5 gives 1 + (2 - 1) * 0.5 =
            // 1.5.
            scales[i] = Engine::Vector3::one() + (Engine::Vector3{2, 2, 2} - Engine::Vector3::one()) * t;
        }
        // Without this use of the results the compiler could drop the loop as having no effect.
        benchmark::DoNotOptimize(scales.data());
    }
}
BENCHMARK(BM_ThousandScaleInterpolationsByHand)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
