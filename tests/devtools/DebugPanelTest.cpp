// The developer tools in the composed game, offline on the shipped data: the panel opened with
// its key, its pages, grid buttons and multi-select options acting on the running game; the
// console beside it; both gone from a production build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Composition.h"
#include "app/LaunchScene.h"
#include "campaign/CampaignManager.h"
#include "core/base/HexlingConstants.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "devtools/DevtoolsComposition.h"
#include "devtools/console/VuDebugGUI.h"
#include "devtools/console/VuDebugWalletPanel.h"
#include "devtools/panel/VuDebuggerPanel.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Driver.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/InputField.h"
#include "profile/CurrencyType.h"
#include "profile/PlayerInfo.h"
#include "services/backend/PlayFabHttp.h"
#include "services/backend/PlayFabSettings.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/EngineTest.h"
#include "tests/support/EventRecorder.h"
#include "ui/debug/VuDebug.h"
#include "ui/debug/VuDebugger.h"

namespace {

using Pemble::Unity::VuDebugger;
using Pemble::Unity::VuDebuggerPanel;

// The fixture launches the whole composed game for each of its tests, waits for the main scene,
// and then works the panel and the console by key presses, taps, typing and direct calls. Effects
// are read back from the game itself, such as the wallet, the chosen mission or the battle events,
// and not just from the tools. Much of the state is process-wide, so set-up has a fixed order and
// tear-down has to undo it before the next test. The last test stands outside the fixture because
// the production flag must be set before the tools are added.
constexpr const char* kPanel = "DebugPanelCanvas/DebugPanel";
constexpr const char* kPages = "DebugPanelCanvas/DebugPanel/Root/Pages";
constexpr const char* kConsole = "DebugConsoleCanvas/DebugConsole";
constexpr const char* kDuelLoading = "UIRoot/Fullscreen/Overlays/ui_duel_loading_screen";

class DebugPanelTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Zeph::ComposeServices({});
        Zeph::RegisterLaunchScene();
        // Watching begins before the scene loads; events raised during the load would otherwise be
        // missed and the wait below would run out.
        events.Watch({"bootstrapCompleted", "combatStarted", "mainSceneLoaded"});
        Engine::SceneManager::LoadScene(Zeph::kLaunchSceneName);
        // Bootstrap must have completed exactly once, while the main scene may have been announced
        // more than once.
        ASSERT_TRUE(RunUntil([&] { return events.Count("bootstrapCompleted") == 1 && events.Count("mainSceneLoaded") >= 1; }, 900));
        RunFor(1.5f);   // the main scene's presses and its screens
    }
    void TearDown() override {
        // The debug options hold callbacks that act on the game, so they are dropped before the
        // services they reach are released.
        VuDebugger::Clear();
        Zeph::ReleaseServices();
        PlayFab::PlayFabHttp::Shutdown();
        PlayFab::PlayFabSettings::ResetSession();
        Hexling::Core::VuEvents::Shutdown();
        Hexling::Core::VuSingletonUtility::Purge();
        // The hooks are static and would otherwise carry over into the next test.
        Hexling::Unity::HexlingLoader::hooks() = {};
        EngineTest::TearDown();
    }
    // Null when there is no debugger and also when the current one is of another type.
    VuDebuggerPanel* Panel() { return dynamic_cast<VuDebuggerPanel*>(VuDebugger::Instance()); }
    // The space key toggles the panel, so it is pressed only when the panel is closed. The step at
    // the end gives the opened panel a frame before the caller looks into it. A failed assertion
    // returns from this helper, not from the test that called it.
    void OpenPanel() {
        ASSERT_NE(Panel(), nullptr);
        if (!Panel()->IsOpen()) ui().PressKey(Engine::KeyCode::Space);
        ASSERT_TRUE(Panel()->IsOpen());
        Step();
    }
    // A tap at the centre of an object, for rows whose objects share their names.
    bool TapOn(Engine::SceneObject* object) {
        if (object == nullptr) return false;
        // The tap is sent whatever the result. The object hit may be a child, such as a button's
        // label, so the walk goes up through the parents; false means that something outside the
        // object took the tap.
        auto* hit = ui().TapPoint(ui().CenterOf(*object));
        for (auto* o = hit; o != nullptr; o = o->parent())
            if (o == object) return true;
        return false;
    }
    double Soft() {
        auto profile = Zeph::PlayerInfo::GetAsIs();
        // -1 stands for "no profile", which keeps it apart from an empty wallet.
        return profile ? profile->SoftCurrency() : -1;
    }
    // The screen drawn off-screen, kept when ZEPH_TEST_PICTURES names a folder.
    void Picture(const std::string& name) {
        const char* folder = std::getenv("ZEPH_TEST_PICTURES");
        if (folder == nullptr || *folder == '\0') return;
        std::string error;
        auto renderer = Engine::SceneRenderer::CreateOffscreen(Engine::Screen::width(), Engine::Screen::height(), &error);
        // A machine that cannot make an off-screen renderer gets no picture, and the test goes on
        // without failing.
        if (!renderer) return;
        // The returned handle is kept in scope until the pixels are read. The step comes after
        // installing so that a frame is drawn into this renderer; with pictures turned on, the
        // game therefore advances one more frame per call.
        auto installed = renderer->Install();
        Step();
        if (auto pixels = renderer->ReadPixels()) pixels->SavePng(std::filesystem::path(folder) / (name + ".png"));
    }

    TestSupport::EventRecorder events;
};

