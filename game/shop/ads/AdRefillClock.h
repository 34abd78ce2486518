#pragma once
// The advert refill clock: the profile's daily advert counters are given back one advert per
// six-hour block of the local day, and the locked advert entry counts down to the server's
// next advert. (The advert popup's static operations forward here.) Main thread only.
#include "core/base/TimeSpan.h"

class AdRefillClock {
public:
    static constexpr int AD_REFILL_INTERVAL = 6;   // hours
    static void SetLastTimeReceivedAdRefill();    // the start of the current six-hour block
    static void GiveRefilledAds();
    static Hexling::Core::TimeSpan timeUntilNextAdRefill();
};
