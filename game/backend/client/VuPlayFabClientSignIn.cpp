// The sign-in calls: nine logins and the registration. Each replaces the
// client's session: it resets the sign-in state, sends one request without the
// session credentials and, on success, stores the new session.
#include "backend/client/VuPlayFabClient.h"
#include "backend/client/VuPlayFabClientLog.h"
#include "core/base/TextFormat.h"
#include "core/base/VuLogger.h"
#include "engine/platform/Application.h"
#include "services/backend/PlayFabSettings.h"

namespace Hexling::Unity {

using namespace PlayFab::ClientModels;
using Core::VuLogger;

// Signs a player in through one of several identity providers, or registers a new account, and
// installs the resulting session in the client. Each public sign-in method fills a request and a
// SignInKind and hands both to SignInFrame, which clears the old state, sends the call and keeps
// the routine running until an answer comes. The kind carries what differs on success: the method
// to record, the order of storing and the log text. Other methods read the state set here, such as
// GetAuthenticationInfoAsync, which looks at isBanned and the identities cache.
struct VuPlayFabClient::SignInKind {
    LoginMethod method = LoginMethod::None;
    bool idFirst = true;                                     // the PlayFab ID is stored before the session ticket
    std::function<std::string(const std::string& playFabID)> message;
};

namespace {

std::optional<std::string> UnlessEmpty(const std::string& text) { return text.empty() ? std::nullopt : std::optional<std::string>(text); }
// Binds a log pattern now and fills in the ID later: with the ID "AB12", a pattern ending in
// "registered user {0}" gives a line ending in "registered user AB12".
std::function<std::string(const std::string&)> Line(std::string pattern) {
    return [pattern](const std::string& id) { return Core::Format(pattern, id); };
}

} // namespace

// Runs before each sign-in request, so a failed one leaves no ticket or login method from the
// former session. The stored PlayFab ID and display name are not cleared here.
void VuPlayFabClient::ResetSignInState() {
    m_authenticationToken.clear();
    isBanned = false;
    isNewAccount = false;
    lastLoginMethod = LoginMethod::None;
    authenticationInfoCache = {};
}

template <class Request>
Engine::Routine VuPlayFabClient::SignInFrame(std::shared_ptr<VuPlayFabClient> self, std::string call, Request request, SignInKind kind,
                                             PF_LoginAccountCallback callback) {
    // The handlers and the wait condition share this flag; the shared pointer keeps it alive for a
    // handler that runs after the routine has been destroyed.
    auto waiting = std::make_shared<bool>(true);
    PlayFab::PlayFabSettings::TitleId = self->m_titleID;
    // The public methods leave the first initializer of their requests empty; the title has to be
    // filled in before body is made from the request below.
    request.TitleId = self->m_titleID;
    self->ResetSignInState();
    // Matched by name, so the text must stay identical to the one RegisterPlayFabAccountAsync
    // passes; otherwise a registration would be sent and read as a login.
    const bool registration = call == "RegisterPlayFabUser";
    nlohmann::json body = request;
    if (!registration) body["InfoRequestParameters"] = GetPlayerCombinedInfoRequestParams{true};
    auto succeed = [self, waiting, kind, callback, registration](const LoginResult& result) {
        *waiting = false;
        // The ID is stored either here, before the ticket, or after the rest of the session has
        // been filled in. ResetSignInState has emptied the ticket, so in the first case code that
        // setPlayFabID reaches finds none yet.
        if (kind.idFirst) self->setPlayFabID(result.PlayFabId);
        self->m_authenticationToken = result.SessionTicket;
        // One sign is enough: an answer with NewlyCreated false but no last login time still
        // counts as a new account.
        self->isNewAccount = registration || result.NewlyCreated || !result.LastLoginTime.has_value();
        self->lastLoginMethod = kind.method;
        self->lastTimeLoggedIn = DateTime::Now();
        // Both optional levels must be present before the profile is read. A profile without a
        // name sets an empty display name, while a missing profile leaves the name as it was.
        if (!registration && result.InfoResultPayload && result.InfoResultPayload->PlayerProfile)
            self->setDisplayName(result.InfoResultPayload->PlayerProfile->DisplayName.value_or(""));
        if (!kind.idFirst) self->setPlayFabID(result.PlayFabId);
        VuLogger::Log(kCategory, kind.message(result.PlayFabId));
        if (callback) callback(result.PlayFabId, std::nullopt);
    };
    auto fail = [self, waiting, callback, registration](const PlayFabError& error) {
        *waiting = false;
        self->ErrorOccured(error);
        // Assigned on each failure, so an error other than AccountBanned leaves it false. A banned
        // state makes GetAuthenticationInfoAsync answer from its cache.
        self->isBanned = error.Error == PlayFab::PlayFabErrorCode::AccountBanned;
        VuLogger::LogErrorFormat(kCategory,
                                 registration ? "[VuPlayFabClient] Error registering PlayFab user: {0}, \"{1}\""
                                              : "[VuPlayFabClient] Error logging in PlayFab user: {0}, \"{1}\"",
                                 ErrorCodeName(error), error.ErrorMessage);
        if (callback) callback(std::nullopt, error);
    };
    if (registration) {
        // A registration answer has another type, so it is rewrapped as a LoginResult and takes
        // the same success path as a login, with the optional login details left empty.
        PlayFab::PlayFabClientAPI::Call<RegisterPlayFabUserResult>(
            call, body,
            [succeed](const RegisterPlayFabUserResult& r) { succeed(LoginResult{r.SessionTicket, r.PlayFabId, true, std::nullopt, std::nullopt}); }, fail,
            PlayFab::AuthKind::None);
    } else {
        PlayFab::PlayFabClientAPI::Call<LoginResult>(call, body, succeed, fail, PlayFab::AuthKind::None);
    }
    // If the answer has already come, the loop below is skipped; otherwise the routine keeps
    // yielding until a handler has cleared the flag.
    auto wait = Engine::WaitWhile([waiting] { return *waiting; });
    while (*waiting) co_yield wait;
}

Engine::Routine VuPlayFabClient::RegisterPlayFabAccountAsync(std::string username, std::string email, std::string password,
                                                             PF_RegisterAccountCallback callback) {
    RegisterPlayFabUserRequest request{{}, std::move(username), std::move(email), std::move(password), false};
    return SignInFrame(shared_from_this(), "RegisterPlayFabUser", std::move(request),
                       {LoginMethod::PlayFab, true, Line("[VuPlayFabClient] Successfully registered user {0}")}, std::move(callback));
}

// The user name and e-mail address are personal: the success lines name only the account.
Engine::Routine VuPlayFabClient::LoginWithUsernameAsync(std::string username, std::string password, PF_LoginAccountCallback callback) {
    LoginWithPlayFabRequest request{{}, std::move(username), std::move(password)};
    return SignInFrame(shared_from_this(), "LoginWithPlayFab", std::move(request),
                       {LoginMethod::PlayFab, true, Line("[VuPlayFabClient] Successfully logged in user {0} with a username")}, std::move(callback));
}

Engine::Routine VuPlayFabClient::LoginWithEmailAsync(std::string email, std::string password, PF_LoginAccountCallback callback) {
    LoginWithEmailAddressRequest request{{}, std::move(email), std::move(password)};
    // Recorded as LoginMethod::PlayFab, like a username login or a registration, so
    // lastLoginMethod does not tell these three apart.
    return SignInFrame(shared_from_this(), "LoginWithEmailAddress", std::move(request),
                       {LoginMethod::PlayFab, true, Line("[VuPlayFabClient] Successfully logged in user {0} with an email address")}, std::move(callback));
}

Engine::Routine VuPlayFabClient::LoginWithCustomIDAsync(std::optional<std::string> customID, bool allowCreation, PF_LoginAccountCallback callback) {
    // An absent ID is replaced by the device's unique identifier; an ID that is present but empty
    // is sent as it is.
    LoginWithCustomIDRequest request{{}, customID ? *customID : Engine::SystemInfo::deviceUniqueIdentifier(), allowCreation};
    // The one sign-in that passes false for idFirst: ticket, flags and display name are in place
    // before the PlayFab ID is stored.
    return SignInFrame(shared_from_this(), "LoginWithCustomID", std::move(request),
                       {LoginMethod::Custom, false, Line("[VuPlayFabClient] Successfully logged in user {0} with a custom ID")}, std::move(callback));
}

Engine::Routine VuPlayFabClient::LoginWithKongregateAsync(std::string kongregateID, std::string authTicket, bool allowCreation,
                                                          PF_LoginAccountCallback callback) {
    LoginWithKongregateRequest request{{}, kongregateID, std::move(authTicket), allowCreation};
    return SignInFrame(shared_from_this(), "LoginWithKongregate", std::move(request),
                       {LoginMethod::Kongregate, true, Line("[VuPlayFabClient] Successfully logged in user {0} with a Kongregate ID")}, std::move(callback));
}

Engine::Routine VuPlayFabClient::LoginWithFacebookAsync(std::string accessToken, bool allowCreation, PF_LoginAccountCallback callback) {
    LoginWithFacebookRequest request{{}, std::move(accessToken), allowCreation};
    return SignInFrame(shared_from_this(), "LoginWithFacebook", std::move(request),
                       {LoginMethod::Facebook, true, Line("[VuPlayFabClient] Successfully logged in user {0} with a Facebook access token")},
                       std::move(callback));
}

Engine::Routine VuPlayFabClient::LoginWithGameCenterAsync(std::string gameCenterID, bool allowCreation, PF_LoginAccountCallback callback) {
    LoginWithGameCenterRequest request{{}, std::move(gameCenterID), allowCreation};
    return SignInFrame(shared_from_this(), "LoginWithGameCenter", std::move(request),
                       {LoginMethod::GameCenter, true, Line("[VuPlayFabClient] Successfully logged in user {0} with a GameCenter ID")}, std::move(callback));
}

Engine::Routine VuPlayFabClient::LoginWithAndroidIDAsync(std::string androidID, bool allowCreation, PF_LoginAccountCallback callback) {
    LoginWithAndroidDeviceIDRequest request{{}, std::move(androidID), allowCreation};
    return SignInFrame(shared_from_this(), "LoginWithAndroidDeviceID", std::move(request),
                       {LoginMethod::AndroidDeviceID, true, Line("[VuPlayFabClient] Successfully logged in user {0} with an Android Device ID")},
                       std::move(callback));
}

Engine::Routine VuPlayFabClient::LoginWithGoogleAsync(std::string serverAuthCode, std::string accessToken, bool allowCreation,
                                                      PF_LoginAccountCallback callback) {
    // An empty code or token is sent as an absent field, so a caller with just one of the two
    // passes an empty string for the other.
    LoginWithGoogleAccountRequest request{{}, UnlessEmpty(serverAuthCode), UnlessEmpty(accessToken), allowCreation};
    return SignInFrame(shared_from_this(), "LoginWithGoogleAccount", std::move(request),
                       {LoginMethod::Google, true, Line("[VuPlayFabClient] Successfully logged in user {0} with a Google server auth code or access token")},
                       std::move(callback));
}

Engine::Routine VuPlayFabClient::LoginWithSteamAsync(std::string steamTicket, bool allowCreation, PF_LoginAccountCallback callback) {
    LoginWithSteamRequest request{{}, std::move(steamTicket), allowCreation};
    return SignInFrame(shared_from_this(), "LoginWithSteam", std::move(request),
                       {LoginMethod::Steam, true, Line("[VuPlayFabClient] Successfully logged in user {0} with a Steam ticket")}, std::move(callback));
}

// The subscription returned by Connect goes straight to the caller; the client keeps no copy of it
// here.
Engine::Subscription VuPlayFabClient::AddPlayFabIDChangedListener(PF_IDChanged listener) { return onPlayFabIDChanged.Connect(std::move(listener)); }
Engine::Subscription VuPlayFabClient::AddDisplayNameChangedListener(PF_DisplayNameChanged listener) {
    return onDisplayNameChanged.Connect(std::move(listener));
}

} // namespace Hexling::Unity
