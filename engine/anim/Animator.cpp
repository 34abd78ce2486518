/*
 * Plays a controller's states against the clock, holding one current state and the time spent in
 * it. Update hands the frame's seconds to Advance, which spends them in passes: each pass tries
 * the transitions, fires the events in the slice of time it covers, then moves the time on or
 * crosses the state's end. Event handlers run in the middle of that loop and may call Play, so the
 * state name is compared again after they return.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/frame/Time.h"

namespace Engine {

// Pending triggers go with the old controller, while the bools, the speed and the record of events
// already reported stay. A null controller leaves the state name empty, which makes Advance return
// at once.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    m_controller = std::move(controller);
    m_triggers.clear();
    m_state.clear();
    if (m_controller) Enter(m_controller->defaultState, 0);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    const AnimatorState* s = m_controller ? m_controller->FindState(state) : nullptr;
    if (!s) {
        Log::Error("[Animator] No state \"" + std::string(state) + "\" on " + (sceneObject() ? sceneObject()->name() : std::string()));
        return;
    }
    // Play at 0.5 in a state of 2 seconds starts at 1 second; events before that point are passed
    // over, because firing starts from the current position.
    Enter(s->name, normalizedTime * s->duration);
}

void Animator::SetTrigger(std::string_view name) { m_triggers.insert(std::string(name)); }
void Animator::ResetTrigger(std::string_view name) { m_triggers.erase(std::string(name)); }

bool Animator::GetBool(std::string_view name) const {
    const auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = m_controller ? m_controller->FindState(m_state) : nullptr;
    if (!s || s->duration <= 0) return 1.0f;
    return m_time / s->duration;
}

void Animator::Enter(const std::string& state, float time) {
    m_state = state;
    m_time = time;
}

void Animator::Update() { Advance(Time::deltaTime()); }

void Animator::FireEvents(const AnimatorState& state, float from, float to) {
    for (const auto& e : state.events) {
        // Half-open [from, to), except that an event at the very end fires when the end is reached.
        const bool atEnd = to >= state.duration && e.time >= state.duration && from <= e.time;
        // An event placed past the end still fires: with a duration of 1 and an event at 1.5, the
        // slice from 0.9 to 1 counts as atEnd.
        if (!((e.time >= from && e.time < to) || atEnd)) continue;
        bool handled = false;
        if (auto* owner = sceneObject()) {
            // The call stands before "|| handled" so that a receiver is still called after an
            // earlier one has handled the event.
            for (auto* receiver : owner->GetComponents<IAnimationEventReceiver>()) handled = receiver->HandleAnimationEvent(e.functionName, e) || handled;
        }
        if (!handled && m_unhandled.insert(e.functionName).second)
            Log::Warning("[Animator] Nobody on " + (sceneObject() ? sceneObject()->name() : std::string()) + " handles the event \"" +
                         e.functionName + "\"");
        if (!m_controller || m_state != state.name) return;    // a handler changed the state
    }
}

bool Animator::TryTransition(bool stateEnded) {
    const AnimatorState* s = m_controller->FindState(m_state);
    // A finished state that does not loop has m_time equal to its duration, so fmod gives 0 here;
    // stateEnded is what lets its exit times pass.
    const float position = s && s->duration > 0 ? std::fmod(m_time, s->duration) / s->duration : 1.0f;
    // The first match in list order wins, so the order of the transitions is their priority.
    for (const auto& t : m_controller->transitions) {
        const bool matches = t.from == m_state || (t.from == AnimatorTransition::kAnyState && t.to != m_state);
        if (!matches) continue;
        if (!t.trigger.empty()) {
            if (!m_triggers.contains(t.trigger)) continue;
            if (t.exitTime && !stateEnded && position < *t.exitTime) continue;
            // Consumed by the transition that is taken; a trigger still waiting for its exit time
            // stays set.
            m_triggers.erase(t.trigger);
        } else if (!stateEnded) {
            continue;
        }
        Enter(t.to, 0);
        return true;
    }
    return false;
}

void Animator::Advance(float seconds) {
    if (!m_controller || m_state.empty()) return;
    float remaining = std::max(0.0f, seconds * speed);
    // Each pass either ends the frame's time or crosses a state's end; the
    // bound keeps zero-length states that point at each other from spinning.
    for (int guard = 0; guard < 64; ++guard) {
        const AnimatorState* s = m_controller->FindState(m_state);
        if (!s) return;
        // Tried before any time is spent, so the state entered here receives all of the remaining
        // time.
        if (TryTransition(false)) continue;
        const float step = remaining * s->speed;
        if (s->duration <= 0) {
            FireEvents(*s, 0, 0);
            if (TryTransition(true)) continue;
            return;
        }
        const float position = s->loop ? std::fmod(m_time, s->duration) : std::min(m_time, s->duration);
        const float toEnd = s->duration - position;
        if (!s->loop && toEnd <= 0) {
            if (TryTransition(true)) continue;
            return;
        }
        // Zero or negative state speeds take this branch, which keeps the division by speed below
        // from dividing by zero.
        if (step < toEnd || s->speed <= 0) {
            FireEvents(*s, position, position + step);
            // If a handler moved to another state, Enter has already set its time, and adding the
            // step would push it too far.
            if (m_state == s->name) {
                m_time += step;
                TryTransition(false);    // an exit time passed inside this frame
            }
            return;
        }
        const std::string before = m_state;
        FireEvents(*s, position, s->duration);
        if (m_state != before) continue;
        m_time += toEnd;
        // Converts state time back to frame time: at speed 2 with 0.4 left in the state, 0.2 of
        // the frame is used up.
        remaining -= toEnd / s->speed;
        if (TryTransition(true)) continue;
        if (!s->loop) {
            // Pins the time to the exact end, so the next call takes the branch for finished
            // states and does not fire the end events again.
            m_time = s->duration;
            return;
        }
    }
}

} // namespace Engine
