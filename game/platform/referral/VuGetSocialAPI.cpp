// The referral service wrapper.
//
//   1. Start-up and the ready announcement
//   2. Identity and user property
//   3. The referral client of the profile's referral rules, installed while the wrapper lives
//   4. Analytics destination
#include "platform/referral/VuGetSocialAPI.h"

#include "core/analytics/VuAnalytics.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/ids/HexlingID.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "profile/ReferralService.h"
#include "services/backend/PlayFabHttp.h"
#include "services/backend/PlayFabSettings.h"

ZEPH_REGISTER_TYPE(Hexling::Unity::VuGetSocialAPI, "Hexling.Unity.VuGetSocialAPI", Hexling::Core::Bases<Hexling::Core::ILoadableModule>{});

namespace Hexling::Unity {

using Hexling::Core::VuLogger;
using Hexling::Core::Analytics::AnalyticResult;
using GetSocial::GetSocialError;

namespace {

// An unknown player comes back as an empty string, which is what the callers below test for before
// they act.
std::string PlayFabID() { return Hexling::Core::HexlingID::playFabID().value_or(std::string()); }

// Forwards to the wrapper while it lives; the facade keeps destinations for the whole run.
class Destination : public Hexling::Core::Analytics::IAnalyticDestination {
public:
    std::string ProviderID() const override { return VuGetSocialAPI::PROVIDER_ID; }
    // The wrapper is looked up on each call and not held, so an event that arrives after it has
    // gone is answered with NotInitialized.
    AnalyticResult LogCustomEvent(const std::string& name, const Hexling::Core::Analytics::AnalyticParameters& parameters) override {
        auto* api = VuGetSocialAPI::Get();
        return api ? api->LogCustomEvent(name, parameters) : AnalyticResult::NotInitialized;
    }
    AnalyticResult SetProfileAttribute(Hexling::Core::Analytics::UserAttributes attribute, const Hexling::Core::JsonValue& value) override {
        auto* api = VuGetSocialAPI::Get();
        return api ? api->SetProfileAttribute(attribute, value) : AnalyticResult::NotInitialized;
    }
    AnalyticResult SetCustomProfileAttribute(const std::string& attribute, const Hexling::Core::JsonValue& value) override {
        auto* api = VuGetSocialAPI::Get();
        return api ? api->SetCustomProfileAttribute(attribute, value) : AnalyticResult::NotInitialized;
    }
    AnalyticResult LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent& revenueEvent) override {
        auto* api = VuGetSocialAPI::Get();
        return api ? api->LogRevenueTransaction(revenueEvent) : AnalyticResult::NotInitialized;
    }
};

} // namespace

// ---- 1. Start-up and the ready announcement ------------------------------------------------

// The service lives at the backend's address and keeps its time-out.
GetSocial::ReferralServiceClient& VuGetSocialAPI::service() {
    // The settings are written again on every call, so a changed backend address or time-out
    // reaches the client the next time anything here asks for it.
    auto& client = GetSocial::ReferralServiceClient::Instance();
    client.settings.serviceUrl = PlayFab::PlayFabSettings::ServerUrl;
    client.settings.timeoutSeconds = PlayFab::PlayFabSettings::TimeoutSeconds;
    return client;
}

bool VuGetSocialAPI::isInitialized() { return service().isInitialized(); }

// Reads the identities the client already holds and asks nothing of the network, so the answer can
// lag behind what the service knows. SetAuthenticatedIdentity handles that case.
std::optional<std::string> VuGetSocialAPI::currentPlayFabIdentity() {
    const auto& identities = service().identities();
    const auto found = identities.find(AUTH_IDENTITY_PLAYFAB);
    if (found == identities.end()) return std::nullopt;
    return found->second;
}

Engine::Routine VuGetSocialAPI::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // A service that is already up is not started again, and then OnGetSocialInitialized does not
    // run from here either: no announcement and no identity push.
    if (!isInitialized()) {
        // The callbacks can arrive after this wrapper has ended, so they hold only a weak
        // reference to the flag. The lock fails once the object is destroyed, and the flag reads
        // false once OnDestroy has run; both must be tested before `this` is touched. The same
        // guard recurs in the other callbacks that use `this`.
        std::weak_ptr<bool> alive = m_alive;
        service().Init(
            Engine::Application::persistentDataPath() / USER_FILE,
            [this, alive] {
                if (auto live = alive.lock(); live && *live) OnGetSocialInitialized();
            },
            [](const GetSocialError& error) {
                VuLogger::LogWarningFormat(LOG_CATEGORY, "[VuGetSocialAPI] GetSocial failed to initialize: ({0}) {1}", error.code, error.message);
            });
    }
    // Registered without waiting for the service to be ready; until it is, LogRevenueTransaction
    // answers NotInitialized.
    if (addToAnalyticsManager) Hexling::Core::Analytics::VuAnalytics::RegisterDestination(std::make_shared<Destination>());
    // Success is reported whatever becomes of the start, so a referral service that cannot be
    // reached does not fail the game's loading. The failure only shows as a warning in the log.
    context.isSuccessful = true;
    co_return;
}

