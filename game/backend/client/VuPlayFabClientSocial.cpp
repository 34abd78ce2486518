// Display name, player events, push registration, friends, account lookup and server time.
#include "backend/client/VuPlayFabClient.h"
#include "backend/client/VuPlayFabClientLog.h"
#include "core/base/VuLogger.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"

namespace Hexling::Unity {

using namespace PlayFab::ClientModels;
using Core::VuLogger;

namespace {
// Builds the success handler for requests that only log a line and pass the whole result on.
// Result can't be deduced from the arguments, so each call site names it, while Callback is
// deduced. The handler keeps line as a bare pointer and reads it when the answer arrives, so pass
// a string literal or other text that outlives the request. An empty callback is skipped.
template <class Result, class Callback>
auto Success(Callback callback, const char* line) {
    return [callback, line](const Result& result) {
        VuLogger::Log(kCategory, line);
        if (callback) callback(result, std::nullopt);
    };
}
} // namespace

// Stores the name the server returns rather than the one requested, so the local copy follows what
// the backend accepted. The failure handler is given only the callback, not the client, so a
// failed change leaves the stored name as it was.
Engine::Routine VuPlayFabClient::SetDisplayNameAsync(std::string displayName, ChangeDisplayNameCallback callback) {
    // Held by the success lambda, so the client is still alive when the answer writes to it.
    auto self = shared_from_this();
    return Frame<UpdateUserTitleDisplayNameResult>(
        self, "UpdateUserTitleDisplayName", UpdateUserTitleDisplayNameRequest{displayName},
        [self, callback](const UpdateUserTitleDisplayNameResult& result) {
            // Done before the callback runs, so code in the callback that asks the client for its
            // name works with the new one.
            self->setDisplayName(result.DisplayName);
            VuLogger::LogFormat(kCategory, "[VuPlayFabClient] Successfully changed user's display name to {0}", result.DisplayName);
            if (callback) callback(result.DisplayName, std::nullopt);
        },
        Failure(callback, "[VuPlayFabClient] Error changing user's display name: {0}, \"{1}\""));
}

// Takes no callback, so the log is the one place where the outcome shows. eventName is copied into
// the request, not moved, because the success lambda captures it in the same argument list, where
// the order of evaluation is not fixed. eventBody is used once and can be moved.
Engine::Routine VuPlayFabClient::SendPlayerEventAsync(std::string eventName, std::map<std::string, nlohmann::json> eventBody) {
    return Frame<WriteEventResponse>(
        shared_from_this(), "WritePlayerEvent", WriteClientPlayerEventRequest{eventName, std::move(eventBody)},
        [eventName](const WriteEventResponse&) { VuLogger::LogFormat(kCategory, "[VuPlayFabClient] Successfully sent player event `{0}`", eventName); },
        [](const PlayFabError& error) {
            VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Error sending player event: {0}, \"{1}\"", ErrorCodeName(error), error.ErrorMessage);
        });
}

// The callback receives just an optional error: nullopt means the device was registered.
Engine::Routine VuPlayFabClient::RegisterForPushNotificationsAsync(std::string deviceToken, RegisterForPushNotificationsCallback callback) {
    AndroidDevicePushNotificationRegistrationRequest request{std::move(deviceToken), true, "[PlayFab Sandbox] Device registered successfully"};
    return Frame<AndroidDevicePushNotificationRegistrationResult>(
        shared_from_this(), "AndroidDevicePushNotificationRegistration", std::move(request),
        [callback](const AndroidDevicePushNotificationRegistrationResult&) {
            VuLogger::Log(kCategory, "[VuPlayFabClient] Successfully registered device for push notifications");
            if (callback) callback(std::nullopt);
        },
        [callback](const PlayFabError& error) {
            VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Error registering device for push notifications: {0}, \"{1}\"", ErrorCodeName(error),
                                     error.ErrorMessage);
            if (callback) callback(error);
        });
}

// Refreshes the client's cached m_friends as well as answering the callback. Both flags go into
// the request as given, so an unset flag stays unset instead of turning into false.
Engine::Routine VuPlayFabClient::GetFriendsListAsync(std::optional<bool> includeSteamFriends, std::optional<bool> includeFacebookFriends,
                                                     GetFriendsListCallback callback) {
    auto self = shared_from_this();
    return Frame<GetFriendsListResult>(
        self, "GetFriendsList", GetFriendsListRequest{includeSteamFriends, includeFacebookFriends},
        [self, callback](const GetFriendsListResult& result) {
            self->m_friends = result.Friends;
            VuLogger::Log(kCategory, "[VuPlayFabClient] Successfully download friends list");
            if (callback) callback(result, std::nullopt);
        },
        [self, callback](const PlayFabError& error) {
            VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Failed to download friends list. Error {0}, \"{1}\"", ErrorCodeName(error), error.ErrorMessage);
            // A failed download empties the cache rather than keeping the old list. An empty
            // m_friends can therefore mean no friends or a failed request, and only the callback's
            // error tells them apart.
            self->m_friends.clear();
            if (callback) callback(std::nullopt, error);
        });
}

