// The play-through: a fresh player's first session in the composed game against the local backend
// in this program, pressed only through what the screens show, leg by leg, with a picture and a
// few pixel and text checks at each stop; then the game is started again on the same data folder
// and server and finds what was gained. A second run presses every control of every screen the
// walk opens and lists the controls that do nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

#include "app/Composition.h"
#include "app/LaunchScene.h"
#include "backend/client/VuPlayFabClient.h"
#include "battle/MainCombatBehaviour.h"
#include "battle/hud/CombatUI.h"
#include "cards/ui/CardUI.h"
#include "cards/CardInstance.h"
#include "collection/CardDetailsPopup.h"
#include "collection/DeckBuilderScreen.h"
#include "collection/DeckOptionsScreen.h"
#include "collection/ParagonInfoScreen.h"
#include "combat/CombatInstance.h"
#include "campaign/CampaignManager.h"
#include "campaign/ui/CampaignInfoPopup.h"
#include "campaign/ui/CampaignScreen.h"
#include "campaign/ui/StoryEntry.h"
#include "campaign/quests/QuestInstance.h"
#include "campaign/quests/QuestsManager.h"
#include "campaign/ui/QuestEntry.h"
#include "campaign/ui/QuestPopup.h"
#include "core/base/DateTime.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/EventSystem.h"
#include "fixtures/ShippedData.h"
#include "ui/debug/VuDebugger.h"
#include "liveops/mail/BasicMailLetter.h"
#include "liveops/mail/VuMailMan.h"
#include "liveops/ui/MailAndInventoryScreen.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "pvp/ui/PvpRankUpPopup.h"
#include "pvp/ui/VersusEntry.h"
#include "pvp/ui/VersusScreen.h"
#include "rewards/ui/GachaResultPopup.h"
#include "services/backend/PlayFabHttp.h"
#include "shop/ui/ShopScreen.h"
#include "services/backend/PlayFabSettings.h"
#include "services/store/PurchaseService.h"
#include "tests/support/EngineTest.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LocalBackend.h"
#include "tests/walk/WalkSession.h"
#include "ui/manager/VuUIActions.h"
#include "ui/localization/VuLocalizationManager.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/manager/VuUIManager.h"

#include <SDL.h>

namespace {

using Engine::UI::TapResult;

constexpr const char* kMenu = "UIRoot/Fullscreen/Screens/ui_main_menu_screen";
constexpr const char* kBase = "UIRoot/Fullscreen/Screens/ui_main_base_screen";
constexpr const char* kTutorial = "TutorialRoot/Tutorial/ui_tutorial_dialogue_popup";
constexpr const char* kLoading = "UIRoot/Fullscreen/Overlays/ui_duel_loading_screen";
constexpr const char* kWinLose = "UIRoot/Fullscreen/Screens/ui_win_lose_screen";
constexpr const char* kSkillTip = "UIRoot/Fullscreen/Popups/ui_skill_tip_popup";
constexpr const char* kReveal = "UIRoot/Fullscreen/Popups/ui_gacha_result_popup";
constexpr const char* kCampaign = "UIRoot/Fullscreen/Screens/ui_campaign_screen";
constexpr const char* kInfo = "UIRoot/Fullscreen/Popups/ui_campaign_popup";
constexpr const char* kQuests = "UIRoot/Fullscreen/Popups/ui_quest_popup";
constexpr const char* kQuestBanner = "UIRoot/Fullscreen/Overlays/ui_quest_completed_overlay";
constexpr const char* kFirstSteps = "quest_first_steps";
constexpr std::uint32_t kPvpSeed = 3;   // one whose replay the walk's deck wins against the first bot
constexpr const char* kInbox = "UIRoot/Fullscreen/Screens/ui_mail_and_inventory_screen";
constexpr const char* kSettings = "UIRoot/Fullscreen/Popups/ui_settings_popup";
constexpr const char* kRows = "UIRoot/Fullscreen/Popups/ui_settings_popup/Body/Viewport/Content";
constexpr const char* kLanguages = "UIRoot/Fullscreen/Popups/ui_language_select_popup";
constexpr const char* kDecks = "UIRoot/Fullscreen/Screens/ui_deck_options_screen";
constexpr const char* kBuilder = "UIRoot/Fullscreen/Screens/ui_deck_builder_screen";
constexpr const char* kParagons = "UIRoot/Fullscreen/Screens/ui_paragon_screen";
constexpr const char* kShop = "UIRoot/Fullscreen/Screens/ui_shop_screen";
constexpr const char* kConfirm = "UIRoot/Fullscreen/Popups/ui_confirm_purchase_popup";
constexpr const char* kOdds = "UIRoot/Fullscreen/Popups/ui_gachapon_odds_popup";
constexpr const char* kVersus = "UIRoot/Fullscreen/Screens/ui_versus_screen";
constexpr const char* kRankUp = "UIRoot/Fullscreen/Popups/pvp_rank_up_popup";
constexpr const char* kLetterTitle = "A gift from the alley";
constexpr const char* kOperatorLetterTitle = "A note from the operators";

// What the first session gained, read before the restart and checked after it.
struct Gains {
    double soft = 0;
    std::size_t cards = 0;
    std::string deck;
    std::vector<Zeph::SimplifiedCardInfo> deckCards;
    std::string missionWon;
    bool firstStepTaken = false;   // the first quest's first step, done by the won battle
    std::decay_t<decltype(std::declval<Hexling::Unity::LiveOps::BasicMailLetter>().guid())> letterGuid{};
    std::string playerID;
    double hard = 0;
    int ranking = 0;
    int league = 0;
    std::string playerName;
};

class Walk : public TestSupport::EngineTest {
protected:
    // Each scratch session of the dead-control check plays on a data folder and a server database of its own.
    void ConfigureWith(Engine::RuntimeOptions& options, const TestSupport::EngineEnvironment& e) override {
        if (scratch == 0) return;
        const auto folder = e.root() / ("scratch-" + std::to_string(scratch));
        options.persistentDataPath = folder / "data";
        options.preferencesFolder = folder / "prefs";
        options.temporaryCachePath = folder / "cache";
        for (const auto& f : {options.persistentDataPath, options.preferencesFolder, options.temporaryCachePath}) std::filesystem::create_directories(f);
    }
    // A fresh player on a fresh server, for a scratch copy of the session.
    void StartScratchSession() {
        Close();
        ++scratch;
        RestartRuntime();
        backend.Stop();
        backendOptions.databasePath = env().root() / ("scratch-" + std::to_string(scratch)) / "server.db";
        events.Clear();
        ASSERT_TRUE(backend.Start(env().root(), backendOptions));
        ASSERT_NO_FATAL_FAILURE(Launch());
    }
    void SetUp() override {
        EngineTest::SetUp();
        backendOptions.seedFolder = std::filesystem::path(Fixtures::ResourcesFolder()).parent_path() / "Server";
        backendOptions.databasePath = env().root() / "backend" / "server.db";
        backendOptions.timeoutSeconds = 5.0;
        // The server's PvP bots are made from the shipped content it serves; the store stand-in's
        // receipts are signed by it, as the game's embedded backend does.
        backendOptions.contentFolder = Fixtures::ResourcesFolder();
        backendOptions.simulatedStore = Zeph::Server::SimulatedStore::Enabled;
        // The PvP battle's seed pinned, so the backend's replay (which decides the fight) is the same each run.
        backendOptions.pvpMatchSeed = kPvpSeed;
        ASSERT_TRUE(backend.Start(env().root(), backendOptions));
        ASSERT_NO_FATAL_FAILURE(Launch());
    }
    // The engine goes first: its services' clients close their kept-alive connections as they
    // go, and the server then stops at once instead of waiting them out.
    void TearDown() override {
        Close();
        EngineTest::TearDown();
        backend.Stop();
    }

    // The game from its launch scene to the end of the start-up, drawing where the walk draws.
    void Launch() {
        std::string error;
        if (!pictures.Start(error, drawPictures)) {
            if (WalkKit::Pictures::WindowAsked()) GTEST_SKIP() << "no window for the walk: " << error;
            FAIL() << "the walk cannot draw: " << error;
        }
        Zeph::ComposeServices({.contentUrl = {}, .interactive = true});
        // Links a press opens are noted, not handed to the desktop.
        Pemble::Unity::UI::VuDeviceLinks::Install([](const std::string& url) { Engine::Log::Info("[Walk] Opened the link " + url); },
                                                  [] { return true; });
        Zeph::RegisterLaunchScene();
        // Each frame first waits for the backend's answers in flight, as the headless game does: the
        // game's own time-outs count simulated frames, and a busy machine's slow server then cannot
        // run them out while frames race ahead of its answers.
        waitForBackend = runtime().AddStageHook(Engine::FrameStage::AdvanceClocks, [] { PlayFab::PlayFabHttp::WaitForAnswers(); });
        events.Watch({"bootstrapCompleted", "simpleSequenceClipCompleted", "combatStarted", "missionCompleted", "eventPlayOneShot",
                      Zeph::ShopScreen::EVENT_SUB_SHOP_OPENED});
        const int launches = events.Count("bootstrapCompleted");
        Engine::SceneManager::LoadScene(Zeph::kLaunchSceneName);
        ASSERT_TRUE(WaitFor([&] { return events.Count("bootstrapCompleted") == launches + 1; }, 60.0)) << "the launch ends";
    }
    void Close() {
        waitForBackend = {};
        pictures.Stop();
        Pemble::Unity::VuDebugger::Clear();
        Zeph::ReleaseServices();
        PlayFab::PlayFabHttp::Shutdown();
        Hexling::Core::VuEvents::Shutdown();
        Hexling::Core::VuSingletonUtility::Purge();
        Hexling::Unity::HexlingLoader::hooks() = {};
        Pemble::Unity::UI::VuDeviceLinks::Reset();
    }
    // The game stopped and started again on the same data folder and the same server database.
    void Restart() {
        if (auto saves = Hexling::Core::Serialization::VuSaveSystem::instance()) saves->Save();
        Close();
        RestartRuntime();
        backend.Stop();
        ASSERT_TRUE(backend.Start(env().root(), backendOptions));
        ASSERT_NO_FATAL_FAILURE(Launch());
    }