void VuGetSocialAPI::OnGetSocialInitialized() {
    VuLogger::Log(LOG_CATEGORY, "[VuGetSocialAPI] GetSocial SDK initialized");
    // Dispatched before the identity push starts, so a listener may not assume that the user
    // already holds the player's identity.
    Hexling::Core::VuEvents::DispatchEvent(EVENT_GETSOCIAL_SDK_INITIALIZED);
    // The service answers property calls only for a proven player, so with a known player the
    // identity goes first and the property follows it.
    if (!sendPlayFabIDAsIdentity || PlayFabID().empty()) return PushUserProperty();
    std::weak_ptr<bool> alive = m_alive;
    // The property is sent only if the push succeeds. No failure handler is given, so after a
    // failed push the property is simply not sent in this run of the method.
    PushIdentity(
        [this, alive] {
            if (auto live = alive.lock(); live && *live) PushUserProperty();
        },
        {});
}

// ---- 2. Identity and user property -------------------------------------------------------

void VuGetSocialAPI::CreatePlayFabIdentityAccessToken(std::function<void(const std::optional<std::string>&)> answer) {
    // Without a session the answer is given at once, before this method returns; otherwise it
    // comes later from the backend's reply. Callers must cope with both.
    if (PlayFab::PlayFabSettings::ClientSessionTicket.empty()) {
        VuLogger::Debug(LOG_CATEGORY, "[VuGetSocialAPI] No backend session yet: no identity token");
        return answer(std::nullopt);
    }
    // Both reply handlers need the same callback, and it has been moved out of the parameter, so
    // they share one copy of it.
    auto shared = std::make_shared<std::function<void(const std::optional<std::string>&)>>(std::move(answer));
    PlayFab::PlayFabHttp::MakeApiCall(
        "/Client/GetReferralIdentityToken", nlohmann::json::object(), PlayFab::AuthKind::SessionTicket, {},
        [shared](const nlohmann::json& data) {
            const auto token = data.find("AccessToken");
            // The type is tested before get_ref, which throws on a value that is not a string. A
            // missing, mistyped or empty token all count as none.
            if (token == data.end() || !token->is_string() || token->get_ref<const std::string&>().empty()) return (*shared)(std::nullopt);
            (*shared)(token->get<std::string>());
        },
        [shared](const PlayFab::PlayFabError& error) {
            VuLogger::LogErrorFormat(LOG_CATEGORY, "[VuGetSocialAPI] The backend gave no identity token: {0}", error.GenerateErrorReport());
            (*shared)(std::nullopt);
        });
}

void VuGetSocialAPI::PushUserProperty() {
    if (!sendPlayFabIDAsUserProperty) return;
    const auto current = PlayFabID();
    const auto stored = service().privateProperty(PRIVATE_PROPERTY_KEY_PLAYFAB_ID).value_or(std::string());
    // This test comes before the comparison: with no known player and nothing stored, both strings
    // are empty and would count as equal, and the warning would never appear.
    if (current.empty()) {
        VuLogger::LogWarning(LOG_CATEGORY, "[VuGetSocialAPI] sendPlayFabIDAsUserProperty is set to true, but the user's PlayFab ID is not known");
        return;
    }
    // Already stored for this player, so neither a token nor a property call is spent. When
    // another player has logged in, the two differ and the new id is sent.
    if (stored == current) return;
    VuLogger::LogFormat(LOG_CATEGORY, "[VuGetSocialAPI] Sending PlayFab ID to GetSocial. Last known: {0}, Current: {1}", stored, current);
    // The service's property calls act for a proven player, so the identity comes first.
    EnsurePlayFabIdentity([current] { service().SetPrivateProperty(PRIVATE_PROPERTY_KEY_PLAYFAB_ID, current, {}, {}); }, {});
}

