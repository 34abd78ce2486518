// Skipping a battle: the rest of the battle computed within one frame, without observers,
// bounded on the main thread by a time limit tested between engine steps and, when the tuning
// allows it, by a watchdog thread that ends the game when one engine step never returns.
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "battle/MainCombatBehaviour.h"
#include "combat/CombatAI.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/platform/Log.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

namespace {

std::int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Set by the watchdog as its last act, so the main thread can tell whether it has ended.
std::atomic<bool> s_watchdogEnded{true};
// Wakes the watchdog when the skip ends and the main thread when the watchdog has ended, so
// neither waits out a polling interval.
std::mutex s_watchdogMutex;
std::condition_variable s_watchdogWake;
std::chrono::steady_clock::time_point s_simulationStart;

// The main thread's limit of a skip in seconds: the tuning's, or the fallback when it is missing
// or no positive number (a NaN limit would never be exceeded, and the skip would never end).
float SimulationInterrupt() {
    const auto table = Pemble::Core::VuStaticVariables::instance();
    const float limit = table ? table->GetFloat("combatSimulationInterrupt") : std::nanf("");
    if (std::isfinite(limit) && limit >= 0.0f) return limit;
    Hexling::Core::VuLogger::LogWarningFormat("Combat", "[MainCombatBehaviour] No usable \"combatSimulationInterrupt\"; a skip may take {0} s",
                                              MainCombatBehaviour::kFallbackSimulationInterrupt);
    return MainCombatBehaviour::kFallbackSimulationInterrupt;
}

}  // namespace

void MainCombatBehaviour::CompleteGame() {
    if (!isGameRunning || !m_combatInstance) return;
    Hexling::Core::VuEvents::DispatchEvent("resetDraggableCards");
    m_combatInstance->RemoveAllObservers();
    m_combatInstance->SetAI(PlayerTeam::HomeTeam, CombatAI::Create(AIType::Standard));
    shouldPlayGameTillCompletion = true;
    wasBattleSkipped = true;
    simulationStartTime = Hexling::Core::DateTime::Now();
    s_simulationStart = std::chrono::steady_clock::now();
    m_combatInstance->isBattleSkipped = true;
    isSimulationRunning.store(true);
    const auto table = Pemble::Core::VuStaticVariables::instance();
    if (table && table->GetBool("allowCombatSimulationPanic")) StartWatchdog(table->GetFloat("combatSimulationPanicTime"));
}

void MainCombatBehaviour::RunSkipSteps(float deltaTime) {
    const float limit = SimulationInterrupt();
    while (shouldPlayGameTillCompletion && isGameRunning && m_combatInstance) {
        // Nobody watches any more: each step reaches the battle's next timer, the same steps a
        // loop of frames would make, without the idle frames between them.
        s_stepStartedAtMs.store(SteadyMilliseconds());
        m_combatInstance->Update(m_combatInstance->StepToNextWakeUp(deltaTime));
        s_stepStartedAtMs.store(0);
        const CombatPhase phase = m_combatInstance->phase();
        if (CombatInstance::IsOutcome(phase)) {
            FinishGame(phase);
            shouldPlayGameTillCompletion = false;
            return;
        }
        const float elapsed = std::chrono::duration<float>(std::chrono::steady_clock::now() - s_simulationStart).count();
        if (elapsed > limit) {
            Hexling::Core::VuLogger::LogError("Combat", "The simulation has exceeded it's maximum runtime. Killing");
            m_combatInstance->setPhase(CombatPhase::NoContest);
            FinishGame(CombatPhase::NoContest);
            shouldPlayGameTillCompletion = false;
            return;
        }
    }
}

void MainCombatBehaviour::StartWatchdog(float seconds) {
    StopWatchdog();
    isSimulationRunning.store(true);
    s_watchdogEnded.store(false);
    simulationPanicThread = std::make_unique<std::thread>(&MainCombatBehaviour::WatchdogMain, seconds);
}

// The watchdog looks at the step that is running, not at the whole skip: a long skip of many
// quick steps is the time limit's business; a step that never returns is this thread's.
void MainCombatBehaviour::WatchdogMain(float seconds) {
    const auto limit = static_cast<std::int64_t>(std::isfinite(seconds) && seconds > 0.0f ? seconds * 1000.0f : kFallbackSimulationInterrupt * 1000.0f);
    while (isSimulationRunning.load()) {
        const std::int64_t started = s_stepStartedAtMs.load();
        if (started != 0 && SteadyMilliseconds() - started > limit) {
            if (isSimulationRunning.load()) {
                if (onSimulationHung) {
                    onSimulationHung(seconds);
                } else {
                    Engine::Log::Error("[MainCombatBehaviour] A battle step has not returned within the watchdog's limit; the game ends");
                    std::quick_exit(EXIT_FAILURE);
                }
            }
            break;
        }
        std::unique_lock lock(s_watchdogMutex);
        s_watchdogWake.wait_for(lock, std::chrono::milliseconds(1), [] { return !isSimulationRunning.load(); });
    }
    {
        const std::lock_guard lock(s_watchdogMutex);
        s_watchdogEnded.store(true);
    }
    s_watchdogWake.notify_all();
}

void MainCombatBehaviour::StopWatchdog() {
    if (simulationPanicThread) {
        {
            const std::lock_guard lock(s_watchdogMutex);
            isSimulationRunning.store(false);
        }
        s_watchdogWake.notify_all();
        {
            std::unique_lock lock(s_watchdogMutex);
            s_watchdogWake.wait_for(lock, std::chrono::milliseconds(100), [] { return s_watchdogEnded.load(); });
        }
        if (s_watchdogEnded.load()) {
            simulationPanicThread->join();
        } else {
            Hexling::Core::VuLogger::LogError("Combat", "Panic thread would not shutdown. Forcefully aborting");
            simulationPanicThread->detach();
        }
        simulationPanicThread.reset();
    }
    isSimulationRunning.store(false);
}

}  // namespace Zeph
