/*
 * Carries one rewarded video from request to answer. ShowRewardedVideo stores the caller's
 * callback and context, the service reports the end to OnClosed, and a delayed routine then sends
 * the closed event and answers the caller. A ready flag, raised when the service has a video and
 * lowered when a show fails, gates both the availability answer and the forwarding of pauses.
 * LoadModule must run first for the shop to reach this object through the seam.
 */
#include "platform/VuIronSourceAPI.h"

#include "core/base/VuLogger.h"
#include "engine/platform/Application.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "engine/frame/Routine.h"
#include "engine/frame/Runtime.h"

ZEPH_REGISTER_TYPE(VuIronSourceAPI, "VuIronSourceAPI", Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

using Hexling::Core::VuLogger;

namespace {
constexpr const char* kAdvertisement = "Advertisement";

// Waits in real time, so a paused or slowed game clock does not delay the answer. The weak
// reference matters because `then` captures a bare pointer to the API: if the object has gone
// after the 2 s, nothing is called.
Engine::Routine AfterClose(std::weak_ptr<VuIronSourceAPI> api, std::function<void()> then) {
    Engine::WaitForSecondsRealtime wait(2.0f);
    co_yield wait;
    if (api.lock()) then();
}
} // namespace

Engine::Routine VuIronSourceAPI::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // Set before the platform check, so a platform without an app key skips the set-up but does
    // not fail the load.
    context.isSuccessful = true;
    m_seam = RewardedVideos::seam().Install(*this);
    if (!isPlatformSupported()) {
        VuLogger::LogWarning(kAdvertisement, "[VuIronSourceAPI] The current platform is not supported. Skipping initialization");
        co_return;
    }
    VuLogger::Log("[VuIronSourceAPI] Starting agent");
    m_userID = userID();
    if (rewardedVideoService) {
        VuLogger::Log("[VuIronSourceAPI] Registering rewarded video listeners");
        VuLogger::Log("[VuIronSourceAPI] Initializing rewarded video service");
        OnAvailabilityChanged(Ads::SimulatedAdService::Instance().isRewardedVideoAvailable());
    }
    ValidateIntegration();
    // Created only while none is held, so a repeated load does not add a second relay. The
    // callback looks the instance up on each pause instead of capturing this one.
    if (!m_lifecycle.Get())
        m_lifecycle = Engine::Ref<VuLifecycleRelay>(VuLifecycleRelay::Create(
            "IronSourcePauseRelay", nullptr, [](bool paused) { if (auto ads = VuIronSourceAPI::GetAsIs()) ads->OnApplicationPause(paused); }));
}

void VuIronSourceAPI::OnApplicationPause(bool paused) {
    if (m_isRewardedVideoServiceReady) Ads::SimulatedAdService::Instance().OnApplicationPause(paused);
}

void VuIronSourceAPI::ResetData() { VuLifecycleRelay::DestroyRelay(m_lifecycle); }

std::string VuIronSourceAPI::userID() const {
    // An empty id counts as missing, so both cases fall back to the device identifier.
    if (auto id = Hexling::Core::HexlingID::GetID(Hexling::Core::HashedString(hexlingIDForUserID), false); id && !id->empty()) return *id;
    return Engine::SystemInfo::deviceUniqueIdentifier();
}

void VuIronSourceAPI::ValidateIntegration() {
    // The stand-in has nothing to check beyond answering at all.
    const bool answers = Ads::SimulatedAdService::Instance().isInitialized();
    VuLogger::Log(kAdvertisement, std::string("[VuIronSourceAPI] Integration ") + (answers ? "valid" : "invalid: the advert service does not answer"));
}

bool VuIronSourceAPI::isRewardedVideoAvailable() const {
    return m_isRewardedVideoServiceReady && Ads::SimulatedAdService::Instance().isRewardedVideoAvailable();
}

