#pragma once
// The referral service's records as its callers see them: this install's referral, a user this
// player referred and the failure answer. The client of the service fills them, and the game's
// referral rules read them through their client seam, so both sides share these one definitions.
#include <map>
#include <optional>
#include <string>

namespace GetSocial {

struct GetSocialError {
    int code = 0;
    std::string message;
};

// What the service knows of this install's referral.
struct ReferralData {
    std::optional<std::map<std::string, std::string>> linkParams;   // none when the invite carried none
    std::string referrerUserId;
    std::string referrerChannelId;
    bool isReinstall = false;
    bool isGuaranteedMatch = false;
};

// A user this player referred.
struct ReferredUser {
    std::string id;
    bool isReinstall = false;
};

} // namespace GetSocial
