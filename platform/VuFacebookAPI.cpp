/*
 * Runs the Facebook sign-in through an identity provider and tells the rest of the game about it
 * by events. The token and profile are static, so they are shared by all instances and outlive
 * them. A login stores the token, forwards changed profile fields, calls the caller back and only
 * then dispatches its events.
 */
#include "platform/VuFacebookAPI.h"

#include <tuple>

#include "core/analytics/VuAnalytics.h"
#include "core/base/VuLogger.h"
#include "engine/platform/PlayerPrefs.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "services/backend/PlayFabSettings.h"

ZEPH_REGISTER_TYPE(Hexling::Unity::VuFacebookAPI, "Hexling.Unity.VuFacebookAPI",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Hexling::Unity {

using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;

namespace {
constexpr const char* kFacebookSourceType = "Hexling.Unity.PlayFab.VuFacebookAuthenticationSource";
}

std::optional<std::string> VuFacebookAPI::firstName;
std::optional<std::string> VuFacebookAPI::lastName;
std::optional<std::string> VuFacebookAPI::gender;
std::optional<std::string> VuFacebookAPI::locale;

std::optional<std::string>& VuFacebookAPI::tokenSlot() {
    // Created on first use, so it does not depend on the order in which statics are initialized.
    static std::optional<std::string> token;
    return token;
}

VuFacebookAPI::VuFacebookAPI() { m_wrapperToken = PlayFab::VuIdentityWrappers::facebook().Install(*this); }
VuFacebookAPI::~VuFacebookAPI() = default;

Engine::Routine VuFacebookAPI::LoadModule(Hexling::Core::LoadModuleContext& context) {
    m_initialized = true;
    VuLogger::Log(LOG_CATEGORY, "[VuFacebookAPI] Initialized successfully");
    context.isSuccessful = true;
    co_return;
}

void VuFacebookAPI::Login(LoginCallback callback) {
    // The sign-in callback watches this instead of capturing the object, which may be gone when
    // the answer comes.
    std::weak_ptr<int> alive = m_alive;
    m_provider.SignIn(::PlayFab::PlayFabSettings::ServerUrl, [alive, callback](const Identity::SimulatedSignIn& signIn) {
        FacebookLoginResult result;
        result.cancelled = signIn.status == Identity::SimulatedSignIn::Status::Cancelled;
        if (!signIn.ok() && !result.cancelled) result.error = signIn.error;
        if (signIn.ok()) result.accessToken = signIn.accessToken;
        // Written for every outcome, so a cancelled or failed login also clears the token of an
        // earlier one; the profile fields stay as they were.
        tokenSlot() = result.accessToken;
        if (result.cancelled) VuLogger::Log(LOG_CATEGORY, "[VuFacebookAPI] User cancelled login");
        else if (result.error) VuLogger::LogErrorFormat(LOG_CATEGORY, "[VuFacebookAPI] Error logging in:\n{0}", *result.error);
        else {
            VuLogger::Log(LOG_CATEGORY, "[VuFacebookAPI] Login successful");
            // The stand-in's profile: the configured display name as the first name; the rest unknown.
            firstName = signIn.displayName.empty() ? std::nullopt : std::optional<std::string>(signIn.displayName);
            lastName.reset();
            gender.reset();
            locale.reset();
            ForwardGraphData();
        }
        if (callback) callback(result);
        // The caller has its result by now; only the events are withheld once the object is gone.
        if (alive.expired()) return;
        // Also dispatched after a cancelled or failed login, then with false.
        VuEvents::DispatchEvent("loggedIntoFacebook", result.accessToken.has_value());
        VuEvents::DispatchEventWithNamedParameters("playFabConnectedAuthenticationSource", "authenticationSourceType", std::string(kFacebookSourceType));
    });
}

void VuFacebookAPI::Login(std::function<void()> callback) {
    // The result is dropped, so this caller cannot tell success from cancellation.
    Login([callback](const FacebookLoginResult&) {
        if (callback) callback();
    });
}

void VuFacebookAPI::ForwardGraphData() {
    using Hexling::Core::Analytics::UserAttributes;
    const std::tuple<const std::optional<std::string>*, const char*, UserAttributes> fields[] = {
        {&firstName, LAST_LOGGED_IN_FIRSTNAME, UserAttributes::FirstName},
        {&lastName, LAST_LOGGED_IN_LASTNAME, UserAttributes::LastName},
        {&gender, LAST_LOGGED_IN_GENDERNAME, UserAttributes::Gender},
    };
    bool stored = false;
    for (const auto& [value, key, attribute] : fields) {
        // Unknown, empty and unchanged values are skipped. With "A" stored, a first name "A" sends
        // nothing, "B" is sent and stored, and an unset one leaves "A" in place.
        if (!*value || (*value)->empty() || **value == Engine::PlayerPrefs::GetString(key, "")) continue;
        Hexling::Core::Analytics::VuAnalytics::SetProfileAttribute(attribute, Hexling::Core::JsonValue(**value));
        Engine::PlayerPrefs::SetString(key, **value);
        stored = true;
    }
    if (stored) Engine::PlayerPrefs::Save();
}

void VuFacebookAPI::Logout() {
    // Cleared before the events, so listeners already see no token. Profile fields and stored
    // names remain, and the next login with the same name forwards nothing.
    tokenSlot().reset();
    VuEvents::DispatchEvent("loggedOutOfFacebook");
    VuEvents::DispatchEventWithNamedParameters("playFabDisconnectedAuthenticationSource", "authenticationSourceType", std::string(kFacebookSourceType));
}

} // namespace Hexling::Unity
