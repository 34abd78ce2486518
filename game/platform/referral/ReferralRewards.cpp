/*
 * Turns referral rewards into a mail letter, a purchase item lookup and a queued popup. Each step
 * copes with a manager that is not there: no mailbox drops the letter with an error, no purchase
 * manager reads as an unknown item, and no localizer leaves the key itself as the text. The
 * methods share no state, so they can be called in any order.
 */
#include "platform/referral/ReferralRewards.h"

#include "core/base/VuLogger.h"
#include "liveops/mail/BasicMailLetter.h"
#include "liveops/mail/VuMailMan.h"
#include "rewards/RewardManager.h"
#include "shop/PurchaseManager.h"
#include "ui/localization/VuLocalizationManager.h"

namespace Zeph {

namespace {

std::string Translate(const std::string& key) {
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    return localizer ? localizer->Translate(key) : key;
}

} // namespace

void ReferralRewards::AddReferralLetter(const std::vector<Hexling::Core::VuReward>& rewards) {
    using Hexling::Unity::LiveOps::VuMailMan;
    if (!VuMailMan::Exists()) {
        Hexling::Core::VuLogger::LogError("GetSocial", "[ReferralRewards] No mailbox to keep the referral letter in");
        return;
    }
    // The letter is filled in completely before the mailbox gets it, because adding it is the last
    // step.
    auto letter = std::make_shared<Hexling::Unity::LiveOps::BasicMailLetter>();
    letter->setTitle(Translate("referred_user_mail_title"));
    letter->setBody(Translate("referred_user_mail_body"));
    letter->setRewards(rewards);
    letter->setIsClaimable(true);
    letter->setIsDeletable(true);
    letter->headerImageURL = LETTER_HEADER_IMAGE;
    VuMailMan::Get()->AddPersistentLetter(letter);
}

std::optional<std::vector<Hexling::Core::VuReward>> ReferralRewards::PurchaseItemRewards(const std::string& itemID) const {
    const auto manager = PurchaseManager::Get();
    const auto item = manager ? manager->GetPurchaseItem(itemID) : nullptr;
    // An unknown item and an item without a reward list both give none; an item whose list is
    // present but empty gives an empty vector.
    if (!item || !item->Rewards) return std::nullopt;
    return *item->Rewards;
}

void ReferralRewards::QueueReferralRewardsPopup(const std::vector<Hexling::Core::VuReward>& rewards) {
    RewardManager::EnqueueRewardsPopup(RewardManager::ConstructDelayedRewardsPopup(REFERRAL_REWARDS_PRIORITY, &rewards, false, true,
                                                                                   Translate("referral_reward_gacha_title")));
}

} // namespace Zeph
