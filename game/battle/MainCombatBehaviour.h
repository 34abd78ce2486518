#pragma once
// MainCombatBehaviour: the scene component that runs one battle in the battle scene
// ("Scenes/Duel"). When the scene starts it takes the campaign manager's current battle setup,
// builds the combat engine from a copy of it, gives the away side its AI, registers every
// battle observer of the scene (the field, the HUD, the skill-tip spawner) with the engine
// and both sides, and then advances the engine once per frame by the frame's scaled time. It
// applies the battle speed, switches the home side's auto-play, pauses (the pause menu, the
// pause events), asks before a forfeit, skips (the rest of the battle computed within the
// frame, bounded by a time limit and a watchdog thread) and, at the end, settles progress,
// statistics, the PvP result and the rewards and leads through the win/lose screen and the
// reward reveal back to the main scene.
//
// The battle draws from a randomizer of its own, seeded from the active randomizer when the
// battle is built, so what the presentation draws (random animation variants) never changes
// the battle: a watched battle ends as the same battle computed headless from that seed.
//
// Main thread, except `isSimulationRunning` and the step clock the watchdog reads.
// Trap: the controller only reads its scene references; a missing one skips what needs it.
//   MainCombatBehaviour.cpp       set-up, speed, auto-play, pause, forfeit, the frame
//   MainCombatBehaviourSkip.cpp   the skip and its watchdog
//   MainCombatBehaviourEnd.cpp    the end of battle and the way back
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "battle/hud/CombatUI.h"
#include "cards/ui/ParagonWidget.h"
#include "combat/CombatInstance.h"
#include "core/base/DateTime.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/frame/Routine.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "persistence/economy/VuReward.h"
#include "rewards/presentation/GachaResultPopupAnimationData.h"
#include "ui/manager/VuUIHandle.h"

namespace Zeph {

class WinLoseScreen;
struct MissionData;

class MainCombatBehaviour final : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    using Rewards = std::vector<Hexling::Core::VuReward>;

    static constexpr const char* EVENT_WAITING_FOR_START_COMBAT_SIGNAL = "waitingForStartCombatSignal";
    static constexpr const char* EVENT_START_COMBAT_SIGNAL = "startCombatSignal";
    static constexpr const char* EVENT_COMBAT_STARTED = "combatStarted";
    static constexpr const char* EVENT_COMBAT_FINISHED = "combatFinished";
    static constexpr const char* EVENT_MISSION_COMPLETED = "missionCompleted";
    static constexpr const char* EVENT_MISSION_COMPLETED_REPLAYED_MISSION = "replayedMissionCompleted";
    static constexpr const char* EVENT_MISSION_COMPLETED_OR_REPLAYED = "missionCompletedOrReplayed";
    static constexpr const char* EVENT_CAMPAIGN_COMPLETED = "campaignCompleted";
    static constexpr const char* EVENT_STORY_COMPLETED = "storyCompleted";
    static constexpr const char* EVENT_MAP_COMPLETED = "mapCompleted";
    static constexpr const char* EVENT_PAUSE_COMBAT = "pauseCombat";
    static constexpr const char* EVENT_RESUME_COMBAT = "resumeCombat";
    static constexpr const char* EVENT_PARAGONS_ANIMATED_IN = "paragonsAnimatedIn";
    static constexpr const char* EVENT_OUT_OF_ENERGY_PROMPT_TRIGGERED = "outOfEnergyPromptTriggered";
    static constexpr const char* EVENT_FORFEIT_COMBAT = "forfeitBattle";
    static constexpr const char* PARAM_COMBAT_INFO = "combatInfo";
    static constexpr const char* PARAM_PLAYER_PARAGON = "playerParagon";
    static constexpr const char* PARAM_OPPONENT_PARAGON = "opponentParagon";
    static constexpr const char* PARAM_REASON = "reason";
    static constexpr const char* PARAM_TOTAL_TURNS = "totalTurns";
    static constexpr const char* PARAM_TOTAL_DURATION = "totalDuration";
    static constexpr const char* PARAM_REWARDS = "rewards";
    static constexpr const char* PARAM_WAS_SKIPPED = "wasSkipped";
    static constexpr const char* PARAM_PITY_REWARDS = "pityRewards";
    static constexpr const char* PARAM_ID = "id";
    static constexpr const char* PARAM_PHASE = "phase";
    static constexpr const char* PARAM_ENERGY_KIND = "energyKind";

    // ---- scene references (read only) ----
    Engine::Ref<CombatUI> combatUI;
    Engine::Ref<Engine::RectTransform> profilesContainer;
    Engine::Ref<Engine::UI::Text> autoIndicatorLabel;
    Engine::Ref<Engine::UI::Text> speedIndicatorLabel;
    Engine::Ref<Engine::UI::CanvasGroup> bottomBarCanvasGroup;
    // The HUD's controls that act through the controller (bound when the scene starts).
    Engine::Ref<Engine::UI::Button> speedButton, autoPlayButton, pauseGameButton, completeGameButton;

