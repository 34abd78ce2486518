/*
 * Measures elapsed play time with a coroutine hosted by the clock, which rewrites the value after
 * each one-second wait. The start time is stored before the coroutine starts, since each beat
 * subtracts it.
 */
#include "rules/conditions/VuTimeDynamicNumber.h"

#include "rules/time/VuContinuousTimeTracker.h"

namespace Pemble::Unity {

// The coroutine uses this object's members, so it must stop before they go.
VuTimeDynamicNumber::~VuTimeDynamicNumber() { StopHeartbeat(); }

void VuTimeDynamicNumber::Initialize(const std::string& target) {
    VuDynamicNumber::Initialize(target);
    VuContinuousTimeTracker* clock = VuContinuousTimeTracker::Get();
    if (!clock) return;
    m_clock = Engine::Ref<VuContinuousTimeTracker>(clock);
    m_adjustedStartTime = clock->adjustedTime();
    m_heartbeat = clock->StartCoroutine(Heartbeat(), "VuTimeDynamicNumber.Heartbeat");
}

Engine::Routine VuTimeDynamicNumber::Heartbeat() {
    while (m_clock) {
        co_yield Engine::WaitForSeconds(1.0f);
        // The clock is fetched again after the wait because it may have gone meanwhile.
        VuContinuousTimeTracker* clock = m_clock.Get();
        if (!clock) co_return;
        SetValue((clock->adjustedTime() - m_adjustedStartTime).TotalSeconds());
    }
}

void VuTimeDynamicNumber::StopHeartbeat() {
    if (VuContinuousTimeTracker* clock = m_clock.Get(); clock && m_heartbeat) clock->StopCoroutine(m_heartbeat);
    m_heartbeat = {};
}

void VuTimeDynamicNumber::Dispose() {
    StopHeartbeat();
    VuDynamicNumber::Dispose();
}

}  // namespace Pemble::Unity
