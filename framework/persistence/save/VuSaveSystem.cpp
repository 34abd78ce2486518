// VuSaveSystem
//
//   creation and registration
//   collection and meta data (the first half of a save)
//   save
//   load: method, destinations, choosing the copy, the resolver's answer
//   load proper, fallback and the irrecoverable state
//   live-ops commands, callbacks, helpers
#include "persistence/save/VuSaveSystem.h"

#include <cxxabi.h>

#include <exception>
#include <typeinfo>

#include "core/base/Guid.h"
#include "core/base/HexlingConstants.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "persistence/PersistenceLog.h"
#include "persistence/PersistenceRuntime.h"
#include "persistence/liveops/LiveOpsStatement.h"
#include "persistence/serialization/VuJsonBridge.h"
#include "persistence/save/VuSaveResolver.h"

namespace Hexling::Core::Serialization {

using Hexling::Core::LiveOps::LiveOpsStatement;
using Hexling::Core::NamedLock;

// One open question to the player. HandleSaveResolution shares it between m_pendingChoice and the
// answer callback: pointer identity tells whether a callback belongs to the question still open,
// and the flag lets only the first answer through.
struct VuSaveSystem::PendingChoice {
    bool answered = false;
};

namespace {

// Names the dynamic type behind the reference in dotted form, for the error log. If demangling
// fails, the raw mangled name is used instead.
std::string FullTypeName(const ISavableSystem& system) {
    const char* mangled = typeid(system).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates the buffer with malloc, so it is released here after the copy into
    // name; on failure the pointer is null, which free accepts.
    std::free(demangled);
    // Each "::" shrinks to one character, so the next search starts just past the new dot:
    // "A::B::C" becomes "A.B::C" with the dot at 1, the search from 2 finds the pair at 3, and the
    // result is "A.B.C".
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) name.replace(at, 2, ".");
    return name;
}

// Every name is preceded by a line break, so the text can follow a "Locks:" label directly; with
// no lock held it is empty.
std::string LockList(const Hexling::Core::MultiLock& lock) {
    std::string text;
    for (const auto& name : lock.GetLockNames()) text += "\n" + name;
    return text;
}

void DispatchCriticalError(std::string_view kind, std::string_view reason) {
    // Parameters are a flat list of alternating names and values, so each name must stay directly
    // in front of its value.
    const std::vector<EventParam> arguments{EventParam("errorKind"), EventParam(std::string(kind)),
                                            EventParam("errorReason"), EventParam(std::string(reason))};
    VuEvents::DispatchEventWithNamedParameters(VuSaveSystem::EVENT_CRITICAL_ERROR, arguments);
}

} // namespace

// ---- creation and registration ----

VuSaveSystem::VuSaveSystem() { Construct(true); }
VuSaveSystem::VuSaveSystem(bool registerDefaultSystems) { Construct(registerDefaultSystems); }

// Shared by both constructors. The device and session GUIDs are fixed here once, so every save
// made by this object carries the same pair unless someone writes the public fields.
void VuSaveSystem::Construct(bool registerDefaultSystems) {
    saveResolver = std::make_shared<VuSaveResolver>();
    if (registerDefaultSystems) {
        for (auto& system : PersistenceRuntime::ImportDefaultSavableSystems()) {
            if (!system) continue;
            // RegisterSystem stores only a weak pointer. Without this strong one, an imported
            // system that nobody else holds would expire after the loop and be skipped by every
            // save and load.
            m_ownedSystems.push_back(system);
            RegisterSystem(system);
        }
    }
    // The meta stamp is an ordinary entry in the preprocess list, added before any outside caller
    // can add one. The virtual method is called at dispatch time, not during construction, so an
    // override in a derived class is reached.
    m_ownPreprocessId = AddPreprocessSavingContext([this](VuSavingContext& context) { OnPreprocessSaveContext(context); });
    sessionGuid = Hexling::Core::HashedString(Hexling::Core::Guid::NewGuid().ToString());
    deviceGuid = Hexling::Core::HashedString(PersistenceRuntime::DeviceIdentifier());
}

// Destroying m_alive expires the weak pointer held by an outstanding answer callback, which then
// returns before it touches this object.
VuSaveSystem::~VuSaveSystem() = default;

void VuSaveSystem::RegisterSystem(const std::shared_ptr<ISavableSystem>& system) { m_saveSystems.push_back(system); }

