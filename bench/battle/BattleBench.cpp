// The battle scene of the composed game, offline on the shipped data, every content lock open:
//   BM_WatchedBattleFrame   frames of watched battles (both sides played by their AIs), laid out
//                           and drawn by the software renderer at 1080×1920 (/1), against the
//                           same frames without drawing (/0, the reference); median and 99th
//                           percentile frame times and allocations per frame once a battle runs
//   BM_SkipBattle           the skip button's work: the rest of a running battle in one call
//   BM_PlayToLoadingFrame   from a new player's Play (the battle button of the campaign screen
//                           the game opens on, then the main menu's) to the first drawn frame
//                           of the deck loading screen
// ZEPH_BENCH_ALLOCATION_TRACES=N prints the call stacks of the first N allocations from the first
// counted battle frame on to the standard error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Composition.h"
#include "app/LaunchScene.h"
#include "battle/MainCombatBehaviour.h"
#include "battle/devtools/BattleDebugTools.h"
#include "battle/screens/WinLoseScreen.h"
#include "bench/support/CountingAllocator.h"
#include "bench/support/AllocationTraces.h"
#include "bench/support/ScratchRuntime.h"
#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/frame/Runtime.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Driver.h"
#include "ui/debug/VuDebugger.h"
#include "frontend/sequences/VuSequenceManager.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/GachaResultPopup.h"
#include "ui/manager/VuUIManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kMission = "story_alley_b_m2";
constexpr const char* kPlay = "UIRoot/Fullscreen/Screens/ui_campaign_screen/Stories/StoryEntry/Battle";
constexpr const char* kMenuPlay = "UIRoot/Fullscreen/Screens/ui_main_menu_screen/PlayButton";
constexpr const char* kTutorialTap = "TutorialRoot/Tutorial/ui_tutorial_dialogue_popup/TouchTarget";

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Game : Hexling::Core::IEventListener {
    std::filesystem::path root;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::UI::Driver> driver;
    bool completed = false;
    int menuLoads = 0;

    explicit Game(bool unlockAll = true) {
        runtime = std::make_unique<Engine::Runtime>(BenchSupport::ScratchRuntimeOptions("battle-bench", root));
        driver = std::make_unique<Engine::UI::Driver>(*runtime);
        Zeph::ComposeServices({});
        Zeph::RegisterLaunchScene();
        Hexling::Core::VuEvents::RegisterEventListener("bootstrapCompleted", *this, [this] { completed = true; });
        Hexling::Core::VuEvents::RegisterEventListener("mainSceneLoaded", *this, [this] { ++menuLoads; });
        Engine::SceneManager::LoadScene(Zeph::kLaunchSceneName);
        RunUntil([this] { return completed; }, 2000);
        // The battles are chosen here, not by the tutorial.
        if (auto* sequences = Pemble::Unity::Experimental::VuSequenceManager::Get()) sequences->isSequencingEnabled = false;
        Run(30);
        // The menu's tutorial steps tapped through: the last gives the lifted Play button back.
        for (int step = 0; step < 6 && Engine::SceneObject::Find(kTutorialTap) != nullptr; ++step) {
            driver->Tap(kTutorialTap);
            Run(60);
        }
        if (auto ui = Pemble::Unity::UI::VuUIManager::Get()) ui->DespawnAllIDs("ui_tutorial_dialogue_popup");
        Run(30);
        if (auto profile = Zeph::PlayerInfo::Get(); profile && unlockAll) profile->UnlockContent("*");
        // The battles run unheld: a skill tip waits for a tap.
        if (auto profile = Zeph::PlayerInfo::Get())
            profile->settingsController.localSettings->SetBool(Hexling::Core::HashedString("skillTipsEnabled"), false);
    }
    ~Game() {
        Pemble::Unity::VuDebugger::Clear();
        driver.reset();
        BenchSupport::ReleaseComposedGame(runtime, root);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) runtime->Step(kFrame);
    }
    template <class Done>
    bool RunUntil(Done done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            runtime->Step(kFrame);
        }
        return done();
    }
    static Zeph::MainCombatBehaviour* Controller() {
        auto* duel = Engine::SceneObject::Find("Duel");
        return duel ? duel->GetComponent<Zeph::MainCombatBehaviour>() : nullptr;
    }
    // A watched battle of the mission: both sides played by their AIs.
    bool StartBattle() {
        if (!Zeph::BattleDebugTools::StartMissionBattle(kMission)) return false;
        if (!RunUntil([] { return Controller() != nullptr && Controller()->isGameRunning; }, 600)) return false;
        Controller()->ToggleAutoPlay();
        return true;
    }
    // From the end of a battle through the win/lose screen and the reward reveal to the menu.
    bool LeaveBattle() {
        const int loads = menuLoads;
        if (auto* controller = Controller(); controller && controller->isGameRunning) {
            Pemble::Unity::VuDebugger::Press("Force Win");
            Run(1);
        }
        return RunUntil([&] {
            if (auto* screen = Engine::SceneObject::Find("UIRoot/Fullscreen/Screens/ui_win_lose_screen")) {
                if (auto* entity = screen->GetComponent<Zeph::WinLoseScreen>(); entity && entity->state() == Pemble::Unity::UI::UIResourceState::Visible)
                    entity->DespawnWithGacha();
            }
            if (auto* reveal = Engine::SceneObject::Find("UIRoot/Fullscreen/Popups/ui_gacha_result_popup")) {
                if (auto* popup = reveal->GetComponent<Zeph::GachaResultPopup>(); popup && popup->isReadyForNext()) popup->OnClaimButtonClick();
            }
            return menuLoads > loads && Controller() == nullptr;
        }, 3000);
    }
};

