// The battle's debug-panel options and the fake frame drops.
#include "battle/devtools/BattleDebugTools.h"

#include <algorithm>
#include <cmath>

#include "battle/MainCombatBehaviour.h"
#include "battle/devtools/CardAnimViewers.h"
#include "battle/devtools/DebugDecks.h"
#include "campaign/CampaignBattle.h"
#include "campaign/CampaignManager.h"
#include "cards/CharacterManager.h"
#include "cards/EnumText.h"
#include "core/base/VuLogger.h"
#include "core/math/VuRandomizer.h"
#include "engine/frame/Time.h"
#include "engine/scene/Scene.h"
#include "frontend/FrontendText.h"
#include "ui/debug/VuDebugger.h"
#include "frontend/mainscene/MainScene.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

using Pemble::Unity::VuDebugger;

namespace {

// These labels are also the keys by which RemoveButtons takes the buttons away again.
constexpr const char* kForceWin = "Force Win";
constexpr const char* kForceLose = "Force Lose";
constexpr const char* kCompleteGame = "Complete Game";
constexpr const char* kToggleFrameDrops = "Toggle Frame Drops";
constexpr const char* kDuplicateCards = "Team Attack Duplicate Cards";
constexpr const char* kForceDrawCard = "Force draw card";
constexpr const char* kForceDrawTeam = "Force draw team";
// "default" removes the debug deck in both draw options, while "none" is handed on as a choice
// like any other.
constexpr const char* kDefault = "default";
constexpr const char* kNone = "none";

// The battle of the running battle scene's controller, through its handle.
PlayerInstance* HomeSide(const Engine::Ref<MainCombatBehaviour>& self) {
    // Returns null when the controller, its battle or the home side is missing, and the draw
    // options then do nothing.
    auto* behaviour = self.Get();
    auto* battle = behaviour ? behaviour->combatInstance() : nullptr;
    return battle ? battle->homeTeam() : nullptr;
}

void SetPhase(const Engine::Ref<MainCombatBehaviour>& self, CombatPhase phase) {
    auto* behaviour = self.Get();
    if (auto* battle = behaviour ? behaviour->combatInstance() : nullptr) battle->setPhase(phase);
}

}  // namespace

std::vector<std::string> BattleDebugTools::ForceDrawCardOptions() {
    std::vector<std::string> cards;
    if (const auto catalogue = CharacterManager::GetAsIs()) {
        for (const auto& definition : catalogue->DebugGetAllCardData()) {
            if (!definition) continue;
            // The id must stay on the first line, because the button's handler cuts the choice at
            // the first line break to get it back. The rest is only for display.
            cards.push_back(definition->id + "\n<b><color=#a020f0>" + FrontendText::Localize(definition->nameLocalizationKey) +
                            "</color></b>\n" + EnumName(definition->team));
        }
    }
    // Sorting comes before the two fixed entries are put in front, so those stay on top. As each
    // text begins with the id, the cards are ordered by id.
    std::sort(cards.begin(), cards.end());
    std::vector<std::string> options{kDefault, kNone};
    options.insert(options.end(), cards.begin(), cards.end());
    return options;
}

std::vector<std::string> BattleDebugTools::ForceDrawTeamOptions() {
    std::vector<std::string> options{kDefault, kNone};
    // The names written here are turned back into teams by ParseEnum when one is chosen.
    EnumForEach<CardTeam>([&](CardTeam team) { options.push_back(EnumName(team)); });
    return options;
}