    // Frames until the predicate holds. The game's own waits (animations, tutorial steps, screens
    // coming in) run on the simulated clock, so `seconds` of simulated frames always run; work off
    // that clock (the local server's answers) also gets `seconds` of real time. A busy machine
    // drawing the window slowly then cannot starve a wait of its frames.
    bool WaitFor(const std::function<bool()>& predicate, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        const auto frames = static_cast<long long>(seconds * 60.0);
        for (long long frame = 0; frame < frames || std::chrono::steady_clock::now() < deadline; ++frame) {
            if (predicate()) return true;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return predicate();
    }

    // --- Pressing what a player sees --------------------------------------------------------

    bool HasLetterTitled(const std::string& title) {
        auto mailbox = Hexling::Unity::LiveOps::VuMailMan::Get();
        if (!mailbox) return false;
        for (const auto& letter : mailbox->allSortedMail())
            if (letter->title() == title) return true;
        return false;
    }

    bool Shown(const std::string& path) {
        auto* object = ui().Find(path);
        return object && object->activeInHierarchy();
    }
    // What was clickable, and the screens and popups spawned then.
    std::string Clickable() {
        std::string out = WalkKit::Listed(ui().ListClickable());
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get())
            for (const auto& handle : manager->uiHandles())
                if (handle && handle->isAlive() && handle->entity()) out += "\n  spawned " + handle->entity()->entityData.id;
        return out;
    }
    // Frames until the object at path shows; a failure names it and what was clickable.
    void Await(const std::string& path, double seconds = 20.0) {
        ASSERT_TRUE(WaitFor([&] { return Shown(path); }, seconds)) << "never shown: " << path << "\n  clickable:" << Clickable();
    }
    void AwaitGone(const std::string& path, double seconds = 20.0) {
        ASSERT_TRUE(WaitFor([&] { return ui().Find(path) == nullptr; }, seconds)) << "never went: " << path << "\n  clickable:" << Clickable();
    }
    // --- Presses in the window ------------------------------------------------------------
    // In the window every press of the session is a real pointer event pushed into the window at
    // the window pixel where the control's centre is drawn (the window's own transform), taken
    // back by the window as a person's press is; off the window, the UI driver's press.

    bool InTheWindow() const { return pictures.gameWindow != nullptr; }

    void PushMouse(Uint32 type, Engine::Vector2 pixel) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = pictures.gameWindow->id();
            e.motion.x = static_cast<int>(pixel.x);
            e.motion.y = static_cast<int>(pixel.y);
            e.motion.state = 0;
        } else {
            e.button.windowID = pictures.gameWindow->id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<int>(pixel.x);
            e.button.y = static_cast<int>(pixel.y);
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Where a screen point (origin bottom left) is drawn in the window.
    Engine::Vector2 WindowPixel(Engine::Vector2 at) const {
        return pictures.gameWindow->ToWindow({at.x, static_cast<float>(Engine::Screen::height()) - at.y});
    }
    // The window's events since the last check reached the game within a window pixel of `at`.
    void ExpectDeliveredAt(Engine::Vector2 at, std::size_t count, const char* what) {
        int w = 0, h = 0;
        pictures.gameWindow->GetSize(w, h);
        const float scale = std::min(static_cast<float>(w) / 1080.0f, static_cast<float>(h) / 1920.0f);
        const float slack = 1.5f / std::max(0.05f, scale) + 1.0f;   // a window pixel, in the game's
        const Engine::Vector2 logical{at.x, static_cast<float>(Engine::Screen::height()) - at.y};
        EXPECT_EQ(pictures.delivered.size(), count) << what << ": the window's events did not all reach the game";
        for (const auto& e : pictures.delivered) {
            EXPECT_NEAR(e.position.x, logical.x, slack) << what << " at window pixel " << WindowPixel(at).x << "," << WindowPixel(at).y;
            EXPECT_NEAR(e.position.y, logical.y, slack) << what << " at window pixel " << WindowPixel(at).x << "," << WindowPixel(at).y;
        }
        pictures.delivered.clear();
    }
    // A press at a screen point and one frame, as the driver's TapPoint.
    void PressAt(Engine::Vector2 at) {
        if (!InTheWindow()) {
            ui().TapPoint(at);
            return;
        }
        const auto pixel = WindowPixel(at);
        pictures.delivered.clear();
        PushMouse(SDL_MOUSEMOTION, pixel);
        PushMouse(SDL_MOUSEBUTTONDOWN, pixel);
        PushMouse(SDL_MOUSEBUTTONUP, pixel);
        Step();
        ExpectDeliveredAt(at, 3, "a press");
    }
    // The control at path pressed at its centre: what the driver's Tap answers, pressed for real
    // in the window.
    TapResult Tap(std::string_view path) {
        if (!InTheWindow()) return ui().Tap(path);
        auto* target = ui().Find(path);
        if (target == nullptr) return ui().Tap(path);   // not shown: the driver says why, presses nothing
        const auto at = ui().CenterOf(*target);
        auto* events = Engine::UI::EventSystem::current();
        auto* hit = events ? events->RaycastTop(at) : nullptr;
        bool reached = false;
        for (auto* o = hit; o && !reached; o = o->parent()) reached = o == target;
        PressAt(at);
        return reached ? TapResult::Tapped : TapResult::Blocked;
    }
    // Press, move in steps (a frame each), release.
    void DragFrom(Engine::Vector2 from, Engine::Vector2 to, int steps = 8) {
        if (!InTheWindow()) {
            ui().Drag(from, to, steps);
            return;
        }
        pictures.delivered.clear();
        PushMouse(SDL_MOUSEMOTION, WindowPixel(from));
        PushMouse(SDL_MOUSEBUTTONDOWN, WindowPixel(from));
        Step();
        ExpectDeliveredAt(from, 2, "a drag's start");
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            PushMouse(SDL_MOUSEMOTION, WindowPixel(from + (to - from) * t));
            Step();
        }
        pictures.delivered.clear();
        PushMouse(SDL_MOUSEBUTTONUP, WindowPixel(to));
        Step();
        ExpectDeliveredAt(to, 1, "a drag's end");
    }
    // The back key, through the window's keyboard in the window.
    void PressBackKey() {
        if (!InTheWindow()) {
            ui().PressKey(Engine::KeyCode::Escape);
            return;
        }
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = pictures.gameWindow->id();
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = SDLK_ESCAPE;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        Step();
    }

    // The control at path, once it shows, tapped at its centre as a finger does.
    void Press(const std::string& path, double seconds = 20.0) {
        ASSERT_NO_FATAL_FAILURE(Await(path, seconds));
        TapResult result = TapResult::NotFound;
        ASSERT_TRUE(WaitFor([&] { return (result = Tap(path)) == TapResult::Tapped; }, 3.0))
            << "cannot press " << path << " (" << static_cast<int>(result) << ")\n  clickable:" << Clickable();
    }
    // The clickable control called `name` somewhere below root, pressed; a failure lists what was clickable.
    void PressNamed(const std::string& root, const std::string& name) {
        std::string found;
        ASSERT_TRUE(WaitFor([&] {
            for (const auto& path : ui().ListClickable())
                if (path.rfind(root + "/", 0) == 0 && (path.size() > name.size() + 1 && path.compare(path.size() - name.size() - 1, std::string::npos, "/" + name) == 0)) found = path;
            return !found.empty();
        }, 10.0)) << "no " << name << " below " << root << "\n  clickable:" << Clickable();
        ASSERT_NO_FATAL_FAILURE(Press(found));
    }
    // A tap at an object's centre, for rows whose objects share their names.
    void PressObject(Engine::SceneObject* object, const std::string& what) {
        auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
        ASSERT_NE(rect, nullptr) << "no " << what << "\n  clickable:" << Clickable();
        const auto r = rect->worldRect();
        PressAt({r.x + r.width / 2, r.y + r.height / 2});
    }
    // The back key, as a player presses it: presses closer together than the listener's minimum
    // time count once.
    void Back() {
        RunFor(0.6f);
        PressBackKey();
    }
    template <class T>
    T* Entity(const std::string& id) {
        auto manager = Pemble::Unity::UI::VuUIManager::Get();
        auto handle = manager ? manager->GetHandleForID(id) : nullptr;
        return handle ? dynamic_cast<T*>(handle->entity()) : nullptr;
    }

    // One tap on a reveal as a player gives it: its claim when shown, else its box.
    void DismissRevealOnce() {
        if (Shown(std::string(kReveal) + "/Claim")) {
            Tap(std::string(kReveal) + "/Claim/Button");
        } else if (Shown(std::string(kReveal) + "/TapArea")) {
            Tap(std::string(kReveal) + "/TapArea");
        }
    }

    void DismissReveal() {
        ASSERT_TRUE(RunUntil([&] {
            DismissRevealOnce();
            return ui().Find(kReveal) == nullptr;
        }, 60 * 30)) << "the reveal closes\n  clickable:" << Clickable();
    }

    // --- Stops ------------------------------------------------------------------------------

    // A stop of the walk: the screen settles, its picture is drawn (when pictures are on) under
    // its prototype id, and the controls on it are noted for the check of dead controls.
    WalkKit::StopView StopAt(const std::string& name, const std::string& root, float settle = 0.8f) {
        if (settle > 0) RunFor(settle);
        WalkKit::StopView view;
        view.name = name;
        view.clickable = ui().ListClickable();
        EXPECT_TRUE(Shown(root)) << "stop " << name << ": " << root << " is not shown\n  clickable:" << WalkKit::Listed(view.clickable);
        view.picture = pictures.Draw();
        if (view.picture && !pictures.folder.empty()) view.picture->SavePng(pictures.folder / (name + ".png"));
        stops.push_back(view.name);
        if (drawPictures) CheckLayout(name, root);
        if (onStop) onStop(view, root);
        return view;
    }
    // --- What a player sees of a screen's layout ---------------------------------------------

