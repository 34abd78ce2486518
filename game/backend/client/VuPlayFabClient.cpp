/*
 * Keeps the session state of the client consistent and runs cloud functions. StartSession() stores
 * the ticket and identity, ApplyPlayFabCredentials() copies the ticket into the library's global
 * settings, and Logout() or DropAuthentication() takes the session away again. The current client
 * is a single weak pointer shared by Create(), last() and ApplyPlayFabCredentials(). Cloud
 * function calls build a request and leave sending and waiting to Frame().
 */
#include "backend/client/VuPlayFabClient.h"

#include "backend/client/VuPlayFabClientLog.h"
#include "core/base/VuLogger.h"
#include "core/ids/HexlingID.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "services/backend/PlayFabSettings.h"

namespace Hexling::Unity {

namespace {
std::weak_ptr<VuPlayFabClient>& lastClient() {
    // Created on first use, so it is ready even for a caller that runs during static
    // initialization. Being weak, it does not keep a client alive.
    static std::weak_ptr<VuPlayFabClient> client;
    return client;
}
} // namespace

std::string ErrorCodeName(const PlayFab::PlayFabError& error) {
    const auto known = PlayFab::ToString(error.Error);
    // The server's own name is used only for a code the library cannot name; with no such name
    // either, the result is "Unknown".
    if (known != "Unknown" || error.ErrorName.empty()) return std::string(known);
    return error.ErrorName;
}

VuPlayFabClient::VuPlayFabClient(std::string titleID) : m_titleID(std::move(titleID)) {}

VuPlayFabClient::~VuPlayFabClient() = default;

std::shared_ptr<VuPlayFabClient> VuPlayFabClient::Create(std::string titleID) {
    // The constructor is private, so make_shared cannot be used here.
    std::shared_ptr<VuPlayFabClient> client(new VuPlayFabClient(std::move(titleID)));
    lastClient() = client;
    return client;
}

std::shared_ptr<VuPlayFabClient> VuPlayFabClient::last() { return lastClient().lock(); }

void VuPlayFabClient::setDisplayName(const std::string& name) {
    // The new name is stored before listeners run, so one that reads displayName() already sees
    // it.
    const std::string old = std::exchange(m_displayName, name);
    if (!onDisplayNameChanged.empty() && old != name) onDisplayNameChanged.Dispatch(old, name);
}

void VuPlayFabClient::setPlayFabID(const std::optional<std::string>& id) {
    const auto old = std::exchange(m_playFabID, id);
    // Written even when the id is unchanged, and before the listeners run, so they find both
    // places up to date.
    Hexling::Core::HexlingID::setPlayFabID(id);
    if (!onPlayFabIDChanged.empty() && old != id) onPlayFabIDChanged.Dispatch(old, id);
}

void VuPlayFabClient::StartSession(std::string sessionTicket, std::string playFabID, LoginMethod method) {
    m_authenticationToken = std::move(sessionTicket);
    lastLoginMethod = method;
    lastTimeLoggedIn = DateTime::Now();
    isBanned = false;
    // Comes last because it may call listeners, which then already see isLoggedIn() true and the
    // new login facts.
    setPlayFabID(std::move(playFabID));
}

void VuPlayFabClient::ApplyPlayFabCredentials() {
    // Without a ticket the library's global session is left as it is, so a client that is not
    // signed in does not wipe another one's.
    if (!m_authenticationToken.empty()) {
        PlayFab::PlayFabSettings::TitleId = m_titleID;
        PlayFab::PlayFabSettings::ClientSessionTicket = m_authenticationToken;
    }
    lastClient() = weak_from_this();
}

void VuPlayFabClient::ErrorOccured(const PlayFabError& error) {
    if (!onErrorOccured.empty()) onErrorOccured.Dispatch(error);
}

void VuPlayFabClient::DropAuthentication() {
    // Nothing to drop, so no listener is called and the library's ticket stays.
    if (m_authenticationToken.empty() && !m_playFabID) {
        authenticationInfoCache = {};
        return;
    }
    // Cleared before setPlayFabID(), so its listeners see a logged-out client.
    m_authenticationToken.clear();
    // The identities of the dropped account must not answer for the next one.
    authenticationInfoCache = {};
    setPlayFabID(std::nullopt);
    PlayFab::PlayFabSettings::ClientSessionTicket.clear();
}

// The library's ticket is cleared only when it equals this client's, since another client may have
// put its own there.
void VuPlayFabClient::Logout() {
    // The library's session goes too, so no later direct call goes out with the old ticket.
    if (!m_authenticationToken.empty() && PlayFab::PlayFabSettings::ClientSessionTicket == m_authenticationToken)
        PlayFab::PlayFabSettings::ClientSessionTicket.clear();
    m_authenticationToken.clear();
    isBanned = false;
    isNewAccount = false;
    lastTimeLoggedIn = DateTime();
    lastLoginMethod = LoginMethod::None;
    authenticationInfoCache = {};
}

Engine::Routine VuPlayFabClient::ExecuteCloudScriptAsync(std::string functionName, nlohmann::json parameter, bool generatePlayStreamEvent,
                                                         ExecuteCloudScriptCallback callback) {
    return ExecuteCloudScriptAsync(std::move(functionName), CloudScriptRevisionOption::Live, 0, std::move(parameter), generatePlayStreamEvent,
                                   std::move(callback));
}

Engine::Routine VuPlayFabClient::ExecuteCloudScriptAsync(std::string functionName, CloudScriptRevisionOption scriptOption, int scriptVersion,
                                                         nlohmann::json parameter, bool generatePlayStreamEvent, ExecuteCloudScriptCallback callback) {
    PlayFab::ClientModels::ExecuteCloudScriptRequest request;
    // Copied, not moved, because the error handler below still needs the name.
    request.FunctionName = functionName;
    request.RevisionSelection = scriptOption;
    // A revision number is sent only with Specific; the short overload's 0 therefore never reaches
    // the backend.
    if (scriptOption == CloudScriptRevisionOption::Specific) request.SpecificRevision = scriptVersion;
    request.FunctionParameter = std::move(parameter);
    request.GeneratePlayStreamEvent = generatePlayStreamEvent;
    return Frame<ExecuteCloudScriptResult>(
        shared_from_this(), "ExecuteCloudScript", std::move(request),
        [callback](const ExecuteCloudScriptResult& result) {
            // The request succeeded but the function itself failed. This still counts as a result,
            // so the callback gets no error and has to look at the result's Error.
            if (result.Error) {
                Core::VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Error when executing cloud function \"{0}\". ({1}) `{2}`", result.FunctionName,
                                               result.Error->Error, result.Error->Message);
            } else {
                Core::VuLogger::LogFormat(kCategory, "[VuPlayFabClient] Successfully executed cloud function \"{0}\" in {1} seconds.", result.FunctionName,
                                          result.ExecutionTimeSeconds);
            }
            if (callback) callback(result, std::nullopt);
        },
        [callback, functionName](const PlayFabError& error) {
            Core::VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Error executing cloud function: {0}, \"{1}\"\n{2}", ErrorCodeName(error),
                                           error.ErrorMessage, functionName);
            if (callback) callback(std::nullopt, error);
        });
}

} // namespace Hexling::Unity
