// The runtime: construction and shutdown, the frame and its stages, the
// real-time and headless loops, application notifications.

#include "engine/frame/Runtime.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "engine/frame/Workers.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/internal/RuntimeState.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {

// Set by the constructor and cleared last by the destructor, so hooks that run during shutdown can
// still reach the engine.
Runtime* g_current = nullptr;

// A variable that is unset or empty falls through to the next choice. XDG_DATA_HOME=/data gives a
// folder under /data; with only HOME=/home/u it lies under /home/u/.local/share. The temporary
// directory needs fallbackLeaf to keep data, config and cache apart.
std::filesystem::path UserFolder(const char* xdgVariable, const char* homeRelative, const char* fallbackLeaf) {
    if (const char* xdg = std::getenv(xdgVariable); xdg != nullptr && *xdg != '\0') return std::filesystem::path(xdg) / "Zephyra";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return std::filesystem::path(home) / homeRelative / "Zephyra";
    return std::filesystem::temp_directory_path() / "Zephyra" / fallbackLeaf;
}

void EnsureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Error("[Runtime] Cannot create the folder " + folder.string() + ": " + ec.message());
}

// Earlier versions kept the player preferences in the user's config folder, apart from the
// data: they move, once, into the default data folder they belonged with. A data folder that
// has its own preferences keeps them; a data folder named on the command line starts fresh.
void MoveLegacyPreferences(const std::filesystem::path& dataFolder) {
    const auto legacy = UserFolder("XDG_CONFIG_HOME", ".config", "config") / PlayerPrefs::FileName;
    const auto target = dataFolder / PlayerPrefs::FileName;
    std::error_code ec;
    // An existing target is never overwritten. If an earlier start copied the file but could not
    // remove the old one, this also ends the matter.
    if (!std::filesystem::is_regular_file(legacy, ec) || std::filesystem::exists(target, ec)) return;
    std::filesystem::rename(legacy, target, ec);
    if (ec) {   // another file system: copy, then remove
        ec.clear();
        std::filesystem::copy_file(legacy, target, ec);
        // The old file goes only after a good copy, so a failed copy loses nothing.
        if (!ec) std::filesystem::remove(legacy, ec);
    }
    if (ec) Log::Error("[PlayerPrefs] Cannot move the preferences from " + legacy.string() + " to " + target.string() + ": " + ec.message());
    else Log::Info("[PlayerPrefs] Moved the preferences from " + legacy.string() + " into the data folder " + dataFolder.string());
}

} // namespace

// Defined in PlayerPrefs.cpp.
void LoadPlayerPrefs(Runtime::State& s);
bool SavePlayerPrefs(Runtime::State& s);
// Defined in SceneManager.cpp.
void ProcessSceneStage(Runtime::State& s);
// Defined in Gui.cpp.
void BeginGuiPass(Runtime::State& s);
void EndGuiPass(Runtime::State& s);

Runtime::State& CurrentState() {
    if (g_current == nullptr) {
        std::fputs("Engine: no Engine::Runtime exists; create one before using the engine\n", stderr);
        std::abort();
    }
    return g_current->state();
}

Runtime::State* CurrentStateOrNull() { return g_current ? &g_current->state() : nullptr; }

Runtime* Runtime::Current() { return g_current; }
Runtime& Runtime::Get() {
    // Called for its check alone: it aborts when there is no runtime, so g_current is not null
    // below.
    CurrentState();
    return *g_current;
}

