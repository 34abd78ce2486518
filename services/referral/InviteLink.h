#pragma once
// The invite links of the referral service: "zephyra://invite/" followed by the invite's id,
// 32 lower-case hexadecimal digits. A link carries nothing but the id; what the invite says
// (its link parameters, its inviter) stays in the service's record of it.
#include <optional>
#include <string>
#include <string_view>

namespace GetSocial {

inline constexpr std::string_view INVITE_LINK_PREFIX = "zephyra://invite/";
inline constexpr std::size_t INVITE_ID_LENGTH = 32;
inline constexpr std::size_t MAX_INVITE_LINK_LENGTH = 256;   // longer text is refused before it is read

std::string MakeInviteLink(std::string_view inviteId);                   // the link of an invite id
std::optional<std::string> ParseInviteLink(std::string_view link);       // the id; none unless the link is exactly well formed

} // namespace GetSocial
