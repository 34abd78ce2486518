#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "services/backend/PlayFabHttp.h"
#include "services/backend/operator/ServerModels.h"

namespace PlayFab {

// The server API's process-wide credentials (operator builds only): the title
// and its secret key, which authorise every server call. Set by the operator
// tool from its own configuration; never logged or written anywhere.
struct PlayFabServerSettings {
    static inline std::string TitleId;
    static inline std::string DeveloperSecretKey;
};

// The backend's server calls, authorised by the title secret: each answers
// once on the main thread like the client calls. Refused at once, without
// sending, while no secret is set. Main thread only.
class PlayFabServerAPI {
public:
    template <class Result> using Callback = std::function<void(const Result&)>;

    template <class Result, class Request>
    static void Call(std::string_view name, const Request& request, Callback<Result> onSuccess, ErrorCallback onError) {
        PlayFabHttp::MakeTypedCall<Result>(std::string("/Server/") + std::string(name), nlohmann::json(request), AuthKind::SecretKey, PlayFabServerSettings::DeveloperSecretKey,
                                           std::move(onSuccess), std::move(onError));
    }

#define PF_SERVER_CALL_(Name, Request, Result)                                                              \
    static void Name(const ServerModels::Request& request, Callback<ServerModels::Result> onSuccess, ErrorCallback onError) { \
        Call<ServerModels::Result>(#Name, request, std::move(onSuccess), std::move(onError));                 \
    }
    PF_SERVER_CALL_(GetPlayerProfile, GetPlayerProfileRequest, GetPlayerProfileResult)
    PF_SERVER_CALL_(GetUserData, GetUserDataRequest, GetUserDataResult)
    PF_SERVER_CALL_(GetPlayerCombinedInfo, GetPlayerCombinedInfoRequest, GetPlayerCombinedInfoResult)
    PF_SERVER_CALL_(UpdateUserReadOnlyData, UpdateUserDataRequest, UpdateUserDataResult)
    PF_SERVER_CALL_(GetTitleInternalData, GetTitleDataRequest, GetTitleDataResult)
    PF_SERVER_CALL_(GetUserInventory, GetUserInventoryRequest, GetUserInventoryResult)
    PF_SERVER_CALL_(RevokeInventoryItem, RevokeInventoryItemRequest, RevokeInventoryResult)
#undef PF_SERVER_CALL_
};

} // namespace PlayFab
