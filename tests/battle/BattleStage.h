#pragma once
// The battle tests' stage: the composed game launched offline on the shipped data, past the
// tutorial's first steps, with every content lock open; helpers to enter a mission's battle
// the way the debug panel does, to find the battle scene's controller and to run a battle.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Composition.h"
#include "app/LaunchScene.h"
#include "bench/combat/replay/BattleReplay.h"
#include "battle/MainCombatBehaviour.h"
#include "battle/devtools/BattleDebugTools.h"
#include "campaign/CampaignManager.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/loader/VuSingletonUtility.h"
#include "engine/scene/Scene.h"
#include "ui/debug/VuDebugger.h"
#include "frontend/sequences/VuSequenceManager.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"
#include "services/backend/PlayFabHttp.h"
#include "services/backend/PlayFabSettings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LogRecorder.h"
#include "ui/manager/VuUIManager.h"

namespace BattleTests {

constexpr const char* kTutorial = "TutorialRoot/Tutorial/ui_tutorial_dialogue_popup";
constexpr const char* kMenu = "UIRoot/Fullscreen/Screens/ui_main_menu_screen";
constexpr const char* kWinLose = "UIRoot/Fullscreen/Screens/ui_win_lose_screen";
constexpr const char* kHud = "Duel/HUD";
constexpr const char* kReveal = "UIRoot/Fullscreen/Popups/ui_gacha_result_popup";

class BattleStage : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Zeph::ComposeServices({});
        Zeph::RegisterLaunchScene();
        events.Watch({"bootstrapCompleted", "mainSceneLoaded", "combatStarted", "combatFinished", "missionCompleted", "missionCompletedOrReplayed",
                      "replayedMissionCompleted", "campaignCompleted", "gameSavedSuccessfully", "resetDraggableCards", "waitingForStartCombatSignal",
                      "simpleSequenceClipCompleted"});
        Engine::SceneManager::LoadScene(Zeph::kLaunchSceneName);
        ASSERT_TRUE(RunUntil([&] { return events.Count("bootstrapCompleted") == 1; }, 900));
        // The tutorial waits for the first battle; these tests choose their battles.
        if (auto* sequences = Pemble::Unity::Experimental::VuSequenceManager::Get()) sequences->isSequencingEnabled = false;
        RunFrames(30);
        Pemble::Unity::UI::VuUIManager::Get()->DespawnAllIDs("ui_tutorial_dialogue_popup");
        ASSERT_TRUE(RunUntil([&] { return ui().Find(kTutorial) == nullptr; }, 240));
        profile = Zeph::PlayerInfo::Get();
        ASSERT_TRUE(profile);
        profile->UnlockContent("*");
        // Watched battles are not held by skill tips (they wait for a tap); the tip tests turn them on.
        profile->settingsController.localSettings->SetBool(Hexling::Core::HashedString("skillTipsEnabled"), false);
        campaign = Zeph::CampaignManager::Get();
        ASSERT_TRUE(campaign);
    }
    void TearDown() override {
        Pemble::Unity::VuDebugger::Clear();
        Zeph::ReleaseServices();
        PlayFab::PlayFabHttp::Shutdown();
        PlayFab::PlayFabSettings::ResetSession();
        Hexling::Core::VuEvents::Shutdown();
        Hexling::Core::VuSingletonUtility::Purge();
        Hexling::Unity::HexlingLoader::hooks() = {};
        EngineTest::TearDown();
    }

    static bool TutorialStepShown() {
        auto ui = Pemble::Unity::UI::VuUIManager::Get();
        auto handle = ui ? ui->GetHandleForID("ui_tutorial_dialogue_popup") : nullptr;
        return handle && handle->state() == Pemble::Unity::UI::UIResourceState::Visible;
    }
    Zeph::MainCombatBehaviour* Controller() {
        auto* duel = ui().Find("Duel");
        return duel ? duel->GetComponent<Zeph::MainCombatBehaviour>() : nullptr;
    }
    // The mission's battle through the debug panel's way in; true once the battle runs.
    bool EnterMission(const std::string& missionID) {
        if (!Zeph::BattleDebugTools::StartMissionBattle(missionID)) return false;
        return RunUntil([&] { return Controller() != nullptr && Controller()->isGameRunning; }, 600);
    }
    // A fresh tuning table: the given values first, then the shipped ones (the first of a key wins).
    void Retune(const std::vector<std::pair<std::string, std::string>>& values) {
        Pemble::Core::VuStaticVariables::Dump();
        auto table = Pemble::Core::VuStaticVariables::GetOrConstruct();
        for (const auto& [key, value] : values) table->AddPair(key, value);
        CombatReplay::ReplayWorld::LoadShippedTuning();
    }
    // Continue on the win/lose screen, claim every reward the reveal lands, and run until `back`
    // holds; the number of claims is kept in `claims`.
    bool LeaveTheBattle(const std::function<bool()>& back, int maxFrames = 1200, int* claims = nullptr) {
        if (Tap(std::string(kWinLose) + "/Window/ContinueButton") != Engine::UI::TapResult::Tapped) return false;
        int claimed = 0;
        const bool done = RunUntil([&] {
            auto* claim = ui().Find(std::string(kReveal) + "/Claim");
            if (claim && claim->activeInHierarchy() && Tap(std::string(kReveal) + "/Claim/Button") == Engine::UI::TapResult::Tapped) ++claimed;
            return back();
        }, maxFrames);
        if (claims) *claims = claimed;
        return done;
    }
    bool RunToOutcome(int maxFrames = 60000) {
        return RunUntil([&] { auto* c = Controller(); return c == nullptr || !c->isGameRunning; }, maxFrames);
    }

    TestSupport::EventRecorder events;
    TestSupport::LogRecorder logs;
    std::shared_ptr<Zeph::PlayerInfo> profile;
    std::shared_ptr<Zeph::CampaignManager> campaign;
};

}  // namespace BattleTests
