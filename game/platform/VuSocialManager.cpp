/*
 * Signs the local user in to the social platform and holds the identity that login code reads
 * through the wrapper seam. LoadModule calls Authenticate, which races the provider's answer
 * against a time-out, and the first of the two settles the callback. The user getters then answer
 * from the stored identity, and only while it counts as logged in.
 */
#include "platform/VuSocialManager.h"

#include "core/base/VuLogger.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/frame/Runtime.h"
#include "services/backend/PlayFabSettings.h"

ZEPH_REGISTER_TYPE(Hexling::Unity::VuSocialManager, "Hexling.Unity.VuSocialManager",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});
ZEPH_REGISTER_TYPE(Hexling::Unity::VuGooglePlayManager, "Hexling.Unity.VuGooglePlayManager",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Hexling::Unity {

using Hexling::Core::VuLogger;

bool VuSocialManager::hasAlreadyLoaded = false;

VuSocialManager::VuSocialManager() { m_wrapperToken = PlayFab::VuIdentityWrappers::social().Install(*this); }
VuSocialManager::~VuSocialManager() = default;

bool VuSocialManager::isLoggedInAndReady() const { return m_userID && !m_userID->empty() && *m_userID != PLACEHOLDER_USER_ID; }
std::optional<std::string> VuSocialManager::userID() const { return isLoggedInAndReady() ? m_userID : std::nullopt; }
std::optional<std::string> VuSocialManager::userName() const { return isLoggedInAndReady() ? m_userName : std::nullopt; }

void VuSocialManager::Authenticate(std::function<void(bool authenticated)> callback) {
    // Shared by both copies of `once`, the one in the sign-in answer and the one in the time-out,
    // so whichever comes second finds it set and does nothing.
    auto answered = std::make_shared<bool>(false);
    auto once = [answered, callback](bool authenticated) {
        if (*answered) return;
        *answered = true;
        if (callback) callback(authenticated);
    };
    m_requestTime = Hexling::Core::DateTime::Now();
    std::weak_ptr<int> alive = m_alive;
    m_provider.SignIn(::PlayFab::PlayFabSettings::ServerUrl, [this, alive, once](const Identity::SimulatedSignIn& result) {
        // The lambda holds a raw `this`, so the expiry of `m_alive` must be tested before any
        // member is touched.
        if (alive.expired()) return once(false);
        m_isLoaded = true;
        if (result.ok()) {
            m_userID = result.userID;
            m_userName = result.displayName;
        }
        VuLogger::LogFormat(LOG_CATEGORY, "[VuSocialManager] Connected to user with result: {0}, in {1} seconds", result.ok() ? "True" : "False",
                            (Hexling::Core::DateTime::Now() - m_requestTime).TotalSeconds());
        // Readiness is reported, not `result.ok()`: a successful sign-in as "1000" still answers
        // false. An answer after the time-out stores the user all the same, though the caller has
        // already been told false.
        once(isLoggedInAndReady());
    });
    // A platform that never answers holds nobody longer than the time-out.
    if (auto* runtime = Engine::Runtime::Current()) {
        // The lambda captures nothing and takes its values as parameters, which are copied into
        // the coroutine frame; captures would die with the temporary lambda before the wait ends.
        runtime->StartRoutine([](float seconds, std::function<void(bool)> once) -> Engine::Routine {
            auto wait = Engine::WaitForSecondsRealtime(seconds);
            co_yield wait;
            once(false);
        }(authenticateTimeout, once));
    }
}

Engine::Routine VuSocialManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    if (!hasAlreadyLoaded && !isLoggedInAndReady()) {
        VuLogger::Log(LOG_CATEGORY, "[VuSocialManager] Attempting to log into social platform");
        auto answered = std::make_shared<bool>(false);
        Authenticate([answered](bool) { *answered = true; });
        if (waitForAuthentication) {
            auto wait = Engine::WaitUntil([answered] { return *answered; });
            // Skips the wait when the sign-in has answered inside the call.
            if (!*answered) co_yield wait;
        }
    }
    // Set after a failed or timed-out sign-in too, so a later load in this process doesn't ask the
    // user again.
    hasAlreadyLoaded = true;
    context.isSuccessful = true;
}

Engine::Routine VuGooglePlayManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    context.isSuccessful = true;
    co_return;
}

} // namespace Hexling::Unity
