#pragma once
// VuSocialManager: the social platform's local user (the Google Play games
// player, or Game Center's). Its load asks the platform once per process to
// authenticate the user and waits at most `authenticateTimeout` seconds. It
// installs itself as the backend's social-platform wrapper while it lives.
// The platform is our on-device stand-in; its player ids come from the local
// backend. Main thread.
//
// Trap: the placeholder user "1000" never counts as logged in.
#include <functional>
#include <optional>
#include <string>

#include "backend/login/VuIdentityWrappers.h"
#include "core/base/DateTime.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "services/identity/SimulatedIdentityProvider.h"

namespace Hexling::Unity {

class VuSocialManager : public Hexling::Core::VuNonBehaviourSingletonModule<VuSocialManager>,
                        public Hexling::Core::ILoadableModuleWithSettings,
                        public Hexling::Unity::PlayFab::ISocialPlatformWrapper {
public:
    static constexpr const char* LOG_CATEGORY = "Social";
    static constexpr const char* PLACEHOLDER_USER_ID = "1000";

    VuSocialManager();
    ~VuSocialManager() override;

    float authenticateTimeout = 25.0f;
    bool waitForAuthentication = true;
    static bool hasAlreadyLoaded;

    bool isLoggedInAndReady() const override;
    std::optional<std::string> userID() const override;
    std::optional<std::string> userName() const;
    bool isLoaded() const { return m_isLoaded; }
    void Authenticate(std::function<void(bool authenticated)> callback) override;   // answers once, within authenticateTimeout

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    bool blockNewModulesUntilDone() const override { return true; }
    bool waitForNoModulesBeforeStarting() const override { return false; }

private:
    bool m_isLoaded = false;
    std::optional<std::string> m_userID;
    std::optional<std::string> m_userName;
    Hexling::Core::DateTime m_requestTime;
    Identity::SimulatedIdentityProvider m_provider{Identity::IdentityProvider::GooglePlayGames};
    Engine::Subscription m_wrapperToken;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// VuGooglePlayManager: makes the Google Play games service the active social platform.
class VuGooglePlayManager : public Hexling::Core::VuNonBehaviourSingletonModule<VuGooglePlayManager>,
                            public Hexling::Core::ILoadableModuleWithSettings {
public:
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    bool blockNewModulesUntilDone() const override { return true; }
    bool waitForNoModulesBeforeStarting() const override { return false; }
};

} // namespace Hexling::Unity
