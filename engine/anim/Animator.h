#pragma once
// Animator: runs an AnimatorController on a scene object. Each frame (scaled
// time × speed) the current state advances; events whose time is passed call
// HandleAnimationEvent on every component of the object that receives
// animation events (an event nobody handles is logged once per name);
// transitions follow the controller's rules. Play jumps to a state at once;
// triggers stay set until a transition consumes them or ResetTrigger.
// Events at a time inside the frame fire in that frame, each exactly once per
// pass through the state (once per loop for looping states). Bool parameters are flags
// that stay as set (false until set); code reads them to follow an open or closed look.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/object/Behaviour.h"
#include "engine/anim/AnimatorController.h"

namespace Engine {

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    // True when the function name is one of this component's.
    virtual bool HandleAnimationEvent(const std::string& functionName, const AnimationEvent& event) = 0;
};

class Animator : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller() const { return m_controller; }
    void SetController(std::shared_ptr<AnimatorController> controller);   // enters its default state
    float speed = 1.0f;
    std::string controllerPath;                                              // the resources path of the controller, when known

    void Play(std::string_view state, float normalizedTime = 0.0f);        // unknown state: an error, nothing changes
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const { return m_triggers.contains(std::string(name)); }
    void SetBool(std::string_view name, bool value) { m_bools[std::string(name)] = value; }
    bool GetBool(std::string_view name) const;                              // false until set
    const std::string& currentStateName() const { return m_state; }
    bool IsInState(std::string_view state) const { return m_state == state; }
    float stateTime() const { return m_time; }                              // seconds in the current state
    float normalizedTime() const;                                           // loops counted: 1.5 is half way through the second loop
    void Advance(float seconds);                                            // what Update does with the frame's time

    void Update() override;

private:
    void Enter(const std::string& state, float time);
    void FireEvents(const AnimatorState& state, float from, float to);
    bool TryTransition(bool stateEnded);

    std::shared_ptr<AnimatorController> m_controller;
    std::string m_state;
    float m_time = 0;
    std::set<std::string> m_triggers;
    std::map<std::string, bool, std::less<>> m_bools;
    std::set<std::string> m_unhandled;
};

} // namespace Engine