Runtime::Runtime(RuntimeOptions options) : m_state(std::make_unique<State>(*this)) {
    // Thrown before g_current is assigned, so a refused second runtime leaves the first one
    // current. The destructor does not run for it either.
    if (g_current != nullptr) throw std::logic_error("Engine::Runtime: only one runtime may exist at a time");
    g_current = this;
    auto& s = *m_state;
    s.options = std::move(options);
    s.startTime = std::chrono::steady_clock::now();
    s.platform = s.options.platform;
    s.targetFrameRate = s.options.targetFrameRate;
    s.persistentDataPath = s.options.persistentDataPath.empty() ? UserFolder("XDG_DATA_HOME", ".local/share", "data") : s.options.persistentDataPath;
    s.temporaryCachePath = s.options.temporaryCachePath.empty() ? UserFolder("XDG_CACHE_HOME", ".cache", "cache") : s.options.temporaryCachePath;
    // The preferences live with the data, so a fresh data folder is a fresh install.
    s.prefsFolder = s.options.preferencesFolder.empty() ? s.persistentDataPath : s.options.preferencesFolder;
    EnsureFolder(s.persistentDataPath);
    EnsureFolder(s.temporaryCachePath);
    // Runs only when both folders were left to their defaults. It must follow EnsureFolder, which
    // makes the target folder, and precede LoadPlayerPrefs, so the moved file is there to load.
    if (s.options.preferencesFolder.empty() && s.options.persistentDataPath.empty()) MoveLegacyPreferences(s.persistentDataPath);
    s.resourcesFolder = s.options.resourcesFolder;
    LoadPlayerPrefs(s);
}

Runtime::~Runtime() {
    m_state->stage = FrameStage::Idle;   // destroyed while unwinding out of a frame: still clean up
    Shutdown();
    // Shutdown stops routines before the destroy hooks run, and returns early when it was already
    // done. Routines started since then are stopped here.
    m_state->routines.StopAll();
    g_current = nullptr;
}

const RuntimeOptions& Runtime::options() const { return m_state->options; }
FrameStage Runtime::stage() const { return m_state->stage; }
bool Runtime::quitRequested() const { return m_state->quitRequested; }
std::shared_ptr<DispatchQueue> Runtime::dispatchQueue() const { return m_state->dispatch; }
int Runtime::liveRoutineCount() const { return m_state->routines.liveCount(); }

RoutineHandle Runtime::StartRoutine(Routine routine, std::string name) {
    return m_state->routines.Start(std::move(routine), std::move(name), nullptr);
}

void Runtime::StopRoutine(const RoutineHandle& handle) { m_state->routines.Stop(handle); }

Subscription Runtime::AddStageHook(FrameStage stage, std::function<void()> hook) {
    return m_state->stageHooks[static_cast<std::size_t>(stage)].Connect(std::move(hook));
}

// --- The frame ---------------------------------------------------------------

