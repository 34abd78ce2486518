#pragma once
// Zeph::ReferralPopup: the invite-a-friend popup. When opened it reports whether the player sees
// it for the first time, shows what the player gets per invitee (the first reward of the referral
// purchase item) and what the friend gets (the first default invitee reward), and its invite
// button opens the referral service's invite view with the link parameters the invitee's check
// reads. Missing rewards leave the labels as authored. Main thread.
//
// Trap: the invite view answers later; a popup closed by then still reports the sent invite.
#include <functional>
#include <map>
#include <string>

#include "core/localization/ILocalizer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

class ReferralPopup : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* REFERRAL_METADATA_KEY_REFERRER_PLAYFAB_ID = "referrer_playfab_id";
    static constexpr const char* REFERRAL_METADATA_KEY_REFERRER_GAME_VERSION = "referrer_game_version";
    static constexpr const char* EVENT_REFERRAL_POPUP_OPENED = "referral_popup_opened";
    static constexpr const char* PARAM_IS_FIRST_TIME_SEEING = "isFirstTimeSeeing";
    static constexpr const char* EVENT_REFERRAL_INVITE_SENT = "referral_invite_sent";
    static constexpr const char* PARAM_INVITE_CHANNEL = "inviteChannel";
    static constexpr const char* PROTOTYPE_ID = "ui_referral_popup";
    static constexpr const char* CONTENT_LOCK = "ReferralButton";   // the content that offers the popup

    // What the invite view is built with.
    struct ReferralBuilder {
        std::map<std::string, std::string> linkParams;
        std::string inviteText;
        std::function<void(const std::string&)> onInviteSent;   // gets the channel id
    };

    static void RegisterComponentType();             // makes "Zeph.ReferralPopup" known to the template reader

    Engine::Ref<Engine::UI::Text> yourAmountLabel;
    Engine::Ref<Engine::UI::Text> yourRewardLabel;
    Engine::Ref<Engine::UI::Text> theirAmountLabel;
    Engine::Ref<Engine::UI::Text> theirRewardLabel;
    Engine::Ref<Engine::UI::Image> theirRewardIcon;
    Engine::Ref<Engine::UI::Button> inviteButton;    // runs ReferFriend
    Hexling::Core::Localization::ILocalizer::Replacements replacement;   // placeholders handed to the localizer
    Hexling::Core::Localization::ILocalizer::Numbers numbers;

    void BeginInitialize() override;                 // reports the opening, fills both sides' rewards
    void ReferFriend();                              // the invite button: shows the invite view
    ReferralBuilder CreateReferralBuilder();
    std::map<std::string, std::string> CreateReferralMetaData();   // the link parameters
    std::string CreateInviteContent();               // the invite's text
    void OnInviteSentThroughChannel(const std::string& channelID);
};

} // namespace Zeph
