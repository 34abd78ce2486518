/*
 * Defines what the operator's server calls send and receive, as plain records with JSON mappings.
 * PlayFabServerAPI converts a request record to JSON, and MakeTypedCall fills the result record
 * from the envelope's data. Optional members separate "absent" from an empty value; plain members
 * are written even when empty and keep their defaults when the answer lacks them.
 */
#pragma once

// The records of the backend's server calls (operator builds only).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/backend/ClientModels.h"

namespace PlayFab::ServerModels {

using ClientModels::ItemInstance;
using ClientModels::UserDataPermission;
using ClientModels::UserDataRecord;

struct PlayerProfileViewConstraints {
    bool ShowDisplayName = false;
    bool ShowCreated = false;
    bool ShowLastLogin = false;
    bool ShowBannedUntil = false;
    bool ShowAvatarUrl = false;
};
PF_WIRE_RECORD(PlayerProfileViewConstraints, ShowDisplayName, ShowCreated, ShowLastLogin, ShowBannedUntil, ShowAvatarUrl)
struct GetPlayerProfileRequest { std::string PlayFabId; std::optional<PlayerProfileViewConstraints> ProfileConstraints; };
PF_WIRE_RECORD(GetPlayerProfileRequest, PlayFabId, ProfileConstraints)
struct PlayerProfileModel {
    std::string PlayerId;
    std::string DisplayName;
    // Unset when the answer has no value or null; DisplayName above reads as an empty string in
    // that case.
    std::optional<std::string> Created;
    std::optional<std::string> LastLogin;
    std::optional<std::string> BannedUntil;
    std::optional<std::string> AvatarUrl;
};
PF_WIRE_RECORD(PlayerProfileModel, PlayerId, DisplayName, Created, LastLogin, BannedUntil, AvatarUrl)
struct GetPlayerProfileResult { std::optional<PlayerProfileModel> PlayerProfile; };
PF_WIRE_RECORD(GetPlayerProfileResult, PlayerProfile)

struct GetUserDataRequest { std::string PlayFabId; std::optional<std::vector<std::string>> Keys; };
// Unset Keys is left out of the request, while an empty list is sent as [], so the two are
// different requests.
PF_WIRE_RECORD(GetUserDataRequest, PlayFabId, Keys)
struct GetUserDataResult { std::string PlayFabId; std::optional<std::map<std::string, UserDataRecord>> Data; };
PF_WIRE_RECORD(GetUserDataResult, PlayFabId, Data)

struct GetPlayerCombinedInfoRequestParams { bool GetUserReadOnlyData = false; };
PF_WIRE_RECORD(GetPlayerCombinedInfoRequestParams, GetUserReadOnlyData)
struct GetPlayerCombinedInfoRequest { std::string PlayFabId; GetPlayerCombinedInfoRequestParams InfoRequestParameters; };
// InfoRequestParameters is not optional, so a default request still sends
// {"GetUserReadOnlyData":false}.
PF_WIRE_RECORD(GetPlayerCombinedInfoRequest, PlayFabId, InfoRequestParameters)
struct GetPlayerCombinedInfoResultPayload { std::optional<std::map<std::string, UserDataRecord>> UserReadOnlyData; };
PF_WIRE_RECORD(GetPlayerCombinedInfoResultPayload, UserReadOnlyData)
struct GetPlayerCombinedInfoResult { std::string PlayFabId; std::optional<GetPlayerCombinedInfoResultPayload> InfoResultPayload; };
PF_WIRE_RECORD(GetPlayerCombinedInfoResult, PlayFabId, InfoResultPayload)

struct UpdateUserDataRequest {
    std::string PlayFabId;
    std::map<std::string, std::string> Data;
    // Left out when unset, unlike Data, which is sent as {} when there is nothing to write.
    std::optional<std::vector<std::string>> KeysToRemove;
    std::optional<UserDataPermission> Permission;
};
PF_WIRE_RECORD(UpdateUserDataRequest, PlayFabId, Data, KeysToRemove, Permission)
struct UpdateUserDataResult { std::uint32_t DataVersion = 0; };
// A version of -1 or 4294967296 does not fit the member and becomes a JsonParseError; a missing
// one reads as 0.
PF_WIRE_RECORD(UpdateUserDataResult, DataVersion)

struct GetTitleDataRequest { std::optional<std::vector<std::string>> Keys; };
PF_WIRE_RECORD(GetTitleDataRequest, Keys)
struct GetTitleDataResult { std::optional<std::map<std::string, std::string>> Data; };
PF_WIRE_RECORD(GetTitleDataResult, Data)

struct GetUserInventoryRequest { std::string PlayFabId; };
PF_WIRE_RECORD(GetUserInventoryRequest, PlayFabId)
struct GetUserInventoryResult { std::string PlayFabId; std::vector<ItemInstance> Inventory; std::map<std::string, int> VirtualCurrency; };
// One balance of 2147483648 does not fit an int and fails the whole answer, so no partly read
// inventory reaches onSuccess.
PF_WIRE_RECORD(GetUserInventoryResult, PlayFabId, Inventory, VirtualCurrency)
struct RevokeInventoryItemRequest { std::string PlayFabId; std::string ItemInstanceId; };
PF_WIRE_RECORD(RevokeInventoryItemRequest, PlayFabId, ItemInstanceId)
struct RevokeInventoryResult {};
// Nothing is read from the answer, yet the envelope must hold "data" for the call to count as a
// success.
PF_WIRE_EMPTY(RevokeInventoryResult)

} // namespace PlayFab::ServerModels
