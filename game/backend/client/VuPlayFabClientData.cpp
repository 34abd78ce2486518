// User, read-only, title and publisher data and title news.
#include "backend/client/VuPlayFabClient.h"
#include "backend/client/VuPlayFabClientLog.h"
#include "core/base/VuLogger.h"

namespace Hexling::Unity {

using namespace PlayFab::ClientModels;
using Core::VuLogger;

namespace {
// Rebuilds a cache from a server answer, keeping just each record's Value. Clearing first makes
// this a replacement, not a merge: a cache of {a: 1, b: 2} refilled with {b: 3} ends as {b: 3}, so
// entries the answer lacks do not linger.
void Refill(VuPlayFabClient::StringTable& cache, const GetUserDataResult& result) {
    cache.clear();
    for (const auto& [key, record] : result.Data) cache[key] = record.Value;
}
} // namespace

// Fetches the user data of m_playFabID and replaces the userData cache with the answer. The id is
// copied into the request when this method is called. On failure the cache keeps its earlier
// content and the callback gets the error without a result.
Engine::Routine VuPlayFabClient::DownloadUserDataAsync(DownloadUserDataCallback callback) {
    // Captured by the success handler so that the client is still there when the answer arrives.
    // shared_from_this needs the object to be owned by a shared_ptr already.
    auto self = shared_from_this();
    GetUserDataRequest request;
    request.PlayFabId = m_playFabID;
    return Frame<GetUserDataResult>(
        self, "GetUserData", request,
        [self, callback](const GetUserDataResult& result) {
            VuLogger::Log(kCategory, "[VuPlayFabClient] Successfully downloaded user data");
            Refill(self->userData, result);
            // Runs after the refill, so a callback that reads userData sees the new entries. An
            // empty callback is allowed and is skipped.
            if (callback) callback(result, std::nullopt);
        },
        [callback](const PlayFabError& error) {
            VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Error downloading user data: {0}, \"{1}\"", ErrorCodeName(error), error.ErrorMessage);
            if (callback) callback(std::nullopt, error);
        });
}

// Takes the same path as DownloadUserDataAsync, but through the read-only call and into a separate
// cache, the one GetReadOnlyUserData looks in.
Engine::Routine VuPlayFabClient::DownloadReadOnlyUserDataAsync(DownloadUserDataCallback callback) {
    auto self = shared_from_this();
    GetUserDataRequest request;
    request.PlayFabId = m_playFabID;
    return Frame<GetUserDataResult>(
        self, "GetUserReadOnlyData", request,
        [self, callback](const GetUserDataResult& result) {
            VuLogger::Log(kCategory, "[VuPlayFabClient] Successfully downloaded user readonly data");
            Refill(self->readonlyUserData, result);
            if (callback) callback(result, std::nullopt);
        },
        [callback](const PlayFabError& error) {
            VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Error downloading user readonly data: {0}, \"{1}\"", ErrorCodeName(error),
                                     error.ErrorMessage);
            if (callback) callback(std::nullopt, error);
        });
}

Engine::Routine VuPlayFabClient::DownloadTitleDataAsync(DownloadTitleDataCallback callback) {
    auto self = shared_from_this();
    return Frame<GetTitleDataResult>(
        self, "GetTitleData", GetTitleDataRequest{},
        [self, callback](const GetTitleDataResult& result) {
            VuLogger::Log(kCategory, "[VuPlayFabClient] Successfully downloaded title");
            // The answer is assigned whole; Refill is for answers whose entries are records with a
            // Value. Keys missing from the answer disappear here too.
            self->titleData = result.Data;
            if (callback) callback(result, std::nullopt);
        },
        [callback](const PlayFabError& error) {
            VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Error downloading title data: {0}, \"{1}\"", ErrorCodeName(error), error.ErrorMessage);
            if (callback) callback(std::nullopt, error);
        });
}

// Sends the given table or, without one, the whole userData cache, and writes the sent entries
// into the cache only once the upload has succeeded. A failed upload leaves the cache as it was.
Engine::Routine VuPlayFabClient::UploadUserDataAsync(UploadUserDataCallback callback, std::optional<StringTable> customTitleData,
                                                     UserDataPermission permission) {
    // The table is prepared when the routine first runs, as the other calls build their requests.
    auto self = shared_from_this();
    // The lambda has no captures and takes everything by value: a coroutine keeps its parameters
    // in its own frame, while captures would die with this temporary lambda when the method
    // returns.
    return [](std::shared_ptr<VuPlayFabClient> self, UploadUserDataCallback callback, std::optional<StringTable> custom,
              UserDataPermission permission) -> Engine::Routine {
        // The cache holds private entries (the cloud save): it only ever goes out Private. The
        // hook's entries (balances) go out Private too: a public upload carries only its own table.
        if (!custom) permission = UserDataPermission::Private;
        // A table that is present but empty counts as given and does not fall back to the cache.
        // The copy is shared because the success handler still needs it after the request has been
        // moved away.
        auto copy = std::make_shared<StringTable>(custom ? *custom : self->userData);
        // The hook works on the copy, not on the cache, and must run before the copy goes into the
        // request, or its changes would not be sent.
        if (permission == UserDataPermission::Private && !self->preprocessUploadUserData.empty()) self->preprocessUploadUserData.Dispatch(*copy);
        UpdateUserDataRequest request;
        request.Data = *copy;
        request.Permission = permission;
        auto frame = Frame<UpdateUserDataResult>(
            self, "UpdateUserData", std::move(request),
            [self, callback, copy](const UpdateUserDataResult& result) {
                VuLogger::Log(kCategory, "[VuPlayFabClient] Successfully uploaded user data");
                // Merges instead of refilling, since an upload may carry only some keys: with {a:
                // 1, b: 2} cached, sending {b: 3} leaves {a: 1, b: 3}. Entries added by the hook
                // are stored as well.
                for (const auto& [key, value] : *copy) self->userData[key] = value;
                if (callback) callback(result, std::nullopt);
            },
            [callback](const PlayFabError& error) {
                VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Failed to upload user data. {0}, \"{1}\"", ErrorCodeName(error), error.ErrorMessage);
                if (callback) callback(std::nullopt, error);
            });
        // A body with co_yield cannot also return a ready-made routine, so the frame's routine is
        // yielded as a nested one.
        Engine::YieldInstruction nested(std::move(frame));
        co_yield nested;
    }(self, std::move(callback), std::move(customTitleData), permission);
}

