#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame/AsyncOperation.h"
#include "engine/object/Signal.h"

namespace Engine {

class SceneObject;

// A light handle to a loaded (or once loaded) scene. Copy it freely; it reads
// as not loaded once its scene has been unloaded.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : m_handle(handle) {}

    int handle() const { return m_handle; }
    bool IsValid() const;                                      // refers to a scene still known to the runtime
    bool isLoaded() const;
    std::string name() const;
    std::vector<SceneObject*> GetRootSceneObjects() const;     // roots that are not destroyed
    int rootCount() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a.m_handle == b.m_handle; }

private:
    int m_handle = 0;
};

enum class LoadSceneMode { Single, Additive };

// Builds a scene's objects. It runs with the new scene active for object
// creation, inside a build: the objects wake when it returns.
using SceneBuilder = std::function<void(Scene scene)>;

// Scenes registered by name with builders, loaded singly or additively, at
// once or as async operations. Belongs to the current Runtime; main thread.
//
// A single load destroys every object not kept across scene loads. A load
// asked for during a frame happens in that frame's scene stage (so the caller
// is never destroyed under its own feet); outside a frame it happens at once.
class SceneManager {
public:
    static void RegisterScene(std::string name, SceneBuilder builder);   // replaces a builder of the same name
    static bool IsSceneRegistered(std::string_view name);

    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);   // false (and an error) when unknown
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);   // null when unknown
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);   // null when not loaded or the last scene

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(std::string_view name);        // first loaded scene with that name (invalid when none)
    static int sceneCount();                                    // loaded scenes, not counting the kept-objects scene
    static Scene GetSceneAt(int index);

    static Signal<Scene, LoadSceneMode>& sceneLoaded();         // after a scene's builder ran and its objects woke
    static Signal<Scene>& sceneUnloaded();
    static Signal<Scene, Scene>& activeSceneChanged();          // (previous, new)
};

} // namespace Engine
