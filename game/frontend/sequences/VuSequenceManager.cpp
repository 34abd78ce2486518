// The sequence manager.
//   Module      LoadModule, isEnableForCurrentPlatform, the save adapter and the profile seam
//   Frame       Update, SlowUpdate
//   Placement   OnSequenceStateChanged, RestartSequence
//   Flags       Get/Set flag values, Save, Load
#include "frontend/sequences/VuSequenceManager.h"

#include <algorithm>
#include <map>

#include "core/assets/VuAssetLoader.h"
#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "engine/platform/Application.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSavingContext.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/ProfileSeams.h"

namespace Pemble::Unity::Experimental {

using Hexling::Core::HashedString;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::Serialization::VuLoadingContext;
using Hexling::Core::Serialization::VuSavingContext;

namespace {

using SavedFlags = std::map<std::string, std::vector<std::string>>;

// A static inside the function is built on first use, so types can be registered before any
// manager exists and in any order of static initialization.
std::unordered_map<HashedString, VuSequenceManager::ControllerFactory, Hexling::Core::HashedStringHasher>& ControllerTypes() {
    static std::unordered_map<HashedString, VuSequenceManager::ControllerFactory, Hexling::Core::HashedStringHasher> types;
    return types;
}

// The save system keeps its systems alive; this forwards to the manager while it exists.
class SaveAdapter final : public Hexling::Core::Serialization::ISavableSystem {
public:
    void Save(VuSavingContext& context) override {
        if (auto* manager = VuSequenceManager::Get()) manager->Save(context);
    }
    void Load(VuLoadingContext& context) override {
        if (auto* manager = VuSequenceManager::Get()) manager->Load(context);
    }
};

// What the profile asks of the sequences while it loads a save.
class ProfileAdapter final : public Zeph::IProfileSequences {
public:
    // Without a manager the answer is false, which means sequences are not reported as disabled.
    bool AreSequencesDisabled() const override {
        auto* manager = VuSequenceManager::Get();
        return manager && !manager->isEnableForCurrentPlatform();
    }
    bool IsSequenceCompleted(const VuLoadingContext& context, const std::string& controllerID) override {
        auto* manager = VuSequenceManager::Get();
        if (!manager) return false;
        // Reads the flags of the given save into the manager first, so the answer describes that
        // save and not the flags held before. The side effect is that the manager's persistent
        // flags are replaced. The cast is needed because Load takes a non-const context.
        manager->Load(const_cast<VuLoadingContext&>(context));
        return manager->GetControllerPersistentFlagValue(HashedString(controllerID), HashedString("isCompleted"));
    }
};

// The static adapter lives until the program ends, so the reference given to the profile seam
// outlives any manager.
ProfileAdapter& profileAdapter() {
    static ProfileAdapter adapter;
    return adapter;
}

}  // namespace

const char* ToString(SequenceState state) {
    switch (state) {
        case SequenceState::Invalid: return "Invalid";
        case SequenceState::Inactive: return "Inactive";
        case SequenceState::Background: return "Background";
        case SequenceState::Foreground: return "Foreground";
        case SequenceState::Expired: return "Expired";
        case SequenceState::Completed: return "Completed";
    }
    return "Unknown";
}

// ---- module ----

VuSequenceManager::VuSequenceManager() : m_saveAdapter(std::make_shared<SaveAdapter>()) {
    m_profileSeam = Zeph::ProfileSeams::sequences().Install(profileAdapter());
}

VuSequenceManager::~VuSequenceManager() = default;

// The checks add up: in the editor isEnabledInEditor is required, and on top of it either
// isEnabledInDevelopment or a production build.
bool VuSequenceManager::isEnableForCurrentPlatform() const {
    if (!isSequencingEnabled) return false;
    if (Engine::Application::isEditor() && !isEnabledInEditor) return false;
    return isEnabledInDevelopment || Hexling::Core::HexlingConstants::isProductionBuild.load();
}

// Counting the ready list covers the gap between one controller leaving the foreground and the
// next Update promoting another.
bool VuSequenceManager::isControllerInOrReadyForForeground() const {
    return m_foregroundController != nullptr || !m_readyForForegroundControllers.empty();
}

std::unique_ptr<ISequenceController> VuSequenceManager::CreateController(const std::string& name) {
    const auto it = ControllerTypes().find(HashedString(name));
    return it == ControllerTypes().end() ? nullptr : it->second();
}

void VuSequenceManager::RegisterControllerType(const std::string& simpleName, ControllerFactory factory) {
    // Registering a name again replaces its earlier factory.
    ControllerTypes()[HashedString(simpleName)] = std::move(factory);
}

Engine::Routine VuSequenceManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // Success is set at once, because a disabled platform or an absent sequence list is a normal
    // result and not a failed load.
    context.isSuccessful = true;
    if (auto save = Hexling::Core::Serialization::VuSaveSystem::instance()) {
        if (!save->IsSystemRegistered(m_saveAdapter.get())) save->RegisterSystem(m_saveAdapter);
        // A save read before this registration never reached the adapter, so its flags are taken
        // from the last context. This happens before any controller is created, and even when
        // sequences are disabled, because Save writes the flags in memory back in either case.
        if (const auto& last = save->lastLoadingContext()) Load(*last);
    }
    if (!isEnableForCurrentPlatform()) co_return;
    if (m_hasLoadedSequences) co_return;   // a second load pass keeps the controllers it has
    m_hasLoadedSequences = true;
    auto records = Hexling::Core::VuAssetLoader::LoadJsonData<std::vector<SequenceControllerInit>>(SEQUENCE_CONTROLLER_INIT_RESOURCE_PATH);
    if (!records) {
        VuLogger::Log(LOG_CATEGORY, "[VuSequenceManager] No sequences were found at \"" + std::string(SEQUENCE_CONTROLLER_INIT_RESOURCE_PATH) + "\"");
        co_return;
    }
    for (const auto& record : *records) {
        auto controller = CreateController(record.typeName);
        if (!controller) {
            VuLogger::LogError(LOG_CATEGORY, "Unable to initialize sequence `" + record.id + "` of type `" + record.typeName + "`");
            continue;
        }
        auto* raw = controller.get();
        m_controllers.push_back(std::move(controller));
        // The record and the state handler must be in place before Initialize, so that a state
        // change raised inside it already finds its controller's data and is sorted into a list.
        raw->init() = record;
        AttachStateHandler(*raw);
        raw->Initialize();
        // Initialize may have placed the controller through the handler. Only one that is still
        // nowhere goes to the other list, where SlowUpdate and RestartSequence can find it.
        if (!Contains(m_otherControllers, raw) && !Contains(m_backgroundControllers, raw) &&
            !Contains(m_readyForForegroundControllers, raw) && m_foregroundController != raw)
            m_otherControllers.push_back(raw);
    }
    VuLogger::Log(LOG_CATEGORY, "[VuSequenceManager] " + std::to_string(m_controllers.size()) + " sequences loaded");
    StartCoroutine(SlowUpdate(), "VuSequenceManager.SlowUpdate");
}

