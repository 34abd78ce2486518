// The battle scene controller: set-up, speed, auto-play, pause, forfeit and the frame.
//   Set-up        Start, SetUpBattle, StartCombat and the portraits' slide-in
//   Controls      speed, auto-play, the pause menu, the forfeit prompt, the pause events
//   Frame         Update, the engine step
#include "battle/MainCombatBehaviour.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "battle/devtools/BattleDebugTools.h"
#include "battle/hud/CombatUI.h"
#include "battle/screens/TeamSkillPopup.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignManager.h"
#include "combat/CombatAI.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/math/Randomizers.h"
#include "core/math/VuRandomizer.h"
#include "core/reflection/TypeRegistry.h"
#include "core/reflection/VuInstanceImporter.h"
#include "engine/frame/Time.h"
#include "frontend/FrontendText.h"
#include "frontend/mainscene/MainScene.h"
#include "frontend/sequences/VuSequenceManager.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"
#include "ui/tween/GOTweaker.h"


namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Pemble::Unity::UI::VuUIManager;

namespace {

constexpr const char* kCallingType = "Zeph.MainCombatBehaviour";
constexpr const char* kBattleSettingsPopup = "ui_settings_popup_battle";

// Gives NaN when the tuning table is not loaded, so callers must cope with it: the speed code
// tests isfinite, and the slide-ins use comparisons that NaN fails.
float TuningFloat(const char* key) {
    const auto table = Pemble::Core::VuStaticVariables::instance();
    return table ? table->GetFloat(key) : std::nanf("");
}

}  // namespace

std::atomic<bool> MainCombatBehaviour::isSimulationRunning{false};
std::atomic<std::int64_t> MainCombatBehaviour::s_stepStartedAtMs{0};

// ---- speed ----

float MainCombatBehaviour::gameplaySpeedBeforeModifiers() const {
    // A tutorial mission ignores the player's preferred speed, so isTutorialMission has to be set
    // before the speed is first applied.
    if (isTutorialMission) return 1.0f;
    const auto profile = PlayerInfo::Get();
    return profile ? profile->preferredCombatTimeScale() : 1.0f;
}

float MainCombatBehaviour::gameplaySpeedAfterModifiers() const {
    const float modifier = TuningFloat("combatSpeedMultiplier");
    // The tuning value is added to the speed, not multiplied: a preference of 2 with a modifier of
    // 0.5 runs at 2.5. A value that is not finite adds nothing.
    return gameplaySpeedBeforeModifiers() + (std::isfinite(modifier) ? modifier : 0.0f);
}

std::string MainCombatBehaviour::GetSpeedIndicatorLocalizationKey(float speed) {
    // The cast drops the fraction, so 2.5 picks the key for 2. Speeds outside 1 to 3 give an empty
    // key.
    switch (static_cast<int>(speed)) {
        case 1: return "combat_speed_slow";
        case 2: return "combat_speed_fast";
        case 3: return "combat_speed_fastest";
        default: return {};
    }
}

void MainCombatBehaviour::RefreshSpeedLabel() {
    auto* label = speedIndicatorLabel.Get();
    if (label == nullptr) return;
    // Shows the speed before the tuning modifier, so the label can read lower or higher than the
    // time scale really applied. The key uses the whole number, the text parameter the full value.
    const float speed = gameplaySpeedBeforeModifiers();
    label->setText(FrontendText::Localize(GetSpeedIndicatorLocalizationKey(std::trunc(speed)), {{"timeScale", speed}}));
}

void MainCombatBehaviour::OnSpeedButtonPressed() {
    if (const auto profile = PlayerInfo::Get()) profile->AdvanceCombatTimeScale();
    // Set after the profile has advanced, because the speed is read back from the profile.
    Engine::Time::SetTimeScale(gameplaySpeedAfterModifiers());
    RefreshSpeedLabel();
}

// ---- set-up ----