void VuGetSocialAPI::PushIdentity(std::function<void()> then, std::function<void(const GetSocialError&)> failed) {
    // The waiter is queued before the push starts, because StartIdentityPush can finish before it
    // returns, for example when the identity already matches, and FinishIdentityPush must then
    // find it. If two callers ask in a row, the first makes the size 1 and starts the push; the
    // second makes it 2 and only waits.
    m_identityWaiters.push_back({std::move(then), std::move(failed)});
    if (m_identityWaiters.size() > 1) return;   // a push is under way; its outcome answers every waiter
    std::weak_ptr<bool> alive = m_alive;
    StartIdentityPush(
        [this, alive] {
            if (auto live = alive.lock(); live && *live) FinishIdentityPush(nullptr);
        },
        [this, alive](const GetSocialError& error) {
            if (auto live = alive.lock(); live && *live) FinishIdentityPush(&error);
        });
}

void VuGetSocialAPI::FinishIdentityPush(const GetSocialError* error) {
    // The list is emptied before any callback runs. A callback may ask for another push, and that
    // request must find an empty list to start its own; otherwise it would join waiters already
    // being answered and wait for an outcome that has passed.
    auto waiters = std::move(m_identityWaiters);
    m_identityWaiters.clear();
    for (auto& waiter : waiters) {
        if (error && waiter.failed) waiter.failed(*error);
        if (!error && waiter.then) waiter.then();
    }
}

// Chooses among three cases by the identity held. With none, the player's is added. With the same
// one, `then` runs at once without a request. With a different one, say A held while B is logged
// in, A is removed first and B is added after that.
void VuGetSocialAPI::StartIdentityPush(std::function<void()> then, std::function<void(const GetSocialError&)> failed) {
    // Holds its own copy of `failed`, so it still works after the parameter has been moved on, and
    // it tolerates an empty callback.
    auto fail = [failed](const GetSocialError& error) {
        if (failed) failed(error);
    };
    const auto current = PlayFabID();
    if (current.empty()) return fail({Zeph::kReferralPlayerNotKnown, "The backend player is not known yet"});
    const auto held = currentPlayFabIdentity();
    if (!held) {
        VuLogger::Log(LOG_CATEGORY, "[VuGetSocialAPI] The user hasn't associated a PlayFab ID yet. Doing so now");
        return SetAuthenticatedIdentity(std::move(then), std::move(failed));
    }
    if (*held == current) {
        if (then) then();
        return;
    }
    VuLogger::Log(LOG_CATEGORY, "[VuGetSocialAPI] The user has associated a different PlayFab ID. Attempting to change it");
    std::weak_ptr<bool> alive = m_alive;
    // Removal is asked for by the current player, whose token the backend gives.
    CreatePlayFabIdentityAccessToken([this, alive, current, then = std::move(then), fail](const std::optional<std::string>& token) mutable {
        if (auto live = alive.lock(); !live || !*live) return;
        if (!token) return fail({1074, "No identity token"});
        // Must come before RemoveIdentity, since the removal is made in the name of the identity
        // set here.
        service().UseIdentity({AUTH_IDENTITY_PLAYFAB, current, *token});
        service().RemoveIdentity(
            AUTH_IDENTITY_PLAYFAB,
            [this, alive, then = std::move(then), fail]() mutable {
                // Adding starts from the beginning: SetAuthenticatedIdentity reads the player id
                // again and fetches a new token instead of reusing the one spent on the removal.
                if (auto live = alive.lock(); live && *live) SetAuthenticatedIdentity(std::move(then), fail);
            },
            [fail](const GetSocialError& error) {
                VuLogger::LogErrorFormat(LOG_CATEGORY, "[VuGetSocialAPI] ({0}) {1}", error.code, error.message);
                fail(error);
            });
    });
}

