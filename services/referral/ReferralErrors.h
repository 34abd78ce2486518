#pragma once
// The referral service's error codes that its callers tell apart (its answers carry them as
// "errorCode").
namespace GetSocial {

inline constexpr int ERROR_INVALID_IDENTITY = 1450;          // the identity's token was not issued for that player, or its session ended
inline constexpr int ERROR_USER_NOT_FOUND = 1451;
inline constexpr int ERROR_USER_HAS_OTHER_IDENTITY = 1452;   // the user already holds another player's identity
inline constexpr int ERROR_INVALID_INVITE_LINK = 1453;       // malformed, or no such invite
inline constexpr int ERROR_SELF_REFERRAL = 1454;

} // namespace GetSocial