void Runtime::Step() {
    auto& s = *m_state;
    if (s.options.clock == ClockMode::Simulated) {
        Step(s.options.simulatedFrameTime);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // The first measured frame has no previous time to compare with, so it takes one nominal
    // frame: 1/30 s at a target rate of 30, 1/60 s when the rate is not positive.
    float dt = s.targetFrameRate > 0 ? 1.0f / static_cast<float>(s.targetFrameRate) : 1.0f / 60.0f;
    if (s.hasLastFrameTime) dt = std::chrono::duration<float>(now - s.lastFrameTime).count();
    s.lastFrameTime = now;
    s.hasLastFrameTime = true;
    Step(dt);
}

void Runtime::Step(float unscaledDeltaSeconds) {
    auto& s = *m_state;
    if (s.shutDown) return;
    if (s.stage != FrameStage::Idle) {
        Log::Error("[Runtime] Step was called during a frame; ignored");
        return;
    }
    // Each stage calls this after its own work; FixedStep calls it once per step, so its hooks may
    // run several times in a frame or not at all.
    const auto hooks = [&s](FrameStage stage) {
        auto& signal = s.stageHooks[static_cast<std::size_t>(stage)];
        if (signal.listenerCount() > 0) signal.Emit();
    };
    // A negative length becomes 0: the frame still runs its stages, but scaled and unscaled time
    // stand still.
    const double dt = unscaledDeltaSeconds > 0.0f ? unscaledDeltaSeconds : 0.0;
    // A simulated frame comes after the background work started before it, however busy the machine.
    if (s.options.clock == ClockMode::Simulated && Workers::RunningJobs() > 0 && !Workers::WaitForIdle(Workers::kSimulatedWaitSeconds))
        Log::Warning("[Runtime] Background work is still running after " + std::to_string(static_cast<int>(Workers::kSimulatedWaitSeconds)) +
                     " s; the simulated frame goes on without it");

    // Advance the clocks.
    s.stage = FrameStage::AdvanceClocks;
    ++s.frameCount;
    s.unscaledDeltaTime = dt;
    s.unscaledTime += dt;
    if (s.options.clock == ClockMode::Simulated) s.realtime += dt;
    else s.realtime = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.startTime).count();
    // The cap comes before the scale and touches scaled time only. With maximumDeltaTime 0.1 and
    // timeScale 2, a 0.5 s stall moves time by 0.2 s and unscaledTime by 0.5 s. This also limits
    // how many fixed steps a stall can make due.
    s.deltaTime = std::min(dt, s.maximumDeltaTime) * s.timeScale;
    s.time += s.deltaTime;
    hooks(FrameStage::AdvanceClocks);

    // Fixed steps due by the new scaled time.
    s.stage = FrameStage::FixedStep;
    // Absorbs rounding in the summed clocks, so a step due exactly at the new time is not put off
    // to the next frame.
    constexpr double kEpsilon = 1e-6;
    // Start runs before a behaviour's first callback of any kind, fixed steps included.
    if (s.fixedDeltaTime > 0.0 && s.fixedTime + s.fixedDeltaTime <= s.time + kEpsilon) Lifecycle::RunPendingStarts(s);
    // Catches up in whole steps and leaves the remainder for later frames. With fixedDeltaTime
    // 0.02 and both clocks at 0, a frame that brings time to 0.05 runs the steps for 0.02 and
    // 0.04; the one for 0.06 waits.
    while (s.fixedDeltaTime > 0.0 && s.fixedTime + s.fixedDeltaTime <= s.time + kEpsilon) {
        s.fixedTime += s.fixedDeltaTime;
        ++s.fixedStepCount;
        s.inFixedStep = true;
        Lifecycle::WalkList(s, Lifecycle::kFixedUpdateList);
        s.routines.ResumeFixedStep();
        hooks(FrameStage::FixedStep);
        s.inFixedStep = false;
    }

    s.stage = FrameStage::Dispatch;
    s.dispatch->RunPending();
    hooks(FrameStage::Dispatch);

    s.stage = FrameStage::Input;
    s.ui->RunInputStage(*s.input);
    hooks(FrameStage::Input);

    s.stage = FrameStage::Start;
    // Needed even when the fixed steps already ran pending starts: behaviours may have become
    // pending during those steps, dispatch or input, and must start before Update.
    Lifecycle::RunPendingStarts(s);
    hooks(FrameStage::Start);

    s.stage = FrameStage::Update;
    Lifecycle::WalkList(s, Lifecycle::kUpdateList);
    hooks(FrameStage::Update);

    s.stage = FrameStage::Routines;
    s.routines.ResumeFrame();
    hooks(FrameStage::Routines);

    s.stage = FrameStage::LateUpdate;
    Lifecycle::WalkList(s, Lifecycle::kLateUpdateList);
    hooks(FrameStage::LateUpdate);

    s.stage = FrameStage::SceneLoading;
    ProcessSceneStage(s);
    hooks(FrameStage::SceneLoading);

    s.stage = FrameStage::EndOfFrame;
    s.routines.ResumeEndOfFrame();
    hooks(FrameStage::EndOfFrame);

    s.stage = FrameStage::Destruction;
    // Comes after the end-of-frame routines and before layout, so objects destroyed during the
    // frame take no part in layout or drawing.
    Lifecycle::ProcessPendingDestroy(s);
    hooks(FrameStage::Destruction);

    s.stage = FrameStage::Layout;
    s.ui->RunLayoutStage();
    hooks(FrameStage::Layout);

    s.stage = FrameStage::Draw;
    BeginGuiPass(s);
    Lifecycle::WalkList(s, Lifecycle::kGuiList);
    EndGuiPass(s);
    hooks(FrameStage::Draw);
    // Objects destroyed while drawing go before the next frame.
    Lifecycle::ProcessPendingDestroy(s);

    s.stage = FrameStage::Idle;
    // The stage must be Idle first, since Quit only records the request while a frame runs. A quit
    // asked for in any stage is delivered here.
    if (s.quitRequested && !s.quitDelivered) Quit();
}

