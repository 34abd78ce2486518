#pragma once
// VuIronSourceAPI: rewarded videos through the advert service (our simulated one in
// `services/ads/`). It tracks whether a video can be shown, shows one for a caller and, 2 s
// of real time after the video closed, tells the caller whether the player earned the
// reward. A show that cannot start or fails answers the caller with false at once, so no
// caller waits for an answer that never comes. Once loaded it serves the shop's advert
// entries through the shop's rewarded-video seam. Main thread only.
#include <functional>
#include <string>

#include "core/ids/HexlingID.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "engine/object/Signal.h"
#include "platform/VuLifecycleRelay.h"
#include "services/ads/SimulatedAdService.h"
#include "shop/ads/IRewardedVideos.h"

class VuIronSourceAPI : public Hexling::Core::VuNonBehaviourSingletonModule<VuIronSourceAPI>, private IRewardedVideos {
public:
    using ShowRewardedVideoCallback = std::function<void(bool successful)>;
    static constexpr const char* EVENT_ADVERTISEMENT_OPENED = "IronSourceAdOpened";
    static constexpr const char* EVENT_ADVERTISEMENT_CLOSED = "IronSourceAdClosed";
    static constexpr const char* PARAM_CONTEXT = "context";
    static constexpr const char* PARAM_SUCCESSFUL = "successful";

    std::string androidAppKey = "simulated";
    std::string iOSAppKey;
    bool rewardedVideoService = true;
    std::string hexlingIDForUserID = Hexling::Core::HexlingID::COMMON_ID_PLAYFAB;   // the named id used as the advert user id

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    bool isRewardedVideoServiceReady() const { return m_isRewardedVideoServiceReady; }
    bool isRewardedVideoAvailable() const override;
    bool isPlatformSupported() const { return !androidAppKey.empty(); }
    const std::string& AppKey() const { return androidAppKey; }
    std::string userID() const;        // the named id (never created here), else the device's identifier
    void ValidateIntegration();        // the service checks its own set-up; results go to the log
    void ShowRewardedVideo(ShowRewardedVideoCallback callback, const std::string& placement, const std::string& context) override;
    void OnAvailabilityChanged(bool available);
    void OnApplicationPause(bool paused);   // passed to the advert service while it is ready
    void ResetData() override;              // takes its scene foot away

private:
    void OnClosed(Ads::VideoOutcome outcome);
    bool m_isRewardedVideoServiceReady = false;
    bool m_wasRewardedVideoSuccessful = false;
    std::string m_analyticContext;
    std::string m_userID;   // the advert user id set at start
    ShowRewardedVideoCallback m_showRewardedVideoCallback;
    Engine::Subscription m_seam;
    Engine::Ref<VuLifecycleRelay> m_lifecycle;
};
