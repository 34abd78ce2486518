/*
 * Turns each named client call into a typed POST-style exchange: the record becomes JSON, the
 * method's name becomes the path, and PlayFabHttp::MakeTypedCall gets both with the callbacks. All
 * the named methods funnel through the Call template, and the class keeps no state of its own. The
 * session is chosen by the AuthKind argument, which defaults to the session ticket, so a player
 * has to be signed in before the calls made with that default.
 */
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "services/backend/ClientModels.h"
#include "services/backend/PlayFabHttp.h"

namespace PlayFab {

// The backend's client calls: each sends one request with the global session
// (sign-in calls without one) and answers once on the main thread, through
// onSuccess with the typed result or onError. A result that does not match its
// record is answered as a JsonParseError. Main thread only.
class PlayFabClientAPI {
public:
    template <class Result> using Callback = std::function<void(const Result&)>;

    // Result comes first because callers must name it: a lambda passed as onSuccess gives the
    // compiler nothing to deduce it from. Request is deduced from the argument.
    template <class Result, class Request>
    static void Call(std::string_view name, const Request& request, Callback<Result> onSuccess, ErrorCallback onError,
                     AuthKind auth = AuthKind::SessionTicket) {
        // "GetTime" becomes "/Client/GetTime". The request is converted to JSON here, so the
        // caller's record may go away once Call returns.
        PlayFabHttp::MakeTypedCall<Result>(std::string("/Client/") + std::string(name), nlohmann::json(request), auth, {},
                                           std::move(onSuccess), std::move(onError));
    }

// #Name makes the path from the method's own name, so the two cannot drift apart, and a misspelt
// Name would send the call to a wrong path. The macro passes no AuthKind, so it suits only calls
// that need a session.
#define PF_CLIENT_CALL_(Name, Request, Result)                                                              \
    static void Name(const ClientModels::Request& request, Callback<ClientModels::Result> onSuccess, ErrorCallback onError) { \
        Call<ClientModels::Result>(#Name, request, std::move(onSuccess), std::move(onError));                 \
    }
    static void LoginWithCustomID(const ClientModels::LoginWithCustomIDRequest& request, Callback<ClientModels::LoginResult> onSuccess,
                                  ErrorCallback onError) {
        // Written out by hand because AuthKind::None must be passed: there is no ticket before the
        // login answers.
        Call<ClientModels::LoginResult>("LoginWithCustomID", request, std::move(onSuccess), std::move(onError), AuthKind::None);
    }
    // Calls may share records and differ only in path: GetUserData, GetUserReadOnlyData and
    // GetUserPublisherData all take a GetUserDataRequest. GetFriendLeaderboard likewise answers
    // with the plain GetLeaderboardResult.
    PF_CLIENT_CALL_(ExecuteCloudScript, ExecuteCloudScriptRequest, ExecuteCloudScriptResult)
    PF_CLIENT_CALL_(GetUserData, GetUserDataRequest, GetUserDataResult)
    PF_CLIENT_CALL_(GetUserReadOnlyData, GetUserDataRequest, GetUserDataResult)
    PF_CLIENT_CALL_(GetUserPublisherData, GetUserDataRequest, GetUserDataResult)
    PF_CLIENT_CALL_(UpdateUserData, UpdateUserDataRequest, UpdateUserDataResult)
    PF_CLIENT_CALL_(UpdateUserPublisherData, UpdateUserDataRequest, UpdateUserDataResult)
    PF_CLIENT_CALL_(GetTitleData, GetTitleDataRequest, GetTitleDataResult)
    PF_CLIENT_CALL_(GetTitleNews, GetTitleNewsRequest, GetTitleNewsResult)
    PF_CLIENT_CALL_(UpdateUserTitleDisplayName, UpdateUserTitleDisplayNameRequest, UpdateUserTitleDisplayNameResult)
    PF_CLIENT_CALL_(WritePlayerEvent, WriteClientPlayerEventRequest, WriteEventResponse)
    PF_CLIENT_CALL_(AndroidDevicePushNotificationRegistration, AndroidDevicePushNotificationRegistrationRequest,
                    AndroidDevicePushNotificationRegistrationResult)
    PF_CLIENT_CALL_(GetFriendsList, GetFriendsListRequest, GetFriendsListResult)
    PF_CLIENT_CALL_(AddFriend, AddFriendRequest, AddFriendResult)
    PF_CLIENT_CALL_(RemoveFriend, RemoveFriendRequest, RemoveFriendResult)
    PF_CLIENT_CALL_(SetFriendTags, SetFriendTagsRequest, SetFriendTagsResult)
    PF_CLIENT_CALL_(GetAccountInfo, GetAccountInfoRequest, GetAccountInfoResult)
    PF_CLIENT_CALL_(GetPlayFabIDsFromKongregateIDs, GetPlayFabIDsFromKongregateIDsRequest, GetPlayFabIDsFromKongregateIDsResult)
    PF_CLIENT_CALL_(GetTime, GetTimeRequest, GetTimeResult)
    PF_CLIENT_CALL_(UpdatePlayerStatistics, UpdatePlayerStatisticsRequest, UpdatePlayerStatisticsResult)
    PF_CLIENT_CALL_(GetLeaderboard, GetLeaderboardRequest, GetLeaderboardResult)
    PF_CLIENT_CALL_(GetLeaderboardAroundPlayer, GetLeaderboardAroundPlayerRequest, GetLeaderboardAroundPlayerResult)
    PF_CLIENT_CALL_(GetFriendLeaderboard, GetFriendLeaderboardRequest, GetLeaderboardResult)
    PF_CLIENT_CALL_(GetFriendLeaderboardAroundPlayer, GetFriendLeaderboardAroundPlayerRequest, GetFriendLeaderboardAroundPlayerResult)
    PF_CLIENT_CALL_(GetUserInventory, GetUserInventoryRequest, GetUserInventoryResult)
    PF_CLIENT_CALL_(ConsumeItem, ConsumeItemRequest, ConsumeItemResult)
    PF_CLIENT_CALL_(GetCatalogItems, GetCatalogItemsRequest, GetCatalogItemsResult)
#undef PF_CLIENT_CALL_
};

} // namespace PlayFab
