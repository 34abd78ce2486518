#pragma once

// VuTimeDynamicNumber (type 2): the play time, in seconds with fraction, since the number was
// initialised, read from the play-time clock once a second of game time (so it follows the
// clock's adjusted time, not the wall clock). Without a clock it stays at its starting value.
// Main thread.

#include "core/base/DateTime.h"
#include "engine/object/Ref.h"
#include "engine/frame/Routine.h"
#include "rules/conditions/VuDynamicNumber.h"
#include "rules/time/VuContinuousTimeTracker.h"

namespace Pemble::Unity {

class VuTimeDynamicNumber : public Pemble::Core::VuDynamicNumber {
public:
    ~VuTimeDynamicNumber() override;
    std::int32_t numberType() const override { return 2; }
    void Initialize(const std::string& target) override;
    void Dispose() override;

    Hexling::Core::DateTime adjustedStartTime() const { return m_adjustedStartTime; }

private:
    Engine::Routine Heartbeat();
    void StopHeartbeat();

    Engine::RoutineHandle m_heartbeat;
    Engine::Ref<VuContinuousTimeTracker> m_clock;
    Hexling::Core::DateTime m_adjustedStartTime;
};

}  // namespace Pemble::Unity