bool VuSaveSystem::IsSystemRegistered(const ISavableSystem* system) const {
    for (const auto& entry : m_saveSystems) {
        // Expired entries lock to null and cannot match, so a new object at the address of a dead
        // one is not mistaken for it. A null argument yields false.
        if (auto alive = entry.lock(); alive && alive.get() == system) return true;
    }
    return false;
}

// ---- collection and meta data ----

std::shared_ptr<VuSavingContext> VuSaveSystem::CollectAndPopulateSavingContext() {
    if (!isReady) {
        Log::Error("[VuSaveSystem] Saving skipped because the system is not ready");
        return nullptr;
    }
    // Any key refuses the save. LockBoth puts the in-progress keys here too, so a save is refused
    // during a load, including the time spent waiting for the player's choice.
    if (m_saveLock.IsLocked()) {
        Log::Info("[VuSaveSystem] Saving skipped because saving is locked.\nLocks:" + LockList(m_saveLock));
        return nullptr;
    }
    // Systems write into the database of the last load, and a new one is made only when there is
    // none. That object is shared with m_lastLoadingContext, so this pass works on live state
    // rather than a scratch copy.
    VuSaveDatabasePtr database = m_lastLoadingContext && m_lastLoadingContext->database()
                                     ? m_lastLoadingContext->database()
                                     : std::make_shared<VuSaveDatabase>();
    auto context = std::make_shared<VuSavingContext>(database);

    const auto systems = m_saveSystems;  // a system may register another while saving
    for (const auto& entry : systems) {
        const auto system = entry.lock();
        // The owner has released this system; the entry stays in the list and is passed over on
        // each save and load.
        if (!system) continue;
        try {
            system->Save(*context);
        } catch (const std::exception& failure) {
            // An exception is turned into the same flag a system can set itself without throwing,
            // so both kinds of failure take the one exit below.
            context->didEncounterError = true;
            Log::Exception(failure);
        }
        // The first failure ends the collection: later systems are not asked, and the preprocess
        // callbacks do not run, so the save number is not raised for a save that is never handed
        // out.
        if (context->didEncounterError) {
            Log::Error("[VuSaveSystem] Failed to save. Encounter error in system `" + FullTypeName(*system) + "`");
            DispatchCriticalError(NOTEWORTHY_ERROR_SAVE_FAILED_TO_SAVE, ERROR_REASON_CONTEXT_LOAD_UNKNOWN);
            return nullptr;
        }
    }

    m_preprocessSavingContext.Dispatch(*context);

    // Reads the format back through a loading context over the same database, after the stamp. 0
    // is the default of saveFormatVersion, so this points to a profile that never set it; the save
    // still goes ahead.
    if (VuLoadingContext(database).saveFormatVersion() == 0) {
        Log::Warning("[VuSaveSystem] CollectAndPopulateSavingContext: The saving context has been populated but it's save format is 0");
    }
    return context;
}

// Takes lastSaveNumber as it stands and does not raise it, so the caller has to raise it first.
SaveMetaData VuSaveSystem::ConstructMetaDataForSave() {
    SaveMetaData meta;
    meta.saveNumber = lastSaveNumber;
    meta.saveFormat = Hexling::Core::Version(saveFormatVersion);
    meta.clientVersion = PersistenceRuntime::GameVersion();
    meta.hexlingVersion = Hexling::Core::HexlingConstants::hexlingVersion;
    meta.timestamp = Hexling::Core::DateTime::Now();
    meta.deviceGUID = deviceGuid;
    meta.sessionGUID = sessionGuid;
    return meta;
}

void VuSaveSystem::OnPreprocessSaveContext(VuSavingContext& context) {
    // Raised before the meta data is built, so the stamp carries the new number: after loading
    // save 41, the next save is stamped 42. A direct call to CollectAndPopulateSavingContext
    // raises it as well.
    ++lastSaveNumber;
    const SaveMetaData meta = ConstructMetaDataForSave();
    context.SetGameVersion(meta.clientVersion.AsString());
    context.SetHexlingVersion(meta.hexlingVersion.AsString());
    context.SetSaveNumber(meta.saveNumber);
    context.SetSaveFormatVersion(meta.saveFormat.AsUInt());
    context.SetTimestamp(meta.timestamp);
    context.SetDeviceGuid(meta.deviceGUID);
    context.SetSessionGuid(meta.sessionGUID);
}

// ---- save ----

