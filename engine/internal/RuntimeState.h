#pragma once

// Internal to the engine: the state behind Runtime and the static front doors.
// Not for use outside engine/.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Behaviour.h"
#include "engine/ui/Gui.h"
#include "engine/resources/Json.h"
#include "engine/scene/Math.h"
#include "engine/resources/Prototype.h"
#include "engine/input/Input.h"
#include "engine/internal/RoutineScheduler.h"
#include "engine/object/Signal.h"
#include "engine/ui/UISystem.h"
#include "engine/frame/Runtime.h"
#include "engine/scene/Scene.h"

namespace Engine {

// A slot reference that still finds an object marked destroyed (until freed).
struct SlotRef {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    static SlotRef Of(const Object& o) { return {o.slotIndex(), o.slotGeneration()}; }
    Object* Resolve() const {
        auto& slots = detail::ObjectSlots();
        if (index >= slots.size() || slots[index].generation != generation) return nullptr;
        return slots[index].object;
    }
};

// One call's run at the end of a kept scratch list: it starts where the list ends now and
// is cut away when the call returns, however it returns. Calls nested in this one (hooks
// activating or destroying others) append their runs after it and cut them away before
// this one goes on, so this run's items stay where they are; read them by index, since an
// append may move the list's storage.
template <class T>
class ScratchRun {
public:
    explicit ScratchRun(std::vector<T>& list) : m_list(list), m_begin(list.size()) {}
    ScratchRun(const ScratchRun&) = delete;
    ScratchRun& operator=(const ScratchRun&) = delete;
    ~ScratchRun() { m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(m_begin), m_list.end()); }
    std::size_t begin() const { return m_begin; }

private:
    std::vector<T>& m_list;
    std::size_t m_begin;
};

struct SceneData {
    int handle = 0;
    std::string name;
    bool loaded = false;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

struct PendingSceneLoad {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> operation;   // null for a synchronous load asked for during a frame
};

struct PendingSceneUnload {
    int handle = 0;
    std::shared_ptr<AsyncOperation> operation;
};

struct PendingWork {
    std::shared_ptr<AsyncOperation> operation;
    std::function<void()> work;
};

// A list of behaviours walked once per frame. Removal leaves a hole that is
// compacted after the walk, so a walk is never disturbed by changes.
struct CallbackList {
    std::vector<Behaviour*> items;
    std::size_t holes = 0;
};

struct GuiState {
    std::vector<GuiCommand> commands;
    std::vector<std::string> pendingClicks;
    std::vector<std::string> activeClicks;
    GuiMatrix matrix;
    int depth = 0;
    bool inPass = false;
};

struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 420.0f;
    Rect safeArea{0.0f, 63.0f, 1080.0f, 1920.0f - 132.0f - 63.0f};   // Screen's default insets
    int sleepTimeout = -2;   // Screen::SystemSetting
};

struct PrefsValue {
    enum class Type { Int, Float, String } type = Type::Int;
    int i = 0;
    float f = 0.0f;
    std::string s;
};

struct Runtime::State {
    RuntimeOptions options;
    FrameStage stage = FrameStage::Idle;

    // Input and the UI toolkit (declared first: they go last).
    std::unique_ptr<InputSystem> input = std::make_unique<InputSystem>();
    std::unique_ptr<UI::UISystem> ui = std::make_unique<UI::UISystem>();

    // Clocks (seconds, kept as double; fixed steps counted in whole steps).
    int frameCount = 0;
    double time = 0.0;
    double deltaTime = 0.0;
    double unscaledTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double realtime = 0.0;
    double fixedTime = 0.0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    double timeScale = 1.0;
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;
    std::chrono::steady_clock::time_point startTime;
    std::chrono::steady_clock::time_point lastFrameTime;
    bool hasLastFrameTime = false;

    // Scenes and objects.
    std::vector<std::unique_ptr<SceneData>> scenes;   // loaded and unloading scenes
    int nextSceneHandle = 1;
    int activeScene = 0;
    int keptScene = 0;                                 // holds objects kept across loads; created on first use
    int buildTarget = 0;                               // scene that receives new roots during a scene build
    std::map<std::string, SceneBuilder, std::less<>> sceneBuilders;
    std::deque<PendingSceneLoad> pendingLoads;
    std::vector<PendingSceneUnload> pendingUnloads;
    std::vector<PendingWork> pendingWork;
    Signal<Scene, LoadSceneMode> sceneLoaded;
    Signal<Scene> sceneUnloaded;
    Signal<Scene, Scene> activeSceneChanged;

