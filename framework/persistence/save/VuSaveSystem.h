#pragma once
// VuSaveSystem: the one owner of the player's persistent state.
//
// Every persistent service registers as a savable system. A save asks each
// registered system, in registration order, to write its keys into the one
// live save database, stamps the meta keys, hands the database to the local
// destination and then to the cloud destination, asks for the acknowledgement
// of the live-ops commands acted upon and dispatches "gameSavedSuccessfully".
// A load asks both destinations, chooses one copy (through the resolver when
// both hold data; the resolver may ask the player, and the load then waits
// for its callback), hands the chosen database to every system and dispatches
// "gameLoadedSuccessfully". A system failing its load makes the save system
// load an empty save instead; before that it asks the local destination to
// keep its stored file aside and marks the fallback state (isOnFallbackSave),
// so nothing that was saved is lost and the cloud destination can refuse to
// overwrite the cloud copy with the fallback state.
//
// A plain singleton, owned by the singleton registry; main thread only.
// Savable systems are held weakly: their owners keep them alive (an expired
// entry is skipped). Trap: "gameLoadedSuccessfully" listeners and
// onLoadCompleted callbacks run while the load still holds its locks, so a
// save they request is refused.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/base/HashedString.h"
#include "core/base/ListenerList.h"
#include "core/base/Version.h"
#include "core/loader/VuSingletonBase.h"
#include "core/locks/MultiLock.h"
#include "core/locks/NamedLock.h"
#include "core/base/DateTime.h"
#include "persistence/save/ISavableSystem.h"
#include "persistence/save/ISaveDestination.h"
#include "persistence/save/ISaveResolver.h"
#include "persistence/save/VuLoadingContext.h"
#include "persistence/save/VuSaveGroup.h"
#include "persistence/save/VuSavingContext.h"

namespace Hexling::Core::Serialization {

// The meta data built for each save; stored under the meta keys by the saving context.
struct SaveMetaData {
    std::int32_t saveNumber = 0;
    Hexling::Core::Version saveFormat;
    Hexling::Core::Version clientVersion;
    Hexling::Core::Version hexlingVersion;
    Hexling::Core::DateTime timestamp;
    Hexling::Core::HashedString deviceGUID;
    Hexling::Core::HashedString sessionGUID;
};

class VuSaveSystem : public Hexling::Core::VuSingletonBase<VuSaveSystem> {
public:
    enum class LoadMethod : std::int32_t {
        Normal = 0,           // ask both destinations
        ClearSave = 1,        // ask neither: load an empty save
        PreferCloudSave = 2,  // ask only the cloud destination
        PreferLocalSave = 3,  // ask only the local destination
    };

    using LoadCompletedCallback = std::function<void(const std::shared_ptr<VuLoadingContext>&)>;
    using PreprocessCallback = std::function<void(VuSavingContext&)>;
    using CallbackId = Hexling::Core::ListenerId;

    static constexpr const char* EVENT_SAVED_SUCCESSFULLY = "gameSavedSuccessfully";
    static constexpr const char* EVENT_LOADED_SUCCESSFULLY = "gameLoadedSuccessfully";
    static constexpr const char* NOTEWORTHY_ERROR_SAVE_FAILED_TO_SAVE = "ERROR_SAVE_FAILED_TO_SAVE";
    static constexpr const char* NOTEWORTHY_ERROR_SAVE_FAILED_TO_LOAD = "ERROR_SAVE_FAILED_TO_LOAD";
    static constexpr const char* NOTEWORTHY_ERROR_FAILED_TO_CLEAR_SAVE = "ERRO_FAILED_TO_CLEAR_SAVE";
    static constexpr const char* ERROR_REASON_CONTEXT_LOAD_UNKNOWN = "Save context failed for unknown reason";
    static constexpr const char* ERROR_REASON_UNKNOWN = "Unknown";
    static constexpr const char* ERROR_REASON_SAVE_CORRUPTED = "Save corrupted or malformed";
    static constexpr const char* ERROR_REASON_SAVE_FAILED_VALIDATION = "Written save failed validation";
    static constexpr const char* EVENT_CRITICAL_ERROR = "criticalErrorOccured";   // spelled so on the bus, as its listeners know it

    VuSaveSystem();                                   // registers the default systems the importer supplies
    explicit VuSaveSystem(bool registerDefaultSystems);
    ~VuSaveSystem() override;
    VuSaveSystem(const VuSaveSystem&) = delete;
    VuSaveSystem& operator=(const VuSaveSystem&) = delete;

    // ---- configuration (the profile sets these at start-up) ----
    bool isReady = false;                                      // saves and loads are refused while false
    std::uint32_t saveFormatVersion = 0;                       // stamped on every save
    std::shared_ptr<ISaveDestination> localSaveSource;         // the local destination
    std::shared_ptr<ISaveDestination> cloudSaveSource;         // the cloud destination
    std::shared_ptr<ISaveResolver> saveResolver;               // a VuSaveResolver at first
    Hexling::Core::HashedString deviceGuid;                    // stamped into every save
    Hexling::Core::HashedString sessionGuid;                   // a fresh GUID text per save system
    std::int32_t lastSaveNumber = 0;                           // raised by every save; others may write it
    Hexling::Core::DateTime lastLocalSaveTime;                 // when the local destination was last handed a save
    Hexling::Core::DateTime lastCloudSaveTime;                 // when the cloud destination was last handed a save

