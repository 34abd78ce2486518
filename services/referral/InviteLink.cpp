/*
 * Joins prefix and id without checks, and takes links apart by length, prefix and digits.
 */
#include "services/referral/InviteLink.h"

#include <algorithm>

namespace GetSocial {

std::string MakeInviteLink(std::string_view inviteId) { return std::string(INVITE_LINK_PREFIX) + std::string(inviteId); }

std::optional<std::string> ParseInviteLink(std::string_view link) {
    // The prefix has 17 characters, so just 49-character text passes and the substr below stays in
    // range.
    if (link.size() > MAX_INVITE_LINK_LENGTH || link.size() != INVITE_LINK_PREFIX.size() + INVITE_ID_LENGTH) return std::nullopt;
    if (!link.starts_with(INVITE_LINK_PREFIX)) return std::nullopt;
    const auto id = link.substr(INVITE_LINK_PREFIX.size());
    const bool hex = std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    if (!hex) return std::nullopt;
    return std::string(id);
}

} // namespace GetSocial
