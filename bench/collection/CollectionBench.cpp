// The collection screens of the composed game, offline on the shipped data, with 200 owned cards,
// drawn by the software renderer at 1080 x 1920:
//   BM_OpenScreen/builder   wall time from spawning the deck builder to its first drawn frame
//                           (its carousels then fill over the next frames behind the wait popup;
//                           "frames_to_loaded" counts them), beside BM_OpenScreen/hub, the collection
//                           hub (a screen of buttons only) as its reference, and the ratio of the two
//   BM_BuilderFrame/0    one frame of the loaded builder with nothing pressed: time and heap
//                           allocations per frame (the reference of the two below)
//   BM_BuilderFrame/1    one frame while a collection card is dragged up out of its strip
//                           ("dragging": the share of measured frames in which it was)
//   BM_BuilderFrame/2  one frame while the collection strip is swiped sideways
//   BM_BuilderFrame/3       the idle frame without the renderer: what updating and laying out cost
// The drawn frames also report the share of frames the renderer drew again in whole and in part.
// ZEPH_BENCH_ALLOCATION_TRACES=N prints the call stacks of the first N allocations of the measured
// frames to the standard error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Composition.h"
#include "app/LaunchScene.h"
#include "bench/support/CountingAllocator.h"
#include "bench/support/AllocationTraces.h"
#include "bench/support/ScratchRuntime.h"
#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "cards/ui/CardPointerBehaviour.h"
#include "collection/CardCarousel.h"
#include "collection/CollectionTools.h"
#include "collection/DeckBuilderScreen.h"
#include "collection/DeckOptionsScreen.h"
#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/frame/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Driver.h"
#include "profile/PlayerInfo.h"
#include "ui/manager/VuUIManager.h"

using BenchSupport::g_allocations;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::size_t kOwnedCards = 200;
constexpr const char* kTutorial = "TutorialRoot/Tutorial/ui_tutorial_dialogue_popup/TouchTarget";
constexpr const char* kBuilder = "ui_deck_builder_screen";
constexpr const char* kHub = "ui_deck_options_screen";

using Clock = std::chrono::steady_clock;
using Pemble::Unity::UI::UIResourceState;
using Pemble::Unity::UI::VuUIManager;

// The game up to its main menu past the intro, drawing every frame, with a collection of 200 cards.
struct Game : Hexling::Core::IEventListener {
    std::filesystem::path root;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::SceneRenderer> renderer;
    Engine::Subscription drawing;
    bool completed = false;

