/*
 * Turns the backend's confirmation of a watched advert into currency, counters and a save.
 * LoadModule subscribes to the two confirmation events that AdWatchControl raises; both handlers
 * go through Grant, which filters the answer and pays, and only when it returns true do they
 * advance the counter of their own kind. The subscriptions capture a raw `this`, so the destructor
 * has to take them back.
 */
#include "shop/ads/AdManager.h"

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "persistence/economy/VuRewardManager.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "shop/ads/AdRefillClock.h"
#include "shop/ads/AdWatchControl.h"

ZEPH_REGISTER_TYPE(AdManager, "Zeph.AdManager", Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

AdManager::~AdManager() { Hexling::Core::VuEvents::RemoveListener(*this); }

Engine::Routine AdManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // Dropping earlier subscriptions first keeps a second load from registering both handlers
    // twice.
    Hexling::Core::VuEvents::RemoveListener(*this);
    Hexling::Core::VuEvents::RegisterEventListener(AdWatchControl::EVENT_AWC_PVE, *this,
                                                   Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo i) { AddPveAd(i); }));
    Hexling::Core::VuEvents::RegisterEventListener(AdWatchControl::EVENT_AWC_PVP, *this,
                                                   Hexling::Core::EventWithMessage([this](Hexling::Core::EventParamsInfo i) { AddPvpAd(i); }));
    context.isSuccessful = true;
    co_return;
}

// The answer's id is stored before the other checks, so a refused answer is used up too and a
// repeat of it stops at the first line. A missing first parameter reads as true, meaning no advert
// could be watched, and so grants nothing.
bool AdManager::Grant(const Hexling::Core::EventParamsInfo& info, const char* currency, const char* context) {
    if (info.guid() == m_lastAnswer) return false;   // one grant per answer
    m_lastAnswer = info.guid();
    const bool cantWatch = info.GetParameter<bool>(0, true);
    const auto status = info.GetParameter<AdWatchControl::AWC_Status>(1, AdWatchControl::AWC_Status());
    if (cantWatch || status.Status != AdWatchControl::AdWatchControlStatus::Good) {
        Hexling::Core::VuLogger::LogWarning("[AdManager] The backend counted no advert; nothing is granted");
        return false;
    }
    auto profile = Zeph::PlayerInfo::GetAsIs();
    if (!profile) return false;
    AdRefillClock::SetLastTimeReceivedAdRefill();
    std::vector<Hexling::Core::VuReward> rewards{{"Currency", currency, "5"}, {"Currency", "Ad", "1"}};
    auto manager = Hexling::Core::VuRewardManager::instance();
    for (auto& reward : rewards) {
        reward.SetMetaData("reason", "Ad");
        if (manager) manager->Award(reward);
        else if (profile->SecureWallet) profile->SecureWallet->ImposeAddPositiveCurrency(Hexling::Core::HashedString(reward.Item), reward.Quantity());
    }
    profile->adsWatchedToday += 1;
    profile->adsWatchedToDate += 1;
    if (auto saves = Hexling::Core::Serialization::VuSaveSystem::instance()) saves->Save();
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_AD_REWARDED_VIDEO_REWARD_GIVEN, std::string(PARAM_ANALYTIC_CONTEXT),
                                                              std::string(context), std::string(PARAM_REWARDS), rewards);
    return true;
}

void AdManager::AddPveAd(const Hexling::Core::EventParamsInfo& info) {
    if (!Grant(info, "Energy", "PVE ad")) return;
    if (auto profile = Zeph::PlayerInfo::GetAsIs()) profile->energyAdsWatchedToday += 1;
}

void AdManager::AddPvpAd(const Hexling::Core::EventParamsInfo& info) {
    if (!Grant(info, "PVPEnergy", "PVP ad")) return;
    if (auto profile = Zeph::PlayerInfo::GetAsIs()) profile->pvpAdsWatchedToday += 1;
    // The PvP answer has just refreshed the cached status, so this unforced request is normally
    // served from that cache as a status event, without another server call.
    AdWatchControl::Shared()->GetStatus(false);
}