    static bool Within(const Engine::SceneObject* ancestor, const Engine::SceneObject* o) {
        for (; o; o = o->parent())
            if (o == ancestor) return true;
        return false;
    }
    // The faults of the top screen at root as drawn now: two of its controls a press reaches that
    // overlap, a text of it cut (lines cut at its bottom, or wider than what shows of it), and,
    // for a screen that fills the menu's place, another such screen drawn through it.
    std::vector<std::string> LayoutFaults(const std::string& root) {
        std::vector<std::string> faults;
        auto* top = ui().Find(root);
        if (top == nullptr) return faults;
        ui().CenterOf(*top);   // lays out what is pending
        const float width = static_cast<float>(Engine::Screen::width()), height = static_cast<float>(Engine::Screen::height());
        const auto onScreen = [&](const Engine::Rect& r) {
            return r.width > 0 && r.height > 0 && r.x < width && r.y < height && r.x + r.width > 0 && r.y + r.height > 0;
        };
        auto* events = Engine::UI::EventSystem::current();
        struct Control {
            Engine::SceneObject* object;
            Engine::Rect rect;
        };
        std::vector<Control> controls;
        for (auto* selectable : runtime().FindObjectsOfType<Engine::UI::Selectable>()) {
            auto* object = selectable->sceneObject();
            if (!selectable->isActiveAndEnabled() || !Within(top, object)) continue;
            auto* rect = dynamic_cast<Engine::RectTransform*>(selectable->transform());
            if (rect == nullptr) continue;
            const auto r = rect->worldRect();
            if (!onScreen(r)) continue;
            // Shown where a press reaches it (a row scrolled out of its viewport is not).
            if (!Within(object, events ? events->RaycastTop({r.x + r.width / 2, r.y + r.height / 2}) : nullptr)) continue;
            // A tap area behind a whole popup lies under its buttons by design.
            if (r.width * r.height >= 0.9f * width * height) continue;
            controls.push_back({object, r});
        }
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const auto& a = controls[i];
                const auto& b = controls[j];
                if (Within(a.object, b.object) || Within(b.object, a.object)) continue;
                const float w = std::min(a.rect.x + a.rect.width, b.rect.x + b.rect.width) - std::max(a.rect.x, b.rect.x);
                const float h = std::min(a.rect.y + a.rect.height, b.rect.y + b.rect.height) - std::max(a.rect.y, b.rect.y);
                if (w > 4.0f && h > 4.0f) faults.push_back("controls overlap: " + a.object->path() + " and " + b.object->path());
            }
        std::vector<Engine::UI::DrawnGraphic> drawn;
        if (auto* system = Engine::UI::UISystem::Current()) system->CollectDrawOrder(drawn);
        for (const auto& d : drawn) {
            auto* text = dynamic_cast<Engine::UI::Text*>(d.graphic);
            if (text == nullptr || d.alpha <= 0.0f || text->color().a <= 0.0f || !Within(top, text->sceneObject())) continue;
            const std::string shown = text->shownText();
            if (shown.find_first_not_of(" \n") == std::string::npos) continue;
            auto* rect = text->rectTransform();
            if (rect == nullptr) continue;
            const auto r = rect->worldRect();
            const auto& c = d.clip;
            if (!onScreen(r) || r.x >= c.x + c.width || r.y >= c.y + c.height || r.x + r.width <= c.x || r.y + r.height <= c.y) continue;
            const auto& layout = text->layout();
            // What it needs across, placed by its alignment, against what the screen and its masks show.
            const float spill = std::max(0.0f, layout.contentWidth - r.width);
            const int column = static_cast<int>(text->alignment()) % 3;
            const float left = r.x - (column == 0 ? 0.0f : column == 1 ? spill / 2 : spill);
            const float right = left + std::max(r.width, layout.contentWidth);
            // Only a text wider than its own rectangle counts: a row half scrolled out of its
            // list is cut by the list, as it should be.
            const bool clipped = spill > 1.0f && (left < std::max(0.0f, c.x) - 1.0f || right > std::min(width, c.x + c.width) + 1.0f);
            if (layout.truncated || clipped) faults.push_back("text cut: " + text->sceneObject()->path() + " \"" + shown + "\"");
        }
        auto* entity = top->GetComponent<Pemble::Unity::UI::VuUIEntityInstance>();
        auto manager = Pemble::Unity::UI::VuUIManager::Get();
        if (entity && manager && entity->entityData.category == "MainMenuScreen") {
            std::size_t cover = 0;   // one past the last opaque picture of the screen filling the whole screen
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                const auto& d = drawn[i];
                auto* rect = d.graphic->rectTransform();
                if (!rect || !Within(top, d.graphic->sceneObject()) || d.alpha * d.graphic->color().a < 0.99f) continue;
                const auto r = rect->worldRect();
                if (r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= width - 0.5f && r.y + r.height >= height - 0.5f) cover = i + 1;
            }
            for (const auto& handle : manager->uiHandles()) {
                auto* other = handle && handle->isAlive() ? handle->entity() : nullptr;
                if (!other || other == entity || other->entityData.category != "MainMenuScreen") continue;
                for (std::size_t i = cover; i < drawn.size(); ++i) {
                    const auto& d = drawn[i];
                    auto* rect = d.graphic->rectTransform();
                    if (d.alpha <= 0.0f || d.graphic->color().a <= 0.0f || !rect || !onScreen(rect->worldRect()) ||
                        !Within(other->sceneObject(), d.graphic->sceneObject()))
                        continue;
                    faults.push_back("covers not: " + other->id() + " shows through (" + d.graphic->sceneObject()->path() + ")");
                    break;
                }
            }
        }
        return faults;
    }
    // The layout checks of a stop, in English and then in German (the language put back after).
    void CheckLayout(const std::string& stop, const std::string& root) {
        for (const auto& fault : LayoutFaults(root)) layoutFaults.push_back(stop + " [en]: " + fault);
        static const std::set<std::string> passing = {"ui_duel_loading_screen", "duel", "duel_pvp", "ui_quest_completed_overlay"};
        auto languages = Pemble::Unity::VuLocalizationManager::Get();
        if (passing.count(stop) || !languages || !languages->HasLanguage("de")) return;
        languages->LoadLanguage("de");
        RunFor(0.2f);
        for (const auto& fault : LayoutFaults(root)) layoutFaults.push_back(stop + " [de]: " + fault);
        languages->LoadLanguage("en");
        RunFor(0.2f);
    }

    // Pixel checks run only where the walk draws.
    void ExpectShare(const WalkKit::StopView& view, float x, float top, float w, float h, const std::function<bool(const Engine::Color&)>& test,
                     float atLeast, const char* what) {
        if (!view.picture) return;
        EXPECT_GE(WalkKit::Share(*view.picture, x, top, w, h, test), atLeast) << view.name << ": " << what;
    }
    void ExpectNotBlank(const WalkKit::StopView& view) {
        if (!view.picture) return;
        const Engine::Color first = view.picture->GetPixel(0, 0);
        const float same = WalkKit::Share(*view.picture, 0, 0, 1080, 1920, [&](const Engine::Color& c) {
            return std::abs(c.r - first.r) < 0.02f && std::abs(c.g - first.g) < 0.02f && std::abs(c.b - first.b) < 0.02f;
        });
        EXPECT_LT(same, 0.9f) << view.name << ": the picture is nearly one colour";
    }

    // --- The legs ---------------------------------------------------------------------------

    void LegLaunch() {
        auto menu = StopAt("ui_main_menu_screen_launch", kMenu);
        ExpectNotBlank(menu);
        EXPECT_EQ(ReadText(std::string(kMenu) + "/PlayButton/Label"), "Play");
        EXPECT_FALSE(ReadText(std::string(kBase) + "/TopBar/Settings/Label").empty());
        // The new player's question (restore from a cloud account?), answered no.
        std::string question;
        ASSERT_TRUE(WaitFor([&] {
            for (const char* at : {"TutorialRoot/Tutorial/ui_simple_yesno_popup", "UIRoot/Fullscreen/Popups/ui_simple_yesno_popup"})
                if (Shown(at)) question = at;
            return !question.empty();
        }, 10.0)) << "the new player's question\n  clickable:" << Clickable();
        auto asked = StopAt("ui_simple_yesno_popup", question);
        ExpectNotBlank(asked);
        ASSERT_NO_FATAL_FAILURE(Press(question + "/No"));
        ASSERT_NO_FATAL_FAILURE(AwaitGone(question));
    }

    void LegTutorial() {
        for (int step = 1; step <= 2; ++step) {
            ASSERT_NO_FATAL_FAILURE(Await(std::string(kTutorial) + "/TouchTarget"));
            if (step == 1) {
                auto dialogue = StopAt("ui_tutorial_dialogue_popup", kTutorial);
                ExpectNotBlank(dialogue);
                EXPECT_FALSE(ReadText(std::string(kTutorial) + "/Window/Title").empty());
            }
            ASSERT_NO_FATAL_FAILURE(Press(std::string(kTutorial) + "/TouchTarget"));
            ASSERT_TRUE(WaitFor([&] { return events.Count("simpleSequenceClipCompleted") >= step; }, 10.0)) << "tutorial step " << step;
        }
        RunFor(1.0f);
    }

    void LegFirstBattle(Gains& gains) {
        auto profile = Zeph::PlayerInfo::Get();
        ASSERT_TRUE(profile);
        const double soft = profile->SoftCurrency();
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kMenu) + "/PlayButton"));
        ASSERT_NO_FATAL_FAILURE(Await(kLoading));
        StopAt("ui_duel_loading_screen", kLoading, 0.0f);
        Zeph::MainCombatBehaviour* battle = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            auto* duel = ui().Find("Duel");
            battle = duel ? duel->GetComponent<Zeph::MainCombatBehaviour>() : nullptr;
            return battle && battle->isGameRunning;
        }, 60 * 60)) << "the battle runs\n  clickable:" << Clickable();
        auto campaign = Zeph::CampaignManager::Get();
        ASSERT_TRUE(campaign && campaign->currentMission());
        gains.missionWon = campaign->currentMission()->id;
        // Top speed: the speed button pressed through its list.
        for (int press = 0; press < 4 && battle->speedButton.Get() != nullptr; ++press) {
            auto* button = battle->speedButton.Get()->sceneObject();
            if (button == nullptr || !button->activeInHierarchy()) break;
            PressObject(button, "speed button");
            RunFrames(2);
        }
        RunFor(3.0f);
        auto fight = StopAt("duel", "Duel");
        ExpectNotBlank(fight);
        // Watched to its end; where the battle waits for the player (the tutorial's battle has
        // no autoplay), the first card of the hand is dragged up onto the field, and the
        // tutorial's prompts and the skill tips are tapped away.
        bool skillTipShown = false;
        ASSERT_TRUE(RunUntil([&] {
            if (Shown(kWinLose)) return true;
            if (Shown(std::string(kTutorial) + "/TouchTarget")) Tap(std::string(kTutorial) + "/TouchTarget");
            if (Shown(std::string(kSkillTip) + "/TapArea")) {
                skillTipShown = true;
                Tap(std::string(kSkillTip) + "/TapArea");
            }
            auto* hudObject = ui().Find("Duel/HUD");
            auto* hud = hudObject ? hudObject->GetComponent<Zeph::CombatUI>() : nullptr;
            auto* combat = battle->combatInstance();
            if (hud && combat && combat->phase() == Zeph::CombatPhase::WaitingForCard && combat->turn() == Zeph::PlayerTeam::HomeTeam &&
                hud->isHandRaised && !hud->isHandAnimating && !hud->handCards().empty() && hud->handCards().front().Get()) {
                const auto from = ui().CenterOf(*hud->handCards().front().Get()->sceneObject());
                DragFrom(from, {540.0f, 1000.0f});
            }
            return false;
        }, 60 * 60 * 20)) << "the battle ends\n  clickable:" << Clickable();
        EXPECT_TRUE(skillTipShown) << "the first battle explains a skill of a card played";
        auto end = StopAt("ui_win_lose_screen", kWinLose);
        ExpectNotBlank(end);
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kWinLose) + "/Window/ContinueButton", 30.0));
        const bool won = events.Count("missionCompleted") > 0;
        if (won) {
            Zeph::GachaResultPopup* reveal = nullptr;
            ASSERT_TRUE(RunUntil([&] {
                reveal = Entity<Zeph::GachaResultPopup>(Zeph::GachaResultPopup::PROTOTYPE_ID);
                return reveal && reveal->isReadyForNext();
            }, 60 * 30)) << "the reveal lands\n  clickable:" << Clickable();
            auto shown = StopAt("ui_gacha_result_popup", kReveal);
            ExpectNotBlank(shown);
            EXPECT_FALSE(reveal->cards().empty()) << "a card per reward";
        } else {
            gains.missionWon.clear();
        }
        ASSERT_TRUE(RunUntil([&] {
            DismissRevealOnce();
            return ui().Find(kReveal) == nullptr && ui().Find("Duel") == nullptr && (Shown(kCampaign) || Shown(kMenu));
        }, 60 * 30)) << "claimed, and out of the battle\n  clickable:" << Clickable();
        if (won) {
            EXPECT_GT(profile->SoftCurrency(), soft) << "the mission's coins";
        }
        RunFor(1.0f);
    }

    // The first quest's first step is the won tutorial battle: its reward is paid as the step
    // completes, and the banner that drops in on return announces it, the wallet shown with it.
    void LegQuestStep(Gains& gains) {
        auto profile = Zeph::PlayerInfo::Get();
        auto quests = QuestsManager::Get();
        ASSERT_TRUE(profile && quests);
        auto instance = quests->GetQuestInstance(quests->GetQuestData(kFirstSteps).get());
        ASSERT_NE(instance, nullptr);
        gains.firstStepTaken = instance->IsSubquestCompleted(0);
        if (!gains.firstStepTaken) return;   // a lost battle takes no step
        const auto* earned = instance->GetRewardsEarnedFromSubquest(0);
        ASSERT_TRUE(earned && !earned->empty()) << "the step's reward paid";
        ASSERT_NO_FATAL_FAILURE(Await(kQuestBanner, 10.0));
        auto banner = StopAt("ui_quest_completed_overlay", kQuestBanner, 0.6f);
        ExpectNotBlank(banner);
        EXPECT_EQ(ReadText(std::string(kQuestBanner) + "/Row/Header/Title"), "First steps");
        // The wallet shows the coins the step paid once the banner is in.
        std::string soft;
        EXPECT_TRUE(WaitFor([&] {
            soft = ReadText(std::string(kBase) + "/TopBar/Wallet/Soft");
            return soft == std::to_string(static_cast<long long>(profile->SoftCurrency()));
        }, 5.0)) << "the wallet reads " << soft << " of " << profile->SoftCurrency();
        ASSERT_NO_FATAL_FAILURE(AwaitGone(kQuestBanner, 10.0));
    }

    void LegCampaign() {
        if (!Shown(kCampaign) && Shown(kMenu)) {
            ASSERT_NO_FATAL_FAILURE(Press(std::string(kMenu) + "/Campaign"));
        }
        auto* screen = Entity<Zeph::CampaignScreen>(Zeph::CampaignScreen::PROTOTYPE_ID);
        ASSERT_TRUE(screen && RunUntil([&] { return screen->slowLoadFinished; }, 600)) << "the map\n  clickable:" << Clickable();
        auto map = StopAt("ui_campaign_screen", kCampaign);
        ExpectNotBlank(map);
        EXPECT_FALSE(ReadText(std::string(kCampaign) + "/Header/MapName").empty());
        // The next mission: the story of several campaigns opens its info popup.
        ASSERT_GE(screen->storyObj.size(), 2u);
        auto* story = screen->storyObj[1].Get();
        ASSERT_TRUE(story && story->battleButton.Get());
        PressObject(story->battleButton.Get()->sceneObject(), "the story's battle button");
        ASSERT_NO_FATAL_FAILURE(Await(kInfo));
        auto* info = Entity<Zeph::CampaignInfoPopup>(Zeph::CampaignInfoPopup::PROTOTYPE_ID);
        ASSERT_TRUE(info && RunUntil([&] { return info->curMission != nullptr; }, 120));
        auto popup = StopAt("ui_campaign_popup", kInfo);
        ExpectNotBlank(popup);
        EXPECT_FALSE(ReadText(std::string(kInfo) + "/MissionTitle").empty());
        Back();
        ASSERT_NO_FATAL_FAILURE(AwaitGone(kInfo));
        Back();
        ASSERT_NO_FATAL_FAILURE(Await(kMenu));
        // The menu as the player finds it from now on: the tutorial done, the campaign open.
        auto menu = StopAt("ui_main_menu_screen", kMenu);
        ExpectNotBlank(menu);
        EXPECT_TRUE(Shown(std::string(kMenu) + "/Campaign"));
        RunFor(0.2f);
    }

    void LegQuests() {
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kBase) + "/BottomBar/Quests"));
        ASSERT_NO_FATAL_FAILURE(Await(kQuests));
        auto quests = StopAt("ui_quest_popup", kQuests);
        ExpectNotBlank(quests);
        EXPECT_EQ(ReadText(std::string(kQuests) + "/Title"), "Quests");
        // The first quest unfolds into its steps, the first one done.
        auto* popup = Entity<Zeph::QuestPopup>(Zeph::QuestPopup::PROTOTYPE_ID);
        ASSERT_NE(popup, nullptr);
        Zeph::QuestEntry* row = nullptr;
        for (const auto& entry : popup->questEntries)
            if (!row && entry.Get() && entry.Get()->questInstance() && entry.Get()->questInstance()->id == kFirstSteps) row = entry.Get();
        ASSERT_NE(row, nullptr) << "the first quest's row";
        ASSERT_TRUE(row->entryButton.Get());
        PressObject(row->entryButton.Get()->sceneObject(), "the first quest's row");
        ASSERT_TRUE(RunUntil([&] { return row->isSelected(); }, 60)) << "the row unfolds\n  clickable:" << Clickable();
        auto steps = StopAt("ui_quest_popup_steps", kQuests);
        ExpectNotBlank(steps);
        Back();
        ASSERT_NO_FATAL_FAILURE(AwaitGone(kQuests));
        RunFor(1.0f);
    }

    // The paragons from the menu: the one in use first; another one chosen from the portraits
    // shows its details (a paragon the player lacks is shown locked, its select refused).
    void LegParagons() {
        auto profile = Zeph::PlayerInfo::Get();
        ASSERT_TRUE(profile);
        const std::string inUse = profile->paragonInUse();
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kMenu) + "/Paragons"));
        ASSERT_NO_FATAL_FAILURE(Await(kParagons));
        auto* screen = Entity<Zeph::ParagonInfoScreen>(Zeph::ParagonInfoScreen::PROTOTYPE_ID);
        ASSERT_TRUE(screen && RunUntil([&] { return screen->currentParagonData != nullptr && !screen->paragonSelectList.empty(); }, 120))
            << "the paragons\n  clickable:" << Clickable();
        EXPECT_EQ(screen->currentParagonData->id, inUse) << "the paragon in use comes first";
        auto first = StopAt("ui_paragon_screen", kParagons);
        ExpectNotBlank(first);
        EXPECT_FALSE(ReadText(std::string(kParagons) + "/Panel/Detail/Name").empty());
        Zeph::ParagonEntry* other = nullptr;
        for (const auto& entry : screen->paragonSelectList)
            if (!other && entry.Get() && entry.Get()->paragonData && entry.Get()->paragonData->id != inUse) other = entry.Get();
        ASSERT_NE(other, nullptr) << "a second paragon among the portraits";
        const std::string name = ReadText(std::string(kParagons) + "/Panel/Detail/Name");
        PressObject(other->button.Get() ? other->button.Get()->sceneObject() : other->sceneObject(), "another paragon's portrait");
        ASSERT_TRUE(RunUntil([&] { return screen->currentParagonData == other->paragonData; }, 60)) << "the chosen paragon's details";
        EXPECT_NE(ReadText(std::string(kParagons) + "/Panel/Detail/Name"), name);
        auto chosen = StopAt("ui_paragon_screen_chosen", kParagons);
        ExpectNotBlank(chosen);
        if (profile->paragonsOwned.count(other->paragonData->id) == 0) {
            EXPECT_FALSE(screen->selectButton.Get()->interactable()) << "a paragon the player lacks cannot be selected";
        }
        Back();
        ASSERT_NO_FATAL_FAILURE(AwaitGone(kParagons));
        ASSERT_NO_FATAL_FAILURE(Await(kMenu));
        EXPECT_EQ(profile->paragonInUse(), inUse) << "looking selects nothing";
        RunFor(1.0f);
    }

    // A widget's card dragged up (into the deck) or down (out of it), past the pointer's threshold.
    void DragCard(Zeph::CardUI* widget, float dy) {
        const auto from = ui().CenterOf(*widget->sceneObject());
        DragFrom(from, {from.x, from.y + dy}, 10);
        RunFor(0.3f);
    }

    // The builder from the hub: a card of the collection swapped into the deck for one of the
    // deck's, and the deck saved.
    void LegDeckBuilder(Gains& gains) {
        auto profile = Zeph::PlayerInfo::Get();
        ASSERT_TRUE(profile);
        // Editing opens with the tutorial's later steps; the walk's one battle does not reach them.
        profile->UnlockContent(Zeph::DeckOptionsScreen::EDIT_LOCK);
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kDecks) + "/Buttons/DeckBuilder"));
        ASSERT_NO_FATAL_FAILURE(Await(kBuilder));
        auto* builder = Entity<Zeph::DeckBuilderScreen>(Zeph::DeckBuilderScreen::PROTOTYPE_ID);
        ASSERT_TRUE(builder && RunUntil([&] { return builder->loaded; }, 900)) << "the builder's carousels\n  clickable:" << Clickable();
        RunFor(0.5f);
        auto opened = StopAt("ui_deck_builder_screen", kBuilder);
        ExpectNotBlank(opened);
        auto* deck = builder->deckCarousel.Get();
        auto* inventory = builder->inventoryCarousel.Get();
        ASSERT_TRUE(deck && inventory);
        ASSERT_FALSE(deck->cardUIs().empty());
        ASSERT_FALSE(inventory->cardUIs().empty()) << "cards beyond the deck";
        const std::size_t size = deck->cardUIs().size();
        // Into the deck: the first card of the collection's strip, as shown.
        auto joining = inventory->cardUIs().front()->instance();
        DragCard(inventory->cardUIs().front(), 400.0f);
        ASSERT_TRUE(RunUntil([&] { return deck->GetCardUI(joining) != nullptr; }, 60)) << "dragged up, the card joined the deck";
        // Out of it: the deck strip's first card that is not the one just added.
        Zeph::CardUI* leaving = nullptr;
        for (auto* widget : deck->cardUIs())
            if (!leaving && widget->instance() != joining) leaving = widget;
        ASSERT_NE(leaving, nullptr);
        auto left = leaving->instance();
        DragCard(leaving, -400.0f);
        ASSERT_TRUE(RunUntil([&] { return inventory->GetCardUI(left) != nullptr; }, 60)) << "dragged down, the card left the deck";
        EXPECT_EQ(deck->cardUIs().size(), size);
        auto swapped = StopAt("ui_deck_builder_screen_swapped", kBuilder);
        ExpectNotBlank(swapped);
        ASSERT_NO_FATAL_FAILURE(LegCardDetails(*builder));
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kBuilder) + "/Buttons/Save"));
        ASSERT_NO_FATAL_FAILURE(AwaitGone(kBuilder));
        ASSERT_NO_FATAL_FAILURE(Await(kDecks));
        const auto* saved = profile->GetCurrentDeck();
        ASSERT_NE(saved, nullptr);
        const auto holds = [&](const std::shared_ptr<Zeph::CardInstance>& card) {
            return std::any_of(saved->cards.begin(), saved->cards.end(), [&](const auto& c) { return c && c->Simplify() == card->Simplify(); });
        };
        EXPECT_TRUE(holds(joining)) << "the saved deck holds the card swapped in";
        gains.deck = saved->id;
        gains.deckCards.clear();
        for (const auto& c : saved->cards)
            if (c) gains.deckCards.push_back(c->Simplify());
        RunFor(0.6f);
    }

    // A card of the collection tapped in the builder: its details, the next level's preview and
    // its price; the upgrade bought with the session's upgrade currency (or refused without it).
    void LegCardDetails(Zeph::DeckBuilderScreen& builder) {
        const std::string details = "UIRoot/Fullscreen/Popups/ui_card_details_popup";
        auto profile = Zeph::PlayerInfo::Get();
        ASSERT_TRUE(profile);
        // The card details and upgrades open with the tutorial's later steps too.
        for (const char* lock : {"CardDetails", "CardUpgrading"}) profile->UnlockContent(lock);
        Zeph::CardUI* widget = nullptr;
        for (auto* w : builder.inventoryCarousel.Get()->cardUIs())
            if (!widget && w->instance() && w->instance()->canBeUpgraded()) widget = w;
        ASSERT_NE(widget, nullptr) << "a card of the collection that can rise a level";
        const auto card = widget->instance();
        const int level = card->upgradeLevel;
        PressObject(widget->sceneObject(), "a card of the collection");
        ASSERT_NO_FATAL_FAILURE(Await(details));
        auto* popup = Entity<Zeph::CardDetailsPopup>(Zeph::CardDetailsPopup::PROTOTYPE_ID);
        ASSERT_TRUE(popup && popup->currentCardInstance == card) << "the tapped card's details";
        auto shown = StopAt("ui_card_details_popup", details);
        ExpectNotBlank(shown);
        EXPECT_EQ(ReadText(details + "/Stats/Attack/Value"), std::to_string(card->baseAttack()));
        ASSERT_NO_FATAL_FAILURE(Press(details + "/Next"));
        ASSERT_TRUE(RunUntil([&] { return popup->currentCardInstance && popup->currentCardInstance->upgradeLevel == level + 1; }, 60))
            << "the next level's preview";
        const double cost = popup->upgradeCost();
        EXPECT_GT(cost, 0.0);
        auto preview = StopAt("ui_card_details_popup_upgrade", details);
        ExpectNotBlank(preview);
        const double wallet = profile->UpgradeCurrency();
        if (wallet >= cost) {
            ASSERT_TRUE(popup->upgradeButton.Get()->interactable());
            ASSERT_NO_FATAL_FAILURE(Press(details + "/Upgrade/Upgrade"));
            ASSERT_TRUE(RunUntil([&] { return card->upgradeLevel == level + 1; }, 60)) << "the card rose a level";
            EXPECT_DOUBLE_EQ(profile->UpgradeCurrency(), wallet - cost) << "for its price";
        } else {
            EXPECT_FALSE(popup->upgradeButton.Get()->interactable()) << "too little upgrade currency: " << wallet << " of " << cost;
            EXPECT_EQ(card->upgradeLevel, level);
        }
        Back();
        ASSERT_NO_FATAL_FAILURE(AwaitGone(details));
        RunFor(0.3f);
    }

    void LegDecks(Gains& gains) {
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kMenu) + "/Decks"));
        ASSERT_NO_FATAL_FAILURE(Await(kDecks));
        auto hub = StopAt("ui_deck_options_screen", kDecks);
        ExpectNotBlank(hub);
        ASSERT_NO_FATAL_FAILURE(LegDeckBuilder(gains));
        Back();
        ASSERT_NO_FATAL_FAILURE(AwaitGone(kDecks));
        ASSERT_NO_FATAL_FAILURE(Await(kMenu));
        RunFor(1.0f);
    }

    void LegInbox(Gains& gains) {
        auto profile = Zeph::PlayerInfo::Get();
        ASSERT_TRUE(profile);
        profile->UnlockContent(Zeph::MailAndInventoryScreen::CONTENT_LOCK);
        auto letter = std::make_shared<Hexling::Unity::LiveOps::BasicMailLetter>();
        letter->setTitle(kLetterTitle);
        letter->setBody("Purr.");
        letter->setIsClaimable(true);
        letter->setRewards(std::vector<Hexling::Core::VuReward>{{"Card", "chr01", "1"}, {"Currency", "Soft", "250"}});
        letter->AllowLocalRewards();
        // The newest letter, above the server's (whose clock is not the game's), so the inbox opens on it.
        for (const auto& other : Hexling::Unity::LiveOps::VuMailMan::Get()->allSortedMail())
            if (other->sentTime().ToUniversalTime() >= letter->sentTime().ToUniversalTime())
                letter->setSentTime(other->sentTime().ToUniversalTime() + Hexling::Core::TimeSpan::FromSeconds(1));
        gains.letterGuid = letter->guid();
        Hexling::Unity::LiveOps::VuMailMan::Get()->AddPersistentLetter(letter);
        const double coins = profile->SoftCurrency();
        // The server's welcome letter came with the login; an operator's letter sent now comes with the next one.
        EXPECT_TRUE(HasLetterTitled("Welcome to Zephyra!")) << "the server's welcome letter after the login";
        auto client = Hexling::Unity::VuPlayFabClient::last();
        ASSERT_TRUE(client && client->playFabID());
        gains.playerID = *client->playFabID();
        const auto sent = backend.ServerCall("SendLiveOpsLetter", {{"PlayFabId", gains.playerID}, {"Compensation", {{"titleID", kOperatorLetterTitle}}}});
        ASSERT_EQ(sent.value("code", 0), 200) << sent.dump();

        ASSERT_NO_FATAL_FAILURE(Press(std::string(kBase) + "/TopBar/Mail"));
        ASSERT_NO_FATAL_FAILURE(Await(kInbox));
        // A new player's inbox opens on the calendar.
        ASSERT_TRUE(WaitFor([&] { return Shown(std::string(kInbox) + "/Panel/DailyTab"); }, 20.0)) << "the calendar\n  clickable:" << Clickable();
        // The weekly calendar claims its day by itself and reveals it once the server has answered.
        ASSERT_TRUE(WaitFor([&] { return Shown(kReveal); }, 10.0)) << "the calendar's reveal\n  clickable:" << Clickable();
        ASSERT_NO_FATAL_FAILURE(DismissReveal());
        auto calendar = StopAt("ui_mail_and_inventory_screen_daily", kInbox);
        ExpectNotBlank(calendar);
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kInbox) + "/Tabs/MailTab"));
        ASSERT_TRUE(WaitFor([&] { return ReadText(std::string(kInbox) + "/Panel/MailTab/View/Title") == kLetterTitle; }, 10.0))
            << "the letter\n  clickable:" << Clickable();
        auto inbox = StopAt("ui_mail_and_inventory_screen", kInbox);
        ExpectNotBlank(inbox);
        EXPECT_EQ(ReadText(std::string(kInbox) + "/Title"), "Inbox");
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kInbox) + "/Panel/MailTab/View/Claim"));
        ASSERT_TRUE(WaitFor([&] { return Shown(kReveal); }, 10.0)) << "the letter's reveal\n  clickable:" << Clickable();
        EXPECT_GE(profile->SoftCurrency(), coins + 250) << "the letter's coins (a card already owned adds its own)";
        EXPECT_TRUE(letter->isClaimed());
        ASSERT_NO_FATAL_FAILURE(DismissReveal());
        Back();
        ASSERT_NO_FATAL_FAILURE(AwaitGone(kInbox));
        RunFor(1.0f);
    }

    // The shop from the bottom bar, its boxes' page, a basic box for coins: the confirmation and
    // its odds, the pull paid and revealed.
    void LegShop(Gains& gains) {
        auto profile = Zeph::PlayerInfo::Get();
        ASSERT_TRUE(profile);
        const int pages = events.Count(Zeph::ShopScreen::EVENT_SUB_SHOP_OPENED);
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kBase) + "/BottomBar/Shop"));
        ASSERT_NO_FATAL_FAILURE(Await(kShop));
        ASSERT_TRUE(RunUntil([&] { return events.Count(Zeph::ShopScreen::EVENT_SUB_SHOP_OPENED) > pages; }, 120)) << "the shop's first page";
        auto shop = StopAt("ui_shop_screen", kShop);
        ExpectNotBlank(shop);
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kShop) + "/Tabs/boxes"));
        ASSERT_TRUE(RunUntil([&] { return events.Count(Zeph::ShopScreen::EVENT_SUB_SHOP_OPENED) > pages + 1; }, 120)) << "the boxes' page";
        const std::string box = std::string(kShop) + "/Strip/Viewport/Content/ShopItemgacha_basic_1";
        ASSERT_NO_FATAL_FAILURE(Await(box + "/Buy"));
        EXPECT_NE(ReadText(box + "/Buy/Amount").find("250"), std::string::npos) << ReadText(box + "/Buy/Amount");
        const double coins = profile->SoftCurrency();
        ASSERT_GE(coins, 250.0) << "the session's coins pay for a basic box";
        const auto cards = profile->cardInventory.size();
        ASSERT_NO_FATAL_FAILURE(Press(box + "/Buy"));
        ASSERT_NO_FATAL_FAILURE(Await(kConfirm));
        auto confirm = StopAt("ui_confirm_purchase_popup", kConfirm);
        ExpectNotBlank(confirm);
        EXPECT_EQ(ReadText(std::string(kConfirm) + "/Description"), "Open a basic box?");
        EXPECT_DOUBLE_EQ(profile->SoftCurrency(), coins) << "nothing is paid before the confirmation";
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kConfirm) + "/Odds"));
        ASSERT_NO_FATAL_FAILURE(Await(kOdds));
        auto odds = StopAt("ui_gachapon_odds_popup", kOdds);
        ExpectNotBlank(odds);
        EXPECT_FALSE(ReadText(std::string(kOdds) + "/List/Viewport/Content/GachaponChanceGroupEntry/Name").empty()) << "a row per rarity";
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kOdds) + "/Close"));
        ASSERT_NO_FATAL_FAILURE(AwaitGone(kOdds));
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kConfirm) + "/Tile/Buy"));
        ASSERT_NO_FATAL_FAILURE(AwaitGone(kConfirm));
        ASSERT_TRUE(WaitFor([&] { return Shown(kReveal); }, 10.0)) << "the pull's reveal\n  clickable:" << Clickable();
        EXPECT_DOUBLE_EQ(profile->SoftCurrency(), coins - 250.0) << "the box's price";
        EXPECT_GT(profile->cardInventory.size(), cards) << "the box's cards";
        gains.cards = profile->cardInventory.size();
        Zeph::GachaResultPopup* reveal = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            reveal = Entity<Zeph::GachaResultPopup>(Zeph::GachaResultPopup::PROTOTYPE_ID);
            return reveal && reveal->isReadyForNext();
        }, 60 * 30)) << "the pull lands\n  clickable:" << Clickable();
        auto pulled = StopAt("ui_gacha_result_popup_pull", kReveal);
        ExpectNotBlank(pulled);
        ASSERT_NO_FATAL_FAILURE(DismissReveal());
        ASSERT_NO_FATAL_FAILURE(LegRealMoneyPack(gains));
        Back();
        ASSERT_NO_FATAL_FAILURE(AwaitGone(kShop));
        ASSERT_NO_FATAL_FAILURE(Await(kMenu));
        RunFor(1.0f);
    }

    // The PvP energy prompt a battle's end may queue (its count read from the ad status, which
    // the walk never fetched), closed as a player does.
    void ClosePvpEnergyPrompt() {
        const std::string prompt = "UIRoot/Fullscreen/Popups/ui_pvp_ad_popup";
        if (Shown(prompt + "/Close")) Tap(prompt + "/Close");
    }

    // One fight from the arena: the tile's bot fought to the end and the player back in the arena.
    void FightInTheArena(bool& won) {
        auto& ranking = Zeph::PlayerRanking::Get();
        const int rankingBefore = ranking.ranking;
        const auto results = logs().Count(Engine::LogLevel::Info, "New Player Ranking");
        const std::string fight = std::string(kVersus) + "/Main/Opponent0/Fight";
        // An opponent on the tile; the arena's tutorial prompts tapped away until the fight takes taps.
        ASSERT_TRUE(WaitFor([&] {
            auto* screen = Entity<Zeph::VersusScreen>(Zeph::VersusScreen::PROTOTYPE_ID);
            auto* tile = screen && !screen->preLoadedVersusEntries.empty() ? screen->preLoadedVersusEntries.front().Get() : nullptr;
            if (Shown(std::string(kTutorial) + "/TouchTarget")) Tap(std::string(kTutorial) + "/TouchTarget");
            ClosePvpEnergyPrompt();
            DismissRevealOnce();   // a quest's reward the fights completed
            const auto clickable = ui().ListClickable();
            return tile && tile->initialized() && std::find(clickable.begin(), clickable.end(), fight) != clickable.end();
        }, 30.0)) << "a seeded bot on the tile\n  clickable:" << Clickable();
        auto lobby = StopAt("ui_versus_screen", kVersus);
        ExpectNotBlank(lobby);
        EXPECT_FALSE(ReadText(std::string(kVersus) + "/Main/Opponent0/Name").empty()) << "the bot's name";
        ASSERT_NO_FATAL_FAILURE(Press(fight));
        Zeph::MainCombatBehaviour* battle = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            auto* duel = ui().Find("Duel");
            battle = duel ? duel->GetComponent<Zeph::MainCombatBehaviour>() : nullptr;
            return battle && battle->isGameRunning;
        }, 60 * 60)) << "the PvP battle runs\n  clickable:" << Clickable();
        for (int press = 0; press < 4 && battle->speedButton.Get() != nullptr; ++press) {
            auto* button = battle->speedButton.Get()->sceneObject();
            if (button == nullptr || !button->activeInHierarchy()) break;
            PressObject(button, "speed button");
            RunFrames(2);
        }
        // A PvP battle plays itself, as the backend's replay does: autoplay on.
        ASSERT_NO_FATAL_FAILURE(Press("Duel/HUD/Buttons/AutoPlayButton"));
        RunFor(2.0f);
        auto fought = StopAt("duel_pvp", "Duel");
        ExpectNotBlank(fought);
        ASSERT_TRUE(RunUntil([&] {
            if (Shown(std::string(kTutorial) + "/TouchTarget")) Tap(std::string(kTutorial) + "/TouchTarget");
            // A skill not yet explained holds the battle with its tip until it is tapped away.
            if (Shown(std::string(kSkillTip) + "/TapArea")) Tap(std::string(kSkillTip) + "/TapArea");
            return Shown(kWinLose);
        }, 60 * 60 * 20)) << "the PvP battle ends\n  clickable:" << Clickable();
        ASSERT_TRUE(WaitFor([&] { return logs().Count(Engine::LogLevel::Info, "New Player Ranking") > results; }, 20.0))
            << "the result reaches the backend and its answer moves the rank";
        won = ranking.ranking > rankingBefore;
        auto end = StopAt("ui_win_lose_screen_pvp", kWinLose);
        ExpectNotBlank(end);
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kWinLose) + "/Window/ContinueButton", 30.0));
        ASSERT_TRUE(RunUntil([&] {
            DismissRevealOnce();
            return ui().Find(kReveal) == nullptr && ui().Find("Duel") == nullptr && Shown(kVersus);
        }, 60 * 60)) << "back in the arena\n  clickable:" << Clickable();
        // A scratch session of the dead-control check keeps the ranking of the one before it, so
        // a win also shows as the rank-up popup it opens.
        if (!won) WaitFor([&] { return Shown(kRankUp); }, 3.0);
        won = won || Shown(kRankUp);
    }

    // Versus from the bottom bar: a seeded bot on the opponent tile, its fight through the battle
    // scene at top speed and back to the arena with the rank moved. The backend's replay of the
    // match decides it (its seed pinned for the walk); after a defeat the player fights again,
    // while the PvP energy lasts. The first win leaves the league (the operator's short league of
    // one win) and opens the rank-up popup.
    void LegVersus(Gains& gains) {
        const auto shortLeague = backend.ServerCall("SetTitleData", {{"Key", "pvpWinsPerLeague"}, {"Value", "1"}});
        ASSERT_EQ(shortLeague.value("code", 0), 200) << shortLeague.dump();
        auto& ranking = Zeph::PlayerRanking::Get();
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kBase) + "/BottomBar/Versus"));
        ASSERT_NO_FATAL_FAILURE(Await(kVersus));
        bool won = false;
        for (int fight = 0; fight < 5 && !won; ++fight) ASSERT_NO_FATAL_FAILURE(FightInTheArena(won));
        ASSERT_TRUE(won) << "five fights without a win";
        EXPECT_GT(ranking.leagueInfo.league, 0) << "one win leaves the first, short league";
        // The rank-up popup opens in the arena.
        ASSERT_NO_FATAL_FAILURE(Await(kRankUp, 30.0));
        auto rankUp = StopAt("pvp_rank_up_popup", kRankUp);
        ExpectNotBlank(rankUp);
        auto* popup = Entity<Zeph::PvpRankUpPopup>(Zeph::PvpRankUpPopup::PROTOTYPE_ID);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->rank, ranking.leagueInfo.league) << "the new league's rank";
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kRankUp) + "/Okay"));
        ASSERT_NO_FATAL_FAILURE(AwaitGone(kRankUp));
        gains.ranking = ranking.ranking;
        gains.league = ranking.leagueInfo.league;
        RunFor(1.0f);
        ClosePvpEnergyPrompt();
        ASSERT_TRUE(WaitFor([&] { return ui().Find("UIRoot/Fullscreen/Popups/ui_pvp_ad_popup") == nullptr; }, 5.0)) << Clickable();
        auto after = StopAt("ui_versus_screen_after", kVersus);
        ExpectNotBlank(after);
        int backs = 0;
        ASSERT_TRUE(WaitFor([&] {
            if (ui().Find(kVersus) == nullptr) return true;
            if (Shown("UIRoot/Fullscreen/Popups/ui_pvp_ad_popup/Close")) {
                ClosePvpEnergyPrompt();
            } else if (backs < 3) {
                ++backs;
                Back();
            }
            return false;
        }, 20.0)) << "never went: " << kVersus << " after " << backs << " backs\n  clickable:" << Clickable();
        ASSERT_NO_FATAL_FAILURE(Await(kMenu));
        RunFor(1.0f);
    }

    // The gems page and its smallest pack bought with real money through the store stand-in: the
    // purchase sheet approves, the backend verifies the signed receipt and grants the pack, and
    // the gems arrive in the wallet.
    void LegRealMoneyPack(Gains& gains) {
        auto profile = Zeph::PlayerInfo::Get();
        ASSERT_TRUE(profile);
        const int pages = events.Count(Zeph::ShopScreen::EVENT_SUB_SHOP_OPENED);
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kShop) + "/Tabs/currency"));
        ASSERT_TRUE(RunUntil([&] { return events.Count(Zeph::ShopScreen::EVENT_SUB_SHOP_OPENED) > pages; }, 120)) << "the gems' page";
        const std::string pack = std::string(kShop) + "/Strip/Viewport/Content/ShopItemgems_small";
        ASSERT_NO_FATAL_FAILURE(Await(pack + "/Buy"));
        auto gems = StopAt("ui_shop_screen_gems", kShop);
        ExpectNotBlank(gems);
        const double hard = profile->HardCurrency();
        const int sheets = Purchasing::SimulatedPurchaseService::Instance().purchasesStarted();
        const auto verified = logs().Count(Engine::LogLevel::Info, "Successfully executed cloud function \"ValidateStoreReceipt\"");
        ASSERT_NO_FATAL_FAILURE(Press(pack + "/Buy"));
        ASSERT_TRUE(WaitFor([&] { return profile->HardCurrency() >= hard + 500.0; }, 20.0))
            << "the pack's 500 gems: " << profile->HardCurrency() << "\n  clickable:" << Clickable();
        EXPECT_DOUBLE_EQ(profile->HardCurrency(), hard + 500.0) << "granted once";
        EXPECT_EQ(Purchasing::SimulatedPurchaseService::Instance().purchasesStarted(), sheets + 1) << "one purchase sheet";
        // The backend verified the store's signed receipt before the pack was granted.
        EXPECT_EQ(logs().Count(Engine::LogLevel::Info, "Successfully executed cloud function \"ValidateStoreReceipt\""), verified + 1) << "the receipt verified once";
        // Whatever the purchase shows is closed the way a player does.
        RunFor(1.0f);
        ASSERT_TRUE(RunUntil([&] {
            DismissRevealOnce();
            return ui().Find(kReveal) == nullptr && Shown(kShop);
        }, 60 * 30)) << "back in the shop\n  clickable:" << Clickable();
        auto bought = StopAt("ui_shop_screen_gems_bought", kShop);
        ExpectNotBlank(bought);
        gains.hard = profile->HardCurrency();
    }

    void LegSettings() {
        const std::string title = std::string(kSettings) + "/Header/Title";
        const std::string options = std::string(kBase) + "/TopBar/Settings/Label";
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kBase) + "/TopBar/Settings"));
        ASSERT_NO_FATAL_FAILURE(Await(kSettings));
        auto settings = StopAt("ui_settings_popup", kSettings);
        ExpectNotBlank(settings);
        EXPECT_EQ(ReadText(title), "Settings");
        // The window's size is chosen here where the game has a window; elsewhere the row is hidden.
        if (InTheWindow()) {
            ASSERT_NO_FATAL_FAILURE(ChooseWindowSize(std::string(kRows) + "/Resolution/Choice"));
        } else {
            EXPECT_FALSE(Shown(std::string(kRows) + "/Resolution")) << "a window size offered without a window";
        }
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kRows) + "/Language/Go"));
        ASSERT_NO_FATAL_FAILURE(Await(kLanguages));
        StopAt("ui_language_select_popup", kLanguages);
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kLanguages) + "/Flag_de"));
        ASSERT_TRUE(WaitFor([&] { return ReadText(title) == "Einstellungen" && ReadText(options) == "Optionen"; }, 5.0))
            << ReadText(title) << " / " << ReadText(options);
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kLanguages) + "/Flag_en"));
        ASSERT_TRUE(WaitFor([&] { return ReadText(title) == "Settings" && ReadText(options) == "Options"; }, 5.0))
            << ReadText(title) << " / " << ReadText(options);
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kLanguages) + "/Close"));
        ASSERT_NO_FATAL_FAILURE(AwaitGone(kLanguages));
        RunFor(0.6f);
        ASSERT_NO_FATAL_FAILURE(Press(std::string(kSettings) + "/Close"));
        ASSERT_NO_FATAL_FAILURE(AwaitGone(kSettings));
        RunFor(1.0f);
    }

    // The settings' window size: the dropdown lists the sizes offered, the window shown among
    // them; choosing the smallest resizes the window, and the presses after it land as before.
    void ChooseWindowSize(const std::string& choice) {
        int before = 0, beforeHeight = 0;
        pictures.gameWindow->GetSize(before, beforeHeight);
        const std::string current = std::to_string(before) + "x" + std::to_string(beforeHeight);
        EXPECT_EQ(ReadText(choice + "/Caption"), current) << "the window's own size is shown";
        ASSERT_NO_FATAL_FAILURE(Press(choice));
        std::string item;
        ASSERT_TRUE(WaitFor([&] {
            for (const auto& path : ui().ListClickable())
                if (path.rfind(choice + "/Dropdown List/Item 0: ", 0) == 0) item = path;
            return !item.empty();
        }, 5.0)) << "the sizes offered\n  clickable:" << Clickable();
        const std::string size = item.substr(item.rfind(": ") + 2);
        int width = 0, height = 0;
        ASSERT_EQ(std::sscanf(size.c_str(), "%dx%d", &width, &height), 2) << size;
        EXPECT_LT(width, before) << "the smallest size offered is " << size;
        EXPECT_NEAR(static_cast<float>(width) / static_cast<float>(height), 1080.0f / 1920.0f, 0.01f) << "the game's shape";
        ASSERT_NO_FATAL_FAILURE(Press(item));
        ASSERT_TRUE(WaitFor([&] {
            int w = 0, h = 0;
            pictures.gameWindow->GetSize(w, h);
            return w == width && h == height;
        }, 5.0)) << "the window did not become " << size;
        EXPECT_EQ(ReadText(choice + "/Caption"), size);
        StopAt("ui_settings_popup_window_size", kSettings, 0.3f);
    }

    // The legs in the order a player meets them; a new area adds its leg here.
    void Session(Gains& gains) {
        ASSERT_NO_FATAL_FAILURE(LegLaunch());
        ASSERT_NO_FATAL_FAILURE(LegTutorial());
        ASSERT_NO_FATAL_FAILURE(LegFirstBattle(gains));
        ASSERT_NO_FATAL_FAILURE(LegQuestStep(gains));
        ASSERT_NO_FATAL_FAILURE(LegCampaign());
        ASSERT_NO_FATAL_FAILURE(LegQuests());
        ASSERT_NO_FATAL_FAILURE(LegParagons());
        ASSERT_NO_FATAL_FAILURE(LegDecks(gains));
        ASSERT_NO_FATAL_FAILURE(LegInbox(gains));
        ASSERT_NO_FATAL_FAILURE(LegShop(gains));
        ASSERT_NO_FATAL_FAILURE(LegVersus(gains));
        ASSERT_NO_FATAL_FAILURE(LegSettings());
        gains.soft = Zeph::PlayerInfo::Get()->SoftCurrency();
        gains.hard = Zeph::PlayerInfo::Get()->HardCurrency();
    }

    TestSupport::LocalBackendOptions backendOptions;
    TestSupport::LocalBackend backend;
    TestSupport::EventRecorder events;
    WalkKit::Pictures pictures;
    std::vector<std::string> stops;
    std::vector<std::string> layoutFaults;   // what the layout checks found at the stops
    std::function<void(const WalkKit::StopView&, const std::string& root)> onStop;
    int scratch = 0;
    Engine::Subscription waitForBackend;   // the frame hook that waits for the backend's answers
    bool drawPictures = true;   // the dead-control check draws none
};

