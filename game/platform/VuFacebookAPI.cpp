/*
 * Runs the Facebook sign-in through a simulated identity provider and passes the player's first
 * name, last name and gender on to analytics. The access token and the profile fields are static
 * and shared by all instances, while m_alive and the wrapper token belong to one instance and tell
 * late callbacks whether it still counts. Loading goes through Initialise, which adopts the token
 * the provider holds and refreshes it when it has expired. A successful login queries the profile,
 * stores its fields and forwards them; login and logout are announced as events.
 */
#include "platform/VuFacebookAPI.h"

#include <tuple>

#include <nlohmann/json.hpp>

#include "analytics/destinations/ServiceDestinations.h"
#include "core/analytics/VuAnalytics.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/reflection/TypeRegistry.h"
#include "core/unity/VuUnityImporter.h"
#include "engine/frame/Runtime.h"
#include "engine/frame/WallClock.h"
#include "engine/platform/PlayerPrefs.h"
#include "services/backend/PlayFabSettings.h"

ZEPH_REGISTER_COMPONENT(Hexling::Unity::VuFacebookAPI, "Hexling.Unity.VuFacebookAPI", Hexling::Core::Bases<Hexling::Core::ILoadableModule>{});

namespace Hexling::Unity {

using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;

namespace {
// Sent with both the connected and the disconnected event, so listeners can pair the two.
constexpr const char* kFacebookSourceType = "Hexling.Unity.PlayFab.VuFacebookAuthenticationSource";
std::string TrueFalse(bool value) { return value ? "True" : "False"; }

// A missing key and a value that is not a string, such as null or a number, both give nullopt.
std::optional<std::string> TextField(const nlohmann::json& json, const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? std::optional<std::string>(it->get<std::string>()) : std::nullopt;
}
} // namespace

std::optional<std::string> VuFacebookAPI::firstName;
std::optional<std::string> VuFacebookAPI::lastName;
std::optional<std::string> VuFacebookAPI::gender;
std::optional<std::string> VuFacebookAPI::locale;
// Only a starting value: Start overwrites it with the component's own setting.
bool VuFacebookAPI::automaticallySendGraphData = true;

// The newest wrapper serves the backend: a restarted one takes over from the one it replaces.
VuFacebookAPI::VuFacebookAPI() { m_wrapperToken = PlayFab::VuIdentityWrappers::facebook().Install(*this); }
VuFacebookAPI::~VuFacebookAPI() = default;

std::optional<std::string>& VuFacebookAPI::tokenSlot() {
    // Created on first use, so it does not depend on the order in which other files' statics are
    // initialised.
    static std::optional<std::string> token;
    return token;
}


void VuFacebookAPI::Start() {
    VuBehaviourSingletonModule::Start();
    // Only the current singleton goes on; another instance registers no destination and forwards
    // nothing.
    if (Get() != this) return;
    if (m_addToAnalyticsManager) {
        using Destination = Hexling::Unity::Analytics::VuFacebookAnalyticsDestination;
        bool registered = false;
        // The destination list may already hold one from an earlier start of this module.
        // Registering a second would deliver the same data twice.
        for (const auto& destination : Hexling::Core::Analytics::VuAnalytics::AnalyticDestinations())
            registered = registered || dynamic_cast<const Destination*>(destination.get()) != nullptr;
        if (!registered) Hexling::Core::Analytics::VuAnalytics::RegisterDestination(std::make_shared<Destination>());
    }
    automaticallySendGraphData = m_automaticallySendGraphData;
    if (automaticallySendGraphData) StartCoroutine(ForwardWhenLoaded());
}

void VuFacebookAPI::ResetData() {
    m_wrapperToken = {};
    // Replacing the pointer expires the weak copies held by pending refresh and login callbacks,
    // which then leave this instance alone. Requests made afterwards take the new pointer and work
    // normally.
    m_alive = std::make_shared<int>(0);
}

void VuFacebookAPI::OnDestroy() {
    ResetData();
    VuBehaviourSingletonModule::OnDestroy();
}

// Holds the data back until the loader is done; without a loader it goes ahead at once. If no
// profile has been read yet, the static fields are empty and nothing is sent.
Engine::Routine VuFacebookAPI::ForwardWhenLoaded() {
    auto loading = Engine::WaitWhile([] {
        auto* loader = HexlingLoader::Get();
        return loader && loader->isLoading();
    });
    co_yield loading;
    ForwardGraphData();
}

Engine::Routine VuFacebookAPI::LoadModule(Hexling::Core::LoadModuleContext& context) {
    auto initialise = Engine::YieldInstruction(Initialise());
    co_yield initialise;
    // Loading succeeds whether or not a token is held or could be refreshed, so a signed-out
    // player does not hold up the game.
    context.isSuccessful = true;
}

Engine::Routine VuFacebookAPI::Initialise() {
    // Our stand-in of the service runs on every platform and is ready at once; one
    // frame passes as the service's own start-up would take.
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
    m_initialized = true;
    VuLogger::Log(LOG_CATEGORY, "[VuFacebookAPI] Initialized successfully");
    const auto held = Identity::SimulatedIdentityProvider::currentAccessToken();
    tokenSlot() = held ? std::optional<std::string>(held->token) : std::nullopt;
    // A token that expires exactly now already counts as expired: with expiresTicks 1000 a refresh
    // starts at tick 1000, but not at 999. Until the answer comes, the old token stays in the
    // slot.
    if (held && held->expiresTicks <= Engine::WallClock::UtcNowTicks()) {
        VuLogger::Log(LOG_CATEGORY, "[VuFacebookAPI] Access token expired, refreshing...");
        auto refresh = Engine::YieldInstruction(RefreshCurrentAccessToken());
        co_yield refresh;
    }
}

Engine::Routine VuFacebookAPI::RefreshCurrentAccessToken() {
    // The flag is shared, so the callback can write to it even if this routine has already ended.
    // The callback sets it before checking alive, so the wait ends in either case.
    auto answered = std::make_shared<bool>(false);
    std::weak_ptr<int> alive = m_alive;
    m_provider.RefreshAccessToken(::PlayFab::PlayFabSettings::ServerUrl, [answered, alive](const std::optional<Identity::SimulatedAccessToken>& fresh) {
        *answered = true;
        if (alive.expired()) return;
        // An answer without a token empties the slot, which drops the old one.
        tokenSlot() = fresh ? std::optional<std::string>(fresh->token) : std::nullopt;
        VuLogger::LogFormat(LOG_CATEGORY, "[VuFacebookAPI] Refreshed access token. Has token: {0}", TrueFalse(fresh.has_value()));
    });
    auto wait = Engine::WaitUntil([answered] { return *answered; });
    // An answer given inside the call needs no wait.
    if (!*answered) co_yield wait;
    VuLogger::LogFormat(LOG_CATEGORY, "[VuFacebookAPI] User is logged in: {0}", TrueFalse(isLoggedIn()));
}

void VuFacebookAPI::Login(LoginCallback callback) {
    std::weak_ptr<int> alive = m_alive;
    // The callback may come after this instance was reset, so it uses this only while alive has
    // not expired. The token slot is static and can be written either way.
    m_provider.SignIn(::PlayFab::PlayFabSettings::ServerUrl, [this, alive, callback](const Identity::SimulatedSignIn& signIn) {
        FacebookLoginResult result;
        // Cancelling is kept apart from failing: error stays unset, so the caller can tell the two
        // from each other.
        result.cancelled = signIn.status == Identity::SimulatedSignIn::Status::Cancelled;
        if (!signIn.ok() && !result.cancelled) result.error = signIn.error;
        if (signIn.ok()) result.accessToken = signIn.accessToken;
        tokenSlot() = result.accessToken;
        if (result.cancelled) VuLogger::Log(LOG_CATEGORY, "[VuFacebookAPI] User cancelled login");
        else if (result.error) VuLogger::LogErrorFormat(LOG_CATEGORY, "[VuFacebookAPI] Error logging in:\n{0}", *result.error);
        else {
            VuLogger::Log(LOG_CATEGORY, "[VuFacebookAPI] Login successful");
            // Runs before the caller's callback, which can therefore already read the new profile
            // fields.
            if (!alive.expired()) OnProfileAnswer(m_provider.ProfileQuery(PROFILE_QUERY));
        }
        if (callback) callback(result);
        // Tested again here because the caller's callback may itself have destroyed or reset this
        // instance.
        if (alive.expired()) return;
        VuEvents::DispatchEvent("loggedIntoFacebook", result);
        VuEvents::DispatchEventWithNamedParameters("playFabConnectedAuthenticationSource", "authenticationSourceType", std::string(kFacebookSourceType));
    });
}

// Drops the result, so the callback runs after a cancelled or failed login too, and its caller
// cannot tell which it was.
void VuFacebookAPI::Login(std::function<void()> callback) {
    Login([callback](const FacebookLoginResult&) {
        if (callback) callback();
    });
}

void VuFacebookAPI::OnProfileAnswer(const std::optional<std::string>& answer) {
    if (!answer) {
        VuLogger::LogError(LOG_CATEGORY, "[VuFacebookAPI] Unable to load graph data");
        return;
    }
    // The answer holds the player's id, names and gender: the log shows which fields came, not their values.
    const auto json = nlohmann::json::parse(*answer, nullptr, false);
    nlohmann::json redacted = nlohmann::json::object();
    if (!json.is_discarded() && json.is_object())
        for (auto it = json.begin(); it != json.end(); ++it) redacted[it.key()] = "***";
    VuLogger::DebugFormat(LOG_CATEGORY, "[VuFacebookAPI] Result: {0}", redacted.dump());
    if (!json.is_discarded() && json.is_object()) {
        firstName = TextField(json, "first_name");
        lastName = TextField(json, "last_name");
        gender = TextField(json, "gender");
        locale = TextField(json, "locale");
    }
    if (automaticallySendGraphData) ForwardGraphData();
}

// Sends only what changed since the last time, by comparing each field with its copy in
// PlayerPrefs. With "Ann" stored, "Ann" is skipped and "Anna" is sent and stored. The locale is
// read from the profile but not forwarded.
void VuFacebookAPI::ForwardGraphData() {
    using Hexling::Core::Analytics::UserAttributes;
    const std::tuple<const std::optional<std::string>*, const char*, UserAttributes> fields[] = {
        {&firstName, LAST_LOGGED_IN_FIRSTNAME, UserAttributes::FirstName},
        {&lastName, LAST_LOGGED_IN_LASTNAME, UserAttributes::LastName},
        {&gender, LAST_LOGGED_IN_GENDERNAME, UserAttributes::Gender},
    };
    bool stored = false;
    for (const auto& [value, key, attribute] : fields) {
        if (!*value || (*value)->empty() || **value == Engine::PlayerPrefs::GetString(key, "")) continue;
        Hexling::Core::Analytics::VuAnalytics::SetProfileAttribute(attribute, Hexling::Core::JsonValue(**value));
        Engine::PlayerPrefs::SetString(key, **value);
        stored = true;
    }
    // One write to disk covers all changed fields, and none happens when nothing changed.
    if (stored) Engine::PlayerPrefs::Save();
}

void VuFacebookAPI::Logout() {
    Identity::SimulatedIdentityProvider::SignOut();
    // Emptied before the events go out, so a listener already finds no token.
    tokenSlot().reset();
    VuEvents::DispatchEvent("loggedOutOfFacebook");
    VuEvents::DispatchEventWithNamedParameters("playFabDisconnectedAuthenticationSource", "authenticationSourceType", std::string(kFacebookSourceType));
}

} // namespace Hexling::Unity