TEST_F(DebugPanelTest, TheSpaceKeyOpensThePanelWhoseCurrencyGridButtonsChangeTheWallet) {
    ASSERT_NE(ui().Find(kPanel), nullptr);
    // The panel object stays in the scene while closed; what comes and goes with opening is its
    // "Root" child.
    EXPECT_EQ(ui().Find(std::string(kPanel) + "/Root"), nullptr) << "closed at start";
    OpenPanel();
    ASSERT_NE(ui().Find(std::string(kPanel) + "/Root"), nullptr);
    EXPECT_EQ(Panel()->Category(), static_cast<int>(Pemble::Unity::VuDebugCategory::Buttons));
    EXPECT_NE(Panel()->FindButton("Play PVE"), nullptr) << "the game's options are on the panel";
    Picture("DebugPanel");

    ASSERT_EQ(Tap(std::string(kPanel) + "/Root/Tabs/ShopTab"), Engine::UI::TapResult::Tapped);
    EXPECT_EQ(Panel()->Category(), static_cast<int>(Pemble::Unity::VuDebugCategory::Shop));
    auto* gridObject = ui().Find(std::string(kPages) + "/Shop/List/Viewport/Content/Soft");
    ASSERT_NE(gridObject, nullptr);
    auto* grid = gridObject->GetComponent<Pemble::Unity::VuDebugButtonGrid>();
    ASSERT_NE(grid, nullptr);
    const auto buttons = grid->buttons();   // 1000, 10000, -1000, zero
    ASSERT_EQ(buttons.size(), 4u);
    auto* label = buttons[0]->sceneObject()->GetComponentInChildren<Engine::UI::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "<b>Soft</b>\n1000");
    // The starting balance comes from the profile, so the checks are relative to it. From 200, for
    // example, the taps give 1200, 200 and 0; adding before subtracting keeps the balance from
    // dropping below where it began.
    const double before = Soft();
    ASSERT_TRUE(TapOn(buttons[0]->sceneObject()));
    EXPECT_DOUBLE_EQ(Soft(), before + 1000);
    ASSERT_TRUE(TapOn(buttons[2]->sceneObject()));
    EXPECT_DOUBLE_EQ(Soft(), before);
    ASSERT_TRUE(TapOn(buttons[3]->sceneObject()));
    EXPECT_DOUBLE_EQ(Soft(), 0);
    Picture("DebugPanelShop");

    ui().PressKey(Engine::KeyCode::Space);
    EXPECT_FALSE(Panel()->IsOpen());
    EXPECT_EQ(ui().Find(std::string(kPanel) + "/Root"), nullptr);
}

