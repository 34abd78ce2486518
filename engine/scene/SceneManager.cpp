/*
 * Loads, unloads and looks up scenes kept in the Runtime state, where a Scene is a bare handle
 * resolved anew at each use. LoadScene runs PerformLoad directly when the runtime is idle;
 * otherwise requests wait in queues that ProcessSceneStage works through: synchronous loads, one
 * asynchronous load, unloads, then deferred work. Object creation and teardown themselves go
 * through Lifecycle. The scene holding kept objects is left out of unloading, counting and
 * activation.
 */
#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/internal/RuntimeState.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {

// A scene load that becomes an AsyncOperation.
class SceneLoadOperation : public AsyncOperation {};

void SetActive(Runtime::State& s, int handle) {
    if (s.activeScene == handle) return;
    const Scene previous(s.activeScene);
    // Stored before the signal, so listeners asking for the active scene already get the new one.
    // Setting the same handle again emits nothing.
    s.activeScene = handle;
    s.activeSceneChanged.Emit(previous, Scene(handle));
}

void PerformLoad(Runtime::State& s, const std::string& name, LoadSceneMode mode) {
    auto it = s.sceneBuilders.find(name);
    if (it == s.sceneBuilders.end()) {
        Log::Error("[SceneManager] Scene \"" + name + "\" is not registered");
        return;
    }
    const SceneBuilder builder = it->second;   // a builder may register scenes
    // Outside a frame, unloading is asked to act at once and unloaded scenes are purged below;
    // inside a frame neither happens here.
    const bool immediate = s.stage == FrameStage::Idle;
    if (mode == LoadSceneMode::Single) {
        // Handles are gathered first and looked up again one by one, because unloading and its
        // listeners may change s.scenes during the loop.
        std::vector<int> handles;
        for (auto& scene : s.scenes) {
            if (scene->loaded && scene->handle != s.keptScene) handles.push_back(scene->handle);
        }
        for (int handle : handles) {
            if (auto* scene = Lifecycle::FindScene(s, handle)) {
                Lifecycle::UnloadScene(s, *scene, immediate);
                s.sceneUnloaded.Emit(Scene(handle));
            }
        }
    }
    auto& scene = Lifecycle::CreateScene(s, name);
    // From here on the scene is known by number, so nothing below relies on its record while the
    // builder runs arbitrary code.
    const int handle = scene.handle;
    // An additive load leaves the active scene alone unless there is no usable one, as when the
    // very first scene is loaded additively.
    const bool hasActive = [&] {
        auto* active = Lifecycle::FindScene(s, s.activeScene);
        return active != nullptr && active->loaded && active->handle != s.keptScene;
    }();
    if (mode == LoadSceneMode::Single || !hasActive) SetActive(s, handle);

    // Loads can nest, since a builder may load another scene while idle; putting the old target
    // back lets the outer builder go on filling its own scene.
    const int previousTarget = s.buildTarget;
    s.buildTarget = handle;
    Lifecycle::BeginConstruction(s);
    // A throwing builder is logged and the load carries on: construction must still be ended to
    // match BeginConstruction, and sceneLoaded is still emitted for the partly built scene.
    try {
        builder(Scene(handle));
    } catch (...) {
        Log::Exception(std::current_exception(), "[SceneManager] The builder of scene \"" + name + "\" threw");
    }
    s.buildTarget = previousTarget;
    Lifecycle::EndConstruction(s);
    if (immediate) Lifecycle::PurgeUnloadedScenes(s);
    s.sceneLoaded.Emit(Scene(handle), mode);
}

} // namespace

