#pragma once
// VuGoogleSignInAPI: the Google Sign-In wrapper. It signs the player in to a
// Google account (silently during the load when the player signed in
// interactively before, interactively on request), keeps the signed-in user with
// the server auth code and access token the backend login needs, and signs out.
// It installs itself as the backend's Google wrapper while it lives.
//
// A scene-placed singleton that joins the loader (priority -6) when it starts and
// blocks later modules until its silent sign-in has answered. The identity comes
// from our on-device stand-in of the provider, whose codes the local backend
// issues. A sign-in that faults with "InternalError" (or no code) is retried at
// most twice a run: silently first, then interactively. Main thread.
//
// Trap: the server auth code is single use and, like the tokens, never logged;
// nor are the account's names or e-mail address.
#include <functional>
#include <optional>
#include <string>

#include "backend/login/VuIdentityWrappers.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuBehaviourSingletonModule.h"
#include "services/identity/SimulatedIdentityProvider.h"

namespace Hexling::Unity {

class VuGoogleSignInAPI : public VuBehaviourSingletonModule<VuGoogleSignInAPI>,
                          public Hexling::Core::ILoadableModuleWithSettings,
                          public Hexling::Unity::PlayFab::IGoogleSignInWrapper {
public:
    struct GoogleUser {
        std::string userID;
        std::string displayName;
        std::string givenName;
        std::string email;
        std::string serverAuthCode;
        std::string idToken;
        std::string accessToken;
    };
    using SignInCallback = std::function<void(const std::optional<GoogleUser>& user)>;

    static constexpr const char* LOG_CATEGORY = "Google";
    static constexpr const char* PREF_HAS_EXPLICITLY_LOGGED_IN = "VuGoogleSignInAPI:hasExplicitlyLoggedIn";
    static constexpr const char* RETRY_LOGIN_ERROR_CODE = "InternalError";
    static constexpr const char* SETTINGS_PATH = "Platform/VuGoogleSignInSettings";

    VuGoogleSignInAPI();
    ~VuGoogleSignInAPI() override;

    // ---- settings (from SETTINGS_PATH when shipped) ----
    int m_loadPriority = -6;
    bool performSilentSignInOnLoad = true;
    bool signInExceptions = true;
    bool signInSilentlyExceptions = false;
    bool requireExplicitSignInForSilent = true;
    std::optional<std::string> webClientID;
    std::optional<std::string> iosClientID;
    std::optional<std::string> androidClientID;

    // ---- state ----
    bool isLoggedIn() const override { return m_currentUser && !m_currentUser->userID.empty(); }
    std::optional<std::string> userID() const;
    std::optional<std::string> displayName() const;
    std::optional<std::string> email() const;
    std::optional<std::string> serverAuthCode() const override;
    std::optional<std::string> idToken() const;
    std::optional<std::string> accessToken() const override;
    bool isPlatformSupported() const { return true; }
    std::optional<std::string> clientID() const;           // the Android client id when set, else the web one
    static bool hasExplicitlyLoggedIn();
    const std::optional<std::string>& errorCode() const { return m_errorCode; }
    int loginCount() const { return m_loginCount; }           // automatic retries used this run (2: no more)
    int providerRequestCount() const { return m_provider.requestCount(); }
    int loadPriority() const override { return m_loadPriority; }

    // ---- operations ----
    void SignIn(SignInCallback callback);                  // interactive
    void SignInSilently(SignInCallback callback);          // only after an earlier interactive sign-in (by default)
    void SignOut() override;
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    bool blockNewModulesUntilDone() const override { return true; }
    bool waitForNoModulesBeforeStarting() const override { return false; }
    void SignIn(std::function<void(bool signedIn)> callback) override;   // the backend source's interactive sign-in
    void ResetData() override;                             // leaves the backend's wrapper slot

protected:
    void OnDestroy() override;

private:
    void SignInTask(bool silent, SignInCallback callback);
    void OnTaskEnded(bool silent, const Identity::SimulatedSignIn& result, const SignInCallback& callback);
    static void setHasExplicitlyLoggedIn(bool value);

    std::optional<GoogleUser> m_currentUser;
    std::optional<std::string> m_errorCode;
    int m_loginCount = 0;
    Identity::SimulatedIdentityProvider m_provider{Identity::IdentityProvider::Google};
    Engine::Subscription m_wrapperToken;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace Hexling::Unity
