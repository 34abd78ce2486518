#pragma once
// VuPlayFabCloudManager: the login module. It owns the run's one backend client,
// logs the player in through the first authentication source of its settings that
// can, fetches the live-ops statement and the user data, keeps the login alive
// with a heartbeat, links identities the player signs in to, and is the save
// system's cloud destination ("save-data", private user data).
//
// A plain singleton module that blocks later modules and waits for the others
// before it starts; its load succeeds also when the login fails (the game then
// runs offline until the heartbeat logs in). Where the player must choose it asks
// an overridable prompt; the game's subclass supplies them. Main thread; its
// routines run on the loader's object.
//
// Trap: only one login cycle runs at a time; a cycle asked for during another
// waits for it to end (and is not needed when that one logged in).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/client/VuPlayFabClient.h"
#include "backend/login/VuAuthenticationSource.h"
#include "backend/login/VuPlayFabSettings.h"
#include "core/events/IEventListener.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "core/locks/MultiLock.h"
#include "core/locks/NamedLock.h"
#include "persistence/save/ISaveDestination.h"
#include "persistence/save/VuSaveSystem.h"

namespace Hexling::Core {
class EventParamsInfo;
}

namespace Hexling::Unity::PlayFab {

class VuPlayFabCloudManager : public Hexling::Core::VuNonBehaviourSingletonModule<VuPlayFabCloudManager>,
                              public Hexling::Core::ILoadableModuleWithSettings,
                              public Hexling::Core::Serialization::ISaveDestination,
                              public Hexling::Core::IEventListener {
public:
    enum class LoginEventResult { failed = 0, success = 1, successButWrongID = 101 };
    enum class LoginFailedResolution { continueOffline = 0, retryLastLoggedIn = 1, retryAny = 2, panicAndStop = 3 };
    enum class CloudConflictResult { useLocal = 0, useCloud = 1, abort = 2 };

    struct LoginEvent {
        std::shared_ptr<VuAuthenticationSource> authenticationSource;
        std::optional<std::string> playFabID;
        LoginEventResult result = LoginEventResult::failed;
    };
    using OnLoginFailedResolutionCallback = std::function<void(LoginFailedResolution)>;
    using OnCloudConflictPromptCallback = std::function<void(CloudConflictResult resolution, int saveNumber)>;
    struct LoginFailedResolutionRequest {
        bool isLoginSilent = false;
        int loginCycles = 0;
        std::string expectedPlayFabID;
        std::string expectedAuthenticationSourceName;
        std::vector<LoginEvent> loginEvents;
        OnLoginFailedResolutionCallback callback;
    };

    static constexpr const char* LOG_CATEGORY = "PlayFab";
    static constexpr const char* PREF_LAST_AUTH_SOURCE = "playFabLastAuthSourceName";
    static constexpr const char* PREF_LAST_PLAYFAB_ID = "PlayFabManager:LastUsedPlayFabID";
    static constexpr const char* USER_DATA_SAVE_KEY = "save-data";
    static constexpr const char* COMMAND_FORGET_PREFERRED_SOURCE = "Command:ForgetPreferredCloudSource";
    static constexpr const char* COMMAND_FORCE_CLOUD_SAVE = "Command:ForceCloudSave";
    static constexpr const char* EVENT_ID_CHANGED = "PlayFabIDChanged";
    static constexpr const char* EVENT_WRONG_ID = "PlayFabLoginSourceFailedWrongID";
    static constexpr const char* EVENT_CRITICAL_ERROR = Hexling::Core::Serialization::VuSaveSystem::EVENT_CRITICAL_ERROR;
    static constexpr const char* EVENT_BANNED = "PlayFabLoginFailedAccountBanned";
    static constexpr const char* EVENT_RECONNECTED = "PlayFabReconnectedAccount";
    static constexpr const char* EVENT_RESOLVED_CLOUD_SAVE = "PlayFabResolvedCloudSave";
    static constexpr const char* EVENT_SOURCE_LINKED = "PlayFabAuthenticationSourceLinked";
    static constexpr const char* EVENT_UNABLE_TO_LINK = "PlayFabUnableToLinkOrLogin";
    static constexpr const char* EVENT_AUTH_ERROR = "PlayFabAuthenticationErrorOccured";   // spelled so on the bus
    static constexpr const char* EVENT_LOGIN_FAILED_RESOLVED = "loginFailedResolved";
    static constexpr const char* EVENT_SOURCE_CONNECTED = "playFabConnectedAuthenticationSource";
    static constexpr const char* EVENT_SOURCE_DISCONNECTED = "playFabDisconnectedAuthenticationSource";
    static constexpr const char* ERROR_WRONG_ID = "ERROR_AUTHENTICATION_SOURCE_LOGGED_IN_BUT_WRONG_ID";
    static constexpr const char* ERROR_BANNED = "ERROR_PLAYFAB_ACCOUNT_BANNED";
    static constexpr const char* ERROR_WONT_CONNECT = "ERROR_LAST_USED_AUTHENTICATION_SOURCE_WONT_CONNECT";

    VuPlayFabCloudManager();
    ~VuPlayFabCloudManager() override;
    void ResetData() override;                              // the soft reset: the heartbeat and every pending answer stop here

    // ---- read-only state ----
    std::string playFabID() const;                          // the client's id; offline the last used id with "*"; else empty
    static std::string lastUsedPlayFabID();                 // the stored last used id
    static std::string lastAuthenticationSourceName();      // the stored last source name
    bool isLoggedIn() const { return m_clientAPI && m_clientAPI->isLoggedIn(); }
    bool isBanned() const { return m_clientAPI && m_clientAPI->isBanned; }
    virtual bool isTissueAccount() const;
    virtual bool hasInternetConnection() const;
    std::optional<std::string> titleID();
    std::shared_ptr<VuPlayFabSettings> settings();          // loaded on first read and held
    const std::shared_ptr<VuPlayFabClient>& clientAPI() const { return m_clientAPI; }
    Hexling::Core::MultiLock* reconnectLock() { return m_reconnectLock.get(); }
    const std::shared_ptr<VuAuthenticationSource>& lastAuthenticationSource() const { return m_lastAuthenticationSource; }
    void setLastAuthenticationSource(std::shared_ptr<VuAuthenticationSource> source);   // a source also stores its name
    void setSettings(std::shared_ptr<VuPlayFabSettings> settings) { m_settings = std::move(settings); }   // tests and tools

    // ---- module ----
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    bool blockNewModulesUntilDone() const override { return true; }
    bool waitForNoModulesBeforeStarting() const override { return true; }

    // ---- cloud destination ----
    Hexling::Core::Serialization::SaveContainerType saveContainerType() const override { return Hexling::Core::Serialization::SaveContainerType::Raw; }
    void Save(const Hexling::Core::Serialization::VuSaveContainer& container) override;   // uploads while logged in through a cloud-save source
    std::optional<Hexling::Core::Serialization::VuSaveContainer> Load() override;        // from the downloaded user data
    void ClearSaveData() override;
    virtual bool IsCloudSaveNewerThenLocal() const;
    // Runs `then` once every cloud-save upload asked for so far has been answered (at once when
    // none is in flight): a server call that reads the cloud save sends after the save it needs.
    // Uploads go one at a time, the newest save waiting behind the one in flight.
    void AfterCloudUploads(std::function<void()> then);
    int cloudUploadsInFlight() const { return m_uploadsInFlight; }

    // ---- login ----
    virtual Engine::Routine PlatformSpecificLogin(bool isLoginSilent);   // one call runs cycles until one logs in or the prompt stops it
    virtual Engine::Routine ConnectionHeartbeat();                       // endless
    virtual void ForgetLastLogin();
    virtual bool ArePlayFabIDsTheSame(const std::optional<std::string>& lhs, const std::optional<std::string>& rhs) const;
    virtual void LinkMandatorySources();
    bool DoesLiveOpsStatementHaveCommand(const std::string& command) const;
    bool isLoginCycleRunning() const { return m_cycleRunning; }

    // ---- linking ----
    virtual void LinkAuthenticationSourceToAccount(std::shared_ptr<VuAuthenticationSource> authenticationSource);   // returns at once
    // The answer handlers of the link's three questions to the source: is it linked already,
    // did the link succeed, did the login into the account that owns it succeed (then the
    // player chooses between the device's progress and that account's cloud save). Each
    // answer is acted on once; answers reaching a manager that is gone are dropped.
    virtual VuAuthenticationSource::StatusRequestCallback ConstructIsLinkedToAccountCallback(std::shared_ptr<VuAuthenticationSource> source);
    virtual VuAuthenticationSource::LinkRequestCallback ConstructLinkToAccountCallback(std::shared_ptr<VuAuthenticationSource> source);
    virtual VuAuthenticationSource::ProcessRequestCallback ConstructCheckForConflictCallback(std::shared_ptr<VuAuthenticationSource> source,
                                                                                              bool alreadyExists, Hexling::Core::NamedLock conflictLock);

    // ---- prompts: each must call its callback exactly once ----
    virtual Engine::Routine PromptCloudConflict(bool abortable, OnCloudConflictPromptCallback callback);
    virtual Engine::Routine PromptLoginFailed(LoginFailedResolutionRequest request);

protected:
    virtual void OnPlayFabIDChanged(const std::optional<std::string>& oldPlayFabID, const std::optional<std::string>& newPlayFabID);
    virtual void OnErrorOccured(const ::PlayFab::PlayFabError& error);
    void OnConnectedAuthenicationSource(const Hexling::Core::EventParamsInfo& parameters);
    void OnDisconnectedAuthenticationSource(const Hexling::Core::EventParamsInfo& parameters);
    static bool Start(Engine::Routine routine);               // on the loader's object; false when none runs it

private:
    Engine::Routine LoginCycles(bool isLoginSilent);
    void OnConflictAnswered(std::shared_ptr<VuAuthenticationSource> source, const std::string& previousSourceName,
                            const Hexling::Core::NamedLock& conflictLock, CloudConflictResult result, int saveNumber);
    bool IsUsable(const VuAuthenticationSource& source) const;
    void UploadCloudSave(std::string zipped);
    void CloudUploadEnded();
    void DropWaitingCloudUpload();

    std::shared_ptr<VuPlayFabSettings> m_settings;
    std::shared_ptr<VuPlayFabClient> m_clientAPI;
    std::unique_ptr<Hexling::Core::MultiLock> m_reconnectLock;
    std::shared_ptr<VuAuthenticationSource> m_lastAuthenticationSource;
    Hexling::Core::NamedLock m_linkingLock{"LinkingExplicitSource"};
    std::vector<Engine::Subscription> m_clientSubscriptions;
    bool m_cycleRunning = false;
    int m_uploadsInFlight = 0;                  // the upload in flight and the one waiting behind it
    bool m_uploadInFlight = false;
    std::optional<std::string> m_waitingUpload;  // the newest save made while an upload was in flight
    std::vector<std::function<void()>> m_afterUploads;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);   // lets late answers see a manager that is gone
};

} // namespace Hexling::Unity::PlayFab
