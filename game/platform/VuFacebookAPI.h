#pragma once
// VuFacebookAPI: the Facebook wrapper. It initialises the service while the game
// loads and renews an expired access token, logs the player in and out, reads
// the public profile fields after a login and forwards first name, last name and
// gender to analytics once per value and device. It tells the backend through
// the connected and disconnected events, installs itself as the backend's
// Facebook wrapper while it lives, and creates the Facebook analytics
// destination.
//
// A scene component (load priority -5, blocking) that joins the loader when it
// starts; its load reports success whatever happened. The service is our
// on-device stand-in, whose tokens the local backend issues. Main thread.
//
// Trap: the access token is a credential; only whether one is held is logged.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/login/VuIdentityWrappers.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuBehaviourSingletonModule.h"
#include "services/identity/SimulatedIdentityProvider.h"

namespace Hexling::Unity {

class VuFacebookAPI : public VuBehaviourSingletonModule<VuFacebookAPI>,
                      public Hexling::Core::ILoadableModuleWithSettings,
                      public Hexling::Unity::PlayFab::IFacebookWrapper {
public:
    // What a login attempt ended with.
    struct FacebookLoginResult {
        bool cancelled = false;
        std::optional<std::string> error;
        std::optional<std::string> accessToken;
    };
    using LoginCallback = std::function<void(const FacebookLoginResult&)>;

    static constexpr const char* LOG_CATEGORY = "Facebook";
    static constexpr const char* LAST_LOGGED_IN_FIRSTNAME = "lastFB:first_name";
    static constexpr const char* LAST_LOGGED_IN_LASTNAME = "lastFB:last_name";
    static constexpr const char* LAST_LOGGED_IN_GENDERNAME = "lastFB:gender";
    static constexpr const char* PROFILE_QUERY = "/me?fields=id,first_name,last_name,gender,locale";
    static constexpr int LOAD_PRIORITY = -5;

    VuFacebookAPI();
    ~VuFacebookAPI() override;

    bool m_addToAnalyticsManager = true;
    bool m_automaticallySendGraphData = true;
    // Read permissions the login asks for; the service's defaults when empty.
    std::vector<std::string> permissions{"public_profile", "email", "user_friends"};

    static std::optional<std::string>& tokenSlot();              // the current access token; none when logged out
    static std::optional<std::string> firstName, lastName, gender, locale;
    static bool automaticallySendGraphData;
    bool isInitialized() const { return m_initialized; }
    bool isLoggedIn() const override { return tokenSlot().has_value() && !tokenSlot()->empty(); }
    std::optional<std::string> token() const override { return tokenSlot(); }
    int loadPriority() const override { return LOAD_PRIORITY; }

    void Login(LoginCallback callback);                          // events after every attempt
    void Login(std::function<void()> callback) override;         // the backend source's login
    void Logout() override;                                      // at once; clears the token and tells the backend
    Engine::Routine RefreshCurrentAccessToken();                 // ends when the service has answered
    // Takes a profile answer (raw JSON, none when the query failed) into the static fields.
    static void OnProfileAnswer(const std::optional<std::string>& answer);
    // Sends first name, last name and gender to analytics, each only when it differs
    // from what this device sent last ("lastFB:" preferences).
    static void ForwardGraphData();
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    bool blockNewModulesUntilDone() const override { return true; }
    bool waitForNoModulesBeforeStarting() const override { return false; }

    void ResetData() override;                                   // leaves the backend's wrapper slot

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine Initialise();
    static Engine::Routine ForwardWhenLoaded();

    bool m_initialized = false;
    Identity::SimulatedIdentityProvider m_provider{Identity::IdentityProvider::Facebook};
    Engine::Subscription m_wrapperToken;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace Hexling::Unity