// The pick sets up the chosen mission's campaign battle, which then loads.
TEST_F(DebugPanelTest, PlayPveOpensTheChosenMissionsBattle) {
    OpenPanel();
    // The filter ignores case, so "play pve" keeps "Play PVE". Narrowing the list first brings the
    // button to where a tap can hit it.
    ASSERT_TRUE(ui().Type(std::string(kPages) + "/Buttons/Filter", "play pve"));
    Step();
    ASSERT_TRUE(TapOn(Panel()->FindButton("Play PVE")->sceneObject()));
    // An option with choices does not act when pressed; it moves the panel to the page that lists
    // them.
    EXPECT_EQ(Panel()->Category(), static_cast<int>(Pemble::Unity::VuDebugCategory::MultiSelectButtons));
    ASSERT_TRUE(ui().Type(std::string(kPages) + "/MultiSelectButtons/Filter", "story_alley_b_m1"));
    Step();
    // A row here is named after its choice, so it can be tapped by path, unlike the grid buttons.
    ASSERT_EQ(Tap(std::string(kPages) + "/MultiSelectButtons/List/Viewport/Content/story_alley_b_m1"), Engine::UI::TapResult::Tapped);
    auto campaign = Zeph::CampaignManager::Get();
    ASSERT_TRUE(campaign);
    ASSERT_NE(campaign->currentMission(), nullptr);
    EXPECT_EQ(campaign->currentMission()->id, "story_alley_b_m1");
    EXPECT_EQ(Panel()->Category(), static_cast<int>(Pemble::Unity::VuDebugCategory::Buttons)) << "the pick closes the list";
    // The button remembers the pick and shows it on a second line.
    EXPECT_EQ(Panel()->FindButton("Play PVE")->shownText(), "Play PVE\nstory_alley_b_m1");
    EXPECT_EQ(campaign->combatType(), Zeph::CombatType::PVE);
    // Either sign ends the wait: the loading screen being present, or the battle having started.
    EXPECT_TRUE(RunUntil([&] { return ui().Find(kDuelLoading) != nullptr || events.Count("combatStarted") >= 1; }, 300)) << "the battle is on its way";
}

