#pragma once
// HexlingLoader: the component on the launch scene's loader object that brings every
// long-lived service (module) to its loaded state.
//
// When its object starts it registers the configured plain modules, waits one fixed step
// and runs the primary load pass over every registered module in ascending priority order
// (registration order within a priority), then dispatches "loader|LOADING_COMPLETE".
// A pass starts at most one module per frame, keeps at most maxParallelLoadables running,
// starts nothing while a running module blocks new modules, and starts a module that waits
// for the others only when none runs (the queue behind it waits too). A module registered
// during a pass joins the end of that pass; one registered after a pass starts a new pass,
// which dispatches nothing. A failed module counts as loaded and is never retried; there is
// no time-out. The loader's object also hosts the routines of code without a scene object.
// Main thread only.

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/HashedString.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuSingletonBehaviour.h"
#include "core/base/DateTime.h"
#include "engine/object/Ref.h"
#include "engine/frame/Routine.h"

namespace Hexling::Unity {

class HexlingLoader : public VuSingletonBehaviour<HexlingLoader> {
public:
    static constexpr const char* LOADING_COMPLETE = "loader|LOADING_COMPLETE";

    // Start-up seams filled by the start-up configuration: run in Awake by the registered
    // loader, in Start before the primary pass (to register the configured plain modules),
    // and on focus, pause and destruction.
    struct Hooks {
        std::function<void(HexlingLoader&)> awake;
        std::function<void(HexlingLoader&)> registerConfiguredModules;
        std::function<void(HexlingLoader&, bool hasFocus)> applicationFocus;
        std::function<void(HexlingLoader&, bool paused)> applicationPause;
        std::function<void(HexlingLoader&)> destroy;
    };
    static Hooks& hooks();

    // Authored settings.
    int maxParallelLoadables = 25;   // most module loads running at once
    bool verboseLogging = false;     // per-module timing and skip messages
    bool showDebugGUI = true;        // the loading overlay (never in production builds)

    // Registers a module at a priority. The loader keeps a plain module alive.
    void Register(const std::shared_ptr<Hexling::Core::ILoadableModule>& module, int priority);
    // Registers a module the caller keeps alive (scene components: the loader drops them
    // once destroyed).
    void Register(Hexling::Core::ILoadableModule& module, int priority);
    bool IsLoaded(const Hexling::Core::ILoadableModule* module) const;  // by short type name; failed counts as loaded

    bool isLoading() const { return m_isLoading; }
    bool hasCompletedPrimaryLoad() const { return m_hasCompletedPrimaryLoad; }
    int loadablesSucceeded() const { return m_loadablesSucceeded; }
    int loadablesFailed() const { return m_loadablesFailed; }
    const std::vector<Hexling::Core::HashedString>& completedLoadables() const { return m_completedLoaders; }
    int TotalManagers() const;                     // registered modules (a module registered twice counts twice)
    int inProgressCount() const { return static_cast<int>(m_inProgressLoaders.size()); }
    int pendingCount() const { return static_cast<int>(m_pendingLoaders.size()); }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnGUI() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    struct ModuleEntry {
        Hexling::Core::ILoadableModule* module = nullptr;
        std::shared_ptr<Hexling::Core::ILoadableModule> owner;  // plain modules: kept alive here
        Engine::Ref<Engine::Object> sceneRef;                   // scene modules: empty once destroyed
        bool isSceneObject = false;
        bool alive() const { return module && (!isSceneObject || sceneRef.Get() != nullptr); }
    };
    struct ActiveLoaderContext {
        bool isRunning = true;
        ModuleEntry loadable;
        std::string shortName;  // taken at start: the module may be gone when reaped
        Engine::Routine enumerator;
        Hexling::Core::LoadModuleContext context;
        Hexling::Core::DateTime startTime;
        Hexling::Core::DateTime endTime;
    };

    void RegisterEntry(ModuleEntry entry, int priority);
    Engine::Routine StartRoutine();
    Engine::Routine LoadModules();
    Engine::Routine ProcessLoadableAsync(std::shared_ptr<ActiveLoaderContext> activeLoader);
    void BuildQueue();
    bool Reap();                      // reaps finished records; true when a running one blocks
    bool StartNext();                 // false when the head waits for an empty running list
    void LogError(const std::exception& error, const std::string& routine) const;

    bool m_wasRegisteredInstance = false;   // this loader became the singleton when it woke
    bool m_isLoading = false;
    bool m_hasCompletedPrimaryLoad = false;
    int m_loadablesSucceeded = 0;
    int m_loadablesFailed = 0;
    std::vector<Hexling::Core::HashedString> m_completedLoaders;
    std::map<int, std::vector<ModuleEntry>> m_modules;
    std::list<std::shared_ptr<ActiveLoaderContext>> m_inProgressLoaders;
    std::deque<ModuleEntry> m_pendingLoaders;
};

}  // namespace Hexling::Unity