void VuIronSourceAPI::OnAvailabilityChanged(bool available) {
    // The flag only ever rises here: a report of false is logged but leaves it set. Whether a
    // video exists right now is asked of the service in isRewardedVideoAvailable.
    if (available) m_isRewardedVideoServiceReady = true;
    VuLogger::Log(std::string("[VuIronSourceAPI] Reward Video service availability changed to <i>") + (available ? "True" : "False") + "</i>");
}

void VuIronSourceAPI::ShowRewardedVideo(ShowRewardedVideoCallback callback, const std::string& placement, const std::string& context) {
    auto& service = Ads::SimulatedAdService::Instance();
    // Asks the service again, so a video that arrived after the load, or after a failed show
    // lowered the flag, can still be played.
    if (service.isRewardedVideoAvailable()) m_isRewardedVideoServiceReady = true;
    if (!isRewardedVideoAvailable()) {
        VuLogger::LogError(kAdvertisement, "[VuIronSourceAPI] ShowRewardedVideo: Reward Video service is not initialized or no video is available");
        if (callback) callback(false);
        return;
    }
    VuLogger::Log("[VuIronSourceAPI] ShowRewardedVideo: requesting rewarded video start");
    // Context, callback and result are in place before the service is called, because OnClosed
    // relies on them.
    m_analyticContext = context;
    m_showRewardedVideoCallback = std::move(callback);
    m_wasRewardedVideoSuccessful = false;
    const bool shown = service.ShowRewardedVideo(placement, [this](Ads::VideoOutcome outcome, const std::string&) { OnClosed(outcome); });
    if (!shown) {
        m_isRewardedVideoServiceReady = false;
        VuLogger::Log("[VuIronSourceAPI] Reward Video service failed with error \"no fill\"");
        // The exchange empties the member before the call, so the callback runs once and may
        // request another video without its new callback being wiped.
        if (auto stored = std::exchange(m_showRewardedVideoCallback, {})) stored(false);
        return;
    }
    VuLogger::Log("[VuIronSourceAPI] Reward Video Ad Opened");
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_ADVERTISEMENT_OPENED, std::string(PARAM_CONTEXT), m_analyticContext);
    VuLogger::Log("[VuIronSourceAPI] Video started");
}

// A failure is answered at once and sends no closed event. Other outcomes take the delayed path,
// and only Completed earns the reward: a video closed early ends with false.
void VuIronSourceAPI::OnClosed(Ads::VideoOutcome outcome) {
    if (outcome == Ads::VideoOutcome::Failed) {
        m_isRewardedVideoServiceReady = false;
        VuLogger::Log("[VuIronSourceAPI] Reward Video service failed with error \"show failed\"");
        if (auto stored = std::exchange(m_showRewardedVideoCallback, {})) stored(false);
        return;
    }
    VuLogger::Log("[VuIronSourceAPI] Video finished");
    if (outcome == Ads::VideoOutcome::Completed) {
        m_wasRewardedVideoSuccessful = true;
        VuLogger::Log("[VuIronSourceAPI] Reward Video Ad Rewarded");
    }
    VuLogger::Log("[VuIronSourceAPI] Reward Video Ad Closed");
    auto self = GetAsIs();
    // After Completed, listeners get the closed event with successful = true first, then the
    // caller gets true, and last the result is cleared for the next video.
    Engine::Runtime::Get().StartRoutine(AfterClose(self, [this] {
        Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_ADVERTISEMENT_CLOSED, std::string(PARAM_CONTEXT), m_analyticContext,
                                                                  std::string(PARAM_SUCCESSFUL), m_wasRewardedVideoSuccessful);
        if (auto stored = std::exchange(m_showRewardedVideoCallback, {})) stored(m_wasRewardedVideoSuccessful);
        else VuLogger::LogError("[VuIronSourceAPI] Unable to invoke rewarded video callback because it is null");
        m_wasRewardedVideoSuccessful = false;
    }), "rewarded video close");
}