void ProcessSceneStage(Runtime::State& s) {
    // Synchronous loads asked for during the frame, in order.
    for (std::size_t i = 0; i < s.pendingLoads.size();) {
        // An entry without an operation came from LoadScene. Asynchronous ones are stepped over in
        // place: from [async A, sync B, sync C], B and C run in order and A remains.
        if (s.pendingLoads[i].operation) {
            ++i;
            continue;
        }
        auto load = std::move(s.pendingLoads[i]);
        // Removed before it runs, as the load may queue others. The index stays put, and the size
        // is read anew each round, so a synchronous load added by a builder is reached in this
        // same pass.
        s.pendingLoads.erase(s.pendingLoads.begin() + static_cast<std::ptrdiff_t>(i));
        PerformLoad(s, load.name, load.mode);
    }
    // Async loads: the head of the queue loads to 0.9, then activates when allowed;
    // a held activation keeps the loads behind it waiting.
    if (!s.pendingLoads.empty()) {
        // The loop above took out the entries without an operation, so head.operation is set. One
        // asynchronous load at most is performed per call.
        auto& head = s.pendingLoads.front();
        if (head.operation->progress() < 0.9f) head.operation->SetProgress(0.9f);
        if (head.operation->allowSceneActivation()) {
            // head refers into the queue, so the entry is moved out before pop_front ends that
            // reference.
            auto load = std::move(head);
            s.pendingLoads.pop_front();
            PerformLoad(s, load.name, load.mode);
            // Completed after PerformLoad, so the scene is built and sceneLoaded has been emitted
            // by then.
            load.operation->Complete();
        }
    }
    // Unloads.
    auto unloads = std::move(s.pendingUnloads);
    // A moved-from container has no guaranteed content, so it is cleared explicitly. Unloads
    // requested by listeners during the loop gather here for the next call.
    s.pendingUnloads.clear();
    for (auto& unload : unloads) {
        // The scene may have gone since the request, for instance through a single load just
        // above; the operation completes either way.
        if (auto* scene = Lifecycle::FindScene(s, unload.handle); scene && scene->loaded) {
            Lifecycle::UnloadScene(s, *scene, false);
            s.sceneUnloaded.Emit(Scene(unload.handle));
            // sceneUnloaded listeners still see the old active handle. Afterwards the first loaded
            // scene takes over, or 0, which IsValid rejects, when there is none.
            if (s.activeScene == unload.handle) {
                int next = 0;
                for (auto& other : s.scenes) {
                    if (other->loaded && other->handle != s.keptScene) { next = other->handle; break; }
                }
                SetActive(s, next);
            }
        }
        unload.operation->Complete();
    }
    // Async resource loads and other deferred work.
    auto work = std::move(s.pendingWork);
    s.pendingWork.clear();
    for (auto& item : work) {
        // Caught per item, so one failure doesn't stop the rest, and an operation completes even
        // when its work threw.
        try {
            if (item.work) item.work();
        } catch (...) {
            Log::Exception(std::current_exception(), "[Resources] An async load threw");
        }
        if (item.operation) item.operation->Complete();
    }
}

// --- Scene -------------------------------------------------------------------

bool Scene::IsValid() const {
    auto* s = CurrentStateOrNull();
    // Being known is enough here: a scene that is unloaded but not yet purged can be valid while
    // isLoaded() is false.
    return s != nullptr && m_handle != 0 && Lifecycle::FindScene(*s, m_handle) != nullptr;
}

bool Scene::isLoaded() const {
    auto* s = CurrentStateOrNull();
    if (s == nullptr) return false;
    auto* scene = Lifecycle::FindScene(*s, m_handle);
    return scene != nullptr && scene->loaded;
}

std::string Scene::name() const {
    auto* s = CurrentStateOrNull();
    if (s == nullptr) return {};
    auto* scene = Lifecycle::FindScene(*s, m_handle);
    return scene ? scene->name : std::string();
}

std::vector<SceneObject*> Scene::GetRootSceneObjects() const {
    std::vector<SceneObject*> out;
    auto* s = CurrentStateOrNull();
    if (s == nullptr) return out;
    if (auto* scene = Lifecycle::FindScene(*s, m_handle)) {
        for (auto& root : scene->roots) {
            // The scene keeps ownership; the pointers are a snapshot and must not be held past the
            // objects' destruction.
            if (!root->destroyed()) out.push_back(root.get());
        }
    }
    return out;
}

// Builds the whole root list to count it, so keep the result rather than calling this in a loop
// condition.
int Scene::rootCount() const { return static_cast<int>(GetRootSceneObjects().size()); }

