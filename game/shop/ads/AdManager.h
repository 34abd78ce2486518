#pragma once
// AdManager: grants the advert reward when the backend confirms an advert use ("awc_usepve":
// 5 Energy and 1 Ad; "awc_usepvp": 5 PVPEnergy and 1 Ad, then a status refresh), counts the
// advert, saves and raises "adRewardedVideoRewardGiven". An answer that says no advert
// could be watched grants nothing; each answer grants at most once. Main thread only.
#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"

class AdManager : public Hexling::Core::VuNonBehaviourSingletonModule<AdManager>, public Hexling::Core::IEventListener {
public:
    static constexpr const char* EVENT_AD_REWARDED_VIDEO_REWARD_GIVEN = "adRewardedVideoRewardGiven";
    static constexpr const char* PARAM_ANALYTIC_CONTEXT = "analyticContext";
    static constexpr const char* PARAM_REWARDS = "rewards";

    ~AdManager() override;
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    void AddPveAd(const Hexling::Core::EventParamsInfo& info);
    void AddPvpAd(const Hexling::Core::EventParamsInfo& info);

private:
    bool Grant(const Hexling::Core::EventParamsInfo& info, const char* currency, const char* context);
    Hexling::Core::Guid m_lastAnswer;
};
