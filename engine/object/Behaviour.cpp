/*
 * Passes enabling and routine requests on to the current runtime state, and lets the unoverridden
 * frame hooks sign themselves off.
 */
#include "engine/object/Behaviour.h"

#include "engine/internal/RuntimeState.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

// Each base hook clears just its own bit: from the initial 15, this one leaves 14, so the other
// three hooks stay wanted.
void Behaviour::Update() { m_callbacks &= static_cast<std::uint8_t>(~kUpdate); }
void Behaviour::LateUpdate() { m_callbacks &= static_cast<std::uint8_t>(~kLateUpdate); }
void Behaviour::FixedUpdate() { m_callbacks &= static_cast<std::uint8_t>(~kFixedUpdate); }
void Behaviour::OnGUI() { m_callbacks &= static_cast<std::uint8_t>(~kGui); }

void Behaviour::SetEnabled(bool enabled) {
    Lifecycle::SetBehaviourEnabled(CurrentState(), *this, enabled);
}

bool Behaviour::isActiveAndEnabled() const {
    // The null test must precede activeInHierarchy, since an unattached behaviour has no scene
    // object to ask.
    return m_enabled && !destroyed() && sceneObject() != nullptr && sceneObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // Passing this records the owner, by which StopAllOf later picks the routines to stop.
    return CurrentState().routines.Start(std::move(routine), {}, this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine, std::string name) {
    return CurrentState().routines.Start(std::move(routine), std::move(name), this);
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    CurrentState().routines.Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    CurrentState().routines.StopAllOf(*this);
}

} // namespace Engine