// Adds the identity, or moves to the user that already owns it. Nothing here captures `this`, so
// there is no guard inside; the callbacks handed over by PushIdentity carry it.
void VuGetSocialAPI::SetAuthenticatedIdentity(std::function<void()> then, std::function<void(const GetSocialError&)> failed) {
    const auto current = PlayFabID();
    auto fail = [failed](const GetSocialError& error) {
        if (failed) failed(error);
    };
    CreatePlayFabIdentityAccessToken([current, then = std::move(then), fail](const std::optional<std::string>& token) {
        if (!token) return fail({1074, "No identity token"});
        const GetSocial::Identity identity{AUTH_IDENTITY_PLAYFAB, current, *token};
        VuLogger::DebugFormat(LOG_CATEGORY, "[VuGetSocialAPI] Creating identity for provider {0} with user {1}", identity.provider, identity.userId);
        service().AddIdentity(
            identity,
            [then] {
                VuLogger::Log(LOG_CATEGORY, "[VuGetSocialAPI] Identity assigned successfully");
                if (then) then();
            },
            [identity, then, fail](const std::string& otherUser) {
                VuLogger::LogWarningFormat(LOG_CATEGORY, "[VuGetSocialAPI] Identity is already in use by another user ({0}). Switching to that user",
                                           otherUser);
                // The backend player already belongs to another service user, for instance from an
                // earlier install, so that user is adopted with the same identity and token. The
                // caller's callbacks go along and hear the outcome of the switch.
                service().SwitchUser(identity, then, fail);
            },
            [identity, then, fail](const GetSocialError& error) {
                VuLogger::LogErrorFormat(LOG_CATEGORY, "[VuGetSocialAPI] Identity failed to associate with error: ({0}) {1}", error.code, error.message);
                // The service says this user holds another player's identity while our file said none
                // (a stale file): the player's own user is the one to be.
                if (error.code == GetSocial::ERROR_USER_HAS_OTHER_IDENTITY) return service().SwitchUser(identity, then, fail);
                fail(error);
            });
    });
}

// The gate in front of every service call that needs a proven player: property, referral questions
// and purchases. The readiness and player checks can call `failed` before this method returns. The
// start-up flag sendPlayFabIDAsIdentity is not consulted here, so these calls push the identity
// even when it is off.
void VuGetSocialAPI::EnsurePlayFabIdentity(std::function<void()> then, std::function<void(const GetSocialError&)> failed) {
    auto fail = [failed](const GetSocialError& error) {
        if (failed) failed(error);
    };
    if (!isInitialized()) return fail({Zeph::kReferralNotInitialised, "The referral service is not initialised"});
    const auto current = PlayFabID();
    if (current.empty()) return fail({Zeph::kReferralPlayerNotKnown, "The backend player is not known yet"});
    // An absent identity compares unequal to any id, so both "none held" and "another player's
    // held" take the push. PushIdentity merges the request with one under way.
    if (currentPlayFabIdentity() != current) return PushIdentity(std::move(then), std::move(failed));
    // The user holds the identity already: a fresh token proves it for the next calls.
    CreatePlayFabIdentityAccessToken([current, then = std::move(then), fail](const std::optional<std::string>& token) {
        if (!token) return fail({1074, "No identity token"});
        // Set before `then` runs, because the caller's next service call relies on it.
        service().UseIdentity({AUTH_IDENTITY_PLAYFAB, current, *token});
        if (then) then();
    });
}

// ---- 3. The referral client of the profile's referral rules ----------------------------------

class VuGetSocialAPI::ReferralClient : public Zeph::IReferralClient {
public:
    // Keeps a plain reference: the wrapper owns this client and drops it in OnDestroy, so the
    // client does not outlive it.
    explicit ReferralClient(VuGetSocialAPI& api) : m_api(api) {}
    bool isInitialized() const override { return VuGetSocialAPI::isInitialized(); }

    void GetReferralData(std::function<void(std::optional<Zeph::ReferralData>)> onData, std::function<void(Zeph::ReferralError)> onError) override {
        // One handler serves both stages, so the caller gets a single error callback whether the
        // identity or the question itself failed. The question is not sent when the identity
        // fails.
        auto failed = [onError](const GetSocialError& error) {
            if (onError) onError(error);
        };
        m_api.EnsurePlayFabIdentity(
            [onData, failed] {
                service().GetReferralData(
                    [onData](const std::optional<GetSocial::ReferralData>& data) {
                        // The result is passed on as it came, so the receiver must expect none as
                        // well as data.
                        if (onData) onData(data);
                    },
                    failed);
            },
            failed);
    }

    void GetReferredUsers(std::function<void(std::optional<std::vector<Zeph::ReferredUser>>)> onUsers,
                          std::function<void(Zeph::ReferralError)> onError) override {
        auto failed = [onError](const GetSocialError& error) {
            if (onError) onError(error);
        };
        m_api.EnsurePlayFabIdentity(
            [onUsers, failed] {
                service().GetReferredUsers(
                    [onUsers](const std::vector<GetSocial::ReferredUser>& users) {
                        // An empty list reaches the receiver as an empty vector, not as none.
                        if (onUsers) onUsers(users);
                    },
                    failed);
            },
            failed);
    }

private:
    VuGetSocialAPI& m_api;
};

