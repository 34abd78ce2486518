// Drawing cost: a software-rendered 1080x1920 frame of a busy screen (300
// images from a sprite sheet, 100 texts) through the scene renderer, unchanged
// (the target already shows it) and with one text changing every frame, beside
// the same quads handed straight to the device (the reference: a full redraw of
// the same commands), and the toolkit's text layout per 1,000 glyphs.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/TextLayout.h"

namespace {

// The three drawing benchmarks each build a BusyScreen and time a different slice of the path from
// scene to pixels. Rendering alone leaves the scene untouched, the changing-text variant also
// edits one text and steps the runtime, and the device variant records a draw list once and
// replays it with no scene walk. All three draw once before the timed loop, so first-use work
// stays out of the figures. Text layout is timed on its own, without a runtime or a screen.
struct BusyScreen {
    std::filesystem::path root;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::SceneRenderer> renderer;
    Engine::UI::Text* counter = nullptr;

    BusyScreen() {
        root = std::filesystem::temp_directory_path() / ("zeph-render-bench-" + std::to_string(::getpid()));
        Engine::RuntimeOptions options;
        options.persistentDataPath = root / "data";
        options.temporaryCachePath = root / "cache";
        options.preferencesFolder = root / "prefs";
        runtime = std::make_unique<Engine::Runtime>(options);
        renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920);
        auto sheet = std::make_shared<Engine::Texture>(256, 256, Engine::Color32{200, 120, 60, 255});
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) sheet->SetPixel32(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 255});
        // Only the presence of the variable counts: any value, even an empty one, selects point
        // filtering.
        if (std::getenv("ZEPH_BENCH_POINT")) sheet->filterMode = Engine::FilterMode::Point;
        auto canvasObject = Engine::SceneObject::Create("Canvas");
        canvasObject->AddComponent<Engine::RectTransform>();
        canvasObject->AddComponent<Engine::UI::Canvas>()->UpdateScreenPlacement();
        for (int i = 0; i < 300; ++i) {
            auto* o = Engine::SceneObject::Create("Image" + std::to_string(i), canvasObject);
            auto* rt = o->AddComponent<Engine::RectTransform>();
            rt->sizeDelta = {120, 160};
            // Positions derive from the index, so every run gets the same overlapping layout: i =
            // 100 gives 3700 % 900 - 450 = -350 and 5300 % 1700 - 850 = -650.
            rt->anchoredPosition = {static_cast<float>((i * 37) % 900) - 450.0f, static_cast<float>((i * 53) % 1700) - 850.0f};
            auto* image = o->AddComponent<Engine::UI::Image>();
            // Images share the texture but each has its own Sprite, so the border set below on
            // every third one leaves the others unchanged. The source column cycles through x = 0,
            // 64, 128 and 192.
            image->setSprite(std::make_shared<Engine::Sprite>(sheet, Engine::Rect{static_cast<float>((i % 4) * 64), 0, 64, 64}));
            if (i % 3 == 0) {
                image->sprite()->border = {8, 8, 8, 8};
                image->setType(Engine::UI::Image::Type::Sliced);
            }
        }
        for (int i = 0; i < 100; ++i) {
            auto* o = Engine::SceneObject::Create("Text" + std::to_string(i), canvasObject);
            auto* rt = o->AddComponent<Engine::RectTransform>();
            rt->sizeDelta = {300, 60};
            rt->anchoredPosition = {static_cast<float>((i * 71) % 700) - 350.0f, static_cast<float>((i * 97) % 1800) - 900.0f};
            auto* text = o->AddComponent<Engine::UI::Text>();
            text->setFontSize(28);
            text->setText(i % 2 ? "Attack 12" : "Whiskerton <b>Lv 5</b>");
            if (i == 0) counter = text;
        }
        runtime->Step();
    }
    ~BusyScreen() {
        // Renderer first, then the runtime whose scene it draws, then the folder. Leaving this to
        // the member destructors would be too late, as they run after the folder is removed.
        renderer.reset();
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void BM_BusyScreenFrame(benchmark::State& state) {
    BusyScreen screen;
    screen.renderer->RenderFrame();    // uploads and glyphs happen once
    for (auto _ : state) screen.renderer->RenderFrame();
    state.SetLabel("1080x1920, 300 images + 100 texts, software");
}
BENCHMARK(BM_BusyScreenFrame)->Unit(benchmark::kMillisecond);

// The same screen with one of its texts showing a new number every frame (a ticking counter).
void BM_BusyScreenOneTextChanging(benchmark::State& state) {
    BusyScreen screen;
    screen.renderer->RenderFrame();
    int tick = 0;
    const int repaintedBefore = screen.renderer->framesRepainted();
    for (auto _ : state) {
        // The increment comes before the remainder, so the numbers go 1 to 99, then 0, and two
        // frames in a row never show the same text.
        screen.counter->setText("Attack " + std::to_string(++tick % 100));
        screen.runtime->Step();
        screen.renderer->RenderFrame();
    }
    // A value of 1 means every counted frame was drawn again, 0 that none was; the first paint is
    // excluded by the earlier reading.
    state.counters["repainted"] = benchmark::Counter(static_cast<double>(screen.renderer->framesRepainted() - repaintedBefore) /
                                                     static_cast<double>(state.iterations()));
    state.SetLabel("1080x1920, 300 images + 100 texts, one text changing");
}
BENCHMARK(BM_BusyScreenOneTextChanging)->Unit(benchmark::kMillisecond);

void BM_SameQuadsStraightToTheDevice(benchmark::State& state) {
    BusyScreen screen;
    Engine::DrawList list;
    screen.renderer->BuildFrame(list, 1080, 1920);
    auto& device = screen.renderer->device();
    device.Draw(list);
    for (auto _ : state) {
        device.Clear({0, 0, 0, 1});
        device.Draw(list);
    }
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_SameQuadsStraightToTheDevice)->Unit(benchmark::kMillisecond);

void BM_TextLayoutPer1000Glyphs(benchmark::State& state) {
    std::string text;
    while (text.size() < 1000) text += "The <b>quick</b> cat <color=#ff8800>pounces</color> over the lazy dog. ";
    // The sentence is 71 bytes, so 15 copies give 1,065 and the cut leaves 14 whole ones plus "The
    // <b". Tags count towards the 1,000, so fewer characters than that are visible.
    text.resize(1000);
    Engine::UI::TextSettings settings;
    settings.fontSize = 28;
    settings.extents = {800, 4000};
    const auto font = Engine::UI::Font::Default();
    Engine::UI::TextLayoutResult result;
    for (auto _ : state) {
        Engine::UI::TextLayout::Build(text, settings, *font, result);
        benchmark::DoNotOptimize(result.runs.data());
    }
    state.SetLabel("1,000 characters with tags, wrapped at 800 px");
}
BENCHMARK(BM_TextLayoutPer1000Glyphs)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
