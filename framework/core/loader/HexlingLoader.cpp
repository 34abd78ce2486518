// The module loader.
//
// Sections: registration, start-up routine, load pass (queue, reap, start), module
// runner, debug overlay, engine callbacks.

#include "core/loader/HexlingLoader.h"

#include <algorithm>

#include "core/base/HexlingConstants.h"
#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "engine/ui/Gui.h"
#include "engine/platform/Log.h"

namespace Hexling::Unity {

using Hexling::Core::HashedString;
using Hexling::Core::ILoadableModule;
using Hexling::Core::ILoadableModuleWithSettings;
using Hexling::Core::VuLogger;
using Hexling::Core::VuSingletonUtility;

namespace {
std::string ShortTypeNameOf(const ILoadableModule& module) { return VuSingletonUtility::ShortName(typeid(module)); }
std::string FullTypeNameOf(const ILoadableModule& module) { return VuSingletonUtility::FullName(typeid(module)); }
}  // namespace

HexlingLoader::Hooks& HexlingLoader::hooks() {
    static Hooks instance;
    return instance;
}

// ---- registration ----

void HexlingLoader::Register(const std::shared_ptr<ILoadableModule>& module, int priority) {
    if (!module) return;
    if (auto* plain = dynamic_cast<Hexling::Core::VuPlainModuleBase*>(module.get())) plain->RememberSharedOwner(module);
    ModuleEntry entry;
    entry.module = module.get();
    entry.owner = module;
    RegisterEntry(std::move(entry), priority);
}

void HexlingLoader::Register(ILoadableModule& module, int priority) {
    ModuleEntry entry;
    entry.module = &module;
    if (auto* object = dynamic_cast<Engine::Object*>(&module)) {
        entry.isSceneObject = true;
        entry.sceneRef = Engine::Ref<Engine::Object>(object);
    }
    RegisterEntry(std::move(entry), priority);
}

void HexlingLoader::RegisterEntry(ModuleEntry entry, int priority) {
    m_modules[priority].push_back(entry);
    if (m_isLoading) {
        m_pendingLoaders.push_back(std::move(entry));
    } else if (m_hasCompletedPrimaryLoad) {
        StartCoroutine(LoadModules(), "HexlingLoader.LoadModules");
    }
}

bool HexlingLoader::IsLoaded(const ILoadableModule* module) const {
    if (!module) return false;
    const HashedString name(ShortTypeNameOf(*module));
    return std::find(m_completedLoaders.begin(), m_completedLoaders.end(), name) != m_completedLoaders.end();
}

int HexlingLoader::TotalManagers() const {
    int total = 0;
    for (const auto& [priority, bucket] : m_modules) total += static_cast<int>(bucket.size());
    return total;
}

// ---- start-up routine ----

Engine::Routine HexlingLoader::StartRoutine() {
    if (Get() != this) {
        VuLogger::LogWarning("[HexlingLoader] There is already another HexlingLoader in the scene.");
        co_return;
    }
    if (hooks().registerConfiguredModules) hooks().registerConfiguredModules(*this);
    co_yield Engine::WaitForFixedUpdate{};
    m_loadablesSucceeded = 0;
    m_loadablesFailed = 0;
    co_yield LoadModules().Named("HexlingLoader.LoadModules");
    // Straight to the engine console: this line marks the end of start-up in every run's log.
    Engine::Log::Info("[HexlingLoader] Primary load pass complete (" + std::to_string(m_loadablesSucceeded) + " succeeded, " +
                      std::to_string(m_loadablesFailed) + " failed); dispatching " + LOADING_COMPLETE);
    Hexling::Core::VuEvents::DispatchEvent(LOADING_COMPLETE, std::vector<Hexling::Core::EventParam>{});
}

// ---- load pass ----

Engine::Routine HexlingLoader::LoadModules() {
    if (m_isLoading) throw std::logic_error("HexlingLoader is already loading");
    m_isLoading = true;
    co_yield Engine::WaitForFixedUpdate{};
    BuildQueue();
    for (;;) {
        if (m_pendingLoaders.empty() && m_inProgressLoaders.empty()) {
            m_isLoading = false;
            m_hasCompletedPrimaryLoad = true;
            co_return;
        }
        if (Reap()) {
            co_yield nullptr;
            continue;
        }
        StartNext();
        co_yield nullptr;
    }
}

void HexlingLoader::BuildQueue() {
    m_pendingLoaders = {};
    for (const auto& [priority, bucket] : m_modules) {
        for (const auto& entry : bucket) {
            if (!entry.alive()) continue;
            if (!IsLoaded(entry.module)) {
                m_pendingLoaders.push_back(entry);
            } else if (verboseLogging) {
                VuLogger::Log("Skipping the loader \"" + FullTypeNameOf(*entry.module) + "\" because it has already been loaded");
            }
        }
    }
}

bool HexlingLoader::Reap() {
    bool blocked = false;
    for (auto it = m_inProgressLoaders.begin(); it != m_inProgressLoaders.end();) {
        ActiveLoaderContext& record = **it;
        if (!record.isRunning) {
            m_completedLoaders.emplace_back(record.shortName);
            const auto& error = record.context.errorMessage;
            if (record.context.isSuccessful) {
                ++m_loadablesSucceeded;
                if (error)
                    VuLogger::LogWarning("Module `" + record.shortName + "` completed successfully but reported an error:\n" + *error);
            } else {
                ++m_loadablesFailed;
                if (error) VuLogger::LogError("Module `" + record.shortName + "` failed and reported an error:\n" + *error);
                else VuLogger::LogError("Module `" + record.shortName + "` failed but did not report an error");
            }
            it = m_inProgressLoaders.erase(it);
            continue;
        }
        if (record.loadable.alive()) {
            if (auto* settings = dynamic_cast<ILoadableModuleWithSettings*>(record.loadable.module);
                settings && settings->blockNewModulesUntilDone())
                blocked = true;
        }
        ++it;
    }
    return blocked;
}

bool HexlingLoader::StartNext() {
    if (static_cast<int>(m_inProgressLoaders.size()) >= maxParallelLoadables || m_pendingLoaders.empty()) return true;
    const ModuleEntry& head = m_pendingLoaders.front();
    if (head.alive() && !m_inProgressLoaders.empty()) {
        if (auto* settings = dynamic_cast<ILoadableModuleWithSettings*>(head.module);
            settings && settings->waitForNoModulesBeforeStarting())
            return false;
    }
    ModuleEntry entry = std::move(m_pendingLoaders.front());
    m_pendingLoaders.pop_front();
    if (!entry.alive()) return true;  // destroyed while queued: nothing left to load

    try {
        auto record = std::make_shared<ActiveLoaderContext>();
        record->loadable = entry;
        record->shortName = ShortTypeNameOf(*entry.module);
        record->startTime = Hexling::Core::DateTime::Now();
        record->enumerator = entry.module->LoadModule(record->context);
        if (record->enumerator.name().empty()) record->enumerator.SetName(record->shortName + ".LoadModule");
        m_inProgressLoaders.push_back(record);
        StartCoroutine(ProcessLoadableAsync(record), "HexlingLoader.ProcessLoadableAsync(" + record->shortName + ")");
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Exception ") + e.what() + ", loadable null");
    }
    return true;
}

// ---- module runner ----

Engine::Routine HexlingLoader::ProcessLoadableAsync(std::shared_ptr<ActiveLoaderContext> activeLoader) {
    ActiveLoaderContext& record = *activeLoader;
    while (record.isRunning) {
        if (!record.loadable.alive()) {
            // The module's object was destroyed mid-load: its routine must not run again.
            record.context.isSuccessful = false;
            if (!record.context.errorMessage) record.context.errorMessage = "The module was destroyed before its load ended";
            break;
        }
        bool stepped = false;
        try {
            stepped = record.enumerator.MoveNext();
        } catch (const std::exception& e) {
            LogError(e, record.enumerator.name());
            record.context.isSuccessful = false;
            break;
        } catch (...) {
            LogError(std::runtime_error("unknown exception"), record.enumerator.name());
            record.context.isSuccessful = false;
            break;
        }
        if (!stepped) break;
        co_yield record.enumerator.Current();
    }
    record.isRunning = false;
    record.endTime = Hexling::Core::DateTime::Now();
    record.enumerator.Reset();  // free the finished routine's frame now
    if (verboseLogging) {
        const double seconds = static_cast<double>((record.endTime - record.startTime).Ticks()) / 1e7;
        VuLogger::Log("[HexlingLoader] Module `<b>" + record.shortName + "</b>` finished within <b>" +
                      Hexling::Core::Format("{0:0.00}", seconds) + "</b> seconds");
    }
}

void HexlingLoader::LogError(const std::exception& error, const std::string& routine) const {
    // C++ exceptions carry no stack frames, so the stack section stays empty.
    Engine::Log::Error("[HexlingLoader] Failed in loader <b>" + routine + "</b>\n" + "Reason: <i>" + error.what() +
                       "</i>\n\n<b>Stack</b>:\n");
}

// ---- debug overlay ----

void HexlingLoader::OnGUI() {
    if (!m_isLoading || !showDebugGUI || Hexling::Core::HexlingConstants::isProductionBuild) return;
    Engine::GuiLayoutOptions boxOptions;
    boxOptions.minWidth = 200;
    Engine::GuiStyle title = Engine::GuiStyle::Label();
    title.fontStyle = Engine::FontStyle::Bold;

    Engine::Gui::BeginHorizontal();
    Engine::Gui::BeginVertical(Engine::GuiStyle::Box(), boxOptions);
    Engine::Gui::Label("Details", title);
    Engine::Gui::Label("In Progress: " + std::to_string(m_inProgressLoaders.size()));
    Engine::Gui::Label("Enqueued: " + std::to_string(m_pendingLoaders.size()));
    Engine::Gui::Label("Completed: <color=green><b>" + std::to_string(m_loadablesSucceeded) + "</b></color>");
    Engine::Gui::Label("Failed: <color=red><b>" + std::to_string(m_loadablesFailed) + "</b></color>");
    Engine::Gui::EndVertical();

    Engine::Gui::BeginVertical(Engine::GuiStyle::Box(), boxOptions);
    Engine::Gui::Label("Completed loaders", title);
    for (auto it = m_completedLoaders.rbegin(); it != m_completedLoaders.rend(); ++it) Engine::Gui::Label(it->AsString());
    Engine::Gui::EndVertical();

    Engine::Gui::BeginVertical(Engine::GuiStyle::Box(), boxOptions);
    Engine::Gui::Label("Active loaders", title);
    for (const auto& record : m_inProgressLoaders) Engine::Gui::Label(record->shortName);
    Engine::Gui::EndVertical();
    Engine::Gui::EndHorizontal();
    Engine::Gui::ResetMatrix();
}

// ---- engine callbacks ----

void HexlingLoader::Awake() {
    VuSingletonBehaviour<HexlingLoader>::Awake();
    m_wasRegisteredInstance = Get() == this;
    if (m_wasRegisteredInstance && hooks().awake) hooks().awake(*this);
}

void HexlingLoader::Start() { StartCoroutine(StartRoutine(), "HexlingLoader.Start"); }

void HexlingLoader::LateUpdate() { VuSingletonUtility::FlushReleased(); }

void HexlingLoader::OnApplicationFocus(bool hasFocus) {
    if (Get() == this && hooks().applicationFocus) hooks().applicationFocus(*this, hasFocus);
}

void HexlingLoader::OnApplicationPause(bool paused) {
    if (Get() == this && hooks().applicationPause) hooks().applicationPause(*this, paused);
}

void HexlingLoader::OnDestroy() {
    // A destroyed object already reads as none through Get(), so the registered
    // instance is recognised by the flag its wake-up set.
    const bool wasRegistered = m_wasRegisteredInstance;
    VuSingletonBehaviour<HexlingLoader>::OnDestroy();
    if (wasRegistered && hooks().destroy) hooks().destroy(*this);
}

}  // namespace Hexling::Unity