void Runtime::RunFrames(int frames, float unscaledDeltaSeconds) {
    for (int i = 0; i < frames && !m_state->shutDown; ++i) {
        // Any negative value selects the Step without an argument, which measures the time in
        // real-time mode; 0 runs frames of no length.
        if (unscaledDeltaSeconds < 0.0f) Step();
        else Step(unscaledDeltaSeconds);
    }
}

void Runtime::RunFor(float seconds, float unscaledDeltaSeconds) {
    // Zero also falls back to simulatedFrameTime, because frames of no length would never reach
    // the end.
    const float dt = unscaledDeltaSeconds > 0.0f ? unscaledDeltaSeconds : m_state->options.simulatedFrameTime;
    // The small margin keeps rounding in the summed clock from adding a frame. Frames are not
    // shortened to fit: one second in steps of 0.3 takes four frames and ends near 1.2.
    const double end = m_state->unscaledTime + seconds - 1e-9;
    while (m_state->unscaledTime < end && !m_state->shutDown) Step(dt);
}

bool Runtime::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        if (m_state->shutDown) return false;
        Step();
    }
    // The last allowed frame may have made it true, so it is asked once more: maxFrames 3 means up
    // to three frames and four checks.
    return predicate();
}

int Runtime::RunRealTime(const std::function<bool()>& shouldStop) {
    auto& s = *m_state;
    while (!s.quitRequested && !s.shutDown && !(shouldStop && shouldStop())) {
        const auto frameStart = std::chrono::steady_clock::now();
        Step();
        if (s.targetFrameRate > 0) {
            // The deadline counts from the start of the frame, so work time is included: at 60
            // frames a second, a 6 ms frame sleeps about 10.7 ms and one that overran does not
            // sleep.
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                           std::chrono::duration<double>(1.0 / s.targetFrameRate)));
        }
    }
    return 0;
}

int Runtime::RunHeadless(int frames, const std::function<bool()>& shouldStop) {
    auto& s = *m_state;
    const float dt = s.targetFrameRate > 0 ? 1.0f / static_cast<float>(s.targetFrameRate) : s.options.simulatedFrameTime;
    for (int i = 0; i < frames && !s.quitRequested && !s.shutDown && !(shouldStop && shouldStop()); ++i) Step(dt);
    return 0;
}

// --- Application notifications -----------------------------------------------

void Runtime::SetApplicationFocus(bool hasFocus) {
    m_state->focused = hasFocus;
    Lifecycle::ForEachLiveBehaviour(*m_state, [hasFocus](Behaviour& b) { Lifecycle::CallFocus(b, hasFocus); });
}

void Runtime::SetApplicationPause(bool paused) {
    // Stored before the callbacks, so a behaviour that asks sees the new state. Saving comes after
    // them, so preferences set in a pause callback are kept.
    m_state->paused = paused;
    Lifecycle::ForEachLiveBehaviour(*m_state, [paused](Behaviour& b) { Lifecycle::CallPause(b, paused); });
    // A paused mobile application may be killed without a quit notification.
    if (paused) SavePlayerPrefs(*m_state);
}

void Runtime::Quit() {
    auto& s = *m_state;
    s.quitRequested = true;
    if (s.stage != FrameStage::Idle || s.quitDelivered) return;
    // Set before the callbacks, so a behaviour that calls Quit from its own quit callback does not
    // start a second round.
    s.quitDelivered = true;
    Lifecycle::ForEachLiveBehaviour(s, [](Behaviour& b) { Lifecycle::CallQuit(b); });
    SavePlayerPrefs(s);
}