    // Lifecycle.
    CallbackList lists[4];                             // update, late update, fixed update, gui
    std::vector<Ref<Behaviour>> pendingStarts;
    std::vector<SlotRef> pendingDestroy;
    int constructionDepth = 0;
    std::vector<Ref<Behaviour>> deferredWake;          // behaviours added during a build, woken when it ends
    int walkDepth[4] = {0, 0, 0, 0};
    // Kept storage, so activating, enabling and destroying allocate nothing once warm.
    // The scratch lists are stacks: each call appends its own run after the runs of the
    // calls it is nested in and cuts the list back to where it started when it returns.
    std::vector<Ref<Component>> componentScratch;
    std::vector<Ref<SceneObject>> childScratch;
    std::vector<SlotRef> slotScratch;
    std::vector<SceneObject*> walkStack;               // a tree walk's to-do list, empty between walks
    std::vector<Ref<Behaviour>> spareStarts;           // the other half of pendingStarts while a batch runs
    std::vector<Ref<Behaviour>> spareWake;             // the same for deferredWake
    std::vector<SlotRef> spareDestroy;                 // the same for pendingDestroy

    RoutineScheduler routines;
    std::shared_ptr<DispatchQueue> dispatch = std::make_shared<DispatchQueue>();
    std::array<Signal<>, static_cast<std::size_t>(FrameStage::Draw) + 1> stageHooks;   // each stage's hooks, in the order added

    // Templates and resources.
    std::map<std::string, std::shared_ptr<Prototype>, std::less<>> prototypes;
    std::filesystem::path resourcesFolder;
    JsonLimits jsonLimits;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> assetCache;

    // Preferences.
    std::filesystem::path prefsFolder;
    std::map<std::string, PrefsValue, std::less<>> prefs;
    bool prefsDirty = false;

    // Application.
    std::filesystem::path persistentDataPath;
    std::filesystem::path temporaryCachePath;
    RuntimePlatform platform = RuntimePlatform::Android;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int targetFrameRate = 60;
    bool focused = true;
    bool runInBackground = false;
    ThreadPriority backgroundLoadingPriority = ThreadPriority::BelowNormal;
    ScreenState screen;
    bool paused = false;
    bool quitRequested = false;
    bool quitDelivered = false;
    bool shutDown = false;

    GuiState gui;

    explicit State(Runtime& owner) : routines(owner) {}
};

// Lifecycle operations shared by the object files (RuntimeLifecycle.cpp).
// A friend of the object classes, so it can call their hooks.
struct Lifecycle {
    enum ListKind { kUpdateList = 0, kLateUpdateList = 1, kFixedUpdateList = 2, kGuiList = 3 };
    using State = Runtime::State;

    static void OnAttached(State& s, Component& component);            // wake a new component when its object is active
    static void RecomputeActive(State& s, SceneObject& object);        // after activeSelf or the parent changed
    static void SetBehaviourEnabled(State& s, Behaviour& behaviour, bool enabled);
    static void Destroy(State& s, Object& object, bool immediate);
    static void ProcessPendingDestroy(State& s);
    static void KeepAcrossLoads(State& s, Object& object);
    static SceneData* FindScene(State& s, int handle);
    static SceneData& SceneForNewRoot(State& s);
    static SceneData& CreateScene(State& s, std::string name);
    static void BeginConstruction(State& s);
    static void EndConstruction(State& s);
    static void UnloadScene(State& s, SceneData& scene, bool immediate);
    static void PurgeUnloadedScenes(State& s);
    static void SetSceneRecursive(SceneObject& object, int scene);
    static std::vector<std::unique_ptr<SceneObject>>& OwnerList(State& s, SceneObject& object);
    static void WalkList(State& s, ListKind kind);
    static void PauseUpdates(State& s, Behaviour& b);                   // see UpdateSwitch.h
    static void ResumeUpdates(State& s, Behaviour& b);
    static void RunPendingStarts(State& s);
    static void ForEachLiveBehaviour(State& s, const std::function<void(Behaviour&)>& visit);   // awoken, active and enabled
    static void CallFocus(Behaviour& b, bool focus);
    static void CallPause(Behaviour& b, bool paused);
    static void CallQuit(Behaviour& b);

    // internals
    static void BecameActive(State& s, Behaviour& b);
    static void Enable(State& s, Behaviour& b);
    static void Disable(State& s, Behaviour& b);
    static void SetActiveInHierarchy(State& s, SceneObject& o, bool active);
    static void AddToLists(State& s, Behaviour& b);
    static void RemoveFromLists(State& s, Behaviour& b);
    static void Compact(State& s, ListKind kind);
    static void CloseHoles(State& s, ListKind kind);      // drops the holes of a list not being walked
    static void MarkSubtree(State& s, SceneObject& o);
    static void CollectDestroying(SceneObject& o, std::vector<SlotRef>& out);   // awoken behaviours not yet told
    static void NotifyDestroying(const std::vector<SlotRef>& behaviours, std::size_t begin, std::size_t end);   // list[begin, end), read by index: hooks may append
    static void RunDestroyHooks(State& s, SceneObject& o);
    static void DestroyComponentNow(State& s, Component& c);
    static void DestroyObjectNow(State& s, SceneObject& o);
    static void Unlist(State& s, SceneObject& o);
};

Runtime::State& CurrentState();                                       // aborts with a message when no runtime exists
Runtime::State* CurrentStateOrNull();

} // namespace Engine