// Leaves m_friends alone on success, as do the remove and tag calls below. Call
// GetFriendsListAsync afterwards if the cached list has to show the change.
Engine::Routine VuPlayFabClient::AddFriendAsync(std::string friendPlayFabID, AddFriendCallback callback) {
    return Frame<AddFriendResult>(shared_from_this(), "AddFriend", AddFriendRequest{std::move(friendPlayFabID)},
                                  Success<AddFriendResult>(callback, "[VuPlayFabClient] Successfully added friend"),
                                  Failure(callback, "[VuPlayFabClient] Failed to add friend. Error {0}, \"{1}\""));
}

Engine::Routine VuPlayFabClient::RemoveFriendAsync(std::string friendPlayFabID, RemoveFriendCallback callback) {
    return Frame<RemoveFriendResult>(shared_from_this(), "RemoveFriend", RemoveFriendRequest{std::move(friendPlayFabID)},
                                     Success<RemoveFriendResult>(callback, "[VuPlayFabClient] Successfully removed friend"),
                                     Failure(callback, "[VuPlayFabClient] Failed to remove friend. Error {0}, \"{1}\""));
}

// The tags vector is sent exactly as passed, an empty one included.
Engine::Routine VuPlayFabClient::SetFriendTagsAsync(std::string friendPlayFabID, std::vector<std::string> tags, SetFriendTagsCallback callback) {
    return Frame<SetFriendTagsResult>(shared_from_this(), "SetFriendTags", SetFriendTagsRequest{std::move(friendPlayFabID), std::move(tags)},
                                      Success<SetFriendTagsResult>(callback, "[VuPlayFabClient] Successfully set friend tags"),
                                      Failure(callback, "[VuPlayFabClient] Failed to set friend tags. Error {0}, \"{1}\""));
}

// All four identifiers go into the request, with empty strings for those the caller left blank;
// nothing here checks that at least one is filled in.
Engine::Routine VuPlayFabClient::FindPlayerAsync(FindPlayerCallback callback, std::string playFabID, std::string username, std::string displayName,
                                                 std::string email) {
    return Frame<GetAccountInfoResult>(
        shared_from_this(), "GetAccountInfo", GetAccountInfoRequest{std::move(playFabID), std::move(username), std::move(displayName), std::move(email)},
        [callback](const GetAccountInfoResult& result) {
            // A successful answer may carry no account, so the ID is read only after a check and
            // is logged as empty otherwise. The callback then gets neither an account nor an
            // error, and callers must test the account itself.
            VuLogger::LogFormat(kCategory, "[VuPlayFabClient] Successfully found the player with the ID `{0}`",
                                result.AccountInfo ? result.AccountInfo->PlayFabId : std::string());
            if (callback) callback(result.AccountInfo, std::nullopt);
        },
        Failure(callback, "[VuPlayFabClient] Failed to find player with provided information: {0}, \"{1}\""));
}

Engine::Routine VuPlayFabClient::GetPlayFabIDsFromKongIDsAsync(std::vector<std::string> kongIDs, GetPlayFabIDsFromKongIDsCallback callback) {
    return Frame<GetPlayFabIDsFromKongregateIDsResult>(
        shared_from_this(), "GetPlayFabIDsFromKongregateIDs", GetPlayFabIDsFromKongregateIDsRequest{std::move(kongIDs)},
        Success<GetPlayFabIDsFromKongregateIDsResult>(callback, "[VuPlayFabClient] Successfully downloaded PlayFab IDs from Kong IDs"),
        Failure(callback, "[VuPlayFabClient] Failed to PlayFab IDs from Kong IDs: {0}, \"{1}\""));
}

// The callback gets nullopt in two cases: the request failed, or the server's time string could
// not be parsed. It has no error argument, so the caller can't tell which.
Engine::Routine VuPlayFabClient::GetServerTime(GetTimeCallback callback) {
    return Frame<GetTimeResult>(
        shared_from_this(), "GetTime", GetTimeRequest{},
        [callback](const GetTimeResult& result) {
            VuLogger::Log(kCategory, "[VuPlayFabClient] Successfully got the server's time");
            auto time = DateTime::TryParse(result.Time);
            // The parsed value is marked as UTC here so that later conversions don't take it for
            // local time.
            if (callback) callback(time ? std::optional<DateTime>(DateTime::SpecifyKind(*time, Core::DateTimeKind::Utc)) : std::nullopt);
        },
        [callback](const PlayFabError& error) {
            VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Error getting the server's time: {0}, \"{1}\"", ErrorCodeName(error), error.ErrorMessage);
            if (callback) callback(std::nullopt);
        });
}

// Adapts GetServerTime to a callback that takes a plain DateTime. A default-constructed DateTime
// stands for an unknown time, whether the user is not logged in, the request failed or the routine
// did not start. When not logged in, the callback runs before this method returns.
void VuPlayFabClient::RequestCurrentTime(Hexling::Core::Time::RequestTimeCallback callback) {
    if (isLoggedIn()) {
        // Shared with the lambda, which may run after this method has returned.
        auto answered = std::make_shared<bool>(false);
        auto handle = Core::VuPlainModuleBase::StartCoroutine(GetServerTime([callback, answered](const Maybe<DateTime>& time) {
            *answered = true;
            if (callback) callback(time.value_or(DateTime()));
        }));
        // Keeps the callback from being called twice. With a handle, the routine is under way and
        // will answer later. Without a handle but with answered true, the callback already ran
        // inside StartCoroutine. Only with neither does control fall through to the default time.
        if (handle || *answered) return;
    }
    if (callback) callback(DateTime());
}

} // namespace Hexling::Unity