// The console keeps the newest lines only, also while it is not shown, and shows them in order
// when it opens; a snapshot name cannot leave the snapshot folder.
TEST_F(DebugPanelTest, TheLogConsoleIsBoundedAndSnapshotNamesStayInTheirFolder) {
    auto* panel = Panel();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < panel->maximumConsoleEntries + 30; ++i) Engine::Log::Info("console line " + std::to_string(i));
    RunFrames(2);
    // Exact even if the frames logged lines of their own, since a full console stays at its
    // maximum.
    EXPECT_EQ(panel->consoleEntryCount(), static_cast<std::size_t>(panel->maximumConsoleEntries));
    EXPECT_EQ(panel->consoleRowCount(), 0u) << "no rows are built while the console is not shown";
    OpenPanel();
    ASSERT_EQ(Tap(std::string(kPanel) + "/Root/Tabs/ConsoleTab"), Engine::UI::TapResult::Tapped);
    ASSERT_EQ(panel->Category(), static_cast<int>(Pemble::Unity::VuDebugCategory::Console));
    // The rows, top to bottom, hold the newest lines in order, also after the full console took more.
    const auto shownLines = [&] {
        std::vector<std::string> lines;
        if (auto* container = panel->consoleContainer.Get())
            for (int i = 0; i < container->childCount(); ++i)
                if (auto* row = container->GetChild(i)->GetComponent<Pemble::Unity::VuDebugLabel>(); row && row->label.Get())
                    lines.push_back(row->label.Get()->text().substr(0, row->label.Get()->text().find('\n')));
        return lines;
    };
    // More lines while the console is shown, while the panel is closed (its kept rows take them
    // when it opens again) and while another page is shown.
    enum class Where { Shown, Closed, OtherPage };
    // The first round logs nothing and checks the rows as first shown. The others add lines to a
    // console that is already full, so each new line has to push out an old one.
    const struct Round {
        int lines;
        Where where;
    } rounds[] = {{0, Where::Shown}, {1, Where::Shown}, {1, Where::Shown}, {2, Where::Closed}, {1, Where::OtherPage}};
    // The number of the last line logged above, as counting began at 0. It carries on through the
    // rounds, so no line text repeats.
    int newest = panel->maximumConsoleEntries + 29;
    for (const auto& round : rounds) {
        SCOPED_TRACE(newest);
        // Closing or changing the page comes before the logging, so the lines arrive while the
        // console is hidden.
        if (round.where == Where::Closed) panel->SetIsOpen(false);
        if (round.where == Where::OtherPage) panel->SetCategory(static_cast<int>(Pemble::Unity::VuDebugCategory::Shop));
        for (int i = 0; i < round.lines; ++i) {
            Engine::Log::Info("console line " + std::to_string(++newest));
            // Frames run after each line, so lines reach the console one at a time and not as one
            // batch.
            RunFrames(2);
        }
        if (round.where == Where::Closed) {
            // The rows still exist while the panel is closed and can be read, but the newest line
            // must not be in them yet.
            const auto whileClosed = shownLines();
            EXPECT_EQ(std::find(whileClosed.begin(), whileClosed.end(), "console line " + std::to_string(newest)), whileClosed.end())
                << "rows wait until the console is shown";
            panel->SetIsOpen(true);
            Step();
        }
        // No step follows, unlike after reopening the panel, so the rows have to be current as
        // soon as the page is set.
        if (round.where == Where::OtherPage) panel->SetCategory(static_cast<int>(Pemble::Unity::VuDebugCategory::Console));
        const auto lines = shownLines();
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(panel->maximumConsoleEntries));
        // Only this test's lines are read: the frames may log lines of their own between them.
        int expected = newest;
        // Reads from the bottom row up, expecting one number lower for each of this test's lines.
        // With 129 as the newest, the rows must read 129, 128, 127 and so on; a gap, a repeat or a
        // swapped pair fails.
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            if (line->rfind("console line ", 0) != 0) continue;
            ASSERT_EQ(*line, "console line " + std::to_string(expected));
            --expected;
        }
        // Guards against a loop that skipped nearly every row. After k matches expected is newest
        // - k, so with a maximum of 100 at least 51 rows must have been this test's own.
        EXPECT_LT(expected, newest - panel->maximumConsoleEntries / 2);
    }
    Picture("DebugPanelConsole");

    auto* field = panel->newSnapshotNameInputField.Get();
    ASSERT_NE(field, nullptr);
    // A step to the parent folder, a separator, an absolute path and a bare "..": each must be
    // refused with no entry made, so the single entry counted afterwards can only be "before
    // boss". A space in the name is allowed.
    for (const char* name : {"../outside", "a/b", "/absolute", ".."}) {
        SCOPED_TRACE(name);
        field->SetTextWithoutNotify(name);
        panel->CreateNewSnapshot();
        EXPECT_TRUE(panel->snapshotEntries().empty());
    }
    field->SetTextWithoutNotify("before boss");
    panel->CreateNewSnapshot();
    ASSERT_EQ(panel->snapshotEntries().size(), 1u);
    EXPECT_EQ(panel->snapshotEntries()[0]->Snapshot->humanReadableName(), "before boss");
}

