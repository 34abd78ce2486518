/*
 * Each accessor holds its seam in a function-local static, built on the first call and shared by
 * every later caller. Construction therefore does not depend on the order in which source files
 * initialise their globals, and an owner can install an adapter before any consumer has asked for
 * the seam.
 */
#include "rewards/RewardSeams.h"

namespace Zeph {

Hexling::Core::Seam<const IRewardEnergy>& RewardSeams::energy() {
    static Hexling::Core::Seam<const IRewardEnergy> seam;
    return seam;
}
Hexling::Core::Seam<IRewardShop>& RewardSeams::shop() {
    static Hexling::Core::Seam<IRewardShop> seam;
    return seam;
}
Hexling::Core::Seam<IRewardOfferwall>& RewardSeams::offerwall() {
    static Hexling::Core::Seam<IRewardOfferwall> seam;
    return seam;
}
Hexling::Core::Seam<IRewardOfferwallLedger>& RewardSeams::offerwallLedger() {
    static Hexling::Core::Seam<IRewardOfferwallLedger> seam;
    return seam;
}
Hexling::Core::Seam<IRewardRateUs>& RewardSeams::rateUs() {
    static Hexling::Core::Seam<IRewardRateUs> seam;
    return seam;
}
Hexling::Core::Seam<IRewardAdWatchClaims>& RewardSeams::adWatchClaims() {
    static Hexling::Core::Seam<IRewardAdWatchClaims> seam;
    return seam;
}
Hexling::Core::Seam<IRewardPopupQueue>& RewardSeams::popupQueue() {
    static Hexling::Core::Seam<IRewardPopupQueue> seam;
    return seam;
}

}  // namespace Zeph