// Holds a key in both the save and the load lock for one scope.
struct VuSaveSystem::InProgressHold {
    // Both references are kept, not copied, so the system and the key must outlive the scope. Save
    // passes a member of the system itself, which does.
    InProgressHold(VuSaveSystem& owner, const Hexling::Core::NamedLock& held) : system(owner), key(held) { system.LockBoth(key); }
    ~InProgressHold() { system.UnlockBoth(key); }
    // A copy would release the keys a second time in its own destructor.
    InProgressHold(const InProgressHold&) = delete;
    InProgressHold& operator=(const InProgressHold&) = delete;

    VuSaveSystem& system;
    const Hexling::Core::NamedLock& key;
};

void VuSaveSystem::Save() {
    const auto context = CollectAndPopulateSavingContext();
    if (!context) return;

    // Taken only after collecting, because CollectAndPopulateSavingContext refuses to run while
    // the save lock holds any key. From here to the end of the scope, saves and loads requested by
    // a destination or by a listener of the saved event are refused.
    const InProgressHold saving(*this, m_saveInProgressLock);   // released however the save ends
    const VuSaveDatabasePtr& database = context->database();
    // Builds the container in the form a destination asks for. The grouped text is made on first
    // demand and kept in the lambda's own state, so two grouped destinations share one
    // serialization and two raw ones cause none.
    auto containerFor = [&, grouped = std::shared_ptr<VuGroupedSave>(), built = false](
                            const ISaveDestination& destination) mutable {
        VuSaveContainer container;
        if (destination.saveContainerType() == SaveContainerType::Raw) {
            // A raw destination receives the pointer to the live database itself, not a copy.
            container.database = database;
            return container;
        }
        if (!built) {
            // Set before the groups are looked at, so an empty result is remembered too and not
            // computed again for the second destination.
            built = true;
            const auto groups = m_saveGroupFactory.ConstructSaveGroups(database.get());
            // With no groups, the container's groups pointer stays null, which UnwrapDatabase
            // reads as no database at all.
            if (!groups.empty()) {
                grouped = std::make_shared<VuGroupedSave>();
                for (const auto& [key, group] : groups) (*grouped)[key] = VuJsonBridge::WriteJson(*group.data, true);
            }
        }
        container.groups = grouped;
        return container;
    };

    if (localSaveSource) {
        localSaveSource->Save(containerFor(*localSaveSource));
        lastLocalSaveTime = Hexling::Core::DateTime::Now();
    } else {
        Log::Warning("[VuSaveSystem] Save: No local save source");
    }
    if (cloudSaveSource) {
        cloudSaveSource->Save(containerFor(*cloudSaveSource));
        lastCloudSaveTime = Hexling::Core::DateTime::Now();
    } else {
        Log::Warning("[VuSaveSystem] Save: No cloud save source");
    }

    // Walks a copy, so a change to the set while a request is being made cannot invalidate the
    // loop.
    const auto commands = m_liveOpsCommandsActedOn;
    for (const auto& command : commands) RequestLiveOpsCommandBeAcknowledged(command);

    VuEvents::DispatchEvent(EVENT_SAVED_SUCCESSFULLY);

    // The saved database becomes the live one, so a save made before any load still gives the next
    // save something to build on.
    if (!m_lastLoadingContext) m_lastLoadingContext = std::make_shared<VuLoadingContext>(database);
    else m_lastLoadingContext->SetDatabase(database);
}

// Acts on the destinations alone and consults neither isReady nor the locks, unlike Save and Load.
// A destination that is not set is skipped.
void VuSaveSystem::ClearSaveData(bool localSave, bool cloudSave) {
    if (localSave && localSaveSource) localSaveSource->ClearSaveData();
    if (cloudSave && cloudSaveSource) cloudSaveSource->ClearSaveData();
}

// ---- load ----

