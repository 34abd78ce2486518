// The card kit's costs, on the shipped catalogue and art:
//   BM_PooledCardInitialize      a pooled card widget given back and initialised for another card
//                                whose art is cached (time and heap allocations per initialisation),
//                                beside BM_CardRefresh, the readouts' own rewrite, as its reference
//   BM_FortyCardScreen           one frame of a screen of 40 card widgets whose numbers all changed:
//                                layout and the software renderer's draw at 1080 x 1920, beside
//                                BM_EmptyScreen, the same frame with no card, as its reference
//   BM_CardArtDecodedOncePerRun  every card's art asked for twice: decodes per card (always 1)
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "bench/support/CountingAllocator.h"
#include "cards/CharacterManager.h"
#include "cards/ui/CardPointerBehaviour.h"
#include "cards/ui/CardUI.h"
#include "cards/ui/CardUiTemplates.h"
#include "content/bundles/VuAssetBundleManager.h"
#include "core/assets/VuUnityResourceAssetLoader.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "engine/Engine.h"
#include "engine/render/SceneRenderer.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/localization/VuLocalizer.h"

using BenchSupport::g_allocations;

namespace {

// The world each benchmark here runs in: a runtime on scratch folders, the shipped catalogue,
// texts and static variables, a canvas, and a pool of card widgets. The constructor brings it up
// in dependency order and the destructor tears it down. Several parts are process-wide singletons,
// so two Stages must not be alive at once.
struct Stage {
    std::filesystem::path root;
    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<Hexling::Unity::VuUnityResourceAssetLoader> assets;
    std::shared_ptr<Zeph::CharacterManager> catalogue;
    std::shared_ptr<Pemble::Unity::VuAssetBundleManager> bundles;
    std::shared_ptr<Pemble::Core::Localization::VuLocalizer> localizer;
    // Plain pointers into the scene: nothing here deletes them, and they are not to be used once
    // the runtime is reset.
    Engine::SceneObject* canvas = nullptr;
    CardPool* pool = nullptr;

