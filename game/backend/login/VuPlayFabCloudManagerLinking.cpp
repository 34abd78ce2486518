// The login module as the cloud-save destination, and the linking of a source
// the player has just signed in to, with its cloud-conflict resolution.
//   1. cloud destination   2. linking   3. conflict answer
#include "backend/login/VuPlayFabCloudManager.h"

#include "core/base/HexlingConstants.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/text/VuTextTools.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "persistence/save/VuSaveSystem.h"

namespace Hexling::Unity::PlayFab {

using Hexling::Core::NamedLock;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::Serialization::VuSaveContainer;
using Hexling::Core::Serialization::VuSaveDatabase;
using Hexling::Core::Serialization::VuSaveSystem;

namespace {
constexpr const char* kCategory = VuPlayFabCloudManager::LOG_CATEGORY;
}

// ---- 1. cloud destination ------------------------------------------------------------------

void VuPlayFabCloudManager::Save(const VuSaveContainer& container) {
    // A container without a database, or a save made while offline, is dropped here rather than
    // queued, so a later login does not send it by itself.
    if (!container.database || !isLoggedIn()) return;
    // The source's cloud-save policy holds for uploads as for downloads: a login
    // that may not read the account's cloud copy may not overwrite it either.
    if (!m_lastAuthenticationSource || !m_lastAuthenticationSource->allowCloudSaves) return;
    std::string zipped;
    // Zipping comes before any queue state changes: if dump() or Zip throws, the exception is
    // logged, no upload is counted, and a save already waiting stays in place.
    try {
        zipped = Hexling::Core::VuTextTools::Zip(container.database->Entries().dump());
    } catch (const std::exception& e) {
        VuLogger::LogException(e);
        return;
    }
    UploadCloudSave(std::move(zipped));
}

// The cloud save goes up one upload at a time: the client's requests run side by side and may
// reach the server in any order, so a second upload sent while one is in flight could land first
// and be overwritten by the older save. A save made meanwhile waits, and only the newest waiting
// one is sent. A call that reads the cloud save on the server can wait for all of them.
void VuPlayFabCloudManager::UploadCloudSave(std::string zipped) {
    if (m_uploadInFlight) {
        // The counter covers at most two uploads: the one in flight and the one waiting. Save A
        // makes it 1, save B waits and makes it 2, and save C replaces B's data and leaves it at
        // 2, because B will never be sent.
        if (!m_waitingUpload) ++m_uploadsInFlight;
        m_waitingUpload = std::move(zipped);
        return;
    }
    ++m_uploadsInFlight;
    m_uploadInFlight = true;
    std::weak_ptr<int> alive = m_alive;
    auto ended = [this, alive](const auto&, const auto&) {
        if (!alive.expired()) CloudUploadEnded();
    };
    // The handler ignores both of its arguments, so a failed upload ends the same way as a
    // successful one. When no routine could be started no answer will come, so the upload is ended
    // by hand; otherwise m_uploadInFlight would stay true and later saves would wait forever.
    // Save() and ClearSaveData() check isLoggedIn() first because m_clientAPI is used here without
    // a null test.
    if (!Start(m_clientAPI->UploadUserDataAsync(ended, VuPlayFabClient::StringTable{{USER_DATA_SAVE_KEY, std::move(zipped)}},
                                                VuPlayFabClient::UserDataPermission::Private)))
        CloudUploadEnded();
}

// Runs once per upload, whether it was answered or could not start. It either sends the waiting
// save or, with nothing left, releases the callbacks held by AfterCloudUploads().
void VuPlayFabCloudManager::CloudUploadEnded() {
    // The flag must be cleared before UploadCloudSave() is called below, or that call would put
    // the save back into the waiting slot instead of sending it.
    m_uploadInFlight = false;
    if (m_uploadsInFlight > 0) --m_uploadsInFlight;
    if (m_waitingUpload) {
        auto next = std::move(*m_waitingUpload);
        m_waitingUpload.reset();
        // With A in flight and C waiting the count is 2. A's end makes it 1, this line makes it 0,
        // and UploadCloudSave() brings it back to 1 for C.
        if (m_uploadsInFlight > 0) --m_uploadsInFlight;   // counted again as it starts
        UploadCloudSave(std::move(next));
        return;
    }
    if (m_uploadsInFlight > 0) return;
    // The list is moved out before it is run because a callback may save and call
    // AfterCloudUploads() again, which would add to the vector being iterated. Such new entries
    // wait for the next round.
    auto waiting = std::move(m_afterUploads);
    m_afterUploads.clear();
    for (auto& then : waiting)
        if (then) then();
}

// Discards the save that has not been sent yet; the upload in flight goes on. Since a save waits
// behind one in flight, the count drops from 2 to 1 here, and the held callbacks still run when
// that upload ends.
void VuPlayFabCloudManager::DropWaitingCloudUpload() {
    if (!m_waitingUpload) return;
    m_waitingUpload.reset();
    if (m_uploadsInFlight > 0) --m_uploadsInFlight;
}

void VuPlayFabCloudManager::AfterCloudUploads(std::function<void()> then) {
    if (!then) return;
    // The count includes the waiting save, so a callback registered while A is in flight and C
    // waits runs after C, not after A. It means the uploads were answered, not that they
    // succeeded.
    if (m_uploadsInFlight == 0) {
        then();
        return;
    }
    m_afterUploads.push_back(std::move(then));
}

// Sends no request: it reads the user data the client already holds. No value is returned for a
// missing save, a disallowed one and an unreadable one alike, so a caller can't tell these apart.
std::optional<VuSaveContainer> VuPlayFabCloudManager::Load() {
    auto held = settings();
    // In the editor a cloud save is read only when the settings are present and allow it. Save()
    // has no such test.
    if (Engine::Application::isEditor() && !(held && held->allowCloudSavesInEditor)) return std::nullopt;
    if (!m_lastAuthenticationSource || !m_lastAuthenticationSource->allowCloudSaves) return std::nullopt;
    if (!isLoggedIn()) return std::nullopt;
    const auto found = m_clientAPI->userData.find(USER_DATA_SAVE_KEY);
    if (found == m_clientAPI->userData.end() || found->second.empty()) return std::nullopt;
    try {
        auto json = nlohmann::json::parse(Hexling::Core::VuTextTools::Unzip(found->second));
        // Valid JSON such as an array or a number would parse without error but holds no named
        // entries. The throw sends it down the same path as damaged data: logged, and no save
        // returned.
        if (!json.is_object()) throw std::invalid_argument("the cloud save is not a JSON object");
        VuSaveContainer container;
        container.database = std::make_shared<VuSaveDatabase>(std::move(json));
        return container;
    } catch (const std::exception& e) {
        VuLogger::LogException(e);
        return std::nullopt;
    }
}

void VuPlayFabCloudManager::ClearSaveData() {
    if (!m_lastAuthenticationSource || !m_lastAuthenticationSource->allowCloudSaves || !isLoggedIn()) return;
    // The clear takes the same queue as a save. During an upload it replaces a waiting older save,
    // so that save can't be sent after it.
    UploadCloudSave("");
}

// No save numbers or times are compared. The cloud copy counts as newer whenever the account
// existed before this login and the last source allows cloud saves.
bool VuPlayFabCloudManager::IsCloudSaveNewerThenLocal() const {
    return m_clientAPI && !m_clientAPI->isNewAccount && m_lastAuthenticationSource && m_lastAuthenticationSource->allowCloudSaves;
}

bool VuPlayFabCloudManager::isTissueAccount() const {
    // The order of the tests decides: offline or a Facebook login gives false, a login without a
    // live-ops statement gives true, and with a statement the force-cloud-save command turns the
    // answer to false.
    if (!isLoggedIn() || m_clientAPI->lastLoginMethod == VuPlayFabClient::LoginMethod::Facebook) return false;
    if (!m_clientAPI->liveOpsStatement) return true;
    return !DoesLiveOpsStatementHaveCommand(COMMAND_FORCE_CLOUD_SAVE);
}

// ---- 2. linking ----------------------------------------------------------------------------------

void VuPlayFabCloudManager::LinkAuthenticationSourceToAccount(std::shared_ptr<VuAuthenticationSource> source) {
    if (!source) {
        VuLogger::LogError(kCategory, "[VuPlayFabCloudManager] LinkAuthenicationSourceToAccount: A null authentication source was provided");
        return;
    }
    if (!source->isConnected()) {
        VuLogger::LogErrorFormat(kCategory, "[VuPlayFabCloudManager] LinkAuthenicationSourceToAccount: The authentication source \"{0}\" is not connected",
                                 source->name);
        return;
    }
    if (!IsUsable(*source)) {
        VuLogger::LogError(kCategory, "[VuPlayFabCloudManager] LinkAuthenicationSourceToAccount: The current platform is not supported by the authentication source");
        return;
    }
    // The lock and the client are created here if nothing has made them yet, since the answer
    // handlers use m_reconnectLock without a null test.
    if (!m_reconnectLock) m_reconnectLock = std::make_unique<Hexling::Core::MultiLock>();
    if (!m_clientAPI) m_clientAPI = VuPlayFabClient::Create(titleID().value_or(""));
    // Taken before the first question, because a source may answer at once and the handler unlocks
    // it. It stays held across the whole chain and is released where the chain ends: status check
    // failed, already linked, newly linked, login failed, or conflict answered.
    m_reconnectLock->Lock(m_linkingLock);
    source->IsLinkedToAccount(false, m_clientAPI, ConstructIsLinkedToAccountCallback(source));
}

VuAuthenticationSource::StatusRequestCallback VuPlayFabCloudManager::ConstructIsLinkedToAccountCallback(std::shared_ptr<VuAuthenticationSource> source) {
    std::weak_ptr<int> alive = m_alive;
    return [this, alive, source](bool successful, bool isLinked) {
        // The lambda holds a raw this, so the check must come before any member is touched. The
        // captured shared_ptr keeps the source alive until the answer.
        if (alive.expired()) return;
        if (!successful) {
            m_reconnectLock->Unlock(m_linkingLock);
            VuLogger::LogErrorFormat(kCategory, "[VuPlayFabCloudManager] Something went wrong while determining if the source \"{0}\" is already linked to the current PlayFab account",
                                     source->name);
            return;
        }
        if (isLinked) {
            m_reconnectLock->Unlock(m_linkingLock);
            setLastAuthenticationSource(source);
            VuLogger::LogFormat(kCategory, "[VuPlayFabCloudManager] The source \"{0}\" is already linked to the current PlayFab account", source->name);
            VuEvents::DispatchEvent(EVENT_SOURCE_LINKED);
            return;
        }
        source->LinkToAccount(m_clientAPI, false, ConstructLinkToAccountCallback(source));
    };
}

VuAuthenticationSource::LinkRequestCallback VuPlayFabCloudManager::ConstructLinkToAccountCallback(std::shared_ptr<VuAuthenticationSource> source) {
    std::weak_ptr<int> alive = m_alive;
    return [this, alive, source](bool successful, bool alreadyExists) {
        if (alive.expired()) return;
        if (successful) {
            m_reconnectLock->Unlock(m_linkingLock);
            // Set before the Save() below, because this class's own Save() reads allowCloudSaves
            // from the last source and would otherwise apply the previous source's policy.
            setLastAuthenticationSource(source);
            VuLogger::LogFormat(kCategory, "[VuPlayFabCloudManager] Successfully linked the source \"{0}\" to the current PlayFab account", source->name);
            // The flag tells listeners whether the cloud save replaces the device's progress. Here
            // the account is unchanged, so it is false, as for useLocal; useCloud sends true.
            VuEvents::DispatchEvent(EVENT_RECONNECTED, false);
            VuEvents::DispatchEvent(EVENT_SOURCE_LINKED);
            if (auto saveSystem = VuSaveSystem::instance()) saveSystem->Save();
            return;
        }
        // The identity belongs to another account: log into it, saving nothing while the player decides.
        const NamedLock conflictLock("PlayFabCloudConflict");
        // The linking lock stays held too. The conflict lock is copied into the next handler,
        // which must release this same lock if the login fails. alreadyExists plays no part in
        // whether the login is tried; it selects the error reported afterwards.
        if (auto saveSystem = VuSaveSystem::instance()) saveSystem->saveLock().Lock(conflictLock);
        source->LoginToAccount(m_clientAPI, ConstructCheckForConflictCallback(source, alreadyExists, conflictLock));
    };
}

VuAuthenticationSource::ProcessRequestCallback VuPlayFabCloudManager::ConstructCheckForConflictCallback(std::shared_ptr<VuAuthenticationSource> source,
                                                                                                         bool alreadyExists, NamedLock conflictLock) {
    std::weak_ptr<int> alive = m_alive;
    return [this, alive, source, alreadyExists, conflictLock](bool successful) {
        if (alive.expired()) return;
        if (!successful) {
            m_reconnectLock->Unlock(m_linkingLock);
            if (auto saveSystem = VuSaveSystem::instance()) saveSystem->saveLock().Unlock(conflictLock);
            // The ban is tested first because it explains the failure whatever alreadyExists says.
            if (m_clientAPI && m_clientAPI->isBanned) {
                VuLogger::LogErrorFormat(kCategory, "[VuPlayFabCloudManager] Authentication Error: Failed to link or login to source \"{0}\" because it is banned", source->name);
            } else if (alreadyExists) {
                VuLogger::LogErrorFormat(kCategory,
                                         "[VuPlayFabCloudManager] Authentication Error: Failed to link or login to source \"{0}\" most likely because it is already linked but disabled",
                                         source->name);
                VuEvents::DispatchEvent(EVENT_UNABLE_TO_LINK);
            } else {
                VuLogger::LogErrorFormat(kCategory, "[VuPlayFabCloudManager] Unexpected Error: Failed to link or login to source \"{0}\" for an unknown reason", source->name);
                VuEvents::DispatchEventWithNamedParameters(EVENT_AUTH_ERROR, "errorMessage", std::string("Failed to link to source and could not log into it either"),
                                                           "restartRecommended", true);
            }
            return;
        }
        // Read before the next line overwrites the stored name; an abort puts this value back.
        const std::string previousSourceName = lastAuthenticationSourceName();
        // Set before the prompt starts, so that Load() judges the cloud save by the new source's
        // policy while the player is choosing.
        setLastAuthenticationSource(source);
        std::weak_ptr<int> stillAlive = m_alive;
        Start(PromptCloudConflict(source->canAbortFromCloudConflict,
                                  [this, stillAlive, source, previousSourceName, conflictLock](CloudConflictResult result, int saveNumber) {
                                      // The prompt can stay open for long, so the manager's life
                                      // is checked again when the answer comes.
                                      if (!stillAlive.expired()) OnConflictAnswered(source, previousSourceName, conflictLock, result, saveNumber);
                                  }));
    };
}

// ---- 3. conflict answer ------------------------------------------------------------------------------

void VuPlayFabCloudManager::OnConflictAnswered(std::shared_ptr<VuAuthenticationSource> source, const std::string& previousSourceName,
                                               const NamedLock& conflictLock, CloudConflictResult result, int saveNumber) {
    // Released first, for all three answers, as the link attempt is over whatever the player
    // chose.
    m_reconnectLock->Unlock(m_linkingLock);
    VuEvents::DispatchEvent(EVENT_RESOLVED_CLOUD_SAVE, static_cast<int>(result));
    auto saveSystem = VuSaveSystem::instance();
    switch (result) {
    case CloudConflictResult::useLocal:
        VuLogger::Log(kCategory, "[VuPlayFabCloudManager] Player chose to use the local save");
        VuEvents::DispatchEvent(EVENT_RECONNECTED, false);
        if (saveSystem) {
            // A negative number means the prompt supplied none, and lastSaveNumber is kept. The
            // number is set and the lock released before Save(), so that the save runs unblocked
            // and follows the chosen number.
            if (saveNumber >= 0) saveSystem->lastSaveNumber = saveNumber;
            saveSystem->saveLock().Unlock(conflictLock);
            saveSystem->Save();
        }
        break;
    case CloudConflictResult::useCloud:
        VuLogger::Log(kCategory, "[VuPlayFabCloudManager] Player chose to use the cloud save");
        // Unlike useLocal, no Save() is made here: it would send the device's progress over the
        // cloud save just chosen.
        VuEvents::DispatchEvent(EVENT_RECONNECTED, true);
        break;
    case CloudConflictResult::abort:
        VuLogger::Log(kCategory, "[VuPlayFabCloudManager] Player chose to abort cloud save. Attempting to reconnect to PlayFab");
        if (saveSystem) saveSystem->saveLock().Unlock(conflictLock);
        // The name is written straight to the preferences because only the earlier source's name
        // was kept, not its object.
        Engine::PlayerPrefs::SetString(PREF_LAST_AUTH_SOURCE, previousSourceName);
        Engine::PlayerPrefs::Save();
        // The client is logged into the other account at this point, so the session must end
        // before a new login can return to the earlier one.
        if (m_clientAPI) m_clientAPI->Logout();
        source->Disconnect();
        // With no last source, Save(), Load() and ClearSaveData() return early until another
        // source is set.
        m_lastAuthenticationSource = nullptr;
        break;
    }
}

} // namespace Hexling::Unity::PlayFab
