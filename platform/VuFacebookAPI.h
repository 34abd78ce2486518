#pragma once
// VuFacebookAPI: the Facebook wrapper. It logs the player in and out, keeps the
// current access token and the public profile fields of the last login, and
// tells the backend through the connected and disconnected events. It installs
// itself as the backend's Facebook wrapper while it lives.
//
// A plain singleton module (load priority -5, blocking) whose load initialises
// the service and reports success whatever happened. The service is our
// on-device stand-in, whose tokens the local backend issues. Main thread.
//
// Trap: the access token is a credential; only whether one is held is logged.
#include <functional>
#include <optional>
#include <string>

#include "backend/login/VuIdentityWrappers.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "services/identity/SimulatedIdentityProvider.h"

namespace Hexling::Unity {

class VuFacebookAPI : public Hexling::Core::VuNonBehaviourSingletonModule<VuFacebookAPI>,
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

    VuFacebookAPI();
    ~VuFacebookAPI() override;

    bool m_addToAnalyticsManager = true;
    bool m_automaticallySendGraphData = true;
    std::vector<std::string> permissions{"public_profile", "email", "user_friends"};

    static std::optional<std::string>& tokenSlot();              // the current access token; none when logged out
    static std::optional<std::string> firstName, lastName, gender, locale;
    bool isInitialized() const { return m_initialized; }
    bool isLoggedIn() const override { return tokenSlot().has_value() && !tokenSlot()->empty(); }
    std::optional<std::string> token() const override { return tokenSlot(); }

    void Login(LoginCallback callback);                          // read permissions; events after every attempt
    void Login(std::function<void()> callback) override;         // the backend source's login
    void Logout() override;                                      // at once; clears the token and tells the backend
    // Sends first name, last name and gender to analytics, each only when it differs
    // from what this device sent last ("lastFB:" preferences).
    static void ForwardGraphData();
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    bool blockNewModulesUntilDone() const override { return true; }
    bool waitForNoModulesBeforeStarting() const override { return false; }

private:
    bool m_initialized = false;
    Identity::SimulatedIdentityProvider m_provider{Identity::IdentityProvider::Facebook};
    Engine::Subscription m_wrapperToken;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace Hexling::Unity
