#pragma once
// SimulatedIdentityProvider: our on-device stand-in of one outside identity
// provider (Google Sign-In, Facebook login, the Google Play games and Game
// Center social platforms, the desktop store). A sign-in has the outcome its
// settings give: signed in as the configured identity, cancelled, failed, slow
// (signed in after a delay) or silent (no answer at all, as a provider that
// hangs). Tests and the developer tools set the outcome.
//
// A signed-in identity's codes and tokens are issued by the local backend's
// identity endpoint, which later accepts a sign-in only with what it issued for
// that identity. Every request (except a silent one) answers exactly once on
// the main thread; the desktop store answers "not supported" at once.
//
// The Facebook stand-in also keeps the current access token (as the service's
// own token store would, across starts: sealed in the persistent-data folder),
// refreshes it at the issuer, and answers profile queries from its settings for
// the token it holds.
//
// Trap: codes and tokens are credentials; nothing here logs them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace Engine {
class HttpClient;
}

namespace Identity {

enum class IdentityProvider { Google, Facebook, GooglePlayGames, GameCenter, DesktopStore };
enum class SimulatedOutcome { SignedIn, Cancelled, Failed, Slow, Silent };

struct SimulatedProviderSettings {
    SimulatedProviderSettings() = default;
    SimulatedProviderSettings(SimulatedOutcome outcome, std::string identity, std::string displayName = {}, float delaySeconds = 3.0f)
        : outcome(outcome), identity(std::move(identity)), displayName(std::move(displayName)), delaySeconds(delaySeconds) {}

    SimulatedOutcome outcome = SimulatedOutcome::Cancelled;
    std::string identity;           // the account the player signs in as (a Google or Facebook account, a games player)
    std::string displayName;
    float delaySeconds = 3.0f;      // Slow: real seconds before the answer
    std::string errorCode;          // Failed: the status code the failure carries ("InternalError", "NetworkError"...)
    int failuresFirst = 0;          // SignedIn or Slow: this many requests fail with errorCode first
    // The public profile a profile query answers with (Facebook); empty fields are left out,
    // and the first name falls back to the display name.
    std::string firstName, lastName, gender, locale;
};

// An access token with the time it expires (engine clock ticks, UTC).
struct SimulatedAccessToken {
    std::string token;
    std::int64_t expiresTicks = 0;
};

// What a finished sign-in yields.
struct SimulatedSignIn {
    enum class Status { SignedIn, Cancelled, Failed, NotSupported };
    Status status = Status::Failed;
    std::string userID;             // the provider's user id (for the social platforms: the issued player id)
    std::string displayName;
    std::string serverAuthCode;     // Google: single use
    std::string accessToken;        // Google, Facebook
    std::int64_t accessTokenExpiresTicks = 0;   // engine clock ticks, UTC
    std::string error;              // why it failed
    std::string errorCode;          // the provider's status code of a failure (empty when it gave none)
    bool ok() const { return status == Status::SignedIn; }
};

// The settings of every stand-in, from "Identity/IdentitySimulation" when shipped.
struct IdentitySimulationSettings {
    static constexpr const char* RESOURCE_PATH = "Identity/IdentitySimulation";
    SimulatedProviderSettings google;
    SimulatedProviderSettings facebook;
    SimulatedProviderSettings socialPlatform;
    static IdentitySimulationSettings& current();                   // loaded on first use; tests and tools change it
    static IdentitySimulationSettings FromJson(const nlohmann::json& json);
    static void Reload();                                           // from the resources again
};

class SimulatedIdentityProvider {
public:
    explicit SimulatedIdentityProvider(IdentityProvider provider);
    ~SimulatedIdentityProvider();
    SimulatedIdentityProvider(const SimulatedIdentityProvider&) = delete;
    SimulatedIdentityProvider& operator=(const SimulatedIdentityProvider&) = delete;

    // Signs in with the provider's current settings against the issuer at `issuerUrl`
    // (the local backend); the callback runs once unless the outcome is Silent.
    void SignIn(const std::string& issuerUrl, std::function<void(const SimulatedSignIn&)> callback);
    IdentityProvider provider() const { return m_provider; }
    int requestCount() const { return m_requests; }                 // sign-ins asked for so far
    static double timeoutSeconds;                                   // of the issuer request

    // ---- Facebook's token store and profile ----
    // The token held: read from the device on first use in a data folder; tests may set it.
    static std::optional<SimulatedAccessToken>& currentAccessToken();
    static void StoreAccessToken(const std::optional<SimulatedAccessToken>& token);   // held and kept on the device
    static void SignOut() { StoreAccessToken(std::nullopt); }
    static void ForgetHeldTokenForTests();                                             // as a new process: the next read is the device's
    // Swaps the current token for a fresh one at the issuer; none when there is no
    // token or the issuer refused or did not answer. Answers exactly once.
    void RefreshAccessToken(const std::string& issuerUrl, std::function<void(const std::optional<SimulatedAccessToken>&)> callback);
    // A profile query ("/me?fields=..."): the raw JSON answer, none without a valid token.
    std::optional<std::string> ProfileQuery(const std::string& path) const;

private:
    void Issue(const std::string& issuerUrl, const SimulatedProviderSettings& settings, std::function<void(const SimulatedSignIn&)> callback);
    IdentityProvider m_provider;
    int m_requests = 0;
    std::unique_ptr<Engine::HttpClient> m_http;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace Identity
