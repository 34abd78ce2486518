/*
 * Declares the typed requests and results that PlayFabClientAPI turns into JSON and reads back,
 * each with a macro line naming its fields. std::optional marks a value that may be absent, which
 * a plain 0, false or empty text could not show, and nlohmann::json marks a value whose shape the
 * scripts or the title decide. Small records come before the ones that hold them, since a member's
 * type must be complete. Ids link the calls: a value read from one result, such as ItemInstanceId
 * or FriendPlayFabId, goes into the next request.
 */
#pragma once

// The records of the backend's client calls, named by the API's names and
// fields. Times are ISO-8601 texts as the wire carries them.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/backend/AuthModels.h"
#include "services/backend/WireRecord.h"

namespace PlayFab::ClientModels {

// The numbers stay inside the program; the JSON carries the names mapped below.
enum class UserDataPermission { Private = 0, Public = 1 };
enum class CloudScriptRevisionOption { Live = 0, Latest = 1, Specific = 2 };
// Both mappings must stay in the enums' namespace, where the JSON library looks them up. A text
// that matches no pair reads as the first pair, so an unknown permission becomes Private and an
// unknown revision option Live; keep those first.
NLOHMANN_JSON_SERIALIZE_ENUM(UserDataPermission, {{UserDataPermission::Private, "Private"}, {UserDataPermission::Public, "Public"}})
NLOHMANN_JSON_SERIALIZE_ENUM(CloudScriptRevisionOption,
                             {{CloudScriptRevisionOption::Live, "Live"}, {CloudScriptRevisionOption::Latest, "Latest"},
                              {CloudScriptRevisionOption::Specific, "Specific"}})

// ---- cloud functions --------------------------------------------------------
struct ExecuteCloudScriptRequest {
    std::string FunctionName;
    std::optional<CloudScriptRevisionOption> RevisionSelection;
    // Goes with RevisionSelection: Specific with 12 here runs revision 12, while Live and Latest
    // need no number.
    std::optional<int> SpecificRevision;
    // Any JSON shape the function expects; left alone it is null.
    nlohmann::json FunctionParameter;
    std::optional<bool> GeneratePlayStreamEvent;
};
PF_WIRE_RECORD(ExecuteCloudScriptRequest, FunctionName, RevisionSelection, SpecificRevision, FunctionParameter, GeneratePlayStreamEvent)
struct ScriptExecutionError { std::string Error; std::string Message; std::string StackTrace; };
PF_WIRE_RECORD(ScriptExecutionError, Error, Message, StackTrace)
struct LogStatement { std::string Level; std::string Message; nlohmann::json Data; };
PF_WIRE_RECORD(LogStatement, Level, Message, Data)
struct ExecuteCloudScriptResult {
    std::string FunctionName;
    // Whatever the script returned, null included, so check the type before reading fields from
    // it.
    nlohmann::json FunctionResult;
    // A script that throws still counts as an answered call: the result arrives through onSuccess
    // with Error set. Test this before using FunctionResult.
    std::optional<ScriptExecutionError> Error;
    double ExecutionTimeSeconds = 0;
    std::vector<LogStatement> Logs;
    // The revision that really ran, which the caller cannot know beforehand under Live or Latest.
    int Revision = 0;
};
PF_WIRE_RECORD(ExecuteCloudScriptResult, FunctionName, FunctionResult, Error, ExecutionTimeSeconds, Logs, Revision)

// ---- user, title and publisher data -----------------------------------------
struct GetUserDataRequest { std::optional<std::vector<std::string>> Keys; std::optional<std::string> PlayFabId; };
// Without Keys the backend returns all the data, and without PlayFabId it reads the signed-in
// player's own.
PF_WIRE_RECORD(GetUserDataRequest, Keys, PlayFabId)
struct UserDataRecord { std::string Value; std::string LastUpdated; std::optional<UserDataPermission> Permission; };
// Value is always text, so a stored JSON object needs a second parse by the caller.
PF_WIRE_RECORD(UserDataRecord, Value, LastUpdated, Permission)
struct GetUserDataResult { std::map<std::string, UserDataRecord> Data; std::uint32_t DataVersion = 0; };
// A key the player does not have is simply absent from Data. Callbacks get the result as const, so
// look keys up with find, since operator[] does not compile there.
PF_WIRE_RECORD(GetUserDataResult, Data, DataVersion)
struct UpdateUserDataRequest {
    // Only the keys named here are written; the player's other keys keep their values.
    std::map<std::string, std::string> Data;
    // Deletion needs its own list because a std::string in Data cannot be null.
    std::optional<std::vector<std::string>> KeysToRemove;
    // One permission covers every key written by the request, so private and public keys need
    // separate requests.
    std::optional<UserDataPermission> Permission;
};
PF_WIRE_RECORD(UpdateUserDataRequest, Data, KeysToRemove, Permission)
struct UpdateUserDataResult { std::uint32_t DataVersion = 0; };
PF_WIRE_RECORD(UpdateUserDataResult, DataVersion)
struct GetTitleDataRequest { std::optional<std::vector<std::string>> Keys; };
PF_WIRE_RECORD(GetTitleDataRequest, Keys)
struct GetTitleDataResult { std::map<std::string, std::string> Data; };
// Maps straight to the text, without the time and permission that UserDataRecord adds for player
// data.
PF_WIRE_RECORD(GetTitleDataResult, Data)
struct GetTitleNewsRequest { std::optional<int> Count; };
PF_WIRE_RECORD(GetTitleNewsRequest, Count)
struct TitleNewsItem { std::string NewsId; std::string Title; std::string Body; std::string Timestamp; };
PF_WIRE_RECORD(TitleNewsItem, NewsId, Title, Body, Timestamp)
struct GetTitleNewsResult { std::vector<TitleNewsItem> News; };
PF_WIRE_RECORD(GetTitleNewsResult, News)

// ---- account, social and time -------------------------------------------------
struct UpdateUserTitleDisplayNameRequest { std::string DisplayName; };
PF_WIRE_RECORD(UpdateUserTitleDisplayNameRequest, DisplayName)
struct UpdateUserTitleDisplayNameResult { std::string DisplayName; };
// Returns the name as the backend stored it, which is the one to display.
PF_WIRE_RECORD(UpdateUserTitleDisplayNameResult, DisplayName)
struct WriteClientPlayerEventRequest { std::string EventName; std::map<std::string, nlohmann::json> Body; };
// Body takes JSON values, so numbers and nested objects keep their types, unlike the texts in
// UpdateUserDataRequest.
PF_WIRE_RECORD(WriteClientPlayerEventRequest, EventName, Body)
struct WriteEventResponse { std::string EventId; };
PF_WIRE_RECORD(WriteEventResponse, EventId)
struct AndroidDevicePushNotificationRegistrationRequest {
    std::string DeviceToken;
    std::optional<bool> SendPushNotificationConfirmation;
    std::optional<std::string> ConfirmationMessage;
};
PF_WIRE_RECORD(AndroidDevicePushNotificationRegistrationRequest, DeviceToken, SendPushNotificationConfirmation, ConfirmationMessage)
struct AndroidDevicePushNotificationRegistrationResult {};
PF_WIRE_EMPTY(AndroidDevicePushNotificationRegistrationResult)
struct GetFriendsListRequest { std::optional<bool> IncludeSteamFriends; std::optional<bool> IncludeFacebookFriends; };
// An optional bool has three states: unset leaves the choice to the backend, while false and true
// state it.
PF_WIRE_RECORD(GetFriendsListRequest, IncludeSteamFriends, IncludeFacebookFriends)
struct FriendInfo { std::string FriendPlayFabId; std::string TitleDisplayName; std::string Username; std::vector<std::string> Tags; };
// FriendPlayFabId is the id that the remove and tag requests below take.
PF_WIRE_RECORD(FriendInfo, FriendPlayFabId, TitleDisplayName, Username, Tags)
struct GetFriendsListResult { std::vector<FriendInfo> Friends; };
PF_WIRE_RECORD(GetFriendsListResult, Friends)
struct AddFriendRequest { std::string FriendPlayFabId; };
PF_WIRE_RECORD(AddFriendRequest, FriendPlayFabId)
struct AddFriendResult { bool Created = false; };
PF_WIRE_RECORD(AddFriendResult, Created)
struct RemoveFriendRequest { std::string FriendPlayFabId; };
PF_WIRE_RECORD(RemoveFriendRequest, FriendPlayFabId)
struct RemoveFriendResult {};
PF_WIRE_EMPTY(RemoveFriendResult)
struct SetFriendTagsRequest { std::string FriendPlayFabId; std::vector<std::string> Tags; };
// Tags replaces the whole list. To add "b" to a friend tagged "a", send both "a" and "b"; sending
// "b" alone drops "a".
PF_WIRE_RECORD(SetFriendTagsRequest, FriendPlayFabId, Tags)
struct SetFriendTagsResult {};
PF_WIRE_EMPTY(SetFriendTagsResult)
struct GetAccountInfoRequest { std::string PlayFabId; std::string Username; std::string TitleDisplayName; std::string Email; };
// Four ways to name one account, of which one is enough. They are plain texts, so a field left
// alone is empty rather than absent.
PF_WIRE_RECORD(GetAccountInfoRequest, PlayFabId, Username, TitleDisplayName, Email)
struct UserTitleInfo { std::string DisplayName; std::string Created; };
PF_WIRE_RECORD(UserTitleInfo, DisplayName, Created)
struct UserAccountInfo {
    std::string PlayFabId;
    std::optional<std::string> Username;
    // When the account was made; TitleInfo.Created is when the player first joined this title,
    // which can be later.
    std::string Created;
    UserTitleInfo TitleInfo;
    // Each identity is present only if the account has it linked.
    std::optional<UserCustomIdInfo> CustomIdInfo;
    std::optional<UserFacebookInfo> FacebookInfo;
    std::optional<UserSteamInfo> SteamInfo;
    std::optional<UserKongregateInfo> KongregateInfo;
    std::optional<UserTwitchInfo> TwitchInfo;
    std::optional<UserGoogleInfo> GoogleInfo;
    std::optional<UserGameCenterInfo> GameCenterInfo;
    std::optional<UserIosDeviceInfo> IosDeviceInfo;
    std::optional<UserAndroidDeviceInfo> AndroidDeviceInfo;
    std::optional<UserPsnInfo> PsnInfo;
    std::optional<UserXboxInfo> XboxInfo;
};
// A further identity takes three edits: its record in AuthModels.h, the optional member above and
// its name in this list.
PF_WIRE_RECORD(UserAccountInfo, PlayFabId, Username, Created, TitleInfo, CustomIdInfo, FacebookInfo, SteamInfo, KongregateInfo, TwitchInfo, GoogleInfo,
               GameCenterInfo, IosDeviceInfo, AndroidDeviceInfo, PsnInfo, XboxInfo)
struct GetAccountInfoResult { std::optional<UserAccountInfo> AccountInfo; };
PF_WIRE_RECORD(GetAccountInfoResult, AccountInfo)
struct GetPlayFabIDsFromKongregateIDsRequest { std::vector<std::string> KongregateIDs; };
PF_WIRE_RECORD(GetPlayFabIDsFromKongregateIDsRequest, KongregateIDs)
struct KongregatePlayFabIdPair { std::string KongregateId; std::string PlayFabId; };
PF_WIRE_RECORD(KongregatePlayFabIdPair, KongregateId, PlayFabId)
struct GetPlayFabIDsFromKongregateIDsResult { std::vector<KongregatePlayFabIdPair> Data; };
// Match the pairs by KongregateId rather than by their place in the request's list.
PF_WIRE_RECORD(GetPlayFabIDsFromKongregateIDsResult, Data)
struct GetTimeRequest {};
PF_WIRE_EMPTY(GetTimeRequest)
struct GetTimeResult { std::string Time; };
PF_WIRE_RECORD(GetTimeResult, Time)

// ---- statistics and leaderboards ----------------------------------------------
struct StatisticUpdate { std::string StatisticName; int Value = 0; std::optional<std::uint32_t> Version; };
// Version is optional because 0 is a valid version number and could not stand for "not given".
PF_WIRE_RECORD(StatisticUpdate, StatisticName, Value, Version)
struct UpdatePlayerStatisticsRequest { std::vector<StatisticUpdate> Statistics; };
PF_WIRE_RECORD(UpdatePlayerStatisticsRequest, Statistics)
struct UpdatePlayerStatisticsResult {};
PF_WIRE_EMPTY(UpdatePlayerStatisticsResult)
struct PlayerLeaderboardEntry { std::string PlayFabId; std::string DisplayName; int Position = 0; int StatValue = 0; nlohmann::json Profile; };
// Position counts from 0, so the leader has 0 and the rank to display is Position + 1.
PF_WIRE_RECORD(PlayerLeaderboardEntry, PlayFabId, DisplayName, Position, StatValue, Profile)
struct GetLeaderboardRequest { std::string StatisticName; int StartPosition = 0; std::optional<int> MaxResultsCount; std::optional<int> Version; };
// StartPosition counts from 0 as well: with MaxResultsCount 20, the second page starts at 20 and
// covers positions 20 to 39.
PF_WIRE_RECORD(GetLeaderboardRequest, StatisticName, StartPosition, MaxResultsCount, Version)
struct GetLeaderboardResult { std::vector<PlayerLeaderboardEntry> Leaderboard; int Version = 0; };
// Passing this Version into the request for the next page keeps both pages on the same run of the
// statistic, even if it resets in between.
PF_WIRE_RECORD(GetLeaderboardResult, Leaderboard, Version)
struct GetLeaderboardAroundPlayerRequest {
    std::string StatisticName;
    std::optional<int> MaxResultsCount;
    std::optional<int> Version;
    // The player at the centre of the returned window, the signed-in one when unset; that is why
    // there is no StartPosition.
    std::optional<std::string> PlayFabId;
};
PF_WIRE_RECORD(GetLeaderboardAroundPlayerRequest, StatisticName, MaxResultsCount, Version, PlayFabId)
struct GetLeaderboardAroundPlayerResult { std::vector<PlayerLeaderboardEntry> Leaderboard; int Version = 0; };
PF_WIRE_RECORD(GetLeaderboardAroundPlayerResult, Leaderboard, Version)
struct GetFriendLeaderboardRequest {
    std::string StatisticName;
    int StartPosition = 0;
    std::optional<int> MaxResultsCount;
    std::optional<bool> IncludeFacebookFriends;
    std::optional<bool> IncludeSteamFriends;
    std::optional<int> Version;
};
PF_WIRE_RECORD(GetFriendLeaderboardRequest, StatisticName, StartPosition, MaxResultsCount, IncludeFacebookFriends, IncludeSteamFriends, Version)
struct GetFriendLeaderboardAroundPlayerRequest {
    std::string StatisticName;
    std::optional<int> MaxResultsCount;
    std::optional<bool> IncludeFacebookFriends;
    std::optional<bool> IncludeSteamFriends;
    std::optional<int> Version;
    std::optional<std::string> PlayFabId;
};
PF_WIRE_RECORD(GetFriendLeaderboardAroundPlayerRequest, StatisticName, MaxResultsCount, IncludeFacebookFriends, IncludeSteamFriends, Version, PlayFabId)
struct GetFriendLeaderboardAroundPlayerResult { std::vector<PlayerLeaderboardEntry> Leaderboard; int Version = 0; };
// Same fields as GetLeaderboardAroundPlayerResult but a separate type, so a std::function taking
// one does not fit the other.
PF_WIRE_RECORD(GetFriendLeaderboardAroundPlayerResult, Leaderboard, Version)

// ---- inventory and catalogue ----------------------------------------------------
struct ItemInstance {
    std::string ItemId;
    // Names this one stack the player owns, whereas ItemId names the catalogue entry. Two stacks
    // of the same potion share an ItemId and differ here.
    std::string ItemInstanceId;
    std::string ItemClass;
    std::string CatalogVersion;
    std::string PurchaseDate;
    // Unset means the item has no count of uses, which is not the same as 0 left.
    std::optional<int> RemainingUses;
    std::map<std::string, std::string> CustomData;
};
PF_WIRE_RECORD(ItemInstance, ItemId, ItemInstanceId, ItemClass, CatalogVersion, PurchaseDate, RemainingUses, CustomData)
struct GetUserInventoryRequest {};
PF_WIRE_EMPTY(GetUserInventoryRequest)
struct GetUserInventoryResult { std::vector<ItemInstance> Inventory; std::map<std::string, int> VirtualCurrency; };
// Balances are keyed by currency code, and they are signed while catalogue prices are unsigned.
PF_WIRE_RECORD(GetUserInventoryResult, Inventory, VirtualCurrency)
struct ConsumeItemRequest { std::string ItemInstanceId; int ConsumeCount = 0; };
// ConsumeCount starts at 0, so the caller has to set it. Taking 2 from a stack with 5 uses gives
// RemainingUses 3 in the result.
PF_WIRE_RECORD(ConsumeItemRequest, ItemInstanceId, ConsumeCount)
struct ConsumeItemResult { std::string ItemInstanceId; int RemainingUses = 0; };
PF_WIRE_RECORD(ConsumeItemResult, ItemInstanceId, RemainingUses)
struct CatalogItemConsumableInfo { std::optional<int> UsageCount; };
PF_WIRE_RECORD(CatalogItemConsumableInfo, UsageCount)
struct CatalogItem {
    std::string ItemId;
    std::string ItemClass;
    std::string CatalogVersion;
    std::string DisplayName;
    std::string Description;
    // Convert before comparing with a balance: an int of -1 compared with a uint32 turns into
    // 4294967295 and would seem to cover any price.
    std::map<std::string, std::uint32_t> VirtualCurrencyPrices;
    // One text for the entry, unlike the key and value map of an ItemInstance.
    std::string CustomData;
    // Empty for an item that is not used up.
    std::optional<CatalogItemConsumableInfo> Consumable;
};
PF_WIRE_RECORD(CatalogItem, ItemId, ItemClass, CatalogVersion, DisplayName, Description, VirtualCurrencyPrices, CustomData, Consumable)
struct GetCatalogItemsRequest { std::optional<std::string> CatalogVersion; };
// Unset asks for the title's default catalogue.
PF_WIRE_RECORD(GetCatalogItemsRequest, CatalogVersion)
struct GetCatalogItemsResult { std::vector<CatalogItem> Catalog; };
PF_WIRE_RECORD(GetCatalogItemsResult, Catalog)

} // namespace PlayFab::ClientModels
