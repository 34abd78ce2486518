#pragma once
// ReferralService: install referrals. A new install that came through an invite link gets, once
// per profile, the rewards the link carries as a claimable letter (only when they are exactly
// this game's default invitee rewards, so a forged link cannot grant anything else); a player
// whose invitees installed gets the rewards of a configured purchase item per new invitee, up
// to a lifetime maximum. The referral service, the mailbox, the purchase items and the rewards
// popup are reached through the seams below. Static; main thread only; answers of the referral
// service arrive later on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Seam.h"
#include "persistence/economy/VuReward.h"
#include "services/referral/ReferralRecords.h"

namespace Zeph {

// The referral service's records, as its client reports them.
using ReferralData = GetSocial::ReferralData;
using ReferredUser = GetSocial::ReferredUser;
using ReferralError = GetSocial::GetSocialError;

// The codes of the failures the referral client answers before it can ask the service: expected
// states (offline, before the login) that a later check recovers from.
inline constexpr int kReferralNotInitialised = 2;      // the service has not started (offline, or no backend yet)
inline constexpr int kReferralPlayerNotKnown = 1074;   // no logged-in player to ask for

// The referral service's client. Each call answers exactly once: the data (or none) or an error.
class IReferralClient {
public:
    virtual ~IReferralClient() = default;
    virtual bool isInitialized() const = 0;
    virtual void GetReferralData(std::function<void(std::optional<ReferralData>)> onData, std::function<void(ReferralError)> onError) = 0;
    virtual void GetReferredUsers(std::function<void(std::optional<std::vector<ReferredUser>>)> onUsers,
                                  std::function<void(ReferralError)> onError) = 0;
};

// What the referral rules need of the mailbox, the purchase items and the rewards popup.
class IReferralRewards {
public:
    virtual ~IReferralRewards() = default;
    virtual void AddReferralLetter(const std::vector<Hexling::Core::VuReward>& rewards) = 0;   // claimable, persistent
    virtual std::optional<std::vector<Hexling::Core::VuReward>> PurchaseItemRewards(const std::string& itemID) const = 0;
    virtual void QueueReferralRewardsPopup(const std::vector<Hexling::Core::VuReward>& rewards) = 0;
};

class ReferralService {
public:
    static constexpr const char* PARAMS_REFERRED_REWARDS = "rewards";
    static constexpr const char* EVENT_RECEIVED_REFERRAL_DATA = "recieved_referral_data";   // spelled so on the bus and in analytics
    static constexpr const char* PARAM_REFERRAL_DATA = "referral_data";
    static constexpr const char* EVENT_RECEIVED_REFERRAL_REWARD = "received_referral_reward";
    static constexpr const char* PARAM_REFERRED_USER = "referred_user";
    static constexpr const char* PARAM_REWARDS = "rewards";
    static constexpr const char* TUNING_REFERRED_DEFAULT_REWARDS = "referreedDefaultRewards";   // the tuning key as the data spells it

    static Hexling::Core::Seam<IReferralClient>& client();
    static Hexling::Core::Seam<IReferralRewards>& rewards();

    static void CheckForReferralAttribution();                                   // asks for this install's data
    static void CheckForNewReferrals();                                          // asks for the invited users
    static void OnReceivedReferralData(const std::optional<ReferralData>& referralData);
    static void OnReceivedReferrals(const std::optional<std::vector<ReferredUser>>& referredUsers);
    static std::vector<ReferredUser> GetNewReferrals(const std::vector<ReferredUser>& referredUsers);  // usable, not yet rewarded
    static bool CanUseReferral(const ReferredUser* referredUser);
    // The link's rewards, accepted only when they equal the default invitee rewards in order.
    static std::optional<std::vector<Hexling::Core::VuReward>> GetReferredReward(const ReferralData& referralData);
    static void AwardAndConsumeReferral(const ReferredUser& referredUser, std::vector<Hexling::Core::VuReward>& rewardsAlreadyGivenList);
    static void OnGetSocialError(const ReferralError& error);
};

}  // namespace Zeph
