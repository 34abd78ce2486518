/*
 * Turns the referral client's answers into rewards, in two separate flows. One asks whether this
 * player came through a referral link, compares the link's rewards with the tuning and passes
 * accepted ones on as a letter, guarded by a flag on the profile. The other asks whom this player
 * has invited and rewards new invitees up to a tuned limit, recording their ids as consumed. Both
 * answers arrive through callbacks, which fetch the profile when they run and give up without one.
 * Each flow saves the game after it has changed the profile.
 */
#include "profile/ReferralService.h"

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "persistence/save/VuSaveSystem.h"
#include "persistence/serialization/VuJsonBridge.h"
#include "profile/PlayerInfo.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;

namespace {

constexpr const char* kCategory = "GetSocial";
// The limit is 16384 bytes: a text of exactly that size is still parsed, and one byte more is
// turned away before the parser sees it.
constexpr std::size_t kMaximumRewardsText = 16 * 1024;   // link parameters are outside input

// May be null, so callers test it and choose their own fallback.
std::shared_ptr<Pemble::Core::VuStaticVariables> Tuning() { return Pemble::Core::VuStaticVariables::instance(); }

// Without a save system this does nothing, and the changes stay in memory until some later save.
void SaveGame() {
    if (const auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance()) saveSystem->Save();
}

}  // namespace

Hexling::Core::Seam<IReferralClient>& ReferralService::client() {
    static Hexling::Core::Seam<IReferralClient> seam;
    return seam;
}

Hexling::Core::Seam<IReferralRewards>& ReferralService::rewards() {
    static Hexling::Core::Seam<IReferralRewards> seam;
    return seam;
}

// The callbacks capture nothing and call static methods, so a late answer cannot touch a destroyed
// object. Without an installed client there is no request and no callback.
void ReferralService::CheckForReferralAttribution() {
    auto* service = client().get();
    if (!service) return;
    service->GetReferralData([](std::optional<ReferralData> data) { OnReceivedReferralData(data); },
                             [](ReferralError error) { OnGetSocialError(error); });
}

void ReferralService::CheckForNewReferrals() {
    auto* service = client().get();
    if (!service) return;
    VuLogger::Log(kCategory, "[ReferralService] Requesting referred users");
    service->GetReferredUsers([](std::optional<std::vector<ReferredUser>> users) { OnReceivedReferrals(users); },
                              [](ReferralError error) { OnGetSocialError(error); });
}

// Gives the link's rewards only when they equal the tuned default list, position by position, in
// category, item and value. A link can therefore not raise an amount: with one default reward of
// 100, a link saying 100 is accepted and one saying 500 gives nullopt. The same rewards in another
// order are refused too.
std::optional<std::vector<VuReward>> ReferralService::GetReferredReward(const ReferralData& referralData) {
    if (!referralData.linkParams) return std::nullopt;
    const auto found = referralData.linkParams->find(PARAMS_REFERRED_REWARDS);
    if (found == referralData.linkParams->end() || found->second.empty() || found->second.size() > kMaximumRewardsText) return std::nullopt;
    std::vector<VuReward> decoded;
    // Malformed text makes the parser throw. It is logged and then treated like a link without
    // rewards, so it does not stop the caller's flow.
    try {
        decoded = Hexling::Core::Serialization::VuJsonBridge::Deserialize<std::vector<VuReward>>(found->second);
    } catch (const std::exception& failure) {
        VuLogger::LogException(failure);
        return std::nullopt;
    }
    const auto tuning = Tuning();
    const auto defaults = tuning ? tuning->GetList<VuReward>(TUNING_REFERRED_DEFAULT_REWARDS) : std::nullopt;
    // The sizes must match before the loop, which indexes both lists with one counter. Two empty
    // lists pass and yield an empty list rather than nullopt, which is why the caller also tests
    // for empty.
    if (!defaults || defaults->size() != decoded.size()) return std::nullopt;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const auto& a = decoded[i];
        const auto& b = (*defaults)[i];
        if (a.Category != b.Category || a.Item != b.Item || a.Value != b.Value) return std::nullopt;
    }
    return decoded;
}