    Game() {
        runtime = std::make_unique<Engine::Runtime>(BenchSupport::ScratchRuntimeOptions("collection-bench", root));
        Engine::Screen::SetResolution(1080, 1920);
        renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920);
        if (renderer) drawing = renderer->Install();
        Zeph::ComposeServices({});
        Zeph::RegisterLaunchScene();
        Hexling::Core::VuEvents::RegisterEventListener("bootstrapCompleted", *this, [this] { completed = true; });
        Engine::SceneManager::LoadScene(Zeph::kLaunchSceneName);
        Until([this] { return completed; }, 2000);
        Engine::UI::Driver driver(*runtime);
        for (int step = 0; step < 2; ++step) {
            if (!Until([&] { return driver.Find(kTutorial) != nullptr; }, 240)) break;
            driver.Tap(kTutorial);
            Frames(60);
        }
        auto profile = Zeph::PlayerInfo::Get();
        auto catalogue = Zeph::CharacterManager::Get();
        if (!profile || !catalogue) return;
        profile->UnlockContent(Zeph::DeckOptionsScreen::EDIT_LOCK);
        std::vector<Zeph::CardDataPtr> usable;
        for (const auto& id : catalogue->cardIDs())
            if (auto data = catalogue->GetCardData(id); data && !data->isHidden && data->isPlayerUsable) usable.push_back(data);
        for (std::size_t k = 0; profile->cardInventory.size() < kOwnedCards && !usable.empty(); ++k)
            profile->cardInventory.push_back(std::make_shared<Zeph::CardInstance>(usable[k % usable.size()], Zeph::PlayerTeam::HomeTeam,
                                                                                  static_cast<int>(k % 3)));
    }
    ~Game() {
        drawing = {};
        renderer.reset();
        BenchSupport::ReleaseComposedGame(runtime, root);
    }
    // Frames between the measured ones are not drawn, which keeps the set-ups short.
    void Drawing(bool on) {
        if (!on) drawing = {};
        else if (renderer && !drawing.active()) drawing = renderer->Install();
    }
    template <class F>
    bool Until(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            runtime->Step(kFrame);
        }
        return done();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Step(kFrame);
    }
    static Pemble::Unity::UI::VuUIHandlePtr Handle(const std::string& id) {
        auto manager = VuUIManager::Get();
        return manager ? manager->GetHandleForID(id) : nullptr;
    }
    Zeph::DeckBuilderScreen* Builder() {
        auto handle = Handle(kBuilder);
        return handle ? dynamic_cast<Zeph::DeckBuilderScreen*>(handle->entity()) : nullptr;
    }
    // Opens a screen and counts the frames to its first drawn one: the frame at whose start
    // its entity was visible, so the renderer drew it.
    int OpenToFirstFrame(const std::string& id) {
        auto handle = Zeph::CollectionTools::Spawn(id);
        int frames = 0;
        while (frames < 600) {
            runtime->Step(kFrame);
            ++frames;
            if (handle && handle->state() == UIResourceState::Visible) break;
        }
        runtime->Step(kFrame);   // the frame that draws it
        return frames + 1;
    }
    void Close(const std::string& id) {
        Zeph::CollectionTools::Despawn(id);
        Until([&] { return !Zeph::CollectionTools::IsSpawned(id); }, 600);
        Frames(30);
    }
    Engine::Vector2 CenterOf(Engine::SceneObject* object) const {
        auto* rect = dynamic_cast<Engine::RectTransform*>(object->transform());
        const auto r = rect->worldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

// One game for every benchmark of the program: a launch costs seconds.
std::unique_ptr<Game> g_game;
Game& TheGame() {
    if (!g_game) g_game = std::make_unique<Game>();
    return *g_game;
}

Engine::InputEvent Pointer(Engine::InputEvent::Kind kind, Engine::Vector2 at) {
    Engine::InputEvent e;
    e.kind = kind;
    e.pointer = 0;
    e.position = at;
    return e;
}

void BM_OpenScreen(benchmark::State& state) {
    const bool builder = state.range(0) == 1;
    Game& game = TheGame();
    const std::string id = builder ? kBuilder : kHub;
    int frames = 0, framesToLoaded = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        frames = game.OpenToFirstFrame(id);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        game.Drawing(false);
        if (builder) {
            auto* screen = game.Builder();
            int more = 0;
            while (screen && !screen->loaded && more < 3000) {
                game.runtime->Step(kFrame);
                ++more;
            }
            framesToLoaded = frames + more;
        }
        game.Close(id);
        game.Drawing(true);
    }
    state.counters["frames_to_first"] = frames;
    if (builder) state.counters["frames_to_loaded"] = framesToLoaded;
    state.counters["owned_cards"] = static_cast<double>(Zeph::PlayerInfo::Get() ? Zeph::PlayerInfo::Get()->GetCardInventory().size() : 0);
    static double hubSeconds = 0;
    if (!builder) hubSeconds = seconds / static_cast<double>(state.iterations());
    else if (hubSeconds > 0) state.counters["vs_hub"] = seconds / static_cast<double>(state.iterations()) / hubSeconds;
    state.SetLabel(builder ? "deck builder, 200 owned cards" : "collection hub (reference)");
}
BENCHMARK(BM_OpenScreen)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuilderFrame(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));   // 0 idle, 1 drag, 2 scroll, 3 idle without drawing
    Game& game = TheGame();
    game.Drawing(false);
    game.OpenToFirstFrame(kBuilder);
    auto* builder = game.Builder();
    if (!builder || !game.Until([&] { return builder->loaded; }, 3000)) {
        state.SkipWithError("the builder did not load");
        return;
    }
    game.Frames(60);   // the wait popup has faded
    auto* inventory = builder->inventoryCarousel.Get();
    if (!inventory || inventory->cardUIs().empty()) {
        state.SkipWithError("no card in the collection strip");
        return;
    }
    inventory->SetCardIndex(inventory->cardUIs().front(), 0);
    game.Frames(5);
    const auto card = game.CenterOf(inventory->cardUIs().front()->sceneObject());
    Engine::Vector2 at = card;
    // The strip starts at its left end, where dragging it rightwards is held by its clamp: the swipe
    // presses near the right edge and goes left first, so every swiped frame moves the strip.
    if (mode == 2) at.x = 900.0f;
    const Engine::Vector2 pressed = at;
    if (mode != 0) {
        Engine::Input::Post(Pointer(Engine::InputEvent::Kind::PointerDown, at));
        game.runtime->Step(kFrame);
        if (mode == 1) {   // past the drag threshold, upwards out of the strip
            for (int i = 1; i <= 6; ++i) {
                Engine::Input::Post(Pointer(Engine::InputEvent::Kind::PointerMove, {at.x, at.y + 40.0f * i}));
                game.runtime->Step(kFrame);
            }
            at.y += 240.0f;
        }
    }
    game.Drawing(mode != 3);
    game.Frames(2);
    std::size_t allocations = 0, frames = 0, dragged = 0;
    const int repaintedBefore = game.renderer ? game.renderer->framesRepainted() : 0;
    const int inPartBefore = game.renderer ? game.renderer->framesRepaintedInPart() : 0;
    float direction = mode == 2 ? -1.0f : 1.0f;
    std::optional<BenchSupport::AllocationTraces> traces;
    traces.emplace();
    for (auto _ : state) {
        if (mode == 1) {
            at.y += 12.0f * direction;
        } else if (mode == 2) {
            at.x += 30.0f * direction;
        }
        if ((mode == 1 && std::abs(at.y - card.y - 240.0f) > 120.0f) || (mode == 2 && (at.x < 120.0f || at.x > 960.0f))) direction = -direction;
        if (mode != 0) Engine::Input::Post(Pointer(Engine::InputEvent::Kind::PointerMove, at));
        const auto before = g_allocations.load();
        game.runtime->Step(kFrame);
        allocations += g_allocations.load() - before;
        ++frames;
        if (ClickAndDragPointerBehaviour::currentDraggingBehaviour() != nullptr) ++dragged;
    }
    traces.reset();
    const int repainted = game.renderer ? game.renderer->framesRepainted() - repaintedBefore : 0;
    const int inPart = game.renderer ? game.renderer->framesRepaintedInPart() - inPartBefore : 0;
    if (mode != 0) {
        // Back to where the press began and held there past a tap's time, so the release is
        // neither a drop nor a tap (which would open the card's details over the next runs).
        Engine::Input::Post(Pointer(Engine::InputEvent::Kind::PointerMove, pressed));
        game.Frames(30);
        Engine::Input::Post(Pointer(Engine::InputEvent::Kind::PointerUp, pressed));
        game.Frames(30);
    }
    const double measured = static_cast<double>(std::max<std::size_t>(1, frames));
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / measured;
    // What the renderer did: the share of measured frames drawn again in whole, and in part only.
    if (mode != 3) {
        state.counters["repainted_whole"] = static_cast<double>(repainted - inPart) / measured;
        state.counters["repainted_in_part"] = static_cast<double>(inPart) / measured;
    }
    if (mode == 1) state.counters["dragging"] = static_cast<double>(dragged) / measured;
    if (mode == 1 && dragged == 0) state.SkipWithError("the card was not dragged");
    const char* labels[] = {"idle (reference)", "dragging a card", "swiping the collection strip", "idle, not drawn"};
    state.SetLabel(labels[mode]);
    game.Drawing(false);
    game.Close(kBuilder);
    game.Drawing(true);
}
BENCHMARK(BM_BuilderFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    g_game.reset();
    benchmark::Shutdown();
    return 0;
}