void VuSequenceManager::AttachStateHandler(ISequenceController& controller) {
    // The state passed in is ignored; OnSequenceStateChanged asks the controller for its
    // preferredState. The captured reference stays valid when m_controllers grows, since that
    // vector holds pointers and the controllers themselves do not move.
    controller.AddStateChanged([this, &controller](SequenceState) { OnSequenceStateChanged(controller); });
}

// ---- frame ----

void VuSequenceManager::Update() {
    // Only the foreground controller gets a per-frame Update. A promotion takes up the rest of its
    // frame, so the new controller's first Update comes in the next one.
    if (m_foregroundController != nullptr) {
        m_foregroundController->Update(Engine::Time::deltaTime());
        return;
    }
    if (m_readyForForegroundControllers.empty()) return;
    auto* next = m_readyForForegroundControllers.front();
    m_readyForForegroundControllers.erase(m_readyForForegroundControllers.begin());
    // The slot is filled before the two hooks run, so a state change raised in a hook is handled
    // as one of the foreground controller.
    m_foregroundController = next;
    // Controllers waiting for the foreground count as being in the background, so they leave it
    // first.
    next->OnExitBackground();
    next->OnEnterForeground();
}

Engine::Routine VuSequenceManager::SlowUpdate() {
    for (;;) {
        for (auto* list : {&m_backgroundControllers, &m_readyForForegroundControllers, &m_otherControllers}) {
            // One controller is served per frame to spread the cost. The lists can change while
            // the routine waits, so it uses an index and reads the size again each time; an
            // iterator could become invalid.
            for (std::size_t i = 0; i < list->size(); ++i) {
                (*list)[i]->SlowUpdate();
                auto frame = Engine::WaitForNextFrame{};
                co_yield frame;
            }
        }
        auto pause = Engine::WaitForSeconds(slowUpdateDelay);
        // With all lists empty this is the only yield, and without it the loop would never give
        // the frame back.
        co_yield pause;
    }
}

