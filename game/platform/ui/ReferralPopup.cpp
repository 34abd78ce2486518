/*
 * Runs the invite popup: on opening it sends the opening event, reads both rewards and writes them
 * into the labels, and a press of the invite button leads to the referral service's invite view.
 * Texts go through one helper that hands the popup's replacement and numbers maps to the
 * localizer, so a placeholder has to be written before the text that uses it is translated. The
 * maps keep their last values, and the invite text is translated from them too. What the invite
 * view needs is gathered into a builder first, so nothing in the later calls reaches back to the
 * popup.
 */
#include "platform/ui/ReferralPopup.h"

#include "core/base/HexlingConstants.h"
#include "core/events/VuEvents.h"
#include "core/ids/HexlingID.h"
#include "engine/resources/ComponentTypes.h"
#include "platform/referral/VuGetSocialAPI.h"
#include "profile/PlayerInfo.h"
#include "profile/ReferralService.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/localization/VuLocalizationManager.h"
#include "ui/localization/VuLocalizer.h"

namespace Zeph {

namespace {

// Without a localizer the key itself is returned, so a label then shows the bare key.
std::string Translate(const std::string& key, const ReferralPopup& popup) {
    auto localizer = Pemble::Unity::VuLocalizationManager::localizer();
    return localizer ? localizer->Translate(key, popup.replacement, popup.numbers) : key;
}

void SetText(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
    if (auto* shown = label.Get()) shown->setText(text);
}

// std::stod reads the leading number, so "50" gives 50 and "50 gems" also gives 50. A text without
// a number, or one out of range, throws and counts as 0.
double Quantity(const Hexling::Core::VuReward& reward) {
    try {
        return std::stod(reward.Value);
    } catch (const std::exception&) {
        return 0;
    }
}

// A free function on purpose of lifetime: it needs just the channel id, so it can be held as a
// callback after the popup is gone.
void ReportInviteSent(const std::string& channelID) {
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(ReferralPopup::EVENT_REFERRAL_INVITE_SENT, std::string(ReferralPopup::PARAM_INVITE_CHANNEL),
                                                              channelID);
}

} // namespace

void ReferralPopup::RegisterComponentType() {
    using Engine::Member;
    using Engine::Reference;
    Engine::ComponentTypes::Register<ReferralPopup>("Zeph.ReferralPopup")
        .With(Member("registerBackAction", &VuUIEntityInstance::registerBackAction))
        .With(Member("backAction", &VuUIEntityInstance::backAction))
        .With(Reference("backActionButton", &VuUIEntityInstance::backActionButton))
        .With(Reference("inviteButton", &ReferralPopup::inviteButton))
        .With(Reference("yourAmountLabel", &ReferralPopup::yourAmountLabel))
        .With(Reference("yourRewardLabel", &ReferralPopup::yourRewardLabel))
        .With(Reference("theirAmountLabel", &ReferralPopup::theirAmountLabel))
        .With(Reference("theirRewardLabel", &ReferralPopup::theirRewardLabel))
        .With(Reference("theirRewardIcon", &ReferralPopup::theirRewardIcon));
}

void ReferralPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    if (auto* button = inviteButton.Get()) {
        // The listener holds a Ref and asks it again at each click, so a click that finds no popup
        // does nothing.
        Engine::Ref<ReferralPopup> self(this);
        // Clearing first keeps a second initialization from opening the view twice per press; it
        // also drops listeners added by others.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self] {
            if (auto* popup = self.Get()) popup->ReferFriend();
        });
    }
    if (const auto profile = PlayerInfo::Get()) {
        // The event goes out before the flag is set. The first opening therefore reports true and
        // later ones false; swapped, it would report false each time.
        Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_REFERRAL_POPUP_OPENED, std::string(PARAM_IS_FIRST_TIME_SEEING),
                                                                  !profile->hasOpenedReferralPopupFirstTime);
        profile->hasOpenedReferralPopupFirstTime = true;
    }
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    if (!tuning) return;

    // The player's own reward per invitee.
    const auto itemID = tuning->GetString("referralPurchaseItemID").value_or("");
    auto* rewards = ReferralService::rewards().get();
    if (const auto mine = rewards ? rewards->PurchaseItemRewards(itemID) : std::nullopt; mine && !mine->empty()) {
        // The amount and the reward name are stored before the two labels are translated from
        // them. A reward with Item "gold" and Value "50" gives amount 50 and the translation of
        // "ui_gold".
        numbers["amount"] = Quantity(mine->front());
        replacement["reward"] = Translate("ui_" + mine->front().Item, *this);
        SetText(yourAmountLabel, Translate("referral_amount", *this));
        SetText(yourRewardLabel, Translate("referral_reward", *this));
    }

    // The friend's reward. No currency display data is kept on the client yet, so the name comes
    // from the item's own localization entry and the icon stays as authored.
    const auto theirs = tuning->GetList<Hexling::Core::VuReward>(ReferralService::TUNING_REFERRED_DEFAULT_REWARDS);
    if (!theirs || theirs->empty()) return;
    SetText(theirRewardLabel, Translate("ui_" + theirs->front().Item, *this));
    // The same "amount" entry is used again; the player's own label already holds finished text
    // and does not change. From here on the invite text sees the friend's amount.
    numbers["amount"] = Quantity(theirs->front());
    SetText(theirAmountLabel, Translate("referral_amount", *this));
}

std::map<std::string, std::string> ReferralPopup::CreateReferralMetaData() {
    std::map<std::string, std::string> params;
    params[REFERRAL_METADATA_KEY_REFERRER_PLAYFAB_ID] = Hexling::Core::HexlingID::playFabID().value_or("");
    params[REFERRAL_METADATA_KEY_REFERRER_GAME_VERSION] = Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z");
    // Without tuning the rewards parameter is left out of the link; with tuning but no value it is
    // present and empty.
    if (const auto tuning = Pemble::Core::VuStaticVariables::instance())
        params[ReferralService::PARAMS_REFERRED_REWARDS] = tuning->GetString(ReferralService::TUNING_REFERRED_DEFAULT_REWARDS).value_or("");
    return params;
}

std::string ReferralPopup::CreateInviteContent() { return Translate("referral_call_to_action", *this); }

ReferralPopup::ReferralBuilder ReferralPopup::CreateReferralBuilder() {
    ReferralBuilder builder;
    builder.linkParams = CreateReferralMetaData();
    builder.inviteText = CreateInviteContent();
    builder.onInviteSent = ReportInviteSent;   // the view answers later: the report does not need the popup
    return builder;
}

void ReferralPopup::ReferFriend() {
    auto builder = CreateReferralBuilder();
    // The service's invite calls act for a proven player, so the identity is made sure of first.
    if (auto* api = Hexling::Unity::VuGetSocialAPI::Get()) {
        // The builder is copied into the callback, because the identity may be confirmed after
        // this function has returned.
        api->EnsurePlayFabIdentity(
            [builder] { Hexling::Unity::VuGetSocialAPI::service().ShowInviteView(builder.linkParams, builder.inviteText, builder.onInviteSent); },
            [](const GetSocial::GetSocialError& error) { ReferralService::OnGetSocialError({error.code, error.message}); });
    }
}

// Sends the same event as the builder's callback, so using both for one invite would count it
// twice.
void ReferralPopup::OnInviteSentThroughChannel(const std::string& channelID) { ReportInviteSent(channelID); }

} // namespace Zeph
