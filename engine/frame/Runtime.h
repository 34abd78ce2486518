#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/object/Component.h"
#include "engine/frame/DispatchQueue.h"
#include "engine/frame/Routine.h"
#include "engine/object/Signal.h"

namespace Engine {

class Behaviour;
class SceneObject;

enum class ClockMode {
    Simulated,  // each Step() advances by a given frame time: tests and headless batch runs
    RealTime,   // Step() measures the time since the previous frame
};

// The stages of one frame, in order.
enum class FrameStage {
    Idle,           // between frames
    AdvanceClocks,  // frame count, scaled/unscaled/real time
    FixedStep,      // per due fixed step: FixedUpdate callbacks, then routines waiting for a fixed step
    Dispatch,       // callbacks posted from worker threads
    Input,          // queued input events become Input state and the event system's pointer events
    Start,          // pending Start hooks
    Update,         // per-frame callbacks
    Routines,       // routines waiting for a frame, time, a condition, a nested routine or an async operation
    LateUpdate,     // late per-frame callbacks
    SceneLoading,   // scene loads, async operations' progress
    EndOfFrame,     // routines waiting for the end of the frame
    Destruction,    // deferred destruction: disable and destroy hooks, children first, then free
    Layout,         // canvases placed on the screen, marked layouts rebuilt (parents first), dimension callbacks
    Draw,           // immediate-mode GUI passes, then draw hooks (the renderer when there is one)
};

struct RuntimeOptions {
    ClockMode clock = ClockMode::Simulated;
    float simulatedFrameTime = 1.0f / 60.0f;             // Step() without an argument in simulated mode
    std::filesystem::path persistentDataPath;            // empty: per-user data folder
    std::filesystem::path temporaryCachePath;            // empty: per-user cache folder
    std::filesystem::path preferencesFolder;             // empty: the persistent-data folder
    std::filesystem::path resourcesFolder;               // empty: discovered (see Resources)
    RuntimePlatform platform = RuntimePlatform::Android;
    int targetFrameRate = 60;
};

// The engine: owns every scene, object, routine and the frame loop.
//
// One Runtime exists at a time (Runtime::Current()); the static front doors
// (Time, SceneManager, Resources, PlayerPrefs, Application, Gui) read it. Tests
// make a fresh one per test with a simulated clock and step it; the game runs
// it in real time. Destroying it sends quit notifications, saves the player
// preferences and destroys every object. Main thread only, except
// dispatchQueue(), which workers may post to.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();                                    // null when none
    static Runtime& Get();                                        // the current one; aborts when none

    // Frames.
    void Step();                                                  // one frame (simulated frame time, or measured in real time)
    void Step(float unscaledDeltaSeconds);                        // one frame of the given length
    void RunFrames(int frames, float unscaledDeltaSeconds = -1);  // -1: the simulated frame time
    void RunFor(float seconds, float unscaledDeltaSeconds = -1);  // frames until that much unscaled time passed
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 10000);   // true when it held within the limit
    int RunRealTime(const std::function<bool()>& shouldStop = {});          // the game loop at the target frame rate until Quit; exit code
    int RunHeadless(int frames, const std::function<bool()>& shouldStop = {});   // frames of 1/targetFrameRate without sleeping, or until Quit
    FrameStage stage() const;
    bool inFrame() const { return stage() != FrameStage::Idle; }
    const RuntimeOptions& options() const;

    // Application notifications, delivered to every live behaviour at once.
    void SetApplicationFocus(bool hasFocus);
    void SetApplicationPause(bool paused);
    void Quit();                                                  // quit notifications at the end of the frame (at once between frames)
    bool quitRequested() const;
    void Shutdown();                                              // what the destructor does; safe to call twice

    // Routines not owned by a behaviour (they run until they end or are stopped).
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(const RoutineHandle& handle);
    int liveRoutineCount() const;

    // Hooks later systems add to a stage (input, renderer...). Runs after the
    // stage's own work, in subscription order.
    [[nodiscard]] Subscription AddStageHook(FrameStage stage, std::function<void()> hook);
    std::shared_ptr<DispatchQueue> dispatchQueue() const;

    // Lookups over the loaded scenes (roots in scene order, depth first).
    void ForEachSceneObject(FindInactive inactive, const std::function<void(SceneObject&)>& visit) const;
    // The same walk without a snapshot and without allocating: visit must not add, remove or move objects.
    void VisitSceneObjects(FindInactive inactive, const std::function<void(SceneObject&)>& visit) const;
    template <class T> std::vector<T*> FindObjectsOfType(FindInactive inactive = FindInactive::Exclude) const;
    template <class T> void FindObjectsOfType(std::vector<T*>& out, FindInactive inactive = FindInactive::Exclude) const;   // into out, its capacity kept
    template <class T> T* FindObjectOfType(FindInactive inactive = FindInactive::Exclude) const;
    int liveObjectCount() const;                                  // scene objects not destroyed

    struct State;
    State& state() { return *m_state; }
    const State& state() const { return *m_state; }

private:
    std::unique_ptr<State> m_state;
};

} // namespace Engine

#include "engine/scene/SceneObject.h"

namespace Engine {

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(FindInactive inactive) const {
    std::vector<T*> out;
    ForEachSceneObject(inactive, [&](SceneObject& o) {
        for (auto* t : o.GetComponents<T>()) out.push_back(t);
    });
    return out;
}

template <class T>
void Runtime::FindObjectsOfType(std::vector<T*>& out, FindInactive inactive) const {
    out.clear();
    VisitSceneObjects(inactive, [&out](SceneObject& o) {
        for (const auto& c : o.components()) {
            if (c->destroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    });
}

template <class T>
T* Runtime::FindObjectOfType(FindInactive inactive) const {
    auto all = FindObjectsOfType<T>(inactive);
    return all.empty() ? nullptr : all.front();
}

} // namespace Engine