    // ---- operations ----
    CombatInstance* combatInstance() const { return m_combatInstance.get(); }   // the engine of this battle
    float gameplaySpeedBeforeModifiers() const;           // 1 in a tutorial mission, else the player's speed
    float gameplaySpeedAfterModifiers() const;            // plus "combatSpeedMultiplier": the time scale in battle
    static std::string GetSpeedIndicatorLocalizationKey(float speed);
    void StartCombat();                                   // once; a second call changes nothing
    void OnSpeedButtonPressed();                          // the next speed of the list
    void ToggleAutoPlay();                                // the home side's AI on or off
    void OpenPauseMenu();                                 // pauses while the battle settings popup is up
    void Forfeit();                                       // asks first; yes ends the battle as no contest
    void OnPauseGame(const Hexling::Core::EventParamsInfo& parameters);
    void OnResumeGame(const Hexling::Core::EventParamsInfo& parameters);
    void CompleteGame();                                  // skip: the rest of the battle within this frame
    bool WasBattleSkipped() const { return wasBattleSkipped; }
    // The observers the importer made for this battle (the skill tips' spawner among them).
    const std::vector<std::shared_ptr<ICombatObserver>>& createdObservers() const { return m_createdObservers; }
    void FinishGame(CombatPhase finalPhase);              // once per battle, in the frame of the outcome
    Engine::Routine AnimateOutProfilesContainer();
    Engine::Routine PresentEndOfBattleFlow(bool playerWon, Rewards missionRewards, Rewards campaignRewards, Rewards pityRewards);
    Pemble::Unity::UI::VuUIHandleOf<WinLoseScreen> SpawnWinLoseScreen(bool playerWon, const Rewards* rewards);
    static GachaResultPopupAnimationData CreateGachaponAnimation(const Rewards& rewards, const std::string& headerTextID);
    Engine::Routine DelayedSave();
    Engine::Routine DelayedCleanup();

    // ---- state ----
    Engine::Vector3 profilesInitialPosition{};
    Hexling::Core::DateTime combatStartTime;
    bool isGameRunning = false;
    bool isPaused = false;
    std::optional<CombatPhase> pauseOnPhase;
    const MissionData* currentMission = nullptr;
    bool isTutorialMission = false;
    bool shouldPlayGameTillCompletion = false;
    bool wasBattleSkipped = false;
    Hexling::Core::DateTime simulationStartTime;
    std::unique_ptr<std::thread> simulationPanicThread;
    static std::atomic<bool> isSimulationRunning;         // shared with the watchdog thread
    std::uint32_t battleSeed = 0;                         // the seed of the battle's randomizer
    bool mFakeFrameDropsActive = false;
    float mFakeFrameDropTimer = 0.0f;

    // What the watchdog does when one engine step outlives its limit: ends the process (tests
    // replace it). Called on the watchdog's thread.
    static inline std::function<void(float seconds)> onSimulationHung;
    // The seconds the skip may run when "combatSimulationInterrupt" is missing or not positive.
    static constexpr float kFallbackSimulationInterrupt = 10.0f;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class BattleDebugTools;
    void SetUpBattle();
    void RefreshSpeedLabel();
    Engine::Routine AnimateInProfilesContainer();
    void StepEngine(float deltaTime);
    void RunSkipSteps(float deltaTime);
    void StartWatchdog(float seconds);
    void StopWatchdog();
    static void WatchdogMain(float seconds);
    void RunFakeFrameDrops();
    void QueueEnergyPrompt();
    void HoldEndOfBattleScreens();

    // What the paragon widgets ask of this battle: its type and the opponent's avatar, from the
    // battle's own set-up; installed while the battle runs.
    class BattleSides final : public IParagonBattleSides {
    public:
        bool IsPvpBattle() const override { return combatType == CombatType::PVP; }
        std::string OpponentAvatarID() const override { return opponentAvatarID; }
        CombatType combatType = CombatType::PVE;
        std::string opponentAvatarID;
    };

    std::unique_ptr<CombatInstance> m_combatInstance;
    BattleSides m_sides;
    Engine::Subscription m_sidesInstalled;
    std::vector<std::shared_ptr<ICombatObserver>> m_createdObservers;   // observers the importer gave for this battle
    std::vector<std::shared_ptr<IPlayerObserver>> m_createdPlayerObservers;
    Pemble::Unity::UI::VuUIHandlePtr m_pauseMenu;
    Pemble::Unity::UI::VuUIHandlePtr m_forfeitPrompt;
    bool m_setUp = false;
    std::vector<bool> m_ordersFixed;                      // the decks' fixed-order flags before the end cleared them
    std::vector<Engine::Subscription> m_buttons;
    std::vector<std::string> m_debugButtons;              // labels of the debug panel's buttons added for this battle
    static std::atomic<std::int64_t> s_stepStartedAtMs;   // when the running engine step began (steady clock)
    // The win/lose screen's and the team-skill popup's templates, the templates they name and the
    // picture sheets they draw from, read while the battle sets up: the frame of the outcome (a
    // skip's press) and of a team skill build them from memory instead of reading and parsing
    // their files again.
    std::vector<std::shared_ptr<void>> m_endOfBattleAssets;
};

}  // namespace Zeph