// ---- placement ----

bool VuSequenceManager::Contains(const std::vector<ISequenceController*>& list, const ISequenceController* controller) {
    return std::find(list.begin(), list.end(), controller) != list.end();
}

// The result tells whether the controller was in the list; OnSequenceStateChanged uses it to
// choose which hooks to call.
bool VuSequenceManager::Erase(std::vector<ISequenceController*>& list, const ISequenceController* controller) {
    const auto it = std::find(list.begin(), list.end(), controller);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Update takes the front element, so the controller that compares lowest is promoted first.
void VuSequenceManager::SortReadyList() {
    // Equal priorities keep the order in which they asked for the foreground.
    std::stable_sort(m_readyForForegroundControllers.begin(), m_readyForForegroundControllers.end(),
                     [](ISequenceController* a, ISequenceController* b) { return a->init().CompareTo(b->init()) < 0; });
}

void VuSequenceManager::OnSequenceStateChanged(ISequenceController& controller) {
    const SequenceState state = controller.preferredState();
    // Inactive is not among the end states and has no branch below, so a controller that reports
    // it stays where it is.
    const bool ended = state == SequenceState::Invalid || state == SequenceState::Expired || state == SequenceState::Completed;
    if (m_foregroundController == &controller) {
        if (ended) {
            controller.OnExitForeground();
            // Emptying the slot is what allows the next Update to promote a waiting controller.
            m_foregroundController = nullptr;
            // Expired and Completed controllers are terminated; an Invalid one is only moved to
            // the other list.
            if (state != SequenceState::Invalid) controller.Terminate();
            if (!Contains(m_otherControllers, &controller)) m_otherControllers.push_back(&controller);
        } else if (state == SequenceState::Background) {
            controller.OnExitForeground();
            m_foregroundController = nullptr;
            if (!Contains(m_backgroundControllers, &controller)) m_backgroundControllers.push_back(&controller);
            controller.OnEnterBackground();
        }
        // A foreground controller that asks for Foreground again ends up here with nothing
        // changed.
        return;
    }
    if (ended) {
        // Both results are stored first, because joining the two calls with || would stop at the
        // first success and leave the controller in the ready list.
        const bool wasInBackground = Erase(m_backgroundControllers, &controller);          // both lists are cleared
        const bool wasReady = Erase(m_readyForForegroundControllers, &controller);
        if (wasInBackground || wasReady) controller.OnExitBackground();
        if (state != SequenceState::Invalid) controller.Terminate();
        if (!Contains(m_otherControllers, &controller)) m_otherControllers.push_back(&controller);
    } else if (state == SequenceState::Background) {
        if (!Contains(m_backgroundControllers, &controller)) m_backgroundControllers.push_back(&controller);
        controller.OnEnterBackground();
        Erase(m_otherControllers, &controller);
    } else if (state == SequenceState::Foreground) {
        // A controller that asks for the foreground without having been in the background still
        // gets OnEnterBackground, so the OnExitBackground call in Update has its counterpart.
        if (!Erase(m_backgroundControllers, &controller)) {
            Erase(m_otherControllers, &controller);
            controller.OnEnterBackground();
        }
        // One that is already waiting keeps its place and is not queued twice.
        if (!Contains(m_readyForForegroundControllers, &controller)) {
            m_readyForForegroundControllers.push_back(&controller);
            SortReadyList();
        }
    }
}

void VuSequenceManager::RestartSequence(const HashedString& controllerID) {
    ISequenceController* found = nullptr;
    // Only the other list is searched, so a controller that runs or waits in one of the remaining
    // places is reported as not found.
    for (auto* controller : m_otherControllers) {
        if (HashedString(controller->init().id) == controllerID) {
            found = controller;
            break;
        }
    }
    if (found == nullptr) {
        VuLogger::LogError(LOG_CATEGORY, "Could not restart the sequence \"" + controllerID.AsString() + "\" because it could not be found or is currently running");
        return;
    }
    if (!found->canRestartSequence()) {
        VuLogger::LogError(LOG_CATEGORY, "Could not restart the sequence \"" + controllerID.AsString() + "\" because it does not allow restarting now");
        return;
    }
    // The handler is attached before Restart, so states raised during the restart are already
    // placed.
    AttachStateHandler(*found);
    found->Restart();
}

// ---- flags ----

namespace {

// Uses find and not operator[], so asking about an unknown controller creates no entry.
bool HasFlag(const VuSequenceManager::FlagMap& map, const HashedString& controllerID, const HashedString& flag) {
    const auto it = map.find(controllerID);
    return it != map.end() && std::find(it->second.begin(), it->second.end(), flag) != it->second.end();
}

void SetFlag(VuSequenceManager::FlagMap& map, const HashedString& controllerID, const HashedString& flag, bool value) {
    // Creates an empty list for a new controller, even when the flag is being cleared. The checks
    // below keep each flag at most once in a list: setting it twice stores one entry, and one
    // clear removes it.
    auto& list = map[controllerID];
    const auto it = std::find(list.begin(), list.end(), flag);
    if (value && it == list.end()) list.push_back(flag);
    if (!value && it != list.end()) list.erase(it);
}

}  // namespace

bool VuSequenceManager::GetControllerPersistentFlagValue(const HashedString& controllerID, const HashedString& flag) const {
    return HasFlag(m_persistentFlags, controllerID, flag);
}

bool VuSequenceManager::GetControllerNonPersistentFlagValue(const HashedString& controllerID, const HashedString& flag) const {
    return HasFlag(m_nonPersistentFlags, controllerID, flag);
}

void VuSequenceManager::SetControllerPersistentFlagValue(const HashedString& controllerID, const HashedString& flag, bool value) {
    SetFlag(m_persistentFlags, controllerID, flag, value);
    // Sent after the change is stored, so a listener that reads the flag back sees the new value.
    // It is sent even when the value was already the same.
    VuEvents::DispatchEventWithNamedParameters(EVENT_PERSISTENT_FLAG_CHANGED, PARAM_CONTROLLER_ID, controllerID.AsString(), PARAM_FLAG, flag.AsString());
}

void VuSequenceManager::SetControllerNonPersistentFlagValue(const HashedString& controllerID, const HashedString& flag, bool value) {
    // This map is separate from the persistent one and Save does not write it; the same flag name
    // can be set in one and clear in the other.
    SetFlag(m_nonPersistentFlags, controllerID, flag, value);
    VuEvents::DispatchEventWithNamedParameters(EVENT_NONPERSISTENT_FLAG_CHANGED, PARAM_CONTROLLER_ID, controllerID.AsString(), PARAM_FLAG, flag.AsString());
}

const std::vector<HashedString>& VuSequenceManager::GetControllerPersistentFlags(const HashedString& controllerID) {
    // For an unknown controller operator[] adds an empty list, so there is always something to
    // refer to. The reference shows later changes and must not be kept across Load, which clears
    // the map.
    return m_persistentFlags[controllerID];
}

const std::vector<HashedString>& VuSequenceManager::GetControllerNonPersistentFlags(const HashedString& controllerID) {
    return m_nonPersistentFlags[controllerID];
}

void VuSequenceManager::Save(VuSavingContext& context) {
    // Hashes are turned back into their strings for the save, and the ordered map writes the
    // controllers sorted by ID.
    SavedFlags saved;
    for (const auto& [controllerID, flags] : m_persistentFlags) {
        auto& list = saved[controllerID.AsString()];
        for (const auto& flag : flags) list.push_back(flag.AsString());
    }
    context.SaveObject(CONTROLLER_PERSISTENT_FLAGS_KEY, saved);
}

void VuSequenceManager::Load(VuLoadingContext& context) {
    const auto saved = context.LoadObject<SavedFlags>(CONTROLLER_PERSISTENT_FLAGS_KEY, SavedFlags{});
    // Loading replaces the flags and does not merge them, so a save without this key leaves none
    // set. Non-persistent flags are untouched, and no flag event is sent.
    m_persistentFlags.clear();
    for (const auto& [controllerID, flags] : saved) {
        auto& list = m_persistentFlags[HashedString(controllerID)];
        for (const auto& flag : flags) list.emplace_back(flag);
    }
}

}  // namespace Pemble::Unity::Experimental