void BM_WatchedBattleFrame(benchmark::State& state) {
    const bool draw = state.range(0) == 1;
    Game game;
    std::unique_ptr<Engine::SceneRenderer> renderer;
    Engine::Subscription installed;
    if (draw) {
        renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920);
        if (renderer) installed = renderer->Install();
    }
    if (!game.StartBattle()) {
        state.SkipWithError("no battle started");
        return;
    }
    std::vector<double> frames;
    std::size_t allocations = 0, counted = 0;
    int battleFrames = 0, battles = 1;
    std::optional<BenchSupport::AllocationTraces> traces;
    for (auto _ : state) {
        if (battleFrames == 60 && battles == 1) traces.emplace();   // from the first counted frame
        const std::size_t before = BenchSupport::g_allocations.load();
        const auto start = Clock::now();
        game.runtime->Step(kFrame);
        frames.push_back(Ms(Clock::now() - start));
        if (++battleFrames > 60) {   // the battle's first second builds its HUD
            allocations += BenchSupport::g_allocations.load() - before;
            ++counted;
        }
        auto* controller = Game::Controller();
        if (controller == nullptr || !controller->isGameRunning) {
            state.PauseTiming();
            if (!game.LeaveBattle() || !game.StartBattle()) {
                state.SkipWithError("the next battle did not start");
                break;
            }
            battleFrames = 0;
            ++battles;
            state.ResumeTiming();
        }
    }
    traces.reset();
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    }
    state.counters["allocs/frame"] = counted ? static_cast<double>(allocations) / static_cast<double>(counted) : 0.0;
    state.counters["battles"] = battles;
    state.SetLabel(draw ? "software renderer" : "no drawing (reference)");
    installed = {};
    renderer.reset();
}
BENCHMARK(BM_WatchedBattleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1200);

void BM_SkipBattle(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        state.PauseTiming();
        if (!game.StartBattle()) {
            state.SkipWithError("no battle started");
            break;
        }
        game.Run(60);
        auto* controller = Game::Controller();
        state.ResumeTiming();
        controller->CompleteGame();
        game.runtime->Step(kFrame);   // the frame of the press plays the rest
        state.PauseTiming();
        const bool ended = !controller->isGameRunning;
        if (!ended || !game.LeaveBattle()) {
            state.SkipWithError("the skipped battle did not end");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SkipBattle)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlayToLoadingFrame(benchmark::State& state) {
    Game game(false);   // a new player's campaign screen
    auto renderer = Engine::SceneRenderer::CreateOffscreen(1080, 1920);
    Engine::Subscription installed;
    if (renderer) installed = renderer->Install();
    int frames = 0;
    const auto ready = [] {
        return Engine::SceneObject::Find("UIRoot/Fullscreen/Overlays/ui_main_loading_screen") == nullptr &&
               (Engine::SceneObject::Find(kPlay) != nullptr || Engine::SceneObject::Find(kMenuPlay) != nullptr);
    };
    for (auto _ : state) {
        state.PauseTiming();
        if (!game.RunUntil(ready, 1200)) {
            state.SkipWithError("the menu did not come back");
            break;
        }
        state.ResumeTiming();
        // The campaign screen the game opens on (its first story's battle button), or the main
        // menu a battle returns to (its Play button); the tap runs its frame.
        auto tapped = game.driver->Tap(kPlay);
        if (tapped == Engine::UI::TapResult::NotFound) tapped = game.driver->Tap(kMenuPlay);
        if (tapped != Engine::UI::TapResult::Tapped) {
            state.SkipWithError("no Play button");
            break;
        }
        frames = 1;
        while (Engine::SceneObject::Find("UIRoot/Fullscreen/Overlays/ui_duel_loading_screen") == nullptr && frames < 120) {
            game.runtime->Step(kFrame);
            ++frames;
        }
        game.runtime->Step(kFrame);   // the loading screen's first drawn frame
        ++frames;
        state.PauseTiming();
        if (frames >= 120 || !game.RunUntil([] { return Game::Controller() != nullptr && Game::Controller()->isGameRunning; }, 600) ||
            !game.LeaveBattle()) {
            state.SkipWithError("Play did not lead to a battle and back");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    installed = {};
}
BENCHMARK(BM_PlayToLoadingFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
