#pragma once
// VuGetSocialAPI: the referral service wrapper. Its load starts the service (without waiting
// for it); once the service is ready it announces "GETSOCIAL_SDK_INITIALIZED", ties the service's
// user to the backend player through a "playfab" identity (and, when asked, a private property),
// and it is an analytics destination that reports real-money purchases to the
// service. It also installs what the profile's referral rules call: the referral client, which
// makes sure the identity is the logged-in player's before each question, and the rewards.
//
// A scene module on the game's services object; main thread only. The identity's access token is
// issued by the backend to the logged-in session and is only ever held in memory.
//
// Trap: a player id that becomes known only after the service is ready is pushed at the next
// referral question (or the next start), not at login.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/IAnalyticDestination.h"
#include "core/loader/VuBehaviourSingletonModule.h"
#include "engine/object/Signal.h"
#include "platform/referral/ReferralRewards.h"
#include "services/referral/ReferralServiceClient.h"

namespace Hexling::Unity {

class VuGetSocialAPI : public VuBehaviourSingletonModule<VuGetSocialAPI>, public Hexling::Core::Analytics::IAnalyticDestination {
public:
    static constexpr const char* PROVIDER_ID = "GetSocial";
    static constexpr const char* PRIVATE_PROPERTY_KEY_PLAYFAB_ID = "playfab_id";
    static constexpr const char* AUTH_IDENTITY_PLAYFAB = "playfab";
    static constexpr const char* EVENT_GETSOCIAL_SDK_INITIALIZED = "GETSOCIAL_SDK_INITIALIZED";
    static constexpr const char* LOG_CATEGORY = "GetSocial";
    static constexpr const char* USER_FILE = "referral_user.json";   // in the persistent-data folder

    VuGetSocialAPI();
    ~VuGetSocialAPI() override;

    bool addToAnalyticsManager = true;
    bool sendPlayFabIDAsUserProperty = false;
    bool sendPlayFabIDAsIdentity = true;
    int m_loadPriority = 0;

    static GetSocial::ReferralServiceClient& service();            // the service's client, pointed at the backend's address
    static bool isInitialized();                                    // the service reports it is ready
    static std::optional<std::string> currentPlayFabIdentity();    // the user's "playfab" identity; none without one

    int loadPriority() const override { return m_loadPriority; }
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // starts the service; always succeeds
    void Awake() override;
    void OnDestroy() override;

    // Asks the backend for a "playfab" access token of the logged-in session; none on failure.
    static void CreatePlayFabIdentityAccessToken(std::function<void(const std::optional<std::string>&)> answer);
    // Makes the service's user hold the logged-in player's identity, then runs `then` (or `failed`).
    void EnsurePlayFabIdentity(std::function<void()> then, std::function<void(const GetSocial::GetSocialError&)> failed);

    // Destination operations.
    std::string ProviderID() const override { return PROVIDER_ID; }
    Hexling::Core::Analytics::AnalyticResult LogCustomEvent(const std::string&, const Hexling::Core::Analytics::AnalyticParameters&) override;
    Hexling::Core::Analytics::AnalyticResult SetProfileAttribute(Hexling::Core::Analytics::UserAttributes, const Hexling::Core::JsonValue&) override;
    Hexling::Core::Analytics::AnalyticResult SetCustomProfileAttribute(const std::string&, const Hexling::Core::JsonValue&) override;
    Hexling::Core::Analytics::AnalyticResult LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent& purchaseEvent) override;

private:
    void OnGetSocialInitialized();
    void PushUserProperty();
    // Pushes asked for while one is under way wait for its outcome instead of asking again.
    void PushIdentity(std::function<void()> then, std::function<void(const GetSocial::GetSocialError&)> failed);
    void StartIdentityPush(std::function<void()> then, std::function<void(const GetSocial::GetSocialError&)> failed);
    void FinishIdentityPush(const GetSocial::GetSocialError* error);
    void SetAuthenticatedIdentity(std::function<void()> then, std::function<void(const GetSocial::GetSocialError&)> failed);

    class ReferralClient;
    std::unique_ptr<ReferralClient> m_referralClient;
    std::unique_ptr<Zeph::ReferralRewards> m_referralRewards;
    Engine::Subscription m_referralSeam;
    Engine::Subscription m_rewardsSeam;
    struct IdentityWaiter {
        std::function<void()> then;
        std::function<void(const GetSocial::GetSocialError&)> failed;
    };
    std::vector<IdentityWaiter> m_identityWaiters;   // the first one's push is under way
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Hexling::Unity