// Defined here and not in the header, where ReferralClient is only declared: destroying the
// unique_ptr to it needs the complete class.
VuGetSocialAPI::VuGetSocialAPI() = default;
VuGetSocialAPI::~VuGetSocialAPI() = default;

void VuGetSocialAPI::Awake() {
    VuBehaviourSingletonModule<VuGetSocialAPI>::Awake();
    // Each object is built before it is installed, and the subscription is kept as a member
    // because the installation lasts only as long as it does.
    m_referralClient = std::make_unique<ReferralClient>(*this);
    m_referralSeam = Zeph::ReferralService::client().Install(*m_referralClient);
    m_referralRewards = std::make_unique<Zeph::ReferralRewards>();
    m_rewardsSeam = Zeph::ReferralService::rewards().Install(*m_referralRewards);
}

// The order matters. The flag is cleared first, so callbacks still to come, including those the
// reset might set off, do nothing. The seams are released next, while the objects they point to
// still exist, and only then are the client and the rewards destroyed.
void VuGetSocialAPI::OnDestroy() {
    *m_alive = false;
    m_referralSeam = {};
    m_rewardsSeam = {};
    m_referralClient.reset();
    m_referralRewards.reset();
    // The service answers through this run's engine; a wrapper made later starts it again.
    GetSocial::ReferralServiceClient::Instance().Reset();
    VuBehaviourSingletonModule<VuGetSocialAPI>::OnDestroy();
}

// ---- 4. Analytics destination ------------------------------------------------------------------

AnalyticResult VuGetSocialAPI::LogCustomEvent(const std::string&, const Hexling::Core::Analytics::AnalyticParameters&) {
    // Only revenue is of use to this destination; custom events and profile attributes are
    // declined.
    return AnalyticResult::NotSupported;
}

AnalyticResult VuGetSocialAPI::SetProfileAttribute(Hexling::Core::Analytics::UserAttributes, const Hexling::Core::JsonValue&) {
    return AnalyticResult::NotSupported;
}

AnalyticResult VuGetSocialAPI::SetCustomProfileAttribute(const std::string&, const Hexling::Core::JsonValue&) { return AnalyticResult::NotSupported; }

AnalyticResult VuGetSocialAPI::LogRevenueTransaction(const Hexling::Core::Store::VuRevenueEvent& purchaseEvent) {
    // Readiness is tested before the kind, so even an event that would be skipped answers
    // NotInitialized while the service is not up.
    if (!isInitialized()) return AnalyticResult::NotInitialized;
    // Other kinds are skipped on purpose and count as handled, so the caller sees no error for
    // them.
    if (purchaseEvent.kind != Hexling::Core::Store::VuRevenueEvent::Kind::Purchase) return AnalyticResult::Successful;
    GetSocial::PurchaseData purchase;
    purchase.price = static_cast<float>(purchaseEvent.metaLocalizedPrice.ToDouble());
    purchase.priceCurrency = purchaseEvent.metaISOCurrencyCode.value_or(std::string());
    purchase.productId = purchaseEvent.productStoreID.value_or(std::string());
    purchase.productTitle = purchaseEvent.metaLocalizedTitle.value_or(std::string());
    // A purchase without a date is sent with the text of DateTime's minimum value, while other
    // missing fields are sent as empty strings.
    purchase.purchaseDate = purchaseEvent.purchaseDate.value_or(Hexling::Core::DateTime::MinValue()).ToString();
    // Used for both the identity step and the tracking call, so this log line may stem from
    // either.
    auto failed = [](const GetSocialError& error) {
        VuLogger::LogErrorFormat(LOG_CATEGORY, "[VuGetSocialAPI] Failed to send purchase event to GetSocial\n({0}): {1}", error.code, error.message);
    };
    EnsurePlayFabIdentity(
        [purchase, failed] {
            service().TrackPurchase(
                purchase, [] { VuLogger::Log(LOG_CATEGORY, "[VuGetSocialAPI] Successfully sent purchase event to GetSocial"); }, failed);
        },
        failed);
    // Means that the purchase was accepted for sending, not that it arrived: the outcome comes
    // later and goes only to the log, with no retry here.
    return AnalyticResult::Successful;
}

} // namespace Hexling::Unity
