#pragma once

#include <cstdint>
#include <string>

#include "engine/object/Component.h"
#include "engine/frame/Routine.h"

namespace Engine {

// A component with an enabled flag and the engine's lifecycle hooks.
//
// Order: Awake when first active (at once for an active object; after the
// whole tree for templates and scene builders), OnEnable when enabled and
// active, Start once before its first Update, then Update / LateUpdate /
// FixedUpdate each frame while active and enabled, OnDisable when disabled,
// deactivated or destroyed, OnDestroy at destruction (end of the frame for
// Destroy). Awake and Start never run twice. OnDestroying runs once when
// Destroy or DestroyImmediate is called on the behaviour or an ancestor, before
// anything of the subtree reads as destroyed: a behaviour that holds objects
// which are not its own (lifted widgets) can hand them back there.
//
// Trap: routines stop when the object is deactivated or destroyed, not when
// the behaviour is disabled.
class Behaviour : public Component {
public:
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);                              // runs OnEnable / OnDisable when the state changes
    bool isActiveAndEnabled() const;                            // enabled, active in hierarchy and not destroyed

    RoutineHandle StartCoroutine(Routine routine);              // runs it at once to its first wait; empty handle when inactive
    RoutineHandle StartCoroutine(Routine routine, std::string name);
    void StopCoroutine(const RoutineHandle& handle);            // stop one routine of this behaviour
    void StopAllCoroutines();

protected:
    Behaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base Update, LateUpdate, FixedUpdate and OnGUI do nothing and take the
    // behaviour off that callback's list, so only overriders cost a call per
    // frame. An override must not call the base version.
    virtual void Update();                                      // per-frame callback
    virtual void LateUpdate();                                  // after routines have resumed
    virtual void FixedUpdate();                                 // once per fixed step
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnDestroying() {}                              // destruction asked for; children not yet marked
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnGUI();                                       // immediate-mode GUI pass of the draw stage

private:
    friend class Runtime;
    friend struct Lifecycle;
    friend class RoutineScheduler;

    // Bits of m_callbacks: the engine drops a behaviour from a callback list
    // the first time the base (empty) callback runs.
    enum Callback : std::uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kGui = 8 };

    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableDelivered = false;     // OnEnable ran and OnDisable has not yet
    bool m_startQueued = false;
    bool m_destroyingDelivered = false;   // OnDestroying ran
    std::uint8_t m_callbacks = kUpdate | kLateUpdate | kFixedUpdate | kGui;
    std::int32_t m_listIndex[4] = {-1, -1, -1, -1};
    std::int32_t m_routineCount = 0;
};

} // namespace Engine