// What the layout checks find today and is mended elsewhere (each a part of the fault's line):
// reported by every walk, failing none. A fault not listed fails the walk.
constexpr const char* kKnownLayoutFaults[] = {
    "text cut: UIRoot/Fullscreen/Popups/ui_campaign_popup/MissionTitle",
    "QuestEntry/Header/Unselected \"",
    "QuestEntry/Header/SelectedHeader \"",
    "ParagonTeamProficiencyEntry/Header and UIRoot/Fullscreen/Screens/ui_paragon_screen/Panel/Detail/Select",
    "/NameBanner/Name \"",
    "MailListEntry/Title \"",
    "ShopItemmonthly_pass/Title \"",
    "Opponent0/WinCaption \"",
};

// What a press can change, seen from outside: what is drawn and clickable, the texts and pictures
// shown, the sounds played, the information lines logged (a control's action names itself there).
struct Fingerprint {
    std::vector<std::string> visible, clickable, texts;
    std::vector<const void*> sprites;   // what each shown image shows
    std::size_t infoLines = 0;
    int sounds = 0;
    bool operator==(const Fingerprint&) const = default;
};

// Presses that choose what is chosen already, and so change nothing: the bar's tab of the screen
// shown, a screen's tab shown, the letter shown. Per stop, the end of the control's path.
struct AlreadyChosen {
    const char* stop;
    const char* control;
};
constexpr AlreadyChosen kAlreadyChosen[] = {
    {"ui_deck_options_screen", "/ui_main_base_screen/BottomBar/Decks"},
    {"ui_mail_and_inventory_screen", "/ui_mail_and_inventory_screen/Tabs/MailTab"},
    {"ui_mail_and_inventory_screen", "/Panel/MailTab/List/Viewport/Content/MailListEntry"},
    {"ui_mail_and_inventory_screen_daily", "/ui_mail_and_inventory_screen/Tabs/DailyTab"},
    {"ui_mail_and_inventory_screen_daily", "/Panel/DailyTab/List/CalendarListEntry"},
    {"ui_quest_popup", "/ui_quest_popup/Tabs/MainQuestTab"},
    {"ui_quest_popup_steps", "/ui_quest_popup/Tabs/MainQuestTab"},
    {"ui_versus_screen", "/ui_main_base_screen/BottomBar/Versus"},
    {"ui_versus_screen", "/ui_versus_screen/Tabs/Versus"},
    {"ui_shop_screen", "/ui_shop_screen/Tabs/featured"},
    {"ui_shop_screen", "/ui_main_base_screen/BottomBar/Shop"},
    {"ui_shop_screen_gems", "/ui_shop_screen/Tabs/currency"},
    {"ui_shop_screen_gems", "/ui_main_base_screen/BottomBar/Shop"},
    // Rows that share a name are pressed as the first of them: the paragon in use, shown already.
    {"ui_paragon_screen", "/Panel/Portraits/Viewport/Content/ParagonEntry"},
};
bool IsAlreadyChosen(const std::string& stop, const std::string& path) {
    return std::any_of(std::begin(kAlreadyChosen), std::end(kAlreadyChosen), [&](const AlreadyChosen& a) {
        const std::string control = a.control;
        return stop == a.stop && path.size() >= control.size() && path.compare(path.size() - control.size(), control.size(), control) == 0;
    });
}

