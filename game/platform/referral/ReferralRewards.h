#pragma once
// ReferralRewards: what the profile's referral rules hand out, through the game's own systems:
// the invitee's letter goes to the mailbox as a claimable, persistent letter; the inviter's
// rewards per invitee are the rewards of a purchase item of the purchase manager; the inviter's
// rewards popup is queued on the delayed-popup queue through the reward manager. Installed by
// the referral wrapper while it lives; main thread only.
//
// Trap: without a mailbox the invitee's letter cannot be kept; it is logged as an error.
#include "profile/ReferralService.h"

namespace Zeph {

class ReferralRewards : public IReferralRewards {
public:
    static constexpr const char* LETTER_HEADER_IMAGE = "asset-loader://Art/Mail/friend_referral";
    static constexpr int REFERRAL_REWARDS_PRIORITY = 405;

    void AddReferralLetter(const std::vector<Hexling::Core::VuReward>& rewards) override;
    std::optional<std::vector<Hexling::Core::VuReward>> PurchaseItemRewards(const std::string& itemID) const override;   // none when unknown
    void QueueReferralRewardsPopup(const std::vector<Hexling::Core::VuReward>& rewards) override;
};

} // namespace Zeph
