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
// Trap: codes and tokens are credentials; nothing here logs them.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {
class HttpClient;
}

namespace Identity {

enum class IdentityProvider { Google, Facebook, GooglePlayGames, GameCenter, DesktopStore };
enum class SimulatedOutcome { SignedIn, Cancelled, Failed, Slow, Silent };

struct SimulatedProviderSettings {
    SimulatedOutcome outcome = SimulatedOutcome::Cancelled;
    std::string identity;           // the account the player signs in as (a Google or Facebook account, a games player)
    std::string displayName;
    float delaySeconds = 3.0f;      // Slow: real seconds before the answer
};

// What a finished sign-in yields.
struct SimulatedSignIn {
    enum class Status { SignedIn, Cancelled, Failed, NotSupported };
    Status status = Status::Failed;
    std::string userID;             // the provider's user id (for the social platforms: the issued player id)
    std::string displayName;
    std::string serverAuthCode;     // Google: single use
    std::string accessToken;        // Google, Facebook
    std::string error;              // why it failed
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
    static double timeoutSeconds;                                   // of the issuer request

private:
    void Issue(const std::string& issuerUrl, const SimulatedProviderSettings& settings, std::function<void(const SimulatedSignIn&)> callback);
    IdentityProvider m_provider;
    std::unique_ptr<Engine::HttpClient> m_http;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace Identity
