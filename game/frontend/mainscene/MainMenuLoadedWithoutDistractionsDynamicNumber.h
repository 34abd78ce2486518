#pragma once
// MainMenuLoadedWithoutDistractionsDynamicNumber: a condition number that becomes 1 once the
// main menu has stayed quiet (no popup, overlay, queued popup or distraction screen) for
// `framesToCheck` consecutive frames, and 0 on the first frame that is not quiet. While a quiet
// menu counts those frames the distraction blocker shuts the screen to touches
// ("startedWaitingForNoDistractions"); while a distraction is up, once the number holds, and
// when it is disposed, touches pass ("finishedWaitingForNoDistractions"), so a popup that keeps
// the menu from being quiet can always be closed. Its frame task runs on the module loader's
// object, which outlives scene changes. Main thread.
#include "engine/frame/Routine.h"
#include "rules/conditions/VuDynamicNumber.h"

namespace Zeph {

class MainMenuLoadedWithoutDistractionsDynamicNumber final : public Pemble::Core::VuDynamicNumber {
public:
    static constexpr std::int32_t DYNAMIC_NUMBER_TYPE = 13;
    static constexpr const char* EVENT_STARTED_WAITING_FOR_NO_DISTRACTIONS = "startedWaitingForNoDistractions";
    static constexpr const char* EVENT_FINISHED_WAITING_FOR_NO_DISTRACTIONS = "finishedWaitingForNoDistractions";

    int framesToCheck = 3;

    ~MainMenuLoadedWithoutDistractionsDynamicNumber() override;
    std::int32_t numberType() const override { return DYNAMIC_NUMBER_TYPE; }
    void Initialize(const std::string& target) override;
    void Dispose() override;
    static void RegisterNumberType();

private:
    Engine::Routine FrameTask();
    void SetWaiting(bool waiting);
    Engine::RoutineHandle m_task;
    bool m_waiting = false;
};

}  // namespace Zeph