// Handles the player's own referral. The order is letter, event, flag, save, so the save already
// contains the flag.
void ReferralService::OnReceivedReferralData(const std::optional<ReferralData>& referralData) {
    if (!referralData) {
        VuLogger::Log(kCategory, "GetSocial referral data is null");
        return;
    }
    const auto profile = PlayerInfo::Get();
    if (!profile) return;
    if (profile->hasReceivedInstallIncentive) {
        VuLogger::Log(kCategory, "User has GetSocial referral but they have already received their incentive");
        return;
    }
    const auto rewardsGiven = GetReferredReward(*referralData);
    if (rewardsGiven && !rewardsGiven->empty()) {
        if (auto* sink = rewards().get()) sink->AddReferralLetter(*rewardsGiven);
    }
    // Listeners read the data record itself and the reward list (null when the link gave none).
    if (rewardsGiven)
        VuEvents::DispatchEventWithNamedParameters(EVENT_RECEIVED_REFERRAL_DATA, std::string(PARAM_REFERRAL_DATA), *referralData,
                                                   std::string(PARAM_REWARDS), *rewardsGiven);
    else
        VuEvents::DispatchEventWithNamedParameters(EVENT_RECEIVED_REFERRAL_DATA, std::string(PARAM_REFERRAL_DATA), *referralData,
                                                   std::string(PARAM_REWARDS), nullptr);
    // Set whether or not the link brought accepted rewards. While it stays set, later answers stop
    // at the check above and send neither letter nor event.
    profile->hasReceivedInstallIncentive = true;
    SaveGame();
    std::string summary = "GetSocial Referral Summary\n";
    summary += " - Referrer: " + referralData->referrerUserId + "\n";
    summary += " - Channel: " + referralData->referrerChannelId + "\n";
    summary += std::string(" - Is Reinstall: ") + (referralData->isReinstall ? "True" : "False") + "\n";
    summary += std::string(" - Is Guaranteed: ") + (referralData->isGuaranteedMatch ? "True" : "False") + "\n";
    if (referralData->linkParams) {
        for (const auto& [name, value] : *referralData->linkParams) summary += " -- " + name + ": String, " + value + "\n";
    }
    VuLogger::Log(kCategory, summary);
}

// Reinstalls are refused only while the tuning asks for new players. Without tuning they are
// accepted.
bool ReferralService::CanUseReferral(const ReferredUser* referredUser) {
    if (!referredUser) return false;
    const auto tuning = Tuning();
    const bool mustBeNew = tuning && tuning->GetBool("referralsMustBeNew");
    return !(mustBeNew && referredUser->isReinstall);
}

// Filters the answer without changing the profile, keeping its order. With "a" consumed already,
// an answer of a, b, b, c gives b, c.
std::vector<ReferredUser> ReferralService::GetNewReferrals(const std::vector<ReferredUser>& referredUsers) {
    std::vector<ReferredUser> fresh;
    const auto profile = PlayerInfo::Get();
    if (!profile) return fresh;
    std::set<std::string> seen = profile->getSocialReferralIDsConsumed;
    for (const auto& user : referredUsers) {
        if (!CanUseReferral(&user) || seen.contains(user.id)) continue;
        // `seen` is a copy of the consumed ids, and adding to it here drops an invitee listed
        // twice in the same answer.
        seen.insert(user.id);
        fresh.push_back(user);
    }
    return fresh;
}