void BattleDebugTools::AddButtons(MainCombatBehaviour& behaviour) {
    if (!VuDebugger::isAvailable()) return;
    // The buttons can outlive the battle scene, so they capture a handle and look the controller
    // up on each press instead of keeping a reference to it.
    const Engine::Ref<MainCombatBehaviour> self(&behaviour);
    VuDebugger::SetCategoryPriority(CATEGORY_GAMEPLAY, -2);
    VuDebugger::SetCategoryPriority(CATEGORY_PLAYER_DRAW, -1);
    VuDebugger::AddGeneralButton(CATEGORY_GAMEPLAY, kForceWin, [self]() -> std::optional<std::string> {
        SetPhase(self, CombatPhase::HomeTeamWon);
        return std::nullopt;
    });
    VuDebugger::AddGeneralButton(CATEGORY_GAMEPLAY, kForceLose, [self]() -> std::optional<std::string> {
        SetPhase(self, CombatPhase::AwayTeamWon);
        return std::nullopt;
    });
    VuDebugger::AddGeneralButton(CATEGORY_GAMEPLAY, kCompleteGame, [self]() -> std::optional<std::string> {
        if (auto* controller = self.Get()) controller->CompleteGame();
        return std::nullopt;
    });
    VuDebugger::AddGeneralButton(CATEGORY_GAMEPLAY, kToggleFrameDrops, [self]() -> std::optional<std::string> {
        auto* controller = self.Get();
        if (controller == nullptr) return std::nullopt;
        const bool wasOn = controller->mFakeFrameDropsActive;
        controller->mFakeFrameDropsActive = !wasOn;
        // Toggling restarts the countdown, so the first stall comes about two seconds after
        // switching on.
        controller->mFakeFrameDropTimer = 2.0f;
        return std::string(wasOn ? "Fake Frame Drops On" : "Fake Frame Drops Off");
    });
    // This flag lives on the player's profile and not on the battle, so no controller is needed.
    VuDebugger::AddGeneralButton(CATEGORY_GAMEPLAY, kDuplicateCards, []() -> std::optional<std::string> {
        const auto profile = PlayerInfo::Get();
        if (!profile) return std::nullopt;
        profile->teamAttackDuplicateCardTrigger = !profile->teamAttackDuplicateCardTrigger;
        return std::string(profile->teamAttackDuplicateCardTrigger ? "Duplicate will trigger" : "Duplicate will not trigger");
    });
    // The option list is built once, here. If the card catalogue is not there yet, the button
    // offers just "default" and "none".
    VuDebugger::AddMultiSelectButton(CATEGORY_PLAYER_DRAW, kForceDrawCard, ForceDrawCardOptions(), [self](const std::string& choice) {
        auto* home = HomeSide(self);
        if (home == nullptr) return;
        // Both draw options write the same debugDeck: the latest choice replaces the other one,
        // and "default" in either clears it. For "none" there is no line break, so the whole text
        // is passed as the id.
        if (choice == kDefault) home->debugDeck.reset();
        else home->debugDeck = std::make_shared<ConstantCardDebugDeck>(choice.substr(0, choice.find('\n')));
    }, true);
    VuDebugger::AddMultiSelectButton(CATEGORY_PLAYER_DRAW, kForceDrawTeam, ForceDrawTeamOptions(), [self](const std::string& choice) {
        auto* home = HomeSide(self);
        if (home == nullptr) return;
        // A text that does not parse as a team falls back to CardTeam::None.
        if (choice == kDefault) home->debugDeck.reset();
        else home->debugDeck = std::make_shared<ConstantTeamDebugDeck>(ParseEnum<CardTeam>(choice).value_or(CardTeam::None));
    }, true);
    // A button added above must be listed here too, or RemoveButtons will leave it in the panel.
    behaviour.m_debugButtons = {kForceWin, kForceLose, kCompleteGame, kToggleFrameDrops, kDuplicateCards, kForceDrawCard, kForceDrawTeam};
}

void BattleDebugTools::RemoveButtons(MainCombatBehaviour& behaviour) {
    for (const auto& label : behaviour.m_debugButtons) VuDebugger::RemoveGeneralButton(label);
    // Emptying the list makes a second removal do nothing.
    behaviour.m_debugButtons.clear();
}

// Counts down by frame time, so it is meant to run once per frame. The frame in which the timer
// runs out is stalled, and the next one draws a new wait of 1 to 2 seconds.
void MainCombatBehaviour::RunFakeFrameDrops() {
    if (!mFakeFrameDropsActive) return;
    if (mFakeFrameDropTimer > 0.0f) {
        mFakeFrameDropTimer -= Engine::Time::deltaTime();
        if (mFakeFrameDropTimer <= 0.0f) {
            // A deliberate stall of the frame, as a slow device would have.
            volatile double sink = 0.0;
            // The volatile sink forces the sum to be stored on each pass, so the compiler cannot
            // drop the loop as having no effect.
            for (int i = 0; i < 5000000; ++i) sink = sink + std::pow(0.99, i / 1000.0);
        }
    } else {
        mFakeFrameDropTimer = Hexling::Core::Math::VuRandomizer::Range(1.0f, 2.0f);
    }
}

// ---- the front end's "Start Battle" ----

bool BattleDebugTools::StartMissionBattle(const std::string& missionID) {
    const auto manager = CampaignManager::Get();
    const auto place = manager ? manager->FindMissionPlace(missionID) : std::nullopt;
    const auto* mission = manager ? manager->GetMissionData(missionID) : nullptr;
    // A missing manager leaves both mission and place empty, so this one check also covers the use
    // of manager below. Story and campaign are tested because they are dereferenced there.
    if (!mission || !place || !place->story || !place->campaign) {
        Hexling::Core::VuLogger::LogWarning("Debug", "[BattleDebugTools] No campaign place for the mission \"" + missionID + "\"");
        return false;
    }
    // The battle is stored on the manager before the scene change is asked for, so it is already
    // in place when that begins.
    manager->combatInfo = CampaignBattle::FromPVE(place->map, *place->story, *place->campaign, *mission);
    return MainScene::GoPVE(false);
}

void BattleDebugTools::AddStartBattleOption() {
    if (!VuDebugger::isAvailable()) return;
    // Looking up the existing labels lets this be called repeatedly without adding a button twice.
    const auto labels = VuDebugger::ButtonLabels();
    if (std::find(labels.begin(), labels.end(), CARD_VIEWERS) == labels.end())
        VuDebugger::AddMultiSelectButton(CARD_VIEWERS, {CardAnimViewer::SCENE, CardImageMaskPreviewer::SCENE},
                                         [](const std::string& scene) { Engine::SceneManager::LoadScene(scene); }, true);
    if (std::find(labels.begin(), labels.end(), START_BATTLE) != labels.end()) return;
    const auto manager = CampaignManager::Get();
    // With no manager or no missions yet, the option is left out, and a later call can still add
    // it.
    if (!manager) return;
    auto missions = manager->missionIDs();
    if (missions.empty()) return;
    // The result of the start is dropped here, so a mission without a campaign place shows up only
    // as the logged warning.
    VuDebugger::AddMultiSelectButton(START_BATTLE, std::move(missions), [](const std::string& id) { StartMissionBattle(id); }, true);
}

}  // namespace Zeph