    Stage() {
        // The process id keeps two runs of the program at the same time out of each other's
        // folders; data, cache and config all sit below this root, so one delete clears them.
        root = std::filesystem::temp_directory_path() / ("zeph-cardkit-bench-" + std::to_string(::getpid()));
        Engine::RuntimeOptions options;
        options.persistentDataPath = root / "data";
        options.temporaryCachePath = root / "cache";
        options.preferencesFolder = root / "config";
        runtime = std::make_unique<Engine::Runtime>(options);
        Hexling::Core::VuTextTools::jsonSerializer = std::make_shared<Hexling::Unity::VuUnityJsonSerializer>();
        Zeph::CardUiTemplates::Register();
        assets = Hexling::Unity::VuUnityResourceAssetLoader::Create();
        // Run steps frames until the routine ends, so the lines below can rely on the module.
        Run(assets->LoadModule(context));
        auto table = Pemble::Core::VuStaticVariables::Create();
        std::ifstream file(Engine::Resources::folder() / "StaticData/StaticVariables.json");
        // A missing or malformed file throws here and ends the set-up, since parse rejects empty
        // input and at() rejects an absent field.
        for (const auto& pair : nlohmann::json::parse(file)) table->AddPair(pair.at("key"), pair.at("value"));
        localizer = Pemble::Core::Localization::VuLocalizer::Create();
        std::ifstream english(Engine::Resources::folder() / "StaticData/Localization/en.json");
        const auto words = nlohmann::json::parse(english);
        auto strings = std::make_shared<Pemble::Core::Localization::VuLocalizer::StringTable>();
        // Entries that are not texts are skipped, because get<std::string>() would throw on them.
        for (const auto& [key, text] : words["en"]["lookup"].items())
            if (text.is_string()) (*strings)[key] = text.get<std::string>();
        localizer->SetStringTable(strings);
        catalogue = Zeph::CharacterManager::Create();
        catalogue->LoadAll(Zeph::CharacterManager::FolderSource(Engine::Resources::folder().string()));
        bundles = Pemble::Unity::VuAssetBundleManager::Create();
        Run(bundles->LoadModule(context));
        canvas = Engine::SceneObject::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::UI::Canvas>()->UpdateScreenPlacement();
        pool = Engine::SceneObject::Create("CardPool")->AddComponent<CardPool>();
        // Set before any benchmark calls Pop on the pool.
        pool->prefab = Engine::Resources::Load<Engine::Prototype>(Zeph::CardUI::TEMPLATE_PATH);
        runtime->Step(1.0f / 60.0f);
    }
    // The singletons are dumped and the assets disposed while the runtime still exists. The
    // shared_ptr members let go of their own references only after this body, when the runtime is
    // already gone.
    ~Stage() {
        Pemble::Unity::VuAssetBundleManager::Dump();
        Zeph::CharacterManager::Dump();
        Pemble::Core::VuStaticVariables::Dump();
        assets->Dispose();
        Hexling::Core::VuTextTools::localizer.reset();
        runtime.reset();
        // The error_code overload reports a failed delete instead of throwing; an exception
        // leaving a destructor would terminate the program.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Drives a routine to its end from ordinary blocking code, by stepping the runtime until the
    // handle stops running.
    void Run(Engine::Routine routine) {
        auto handle = runtime->StartRoutine(std::move(routine));
        // The cap bounds the wait: 20000 rounds sleep at least 4 s in total and advance the game
        // by 20 s. The sleep lets real time pass for work that does not finish within a frame.
        for (int i = 0; i < 20000 && handle.isRunning(); ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            runtime->Step(0.001f);
        }
    }
    // A new home-team card at each call. The index wraps around the catalogue, which must not be
    // empty, and also picks the level, 0 to 2: with 30 ids, Card(35) takes ids[5] at level 35 % 3
    // = 2. Indices must not be negative.
    std::shared_ptr<Zeph::CardInstance> Card(int index) {
        const auto& ids = catalogue->cardIDs();
        return std::make_shared<Zeph::CardInstance>(catalogue->GetCardData(ids[static_cast<std::size_t>(index) % ids.size()]),
                                                    Zeph::PlayerTeam::HomeTeam, index % 3);
    }
    // Every card's art in the cache.
    void CacheArt() {
        // Raised before each request and lowered by its callback, so a callback that runs inside
        // the call itself still balances, and the loop below ends as soon as the count is back at
        // zero.
        int waiting = 0;
        for (const auto& id : catalogue->cardIDs()) {
            ++waiting;
            catalogue->LoadCardImage(*catalogue->GetCardData(id), [&waiting](std::shared_ptr<Engine::Sprite>) { --waiting; });
        }
        for (int i = 0; i < 20000 && waiting > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            runtime->Step(0.001f);
        }
    }
    Hexling::Core::LoadModuleContext context;
};

void BM_PooledCardInitialize(benchmark::State& state) {
    Stage stage;
    stage.CacheArt();
    auto* widget = stage.pool->Pop();
    widget->sceneObject()->SetParent(stage.canvas, false);
    std::vector<std::shared_ptr<Zeph::CardInstance>> cards;
    // Built ahead of the loop so that creating the instances is neither timed nor counted. The
    // step of 7 spreads the indices from 0 to 105.
    for (int i = 0; i < 16; ++i) cards.push_back(stage.Card(i * 7));
    std::size_t allocations = 0, initialisations = 0, index = 0;
    for (auto _ : state) {
        const auto before = g_allocations.load();
        // The hook is called directly and the widget never goes back through the pool, so the same
        // widget is reused and Pop stays out of the measurement.
        widget->OnEnterPool();
        widget->Initialize<ClickPointerBehaviour>(cards[index++ % cards.size()], Zeph::AnimationMode::NoSpineAnims, Zeph::CardMode::Inactive,
                                                  {}, false, false);
        allocations += g_allocations.load() - before;
        ++initialisations;
    }
    state.counters["allocations_per_init"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(initialisations));
    // Read straight after the last initialisation, with no frame stepped in between.
    state.counters["art_loaded"] = widget->isCardImageLoaded() ? 1 : 0;
}
BENCHMARK(BM_PooledCardInitialize)->Unit(benchmark::kMicrosecond);

// One widget keeps one card and no frame is stepped, so layout and drawing stay out of the time.
void BM_CardRefresh(benchmark::State& state) {
    Stage stage;
    auto* widget = stage.pool->Pop();
    widget->sceneObject()->SetParent(stage.canvas, false);
    widget->Initialize<ClickPointerBehaviour>(stage.Card(3), Zeph::AnimationMode::NoSpineAnims, Zeph::CardMode::Inactive, {}, false, false);
    for (auto _ : state) widget->Refresh();
}
BENCHMARK(BM_CardRefresh)->Unit(benchmark::kMicrosecond);

// A frame of a screen of `cards` widgets whose attack numbers all changed since the last one.
void CardScreen(benchmark::State& state, int cards) {
    Stage stage;
    std::string error;
    auto renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920, &error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Declared after the stage and the renderer and therefore destroyed before them: drawing is
    // uninstalled first, then the renderer goes, then the runtime.
    auto installed = renderer->Install();
    stage.CacheArt();
    std::vector<Zeph::CardUI*> widgets;
    for (int i = 0; i < cards; ++i) {
        auto* widget = stage.pool->Pop();
        widget->sceneObject()->SetParent(stage.canvas, false);
        auto* rect = dynamic_cast<Engine::RectTransform*>(widget->transform());
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->localScale = {0.55f, 0.55f, 1};
        // Five cards to a row, placed from the canvas centre: card 0 lands at (-410, 630), card 7
        // in the middle of the second row at (0, 400).
        rect->anchoredPosition = {static_cast<float>(i % 5 - 2) * 205.0f, static_cast<float>(3 - i / 5) * 230.0f - 60.0f};
        widget->Initialize<ClickPointerBehaviour>(stage.Card(i), Zeph::AnimationMode::NoSpineAnims, Zeph::CardMode::Inactive, {}, false, false);
        widgets.push_back(widget);
    }
    // The first frame with the new widgets runs here, outside the timed loop.
    stage.runtime->Step(1.0f / 60.0f);
    int value = 0;
    for (auto _ : state) {
        ++value;
        // Consecutive frames never show the same digit, 9 being followed by 0, and the text stays
        // one character long.
        for (auto* widget : widgets) widget->AttackText()->setText(std::to_string(value % 10));
        stage.runtime->Step(1.0f / 60.0f);
    }
    state.counters["cards"] = cards;
}

void BM_FortyCardScreen(benchmark::State& state) { CardScreen(state, 40); }
BENCHMARK(BM_FortyCardScreen)->Unit(benchmark::kMillisecond);
// With no widgets the loop above sets no text and times the bare frame step, after the same
// set-up.
void BM_EmptyScreen(benchmark::State& state) { CardScreen(state, 0); }
BENCHMARK(BM_EmptyScreen)->Unit(benchmark::kMillisecond);

void BM_CardArtDecodedOncePerRun(benchmark::State& state) {
    for (auto _ : state) {
        // Built inside the loop so that the art cache starts cold; the reported time therefore
        // includes setting up and tearing down the whole stage.
        Stage stage;
        stage.CacheArt();
        const int decodes = stage.catalogue->artDecodes();
        stage.CacheArt();
        // Counts the second ask alone: if 50 cards took 50 decodes and the total is still 50
        // afterwards, this is (50 - 50) / 50 = 0, while 10 further decodes would make it 0.2.
        state.counters["decodes_per_card_second_ask"] =
            static_cast<double>(stage.catalogue->artDecodes() - decodes) / static_cast<double>(stage.catalogue->cardIDs().size());
        state.counters["pictures_decoded"] = decodes;
        state.counters["cards"] = static_cast<double>(stage.catalogue->cardIDs().size());
    }
}
// One iteration is enough for a count, and the counters are overwritten in each round anyway.
BENCHMARK(BM_CardArtDecodedOncePerRun)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
