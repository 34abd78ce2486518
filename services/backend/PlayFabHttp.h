#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/backend/PlayFabError.h"

namespace PlayFab {

enum class AuthKind {
    None,            // sign-in calls: no credential
    SessionTicket,   // client calls: the global session's ticket (X-Authorization)
    SecretKey,       // server calls: the title secret the caller passes (X-SecretKey)
};

using ErrorCallback = std::function<void(const PlayFabError&)>;

// The backend library's transport: one JSON POST per call through the
// engine's HTTP client, answered on the main thread. Every call answers
// exactly once: onSuccess with the envelope's "data", or onError with the
// backend's error or a transport failure (time-out, lost connection, an
// answer too large or not JSON). A call that cannot be sent (no backend, no
// session for a client call, no engine runtime) is answered with an error at
// once, inside MakeApiCall. Main thread only.
//
// Trap: Shutdown() before the engine runtime goes away; calls still in flight
// are answered with ConnectionError then.
class PlayFabHttp {
public:
    using SuccessCallback = std::function<void(const nlohmann::json& data)>;

    static void MakeApiCall(std::string_view path, const nlohmann::json& request, AuthKind auth, const std::string& secretKey,
                            SuccessCallback onSuccess, ErrorCallback onError);   // path: "/Client/GetUserData"
    // MakeApiCall for a typed answer: the data read into Result, or a JsonParseError (through
    // onError, exactly once) when the answer does not fit.
    template <class Result>
    static void MakeTypedCall(std::string_view path, const nlohmann::json& request, AuthKind auth, const std::string& secretKey,
                              std::function<void(const Result&)> onSuccess, ErrorCallback onError) {
        ErrorCallback onUnfit = onError;   // copied before onError moves into the call
        MakeApiCall(
            path, request, auth, secretKey,
            [onSuccess = std::move(onSuccess), onUnfit = std::move(onUnfit)](const nlohmann::json& data) {
                Result result;
                try {
                    data.get_to(result);
                } catch (const nlohmann::json::exception& e) {
                    if (onUnfit) onUnfit(PlayFabError::Make(PlayFabErrorCode::JsonParseError, std::string("Unexpected answer: ") + e.what(), 200));
                    return;
                }
                if (onSuccess) onSuccess(result);
            },
            std::move(onError));
    }
    static int inFlightCount();
    // Blocks until every call in flight has its answer queued for the next frame, at most the
    // calls' time-out and a second; false when that passed. Headless batch runs call it before
    // each frame, so a frame count says where the game is however fast the frames run.
    static bool WaitForAnswers();
    static void Shutdown();                                                        // cancel and answer every call in flight
};

} // namespace PlayFab
