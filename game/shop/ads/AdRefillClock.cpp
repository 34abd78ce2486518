/*
 * Gives used adverts back to the profile's counters by six-hour blocks of the device's local day,
 * while the countdown to the next advert is taken from the last server status.
 */
#include "shop/ads/AdRefillClock.h"

#include <algorithm>
#include <cmath>

#include "profile/PlayerInfo.h"
#include "shop/ads/AdWatchControl.h"

using Hexling::Core::DateTime;

void AdRefillClock::SetLastTimeReceivedAdRefill() {
    auto profile = Zeph::PlayerInfo::GetAsIs();
    if (!profile) return;
    const DateTime now = DateTime::Now();
    const DateTime today = DateTime::Today();
    const int hour = static_cast<int>((now - today).TotalHours());
    profile->lastTimeReceivedAd = today.AddHours((hour / AD_REFILL_INTERVAL) * AD_REFILL_INTERVAL);
}

// With the last time at 06:00 and now at 19:30, 13.5 / 6 truncates to 2: both counters drop by 2,
// though not below 0, and the stored time moves to 18:00. A stored time in the future gives a
// negative quotient and changes nothing; the clamp keeps the cast to int in range.
void AdRefillClock::GiveRefilledAds() {
    auto profile = Zeph::PlayerInfo::GetAsIs();
    if (!profile) return;
    const double hours = (DateTime::Now() - profile->lastTimeReceivedAd).TotalHours();
    const double blocks = std::trunc(std::clamp(hours / AD_REFILL_INTERVAL, -1.0e6, 1.0e6));
    if (blocks < 1) return;
    const int given = static_cast<int>(blocks);
    profile->pvpAdsWatchedToday = std::max(0, profile->pvpAdsWatchedToday - given);
    profile->energyAdsWatchedToday = std::max(0, profile->energyAdsWatchedToday - given);
    SetLastTimeReceivedAdRefill();
}

Hexling::Core::TimeSpan AdRefillClock::timeUntilNextAdRefill() {
    const auto status = AdWatchControl::Shared()->GetLastStatus();
    if (status.First) return Hexling::Core::TimeSpan();
    return status.PVP.NextAdd - status.Time;
}