VuSaveSystem::LoadMethod VuSaveSystem::preferredLoadMethod() const {
    // The order of the checks is the precedence when a statement carries several commands:
    // clearing beats the cloud, and the cloud beats the local save. With both the cloud and the
    // local command present, the result is PreferCloudSave.
    const auto statement = LiveOpsStatement::last;
    if (!statement) return LoadMethod::Normal;
    if (statement->HasDashboardCommand(LiveOpsStatement::LIVEOPS_COMMAND_CLEAR_SAVE)) {
        Log::Debug("The LiveOpsStatement contains the command to clear the save");
        return LoadMethod::ClearSave;
    }
    if (statement->HasDashboardCommand(LiveOpsStatement::LIVEOPS_COMMAND_FORCE_CLOUD_SAVE)) {
        Log::Debug("The LiveOpsStatement contains the command to prefer the cloud save");
        return LoadMethod::PreferCloudSave;
    }
    if (statement->HasDashboardCommand(LiveOpsStatement::LIVEOPS_COMMAND_FORCE_LOCAL_SAVE)) {
        Log::Debug("The LiveOpsStatement contains the command to prefer the local save");
        return LoadMethod::PreferLocalSave;
    }
    return LoadMethod::Normal;
}

void VuSaveSystem::Load(std::optional<LoadMethod> loadMethod) {
    // Comes before the guards, so a refused load also ends with a fresh context, as its log
    // message says. PerformLoadWithDatabase relies on it when it is given no database.
    m_lastLoadingContext = std::make_shared<VuLoadingContext>();
    const LoadMethod method = loadMethod.value_or(preferredLoadMethod());
    if (!isReady) {
        Log::Error("[VuSaveSystem] Loading skipped because the system is not ready");
        return;
    }
    if (m_loadLock.IsLocked()) {
        Log::Info("[VuSaveSystem] Loading skipped because loading is locked. Loading an empty file instead.\nLocks:" +
                  LockList(m_loadLock));
        return;
    }

    VuSaveDatabasePtr local;
    VuSaveDatabasePtr cloud;
    bool localUnreadable = false;
    // ClearSave matches neither this condition nor the next, so no destination is read and both
    // pointers stay null, which leads ResolveSaveToLoad to the empty save.
    if ((method == LoadMethod::Normal || method == LoadMethod::PreferLocalSave) && localSaveSource) {
        local = UnwrapDatabase(localSaveSource->Load(), localSaveSource->saveContainerType());
        // Being able to keep a failed file is optional for a destination, hence the cast. The flag
        // separates a file that could not be read from one that is not there, a difference the
        // returned database may not show.
        if (auto* keeper = dynamic_cast<IFailedSaveKeeper*>(localSaveSource.get()); keeper && keeper->lastLoadFailed()) {
            localUnreadable = true;
        }
    }
    if ((method == LoadMethod::Normal || method == LoadMethod::PreferCloudSave) && cloudSaveSource) {
        cloud = UnwrapDatabase(cloudSaveSource->Load(), cloudSaveSource->saveContainerType());
    }

    // Stored in members because the load may finish after this function has returned, when the
    // player answers; PerformLoadWithDatabase still needs both values then.
    m_currentLoadMethod = method;
    m_localSaveUnreadable = localUnreadable;
    // A load that reads real copies starts with a clean state. ClearSave keeps the reason, because
    // EnterFallback sets it just before the nested clearing load and it has to survive that load.
    if (method != LoadMethod::ClearSave) m_fallbackReason.reset();
    // Taken after the guard above, which would otherwise refuse this very load. It is released
    // when the load ends, which can be long after this function returns if the player is asked.
    LockLoadInProgress();
    RunLoadStep([&] { ResolveSaveToLoad(std::move(local), std::move(cloud)); });
}

// A failure escaping a step of the load (a resolver or destination that throws)
// must not leave "loadInProgress" held for the rest of the run.
void VuSaveSystem::RunLoadStep(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& failure) {
        Log::Exception(failure);
        // With a question still open, the load is only suspended, so its key stays held until the
        // answer arrives.
        if (!m_pendingChoice) UnlockLoadInProgress();
    }
}

// Turns what a destination returned into one flat database, merging the groups if there are any.
// Null means the destination had nothing.
VuSaveDatabasePtr VuSaveSystem::UnwrapDatabase(const std::optional<VuSaveContainer>& container, SaveContainerType containerType) {
    if (!container) return nullptr;
    switch (containerType) {
    case SaveContainerType::Raw: return container->database;
    case SaveContainerType::Groups: {
        if (!container->groups) return nullptr;
        auto flat = std::make_shared<VuSaveDatabase>();
        for (const auto& [groupKey, text] : *container->groups) {
            // Each group is parsed on its own, so one with broken text is logged and left out
            // while the others are kept. If all of them fail, the result is an empty database, not
            // null; ResolveSaveToLoad treats both as absent.
            try {
                const VuSaveDatabase group(VuJsonBridge::ReadJson(text));
                for (const auto& [key, value] : group.Entries().items()) flat->Set(key, value);
            } catch (const std::exception& failure) {
                Log::Exception(failure);
            }
        }
        return flat;
    }
    }
    return nullptr;
}

