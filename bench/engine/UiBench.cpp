// The UI toolkit's costs on a 500-widget screen: layout with everything
// marked and with nothing marked (a whole frame, with heap allocations per
// frame, which should be 0), one raycast against a hand-written loop over
// the same rectangles, and instantiating a 200-object template from a file
// document against the same tree built in code.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include <unistd.h>

#include "engine/Engine.h"
#include "engine/resources/TemplateFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "bench/support/CountingAllocator.h"

using BenchSupport::g_allocations;

namespace {

using namespace Engine::UI;

// The benchmarks share one settled button screen and each times a single operation on it: a layout
// pass, an idle frame, a hit test or building a subtree under the canvas. The constructor runs a
// few frames before it copies the buttons' rectangles, so the hit tests aim at laid-out positions.
// For instantiation, the same tree is described twice, once as a document and once as a builder
// function, and both end up as a Prototype driven by one shared loop. The two descriptions must be
// changed together for the comparison to hold.
struct Screen500 {
    std::filesystem::path root;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::RectTransform* canvasRect = nullptr;
    std::vector<Engine::Rect> buttonRects;

    Screen500() {
        root = std::filesystem::temp_directory_path() / ("zeph-uibench-" + std::to_string(::getpid()));
        Engine::RuntimeOptions options;
        options.persistentDataPath = root / "data";
        options.temporaryCachePath = root / "cache";
        options.preferencesFolder = root / "config";
        runtime = std::make_unique<Engine::Runtime>(options);
        auto* canvas = Engine::SceneObject::Create("Canvas");
        canvasRect = canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Canvas>();
        // 50 rows of a label and 9 buttons: 500 widgets in nested groups.
        auto* column = Engine::SceneObject::Create("Column", canvas);
        auto* crt = column->AddComponent<Engine::RectTransform>();
        crt->anchorMin = {0, 0};
        crt->anchorMax = {1, 1};
        crt->sizeDelta = {0, 0};
        auto* v = column->AddComponent<VerticalLayoutGroup>();
        v->spacing = 4;
        for (int r = 0; r < 50; ++r) {
            auto* row = Engine::SceneObject::Create("Row" + std::to_string(r), column);
            row->AddComponent<Engine::RectTransform>();
            auto* h = row->AddComponent<HorizontalLayoutGroup>();
            h->spacing = 2;
            auto* label = Engine::SceneObject::Create("Label", row);
            label->AddComponent<Engine::RectTransform>();
            label->AddComponent<Text>()->setText("Row " + std::to_string(r));
            for (int b = 0; b < 9; ++b) {
                auto* button = Engine::SceneObject::Create("Button" + std::to_string(b), row);
                button->AddComponent<Engine::RectTransform>();
                button->AddComponent<Image>();
                button->AddComponent<Button>();
                button->AddComponent<LayoutElement>()->SetPreferredWidth(80);
            }
        }
        // Layout has to run before worldRect is read, as the rectangles are copied once and not
        // updated afterwards.
        runtime->RunFrames(3);
        // The cast relies on every button object having been given a RectTransform above. 50 rows
        // of 9 buttons give 450 rectangles; labels are not included.
        for (auto* b : runtime->FindObjectsOfType<Button>()) buttonRects.push_back(static_cast<Engine::RectTransform*>(b->transform())->worldRect());
    }
    ~Screen500() {
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void BM_LayoutEverythingMarked(benchmark::State& state) {
    Screen500 screen;
    auto* ui = UISystem::Current();
    for (auto _ : state) {
        // Marking again on every pass gives each stage something to lay out; calling the stage
        // directly leaves the rest of the frame out of the timing.
        LayoutRebuilder::MarkLayoutForRebuild(*screen.canvasRect);
        ui->RunLayoutStage();
    }
    // A fixed figure from the constructor's loops, 50 rows of 1 label and 9 buttons, so it must
    // follow any change there. Rows, column and canvas are not counted.
    state.counters["widgets"] = 500;
}
BENCHMARK(BM_LayoutEverythingMarked)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNothingMarked(benchmark::State& state) {
    Screen500 screen;
    const auto rebuiltBefore = UISystem::Current()->layoutRebuildCount();
    const auto before = g_allocations.load();
    for (auto _ : state) screen.runtime->Step(1.0f / 60.0f);
    // The right side is evaluated before the counter is inserted into its map, so that insertion
    // is not counted as a frame's allocation.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
    // A total over the run, not a per-frame figure: anything above 0 means a layout was rebuilt
    // although the benchmark marked nothing.
    state.counters["layouts_rebuilt"] = static_cast<double>(UISystem::Current()->layoutRebuildCount() - rebuiltBefore);
}
BENCHMARK(BM_FrameWithNothingMarked)->Unit(benchmark::kMicrosecond);

// One raycast to the last button drawn (the worst case: every graphic is collected).
void BM_Raycast(benchmark::State& state) {
    Screen500 screen;
    auto* es = EventSystem::current();
    const auto target = screen.buttonRects.back();
    const Engine::Vector2 at{target.x + target.width / 2, target.y + target.height / 2};
    const auto before = g_allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(es->RaycastTop(at));
    state.counters["allocs_per_raycast"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// The reference: a loop over the same 500 rectangles, top-most last.
void BM_RaycastReferenceLoop(benchmark::State& state) {
    Screen500 screen;
    const auto& rects = screen.buttonRects;
    // The scan below starts from the end, so aiming at the first rectangle makes it go through the
    // whole vector unless a later one also covers the point.
    const auto target = rects.front();
    const Engine::Vector2 at{target.x + target.width / 2, target.y + target.height / 2};
    for (auto _ : state) {
        std::size_t hit = rects.size();
        // The test compares the unsigned index before decrementing it, so the body sees size - 1
        // down to 0 and an empty vector is skipped. A miss leaves hit at size.
        for (std::size_t i = rects.size(); i-- > 0;) {
            if (rects[i].Contains(at)) {
                hit = i;
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RaycastReferenceLoop)->Unit(benchmark::kMicrosecond);

// A 200-object template: 20 rows of a label and 9 icons, as a file document and in code.
nlohmann::json TemplateDocument() {
    nlohmann::json rows = nlohmann::json::array();
    for (int r = 0; r < 20; ++r) {
        nlohmann::json children = nlohmann::json::array();
        // In nlohmann/json a brace list whose elements are all pairs led by a string becomes an
        // object, and other lists become arrays, so the nesting depth is part of the document's
        // meaning.
        children.push_back({{"name", "Label"}, {"components", {{{"type", "Engine.UI.Text"}, {"fields", {{"text", "Row"}, {"fontSize", 30}}}}}}});
        for (int i = 0; i < 8; ++i) {
            children.push_back({{"name", "Icon" + std::to_string(i)},
                                {"components", {{{"type", "Engine.UI.Image"}, {"fields", {{"color", "#ff8800ff"}}}},
                                                {{"type", "Engine.UI.LayoutElement"}, {"fields", {{"preferredWidth", 80}}}}}}});
        }
        rows.push_back({{"name", "Row" + std::to_string(r)},
                        {"components", {{{"type", "Engine.UI.HorizontalLayoutGroup"}, {"fields", {{"spacing", 2}}}}}},
                        {"children", children}});
    }
    return {{"rectTransform", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}}},
            {"components", {{{"type", "Engine.UI.VerticalLayoutGroup"}}}},
            {"children", rows}};
}

// Builder for Prototype: the root object already exists on entry and is only added to. The names,
// values and order mirror TemplateDocument.
void BuildInCode(Engine::SceneObject& root) {
    auto* rt = root.AddComponent<Engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    root.AddComponent<VerticalLayoutGroup>();
    for (int r = 0; r < 20; ++r) {
        auto* row = Engine::SceneObject::Create("Row" + std::to_string(r), &root);
        row->AddComponent<Engine::RectTransform>();
        row->AddComponent<HorizontalLayoutGroup>()->spacing = 2;
        auto* label = Engine::SceneObject::Create("Label", row);
        label->AddComponent<Engine::RectTransform>();
        auto* text = label->AddComponent<Text>();
        text->setText("Row");
        text->setFontSize(30);
        for (int i = 0; i < 8; ++i) {
            auto* icon = Engine::SceneObject::Create("Icon" + std::to_string(i), row);
            icon->AddComponent<Engine::RectTransform>();
            // The same colour as #ff8800ff in the document: 0x88 is 136, and 136 / 255 is about
            // 0.533.
            icon->AddComponent<Image>()->setColor({1, 0.533f, 0, 1});
            icon->AddComponent<LayoutElement>()->SetPreferredWidth(80);
        }
    }
}

void InstantiateLoop(benchmark::State& state, const Engine::Prototype& prototype, Engine::SceneObject* parent) {
    for (auto _ : state) {
        auto* o = prototype.Instantiate(parent);
        benchmark::DoNotOptimize(o);
        state.PauseTiming();
        // Each tree is destroyed at once, outside the timing, because no frame runs in this loop
        // and copies would otherwise pile up under the parent.
        Engine::Object::DestroyImmediate(o);
        state.ResumeTiming();
    }
    // The root plus 20 rows, each a row object, a label and 8 icons: 1 + 20 * 10.
    state.counters["objects"] = 201;
}

void BM_InstantiateTemplateFile200(benchmark::State& state) {
    Screen500 screen;
    // The document is built and converted once, before the loop, so only instantiation is timed.
    // An empty result ends the benchmark with an error before it is dereferenced.
    auto prototype = Engine::TemplateFile::FromJson("Bench/rows", TemplateDocument(), "Bench/rows.prefab.json");
    if (!prototype) {
        state.SkipWithError("template refused");
        return;
    }
    InstantiateLoop(state, *prototype, screen.canvasRect->sceneObject());
}
BENCHMARK(BM_InstantiateTemplateFile200)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTemplateInCode200(benchmark::State& state) {
    Screen500 screen;
    Engine::Prototype prototype("Bench/rows", BuildInCode);
    InstantiateLoop(state, prototype, screen.canvasRect->sceneObject());
}
BENCHMARK(BM_InstantiateTemplateInCode200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