// Puts no player id in the request, unlike the two user data downloads. The answer replaces
// publisherData, which UploadPublisherDataAsync sends when it gets no table.
Engine::Routine VuPlayFabClient::DownloadUserPublisherDataAsync(DownloadPublisherDataCallback callback) {
    auto self = shared_from_this();
    return Frame<GetUserDataResult>(
        self, "GetUserPublisherData", GetUserDataRequest{},
        [self, callback](const GetUserDataResult& result) {
            VuLogger::Log(kCategory, "[VuPlayFabClient] Successfully downloaded publisher data");
            Refill(self->publisherData, result);
            if (callback) callback(result, std::nullopt);
        },
        [callback](const PlayFabError& error) {
            VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Error downloading publisher data: {0}, \"{1}\"", ErrorCodeName(error), error.ErrorMessage);
            if (callback) callback(std::nullopt, error);
        });
}

// Follows the pattern of UploadUserDataAsync with two differences: the permission is fixed to
// Private, and no hook touches the table.
Engine::Routine VuPlayFabClient::UploadPublisherDataAsync(UploadPublisherDataCallback callback, std::optional<StringTable> customPublisherData) {
    auto self = shared_from_this();
    return [](std::shared_ptr<VuPlayFabClient> self, UploadPublisherDataCallback callback, std::optional<StringTable> custom) -> Engine::Routine {
        auto sent = std::make_shared<StringTable>(custom ? *custom : self->publisherData);
        UpdateUserDataRequest request;
        request.Data = *sent;
        request.Permission = UserDataPermission::Private;
        auto frame = Frame<UpdateUserDataResult>(
            self, "UpdateUserPublisherData", std::move(request),
            [self, callback, sent](const UpdateUserDataResult& result) {
                VuLogger::Log(kCategory, "[VuPlayFabClient] Successfully uploaded publisher data");
                // Only the keys that were sent are overwritten, and only after success; other
                // cached keys stay.
                for (const auto& [key, value] : *sent) self->publisherData[key] = value;
                if (callback) callback(result, std::nullopt);
            },
            [callback](const PlayFabError& error) {
                VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Failed to upload publisher data. {0}, \"{1}\"", ErrorCodeName(error),
                                         error.ErrorMessage);
                if (callback) callback(std::nullopt, error);
            });
        Engine::YieldInstruction nested(std::move(frame));
        co_yield nested;
    }(self, std::move(callback), std::move(customPublisherData));
}

Engine::Routine VuPlayFabClient::DownloadTitleNewsAsync(std::optional<int> count, DownloadTitleNewsCallback callback) {
    auto self = shared_from_this();
    return [](std::shared_ptr<VuPlayFabClient> self, std::optional<int> count, DownloadTitleNewsCallback callback) -> Engine::Routine {
        // Unlike the other downloads, this one drops the old content before the request, so a
        // failed download leaves no stale news behind.
        self->titleNews.reset();
        auto frame = Frame<GetTitleNewsResult>(
            self, "GetTitleNews", GetTitleNewsRequest{count},
            [self, callback](const GetTitleNewsResult& result) {
                VuLogger::LogFormat(kCategory, "[VuPlayFabClient] Successfully downloaded title news. (Count {0})", static_cast<int>(result.News.size()));
                self->titleNews = result.News;
                if (callback) callback(self->titleNews, std::nullopt);
            },
            [callback](const PlayFabError& error) {
                VuLogger::LogErrorFormat(kCategory, "[VuPlayFabClient] Error downloading title news: {0}, \"{1}\"", ErrorCodeName(error), error.ErrorMessage);
                if (callback) callback(std::nullopt, error);
            });
        Engine::YieldInstruction nested(std::move(frame));
        co_yield nested;
    }(self, count, std::move(callback));
}

// Looks only in the cache and sends no request, so the value is as fresh as the last successful
// DownloadReadOnlyUserDataAsync. A missing key gives nullopt, while a key stored with an empty
// text still gives a value.
std::optional<std::string> VuPlayFabClient::GetReadOnlyUserData(const std::string& key) const {
    auto it = readonlyUserData.find(key);
    // The explicit optional gives both branches a common type, which nullopt and a plain string
    // lack. The caller gets a copy, so a later refill does not affect it.
    return it == readonlyUserData.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// Same cache-only lookup as GetReadOnlyUserData, on the table DownloadTitleDataAsync fills.
std::optional<std::string> VuPlayFabClient::GetTitleData(const std::string& key) const {
    auto it = titleData.find(key);
    return it == titleData.end() ? std::nullopt : std::optional<std::string>(it->second);
}

} // namespace Hexling::Unity