// --- SceneManager --------------------------------------------------------------

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    // PerformLoad runs a copy, so replacing a builder while it runs takes effect from the next
    // load.
    CurrentState().sceneBuilders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsSceneRegistered(std::string_view name) {
    auto* s = CurrentStateOrNull();
    return s != nullptr && s->sceneBuilders.find(name) != s->sceneBuilders.end();
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto& s = CurrentState();
    // Checked here as well as in PerformLoad, so a queued load reports an unknown name to its
    // caller at once. True for a queued load means accepted, not yet loaded.
    if (s.sceneBuilders.find(name) == s.sceneBuilders.end()) {
        Log::Error("[SceneManager] Scene \"" + std::string(name) + "\" is not registered");
        return false;
    }
    if (s.stage == FrameStage::Idle) {
        PerformLoad(s, std::string(name), mode);
    } else {
        // The null operation is what marks the entry as synchronous for ProcessSceneStage.
        s.pendingLoads.push_back({std::string(name), mode, nullptr});
    }
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto& s = CurrentState();
    if (s.sceneBuilders.find(name) == s.sceneBuilders.end()) {
        Log::Error("[SceneManager] Scene \"" + std::string(name) + "\" is not registered");
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoadOperation>();
    // Queued even when idle, so the scene is never built inside this call.
    s.pendingLoads.push_back({std::string(name), mode, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    auto& s = CurrentState();
    auto* data = Lifecycle::FindScene(s, scene.handle());
    if (data == nullptr || !data->loaded || data->handle == s.keptScene) return nullptr;
    // The kept-objects scene doesn't count: with it and one other loaded, the other can't be
    // unloaded.
    int loaded = 0;
    for (auto& other : s.scenes) loaded += (other->loaded && other->handle != s.keptScene) ? 1 : 0;
    if (loaded <= 1) {
        Log::Warning("[SceneManager] Cannot unload \"" + data->name + "\": it is the last loaded scene");
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoadOperation>();
    // Stores the handle, not the record, which may be gone when the queue is processed.
    s.pendingUnloads.push_back({data->handle, operation});
    return operation;
}

Scene SceneManager::GetActiveScene() {
    auto* s = CurrentStateOrNull();
    return s ? Scene(s->activeScene) : Scene();
}

bool SceneManager::SetActiveScene(Scene scene) {
    auto& s = CurrentState();
    auto* data = Lifecycle::FindScene(s, scene.handle());
    if (data == nullptr || !data->loaded || data->handle == s.keptScene) return false;
    // True also when the scene was already active, though no signal is emitted then.
    SetActive(s, data->handle);
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    auto* s = CurrentStateOrNull();
    if (s == nullptr) return {};
    for (auto& scene : s->scenes) {
        if (scene->loaded && scene->name == name && scene->handle != s->keptScene) return Scene(scene->handle);
    }
    return {};
}

int SceneManager::sceneCount() {
    auto* s = CurrentStateOrNull();
    if (s == nullptr) return 0;
    int n = 0;
    for (auto& scene : s->scenes) n += (scene->loaded && scene->handle != s->keptScene) ? 1 : 0;
    return n;
}

Scene SceneManager::GetSceneAt(int index) {
    auto* s = CurrentStateOrNull();
    if (s == nullptr) return {};
    int n = 0;
    for (auto& scene : s->scenes) {
        if (!scene->loaded || scene->handle == s->keptScene) continue;
        // Counts just the scenes that pass the filter: with [kept, A, unloaded, B], index 1 gives
        // B. A negative or too large index falls through to the invalid scene, and positions shift
        // as scenes come and go.
        if (n++ == index) return Scene(scene->handle);
    }
    return {};
}

// The signals live in the current Runtime's state, so a reference must not be kept beyond that
// runtime.
Signal<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return CurrentState().sceneLoaded; }
Signal<Scene>& SceneManager::sceneUnloaded() { return CurrentState().sceneUnloaded; }
Signal<Scene, Scene>& SceneManager::activeSceneChanged() { return CurrentState().activeSceneChanged; }

} // namespace Engine
