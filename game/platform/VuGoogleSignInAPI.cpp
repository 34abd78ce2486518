/*
 * Turns a settings resource and the provider's answers into one stored user, and announces sign-in
 * and sign-out by event. Both sign-in routes and the automatic retries pass through SignInTask,
 * which clears the user and hands the answer to OnTaskEnded, where the new user is stored or a
 * retry is chosen. An interactive success sets a preference, and by default the silent route,
 * which the load uses, needs that preference. Pending answers hold a weak reference to m_alive, so
 * ResetData cuts them off from this object's state while their callers still get an answer.
 */
#include "platform/VuGoogleSignInAPI.h"

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "core/unity/VuUnityImporter.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "services/backend/PlayFabSettings.h"

ZEPH_REGISTER_COMPONENT(Hexling::Unity::VuGoogleSignInAPI, "Hexling.Unity.VuGoogleSignInAPI", Hexling::Core::Bases<Hexling::Core::ILoadableModule>{});

namespace Hexling::Unity {

using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;

namespace {
constexpr const char* kGoogleSourceType = "Hexling.Unity.PlayFab.VuGoogleAuthenticationSource";
// Reads one field through a member pointer, so the getters below share one rule: no value while no
// user is stored. A field the sign-in left blank comes back as an empty string instead.
std::optional<std::string> Field(const std::optional<VuGoogleSignInAPI::GoogleUser>& user, std::string VuGoogleSignInAPI::GoogleUser::*field) {
    if (!user) return std::nullopt;
    return (*user).*field;
}
// A missing key and a value that is not a string, such as 12 or null, both give no value, so such
// an id counts as not set.
std::optional<std::string> OptionalText(const nlohmann::json& json, const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? std::optional<std::string>(it->get<std::string>()) : std::nullopt;
}
} // namespace

VuGoogleSignInAPI::VuGoogleSignInAPI() {
    if (auto json = Engine::Resources::Load<nlohmann::json>(SETTINGS_PATH); json && json->is_object()) {
        // value() returns its second argument when the key is absent, so a partial settings object
        // keeps the header's defaults.
        performSilentSignInOnLoad = json->value("performSilentSignInOnLoad", performSilentSignInOnLoad);
        requireExplicitSignInForSilent = json->value("requireExplicitSignInForSilent", requireExplicitSignInForSilent);
        webClientID = OptionalText(*json, "webClientID");
        iosClientID = OptionalText(*json, "iosClientID");
        androidClientID = OptionalText(*json, "androidClientID");
    }
    // The newest wrapper serves the backend: a restarted one takes over from the one it replaces.
    m_wrapperToken = PlayFab::VuIdentityWrappers::google().Install(*this);
}

VuGoogleSignInAPI::~VuGoogleSignInAPI() = default;


// Replacing m_alive expires the weak references held by sign-ins still under way, so their late
// answers no longer touch this object, even if it lives on.
void VuGoogleSignInAPI::ResetData() {
    m_wrapperToken = {};
    m_alive = std::make_shared<int>(0);
}

void VuGoogleSignInAPI::OnDestroy() {
    ResetData();
    VuBehaviourSingletonModule::OnDestroy();
}

std::optional<std::string> VuGoogleSignInAPI::userID() const { return Field(m_currentUser, &GoogleUser::userID); }
std::optional<std::string> VuGoogleSignInAPI::displayName() const { return Field(m_currentUser, &GoogleUser::displayName); }
std::optional<std::string> VuGoogleSignInAPI::email() const { return Field(m_currentUser, &GoogleUser::email); }
std::optional<std::string> VuGoogleSignInAPI::serverAuthCode() const { return Field(m_currentUser, &GoogleUser::serverAuthCode); }
std::optional<std::string> VuGoogleSignInAPI::idToken() const { return Field(m_currentUser, &GoogleUser::idToken); }
std::optional<std::string> VuGoogleSignInAPI::accessToken() const { return Field(m_currentUser, &GoogleUser::accessToken); }
std::optional<std::string> VuGoogleSignInAPI::clientID() const { return androidClientID ? androidClientID : webClientID; }

bool VuGoogleSignInAPI::hasExplicitlyLoggedIn() { return Engine::PlayerPrefs::GetInt(PREF_HAS_EXPLICITLY_LOGGED_IN, 0) == 1; }
// Saves at once, because the silent sign-in of a later run depends on this value.
void VuGoogleSignInAPI::setHasExplicitlyLoggedIn(bool value) {
    Engine::PlayerPrefs::SetInt(PREF_HAS_EXPLICITLY_LOGGED_IN, value ? 1 : 0);
    Engine::PlayerPrefs::Save();
}

// Reports failure only when there is no usable client id; a silent sign-in that ends without a
// user still counts as a successful load.
Engine::Routine VuGoogleSignInAPI::LoadModule(Hexling::Core::LoadModuleContext& context) {
    const auto id = clientID();
    if (!id || id->empty()) {
        context.errorMessage = "The web client ID was null or empty";
        co_return;
    }
    // The sign-in SDK keeps its configuration for the process: a second load (after the soft
    // reset) finds it set up already.
    static std::optional<std::string> configuredWebClientID;
    if (configuredWebClientID == id) {
        VuLogger::Log(LOG_CATEGORY, "[VuGoogleSignInAPI] Skipping initializing because SDK is already initialized");
    } else {
        VuLogger::DebugFormat(LOG_CATEGORY, "[VuGoogleSignInAPI] Setting up SDK for client id \"{0}\"", *id);
        configuredWebClientID = id;
    }
    if (performSilentSignInOnLoad) {
        // The flag is shared so that a late callback can still write to it after this routine has
        // gone. It may also be set before SignInSilently returns, as when no explicit sign-in is
        // on record, and then the routine goes on without yielding.
        auto answered = std::make_shared<bool>(false);
        SignInSilently([answered](const std::optional<GoogleUser>&) { *answered = true; });
        auto wait = Engine::WaitUntil([answered] { return *answered; });
        if (!*answered) co_yield wait;
    }
    context.isSuccessful = true;
}

void VuGoogleSignInAPI::SignIn(SignInCallback callback) {
    VuLogger::Log(LOG_CATEGORY, "[VuGoogleSignInAPI] Attempting SignIn");
    std::weak_ptr<int> alive = m_alive;
    SignInTask(false, [this, alive, callback](const std::optional<GoogleUser>& user) {
        // The caller is answered first, even after a reset. The check follows because the callback
        // itself may reset or destroy this object, and then the code below must not use it.
        if (callback) callback(user);
        if (alive.expired()) return;
        VuLogger::Log(LOG_CATEGORY, std::string("[VuGoogleSignInAPI] Is Logged In:") + (isLoggedIn() ? "True" : "False"));
        if (isLoggedIn()) setHasExplicitlyLoggedIn(true);
    });
}

void VuGoogleSignInAPI::SignIn(std::function<void(bool signedIn)> callback) {
    SignIn([callback](const std::optional<GoogleUser>& user) {
        if (callback) callback(user.has_value());
    });
}

void VuGoogleSignInAPI::SignInSilently(SignInCallback callback) {
    VuLogger::Log(LOG_CATEGORY, "[VuGoogleSignInAPI] Attempting SignInSilently");
    // This refusal never reaches SignInTask, so the stored user and error code stay as they were.
    if (requireExplicitSignInForSilent && !hasExplicitlyLoggedIn()) {
        if (callback) callback(std::nullopt);
        return;
    }
    SignInTask(true, std::move(callback));
}

// One sign-in task of the provider: it starts with no user and no error code and
// answers through OnTaskEnded, which may start the next try instead of answering.
void VuGoogleSignInAPI::SignInTask(bool silent, SignInCallback callback) {
    m_currentUser.reset();
    m_errorCode = std::string();
    std::weak_ptr<int> alive = m_alive;
    m_provider.SignIn(::PlayFab::PlayFabSettings::ServerUrl, [this, alive, silent, callback](const Identity::SimulatedSignIn& result) {
        // After a reset the caller is told there is no user and OnTaskEnded is skipped: nothing is
        // stored, no event goes out and no retry begins.
        if (alive.expired()) {
            if (callback) callback(std::nullopt);
            return;
        }
        OnTaskEnded(silent, result, callback);
    });
}

void VuGoogleSignInAPI::OnTaskEnded(bool silent, const Identity::SimulatedSignIn& result, const SignInCallback& callback) {
    const bool faulted = result.status == Identity::SimulatedSignIn::Status::Failed;
    if (faulted) {
        m_errorCode = result.errorCode;
        Engine::Log::Info("GoogleSignIn Error Code: " + result.errorCode);
        if (silent ? signInSilentlyExceptions : signInExceptions)
            VuLogger::LogError(LOG_CATEGORY, "GoogleSignIn+SignInException\n" + result.error + "\nCode: " + result.errorCode + "\nSource: GoogleSignIn");
    }
    if (result.ok()) {
        // The fields are filled by position: the display name also serves as givenName, while
        // email and idToken stay empty. The user is stored before the events go out, so their
        // handlers can already read it.
        m_currentUser = GoogleUser{result.userID, result.displayName, result.displayName, {}, result.serverAuthCode, {}, result.accessToken};
        // The account's id is its e-mail address here: names, addresses and codes stay out of the log.
        VuLogger::Log(LOG_CATEGORY, "[VuGoogleSignInAPI] Successfully logged in user");
        VuEvents::DispatchEvent("loggedIntoGoogle");
        VuEvents::DispatchEventWithNamedParameters("playFabConnectedAuthenticationSource", "authenticationSourceType", std::string(kGoogleSourceType));
    } else if (!faulted) {
        VuLogger::LogError(LOG_CATEGORY, "[VuGoogleSignInAPI] Failed to log in user, task is canceled");
        // A cancelled sign-in uses up the retries, so a later fault is answered directly.
        m_loginCount = 2;
    } else {
        VuLogger::LogError(LOG_CATEGORY, "[VuGoogleSignInAPI] Failed to log in user, task is faulted");
        // With "InternalError" each time and a count of 0, the first fault raises it to 1 and
        // retries silently, the second raises it to 2 and retries interactively, and the third
        // answers without a user. Success does not reset the count, so all sign-ins of this object
        // share the two retries.
        const bool retryable = result.errorCode.empty() || result.errorCode == RETRY_LOGIN_ERROR_CODE;
        if (retryable && m_loginCount < 2) {
            // The first retry is silent, the second asks the player.
            const bool silentRetry = m_loginCount == 0;
            ++m_loginCount;
            // The retry takes over the callback, hence the return: falling through would answer
            // the caller now and again when the retry ends.
            SignInTask(silentRetry, callback);
            return;
        }
        m_loginCount = 2;
    }
    if (callback) callback(m_currentUser);
}

void VuGoogleSignInAPI::SignOut() {
    m_currentUser.reset();
    // With requireExplicitSignInForSilent on, this keeps the next load from signing the player
    // straight back in; an interactive sign-in has to succeed first.
    setHasExplicitlyLoggedIn(false);
    VuLogger::Log(LOG_CATEGORY, "[VuGoogleSignInAPI] Signed out");
    VuEvents::DispatchEvent("loggedOutOfGoogle");
    VuEvents::DispatchEventWithNamedParameters("playFabDisconnectedAuthenticationSource", "authenticationSourceType", std::string(kGoogleSourceType));
}

} // namespace Hexling::Unity