void VuSaveSystem::LogDatabaseMeta(const char* which, const VuSaveDatabasePtr& database) const {
    if (!database || Hexling::Core::HexlingConstants::isProductionBuild) return;
    const VuLoadingContext context(database);
    Log::Debug(std::string("[VuSaveSystem] ") + which + " Meta Data\nSave Number: " + std::to_string(context.saveNumber()) +
               "\nFormat: " + std::to_string(context.saveFormatVersion()) +
               "\nGame Version: " + context.gameVersion().value_or("") +
               "\nHexling Version: " + context.hexlingVersion().value_or("") +
               "\nTimestamp: " + context.timestamp().ToString() +
               "\nDevice GUID: " + context.deviceGuid().AsString() +
               "\nSession GUID: " + context.sessionGuid().AsString());
}

// Chooses between the copies. A database without entries counts as missing, so it cannot win over
// a copy that holds data. The resolver is consulted only when both hold some.
void VuSaveSystem::ResolveSaveToLoad(VuSaveDatabasePtr local, VuSaveDatabasePtr cloud) {
    const bool localPresent = local && !local->Empty();
    const bool cloudPresent = cloud && !cloud->Empty();
    LogDatabaseMeta("Local save", local);
    LogDatabaseMeta("Cloud save", cloud);

    if (localPresent && !cloudPresent) {
        // Recorded only if the current statement carries the command, so an ordinary load that
        // finds just a local save records nothing.
        RememberCommandAsActedUpon(LiveOpsStatement::LIVEOPS_COMMAND_FORCE_LOCAL_SAVE);
        Log::Info("[VuSaveSystem] Using local save");
        PerformLoadWithDatabase(m_currentLoadMethod, local);
        return;
    }
    if (cloudPresent && !localPresent) {
        RememberCommandAsActedUpon(LiveOpsStatement::LIVEOPS_COMMAND_FORCE_CLOUD_SAVE);
        Log::Info("[VuSaveSystem] Using cloud save");
        PerformLoadWithDatabase(m_currentLoadMethod, cloud);
        return;
    }
    if (localPresent && cloudPresent) {
        if (saveResolver) {
            auto localContext = std::make_shared<VuLoadingContext>(local);
            auto cloudContext = std::make_shared<VuLoadingContext>(cloud);
            const SaveResolution resolution = saveResolver->ResolveSaves(*localContext, *cloudContext);
            // The first pass may still turn into a question to the player; true permits that once.
            HandleSaveResolution(resolution, true, localContext, cloudContext);
        } else {
            ResolveSaveToLoadWithoutResolver(std::move(local), std::move(cloud));
        }
        return;
    }
    RememberCommandAsActedUpon(LiveOpsStatement::LIVEOPS_COMMAND_CLEAR_SAVE);
    Log::Info("[VuSaveSystem] No save was found, using empty save");
    PerformLoadWithDatabase(m_currentLoadMethod, nullptr);
}

// The save number serves as the priority, with 0 for a missing database. Virtual, so a derived
// system can rank copies differently.
std::int32_t VuSaveSystem::QuantifySaveDatabase(const VuSaveDatabasePtr& database) {
    return database ? VuLoadingContext(database).saveNumber() : 0;
}

void VuSaveSystem::ResolveSaveToLoadWithoutResolver(VuSaveDatabasePtr local, VuSaveDatabasePtr cloud) {
    Log::Warning("[VuSaveSystem] No ISaveResolver was provided. Using fallback logic instead.");
    const std::int32_t localPriority = QuantifySaveDatabase(local);
    const std::int32_t cloudPriority = QuantifySaveDatabase(cloud);
    const std::string priorities =
        "Local Priority: " + std::to_string(localPriority) + ", Cloud Priority: " + std::to_string(cloudPriority);
    // Strictly less, so a tie goes to the local copy: 5 against 5 loads local, 5 against 6 loads
    // cloud.
    if (localPriority < cloudPriority) {
        RememberCommandAsActedUpon(LiveOpsStatement::LIVEOPS_COMMAND_FORCE_CLOUD_SAVE);
        Log::Info("[VuSaveSystem] Using cloud save. " + priorities);
        PerformLoadWithDatabase(m_currentLoadMethod, cloud);
    } else {
        RememberCommandAsActedUpon(LiveOpsStatement::LIVEOPS_COMMAND_FORCE_LOCAL_SAVE);
        Log::Info("[VuSaveSystem] Using local save. " + priorities);
        PerformLoadWithDatabase(m_currentLoadMethod, local);
    }
}