// The console: its panels by kind, an unknown panel leaves the shown one, a wallet amount
// multiplied by nothing stays, and a destroyed console counts as absent.
TEST_F(DebugPanelTest, TheConsoleKeepsItsPanelOnUnknownSelectionsAndItsBalancesOnUnreadableValues) {
    auto* gui = dynamic_cast<Hexling::Unity::Debugging::VuDebugGUI*>(Hexling::Unity::VuDebug::debugGUI());
    // The cast gives null for a missing console as well as for one of another type, so this covers
    // both.
    ASSERT_NE(gui, nullptr);
    ASSERT_NE(gui->FindPanel<Hexling::Unity::Debugging::IDebugActionPanel>(), nullptr);
    auto* wallets = gui->FindPanel<Hexling::Unity::Debugging::VuDebugWalletPanel>();
    ASSERT_NE(wallets, nullptr);
    EXPECT_NE(gui->FindPanel<Hexling::Unity::Debugging::IDebugActionPanel>()->FindAction("Gameplay", "Play PVE"), nullptr)
        << "the panel's options reach the console";

    const auto shown = gui->activePanelID();
    gui->SelectPanel(Hexling::Core::HashedString("no.such.panel"));
    // An unknown id must leave three things alone: the selected id, the active panel and that
    // panel being switched on.
    EXPECT_EQ(gui->activePanelID(), shown);
    ASSERT_NE(gui->activePanel(), nullptr);
    EXPECT_TRUE(gui->activePanel()->sceneObject()->activeSelf());

    auto profile = Zeph::PlayerInfo::GetAsIs();
    ASSERT_TRUE(profile);
    profile->SetSoftCurrency(500);
    auto* view = wallets->detailsPanelCurrencyView.Get();
    ASSERT_NE(view, nullptr);
    // The view is pointed at the currency and the wallet by hand, so no selection in the wallet
    // list is needed. The balance was set to 500 above to make the sums below independent of the
    // profile.
    view->currencyID = Hexling::Core::HashedString("Soft");
    view->wallet = profile->SecureWallet;
    auto* input = view->customValueInput.Get();
    ASSERT_NE(input, nullptr);
    // Each text guards against a different misreading. If "" counted as 0, multiplying would wipe
    // the balance. If "1e" were read up to its first digit as 1, multiplying would hide that but
    // adding would give 501, which is why both actions run.
    for (const char* text : {"", "lots", "1e"}) {
        SCOPED_TRACE(text);
        input->SetTextWithoutNotify(text);
        view->MultiplyCustomValue();
        view->AddCustomValue();
        EXPECT_DOUBLE_EQ(profile->SoftCurrency(), 500);
    }
    input->SetTextWithoutNotify("3");
    view->MultiplyCustomValue();
    // 500 times 3 is 1500: the view does work on a readable number, so the unchanged balances
    // above came from the texts.
    EXPECT_DOUBLE_EQ(profile->SoftCurrency(), 1500);

    Engine::Object::Destroy(ui().Find(kConsole));
    // The destroyed object is gone after a step; from then on the accessor gives null and a
    // donated button is turned down instead of reaching a dead console.
    Step();
    EXPECT_EQ(Hexling::Unity::VuDebug::debugGUI(), nullptr);
    EXPECT_EQ(Hexling::Unity::VuDebug::DonateActionButton("Other", "After", [] {}), nullptr);
}

// A production build: the overlays destroy themselves as they wake and take their canvases with
// them; every entry point does nothing.
TEST(DebugToolsInProduction, NoToolExistsAndEveryEntryPointIsANoOp) {
    TestSupport::EngineEnvironment env;
    Zeph::ComposeServices({});
    // Set before the tools are added, because the overlays look at it as they wake. The step that
    // follows lets their destruction take effect before the lookups.
    Hexling::Core::HexlingConstants::isProductionBuild = true;
    Zeph::DevtoolsComposition::AddDebugTools();
    env.Step(1.0f / 60);
    Engine::UI::Driver driver(env.runtime());
    EXPECT_EQ(driver.Find("DebugPanelCanvas"), nullptr);
    EXPECT_EQ(driver.Find("DebugConsoleCanvas"), nullptr);
    EXPECT_EQ(VuDebugger::Instance(), nullptr);
    EXPECT_EQ(Hexling::Unity::VuDebug::debugGUI(), nullptr);
    bool pressed = false;
    VuDebugger::AddGeneralButton("Gameplay", "Press me", Pemble::Unity::VuDebugButtonAction([&] { pressed = true; }));
    // The button added above was never kept, and pressing it answers notInThisBuild, so a caller
    // can tell a production build from a mistyped name.
    EXPECT_EQ(VuDebugger::Press("Press me"), VuDebugger::Pressed::notInThisBuild);
    EXPECT_FALSE(VuDebugger::RemoveGeneralButton("Press me"));
    EXPECT_FALSE(pressed);
    // The flag is static and must be put back, or later tests in the same process would run as a
    // production build.
    Hexling::Core::HexlingConstants::isProductionBuild = false;
    VuDebugger::Clear();
    Zeph::ReleaseServices();
}

}  // namespace