void MainCombatBehaviour::Start() {
    VuBaseMonoBehaviour::Start();
    // A button not assigned in the scene is skipped, and the connections of the others are kept in
    // m_buttons.
    const auto bind = [this](const Engine::Ref<Engine::UI::Button>& button, void (MainCombatBehaviour::*action)()) {
        if (auto* b = button.Get()) m_buttons.push_back(b->onClick.Connect([this, action] { (this->*action)(); }));
    };
    bind(speedButton, &MainCombatBehaviour::OnSpeedButtonPressed);
    bind(autoPlayButton, &MainCombatBehaviour::ToggleAutoPlay);
    bind(pauseGameButton, &MainCombatBehaviour::OpenPauseMenu);
    bind(completeGameButton, &MainCombatBehaviour::CompleteGame);
    // The pause menu is the battle settings popup: a build without one shows no pause control.
    if (auto* pause = pauseGameButton.Get(); pause && !MainScene::IsScreenAvailable(kBattleSettingsPopup)) pause->sceneObject()->SetActive(false);
    SetUpBattle();
}

void MainCombatBehaviour::SetUpBattle() {
    if (m_setUp) return;
    // Set before the manager is looked up, so a set-up that fails for want of a manager is not
    // tried again.
    m_setUp = true;
    const auto manager = CampaignManager::Get();
    if (!manager) {
        VuLogger::LogError("Combat", "[MainCombatBehaviour] No campaign manager holds a battle setup; the battle scene has nothing to run");
        return;
    }
    // A reference to the manager's own record, so the in-combat flag and start time written below
    // are seen by everything else that reads the current setup.
    auto& setup = manager->combatInfo;
    currentMission = setup.mission;
    // While this is set, the campaign adapter neither marks the setup as used nor replaces it with
    // the next battle.
    setup.isInCombat = true;
    // Must come before the time scale is applied, as the speed depends on it. A mission counts as
    // a tutorial when it has a restart sequence for replays.
    isTutorialMission = currentMission && !currentMission->restartSequenceOnReplay.empty();
    Engine::Time::SetTimeScale(gameplaySpeedAfterModifiers());
    RefreshSpeedLabel();
    BattleDebugTools::AddButtons(*this);
    HoldEndOfBattleScreens();
    setup.combatActualStartTime = Hexling::Core::DateTime::Now();

    // The battle's own randomizer, so that what the presentation draws never moves the battle's draws.
    battleSeed = static_cast<std::uint32_t>(Hexling::Core::Math::VuRandomizer::Next());
    // Keeps only the CombatInfo part; mission, story and the other campaign fields are not handed
    // to the combat instance.
    const CombatInfo copy = setup;
    m_combatInstance = std::make_unique<CombatInstance>(copy, std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(battleSeed));
    AIType aiType = setup.opponentAIType;
    // The stored value may be outside the three known types; it is then logged and the battle goes
    // on with the standard AI. Only the away team gets an AI here, the home team through
    // ToggleAutoPlay.
    if (aiType != AIType::Standard && aiType != AIType::Iterative && aiType != AIType::Random) {
        VuLogger::LogErrorFormat("Combat", "Unknown AI type \"{0}\", using standard instead", static_cast<int>(aiType));
        aiType = AIType::Standard;
    }
    m_combatInstance->SetAI(PlayerTeam::AwayTeam, CombatAI::Create(aiType));

    m_sides.combatType = setup.combatType;
    m_sides.opponentAvatarID = setup.opponent ? setup.opponent->avatarID : std::string();
    // Installed before the HUD sets up its paragons, and withdrawn in OnDestroy by clearing the
    // token.
    m_sidesInstalled = ParagonWidget::battleSides().Install(m_sides);
    if (auto* hud = combatUI.Get()) hud->SetupParagons(m_combatInstance->homeTeam()->paragonPtr(), m_combatInstance->awayTeam()->paragonPtr());

    auto& importer = Hexling::Core::VuInstanceImporter::defaultActivator();
    // The combat instance is given plain pointers while m_createdObservers keeps the objects.
    // Moving the owning pointer into the list does not move the observer, so the registered
    // address stays valid until OnDestroy clears the list.
    for (auto& observer : importer.ImportAll<ICombatObserver>(kCallingType)) {
        observer->setController(m_combatInstance.get());
        m_combatInstance->RegisterCombatObserver(observer.get());
        m_createdObservers.push_back(std::move(observer));
    }
    // One observer instance serves both teams, so it hears about home and away alike.
    for (auto& observer : importer.ImportAll<IPlayerObserver>(kCallingType)) {
        m_combatInstance->homeTeam()->RegisterPlayerObserver(observer.get());
        m_combatInstance->awayTeam()->RegisterPlayerObserver(observer.get());
        m_createdPlayerObservers.push_back(std::move(observer));
    }

    if (manager->shouldWaitForCombatStartSignal) {
        // Registered before the waiting event goes out, so a listener that answers at once with
        // the start signal is heard.
        VuEvents::RegisterEventListener(EVENT_START_COMBAT_SIGNAL, *this, [this] { StartCombat(); });
        VuEvents::DispatchEvent(EVENT_WAITING_FOR_START_COMBAT_SIGNAL);
    } else {
        StartCombat();
    }
    const auto profile = PlayerInfo::Get();
    // The hint overlay receives raw pointers to the combat instance and the HUD, so it depends on
    // both staying alive while it uses them.
    if (profile && profile->isCombatHintsEnabled) {
        if (const auto ui = VuUIManager::Get()) {
            EventParamsInfo arguments;
            arguments.Set("combatInstance", m_combatInstance.get());
            arguments.Set("combatUI", combatUI.Get());
            ui->Spawn("ui_combat_card_hint_overlay", arguments);
        }
    }
    VuEvents::RegisterEventListener(EVENT_PAUSE_COMBAT, *this, [this](const EventParamsInfo& p) { OnPauseGame(p); });
    VuEvents::RegisterEventListener(EVENT_RESUME_COMBAT, *this, [this](const EventParamsInfo& p) { OnResumeGame(p); });
    VuEvents::RegisterEventListener(EVENT_FORFEIT_COMBAT, *this, [this] { Forfeit(); });
}