// Carries out a resolver's or the player's decision. Every branch ends in PerformLoadWithDatabase
// or leaves a question open whose answer leads there; otherwise the in-progress key would stay
// held.
void VuSaveSystem::HandleSaveResolution(SaveResolution resolution, bool allowRecursion,
                                        const std::shared_ptr<VuLoadingContext>& localContext,
                                        const std::shared_ptr<VuLoadingContext>& cloudContext) {
    Log::Info("[VuSaveSystem] Load resolution: " + std::string(ToString(resolution)));
    switch (resolution) {
    case SaveResolution::useLocal: PerformLoadWithDatabase(m_currentLoadMethod, localContext->database()); return;
    case SaveResolution::useCloud: PerformLoadWithDatabase(m_currentLoadMethod, cloudContext->database()); return;
    case SaveResolution::askUser:
        // allowRecursion is false when this runs on the player's answer, so an answer of askUser
        // falls through to the error below and an empty load instead of asking for ever.
        if (allowRecursion && saveResolver) {
            auto pending = std::make_shared<PendingChoice>();
            // Set before the resolver is called, since it may answer at once from inside
            // AskUserToPickSave.
            m_pendingChoice = pending;
            std::weak_ptr<int> alive = m_alive;
            // Holds both contexts by shared pointer, so the two databases stay available however
            // late the answer comes. The weak pointer must be checked before anything is reached
            // through this.
            auto answerOnce = [this, alive, pending, localContext, cloudContext](SaveResolution answer) {
                if (alive.expired()) return;  // the save system was disposed meanwhile
                if (pending->answered) {
                    Log::Error("[VuSaveSystem] The save choice was answered more than once; the later answer is ignored");
                    return;
                }
                pending->answered = true;
                // Cleared before the load step runs: RunLoadStep releases the in-progress key
                // after a failure only when no choice is pending. The comparison leaves a newer
                // question alone.
                if (m_pendingChoice == pending) m_pendingChoice.reset();
                RunLoadStep([&] { HandleSaveResolution(answer, false, localContext, cloudContext); });
            };
            try {
                saveResolver->AskUserToPickSave(*localContext, *cloudContext, answerOnce);
            } catch (const std::exception& failure) {
                // A resolver that cannot ask must not leave the load suspended for ever.
                Log::Exception(failure);
                // A resolver may answer first and throw afterwards. In that case the load has
                // already been run by the callback and must not be run again with an empty save.
                if (!pending->answered) {
                    pending->answered = true;
                    if (m_pendingChoice == pending) m_pendingChoice.reset();
                    PerformLoadWithDatabase(m_currentLoadMethod, nullptr);
                }
            }
            return;
        }
        Log::Error("[VuSaveSystem] Trying to resolve the save file to use however the ISaveResolver has chosen \"askUser\" "
                   "at an inappropriate time.");
        PerformLoadWithDatabase(m_currentLoadMethod, nullptr);
        return;
    case SaveResolution::invalidCouldNotResolve: PerformLoadWithDatabase(m_currentLoadMethod, nullptr); return;
    }
    // Reached only for a value outside the enumerators, for instance one cast from an integer.
    PerformLoadWithDatabase(m_currentLoadMethod, nullptr);
}

// ---- load proper ----

