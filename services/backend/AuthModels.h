/*
 * Declares plain value records for the account side of the backend calls, each followed by a macro
 * that is given the type and its field names. A login request is answered with a LoginResult,
 * whose SessionTicket later calls run on, and the identity records at the end become the optional
 * parts of UserAccountInfo in ClientModels.h. The macros get no separate key texts, so the member
 * names have to match the wire names.
 */
#pragma once

// The records of the backend's sign-in, linking and account-identity calls,
// named by the API's names and fields. Included by ClientModels.h.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/backend/WireRecord.h"

namespace PlayFab::ClientModels {

// ---- what a sign-in asks to get back beside the session ------------------------
struct GetPlayerCombinedInfoRequestParams { bool GetPlayerProfile = false; };
// The macro knows only the fields listed here, so a member added to a struct has to be added to
// its list too.
PF_WIRE_RECORD(GetPlayerCombinedInfoRequestParams, GetPlayerProfile)
struct PlayerProfileModel { std::string PlayerId; std::optional<std::string> DisplayName; };
PF_WIRE_RECORD(PlayerProfileModel, PlayerId, DisplayName)
struct GetPlayerCombinedInfoResultPayload { std::optional<PlayerProfileModel> PlayerProfile; };
// Three steps on the way to a player's name can be empty: LoginResult's InfoResultPayload, then
// PlayerProfile, then DisplayName. Test each before reading the next.
PF_WIRE_RECORD(GetPlayerCombinedInfoResultPayload, PlayerProfile)

// ---- sign-in ------------------------------------------------------------------
// The sign-in records leave out InfoRequestParameters; the client adds it to every login it sends.
struct LoginWithCustomIDRequest { std::string TitleId; std::string CustomId; bool CreateAccount = false; };
// CreateAccount starts false, so an id the backend does not know is refused unless the caller asks
// for a new account.
PF_WIRE_RECORD(LoginWithCustomIDRequest, TitleId, CustomId, CreateAccount)
struct LoginWithPlayFabRequest { std::string TitleId; std::string Username; std::string Password; };
PF_WIRE_RECORD(LoginWithPlayFabRequest, TitleId, Username, Password)
struct LoginWithEmailAddressRequest { std::string TitleId; std::string Email; std::string Password; };
// The two password logins have no CreateAccount: such accounts are made with
// RegisterPlayFabUserRequest.
PF_WIRE_RECORD(LoginWithEmailAddressRequest, TitleId, Email, Password)
struct LoginWithKongregateRequest {
    std::string TitleId;
    std::string KongregateId;
    std::string AuthTicket;
    bool CreateAccount = false;
};
PF_WIRE_RECORD(LoginWithKongregateRequest, TitleId, KongregateId, AuthTicket, CreateAccount)
struct LoginWithFacebookRequest { std::string TitleId; std::string AccessToken; bool CreateAccount = false; };
PF_WIRE_RECORD(LoginWithFacebookRequest, TitleId, AccessToken, CreateAccount)
struct LoginWithGameCenterRequest { std::string TitleId; std::string PlayerId; bool CreateAccount = false; };
// PlayerId here is the Game Center id, which LinkGameCenterAccountRequest calls GameCenterId. In
// PlayerProfileModel the same name means the PlayFab id.
PF_WIRE_RECORD(LoginWithGameCenterRequest, TitleId, PlayerId, CreateAccount)
struct LoginWithAndroidDeviceIDRequest {
    std::string TitleId;
    std::string AndroidDeviceId;
    bool CreateAccount = false;
};
PF_WIRE_RECORD(LoginWithAndroidDeviceIDRequest, TitleId, AndroidDeviceId, CreateAccount)
struct LoginWithGoogleAccountRequest {
    std::string TitleId;
    // Google accepts either proof, so both are optional and the caller fills in the one it has.
    std::optional<std::string> ServerAuthCode;
    std::optional<std::string> AccessToken;
    bool CreateAccount = false;
};
PF_WIRE_RECORD(LoginWithGoogleAccountRequest, TitleId, ServerAuthCode, AccessToken, CreateAccount)
struct LoginWithSteamRequest { std::string TitleId; std::string SteamTicket; bool CreateAccount = false; };
PF_WIRE_RECORD(LoginWithSteamRequest, TitleId, SteamTicket, CreateAccount)
struct LoginResult {
    std::string SessionTicket;
    std::string PlayFabId;
    // Tells a first sign-in from a returning one when the request had CreateAccount set.
    bool NewlyCreated = false;
    std::optional<std::string> LastLoginTime;
    std::optional<GetPlayerCombinedInfoResultPayload> InfoResultPayload;
};
PF_WIRE_RECORD(LoginResult, SessionTicket, PlayFabId, NewlyCreated, LastLoginTime, InfoResultPayload)
struct RegisterPlayFabUserRequest { std::string TitleId; std::string Username; std::string Email; std::string Password; bool RequireBothUsernameAndEmail = false; };
// With RequireBothUsernameAndEmail false, a username or an email alone is enough to register.
PF_WIRE_RECORD(RegisterPlayFabUserRequest, TitleId, Username, Email, Password, RequireBothUsernameAndEmail)
struct RegisterPlayFabUserResult { std::string PlayFabId; std::string SessionTicket; std::string Username; };
// Carries a SessionTicket of its own, so a new user needs no separate login, but has no
// InfoResultPayload as LoginResult does.
PF_WIRE_RECORD(RegisterPlayFabUserResult, PlayFabId, SessionTicket, Username)

// ---- linking and unlinking -----------------------------------------------------------
struct LinkCustomIDRequest { std::optional<std::string> CustomId; bool ForceLink = false; };
// With ForceLink false, an identity that another account holds is refused; with true it is taken
// from that account and linked to this one. The link records name no title or player, because the
// session tells which account is meant.
PF_WIRE_RECORD(LinkCustomIDRequest, CustomId, ForceLink)
struct LinkFacebookAccountRequest { std::string AccessToken; bool ForceLink = false; };
PF_WIRE_RECORD(LinkFacebookAccountRequest, AccessToken, ForceLink)
struct LinkGameCenterAccountRequest { std::string GameCenterId; bool ForceLink = false; };
PF_WIRE_RECORD(LinkGameCenterAccountRequest, GameCenterId, ForceLink)
struct LinkAndroidDeviceIDRequest { std::string AndroidDeviceId; bool ForceLink = false; };
PF_WIRE_RECORD(LinkAndroidDeviceIDRequest, AndroidDeviceId, ForceLink)
struct LinkGoogleAccountRequest { std::optional<std::string> ServerAuthCode; std::optional<std::string> AccessToken; bool ForceLink = false; };
PF_WIRE_RECORD(LinkGoogleAccountRequest, ServerAuthCode, AccessToken, ForceLink)
struct LinkSteamAccountRequest { std::string SteamTicket; bool ForceLink = false; };
PF_WIRE_RECORD(LinkSteamAccountRequest, SteamTicket, ForceLink)
struct LinkAccountResult {};
PF_WIRE_EMPTY(LinkAccountResult)
struct UnlinkAccountRequest {};
// Holds no id, so the kind of identity to remove has to come from the call that sends it.
PF_WIRE_EMPTY(UnlinkAccountRequest)
struct UnlinkAccountResult {};
PF_WIRE_EMPTY(UnlinkAccountResult)

// ---- the identities an account carries ------------------------------------------------
struct UserCustomIdInfo { std::optional<std::string> CustomId; };
// The id is optional inside a record that is itself optional in UserAccountInfo, so a reader tests
// both levels.
PF_WIRE_RECORD(UserCustomIdInfo, CustomId)
struct UserFacebookInfo { std::optional<std::string> FacebookId; };
PF_WIRE_RECORD(UserFacebookInfo, FacebookId)
struct UserSteamInfo { std::optional<std::string> SteamId; };
// Kept as text because a 17-digit Steam id is above 2^53 (9007199254740992), where a double no
// longer holds every whole number.
PF_WIRE_RECORD(UserSteamInfo, SteamId)
struct UserKongregateInfo { std::optional<std::string> KongregateId; };
PF_WIRE_RECORD(UserKongregateInfo, KongregateId)
struct UserTwitchInfo { std::optional<std::string> TwitchId; };
PF_WIRE_RECORD(UserTwitchInfo, TwitchId)
struct UserGoogleInfo { std::optional<std::string> GoogleId; };
PF_WIRE_RECORD(UserGoogleInfo, GoogleId)
struct UserGameCenterInfo { std::optional<std::string> GameCenterId; };
PF_WIRE_RECORD(UserGameCenterInfo, GameCenterId)
struct UserIosDeviceInfo { std::optional<std::string> IosDeviceId; };
PF_WIRE_RECORD(UserIosDeviceInfo, IosDeviceId)
struct UserAndroidDeviceInfo { std::optional<std::string> AndroidDeviceId; };
PF_WIRE_RECORD(UserAndroidDeviceInfo, AndroidDeviceId)
struct UserPsnInfo { std::optional<std::string> PsnAccountId; };
PF_WIRE_RECORD(UserPsnInfo, PsnAccountId)
struct UserXboxInfo { std::optional<std::string> XboxUserId; };
PF_WIRE_RECORD(UserXboxInfo, XboxUserId)

} // namespace PlayFab::ClientModels
