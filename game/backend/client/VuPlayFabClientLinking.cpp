// Linking and unlinking identities, and the query of the identities an account
// carries with its cache. Links and unlinks send the session credentials; a
// success empties the identities cache, a failure leaves it.
#include "backend/client/VuPlayFabClient.h"
#include "backend/client/VuPlayFabClientLog.h"
#include "core/base/VuLogger.h"

namespace Hexling::Unity {

using namespace PlayFab::ClientModels;
using Core::VuLogger;

namespace {
// Attaches outside identities to the signed-in account, detaches them, and answers which ones it
// carries. The public link and unlink methods supply a call name and two log texts, and for links
// a request; LinkFrame and UnlinkFrame add the handlers that log, adjust the cache and run the
// callback. GetAuthenticationInfoAsync reads the same authenticationInfoCache and refills it from
// a player search, so a query after a successful link or unlink finds it emptied and asks the
// server again while the player is logged in and not banned.
std::optional<std::string> UnlessEmpty(const std::string& text) { return text.empty() ? std::nullopt : std::optional<std::string>(text); }
// Reads one optional field out of an optional block through a member pointer. A missing block and
// a block whose field is unset both give std::nullopt, so the caller does not need to tell them
// apart.
template <class Info, class Field>
std::optional<std::string> Pick(const std::optional<Info>& info, Field field) {
    return info ? (*info).*field : std::nullopt;
}
} // namespace

// The shared body of the link calls. It has its own failure handler because the link callback
// takes an error and a flag, which does not fit the (result, error) form that Failure calls.
template <class Request>
Engine::Routine VuPlayFabClient::LinkFrame(std::shared_ptr<VuPlayFabClient> self, std::string call, Request request, std::string success,
                                           std::string failure, PF_LinkAccountCallback callback) {
    return Frame<LinkAccountResult>(
        self, std::move(call), std::move(request),
        [self, success, callback](const LinkAccountResult&) {
            // The cache is emptied before the callback runs, so a callback that asks for the
            // identities at once does not get the list from before the link.
            self->authenticationInfoCache = {};
            VuLogger::Log(kCategory, success);
            if (callback) callback(std::nullopt, false);
        },
        [failure, callback](const PlayFabError& error) {
            VuLogger::LogErrorFormat(kCategory, failure, ErrorCodeName(error), error.ErrorMessage);
            // The flag is true for AccountAlreadyLinked alone, which lets the caller treat that
            // case apart from other failures, where the same callback gets the error and false.
            if (callback) callback(error, error.Error == PlayFab::PlayFabErrorCode::AccountAlreadyLinked);
        });
}

// No identity is passed in: the request is empty and the call name alone says which kind of link
// to remove. The callback gets just an optional error, std::nullopt meaning success.
Engine::Routine VuPlayFabClient::UnlinkFrame(std::shared_ptr<VuPlayFabClient> self, std::string call, std::string success, std::string failure,
                                             PF_UnlinkAccountCallback callback) {
    return Frame<UnlinkAccountResult>(
        self, std::move(call), UnlinkAccountRequest{},
        [self, success, callback](const UnlinkAccountResult&) {
            self->authenticationInfoCache = {};
            VuLogger::Log(kCategory, success);
            if (callback) callback(std::nullopt);
        },
        [failure, callback](const PlayFabError& error) {
            VuLogger::LogErrorFormat(kCategory, failure, ErrorCodeName(error), error.ErrorMessage);
            if (callback) callback(error);
        });
}

// ---- links -----------------------------------------------------------------------------

Engine::Routine VuPlayFabClient::LinkCustomIDAsync(std::optional<std::string> customID, bool forceLink, PF_LinkAccountCallback callback) {
    // The ID goes into the request as given, even when it is absent; the substitution of the
    // device identifier made by LoginWithCustomIDAsync does not happen here.
    return LinkFrame(shared_from_this(), "LinkCustomID", LinkCustomIDRequest{std::move(customID), forceLink},
                     "[VuPlayFabClient] Successfully linked user to a custom ID", "[VuPlayFabClient] Error linking custom ID to PlayFab account: {0}, \"{1}\"",
                     std::move(callback));
}

Engine::Routine VuPlayFabClient::LinkFacebookAsync(std::string accessToken, bool forceLink, PF_LinkAccountCallback callback) {
    // The call name and the request type have to be paired by hand. LinkFrame is a template that
    // takes the name as plain text, so a mismatch would compile.
    return LinkFrame(shared_from_this(), "LinkFacebookAccount", LinkFacebookAccountRequest{std::move(accessToken), forceLink},
                     "[VuPlayFabClient] Successfully linked user to Facebook account",
                     "[VuPlayFabClient] Error linking Facebook to PlayFab account: {0}, \"{1}\"", std::move(callback));
}

Engine::Routine VuPlayFabClient::LinkGameCenterAsync(std::string gameCenterID, bool forceLink, PF_LinkAccountCallback callback) {
    return LinkFrame(shared_from_this(), "LinkGameCenterAccount", LinkGameCenterAccountRequest{std::move(gameCenterID), forceLink},
                     "[VuPlayFabClient] Successfully linked user to GameCenter account",
                     "[VuPlayFabClient] Error linking GameCenter to PlayFab account: {0}, \"{1}\"", std::move(callback));
}

Engine::Routine VuPlayFabClient::LinkAndroidIDAsync(std::string androidID, bool forceLink, PF_LinkAccountCallback callback) {
    return LinkFrame(shared_from_this(), "LinkAndroidDeviceID", LinkAndroidDeviceIDRequest{std::move(androidID), forceLink},
                     "[VuPlayFabClient] Successfully linked user to Android device",
                     "[VuPlayFabClient] Error linking Android device to PlayFab account: {0}, \"{1}\"", std::move(callback));
}

Engine::Routine VuPlayFabClient::LinkGoogleAsync(std::string serverAuthCode, std::string accessToken, bool forceLink, PF_LinkAccountCallback callback) {
    // Either credential can be left out by passing an empty string, which UnlessEmpty turns into
    // an absent field. With a code "abc" and an empty token, the request carries just the code and
    // forceLink.
    return LinkFrame(shared_from_this(), "LinkGoogleAccount", LinkGoogleAccountRequest{UnlessEmpty(serverAuthCode), UnlessEmpty(accessToken), forceLink},
                     "[VuPlayFabClient] Successfully linked user to Google account",
                     "[VuPlayFabClient] Error linking Google to PlayFab account: {0}, \"{1}\"", std::move(callback));
}

Engine::Routine VuPlayFabClient::LinkSteamAsync(std::string steamTicket, bool forceLink, PF_LinkAccountCallback callback) {
    return LinkFrame(shared_from_this(), "LinkSteamAccount", LinkSteamAccountRequest{std::move(steamTicket), forceLink},
                     "[VuPlayFabClient] Successfully linked user to Steam account",
                     "[VuPlayFabClient] Error linking Steam to PlayFab account: {0}, \"{1}\"", std::move(callback));
}

// ---- unlinks ------------------------------------------------------------------------------

Engine::Routine VuPlayFabClient::UnlinkCustomIDAsync(PF_UnlinkAccountCallback callback) {
    return UnlinkFrame(shared_from_this(), "UnlinkCustomID", "[VuPlayFabClient] Successfully unlinked custom ID from account",
                       "[VuPlayFabClient] Error unlinking custom ID from PlayFab account: {0}, \"{1}\"", std::move(callback));
}
Engine::Routine VuPlayFabClient::UnlinkFacebookAsync(PF_UnlinkAccountCallback callback) {
    return UnlinkFrame(shared_from_this(), "UnlinkFacebookAccount", "[VuPlayFabClient] Successfully unlinked Facebook from account",
                       "[VuPlayFabClient] Error unlinking Facebook from PlayFab account: {0}, \"{1}\"", std::move(callback));
}
Engine::Routine VuPlayFabClient::UnlinkGameCenterAsync(PF_UnlinkAccountCallback callback) {
    return UnlinkFrame(shared_from_this(), "UnlinkGameCenterAccount", "[VuPlayFabClient] Successfully unlinked GameCenter from account",
                       "[VuPlayFabClient] Error unlinking GameCenter from PlayFab account: {0}, \"{1}\"", std::move(callback));
}
Engine::Routine VuPlayFabClient::UnlinkAndroidIDAsync(PF_UnlinkAccountCallback callback) {
    return UnlinkFrame(shared_from_this(), "UnlinkAndroidDeviceID", "[VuPlayFabClient] Successfully unlinked Android device from account",
                       "[VuPlayFabClient] Error unlinking Android device from PlayFab account: {0}, \"{1}\"", std::move(callback));
}
Engine::Routine VuPlayFabClient::UnlinkGoogleAsync(PF_UnlinkAccountCallback callback) {
    return UnlinkFrame(shared_from_this(), "UnlinkGoogleAccount", "[VuPlayFabClient] Successfully unlinked Google from account",
                       "[VuPlayFabClient] Error unlinking Google from PlayFab account: {0}, \"{1}\"", std::move(callback));
}
Engine::Routine VuPlayFabClient::UnlinkSteamAsync(PF_UnlinkAccountCallback callback) {
    return UnlinkFrame(shared_from_this(), "UnlinkSteamAccount", "[VuPlayFabClient] Successfully unlinked Steam from account",
                       "[VuPlayFabClient] Error unlinking Steam from PlayFab account: {0}, \"{1}\"", std::move(callback));
}

// ---- account identities ------------------------------------------------------------------

Engine::Routine VuPlayFabClient::GetAuthenticationInfoAsync(bool useCache, PF_GetAccountAuthenticationInfoCallback callback) {
    // The lambda captures nothing and receives its values as parameters, because a coroutine
    // copies its parameters into its frame, while captures would stay in the temporary lambda
    // object and be gone once the routine is resumed later.
    return [](std::shared_ptr<VuPlayFabClient> self, bool useCache, PF_GetAccountAuthenticationInfoCallback callback) -> Engine::Routine {
        const auto& cache = self->authenticationInfoCache;
        // Logged out or banned, the player gets the cache whatever useCache says, even if it is
        // empty, and no request is sent. Otherwise the cache needs useCache, some content and the
        // current account's ID: a cache for account A is passed over once m_playFabID is B.
        const bool fromCache = !self->isLoggedIn() || self->isBanned || (useCache && !cache.empty() && cache.playFabID == self->m_playFabID);
        if (fromCache) {
            if (callback) callback(PFAccountAuthenticationInfo(cache), std::nullopt);
            co_return;
        }
        auto search = self->FindPlayerAsync(
            [self, callback](const Maybe<UserAccountInfo>& account, const Error& error) {
                // Without a callback the handler ends here, before the cache is filled.
                if (!callback) return;
                // A search that found no account is treated like an error: the callback gets an
                // empty record, and error may then be unset. The cache is not touched.
                if (!account || error) {
                    callback(PFAccountAuthenticationInfo{}, error);
                    return;
                }
                PFAccountAuthenticationInfo info;
                info.playFabID = account->PlayFabId;
                info.username = account->Username;
                info.customID = Pick(account->CustomIdInfo, &UserCustomIdInfo::CustomId);
                info.facebookID = Pick(account->FacebookInfo, &UserFacebookInfo::FacebookId);
                info.steamID = Pick(account->SteamInfo, &UserSteamInfo::SteamId);
                info.kongregateID = Pick(account->KongregateInfo, &UserKongregateInfo::KongregateId);
                info.twitchID = Pick(account->TwitchInfo, &UserTwitchInfo::TwitchId);
                info.googleID = Pick(account->GoogleInfo, &UserGoogleInfo::GoogleId);
                info.gameCenterID = Pick(account->GameCenterInfo, &UserGameCenterInfo::GameCenterId);
                info.iOSDeviceID = Pick(account->IosDeviceInfo, &UserIosDeviceInfo::IosDeviceId);
                info.androidDeviceID = Pick(account->AndroidDeviceInfo, &UserAndroidDeviceInfo::AndroidDeviceId);
                info.psnID = Pick(account->PsnInfo, &UserPsnInfo::PsnAccountId);
                info.xboxDeviceID = Pick(account->XboxInfo, &UserXboxInfo::XboxUserId);
                // Stored before the callback runs, so a cached query made from inside the callback
                // can already be answered from this record.
                self->authenticationInfoCache = info;
                callback(info, std::nullopt);
            },
            self->m_playFabID.value_or(""), "", "", "");
        Engine::YieldInstruction nested(std::move(search));
        co_yield nested;
    }(shared_from_this(), useCache, std::move(callback));
}

} // namespace Hexling::Unity
