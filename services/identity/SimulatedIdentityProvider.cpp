#include "services/identity/SimulatedIdentityProvider.h"

#include <filesystem>


#include "engine/frame/Routine.h"
#include "engine/frame/Runtime.h"
#include "engine/frame/WallClock.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "services/identity/SealedTokenStore.h"
#include "engine/resources/Resources.h"

namespace Identity {

namespace {

constexpr std::size_t kMaxAnswerBytes = 16u * 1024u;

SimulatedOutcome OutcomeFromText(const std::string& text) {
    if (text == "signedIn") return SimulatedOutcome::SignedIn;
    if (text == "failed") return SimulatedOutcome::Failed;
    if (text == "slow") return SimulatedOutcome::Slow;
    if (text == "silent") return SimulatedOutcome::Silent;
    return SimulatedOutcome::Cancelled;
}

SimulatedProviderSettings ProviderFromJson(const nlohmann::json& json) {
    SimulatedProviderSettings settings;
    if (!json.is_object()) return settings;
    if (json.contains("outcome") && json["outcome"].is_string()) settings.outcome = OutcomeFromText(json["outcome"].get<std::string>());
    if (json.contains("identity") && json["identity"].is_string()) settings.identity = json["identity"].get<std::string>();
    if (json.contains("displayName") && json["displayName"].is_string()) settings.displayName = json["displayName"].get<std::string>();
    if (json.contains("delaySeconds") && json["delaySeconds"].is_number()) settings.delaySeconds = json["delaySeconds"].get<float>();
    if (json.contains("failuresFirst") && json["failuresFirst"].is_number_integer()) settings.failuresFirst = json["failuresFirst"].get<int>();
    const std::pair<const char*, std::string SimulatedProviderSettings::*> texts[] = {
        {"errorCode", &SimulatedProviderSettings::errorCode}, {"firstName", &SimulatedProviderSettings::firstName},
        {"lastName", &SimulatedProviderSettings::lastName},   {"gender", &SimulatedProviderSettings::gender},
        {"locale", &SimulatedProviderSettings::locale},
    };
    for (const auto& [key, field] : texts)
        if (json.contains(key) && json[key].is_string()) settings.*field = json[key].get<std::string>();
    return settings;
}

const char* ProviderName(IdentityProvider provider) {
    switch (provider) {
    case IdentityProvider::Google: return "google";
    case IdentityProvider::Facebook: return "facebook";
    case IdentityProvider::GooglePlayGames: return "googleplay";
    case IdentityProvider::GameCenter: return "gamecenter";
    case IdentityProvider::DesktopStore: break;
    }
    return "";
}

std::string Text(const nlohmann::json& json, const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The issuer gives expiry times as Unix milliseconds; none reads as already expired.
std::int64_t ExpiryTicks(const nlohmann::json& data) {
    auto it = data.find("AccessTokenExpires");
    if (it == data.end() || !it->is_number_integer()) return 0;
    return Engine::WallClock::FromUnixMilliseconds(it->get<std::int64_t>());
}

SimulatedSignIn Failure(SimulatedSignIn::Status status, std::string why, std::string code = {}) {
    SimulatedSignIn result;
    result.status = status;
    result.error = std::move(why);
    result.errorCode = std::move(code);
    return result;
}

} // namespace

double SimulatedIdentityProvider::timeoutSeconds = 10.0;

IdentitySimulationSettings IdentitySimulationSettings::FromJson(const nlohmann::json& json) {
    IdentitySimulationSettings settings;
    if (!json.is_object()) return settings;
    settings.google = ProviderFromJson(json.value("google", nlohmann::json()));
    settings.facebook = ProviderFromJson(json.value("facebook", nlohmann::json()));
    settings.socialPlatform = ProviderFromJson(json.value("socialPlatform", nlohmann::json()));
    return settings;
}

namespace {
IdentitySimulationSettings LoadSettings() {
    auto json = Engine::Resources::Load<nlohmann::json>(IdentitySimulationSettings::RESOURCE_PATH);
    return json ? IdentitySimulationSettings::FromJson(*json) : IdentitySimulationSettings{};
}
} // namespace

IdentitySimulationSettings& IdentitySimulationSettings::current() {
    static IdentitySimulationSettings settings = LoadSettings();
    return settings;
}

void IdentitySimulationSettings::Reload() { current() = LoadSettings(); }

SimulatedIdentityProvider::SimulatedIdentityProvider(IdentityProvider provider) : m_provider(provider) {}
SimulatedIdentityProvider::~SimulatedIdentityProvider() = default;

namespace {
struct HeldToken {
    std::optional<SimulatedAccessToken> token;
    std::optional<std::filesystem::path> readFrom;   // the data folder the token was read from
};
HeldToken& Held() {
    static HeldToken held;
    return held;
}
const SealedTokenStore& FacebookTokenStore() {
    static const SealedTokenStore store("facebook.token");
    return store;
}
}  // namespace

std::optional<SimulatedAccessToken>& SimulatedIdentityProvider::currentAccessToken() {
    auto& held = Held();
    const auto folder = Engine::Application::persistentDataPath();
    if (held.readFrom != folder) {
        held.readFrom = folder;
        const auto stored = FacebookTokenStore().Read();
        held.token = stored ? std::optional<SimulatedAccessToken>(SimulatedAccessToken{stored->token, stored->expiresTicks}) : std::nullopt;
    }
    return held.token;
}

void SimulatedIdentityProvider::StoreAccessToken(const std::optional<SimulatedAccessToken>& token) {
    currentAccessToken() = token;
    FacebookTokenStore().Write(token ? std::optional<StoredToken>(StoredToken{token->token, token->expiresTicks}) : std::nullopt);
}

void SimulatedIdentityProvider::ForgetHeldTokenForTests() { Held() = HeldToken{}; }

void SimulatedIdentityProvider::SignIn(const std::string& issuerUrl, std::function<void(const SimulatedSignIn&)> callback) {
    auto answer = [callback](SimulatedSignIn result) {
        if (callback) callback(result);
    };
    ++m_requests;
    if (m_provider == IdentityProvider::DesktopStore) return answer(Failure(SimulatedSignIn::Status::NotSupported, "Not supported"));
    auto& all = IdentitySimulationSettings::current();
    const auto settings = m_provider == IdentityProvider::Google ? all.google : m_provider == IdentityProvider::Facebook ? all.facebook : all.socialPlatform;
    if (m_requests <= settings.failuresFirst && (settings.outcome == SimulatedOutcome::SignedIn || settings.outcome == SimulatedOutcome::Slow))
        return answer(Failure(SimulatedSignIn::Status::Failed, "The provider failed", settings.errorCode));
    switch (settings.outcome) {
    case SimulatedOutcome::Silent: return;
    case SimulatedOutcome::Cancelled: return answer(Failure(SimulatedSignIn::Status::Cancelled, "The player cancelled"));
    case SimulatedOutcome::Failed: return answer(Failure(SimulatedSignIn::Status::Failed, "The provider failed", settings.errorCode));
    case SimulatedOutcome::SignedIn: return Issue(issuerUrl, settings, std::move(callback));
    case SimulatedOutcome::Slow: break;
    }
    auto* runtime = Engine::Runtime::Current();
    if (!runtime) return Issue(issuerUrl, settings, std::move(callback));
    std::weak_ptr<int> alive = m_alive;
    runtime->StartRoutine([](SimulatedIdentityProvider* self, std::weak_ptr<int> alive, std::string url, SimulatedProviderSettings settings,
                             std::function<void(const SimulatedSignIn&)> callback) -> Engine::Routine {
        auto wait = Engine::WaitForSecondsRealtime(settings.delaySeconds);
        co_yield wait;
        if (alive.expired()) {
            if (callback) callback(Failure(SimulatedSignIn::Status::Failed, "The provider went away"));
            co_return;
        }
        self->Issue(url, settings, std::move(callback));
    }(this, alive, issuerUrl, settings, std::move(callback)));
}

void SimulatedIdentityProvider::Issue(const std::string& issuerUrl, const SimulatedProviderSettings& settings,
                                      std::function<void(const SimulatedSignIn&)> callback) {
    auto fail = [callback](const std::string& why) {
        if (callback) callback(Failure(SimulatedSignIn::Status::Failed, why));
    };
    if (issuerUrl.empty() || settings.identity.empty()) return fail("No identity service or no identity configured");
    if (!m_http) m_http = std::make_unique<Engine::HttpClient>();
    auto request = Engine::HttpRequest::Post(issuerUrl + "/Client/IdentityIssueToken",
                                             nlohmann::json{{"Provider", ProviderName(m_provider)}, {"Identity", settings.identity}}.dump());
    request.timeoutSeconds = timeoutSeconds;
    request.maxResponseBytes = kMaxAnswerBytes;
    const auto provider = m_provider;
    const auto displayName = settings.displayName;
    m_http->Send(std::move(request), [callback, fail, provider, displayName, identity = settings.identity](const Engine::HttpResponse& response) {
        if (!response.ok()) return fail("The identity service did not answer: " + response.error);
        const auto json = nlohmann::json::parse(response.body, nullptr, false);
        if (json.is_discarded() || !json.is_object() || !json.contains("data") || !json["data"].is_object()) return fail("The identity service answered nonsense");
        const auto& data = json["data"];
        SimulatedSignIn result;
        result.status = SimulatedSignIn::Status::SignedIn;
        result.displayName = displayName;
        result.serverAuthCode = Text(data, "ServerAuthCode");
        result.accessToken = Text(data, "AccessToken");
        result.accessTokenExpiresTicks = ExpiryTicks(data);
        result.userID = provider == IdentityProvider::GooglePlayGames || provider == IdentityProvider::GameCenter ? Text(data, "PlayerId") : identity;
        if (result.userID.empty()) return fail("The identity service issued nothing");
        if (provider == IdentityProvider::Facebook) StoreAccessToken(SimulatedAccessToken{result.accessToken, result.accessTokenExpiresTicks});
        if (callback) callback(result);
    });
}

void SimulatedIdentityProvider::RefreshAccessToken(const std::string& issuerUrl,
                                                   std::function<void(const std::optional<SimulatedAccessToken>&)> callback) {
    auto answer = [callback](const std::optional<SimulatedAccessToken>& token) {
        if (callback) callback(token);
    };
    const auto held = currentAccessToken();
    if (!held || issuerUrl.empty() || m_provider != IdentityProvider::Facebook) return answer(std::nullopt);
    if (!m_http) m_http = std::make_unique<Engine::HttpClient>();
    auto request = Engine::HttpRequest::Post(issuerUrl + "/Client/IdentityRefreshToken",
                                             nlohmann::json{{"Provider", ProviderName(m_provider)}, {"AccessToken", held->token}}.dump());
    request.timeoutSeconds = timeoutSeconds;
    request.maxResponseBytes = kMaxAnswerBytes;
    std::weak_ptr<int> alive = m_alive;
    m_http->Send(std::move(request), [answer, alive](const Engine::HttpResponse& response) {
        std::optional<SimulatedAccessToken> fresh;
        if (response.ok()) {
            const auto json = nlohmann::json::parse(response.body, nullptr, false);
            if (!json.is_discarded() && json.is_object() && json.contains("data") && json["data"].is_object()) {
                const auto token = Text(json["data"], "AccessToken");
                if (!token.empty()) fresh = SimulatedAccessToken{token, ExpiryTicks(json["data"])};
            }
        }
        // The service drops a token it could not renew, as the real one does.
        if (!alive.expired()) StoreAccessToken(fresh);
        answer(fresh);
    });
}

std::optional<std::string> SimulatedIdentityProvider::ProfileQuery(const std::string& path) const {
    const auto& held = currentAccessToken();
    if (m_provider != IdentityProvider::Facebook || !held || held->expiresTicks <= Engine::WallClock::UtcNowTicks()) return std::nullopt;
    const auto& settings = IdentitySimulationSettings::current().facebook;
    const auto fieldsAt = path.find("fields=");
    const std::string fields = fieldsAt == std::string::npos ? std::string(",id,") : "," + path.substr(fieldsAt + 7) + ",";
    auto asked = [&](const char* name) { return fields.find("," + std::string(name) + ",") != std::string::npos; };
    nlohmann::json profile = nlohmann::json::object();
    const auto& firstName = settings.firstName.empty() ? settings.displayName : settings.firstName;
    const std::pair<const char*, const std::string*> known[] = {
        {"id", &settings.identity},    {"first_name", &firstName}, {"last_name", &settings.lastName},
        {"gender", &settings.gender},  {"locale", &settings.locale},
    };
    for (const auto& [name, value] : known)
        if (asked(name) && !value->empty()) profile[name] = *value;
    return profile.dump();
}

} // namespace Identity