void VuSaveSystem::PerformLoadWithDatabase(LoadMethod loadMethod, VuSaveDatabasePtr database) {
    // Without a database, the fresh context made by Load stays in use and gets an empty database
    // below, so systems are always handed a context that has one.
    if (database) m_lastLoadingContext = std::make_shared<VuLoadingContext>(database);
    const auto context = m_lastLoadingContext ? m_lastLoadingContext : (m_lastLoadingContext = std::make_shared<VuLoadingContext>(nullptr));
    if (!context->database()) {
        RememberCommandAsActedUpon(LiveOpsStatement::LIVEOPS_COMMAND_CLEAR_SAVE);
        context->SetDatabase(std::make_shared<VuSaveDatabase>());
        Log::Info("[VuSaveSystem] No save was found, using empty save");
    }

    if (!database && m_localSaveUnreadable && loadMethod != LoadMethod::ClearSave) {
        // The local file exists but could not be read, and no other copy stands
        // in for it: the empty state loaded now lacks whatever that file holds.
        // The destination has kept the file aside.
        m_fallbackReason = "the local save could not be read";
    }

    bool stopped = false;
    // Iterates over a copy, since a system may register another while loading and that would
    // invalidate the iterators. The newcomer is not part of this load.
    const auto systems = m_saveSystems;
    for (const auto& entry : systems) {
        const auto system = entry.lock();
        if (!system) continue;
        try {
            system->Load(*context);
        } catch (const std::exception& failure) {
            // Gives a throwing system the same outcome as one that reports the error through
            // loadResult itself.
            context->loadResult = VuLoadingContext::LoadResult::ErrorOccuredUseBackup;
            Log::Exception(failure);
            DispatchCriticalError(NOTEWORTHY_ERROR_SAVE_FAILED_TO_LOAD, ERROR_REASON_CONTEXT_LOAD_UNKNOWN);
        }
        if (context->loadResult == VuLoadingContext::LoadResult::ErrorOccuredUseBackup) {
            Log::Error("[VuSaveSystem] Save backups are not yet implemented");
            stopped = true;
            break;
        }
        // Stops like the result above. Systems earlier in the list have already taken in the
        // failed save; the clearing load that follows runs through the list again and hands them
        // the empty one.
        if (context->loadResult == VuLoadingContext::LoadResult::ErrorOccuredClearSave) {
            stopped = true;
            break;
        }
    }

    if (!stopped) {
        try {
            // Save numbering continues from the copy just loaded, not from whatever this run had
            // counted before.
            lastSaveNumber = context->saveNumber();
            Log::Debug("[VuSaveSystem] Successfully loaded save. Format: " + std::to_string(context->saveFormatVersion()) +
                       ", Number: " + std::to_string(context->saveNumber()));
            const std::vector<EventParam> arguments{EventParam("context"), EventParam(context)};
            VuEvents::DispatchEventWithNamedParameters(EVENT_LOADED_SUCCESSFULLY, arguments);
            RunLoadCompleted(context);
        } catch (const std::exception& failure) {
            // A throwing listener does not turn the load into a failure: the systems have their
            // data by now, and the key below still has to be released.
            Log::Exception(failure);
        }
        UnlockLoadInProgress();
        return;
    }

    // Must precede the nested Load, which refuses to run while the load lock holds a key.
    UnlockLoadInProgress();
    // The clearing load itself failed, so there is nothing simpler left to try. This ends the
    // recursion: a failed Normal load leads to one ClearSave load, and a failure there stops here.
    if (loadMethod == LoadMethod::ClearSave) {
        Log::Error("[VuSaveSystem] An irrecoverable error has occured. The save system is now disabled to protect data");
        // Two separate keys, one for each lock. No code here unlocks them, so saves and loads stay
        // refused from now on, and the stored copies are not overwritten by a half-loaded state.
        m_irrecoverableLocks.emplace_back("IrrecoverableError");
        m_saveLock.Lock(m_irrecoverableLocks.back());
        m_irrecoverableLocks.emplace_back("IrrecoverableError");
        m_loadLock.Lock(m_irrecoverableLocks.back());
        DispatchCriticalError(NOTEWORTHY_ERROR_FAILED_TO_CLEAR_SAVE, ERROR_REASON_UNKNOWN);
        // A null context tells the callbacks that the load has ended without a usable save, so
        // they have to check for it.
        RunLoadCompleted(nullptr);
        return;
    }
    Log::Error("[VuSaveSystem] An error has occured and the save will be cleared");
    EnterFallback("a savable system failed to load the save");
    Load(LoadMethod::ClearSave);
}

// The live state is about to come from an empty save while a real save may
// exist: keep the local file aside before any later save can replace it.
void VuSaveSystem::EnterFallback(const std::string& reason) {
    m_fallbackReason = reason;
    // The cast gives null both when no local destination is set and when it cannot keep files, and
    // then only the reason is recorded.
    if (auto* keeper = dynamic_cast<IFailedSaveKeeper*>(localSaveSource.get())) {
        try {
            // An empty result means no copy was kept, and nothing is logged. An exception is
            // caught below, so a failed copy does not prevent the clearing load.
            if (const auto copy = keeper->KeepFailedSaveAside("load-failed")) {
                Log::Warning("[VuSaveSystem] The local save was kept aside as \"" + copy->string() + "\" because " + reason);
            }
        } catch (const std::exception& failure) {
            Log::Exception(failure);
        }
    }
}