// A press led somewhere the back key does not return from: the scratch session ends there.
struct Diverted {};


TEST_F(Walk, AFirstSessionThroughEveryScreenAndARestartKeepsWhatWasGained) {
#ifdef ZEPH_WALK_PLAIN_PASS_ONLY
    GTEST_SKIP() << "the walk runs in the plain build's pass; under the sanitizers it outlasts the test time-out";
#endif
    Gains gains;
    ASSERT_NO_FATAL_FAILURE(Session(gains));
    std::vector<std::string> known, unknown;
    for (const auto& fault : layoutFaults)
        (std::any_of(std::begin(kKnownLayoutFaults), std::end(kKnownLayoutFaults), [&](const char* k) { return fault.find(k) != std::string::npos; })
             ? known : unknown).push_back(fault);
    std::cout << "[Walk] " << known.size() << " known layout faults:" << WalkKit::Listed(known) << std::endl;
    EXPECT_TRUE(unknown.empty()) << "layout faults (overlapping controls, cut texts, screens drawn through):" << WalkKit::Listed(unknown);
    // The player goes on in German: the language changes, the name does not.
    gains.playerName = Zeph::PlayerInfo::Get()->playerName();
    EXPECT_FALSE(gains.playerName.empty()) << "the new player has a name";
    Pemble::Unity::VuLocalizationManager::Get()->LoadLanguage("de");
    RunFor(0.5f);
    EXPECT_EQ(Zeph::PlayerInfo::Get()->playerName(), gains.playerName) << "renamed by a language change";
    ASSERT_NO_FATAL_FAILURE(Restart());

    auto profile = Zeph::PlayerInfo::Get();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->playerName(), gains.playerName) << "the name after a restart in German";
    EXPECT_TRUE(WaitFor([&] { return ReadText(std::string(kBase) + "/TopBar/PlayerWidget/Name").rfind(gains.playerName, 0) == 0; }, 5.0))
        << "the top bar shows " << ReadText(std::string(kBase) + "/TopBar/PlayerWidget/Name");
    EXPECT_EQ(logs().Count(Engine::LogLevel::Warning, "do not have a display name"), 0u);
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), gains.soft) << "the wallet";
    EXPECT_DOUBLE_EQ(profile->HardCurrency(), gains.hard) << "the gems, the real-money pack's among them";
    EXPECT_EQ(Zeph::PlayerRanking::Get().ranking, gains.ranking) << "the PvP rank";
    EXPECT_EQ(Zeph::PlayerRanking::Get().leagueInfo.league, gains.league) << "the league the win reached";
    EXPECT_EQ(profile->cardInventory.size(), gains.cards) << "the cards, the pulled ones among them";
    const auto* deck = profile->GetCurrentDeck();
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->id, gains.deck) << "the saved deck equipped";
    std::vector<Zeph::SimplifiedCardInfo> deckCards;
    for (const auto& c : deck->cards)
        if (c) deckCards.push_back(c->Simplify());
    EXPECT_TRUE(deckCards == gains.deckCards) << "the saved deck's cards";
    if (!gains.missionWon.empty()) {
        const auto& won = profile->missionsCompleted;
        EXPECT_NE(std::find(won.begin(), won.end(), gains.missionWon), won.end()) << "the won mission " << gains.missionWon;
    }
    auto quest = QuestsManager::Get()->GetQuestInstance(QuestsManager::Get()->GetQuestData(kFirstSteps).get());
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->IsSubquestCompleted(0), gains.firstStepTaken) << "the first quest's step";
    if (gains.firstStepTaken) {
        RunFor(4.0f);
        EXPECT_EQ(ui().Find(kQuestBanner), nullptr) << "its banner, and its reward, not again";
    }
    auto kept = std::dynamic_pointer_cast<Hexling::Unity::LiveOps::BasicMailLetter>(
        Hexling::Unity::LiveOps::VuMailMan::Get()->FindLetterWithGuid(gains.letterGuid));
    ASSERT_NE(kept, nullptr) << "the claimed letter";
    EXPECT_FALSE(kept->isClaimable()) << "its claim does not come back";
    EXPECT_TRUE(WaitFor([&] { return HasLetterTitled(kOperatorLetterTitle); }, 20.0)) << "the operator's letter after the next login";
    EXPECT_NO_FATAL_FAILURE(Await(kMenu)) << "the menu again, the tutorial's intro not again";
    EXPECT_FALSE(Shown(kTutorial));
}