void Runtime::Shutdown() {
    auto& s = *m_state;
    if (s.shutDown) return;
    if (s.stage != FrameStage::Idle) {
        Log::Error("[Runtime] Shutdown was called during a frame; ignored");
        return;
    }
    if (!s.quitDelivered) Quit();
    s.routines.StopAll();
    // Destroy every object, every scene, with their hooks.
    std::vector<int> handles;
    // Handles rather than pointers, because destroy hooks may change the scene list; each scene is
    // looked up again and skipped when it is gone.
    for (auto& scene : s.scenes) handles.push_back(scene->handle);
    for (int handle : handles) {
        if (auto* scene = Lifecycle::FindScene(s, handle)) {
            scene->loaded = true;
            Lifecycle::UnloadScene(s, *scene, true);
        }
    }
    Lifecycle::ProcessPendingDestroy(s);
    s.scenes.clear();
    s.assetCache.clear();
    // Quit has saved already, but the disable and destroy hooks run since then may have changed
    // preferences.
    SavePlayerPrefs(s);
    // Workers may still hold the queue after the runtime is gone; once closed, it drops their
    // posts instead of collecting callbacks that nothing will run.
    s.dispatch->Close();
    s.shutDown = true;
}

// --- Lookups -----------------------------------------------------------------

void Runtime::ForEachSceneObject(FindInactive inactive, const std::function<void(SceneObject&)>& visit) const {
    // The objects as they are now, in kept storage: a visit may change the tree or walk it again.
    auto& s = *m_state;
    const ScratchRun<Ref<SceneObject>> all(s.childScratch);
    auto& stack = s.walkStack;   // empty here: no walk is half done while visits run
    for (auto& scene : s.scenes) {
        if (!scene->loaded) continue;
        // Pushed in reverse because the stack pops the last entry first: for roots A and B, A and
        // its whole subtree come out before B. Children are pushed in reverse for the same reason.
        for (auto it = scene->roots.rbegin(); it != scene->roots.rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (o->destroyed()) continue;
            // Skipping before the children are pushed leaves out the whole subtree, not just this
            // object.
            if (inactive == FindInactive::Exclude && !o->activeInHierarchy()) continue;
            s.childScratch.emplace_back(o);
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
        }
    }
    // Taken before the first visit, since a nested walk appends its own entries to the same
    // vector.
    const std::size_t end = s.childScratch.size();
    for (std::size_t i = all.begin(); i < end; ++i) {
        // Indexed anew each time, because a nested walk can grow the vector and move its storage.
        // An object whose Ref has become null by its turn is skipped.
        if (SceneObject* o = s.childScratch[i].Get()) visit(*o);
    }
}

namespace {
void VisitTree(SceneObject& o, FindInactive inactive, const std::function<void(SceneObject&)>& visit) {
    if (o.destroyed()) return;
    if (inactive == FindInactive::Exclude && !o.activeInHierarchy()) return;
    visit(o);
    // Iterates the live child list, so a visit that adds or removes children would break this
    // loop; ForEachSceneObject takes a snapshot for such visits.
    for (const auto& child : o.children()) VisitTree(*child, inactive, visit);
}
} // namespace

void Runtime::VisitSceneObjects(FindInactive inactive, const std::function<void(SceneObject&)>& visit) const {
    for (auto& scene : m_state->scenes) {
        if (!scene->loaded) continue;
        for (const auto& root : scene->roots) VisitTree(*root, inactive, visit);
    }
}

int Runtime::liveObjectCount() const {
    int n = 0;
    // Inactive objects count too, but those in scenes that are not loaded do not.
    ForEachSceneObject(FindInactive::Include, [&n](SceneObject&) { ++n; });
    return n;
}

} // namespace Engine