void MainCombatBehaviour::StartCombat() {
    // A repeated start signal has no effect once the battle runs.
    if (isGameRunning) return;
    combatStartTime = Hexling::Core::DateTime::Now();
    isGameRunning = true;
    const auto manager = CampaignManager::Get();
    // The request to wait holds for one battle; the next one starts directly unless the flag is
    // set again.
    if (manager) manager->shouldWaitForCombatStartSignal = false;
    if (auto* hud = combatUI.Get()) hud->ShowMuteButton(true);
    // A copy, so both events below carry the same setup even if a listener of the first changes
    // the manager's record. Without a manager an empty record is sent.
    const CampaignCombatInfo setup = manager ? manager->combatInfo : CampaignCombatInfo{};
    const auto dispatch = [&](const std::string& name) {
        VuEvents::DispatchEventWithNamedParameters(name, std::string(PARAM_COMBAT_INFO), setup, std::string(PARAM_PLAYER_PARAGON),
                                                   m_combatInstance ? m_combatInstance->paragon(PlayerTeam::HomeTeam) : nullptr,
                                                   std::string(PARAM_OPPONENT_PARAGON),
                                                   m_combatInstance ? m_combatInstance->paragon(PlayerTeam::AwayTeam) : nullptr);
    };
    dispatch(EVENT_COMBAT_STARTED);
    // Sent a second time under a name with the mission id appended, as in name:m1 for a mission
    // m1, so listeners can wait for one particular mission.
    if (setup.mission) dispatch(std::string(EVENT_COMBAT_STARTED) + ":" + setup.mission->id);
    // Without a container no slide-in runs, so the event that ends it is not sent from here
    // either.
    if (profilesContainer.Get() != nullptr) StartCoroutine(AnimateInProfilesContainer(), "MainCombatBehaviour.AnimateInProfilesContainer");
}

