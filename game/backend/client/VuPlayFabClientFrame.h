/*
 * Runs one PlayFab call as a coroutine: it applies the credentials, fails at once without a
 * session, and otherwise yields until the success or error handler clears a shared flag.
 */
#pragma once

// The call frame of VuPlayFabClient (included by its header).

#include <memory>

#include "services/backend/PlayFabClientAPI.h"

namespace Hexling::Unity {

template <class Result, class Request>
Engine::Routine VuPlayFabClient::Frame(std::shared_ptr<VuPlayFabClient> self, std::string call, Request request,
                                       std::function<void(const Result&)> onSuccess, std::function<void(const PlayFabError&)> onError) {
    // Shared because the handlers may outlive this coroutine's frame.
    auto waiting = std::make_shared<bool>(true);
    self->ApplyPlayFabCredentials();
    auto fail = [self, waiting, onError](const PlayFabError& error) {
        *waiting = false;
        // The client handles the error before the caller's handler sees it.
        self->ErrorOccured(error);
        if (onError) onError(error);
    };
    if (!self->isLoggedIn()) {
        fail(PlayFab::PlayFabError::Make(PlayFab::PlayFabErrorCode::NotAuthenticated, "The client has no session; log in first"));
        co_return;
    }
    PlayFab::PlayFabClientAPI::Call<Result>(
        call, request,
        [waiting, onSuccess](const Result& result) {
            *waiting = false;
            if (onSuccess) onSuccess(result);
        },
        fail);
    // If a handler already ran inside Call, the loop is skipped.
    auto wait = Engine::WaitWhile([waiting] { return *waiting; });
    while (*waiting) co_yield wait;
}

} // namespace Hexling::Unity