// Consumes one invitee and grants the purchase item's rewards. The id is recorded even when the
// item yields nothing, so the caller must first check that the item is known. It does not save:
// the caller does that once for the whole batch.
void ReferralService::AwardAndConsumeReferral(const ReferredUser& referredUser, std::vector<VuReward>& rewardsAlreadyGivenList) {
    const auto profile = PlayerInfo::Get();
    if (!profile) return;
    const auto tuning = Tuning();
    const auto itemID = tuning ? tuning->GetString("referralPurchaseItemID").value_or("") : std::string();
    profile->getSocialReferralIDsConsumed.insert(referredUser.id);
    std::vector<VuReward> granted;
    if (auto* sink = rewards().get()) {
        if (auto itemRewards = sink->PurchaseItemRewards(itemID)) granted = *itemRewards;
    }
    for (const auto& reward : granted) {
        profile->AwardReward(reward);
        // The list gathers the rewards of several invitees for one shared popup, while the event
        // below carries just this invitee's own.
        rewardsAlreadyGivenList.push_back(reward);
    }
    VuEvents::DispatchEventWithNamedParameters(EVENT_RECEIVED_REFERRAL_REWARD, std::string(PARAM_REFERRED_USER), referredUser,
                                               std::string(PARAM_REWARDS), granted);
}

void ReferralService::OnReceivedReferrals(const std::optional<std::vector<ReferredUser>>& referredUsers) {
    if (!referredUsers) {
        VuLogger::Log(kCategory, "[ReferralService] Did not find any referred users");
        return;
    }
    const auto profile = PlayerInfo::Get();
    if (!profile) return;
    const auto tuning = Tuning();
    // An invitee is consumed for good when rewarded: with the purchase item unknown nobody is, so
    // the rewards wait for a start where the item exists instead of being lost.
    const auto itemID = tuning ? tuning->GetString("referralPurchaseItemID").value_or("") : std::string();
    auto* sink = rewards().get();
    if (!sink || !sink->PurchaseItemRewards(itemID)) {
        VuLogger::LogErrorFormat(kCategory, "[ReferralService] The referral purchase item \"{0}\" is not known; no invitee is rewarded", itemID);
        return;
    }
    const int maximum = tuning ? tuning->GetInt("maxReferralRewards") : 0;
    // The limit covers the profile's whole list of consumed ids, not one answer. With a maximum of
    // 10 and 8 consumed, room is 2: of three new invitees two are rewarded, and the third stays
    // unconsumed. The cast to int lets room go negative when the maximum drops below the count,
    // where unsigned arithmetic would wrap to a huge number.
    const int room = maximum - static_cast<int>(profile->getSocialReferralIDsConsumed.size());
    VuLogger::LogFormat(kCategory, "[ReferralService] Found {0} referred users. {1} can be rewarded", static_cast<int>(referredUsers->size()), room);
    std::vector<VuReward> given;
    int rewarded = 0;
    // The filtered list is built once before the loop, so the ids consumed inside it do not
    // disturb the iteration.
    for (const auto& user : GetNewReferrals(*referredUsers)) {
        if (rewarded >= room) break;
        AwardAndConsumeReferral(user, given);
        ++rewarded;
    }
    // With nobody rewarded the profile is unchanged, so there is neither a save nor a popup.
    if (rewarded == 0) return;
    VuLogger::LogFormat(kCategory, "[ReferralService] Awarded {0} referrals", rewarded);
    // One save covers the whole batch, and it comes before the popup so that the grants do not
    // depend on the popup being shown.
    SaveGame();
    sink->QueueReferralRewardsPopup(given);
}

// Both flows report failures here. Nothing is retried and the profile is left alone, so a later
// check can ask again.
void ReferralService::OnGetSocialError(const ReferralError& error) {
    // Playing offline, or before the login, the service cannot answer yet: an expected state the
    // next start (or the next check) recovers from, not a fault.
    if (error.code == kReferralNotInitialised || error.code == kReferralPlayerNotKnown)
        VuLogger::LogWarningFormat(kCategory, "GetSocial Error: ({0}) {1}", error.code, error.message);
    else
        VuLogger::LogErrorFormat(kCategory, "GetSocial Error: ({0}) {1}", error.code, error.message);
}

}  // namespace Zeph