// Stops that show a screen whose controls an earlier stop pressed already: the PvP battle (the
// battle scene's controls are the campaign battle's), the arena after its fight, the gems page
// after its purchase.
constexpr const char* kPressedAtAnEarlierStop[] = {"duel_pvp", "ui_versus_screen_after", "ui_shop_screen_gems_bought"};

// The check runs in shards, each its own test (run side by side): a shard presses the controls of
// every kShards-th screen of the walk, in the order the walk first meets them.
constexpr int kShards = 4;

class WalkControls : public Walk, public ::testing::WithParamInterface<int> {};

// Every control the walk's stops show, pressed once each in a scratch copy of the session: each
// press must change something. A press that leads away (a battle, a screen the back key does not
// close) ends its scratch session; the next one replays the walk to the next control.
TEST_P(WalkControls, NoControlOnAScreenOfTheWalkDoesNothing) {
#ifdef ZEPH_WALK_PLAIN_PASS_ONLY
    GTEST_SKIP() << "the walk runs in the plain build's pass; under the sanitizers it outlasts the test time-out";
#endif
    const int shard = GetParam();
    drawPictures = false;
    ASSERT_NO_FATAL_FAILURE(StartScratchSession());
    std::map<std::string, std::size_t> pressed;   // per stop: how many of its controls were pressed
    std::vector<std::string> dead;
    const auto print = [&] {
        Fingerprint f;
        f.visible = ui().ListVisible();
        f.clickable = ui().ListClickable();
        for (const auto& path : f.visible)
            if (auto text = ui().ReadText(path)) f.texts.push_back(*text);
        for (const auto* image : runtime().FindObjectsOfType<Engine::UI::Image>()) f.sprites.push_back(image->sprite().get());
        f.infoLines = logs().Count(Engine::LogLevel::Info);
        f.sounds = events.Count("eventPlayOneShot");
        return f;
    };
    std::vector<std::string> diverting;   // the presses that ended a scratch session, for the log
    std::vector<std::string> unreachable;   // controls whose path reaches another one, for the log
    std::vector<std::string> screens;   // the stops' names in the order the walk first meets them
    onStop = [&](const WalkKit::StopView& view, const std::string&) {
        if (std::find(screens.begin(), screens.end(), view.name) == screens.end()) screens.push_back(view.name);
        const auto ordinal = std::find(screens.begin(), screens.end(), view.name) - screens.begin();
        if (ordinal % kShards != shard) return;
        if (std::any_of(std::begin(kPressedAtAnEarlierStop), std::end(kPressedAtAnEarlierStop), [&](const char* n) { return view.name == n; })) return;
        auto& next = pressed[view.name];
        while (next < view.clickable.size()) {
            const std::string path = view.clickable[next++];
            // A path that names several controls reaches the first of them only: pressed once.
            if (std::find(view.clickable.begin(), view.clickable.begin() + static_cast<std::ptrdiff_t>(next - 1), path) !=
                view.clickable.begin() + static_cast<std::ptrdiff_t>(next - 1))
                continue;
            const auto before = print();
            // Rows that share a path are reached through the first of them; where that one takes
            // no presses, the row listed cannot be pressed by its path.
            auto* first = ui().Find(path);
            auto* control = first ? first->GetComponent<Engine::UI::Selectable>() : nullptr;
            if (control == nullptr || !control->IsInteractable() || ui().Tap(path) != TapResult::Tapped) {
                unreachable.push_back(view.name + ": " + path);
                continue;
            }
            RunFor(0.6f);
            if (print() == before) {
                if (!IsAlreadyChosen(view.name, path)) dead.push_back(view.name + ": " + path);
                continue;
            }
            for (int backs = 0; backs < 3 && ui().ListClickable() != view.clickable; ++backs) {
                Back();
                RunFor(0.6f);
            }
            if (ui().ListClickable() != view.clickable) {
                diverting.push_back(view.name + ": " + path);
                throw Diverted{};
            }
        }
    };
    bool finished = false;
    for (int session = 0; session < 150 && !finished; ++session) {
        try {
            Gains gains;
            Session(gains);
            finished = true;
        } catch (const Diverted&) {
            screens.clear();
            ASSERT_NO_FATAL_FAILURE(StartScratchSession());
        }
        if (HasFatalFailure()) return;
    }
    std::cout << "[Walk] " << diverting.size() << " presses led away and ended their scratch session:" << WalkKit::Listed(diverting) << std::endl;
    std::cout << "[Walk] " << unreachable.size() << " controls not reached by their paths:" << WalkKit::Listed(unreachable) << std::endl;
    EXPECT_TRUE(finished) << "the scratch sessions did not reach the walk's end";
    EXPECT_TRUE(dead.empty()) << "controls that do nothing:" << WalkKit::Listed(dead);
}

INSTANTIATE_TEST_SUITE_P(Shards, WalkControls, ::testing::Range(0, kShards));

}  // namespace