    // ---- registration ----
    void RegisterSystem(const std::shared_ptr<ISavableSystem>& system);   // appended; no duplicate check
    bool IsSystemRegistered(const ISavableSystem* system) const;

    // ---- save and load ----
    virtual void Save();                                       // one synchronous save
    void Load(std::optional<LoadMethod> loadMethod = std::nullopt);  // one load; may wait for the player's choice
    virtual void ClearSaveData(bool localSave, bool cloudSave);  // forgets the stored copies; memory unchanged
    virtual LoadMethod preferredLoadMethod() const;            // from the live-ops statement's commands

    // ---- state ----
    Hexling::Core::MultiLock& saveLock() { return m_saveLock; }        // any key refuses saving
    Hexling::Core::MultiLock& loadLock() { return m_loadLock; }        // any key refuses loading
    VuSaveGroupFactory& saveGroupFactory() { return m_saveGroupFactory; }
    const std::shared_ptr<VuLoadingContext>& lastLoadingContext() const { return m_lastLoadingContext; }
    const std::set<std::string>& liveOpsCommandsActedOn() const { return m_liveOpsCommandsActedOn; }
    bool isLoadPending() const { return m_pendingChoice != nullptr; }  // waiting for the player's choice
    // True while the live state comes from an empty save loaded because a real
    // save failed to load (not because one was asked for). Destinations must not
    // let it replace a copy that may hold the player's progress.
    bool isOnFallbackSave() const { return m_fallbackReason.has_value(); }
    const std::optional<std::string>& fallbackReason() const { return m_fallbackReason; }

    // ---- callbacks ----
    CallbackId AddPreprocessSavingContext(PreprocessCallback callback);  // runs over every collected database
    void RemovePreprocessSavingContext(CallbackId id);
    CallbackId AddLoadCompleted(LoadCompletedCallback callback);         // runs at the end of every load
    void RemoveLoadCompleted(CallbackId id);

    // The first half of a save: every system writes into the live database and
    // the meta keys are stamped; none when saving is refused or a system failed.
    virtual std::shared_ptr<VuSavingContext> CollectAndPopulateSavingContext();

protected:
    virtual void PerformLoadWithDatabase(LoadMethod loadMethod, VuSaveDatabasePtr database);
    virtual VuSaveDatabasePtr UnwrapDatabase(const std::optional<VuSaveContainer>& container, SaveContainerType containerType);
    virtual void OnPreprocessSaveContext(VuSavingContext& context);
    virtual void ResolveSaveToLoad(VuSaveDatabasePtr local, VuSaveDatabasePtr cloud);
    virtual std::int32_t QuantifySaveDatabase(const VuSaveDatabasePtr& database);
    virtual void ResolveSaveToLoadWithoutResolver(VuSaveDatabasePtr local, VuSaveDatabasePtr cloud);
    virtual SaveMetaData ConstructMetaDataForSave();

private:
    struct PendingChoice;
    struct InProgressHold;

    void Construct(bool registerDefaultSystems);
    void HandleSaveResolution(SaveResolution resolution, bool allowRecursion,
                              const std::shared_ptr<VuLoadingContext>& localContext,
                              const std::shared_ptr<VuLoadingContext>& cloudContext);
    void RememberCommandAsActedUpon(const std::string& command);
    void RequestLiveOpsCommandBeAcknowledged(const std::string& command);
    void EnterFallback(const std::string& reason);
    void RunLoadCompleted(const std::shared_ptr<VuLoadingContext>& context);
    void RunLoadStep(const std::function<void()>& step);
    void LockLoadInProgress();
    void UnlockLoadInProgress();
    void LockBoth(const Hexling::Core::NamedLock& key);
    void UnlockBoth(const Hexling::Core::NamedLock& key);
    void LogDatabaseMeta(const char* which, const VuSaveDatabasePtr& database) const;

    Hexling::Core::MultiLock m_saveLock;
    Hexling::Core::MultiLock m_loadLock;
    VuSaveGroupFactory m_saveGroupFactory;
    std::vector<std::weak_ptr<ISavableSystem>> m_saveSystems;
    std::vector<std::shared_ptr<ISavableSystem>> m_ownedSystems;     // systems the importer created for us
    Hexling::Core::NamedLock m_saveInProgressLock{"saveInProgress"};
    Hexling::Core::NamedLock m_loadInProgressLock{"loadInProgress"};
    std::vector<Hexling::Core::NamedLock> m_irrecoverableLocks;      // kept so their keys stay unique
    std::set<std::string> m_liveOpsCommandsActedOn;
    std::shared_ptr<VuLoadingContext> m_lastLoadingContext;
    Hexling::Core::ListenerList<VuSavingContext&> m_preprocessSavingContext;
    Hexling::Core::ListenerList<const std::shared_ptr<VuLoadingContext>&> m_onLoadCompleted;
    CallbackId m_ownPreprocessId = 0;
    LoadMethod m_currentLoadMethod = LoadMethod::Normal;
    std::shared_ptr<PendingChoice> m_pendingChoice;                  // the player's pending save choice
    std::optional<std::string> m_fallbackReason;
    bool m_localSaveUnreadable = false;
    bool m_loadInProgressHeld = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);         // lets late callbacks see a disposed system
};

} // namespace Hexling::Core::Serialization