void VuSaveSystem::RunLoadCompleted(const std::shared_ptr<VuLoadingContext>& context) {
    m_onLoadCompleted.Dispatch(context);
}

// ---- live-ops commands ----

void VuSaveSystem::RememberCommandAsActedUpon(const std::string& command) {
    // Only commands the statement really carries are stored. The set makes repeats harmless, for
    // example when ResolveSaveToLoad and PerformLoadWithDatabase both report the clear command in
    // one load.
    const auto statement = LiveOpsStatement::last;
    if (statement && statement->HasDashboardCommand(command)) m_liveOpsCommandsActedOn.insert(command);
}

void VuSaveSystem::RequestLiveOpsCommandBeAcknowledged(const std::string& command) {
    // Read again here because the statement may have changed since the load; a command it no
    // longer carries is not acknowledged. The command stays in the set, so a later save asks again
    // while the statement still has it.
    const auto statement = LiveOpsStatement::last;
    if (!statement || !statement->HasDashboardCommand(command)) return;
    if (statement->RequestAcknowledgement(command)) {
        Log::Info("[VuSaveSystem] Observed and acted upon the command \"" + command + "\", requesting that it be acknowledged");
    }
}

// ---- callbacks and helpers ----

VuSaveSystem::CallbackId VuSaveSystem::AddPreprocessSavingContext(PreprocessCallback callback) {
    // The callback is stored as it is, without the try block that AddLoadCompleted puts around its
    // callbacks.
    return m_preprocessSavingContext.Add(std::move(callback));
}

void VuSaveSystem::RemovePreprocessSavingContext(CallbackId id) { m_preprocessSavingContext.Remove(id); }

// Each callback runs on its own: one that throws is logged and the others still run.
VuSaveSystem::CallbackId VuSaveSystem::AddLoadCompleted(LoadCompletedCallback callback) {
    // An empty function is not wrapped: the wrapper would call it, and the resulting
    // bad_function_call would be logged after each load.
    if (!callback) return m_onLoadCompleted.Add(nullptr);
    return m_onLoadCompleted.Add([callback = std::move(callback)](const std::shared_ptr<VuLoadingContext>& context) {
        try {
            callback(context);
        } catch (const std::exception& failure) {
            Log::Exception(failure);
        }
    });
}

void VuSaveSystem::RemoveLoadCompleted(CallbackId id) { m_onLoadCompleted.Remove(id); }

// The flag records that this load owns the key, which is what makes the release below repeatable.
void VuSaveSystem::LockLoadInProgress() {
    LockBoth(m_loadInProgressLock);
    m_loadInProgressHeld = true;
}

void VuSaveSystem::UnlockLoadInProgress() {
    // Several paths may end one load, such as PerformLoadWithDatabase followed by the catch in
    // RunLoadStep. Only the first call releases the key; the rest do nothing.
    if (!m_loadInProgressHeld) return;
    m_loadInProgressHeld = false;
    UnlockBoth(m_loadInProgressLock);
}

// One key goes into both locks, so a running save refuses loads as well as further saves, and a
// running load does the same. Always pair it with UnlockBoth and the same key.
void VuSaveSystem::LockBoth(const NamedLock& key) {
    m_saveLock.Lock(key);
    m_loadLock.Lock(key);
}

void VuSaveSystem::UnlockBoth(const NamedLock& key) {
    m_saveLock.Unlock(key);
    m_loadLock.Unlock(key);
}

} // namespace Hexling::Core::Serialization

// The registered names have the dotted form that FullTypeName produces from a C++ type name.
ZEPH_REGISTER_TYPE(Hexling::Core::Serialization::ISavableSystem, "Hexling.Core.Serialization.ISavableSystem");
ZEPH_REGISTER_TYPE(Hexling::Core::Serialization::ISaveDestination, "Hexling.Core.Serialization.ISaveDestination");
ZEPH_REGISTER_TYPE(Hexling::Core::Serialization::VuSaveSystem, "Hexling.Core.Serialization.VuSaveSystem", Hexling::Core::NoFactory{});