Engine::Routine MainCombatBehaviour::AnimateInProfilesContainer() {
    auto* container = profilesContainer.Get();
    if (container == nullptr) co_return;
    const float duration = TuningFloat("duelProfileAnimateInTime");
    const Engine::Vector2 start = container->anchoredPosition;
    // Remembered for AnimateOutProfilesContainer, which slides the container back to this place.
    profilesInitialPosition = Engine::Vector3{start.x, start.y, 0.0f};
    const Engine::Vector2 end{0.0f, start.y};
    float elapsed = 0.0f;
    while (true) {
        elapsed += Engine::Time::deltaTime();
        // With a duration of 0.5 and 0.2 elapsed, t is 0.4: a container starting at x = -300
        // stands at -180 and the bottom bar's alpha is 0.6. A zero, negative or NaN duration gives
        // 1, the end position at once.
        const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        // Looked up again on each pass, because the object may have been destroyed while the
        // coroutine was waiting for a frame.
        if (auto* rect = profilesContainer.Get()) rect->anchoredPosition = Engine::Vector2{start.x + (end.x - start.x) * t, start.y};
        if (auto* group = bottomBarCanvasGroup.Get()) group->alpha = 1.0f - t;
        // Written as a negation so that a NaN duration also ends the loop; elapsed >= duration
        // would be false and never stop.
        if (!(elapsed < duration)) break;
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
    if (auto* rect = profilesContainer.Get()) rect->anchoredPosition = end;
    VuEvents::DispatchEvent(EVENT_PARAGONS_ANIMATED_IN);
}

Engine::Routine MainCombatBehaviour::AnimateOutProfilesContainer() {
    // Done before the container check, so the play objects go even in a scene without a container.
    if (auto* hud = combatUI.Get()) hud->DespawnPlayObjects();
    auto* container = profilesContainer.Get();
    if (container == nullptr) co_return;
    // The way out takes half the time of the way in: a tuning value of 0.6 gives 0.3.
    const float duration = TuningFloat("duelProfileAnimateInTime") * 0.5f;
    const Engine::Vector2 start = container->anchoredPosition;
    // Filled in by the slide-in, so that has to have started first for the container to return to
    // its original place.
    const Engine::Vector2 end{profilesInitialPosition.x, profilesInitialPosition.y};
    float elapsed = 0.0f;
    while (true) {
        elapsed += Engine::Time::deltaTime();
        const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        if (auto* rect = profilesContainer.Get()) rect->anchoredPosition = Engine::Vector2{start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t};
        if (!(elapsed < duration)) break;
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
    if (auto* rect = profilesContainer.Get()) rect->anchoredPosition = end;
}

// ---- controls ----

void MainCombatBehaviour::ToggleAutoPlay() {
    if (!m_combatInstance) return;
    auto* home = m_combatInstance->homeTeam();
    const bool hadAI = home != nullptr && home->ai != nullptr;
    // Whether the home team has an AI is itself the auto-play state: an existing one is removed,
    // which turns auto-play off, and a missing one is created. Label colour and HUD flag follow,
    // green for on and white for off.
    m_combatInstance->SetAI(PlayerTeam::HomeTeam, hadAI ? nullptr : CombatAI::Create(AIType::Standard));
    if (auto* label = autoIndicatorLabel.Get()) label->setColor(hadAI ? Engine::Color{1, 1, 1, 1} : Engine::Color{0, 1, 0, 1});
    if (auto* hud = combatUI.Get()) hud->isPlayerAIActive = !hadAI;
}

void MainCombatBehaviour::OpenPauseMenu() {
    // No menu while the battle is already paused or a pause on a phase is pending, nor before the
    // battle has reached PlayerDraw.
    if (isPaused || pauseOnPhase || !m_combatInstance || m_combatInstance->phase() < CombatPhase::PlayerDraw) return;
    const auto sequences = Pemble::Unity::Experimental::VuSequenceManager::Get();
    // A sequence in the foreground, or about to take it, keeps the menu from opening.
    if (sequences && sequences->isControllerInOrReadyForForeground()) return;
    const auto ui = VuUIManager::Get();
    if (!ui) return;
    isPaused = true;
    m_pauseMenu = ui->Spawn(kBattleSettingsPopup);
    if (!m_pauseMenu || m_pauseMenu->state() == Pemble::Unity::UI::UIResourceState::Invalid) {
        // No battle settings popup to close again: the battle would stay paused for good.
        VuLogger::LogError("Combat", std::string("[MainCombatBehaviour] \"") + kBattleSettingsPopup + "\" cannot be opened; the battle goes on");
        isPaused = false;
        m_pauseMenu.reset();
        return;
    }
    // The popup can outlive this behaviour, so the callback holds a reference it can test instead
    // of a bare this. Closing the popup is what lets the battle go on.
    const Engine::Ref<MainCombatBehaviour> self(this);
    m_pauseMenu->AddOnDespawned([self](Pemble::Unity::UI::VuUIHandleBase&) {
        if (auto* behaviour = self.Get()) behaviour->isPaused = false;
    });
}

void MainCombatBehaviour::Forfeit() {
    const auto ui = VuUIManager::Get();
    if (!ui) return;
    EventParamsInfo arguments;
    arguments.Set(Pemble::Unity::UI::VuUISimpleYesNo::ARG_TITLE_TEXT, FrontendText::Localize("forfeit_prompt_title"));
    arguments.Set(Pemble::Unity::UI::VuUISimpleYesNo::ARG_DESCRIPTION_TEXT, FrontendText::Localize("forfeit_prompt_desc"));
    // Opening the prompt does not set isPaused, so the battle keeps stepping behind it.
    m_forfeitPrompt = ui->Spawn("ui_simple_yesno_popup", arguments);
    if (!m_forfeitPrompt) return;
    const Engine::Ref<MainCombatBehaviour> self(this);
    m_forfeitPrompt->AddOnDespawned([self](Pemble::Unity::UI::VuUIHandleBase& handle) {
        auto* prompt = dynamic_cast<Pemble::Unity::UI::VuUISimpleYesNo*>(handle.entity());
        auto* behaviour = self.Get();
        // Everything is checked again when the prompt closes, since the battle may have ended or
        // the scene gone in the meantime. A prompt closed without a positive result changes
        // nothing.
        if (prompt && prompt->result && behaviour && behaviour->m_combatInstance && behaviour->isGameRunning)
            behaviour->m_combatInstance->setPhase(CombatPhase::NoContest);
    });
}

void MainCombatBehaviour::OnPauseGame(const EventParamsInfo& parameters) {
    // With a phase parameter the battle runs on until it reaches that phase and halts there;
    // without one it halts at once.
    if (parameters.Get(PARAM_PHASE) != nullptr) {
        pauseOnPhase = static_cast<CombatPhase>(parameters.GetParameter<int>(PARAM_PHASE, 0));
    } else {
        isPaused = true;
    }
}

void MainCombatBehaviour::OnResumeGame(const EventParamsInfo&) {
    // Lifts both kinds of pause, whichever was asked for.
    isPaused = false;
    pauseOnPhase.reset();
}

// ---- frame ----

void MainCombatBehaviour::Update() {
    const float deltaTime = Engine::Time::deltaTime();
    // Tweens are advanced before the pause checks, so interface animations continue while the
    // battle is paused.
    GOTweaker::GlobalUpdate(deltaTime);
    RunFakeFrameDrops();
    if (!isGameRunning || isPaused || !m_combatInstance) return;
    // Compares for equality only: with a pause set on PlayerDraw, other phases still step, and
    // stepping stops as soon as PlayerDraw is current.
    if (pauseOnPhase && *pauseOnPhase == m_combatInstance->phase()) return;
    if (m_combatInstance->phase() == CombatPhase::Disposed) return;
    StepEngine(deltaTime);
    // The step may have finished the battle, so the flag is read again before any skip steps.
    if (!isGameRunning) return;
    if (shouldPlayGameTillCompletion) RunSkipSteps(deltaTime);
}

void MainCombatBehaviour::StepEngine(float deltaTime) {
    // The caller must have made sure that an instance exists. The phase is read after the update,
    // so an outcome reached in this step is handled in the same frame.
    m_combatInstance->Update(deltaTime);
    const CombatPhase phase = m_combatInstance->phase();
    if (CombatInstance::IsOutcome(phase)) {
        FinishGame(phase);
        // Cleared so that Update runs no skip steps once the outcome is reached.
        shouldPlayGameTillCompletion = false;
    }
}

void MainCombatBehaviour::OnDestroy() {
    // The time scale is global and would otherwise carry the battle's speed into the next scene.
    Engine::Time::SetTimeScale(1.0f);
    BattleDebugTools::RemoveButtons(*this);
    StopWatchdog();
    // Observers found in the scene go with it: the battle must not call them any more.
    if (m_combatInstance) m_combatInstance->RemoveAllObservers();
    // Released before the observer lists below, because it was given plain pointers to the
    // observers they own.
    m_combatInstance.reset();
    m_sidesInstalled = {};
    m_createdObservers.clear();
    m_createdPlayerObservers.clear();
    m_endOfBattleAssets.clear();
    if (const auto ui = Pemble::Unity::UI::VuUIManager::Get()) ui->ReleaseKeptEntity(TeamSkillPopup::PROTOTYPE_ID);
    VuBaseMonoBehaviour::OnDestroy();
}

}  // namespace Zeph
